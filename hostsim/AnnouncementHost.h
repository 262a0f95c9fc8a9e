#pragma once
// A forum's announcement board on the simulated host: "ANN" at "FORUM>" (the board's menu first when
// the forum has one), the list ten lines a page with "more>", the board's "＞" where a range list
// ("3,5-7") shows the texts with "next>" between them, and "E" back to the menu or "FORUM>".
#include "hostsim/ForumFixture.h"

#include <deque>
#include <string>

class CTavixHost;

class CAnnouncementHost {
public:
    explicit CAnnouncementHost(CTavixHost& session) : m_session(session) {}

    // "ANN" at "FORUM>": FALSE when the line is not it.
    bool Command(CHostForum& forum, const std::string& line);
    // A line while the board is open; at "FORUM>" it has ended.
    void TakeLine(const std::string& line);
    bool IsBusy() const { return m_step != sIdle; }

    static std::string ListLine(const CForumAnnouncement& announcement);

private:
    enum Step {
        sIdle,
        sMenu,  // the board's menu "＞"
        sMore,  // "more>" within the list
        sBoard, // the board's "＞"
        sNext   // "next>" between texts
    };

    void List();
    void ListPage();
    void Board(const std::string& line);
    void ShowNext();
    void Leave();

    CTavixHost& m_session;
    Step m_step = sIdle;
    CHostForum* m_pForum = nullptr;
    size_t m_nNextLine = 0;
    std::deque<const CForumAnnouncement*> m_texts; // still to show
};

#pragma once
// The forums of the simulated host: "GO name" and its opening screen (paged, a menu first, joining,
// a split forum's menu of sub-forums), the forum prompt "FORUM>" with the room and library lists,
// the rooms "CCS(x)>" with their reads ("MRE", "RTN", "RT", "#"), read pointers ("RC") and posts
// ("COM" ... "/POST"), the forum options ("OPT"), "MYFORUM", and the service's option menus
// "GO TERMINAL" and "GO FORUMOPT". The session (CTavixHost) echoes each line before handing it on.
#include "hostsim/AnnouncementHost.h"
#include "hostsim/BoardHost.h"
#include "hostsim/SysopMailHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/LibraryHost.h"

#include <deque>
#include <functional>
#include <string>

class CTavixHost;

class CForumHost {
public:
    CForumHost(const CHostFixture& fixture, CTavixHost& session);

    // At the service's prompt. FALSE when there is no forum of that name: the session answers.
    bool Go(const std::string& name);
    void GoTerminal();
    void GoForumOptions();
    void MyForum();
    // A group forum's room (its room 1) entered from the group forum's top: the prompt is
    // "KIOSA(1)>", and "E" there hands the session back through leave.
    void EnterGroupRoom(CHostForum& forum, std::function<void()> leave);
    // Out of the group forum's room without a word (the group forum's "MOV" was typed there).
    void DropGroupRoom();

    // A line inside the area. FALSE when it is not the area's ("GO", "BYE", "LOG", "MYFORUM"): the
    // session has left the area and takes the line at its own prompt.
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_place != pOutside; }
    // FALSE while a message text is typed in: its lines are no commands.
    bool TakesCommands() const { return m_place != pText && m_library.TakesCommands(); }

private:
    enum Place {
        pOutside,
        pScreenPage,    // "続き (改行で次頁)" and "＞" within the opening screen
        pJoinMenu,      // the new member's menu
        pJoinHandle,    // "：" for the handle
        pJoinConfirm,   // "：" to confirm it
        pJoinAgree,     // "：" to join
        pMenu,          // the forum's menu shown first
        pSplitMenu,     // a split forum's menu of sub-forums, a bare "＞"
        pForum,         // "FORUM>"
        pNumber,        // "＞" after a list: a number enters a room or library
        pRoom,          // "CCS(x)>"
        pTitles,        // "＞" after the titles
        pNext,          // "next>" between paused messages
        pText,          // a message being typed after "COM"
        pLibrary,       // "LIB>"
        pOption,        // the forum options' "＞"
        pOptionHandle,  // "：" for a new handle
        pOptionConfirm, // "：" to confirm it
        pTerminal,      // the terminal options' "＞"
        pTerminalItem,  // ":" for an option's value
        pForumOption    // "：" for one of the forum options
    };
    // One step of a message read: a room section line or a message.
    struct CShown {
        std::string section;
        const CForumRoom* room = nullptr;
        const CForumMessage* message = nullptr;
        bool bMovesPointer = false;
    };

    void Line(const std::string& text);
    void Prompt(const char* name, const std::string& text);
    void Reprompt();
    void Leave();
    std::string Handle(const std::string& id) const;
    std::string RoomPrompt() const;
    bool PageMode() const;
    bool PauseMode() const;

    void Enter(CHostForum* forum);
    void ShowScreen();
    void AfterScreen();
    void JoinMenu(const std::string& line);
    void JoinHandle(const std::string& line);
    void JoinConfirm(const std::string& line);
    void JoinAgree(const std::string& line);
    void AfterJoin();
    void SplitMenu(const std::string& line);
    void EnterSubForum(size_t index);

    bool ForumCommand(const std::string& line);
    bool RoomCommand(const std::string& verb, const std::string& line);
    void Set(const std::string& line);
    void RoomList();
    void LibraryList();
    void EnterRoom(const std::string& number);
    void EnterLibrary(const std::string& number);
    void ReadUnread(const std::string& option);
    void ReadRooms(const std::string& list);
    void Titles(bool bUnreadOnly);
    void ReadNumbers(const std::string& list);
    void ShowQueue(Place end);
    void ShowMessage(const CForumRoom& room, const CForumMessage& message);
    void Next(const std::string& line);
    void SetPointer(const std::string& argument);
    void Compose();
    void TakeText(const std::string& line);
    void Post();

    void Board();
    bool BoardLeft(const std::string& verb);
    void OptionMenu();
    void Option(const std::string& line);
    void OptionHandle(const std::string& line);
    void OptionConfirm(const std::string& line);
    void TerminalMenu();
    void TerminalItem(const std::string& line);
    void AskForumOption();
    void ForumOption(const std::string& line);

    const CHostFixture& m_fixture;
    CTavixHost& m_session;
    Place m_place = pOutside;
    CHostForum* m_pForum = nullptr;
    CHostForum* m_pSplit = nullptr; // the split forum whose sub-forum is entered
    CForumRoom* m_pRoom = nullptr;
    CForumLibrary* m_pLibrary = nullptr; // the library at "LIB>"
    CLibraryHost m_library;
    CAnnouncementHost m_announcements;
    CBoardHost m_board;
    CSysopMailHost m_sysopMail;
    bool m_bNumberForLibraries = false; // what a number at pNumber enters
    std::vector<std::string> m_screen;
    size_t m_nNextScreenLine = 0;
    std::string m_strHandle; // given while joining or changing it
    std::deque<CShown> m_shown;
    Place m_shownEnd = pRoom; // where a read stops
    CForumMessage m_draft;
    bool m_bDraftBody = false; // a body line came: later "SUB:" and "RE:" lines are text
    int m_nOption = 0;         // the terminal option asked, or the forum option
    std::function<void()> m_groupLeave; // set while in a group forum's room
};

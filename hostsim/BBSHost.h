#pragma once
// The service-wide BBS on the simulated host: "BBS" (from anywhere) shows the opening text and the
// top menu, numbered entries lead to submenus or themes (each a board with "BBS>"), "1" at the top
// shows the usage guide (left with "E"), "E" goes up one level (out of the BBS at the top). The tree is read from
// the fixture's bbs.txt by LoadBBS.
#include "hostsim/BoardHost.h"

#include <string>
#include <vector>

struct CBBSNode {
    std::string name;
    bool bTheme = false;
    bool bRefused = false;   // choosing this entry is refused
    int link = -1;           // the menu this entry leads to instead of its own
    int parent = -1;
    std::vector<int> children;
    CHostBoard board;        // a theme's
};

struct CHostBBS {
    bool bPresent = false;
    std::vector<std::string> opening;
    std::vector<std::string> usage;
    std::vector<CBBSNode> nodes; // 0 is the top menu

    // The node of "A/B/C" (names joined by "/"), -1 when none; the empty path is the top.
    int Find(const std::string& path) const;
};

// Reads bbs.txt (optional); FALSE with the file and line on a malformed one.
bool LoadBBS(const std::string& path, CHostBBS& bbs, std::string& error);

class CTavixHost;

class CBBSHost {
public:
    CBBSHost(CTavixHost& session, CHostBBS& bbs) : m_session(session), m_bbs(bbs), m_board(session) {}

    // "BBS": the opening text and the top menu; FALSE (nothing shown) when the fixture has no BBS.
    bool Enter();
    // A line inside the BBS; FALSE when it is not the BBS's ("GO", "LOG", "BYE", ...; "E" at the top):
    // the session has left the BBS and takes the line at its own prompt.
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_bInside; }
    bool TakesCommands() const { return true; }

private:
    void ShowMenu();
    void Choose(const std::string& line);
    void Up();

    CTavixHost& m_session;
    CHostBBS& m_bbs;
    CBoardHost m_board;
    bool m_bInside = false;
    std::vector<int> m_path; // the menus entered, the top first (the usage guide as a level)
    int m_theme = -1;        // the theme at "BBS>"
};

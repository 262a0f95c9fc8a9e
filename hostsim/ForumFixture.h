#pragma once
// The forums the simulated host serves, read from the fixture's forums/ folder (one plain UTF-8 file
// a forum) and myforum.txt; hostsim/README.md describes both. Texts are held in CP932, as they go on
// the line. Sessions change them as they play (read pointers, posts, new members), and each session
// sees what the ones before it left.
#include <functional>
#include "hostsim/BoardHost.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

struct CForumMessage {
    unsigned number = 0;
    std::string id;       // the sender's user ID, or "********"
    unsigned replyTo = 0; // 0: not a reply
    std::string date = "26/01/05";
    std::string time = "10:00";
    std::string title;
    std::vector<std::string> lines; // the body
};

struct CForumRoom {
    int number = 0;
    std::string title;
    bool bThreeDigit = false;                 // message numbers of three digits, headers of the second kind
    bool bParentLink = false;                 // the prompt is "CCS(P)>" and reads follow the reply-to links
    bool bFull = false;                       // holds the most messages it may: "COM" is refused
    bool bLimitAfterPost = false;             // the poster is over the limit: a sent message is refused
    bool bNoList = false;                     // "#" takes one number only
    std::vector<CForumMessage> messages;      // ascending numbers
    std::map<std::string, unsigned> pointers; // last read message number of each user ID

    unsigned Highest() const { return messages.empty() ? 0 : messages.back().number; }
    const CForumMessage* Find(unsigned number) const;
    unsigned Pointer(const std::string& id) const;
};

// A library's data: its list line's fields, its description and the file beside the forum's file.
struct CLibraryData {
    unsigned number = 0;
    std::string id;
    std::string date = "26/01/05"; // YY/MM/DD as the lists show it
    char type = 'B';               // B binary, T text, N NAPLPS, J JPEG
    std::string name;              // the data name
    unsigned count = 0;            // how often it was fetched
    std::vector<std::string> description;
    std::string content;
    int failAfter = -1;       // the download fails after this many data packets
    std::string transferName; // the name the host puts in "TD" in place of the one typed
};

struct CForumLibrary {
    int number = 0;
    std::string title;
    bool bFull = false;             // "UPL" is refused
    int uploadFailAfter = -1;       // an upload fails after this many data packets
    std::string uploadName;         // the name the host puts in "TU" in place of the one typed
    std::string uploadEnd;          // the line that ends an upload, when not the usual one
    std::vector<CLibraryData> data; // ascending numbers

    const CLibraryData* Find(unsigned number) const;
    unsigned Highest() const { return data.empty() ? 0 : data.back().number; }
};

// An announcement of the forum's board.
struct CForumAnnouncement {
    unsigned number = 0;
    std::string date = "26/01/05";
    std::string title;
    bool bGlued = false; // its last line comes without a line end, glued to the prompt after it
    std::vector<std::string> lines;
};

// An entry of a split forum's menu: a forum of its own file.
struct CForumEntry {
    std::string name;
    std::string text;
};

struct CHostForum {
    std::string name; // as typed after "GO", compared in ASCII upper case
    std::vector<std::string> screen;
    std::string closed; // the notice that refuses entry; empty when the forum is open
    bool bSplit = false;
    bool bMenuFirst = false;
    bool bNoRooms = false;
    bool bNoLibraries = false;
    bool bNoFunction = false;                   // the forum offers neither lists nor options
    bool bNoOption = false;                     // "OPT" is refused
    bool bAnnouncementMenu = false;             // "ANN" shows the board's menu first
    bool bNoSysopMail = false;                  // "SYM" is refused
    std::vector<std::string> sysops;            // the IDs "SYM" writes to; none: refused
    std::map<std::string, std::string> members; // user ID -> handle
    std::vector<CForumEntry> entries;
    std::vector<CForumRoom> rooms;
    std::vector<CForumLibrary> libraries;
    std::vector<CForumAnnouncement> announcements; // in the board's order
    CHostBoard board;                              // "BUL"
    // Lines sent as they stand after the listed rooms ("MES") and libraries ("LIB").
    std::vector<std::string> roomListLines;
    std::vector<std::string> libraryListLines;

    CForumRoom* FindRoom(int number);
    const CForumLibrary* FindLibrary(int number) const;
    CForumLibrary* FindLibrary(int number);
};

// A line of a user's "MYFORUM" list: a forum and its title, or a line sent as it stands.
struct CMyForumLine {
    std::string id;
    std::string forum;
    std::string text;
    bool bRaw = false;
};

// A line that a file holding a forum among other things knows and the forum's lines do not: 1 when
// taken, -1 with the problem when malformed, 0 when unknown. text, when set, receives the "|" lines
// that follow.
using ForumLineHook = std::function<int(const std::string& keyword, std::istringstream& words,
                                        std::vector<std::string>*& text, std::string& problem)>;
// The forum's lines of such a file, the others through hook; no opening screen is required.
bool ReadForumLines(const std::string& path, CHostForum& forum, const ForumLineHook& hook, std::string& error);
// Reads forums/<name>.txt into the forum; FALSE with the file and line on a malformed one.
bool LoadForumFile(const std::string& path, CHostForum& forum, std::string& error);
// Reads myforum.txt (optional).
bool LoadMyForumFile(const std::string& path, std::vector<CMyForumLine>& lines, std::string& error);

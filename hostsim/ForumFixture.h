#pragma once
// The forums the simulated host serves, read from the fixture's forums/ folder (one plain UTF-8 file
// a forum) and myforum.txt; hostsim/README.md describes both. Texts are held in CP932, as they go on
// the line. Sessions change them as they play (read pointers, posts, new members), and each session
// sees what the ones before it left.
#include <map>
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

struct CForumLibrary {
    int number = 0;
    std::string title;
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
    std::map<std::string, std::string> members; // user ID -> handle
    std::vector<CForumEntry> entries;
    std::vector<CForumRoom> rooms;
    std::vector<CForumLibrary> libraries;
    // Lines sent as they stand after the listed rooms ("MES") and libraries ("LIB").
    std::vector<std::string> roomListLines;
    std::vector<std::string> libraryListLines;

    CForumRoom* FindRoom(int number);
    const CForumLibrary* FindLibrary(int number) const;
};

// A line of a user's "MYFORUM" list: a forum and its title, or a line sent as it stands.
struct CMyForumLine {
    std::string id;
    std::string forum;
    std::string text;
    bool bRaw = false;
};

// Reads forums/<name>.txt into the forum; FALSE with the file and line on a malformed one.
bool LoadForumFile(const std::string& path, CHostForum& forum, std::string& error);
// Reads myforum.txt (optional).
bool LoadMyForumFile(const std::string& path, std::vector<CMyForumLine>& lines, std::string& error);

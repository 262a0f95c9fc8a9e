#pragma once
// A bulletin board on the simulated host (a forum's "BUL", and each theme of the BBS): the guide and
// "BBS>", "COM" with the registration questions and the key menu, the listings "REA" and "SCA" ten
// lines a page with "：", reads by number with "next>" between messages and "＞" after the last, and
// "E" back. The fixture lines are read by TakeBoardLine.
#include <sstream>
#include <string>
#include <vector>

class CTavixHost;

struct CBoardPosting {
    unsigned number = 0;
    std::string id;
    std::string date = "26/01/05"; // YY/MM/DD
    std::string title;
    std::string key;
    std::vector<std::string> lines;
};

struct CHostBoard {
    bool bExists = false;
    bool bRefusePost = false;
    std::vector<std::string> guide;
    std::vector<std::string> keyMenu; // the lines after "検索キーの選択"; none: no key is asked
    std::vector<CBoardPosting> postings; // ascending numbers

    unsigned Highest() const { return postings.empty() ? 0 : postings.back().number; }
};

// A forum file's board lines: "board [refuse-post]", "board-guide", "board-keys", "posting ...".
// FALSE when keyword is none of them; otherwise problem is empty on success. text receives the list
// the "|" lines after it go to (null when none may follow).
bool TakeBoardLine(const std::string& keyword, std::istringstream& words, CHostBoard& board,
                   std::vector<std::string>*& text, std::string& problem);

class CBoardHost {
public:
    explicit CBoardHost(CTavixHost& session) : m_session(session) {}

    // Enters the board: its guide and "BBS>". name is the record's; a forum's board hands the
    // forum's commands back.
    void Enter(CHostBoard& board, const std::string& name, bool forumBoard);
    // A line while the board is open. FALSE for a line that leaves the board for the service ("GO",
    // "BBS", "LOG", "BYE", ...), for "E" at "BBS>" and, on a forum's board, for a forum command there
    // ("MES", "LIB", "ANN", "RX", "LX", "OPT", "BUL", "MRE"): the board has ended, the caller takes it.
    bool TakeLine(const std::string& line);
    bool IsBusy() const { return m_step != sIdle; }

    // The listing's line of a posting: number in bytes 0-4, ID at 6, MM/DD at 16, time at 22, title
    // from 30.
    static std::string TitleLine(const CBoardPosting& posting);

private:
    enum Step {
        sIdle,
        sBoard,     // "BBS>"
        sText,      // a message being typed after "COM"
        sFirst,     // "：" after "/E"
        sKey,       // "：" after the key menu
        sOtherKey,  // "：" for a key typed under "0"
        sPeriod,    // "：" for the period
        sPublish,   // "：" for the last answer
        sPlainLast, // "：" of a board that asks for no key
        sPage,      // "：" within a listing
        sNumber,    // "＞" after a listing or a read
        sNext       // "next>" between messages
    };

    void Prompt();
    void Board(const std::string& line);
    void Compose();
    void TakeText(const std::string& line);
    void First(const std::string& line);
    void Key(const std::string& line);
    void Store();
    void List(const std::string& filterId, const std::string& fromDate);
    void ListPage();
    bool Read(const std::string& line);
    void ShowNext();
    void Record(const std::string& text);

    CTavixHost& m_session;
    Step m_step = sIdle;
    CHostBoard* m_pBoard = nullptr;
    std::string m_name;
    bool m_bForumBoard = true;
    CBoardPosting m_draft;
    std::vector<std::string> m_listed;
    size_t m_nNextListed = 0;
    std::vector<const CBoardPosting*> m_reads;
    size_t m_nNextRead = 0;
};

#pragma once
// A forum library's dialogues on the simulated host: the title search "SEA LIB:n DATE:>yymmdd" at the
// number prompt after the library list, and at "LIB>" the scan "SCA DATE:yymmdd", the description and
// download "DOW n PROT:BPL" and the upload "UPL TYPE:x PROT:BPL", whose files go by B Plus
// (CBPlusHost). Each dialogue ends at the prompt it began at.
#include "hostsim/ForumFixture.h"

#include <string>
#include <vector>

class CBPlusHost;
class CTavixHost;

class CLibraryHost {
public:
    explicit CLibraryHost(CTavixHost& session) : m_session(session) {}

    // At the number prompt after "LIB": FALSE when the line is no search.
    bool Search(CHostForum& forum, const std::string& line);
    // At "LIB>" of the library: FALSE when the line is none of the library's own commands.
    bool Command(CHostForum& forum, CForumLibrary& library, const std::string& line);
    // A line while a dialogue is under way.
    void TakeLine(const std::string& line);
    bool IsBusy() const { return m_step != sIdle; }
    // FALSE while a description is typed in: its lines are no commands.
    bool TakesCommands() const { return m_step != sDescription; }

    // A list line in the columns the program's library list keeps.
    static std::string ListLine(const CLibraryData& data);
    // The uploaded data name as a file name of the upload folder: nothing but letters, digits, ".",
    // "_" and "-", never a leading ".".
    static std::string UploadFileName(const std::string& name);

private:
    enum Step {
        sIdle,
        sScanQuestion,   // "：" of the scan's keyword
        sScanEnd,        // "＞" after the scanned titles
        sDownloadItem,   // "：" of "項目 (1:OK  2:NG  E:終了)"
        sDownloadName,   // "：" for the file's name
        sTransfer,       // B Plus has the line
        sUploadName,     // "：" for the data name
        sUploadConfirm,  // "：" to confirm it
        sKeyword,        // "：" for a keyword
        sKeywordConfirm, // "：" to confirm it
        sDescription,    // the description's lines up to "/POST"
        sUploadItem,     // "：" of the summary's question
        sUploadFile      // "：" for the file's name
    };

    void Line(const std::string& text);
    void Prompt(const std::string& text);
    void BackToLibrary();
    void Scan(const std::string& arguments);
    void ScanAnswer();
    void Download(const std::string& arguments);
    void DownloadItem(const std::string& line);
    void StartDownload(const std::string& name);
    void DownloadDone(CBPlusHost& transfer);
    void Upload(const std::string& arguments);
    void UploadName(const std::string& line);
    void AskKeyword();
    void Keyword(const std::string& line);
    void KeywordConfirm(const std::string& line);
    void Description(const std::string& line);
    void UploadItem(const std::string& line);
    void StartUpload(const std::string& name);
    void UploadDone(CBPlusHost& transfer);
    void StoreUpload(const std::string& content);

    CTavixHost& m_session;
    Step m_step = sIdle;
    CHostForum* m_pForum = nullptr;
    CForumLibrary* m_pLibrary = nullptr;
    unsigned long m_nScanFrom = 0; // the scan's first date, as YYYYMMDD
    unsigned m_nData = 0;          // the entry being downloaded
    char m_chType = 'B';           // the upload's type letter
    std::string m_strName;
    std::vector<std::string> m_keywords;
    std::string m_strKeyword;
    size_t m_nDescriptionLines = 0;
};

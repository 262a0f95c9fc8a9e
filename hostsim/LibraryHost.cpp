/*
 * Plays the host's side of a forum library as a state machine driven by typed lines: title search,
 * scan, download and upload. Command() starts a dialogue and remembers the forum and library,
 * m_step records which question is open, and TakeLine() hands the next line to the code for that
 * question. While a file is moving, m_step is sTransfer and the callback given to the session, not
 * TakeLine(), carries the dialogue on. BackToLibrary() ends these dialogues at "LIB>"; Search()
 * stands apart, leaves m_step alone and ends at its own number prompt.
 */
#include "hostsim/LibraryHost.h"

#include "hostsim/BPlusHost.h"
#include "hostsim/HostRecord.h"
#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/FormatArgs.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";
constexpr const char* kNoData = "－該当するデータはありません－";
constexpr const char* kItemQuestion = "項目 (1:OK  2:NG  E:終了)";
constexpr const char* kYesNo = "1:はい  2:いいえ";
constexpr const char* kUploadEnd = "－アップロード終了－";
constexpr size_t kKeywords = 5;

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The length limit keeps the std::stoi and std::stoul calls behind this test within range, and
// refusing empty text keeps them from throwing.
bool IsDigits(const std::string& text, size_t most)
{
    return !text.empty() && text.size() <= most && text.find_first_not_of("0123456789") == std::string::npos;
}

// "YY/MM/DD" or "yymmdd" as YYYYMMDD, the years below 80 in this century.
unsigned long DateKey(const std::string& yy, const std::string& mm, const std::string& dd)
{
    // 79 becomes 2079 and 80 becomes 1980; 95/03/07 gives 19950307, so comparing two keys as
    // numbers compares the dates.
    const unsigned long year = std::stoul(yy);
    return (year < 80 ? 2000 + year : 1900 + year) * 10000 + std::stoul(mm) * 100 + std::stoul(dd);
}

unsigned long ListDateKey(const CLibraryData& data)
{
    // Cuts by fixed positions, so the entry's date must have the form "YY/MM/DD", as Today()
    // writes it.
    return DateKey(data.date.substr(0, 2), data.date.substr(3, 2), data.date.substr(6, 2));
}

// "DATE:yymmdd" or "DATE:>yymmdd"; FALSE when malformed.
bool ReadDate(const std::string& word, unsigned long& key, bool& bAfter)
{
    // The caller must have checked the prefix "DATE:", whose five characters are skipped here.
    // "DATE:>950307" gives the key 19950307 with bAfter set; key is left alone when the word is
    // malformed.
    std::string value = word.substr(5);
    bAfter = !value.empty() && value[0] == '>';
    if (bAfter)
        value.erase(0, 1);
    if (value.size() != 6 || !IsDigits(value, 6))
        return false;
    key = DateKey(value.substr(0, 2), value.substr(2, 2), value.substr(4, 2));
    return true;
}

const char* TypeName(char type)
{
    switch (type) {
    case 'T':
        return "テキスト";
    case 'N':
        return "NAPLPS";
    case 'J':
        return "JPEG";
    default:
        return "バイナリ";
    }
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    // Copied at once because std::localtime returns a pointer to storage that later calls share.
    const std::tm local = *std::localtime(&now);
    // tm_year counts from 1900 and tm_mon from 0, so January 2025 (125 and 0) is written "25/01",
    // which DateKey() reads back as 2025.
    return FormatToStdString("%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
}

} // namespace

std::string CLibraryHost::ListLine(const CLibraryData& data)
{
    // "%-8.8s" both pads and cuts to eight bytes, so a long ID cannot push the later columns
    // along; the name comes last because its length varies.
    return FormatToStdString("%4u  %-8.8s %-8.8s%8lu%5u %c %s", data.number, data.id.c_str(),
                             data.date.c_str(), static_cast<unsigned long>(data.content.size()), data.count,
                             data.type, data.name.c_str());
}

std::string CLibraryHost::UploadFileName(const std::string& name)
{
    std::string file;
    for (char c : name) {
        // Judged byte by byte, so a double-byte character gives two output characters. A "." is
        // replaced only while the result is still empty: "../a b.txt" becomes "_._a_b.txt".
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        file += plain && !(c == '.' && file.empty()) ? c : '_';
    }
    return file.empty() ? "_" : file;
}

void CLibraryHost::Line(const std::string& text)
{
    m_session.Line(text);
}

void CLibraryHost::Prompt(const std::string& text)
{
    m_session.Prompt("", text);
}

void CLibraryHost::BackToLibrary()
{
    // With sIdle set IsBusy() turns false, so the next line counts as a new command. The other
    // members keep their old values; the command that needs them sets them again.
    m_step = sIdle;
    Prompt("LIB>");
}

// "SEA LIB:n [DATE:>yymmdd]": the library's titles registered after the date, then the number prompt.
bool CLibraryHost::Search(CHostForum& forum, const std::string& line)
{
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty() || AsciiUpper(words[0]) != "SEA")
        return false;
    const CForumLibrary* library = nullptr;
    unsigned long from = 0;
    // A bare "SEA" starts out as bad. Without a date, from stays 0 and bAfter false, so the
    // comparison below lets the whole library through.
    bool bAfter = false, bGood = words.size() >= 2;
    for (size_t i = 1; i < words.size() && bGood; ++i) {
        const std::string word = AsciiUpper(words[i]);
        // The words may come in either order, and a repeated one replaces the earlier. A
        // well-formed number without a library leaves bGood true and library null, which gets its
        // own message below.
        if (word.compare(0, 4, "LIB:") == 0 && IsDigits(word.substr(4), 2))
            library = forum.FindLibrary(std::stoi(word.substr(4)));
        else if (word.compare(0, 5, "DATE:") != 0 || !ReadDate(word, from, bAfter))
            bGood = false;
    }
    if (!bGood)
        Line(kBadCommand);
    else if (!library)
        Line("◆該当するライブラリがありません◆");
    else {
        Line(FormatToStdString("LIB:%d ", library->number) + library->title);
        size_t shown = 0;
        // For an entry of 95/03/07, "DATE:950307" lists it and "DATE:>950307" leaves it out.
        for (const CLibraryData& data : library->data)
            if (ListDateKey(data) > from || (!bAfter && ListDateKey(data) == from)) {
                Line(ListLine(data));
                ++shown;
            }
        if (!shown)
            Line(kNoData);
    }
    m_session.Prompt("number", "＞");
    // TRUE also after an error message: the line was a search, so the caller must not try it as
    // something else.
    return true;
}

bool CLibraryHost::Command(CHostForum& forum, CForumLibrary& library, const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    verb = AsciiUpper(verb);
    std::string rest;
    std::getline(in >> std::ws, rest);
    // Kept as pointers across the following lines, so the forum and the library must stay where
    // they are until the dialogue, including a transfer, has ended. They are set even when the
    // verb turns out to be unknown.
    m_pForum = &forum;
    m_pLibrary = &library;
    if (verb == "SCA")
        Scan(AsciiUpper(rest));
    else if (verb == "DOW")
        Download(AsciiUpper(rest));
    else if (verb == "UPL")
        Upload(AsciiUpper(rest));
    else
        return false;
    // Refused arguments also end here, since the method called has already printed its message and
    // prompt.
    return true;
}

void CLibraryHost::TakeLine(const std::string& line)
{
    switch (m_step) {
    case sScanQuestion:
        ScanAnswer();
        break;
    case sScanEnd:
        if (AsciiUpper(line) == "E")
            BackToLibrary();
        else {
            // The step stays sScanEnd, so the prompt repeats until "E" is typed.
            Line(kBadCommand);
            m_session.Prompt("number", "＞");
        }
        break;
    case sDownloadItem:
        DownloadItem(line);
        break;
    case sDownloadName:
        if (line.empty())
            BackToLibrary();
        else
            StartDownload(line);
        break;
    case sUploadName:
        UploadName(line);
        break;
    case sUploadConfirm:
        if (line == "1")
            AskKeyword();
        else {
            // Anything but "1" asks for the name again; UploadName() then overwrites the rejected
            // one.
            Line("データ名を入力してください");
            m_step = sUploadName;
            Prompt("：");
        }
        break;
    case sKeyword:
        Keyword(line);
        break;
    case sKeywordConfirm:
        KeywordConfirm(line);
        break;
    case sDescription:
        Description(line);
        break;
    case sUploadItem:
        UploadItem(line);
        break;
    case sUploadFile:
        if (line.empty()) {
            Line("アップロードを中止しました");
            BackToLibrary();
        } else
            StartUpload(line);
        break;
    default:
        break; // B Plus has the line, or nothing is asked
    }
}

// "SCA DATE:yymmdd": a keyword question first, then the titles registered on or after the date.
void CLibraryHost::Scan(const std::string& arguments)
{
    bool bAfter = false;
    const std::vector<std::string> words = SplitWords(arguments);
    // The order of the tests matters: ReadDate() needs the prefix checked first, and bAfter means
    // something only once it has run. The scan takes just the inclusive form, so "DATE:>950307" is
    // refused.
    if (words.size() != 1 || words[0].compare(0, 5, "DATE:") != 0 ||
        !ReadDate(words[0], m_nScanFrom, bAfter) || bAfter) {
        Line(kBadCommand);
        BackToLibrary();
        return;
    }
    Line("キーワードを入力してください（改行のみで全件）");
    m_step = sScanQuestion;
    Prompt("：");
}

void CLibraryHost::ScanAnswer()
{
    size_t shown = 0;
    for (const CLibraryData& data : m_pLibrary->data)
        if (ListDateKey(data) >= m_nScanFrom) {
            Line(ListLine(data));
            ++shown;
        }
    // An empty result goes straight to "LIB>" and skips the "＞" that would wait for "E".
    if (!shown) {
        Line(kNoData);
        BackToLibrary();
        return;
    }
    m_step = sScanEnd;
    m_session.Prompt("number", "＞");
}

// "DOW n PROT:BPL": the entry's description, then its question.
void CLibraryHost::Download(const std::string& arguments)
{
    const std::vector<std::string> words = SplitWords(arguments);
    // Five digits at most keep the number within unsigned. The arguments arrive in upper case from
    // Command(), so "prot:bpl" matches too.
    if (words.size() != 2 || !IsDigits(words[0], 5) || words[1] != "PROT:BPL") {
        Line(kBadCommand);
        BackToLibrary();
        return;
    }
    const CLibraryData* data = m_pLibrary->Find(unsigned(std::stoul(words[0])));
    if (!data) {
        Line(kNoData);
        BackToLibrary();
        return;
    }
    // The number is remembered rather than a pointer; the later steps look the entry up again by
    // it.
    m_nData = data->number;
    Line("データ名：" + data->name);
    Line("　　　ID：" + data->id);
    Line("登録日付：" + data->date);
    Line(std::string("　　属性：") + TypeName(data->type));
    Line(FormatToStdString("　バイト：%lu", static_cast<unsigned long>(data->content.size())));
    Line(FormatToStdString("　　参照：%u", data->count));
    for (const std::string& text : data->description)
        Line(text);
    Line(kItemQuestion);
    m_step = sDownloadItem;
    Prompt("：");
}

void CLibraryHost::DownloadItem(const std::string& line)
{
    // "2" and "E" need no case of their own: whatever is not "1" returns to the library.
    if (line != "1") {
        BackToLibrary();
        return;
    }
    Line("ファイル名を入力してください");
    m_step = sDownloadName;
    Prompt("：");
}

// The file goes under the name typed, unless the fixture names another.
void CLibraryHost::StartDownload(const std::string& name)
{
    // Dereferenced without a test because Download() found this number before asking; the entry
    // must not be removed while the dialogue runs.
    const CLibraryData& data = *m_pLibrary->Find(m_nData);
    auto transfer = std::make_unique<CBPlusHost>();
    // A negative failAfter sets no failure point; zero already counts as one.
    if (data.failAfter >= 0)
        transfer->SetFailAfter(data.failAfter);
    transfer->StartDownload(data.transferName.empty() ? name : data.transferName, data.content);
    // Set before the session gets the transfer, so that a completion callback, whenever it comes,
    // has the last word on m_step.
    m_step = sTransfer;
    // Ownership of the transfer passes to the session. The callback captures this object, which
    // must therefore outlive the transfer.
    m_session.StartTransfer(std::move(transfer), [this](CBPlusHost& done) { DownloadDone(done); });
}

void CLibraryHost::DownloadDone(CBPlusHost& transfer)
{
    // Only a completed transfer raises the reference count that ListLine() and Download() show.
    if (transfer.GetOutcome() == CBPlusHost::completed) {
        for (CLibraryData& data : m_pLibrary->data)
            if (data.number == m_nData)
                ++data.count;
        Line("－ダウンロード終了－");
    } else
        Line("◆ダウンロードに失敗しました◆");
    BackToLibrary();
}

// "UPL TYPE:x PROT:BPL": the data name, the keywords, the description, the summary, the file.
void CLibraryHost::Upload(const std::string& arguments)
{
    const std::vector<std::string> words = SplitWords(arguments);
    const std::string types = "TXT BIN NAP JPG";
    // Eight characters are "TYPE:" and three letters. The substring search is exact enough: a run
    // of three in types that is not one of its words contains a blank, and SplitWords() leaves no
    // blanks.
    if (words.size() != 2 || words[0].compare(0, 5, "TYPE:") != 0 || words[0].size() != 8 ||
        types.find(words[0].substr(5)) == std::string::npos || words[1] != "PROT:BPL") {
        Line(kBadCommand);
        BackToLibrary();
        return;
    }
    // Tested before the first question, so a full library costs the user no typing.
    if (m_pLibrary->bFull) {
        Line("◆データ件数が最大のためアップロード出来ません◆");
        BackToLibrary();
        return;
    }
    const char type = words[0][5];
    m_chType = type; // T, B, N or J
    // Clears what an upload broken off earlier may have left; AskKeyword() counts on starting from
    // an empty list.
    m_keywords.clear();
    m_nDescriptionLines = 0;
    Line("データ名を入力してください");
    m_step = sUploadName;
    Prompt("：");
}

void CLibraryHost::UploadName(const std::string& line)
{
    if (line.empty()) {
        Line("アップロードを中止しました");
        BackToLibrary();
        return;
    }
    m_strName = line;
    Line("データ名：" + m_strName);
    Line(kYesNo);
    m_step = sUploadConfirm;
    Prompt("：");
}

void CLibraryHost::AskKeyword()
{
    // Reached after five confirmed keywords. No prompt is sent here, because the description's
    // lines are taken without one until "/POST" or "/E".
    if (m_keywords.size() == kKeywords) {
        Line("説明を入力してください（/POST:登録  /E:中止）");
        m_step = sDescription;
        return;
    }
    // Numbered from the confirmed keywords: with two confirmed it asks for number 3, and asks for
    // 3 again if that one is rejected.
    Line(FormatToStdString("キーワード%uを入力してください（改行のみで終了）",
                           unsigned(m_keywords.size() + 1)));
    m_step = sKeyword;
    Prompt("：");
}

// The first keyword is asked to be confirmed even when empty; a later empty one ends the keywords.
void CLibraryHost::Keyword(const std::string& line)
{
    // An empty first keyword confirmed with "1" is stored and counts as one, so the next empty
    // line ends the questions.
    if (line.empty() && !m_keywords.empty()) {
        Line("説明を入力してください（/POST:登録  /E:中止）");
        m_step = sDescription;
        return;
    }
    m_strKeyword = line;
    Line("キーワード：" + line);
    Line(kYesNo);
    m_step = sKeywordConfirm;
    Prompt("：");
}

void CLibraryHost::KeywordConfirm(const std::string& line)
{
    if (line == "1")
        m_keywords.push_back(m_strKeyword);
    AskKeyword();
}

void CLibraryHost::Description(const std::string& line)
{
    if (AsciiUpper(line) == "/E") {
        Line("アップロードを中止しました");
        BackToLibrary();
        return;
    }
    if (AsciiUpper(line) != "/POST") {
        // Empty lines count too. The total is what the summary prints.
        ++m_nDescriptionLines;
        return;
    }
    std::string keywords;
    // The blank goes in front of a keyword only when something precedes it, so the joined text has
    // none at its end.
    for (const std::string& keyword : m_keywords)
        keywords += (keywords.empty() ? "" : " ") + keyword;
    Line("データ名：" + m_strName);
    Line(std::string("　　属性：") + TypeName(m_chType));
    Line("キーワード：" + keywords);
    Line(FormatToStdString("　　説明：%u行", unsigned(m_nDescriptionLines)));
    Line(kItemQuestion);
    m_step = sUploadItem;
    Prompt("：");
}

void CLibraryHost::UploadItem(const std::string& line)
{
    if (line != "1") {
        Line("アップロードを中止しました");
        BackToLibrary();
        return;
    }
    Line("登録を受け付けました");
    Line("ファイル名を入力してください");
    m_step = sUploadFile;
    Prompt("：");
}

void CLibraryHost::StartUpload(const std::string& name)
{
    auto transfer = std::make_unique<CBPlusHost>();
    if (m_pLibrary->uploadFailAfter >= 0)
        transfer->SetFailAfter(m_pLibrary->uploadFailAfter);
    // The name given here serves the transfer alone; the library entry and the file on disk are
    // named after m_strName.
    transfer->StartUpload(m_pLibrary->uploadName.empty() ? name : m_pLibrary->uploadName);
    m_step = sTransfer;
    m_session.StartTransfer(std::move(transfer), [this](CBPlusHost& done) { UploadDone(done); });
}

// After the echo of the file name come three lines, the upload's end line third, and one more.
void CLibraryHost::UploadDone(CBPlusHost& transfer)
{
    if (transfer.GetOutcome() != CBPlusHost::completed) {
        Line("◆アップロードに失敗しました◆");
        Line("－アップロードを中止しました－");
        BackToLibrary();
        return;
    }
    // Must come before the number is printed: Highest() then returns the new entry's own number,
    // 42 if the highest was 41. A failed transfer has returned above and stores nothing.
    StoreUpload(transfer.GetReceived());
    Line("ファイルを受信しました");
    Line(m_pLibrary->uploadEnd.empty() ? kUploadEnd : m_pLibrary->uploadEnd);
    Line(FormatToStdString("データ番号 %u で登録しました", m_pLibrary->Highest()));
    BackToLibrary();
}

// The upload becomes the library's newest entry, and a file of the upload folder when there is one.
void CLibraryHost::StoreUpload(const std::string& content)
{
    CLibraryData data;
    data.number = m_pLibrary->Highest() + 1;
    data.id = m_session.LoggedInId();
    data.date = Today();
    data.type = m_chType;
    data.name = m_strName;
    data.content = content;
    m_pLibrary->data.push_back(data);
    // The session may have no record, hence the test.
    if (m_session.Record())
        m_session.Record()->Write("upload", FormatToStdString("%s L%d %s %lu", m_pForum->name.c_str(),
                                                              m_pLibrary->number, m_strName.c_str(),
                                                              static_cast<unsigned long>(content.size())));
    const std::string& folder = m_session.Options().uploadFolder;
    // Without an upload folder the upload exists only as the entry in memory.
    if (folder.empty())
        return;
    // Binary mode writes the received bytes without newline translation. A file already bearing
    // that name is replaced.
    std::ofstream out(std::filesystem::path(folder) / UploadFileName(m_strName), std::ios::binary);
    out.write(content.data(), std::streamsize(content.size()));
    // A failed open also leaves the stream in error, so this one test covers opening and writing.
    // The library entry stays either way.
    if (!out)
        std::cerr << "tavixsim: the upload " << UploadFileName(m_strName) << " cannot be written to "
                  << folder << "\n";
}

/*
 * Walks through the host's upload dialogue: each step waits for a question or line, answers it and
 * names the next step. m_nKeyword leads the keyword questions, and two line counters pace the
 * parts where no question is awaited. From the summary on, the host's lines are copied into the
 * history file, which is opened before the first command. Failures the host reports go through
 * FailureEnd, which logs them, removes the history and waits for the library prompt before the run
 * ends.
 */
#include "areas/ForumUpLoadAP.h"

#include "autopilot/ErrorLog.h"
#include "autopilot/TextUpAP.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CForumUpLoadAP, CAutoPilot)

namespace {

const char kLibraryPrompt[] = "LIB>";
const char kQuestionPrompt[] = "：";
const char kLibraryFull[] = "◆データ件数が最大のためアップロード出来ません◆";
const char kItemQuestion[] = "項目 (1:OK";
const char kFileNameLine[] = "ファイル名";
const char kUploadEnd[] = "－アップロード終了－";
const char kHistoryUnwritable[] = "履歴ファイルに書き込めません";
const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kAlphabetSize = 36;
constexpr int kLinesAfterFile = 3;

} // namespace

CForumUpLoadAP::CForumUpLoadAP(const CString& forum, const CString& library, const CString& dataName,
                               const CString& localFile, const CString& type, const CString& keywords,
                               const CString& descriptionFile)
    : m_strForum(forum), m_strLibrary(library), m_strDataName(dataName), m_strLocalFile(localFile),
      m_strType(type), m_strDescriptionFile(descriptionFile)
{
    // A malformed text keeps the fields read before the fault; the rest stay empty.
    ParseCsvFields5(keywords, m_strKeywords[0], m_strKeywords[1], m_strKeywords[2], m_strKeywords[3],
                    m_strKeywords[4]);
}

CString CForumUpLoadAP::FindHistoryPath(CTime today)
{
    CString day;
    day.Format("%02d%02d%02d", today.GetYear() % 100, today.GetMonth(), today.GetDay());
    const CString folder = GetDataFolderPath("UPLOAD");
    for (int i = 0; i < kAlphabetSize * kAlphabetSize; ++i) {
        // The index is written as two base-36 digits: 0 gives "00", 35 "0Z", 36 "10" and 1295
        // "ZZ".
        const char code[] = {kAlphabet[i / kAlphabetSize], kAlphabet[i % kAlphabetSize], '\0'};
        const CString path = MakePath(folder, day + code + ".LUP");
        CFileStatus status;
        // A name whose status cannot be read counts as free.
        if (!CFile::GetStatus(path, status))
            return path;
    }
    return CString();
}

// "JPEG" is sent as "JPG", giving "UPL TYPE:JPG PROT:BPL"; other types go out unchanged.
CString CForumUpLoadAP::BuildCommand(const CString& type)
{
    return "UPL TYPE:" + CString(type == "JPEG" ? "JPG" : type.GetString()) + " PROT:BPL\r";
}

AutoPilotResult CForumUpLoadAP::FirstStep()
{
    m_strHistoryPath = FindHistoryPath(CTime::GetCurrentTime());
    // Checked before anything is sent, so a missing history file ends the run with the host still
    // at its prompt.
    if (m_strHistoryPath.IsEmpty() ||
        !m_HistoryFile.Open(m_strHistoryPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ErrorLog(IDS_10216, m_strForum, m_strLibrary, m_strLocalFile, kHistoryUnwritable);
        return AP_FAILED;
    }
    Send(BuildCommand(m_strType));
    return SkipLine(&CForumUpLoadAP::FirstQuestionStep);
}

AutoPilotResult CForumUpLoadAP::FirstQuestionStep()
{
    if (IsCongestionAbort())
        return AP_ABORT;
    // The full-library notice is a complete line, while the question is a partial one that must
    // match exactly.
    if (m_bLineComplete && m_strText == kLibraryFull)
        return FailureEnd(m_strText);
    if (m_strText != kQuestionPrompt)
        return AP_RUNNING;
    Send(m_strDataName + "\r");
    return SkipLine(&CForumUpLoadAP::NameSentStep);
}

AutoPilotResult CForumUpLoadAP::NameSentStep()
{
    return WaitPrompt(kQuestionPrompt, &CForumUpLoadAP::ConfirmNameStep);
}

// Every answer's echo passes before the next "：" counts: the prompt just answered is still the
// partial line until the echo ends it.
AutoPilotResult CForumUpLoadAP::ConfirmNameStep()
{
    Send("1\r");
    m_nKeyword = 0;
    return SkipLine(&CForumUpLoadAP::KeywordPromptStep);
}

AutoPilotResult CForumUpLoadAP::KeywordPromptStep()
{
    return WaitPrompt(kQuestionPrompt, &CForumUpLoadAP::KeywordSentStep);
}

AutoPilotResult CForumUpLoadAP::KeywordSentStep()
{
    // The first keyword goes out even when empty; only EndKeywordsStep tests for an empty one,
    // from the second on.
    Send(m_strKeywords[m_nKeyword] + "\r");
    return SkipLine(&CForumUpLoadAP::KeywordConfirmStep);
}

AutoPilotResult CForumUpLoadAP::KeywordConfirmStep()
{
    return WaitPrompt(kQuestionPrompt, &CForumUpLoadAP::EndKeywordsStep);
}

AutoPilotResult CForumUpLoadAP::EndKeywordsStep()
{
    Send("1\r");
    ++m_nKeyword;
    // Must come before the array is read, since index 5 lies past the last keyword. After five
    // keywords no further question is awaited.
    if (m_nKeyword == kKeywordCount)
        return AnswersSentStep();
    // With two keywords set, confirming the second makes m_nKeyword 2; that entry is empty, so
    // DescriptionStep answers the next question with an empty line.
    if (!m_strKeywords[m_nKeyword].IsEmpty())
        return SkipLine(&CForumUpLoadAP::KeywordPromptStep);
    m_nKeyword = kKeywordCount;
    return SkipLine(&CForumUpLoadAP::DescriptionStep);
}

// The last answer's echo and the line after it pass, then the description goes.
AutoPilotResult CForumUpLoadAP::AnswersSentStep()
{
    m_nLinesToPass = 2;
    return WaitLine(&CForumUpLoadAP::DescribedStep);
}

// After an empty last keyword: the empty answer ends the keywords.
AutoPilotResult CForumUpLoadAP::DescriptionStep()
{
    if (m_strText != kQuestionPrompt)
        return AP_RUNNING;
    Send("\r");
    return AnswersSentStep();
}

AutoPilotResult CForumUpLoadAP::DescribedStep()
{
    // Starting from 2, the first line leaves 1 and waits, and the second leaves 0 and starts the
    // description.
    if (--m_nLinesToPass > 0)
        return AP_RUNNING;
    // Whatever the child's end, the registration goes on with "/POST".
    return RunChild(new CTextUpAP(m_strDescriptionFile, TRUE, nullptr, nullptr, nullptr),
                    &CForumUpLoadAP::SummaryStep);
}

AutoPilotResult CForumUpLoadAP::SummaryStep()
{
    Send("/POST\r");
    return SkipLine(&CForumUpLoadAP::ConfirmStep);
}

AutoPilotResult CForumUpLoadAP::ConfirmStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // Stored before the test, so the history also holds the item question that ends the summary.
    WriteHistoryLine();
    if (BeginsWith(m_strText, kItemQuestion))
        return WaitPrompt(kQuestionPrompt, &CForumUpLoadAP::ConfirmedStep);
    return AP_RUNNING;
}

AutoPilotResult CForumUpLoadAP::ConfirmedStep()
{
    Send("1\r");
    return SkipLine(&CForumUpLoadAP::FileQuestionStep);
}

// The first line after the echo is kept unread; the file's question comes in a later one.
AutoPilotResult CForumUpLoadAP::FileQuestionStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    WriteHistoryLine();
    return WaitLine(&CForumUpLoadAP::FilePromptStep);
}

AutoPilotResult CForumUpLoadAP::FilePromptStep()
{
    WriteHistoryLine();
    // Lines before the file name line are only recorded; the "：" counts once that line has come.
    if (!BeginsWith(m_strText, kFileNameLine))
        return AP_RUNNING;
    return WaitPrompt(kQuestionPrompt, &CForumUpLoadAP::AfterFileStep);
}

AutoPilotResult CForumUpLoadAP::AfterFileStep()
{
    // The transfer is announced before the file name goes out, because the host can start B Plus
    // as soon as it has the name.
    ExpectBPlus(1, m_strLocalFile);
    Send(m_strLocalFile + "\r");
    m_nLinesAfterFile = 0;
    return WaitLine(&CForumUpLoadAP::LastLineStep);
}

AutoPilotResult CForumUpLoadAP::LastLineStep()
{
    WriteHistoryLine();
    if (++m_nLinesAfterFile < kLinesAfterFile)
        return AP_RUNNING;
    if (m_nLinesAfterFile == kLinesAfterFile) {
        if (!BeginsWith(m_strText, kUploadEnd))
            return FailureEnd(m_strText);
        return AP_RUNNING;
    }
    return WaitPrompt(kLibraryPrompt, &CForumUpLoadAP::DoneStep);
}

AutoPilotResult CForumUpLoadAP::DoneStep()
{
    return AP_DONE;
}

AutoPilotResult CForumUpLoadAP::FailureEnd(const CString& detail)
{
    ErrorLog(IDS_10216, m_strForum, m_strLibrary, m_strLocalFile, detail);
    // Closed before deletion, as Windows can refuse to delete a file that is still open.
    m_HistoryFile.Close();
    DeleteFile(m_strHistoryPath);
    // A failed run also ends at "LIB>", so the session stands where a successful one would leave
    // it.
    return WaitPrompt(kLibraryPrompt, &CForumUpLoadAP::FailedStep);
}

AutoPilotResult CForumUpLoadAP::FailedStep()
{
    return AP_FAILED;
}

void CForumUpLoadAP::WriteHistoryLine()
{
    m_HistoryFile.WriteString(m_strText + "\n");
}

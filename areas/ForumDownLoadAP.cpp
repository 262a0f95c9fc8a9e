/*
 * Works through a list of entry numbers, one DOW dialogue for each, and appends the descriptions
 * to a single capture file. NextRange and NextNumber drive the loop: every dialogue that is not
 * aborted by congestion returns through ToLibraryPrompt, which waits for "LIB>" before the next
 * number is asked. A failed transfer only clears m_bSuccess, so the remaining numbers are still
 * tried and Finish reports the failure at the end.
 */
#include "areas/ForumDownLoadAP.h"

#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CForumDownLoadAP, CAutoPilot)

namespace {

const char kLibraryPrompt[] = "LIB>";
const char kQuestionPrompt[] = "：";
const char kItemQuestion[] = "項目 (1:OK  2:NG  E:終了)";
const char kNoSuchData[] = "－該当するデータはありません－";
const char kFailureNotice[] = "◆";
const char kDownloadEnd[] = "－ダウンロード終了－";

} // namespace

CForumDownLoadAP::CForumDownLoadAP(const CString& forum, const CString& library, const CString& numbers,
                                   const CString& file)
    : m_strForum(forum), m_strLibrary(library), m_strNumbers(numbers), m_strFile(file)
{
}

AutoPilotResult CForumDownLoadAP::FirstStep()
{
    return OpenStep();
}

AutoPilotResult CForumDownLoadAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    // OpenCapture is given this same step to come back to, so nothing before it may depend on
    // running only once.
    if (!OpenCapture(m_File, m_strForum, m_strLibrary, ".NE$", &CForumDownLoadAP::OpenStep, result))
        return result;
    m_nListPosition = 0;
    return NextRange();
}

AutoPilotResult CForumDownLoadAP::NextRange()
{
    // The position moves on through the list with each call. For "12,15-17" the ranges are 12 to
    // 12 and 15 to 17, and the call after them leads to Finish.
    if (!GetNextNumberRange(m_strNumbers, m_nListPosition, m_wRangeFirst, m_wRangeLast))
        return Finish();
    m_wCurrent = m_wRangeFirst;
    return AskEntry();
}

CString CForumDownLoadAP::NumberText() const
{
    CString text;
    text.Format("%u", unsigned(m_wCurrent));
    return text;
}

AutoPilotResult CForumDownLoadAP::AskEntry()
{
    Send("DOW " + NumberText() + " PROT:BPL\r");
    return SkipLine(&CForumDownLoadAP::AnswerStep);
}

AutoPilotResult CForumDownLoadAP::AnswerStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    // A missing entry is logged but does not make the run fail, and it leaves no record because
    // the marker is written further down.
    if (m_strText == kNoSuchData) {
        ErrorLog(IDS_10232, m_strForum, m_strLibrary, NumberText(), m_strText);
        return ToLibraryPrompt();
    }
    CString marker;
    // Entry 12 gives "/)$CONTENT(00012" with the time stamp right behind it. The answer line
    // already belongs to the description, so it is written after the marker.
    marker.Format("/)$CONTENT(%05u", unsigned(m_wCurrent));
    m_File.WriteMarkerLine(marker + FormatTimeStamp14(CTime::GetCurrentTime()));
    WriteLine();
    return WaitText(&CForumDownLoadAP::DescriptionStep);
}

void CForumDownLoadAP::WriteLine()
{
    WriteHostLine(m_File, m_strText);
    // Kept for DescriptionStep, which must still know how the last line ended when only "：" is on
    // the screen.
    m_strPreviousLine = m_strText;
}

AutoPilotResult CForumDownLoadAP::DescriptionStep()
{
    // The question's own line may carry text before it; its prompt is then what tells.
    if (m_strText == kQuestionPrompt && EndsWith(m_strPreviousLine, kItemQuestion))
        return QuestionStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A question that stands alone is left out of the record.
    if (m_strText == kItemQuestion)
        return WaitPrompt(kQuestionPrompt, &CForumDownLoadAP::QuestionStep);
    WriteLine();
    return AP_RUNNING;
}

AutoPilotResult CForumDownLoadAP::QuestionStep()
{
    // Without a local file "E" ends the dialogue after the description; otherwise "1" accepts the
    // entry and leads to the name prompt.
    if (m_strFile.IsEmpty()) {
        Send("E\r");
        return WaitLine(&CForumDownLoadAP::EndSentStep);
    }
    Send("1\r");
    return WaitLine(&CForumDownLoadAP::OkSentStep);
}

AutoPilotResult CForumDownLoadAP::EndSentStep()
{
    return ToLibraryPrompt();
}

AutoPilotResult CForumDownLoadAP::OkSentStep()
{
    return WaitPrompt(kQuestionPrompt, &CForumDownLoadAP::NamePromptStep);
}

AutoPilotResult CForumDownLoadAP::NamePromptStep()
{
    // Announced before the name is sent, because the name is what lets the host begin the
    // transfer.
    ExpectBPlus(2, m_strFile);
    Send(m_strFile + "\r");
    return WaitLine(&CForumDownLoadAP::NameSentStep);
}

AutoPilotResult CForumDownLoadAP::NameSentStep()
{
    // One more line is let pass before the transfer's outcome is looked for.
    return WaitLine(&CForumDownLoadAP::TransferStep);
}

AutoPilotResult CForumDownLoadAP::TransferStep()
{
    if (BeginsWith(m_strText, kFailureNotice)) {
        ErrorLog(IDS_10215, m_strForum, m_strLibrary, NumberText(), m_strText);
        m_bSuccess = FALSE;
        return ToLibraryPrompt();
    }
    if (BeginsWith(m_strText, kDownloadEnd))
        return ToLibraryPrompt();
    return AP_RUNNING;
}

AutoPilotResult CForumDownLoadAP::ToLibraryPrompt()
{
    return WaitPrompt(kLibraryPrompt, &CForumDownLoadAP::NextNumber);
}

AutoPilotResult CForumDownLoadAP::NextNumber()
{
    // Compared before the step: a range that ends at the last 16-bit number would otherwise wrap
    // to 0 and never end.
    if (m_wCurrent >= m_wRangeLast)
        return NextRange();
    ++m_wCurrent;
    return AskEntry();
}

AutoPilotResult CForumDownLoadAP::Finish()
{
    // The item is marked done even when a download failed; the result alone tells the two apart.
    m_File.Close();
    AddDoneItem(m_strForum, m_strLibrary);
    return m_bSuccess ? AP_DONE : AP_FAILED;
}

/*
 * Asks the host for a title listing and collects its numbered lines in the caller's list, which
 * must outlive the autopilot. ListStep turns the pages and gathers titles until a prompt ends the
 * listing, then has the list processed in place. CaptureStep runs after that, so a reserved
 * listing is written to its file in the processed form.
 */
#include "areas/BulListAP.h"

#include "areas/BoardTitleList.h"
#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CBulListAP, CAutoPilot)

namespace {

const char kBoardPrompt[] = "BBS>";
const char kNumberPrompt[] = "＞";
const char kPagePrompt[] = "：";
constexpr LONG kSecondsPerDay = 24 * 60 * 60;

} // namespace

CBulListAP::CBulListAP(const CString& forum, const CString& board, const CTime& start, CStringList* titles,
                       BOOL markWalked, const CString& idFilter)
    : m_strForum(forum), m_strBoard(board), m_Start(start), m_pTitles(titles), m_bMarkWalked(markWalked),
      m_strIdFilter(idFilter)
{
    m_pTitles->RemoveAll();
}

CString CBulListAP::BuildCommand(const CTime& start, const CString& idFilter, const CTime& now)
{
    // The cutoff is exactly 29 times 24 hours before now: at noon on 30 June it is noon on 1 June,
    // so a start at midnight on 1 June gives "REA" and one on 2 June "SCA DATE:". With a poster
    // given, the date form is used however old the start is.
    if (start < now - CTimeSpan(kRecentDays * kSecondsPerDay) && idFilter.IsEmpty())
        return "REA\r";
    if (idFilter.IsEmpty())
        return "SCA DATE:" + FormatDate6(start) + "\r";
    return "SCA ID:" + idFilter + " DATE:" + FormatDate6(start) + "\r";
}

AutoPilotResult CBulListAP::FirstStep()
{
    if (m_bMarkWalked)
        MarkWalked(m_strForum, m_strBoard);
    Send(BuildCommand(m_Start, m_strIdFilter, CTime::GetCurrentTime()));
    return SkipLine(&CBulListAP::ListStep);
}

AutoPilotResult CBulListAP::ListStep()
{
    // Prompts are tested before m_bLineComplete because the host leaves them standing without a
    // line end.
    if (m_strText == kPagePrompt) {
        Send("\r");
        return SkipLine(&CBulListAP::ListStep);
    }
    if (m_strText == kBoardPrompt || m_strText == kNumberPrompt) {
        ProcessBoardTitleList(*m_pTitles);
        return WaitNowStep(&CBulListAP::CaptureStep);
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    // Zero marks a line without a message number, such as a heading, which stays out of the list.
    if (BoardLineNumber(m_strText) != 0)
        m_pTitles->AddTail(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CBulListAP::CaptureStep()
{
    if (!m_bMarkWalked)
        return AP_DONE;
    AutoPilotResult result = AP_RUNNING;
    // OpenCapture is handed this same step to come back to, so what precedes it may run again and
    // must stay repeatable.
    if (!OpenCapture(m_File, m_strForum, m_strBoard, ".NE$", &CBulListAP::CaptureStep, result))
        return result;
    if (m_pTitles->IsEmpty())
        return AP_DONE;
    WriteTitleRecordStart(m_File);
    for (POSITION pos = m_pTitles->GetHeadPosition(); pos;)
        WriteHostLine(m_File, m_pTitles->GetNext(pos));
    return AP_DONE;
}

/*
 * Carries out a run of items for one board, looping through PassStep until an item fails Belongs
 * or the list ends. Listings and reads return to "BBS>" and then reach RemoveStep, while a post
 * goes through PostedStep and is deleted only on success. m_nPosted counts the successful posts,
 * and EndVisitStep uses it to list and read back the ID's own messages. The run list and the
 * position behind m_pNext belong to the caller and must outlive the visit.
 */
#include "areas/DoBulCommandsAP.h"

#include "app/QuilvexApp.h"
#include "areas/BoardTitleList.h"
#include "areas/BulComAP.h"
#include "areas/BulListAP.h"
#include "areas/BulReadAP.h"
#include "areas/EnterBulAP.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/Conversions.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDoBulCommandsAP, CAutoPilot)

namespace {

constexpr int kMonthBytes = 2;
constexpr int kDayAt = 3;

CTime BoardDateFloor()
{
    return CTime(1987, 1, 1, 0, 0, 0);
}

CString CurrentUserID()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_strCurrentID : CString();
}

BOOL IsDigits(const CString& text)
{
    if (text.IsEmpty())
        return FALSE;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    return TRUE;
}

} // namespace

CDoBulCommandsAP::CDoBulCommandsAP(const CString& forum, const CString& board, CToDoList* runList, POSITION start,
                                   POSITION* next)
    : m_strForum(forum), m_strBoard(board), m_pRunList(runList), m_posStart(start), m_pNext(next)
{
}

BOOL CDoBulCommandsAP::ReadItemDate(const CString& monthDay, const CTime& now, CTime& date)
{
    const CString month = monthDay.Left(kMonthBytes);
    const CString day = monthDay.Mid(kDayAt);
    // Position 2, the separator, is not looked at. The length test demands at least one day digit,
    // so "12/5" passes and "12/" does not.
    if (monthDay.GetLength() < kDayAt + 1 || !IsDigits(month) || !IsDigits(day) || day.GetLength() > 2)
        return FALSE;
    const int m = int(StringToInt(month));
    const int d = int(StringToInt(day));
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return FALSE;
    // A month later than the current one must lie in the previous year: "12/28" read in January
    // gets last year, "01/05" the current one.
    const int year = now.GetMonth() < m ? now.GetYear() - 1 : now.GetYear();
    date = CTime(year, m, d, 0, 0, 0);
    return TRUE;
}

AutoPilotResult CDoBulCommandsAP::FirstStep()
{
    m_posNext = m_posStart;
    return PassStep();
}

// Through the step loop: a long run of items costs no stack.
AutoPilotResult CDoBulCommandsAP::Again()
{
    m_nWaitMode = WAIT_NOW;
    SetStep(&CDoBulCommandsAP::PassStep);
    return AP_RUNNING;
}

// An empty user ID matches whoever is logged in; area and sub area must match exactly.
BOOL CDoBulCommandsAP::Belongs(const CToDoItem& item) const
{
    return (item.m_strUserID.IsEmpty() || item.m_strUserID == CurrentUserID()) && item.m_strArea == m_strForum &&
           item.m_strSubArea == m_strBoard;
}

AutoPilotResult CDoBulCommandsAP::PassStep()
{
    if (!m_posNext) {
        *m_pNext = nullptr;
        return EndVisitStep();
    }
    m_posCurrent = m_posNext;
    // GetNext moves m_posNext on before the item runs, so RemoveItem can delete the current node
    // without harming the walk.
    m_pItem = static_cast<CToDoItem*>(m_pRunList->GetNext(m_posNext));
    // The foreign item is handed back unprocessed: the caller continues at this position, not
    // after it.
    if (!Belongs(*m_pItem)) {
        *m_pNext = m_posCurrent;
        return EndVisitStep();
    }
    const CToDoItem& item = *m_pItem;
    switch (item.m_nOpCode) {
    case kToDoBoardTitles: {
        const CString& from = item.m_strParam[0];
        // The first parameter is the start date as YYMMDD; when it is no valid date the listing
        // starts at the fixed floor date.
        const CTime start = IsValidDate6(from) ? ParseDateYYMMDD(from) : BoardDateFloor();
        return RunChild(new CBulListAP(m_strForum, m_strBoard, start, &m_Titles, TRUE, ""),
                        &CDoBulCommandsAP::ListedStep);
    }
    // The message is identified by its poster, date and title columns, not by a number, so the
    // board is listed first and the number looked up there.
    case kToDoBoardRead: {
        m_strPoster = item.m_strParam[0];
        m_strDate = item.m_strParam[1];
        m_strTitleColumn = item.m_strParam[2];
        CTime date;
        // An unreadable date can never match, so the item is logged and dropped without asking the
        // host.
        if (!ReadItemDate(m_strDate, CTime::GetCurrentTime(), date)) {
            ErrorLog(IDS_10284, m_strForum, m_strBoard, m_strPoster + " " + m_strDate + " " + m_strTitleColumn);
            RemoveItem();
            return Again();
        }
        return RunChild(new CBulListAP(m_strForum, m_strBoard, date, &m_Titles, FALSE, m_strPoster),
                        &CDoBulCommandsAP::ReadListedStep);
    }
    // Every other operation code is taken for a post.
    default:
        return RunChild(new CBulComAP(m_strForum, m_strBoard, item.m_strParam[4], item.m_strParam[0],
                                      item.m_strParam[1]),
                        &CDoBulCommandsAP::PostedStep);
    }
}

AutoPilotResult CDoBulCommandsAP::PostedStep()
{
    // A failed post stays in the list, but m_posNext is past it, so this visit does not try it
    // again.
    if (m_bChildOK) {
        ++m_nPosted;
        RemoveItem();
    }
    return Again();
}

AutoPilotResult CDoBulCommandsAP::ListedStep()
{
    return RunChild(new CExitToBBSPromptAP, &CDoBulCommandsAP::RemoveStep);
}

AutoPilotResult CDoBulCommandsAP::ReadListedStep()
{
    for (POSITION pos = m_Titles.GetHeadPosition(); pos;) {
        const CString& line = m_Titles.GetNext(pos);
        const DWORD number = BoardLineNumber(line);
        // Number 0 marks a line that is no title line. The length test keeps out lines too short
        // to hold a title column.
        if (number == 0 || line.GetLength() <= kBoardTitleAt)
            continue;
        // All three columns are compared byte for byte, blanks included; the first line that
        // matches is read.
        if (line.Mid(kBoardPosterAt, kBoardPosterBytes) != m_strPoster ||
            line.Mid(kBoardDateAt, kBoardDateBytes) != m_strDate || line.Mid(kBoardTitleAt) != m_strTitleColumn)
            continue;
        // A match numbered above the limit is not read; it ends in the log like a message that was
        // not found.
        if (number > DWORD(kBoardMaxTitles))
            break;
        return RunChild(new CBulReadAP(m_strForum, m_strBoard, ULongToString(number), &m_Titles),
                        &CDoBulCommandsAP::ReadStep);
    }
    ErrorLog(IDS_10284, m_strForum, m_strBoard, m_strPoster + " " + m_strDate + " " + m_strTitleColumn);
    // The item is removed even without a match, so a message that has gone is not searched for on
    // each access.
    return ReadStep();
}

AutoPilotResult CDoBulCommandsAP::ReadStep()
{
    return RunChild(new CExitToBBSPromptAP, &CDoBulCommandsAP::RemoveStep);
}

AutoPilotResult CDoBulCommandsAP::RemoveStep()
{
    RemoveItem();
    return Again();
}

void CDoBulCommandsAP::RemoveItem()
{
    if (!m_pItem)
        return;
    // The position must go together with the item, or the list would keep a pointer to a deleted
    // object.
    m_pRunList->RemoveAt(m_posCurrent);
    delete m_pItem;
    m_pItem = nullptr;
    m_posCurrent = nullptr;
}

AutoPilotResult CDoBulCommandsAP::EndVisitStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // With the option off the count is cleared, which skips the read-back below.
    if (app && !app->BulReadAfterCom)
        m_nPosted = 0;
    if (m_nPosted == 0)
        return FinishStep();
    // Listing from the floor date with the ID as poster leaves the choice of the newly posted
    // messages to OwnListedStep.
    return RunChild(new CBulListAP(m_strForum, m_strBoard, BoardDateFloor(), &m_Titles, FALSE, CurrentUserID()),
                    &CDoBulCommandsAP::OwnListedStep);
}

// The own lines met first from the listing's end (the lowest numbers), as many as posts went in.
AutoPilotResult CDoBulCommandsAP::OwnListedStep()
{
    const CString id = CurrentUserID();
    CString numbers;
    for (POSITION pos = m_Titles.GetTailPosition(); pos && m_nPosted > 0;) {
        const CString& line = m_Titles.GetPrev(pos);
        const DWORD number = BoardLineNumber(line);
        if (number == 0 || line.GetLength() <= kBoardTitleAt || line.Mid(kBoardPosterAt, kBoardPosterBytes) != id)
            continue;
        if (!numbers.IsEmpty())
            numbers += ",";
        numbers += ULongToString(number);
        --m_nPosted;
    }
    // Nothing to read, but the listing still has to be left for "BBS>".
    if (numbers.IsEmpty())
        return OwnReadStep();
    return RunChild(new CBulReadAP(m_strForum, m_strBoard, numbers, &m_Titles), &CDoBulCommandsAP::OwnReadStep);
}

AutoPilotResult CDoBulCommandsAP::OwnReadStep()
{
    return RunChild(new CExitToBBSPromptAP, &CDoBulCommandsAP::FinishStep);
}

AutoPilotResult CDoBulCommandsAP::FinishStep()
{
    // The visit is recorded as done even when posts failed; those show only as items still in the
    // list.
    AddDoneItem(m_strForum, m_strBoard);
    return AP_DONE;
}

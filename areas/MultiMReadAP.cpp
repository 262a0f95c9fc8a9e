/*
 * Captures several rooms from one command: the constructor turns the room numbers into range text,
 * and CaptureStep sorts the incoming lines by whether they fall inside a message (m_bInMessage). A
 * section line makes BeginRoom close the previous room and open the next capture file; the prompt
 * makes Finish close the last one. m_Expected shrinks as captured rooms are completed, and what is
 * left in it at the end is marked as walked.
 */
#include "areas/MultiMReadAP.h"

#include "areas/ForumMReadAP.h"
#include "areas/RoomReadSupport.h"
#include "areas/SetPauseAP.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMultiMReadAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";

} // namespace

CMultiMReadAP::CMultiMReadAP(const CString& forum, const CWordArray& rooms) : m_strForum(forum)
{
    m_Expected.Copy(rooms);
    // Runs that rise by one become "first-last".
    for (int i = 0; i < rooms.GetSize();) {
        int end = i;
        // Widening to DWORD keeps 65535 followed by 0 from counting as a run.
        while (end + 1 < rooms.GetSize() && DWORD(rooms[end + 1]) == DWORD(rooms[end]) + 1)
            ++end;
        AppendNumberRange(m_strRangeText, rooms[i], rooms[end]);
        i = end + 1;
    }
}

AutoPilotResult CMultiMReadAP::FirstStep()
{
    return RunChild(new CSetPauseAP(kNumberPrompt, FALSE), &CMultiMReadAP::PauseDoneStep);
}

AutoPilotResult CMultiMReadAP::PauseDoneStep()
{
    Send("MRE ROOM:" + m_strRangeText + "\r");
    m_bInMessage = FALSE;
    m_wHighest = 0;
    return SkipLine(&CMultiMReadAP::CaptureStep);
}

AutoPilotResult CMultiMReadAP::CaptureStep()
{
    // A message's own text may begin like the prompt or a section line, so both count only between
    // messages.
    if (!m_bInMessage && BeginsWith(m_strText, kNumberPrompt))
        return Finish();
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (!m_bInMessage) {
        if (BeginsWith(m_strText, "- ")) {
            BeginRoom(m_strText);
            return AP_RUNNING;
        }
        if (BeginsWith(m_strText, "◆"))
            return AP_RUNNING;
        if (IsCongestionAbort())
            return AP_ABORT;
    }
    if (CForumMReadAP::IsDelimiterLine(m_strText)) {
        m_bInMessage = FALSE;
    } else if (!m_bInMessage) {
        m_bInMessage = TRUE;
        // The first line of a message carries its number; the maximum is kept, so the result does
        // not depend on the order in which messages arrive.
        m_wHighest = std::max(m_wHighest, CForumMReadAP::ParseMessageNumber(m_strText));
    }
    if (m_File.IsOpen())
        WriteHostLine(m_File, m_strText);
    return AP_RUNNING;
}

void CMultiMReadAP::BeginRoom(const CString& sectionLine)
{
    // Must come first: FinishRoom still needs the previous room's m_nRoom, m_strRoom and
    // m_wHighest, which are replaced below.
    FinishRoom();
    const int open = sectionLine.Find('(');
    if (open < 0)
        return;
    m_nRoom = int(LeadingMessageNumber(sectionLine.Mid(open + 1)));
    m_strRoom = RoomKey(m_nRoom);
    m_wHighest = 0;
    if (m_nRoom == 0)
        return;
    if (OpenRoomCapture(m_File, m_strForum, m_strRoom, ".ME$") != CAPTURE_OPEN &&
        OpenRoomCapture(m_File, m_strForum, m_strRoom, ".M2$") != CAPTURE_OPEN) {
        ErrorLog(IDS_10288, m_strForum, m_strRoom);
        return;
    }
    WriteMessageRecordStart(m_File);
}

void CMultiMReadAP::FinishRoom()
{
    if (!m_File.IsOpen())
        return;
    m_File.Close();
    for (int i = 0; i < m_Expected.GetSize(); ++i)
        if (int(m_Expected[i]) == m_nRoom) {
            m_Expected.RemoveAt(i);
            break;
        }
    // A section without a numbered message leaves 0 here, which must not replace the stored
    // last-read number.
    if (m_wHighest != 0)
        StoreRoomLastRead(m_strForum, m_strRoom, m_wHighest);
    m_wHighest = 0;
    MarkWalked(m_strForum, m_strRoom);
    AddDoneItem(m_strForum, m_strRoom);
}

AutoPilotResult CMultiMReadAP::Finish()
{
    FinishRoom();
    for (int i = 0; i < m_Expected.GetSize(); ++i)
        MarkWalked(m_strForum, RoomKey(m_Expected[i]));
    return AP_DONE;
}

/*
 * Sends one search command for a library and stores the lines of its answer until the number
 * prompt returns. ListStep keeps the newest date on the way, and the done item and read date
 * follow only when a line was written. The session is left at the number prompt.
 */
#include "areas/ForumSeaAP.h"

#include "areas/LibraryTitleLine.h"
#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CForumSeaAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";

} // namespace

CForumSeaAP::CForumSeaAP(const CString& forum, const CString& library, const CString& date)
    : m_strForum(forum), m_strLibrary(library), m_strDate(date), m_NewestDate(LibraryDateFloor())
{
}

// Mid(1, 2) drops the first character of the library: "012" goes out as "12".
CString CForumSeaAP::BuildCommand(const CString& library, const CString& date)
{
    // The host takes two digits of library number.
    CString command = "SEA LIB:" + library.Mid(1, 2);
    CTime from;
    if (ReadDateParameter(date, from)) {
        // The host gets a "later than" condition, so the day before is named to include the wanted
        // one: 950310 becomes "DATE:>950309". The limit keeps the result from falling before
        // January 1, 1980.
        if (from >= CTime(1980, 1, 2, 0, 0, 0))
            from -= CTimeSpan(1, 0, 0, 0);
        // Compared after the subtraction; a date that is then below the floor sends no "DATE:",
        // which asks for every title.
        if (from >= LibraryDateFloor())
            command += " DATE:>" + FormatDate6(from);
    }
    return command + "\r";
}

AutoPilotResult CForumSeaAP::FirstStep()
{
    return OpenStep();
}

AutoPilotResult CForumSeaAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, m_strLibrary, ".NE$", &CForumSeaAP::OpenStep, result))
        return result;
    WriteTitleRecordStart(m_File);
    Send(BuildCommand(m_strLibrary, m_strDate));
    return SkipLine(&CForumSeaAP::ListStep);
}

AutoPilotResult CForumSeaAP::ListStep()
{
    if (m_strText == kNumberPrompt) {
        m_File.Close();
        if (m_bWritten) {
            AddDoneItem(m_strForum, m_strLibrary);
            UpdateReadDate(m_strForum, m_strLibrary, m_NewestDate);
        }
        MarkWalked(m_strForum, m_strLibrary);
        return AP_DONE;
    }
    if (!m_bLineComplete || BeginsWith(m_strText, "LIB"))
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    CTime date;
    if (ReadTitleLineDate(m_strText, date) && date > m_NewestDate)
        m_NewestDate = date;
    WriteHostLine(m_File, m_strText);
    m_bWritten = TRUE;
    return AP_RUNNING;
}

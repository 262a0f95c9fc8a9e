/*
 * Sends the dated scan command, answers the question that follows with an empty line and stores
 * the title lines of the list. ListStep keeps the newest title date and m_bWritten, which decide
 * at the number prompt whether the library is filed as done and its read date moved. Both ways out
 * of the list end at the library prompt, where the library is marked as walked.
 */
#include "areas/ForumScaAP.h"

#include "areas/LibraryTitleLine.h"
#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CForumScaAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";
const char kLibraryPrompt[] = "LIB>";
const char kQuestion[] = "：";

} // namespace

CForumScaAP::CForumScaAP(const CString& forum, const CString& library, const CString& date)
    : m_strForum(forum), m_strLibrary(library), m_strDate(date), m_NewestDate(LibraryDateFloor())
{
}

CString CForumScaAP::BuildCommand(const CString& date)
{
    CTime from = LibraryDateFloor();
    // A date before the floor is raised to it; a later one goes out as given, without a day taken
    // off.
    if (ReadDateParameter(date, from) && from < LibraryDateFloor())
        from = LibraryDateFloor();
    return "SCA DATE:" + FormatDate6(from) + "\r";
}

AutoPilotResult CForumScaAP::FirstStep()
{
    return OpenStep();
}

AutoPilotResult CForumScaAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, m_strLibrary, ".NE$", &CForumScaAP::OpenStep, result))
        return result;
    WriteTitleRecordStart(m_File);
    Send(BuildCommand(m_strDate));
    return SkipLine(&CForumScaAP::QuestionStep);
}

AutoPilotResult CForumScaAP::QuestionStep()
{
    if (IsCongestionAbort())
        return AP_ABORT;
    if (!BeginsWith(m_strText, kQuestion))
        return AP_RUNNING;
    Send("\r");
    return SkipLine(&CForumScaAP::ListStep);
}

AutoPilotResult CForumScaAP::ListStep()
{
    if (IsCongestionAbort())
        return AP_ABORT;
    if (m_strText == kNumberPrompt) {
        m_File.Close();
        // For an empty list this keeps the floor date, with which m_NewestDate begins, from being
        // filed as the read date.
        if (m_bWritten) {
            AddDoneItem(m_strForum, m_strLibrary);
            UpdateReadDate(m_strForum, m_strLibrary, m_NewestDate);
        }
        Send("E\r");
        return WaitLine(&CForumScaAP::EndSentStep);
    }
    // The library prompt came without a number prompt before it: nothing is filed as done and the
    // read date stays.
    if (m_strText == kLibraryPrompt) {
        m_File.Close();
        MarkWalked(m_strForum, m_strLibrary);
        return AP_DONE;
    }
    // Other host text is passed over, so the record holds title lines only.
    if (!m_bLineComplete || !IsLibraryTitleLine(m_strText))
        return AP_RUNNING;
    CTime date;
    if (ReadTitleLineDate(m_strText, date) && date > m_NewestDate)
        m_NewestDate = date;
    WriteHostLine(m_File, m_strText);
    m_bWritten = TRUE;
    return AP_RUNNING;
}

AutoPilotResult CForumScaAP::EndSentStep()
{
    return WaitPrompt(kLibraryPrompt, &CForumScaAP::LibraryPromptStep);
}

AutoPilotResult CForumScaAP::LibraryPromptStep()
{
    MarkWalked(m_strForum, m_strLibrary);
    return AP_DONE;
}

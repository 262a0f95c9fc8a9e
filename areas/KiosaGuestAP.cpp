/*
 * Collects the host's guest list in memory and writes it out once its end line has arrived. If the
 * session is in a room it first returns to the menu; then AskStep requests the list, HeaderStep
 * checks the reply and ListStep gathers the lines. Afterwards a further exit command is sent, and
 * the run ends after the next wait for the menu prompt.
 */
#include "areas/KiosaGuestAP.h"

#include "areas/EnterKiosaAP.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/AreaFolder.h"

IMPLEMENT_DYNAMIC(CKiosaGuestAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kListEnd[] = "表示終了";
constexpr int kLineGrowth = 4096;

} // namespace

CKiosaGuestAP::CKiosaGuestAP(const CString& name) : m_strName(name)
{
    // Starts empty; the second argument is the growth step, so a long list does not reallocate at
    // every added line.
    m_Lines.SetSize(0, kLineGrowth);
}

AutoPilotResult CKiosaGuestAP::FirstStep()
{
    if (BeginsWith(m_strText, "KIOSA(")) {
        Send("E\r");
        return WaitLine(&CKiosaGuestAP::LeftRoomStep);
    }
    return AskStep();
}

AutoPilotResult CKiosaGuestAP::LeftRoomStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaGuestAP::AskStep);
}

AutoPilotResult CKiosaGuestAP::AskStep()
{
    Send("GUE\r");
    return SkipLine(&CKiosaGuestAP::HeaderStep);
}

AutoPilotResult CKiosaGuestAP::HeaderStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A reply without the ID heading counts as a refusal. The menu prompt is awaited before
    // failing, so the session is not left in the middle of output.
    if (!BeginsWith(m_strText, "ID")) {
        ErrorLog(IDS_10450, "KIOSA", m_strName, m_strText);
        return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaGuestAP::RefusedStep);
    }
    m_Lines.RemoveAll();
    m_Lines.Add(m_strText);
    return WaitText(&CKiosaGuestAP::ListStep);
}

AutoPilotResult CKiosaGuestAP::RefusedStep()
{
    return AP_FAILED;
}

AutoPilotResult CKiosaGuestAP::ListStep()
{
    if (!m_bLineComplete) {
        // The host's prompt without the list's end: the list is not whole, and the earlier file is
        // worth more than a part of it.
        if (m_strText == kMenuPrompt) {
            ErrorLog(IDS_10450, "KIOSA", m_strName, m_strText);
            return AP_FAILED;
        }
        return AP_RUNNING;
    }
    // The end line itself is not stored: a header and two more lines make three lines in the file.
    if (!BeginsWith(m_strText, kListEnd)) {
        m_Lines.Add(m_strText);
        return AP_RUNNING;
    }
    CString name, message;
    // A file that cannot be written keeps its earlier list; the reading itself went through.
    if (MakeAreaFileName("KIOSA", m_strName + ".GUE", name, message) && m_File.Open(name, FALSE)) {
        for (int i = 0; i < m_Lines.GetSize(); ++i)
            m_File.WriteString(m_Lines[i] + "\n");
        m_File.Close();
    }
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaGuestAP::StoredStep);
}

AutoPilotResult CKiosaGuestAP::StoredStep()
{
    Send("E\r");
    return WaitLine(&CKiosaGuestAP::BackStep);
}

AutoPilotResult CKiosaGuestAP::BackStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaGuestAP::DoneStep);
}

AutoPilotResult CKiosaGuestAP::DoneStep()
{
    return AP_DONE;
}

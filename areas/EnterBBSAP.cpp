/*
 * Opens the BBS menus and keeps what they print. Both classes send a command, skip its echo and
 * collect complete lines in TextStep until a prompt arrives. CEnterBBSAP splits its text into
 * opening and menu and goes on to WriteStep; CEnterBBSSubMenuAP keeps only the menu, under the
 * path it was given.
 */
#include "areas/EnterBBSAP.h"

#include "areas/BBSMenu.h"
#include "areas/BoardFiles.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CEnterBBSAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CEnterBBSSubMenuAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kBoardPrompt[] = "BBS>";
const char kFirstEntry[] = " 1. ご利用方法";
const char kRefused[] = "◆番号又はコマンドを入力して下さい◆";
constexpr DWORD kRetryMs = 1000;

} // namespace

AutoPilotResult CEnterBBSAP::FirstStep()
{
    Send("BBS\r");
    return SkipLine(&CEnterBBSAP::TextStep);
}

AutoPilotResult CEnterBBSAP::TextStep()
{
    // The prompt comes without a line end, so it must be tested before incomplete lines are turned
    // away.
    if (m_strText == kMenuPrompt)
        return WriteStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    // The first menu entry switches the state before the line is stored, so that entry already
    // belongs to the menu.
    if (m_nState == 0 && BeginsWith(m_strText, kFirstEntry))
        m_nState = 1;
    if (m_nState == 0)
        m_strOpening += m_strText + "\n";
    else
        m_strMenu += m_strText + " ";
    return AP_RUNNING;
}

AutoPilotResult CEnterBBSAP::WriteStep()
{
    switch (OpenBoardFile(m_File, "BBS", "BULHEAD.TXT")) {
    // While the file is busy this same step runs again after a second; the text waits in the
    // members. Any other failure gives up the file but still stores the menu.
    case BOARD_FILE_BUSY:
        SetStep(&CEnterBBSAP::WriteStep);
        StartTimerWait(kRetryMs);
        return AP_RUNNING;
    case BOARD_FILE_OPEN:
        m_File.WriteString(m_strOpening);
        m_File.Close();
        break;
    default:
        break;
    }
    StoreBBSMenu("", m_strMenu);
    return AP_DONE;
}

CEnterBBSSubMenuAP::CEnterBBSSubMenuAP(const CString& number, const CString& path)
    : m_strNumber(number), m_strPath(path)
{
}

AutoPilotResult CEnterBBSSubMenuAP::FirstStep()
{
    Send(m_strNumber + "\r");
    return SkipLine(&CEnterBBSSubMenuAP::TextStep);
}

// A theme answers with "BBS>" and no menu: nothing is kept for it.
AutoPilotResult CEnterBBSSubMenuAP::TextStep()
{
    if (m_strText == kBoardPrompt || m_strText == kMenuPrompt) {
        if (!m_strMenu.IsEmpty())
            StoreBBSMenu(m_strPath, m_strMenu);
        // A refusal is reported only here, at the prompt, so the caller finds the session ready
        // for the next command.
        return m_bRefused ? AP_FAILED : AP_DONE;
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    if (m_strText == kRefused) {
        m_bRefused = TRUE;
        return AP_RUNNING;
    }
    if (BeginsWith(m_strText, " 1. "))
        m_bMenuSeen = TRUE;
    // Lines before entry 1 are dropped. The rest become one string, each line followed by a blank:
    // " 1. A" and " 2. B" give " 1. A  2. B ".
    if (m_bMenuSeen)
        m_strMenu += m_strText + " ";
    return AP_RUNNING;
}

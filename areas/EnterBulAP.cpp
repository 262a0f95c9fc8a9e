/*
 * Moves a session between a forum and its board. CEnterBulAP collects the text printed before
 * "BBS>" and writes it out only when that prompt arrives, so a forum without a board or a
 * congestion abort leaves the stored guide untouched. CExitToBBSPromptAP is the way back from
 * inside the board.
 */
#include "areas/EnterBulAP.h"

#include "areas/BoardFiles.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/OutputFile.h"

IMPLEMENT_DYNAMIC(CEnterBulAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CExitToBBSPromptAP, CAutoPilot)

namespace {

const char kBoardPrompt[] = "BBS>";
const char kForumPrompt[] = "FORUM>";
const char kNoBoard[] = "◆この機能は本フォーラムではご利用できません◆";

} // namespace

CEnterBulAP::CEnterBulAP(const CString& forum) : m_strForum(forum) {}

AutoPilotResult CEnterBulAP::FirstStep()
{
    Send("BUL\r");
    return SkipLine(&CEnterBulAP::TextStep);
}

AutoPilotResult CEnterBulAP::TextStep()
{
    if (m_strText == kBoardPrompt) {
        WriteGuide();
        return AP_DONE;
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    if (BeginsWith(m_strText, kNoBoard)) {
        ErrorLog(IDS_10282, m_strForum, "BUL", m_strText);
        // The failure is held back until "FORUM>" shows, so the caller can send its next command
        // at once.
        return WaitPrompt(kForumPrompt, &CEnterBulAP::NoBoardStep);
    }
    m_strOpening += m_strText + "\n";
    return AP_RUNNING;
}

AutoPilotResult CEnterBulAP::NoBoardStep()
{
    return AP_FAILED;
}

// A guide that cannot be written leaves the old one; the board is entered all the same.
void CEnterBulAP::WriteGuide() const
{
    COutputFile file;
    // One attempt only: a busy file is not waited for, unlike in CEnterBBSAP.
    if (OpenBoardFile(file, m_strForum, "BULHEAD.TXT") != BOARD_FILE_OPEN)
        return;
    file.WriteString(m_strOpening);
    file.Close();
}

AutoPilotResult CExitToBBSPromptAP::FirstStep()
{
    // Looks at the text present when the autopilot starts; sending "E" at "BBS>" would be a
    // command to the board prompt itself.
    if (m_strText == kBoardPrompt)
        return AP_DONE;
    Send("E\r");
    return WaitLine(&CExitToBBSPromptAP::EchoStep);
}

AutoPilotResult CExitToBBSPromptAP::EchoStep()
{
    // The echo line has passed by now, so the next "BBS>" is the host's answer.
    return WaitPrompt(kBoardPrompt, &CExitToBBSPromptAP::PromptStep);
}

AutoPilotResult CExitToBBSPromptAP::PromptStep()
{
    return AP_DONE;
}

/*
 * Chooses a library by its number and waits for the host's verdict. FirstStep sends the number,
 * AnswerStep ends the run at "LIB>", and a refusal is logged and handed to RefusedStep.
 */
#include "areas/EnterLibAP.h"

#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CEnterLibAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";
const char kLibraryPrompt[] = "LIB>";
const char* const kRefusals[] = {"◆番号又はコマンドを入力して下さい◆", "◆該当するライブラリがありません◆"};

} // namespace

CEnterLibAP::CEnterLibAP(const CString& forum, const CString& library)
    : m_strForum(forum), m_strLibrary(library)
{
}

AutoPilotResult CEnterLibAP::FirstStep()
{
    const CString number = m_strLibrary.Mid(1, 2);
    // For "L05" the number is "05": sent bare at the number prompt, as "LX 05" elsewhere.
    Send((m_strText == kNumberPrompt ? CString() : CString("LX ")) + number + "\r");
    return SkipLine(&CEnterLibAP::AnswerStep);
}

AutoPilotResult CEnterLibAP::AnswerStep()
{
    for (const char* refusal : kRefusals) {
        if (BeginsWith(m_strText, refusal)) {
            ErrorLog(IDS_10231, m_strForum, m_strLibrary, m_strText);
            return WaitText(&CEnterLibAP::RefusedStep);
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    if (BeginsWith(m_strText, kLibraryPrompt))
        return AP_DONE;
    return AP_RUNNING;
}

AutoPilotResult CEnterLibAP::RefusedStep()
{
    // The failure is reported only at a prompt, so that the caller's next command finds the host
    // ready.
    if (m_strText == kNumberPrompt || m_strText == kLibraryPrompt)
        return AP_FAILED;
    return AP_RUNNING;
}

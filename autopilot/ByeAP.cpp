/*
 * Logs off from the service and takes the connection down in the way the current network needs.
 * FirstStep picks one branch by network name: the PAD dialogue, the ZOND7 wait, the wait for the
 * host to close, or a logout script. The steps then run on received text or a timer and keep
 * returning AP_RUNNING until the line is gone or the branch is finished. The PAD and ZOND7
 * branches go through FinalPause once they hang up or see the carrier go, and FinalStep then marks
 * the line disconnected.
 */
#include "autopilot/ByeAP.h"
#include "core/TextUtils.h"

#include "app/QuilvexApp.h"
#include "autopilot/LoginScript.h"
#include "comm/CommLine.h"
#include "comm/TerminalDoc.h"
#include "platform/os/Clock.h"

IMPLEMENT_DYNAMIC(CByeAP, CAutoPilot)

namespace {

const char kFarewell[] = "　ご利用誠にありがとうございました。";

// NO CARRIER may have more text after it, but OK must be the whole text: "OK 1" does not count.
BOOL IsCarrierLost(const CString& text)
{
    return BeginsWith(text, "NO CARRIER") || text == "OK";
}

BOOL HangUpAfterBye()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->ZOND7Bye;
}

} // namespace

CByeAP::CByeAP(BOOL sendBye) : m_bSendBye(sendBye) {}

CCommLine* CByeAP::Line() const
{
    // A hang-up slot that is set wins even if it holds null; there is no second try with m_ppLine.
    CCommLine** slot = m_ppHangUpLine ? m_ppHangUpLine : m_ppLine;
    return slot ? *slot : nullptr;
}

BOOL CByeAP::LineConnected() const
{
    CCommLine* line = Line();
    return line && line->IsConnected();
}

void CByeAP::HangUpLine()
{
    if (CCommLine* line = Line())
        line->HangUp();
}

void CByeAP::MarkDisconnected()
{
    if (CCommLine* line = Line())
        line->SetConnected(FALSE);
}

AutoPilotResult CByeAP::WaitText(AutoPilotResult (CByeAP::*next)())
{
    m_nWaitMode = WAIT_TEXT;
    SetStep(next);
    return AP_RUNNING;
}

AutoPilotResult CByeAP::FirstStep()
{
    if (m_bSendBye)
        Send("BYE\r");
    // The disconnection that follows is wanted, not a lost connection.
    if (m_pTerminalDoc)
        m_pTerminalDoc->SetAccessEstablished(FALSE);

    const CQuilvexApp* app = GetQuilvexApp();
    const CString network = app ? app->m_strCurrentNetwork : CString();
    if (network == "ZOND1" || network == "ZOND2" || network == "ZOND3" || network == "ZOND4" ||
        network == "ZOND5")
        return WaitText(&CByeAP::PadStep);
    if (network == "ZOND7")
        return WaitText(&CByeAP::Zond7Step);
    if (network == "Torvanzia" || network == "telnet")
        return WaitText(&CByeAP::HostClosesStep);

    // Any other network logs off with its own script; a name that would reach outside the data
    // folder runs none.
    CString path;
    // The asterisk is added only where it is lacking: "ABC" becomes "*ABC", and "*ABC" stays as it
    // is.
    if (!MakeLoginScriptPath(network.Left(1) == "*" ? network : "*" + network, path))
        return ScriptDoneStep();
    return RunChild(new CCustomScriptAP(path, "logout"), &CByeAP::ScriptDoneStep);
}

// The PAD stays connected after the service's logoff: it is told "OFF" at its command prompt.
AutoPilotResult CByeAP::PadStep()
{
    if (BeginsWith(m_strText, "01+")) {
        HangUpLine();
        return FinalPause();
    }
    if (BeginsWith(m_strText, "*")) {
        if (HangUpAfterBye()) {
            HangUpLine();
            return FinalPause();
        }
        // OFF is sent by the timer step 500 ms after the prompt, and PadOffStep then waits for the
        // carrier to go.
        SetStep(&CByeAP::PadSendOffStep);
        StartTimerWait(kPadOffDelayMs);
        return AP_RUNNING;
    }
    // Without a line no prompt will come, and no receive time-out would end the wait.
    return LineConnected() ? AP_RUNNING : AP_DONE;
}

AutoPilotResult CByeAP::PadSendOffStep()
{
    Send("OFF\r");
    return WaitText(&CByeAP::PadOffStep);
}

AutoPilotResult CByeAP::PadOffStep()
{
    // The carrier is already gone here, so the line is marked and not hung up.
    if (IsCarrierLost(m_strText)) {
        MarkDisconnected();
        return FinalPause();
    }
    return LineConnected() ? AP_RUNNING : AP_DONE;
}

AutoPilotResult CByeAP::Zond7Step()
{
    // With ZOND7Bye off, the farewell alone changes nothing and the wait goes on for the lost
    // carrier.
    if (BeginsWith(m_strText, kFarewell) && HangUpAfterBye()) {
        HangUpLine();
        return FinalPause();
    }
    if (IsCarrierLost(m_strText)) {
        MarkDisconnected();
        return FinalPause();
    }
    return LineConnected() ? AP_RUNNING : AP_DONE;
}

AutoPilotResult CByeAP::HostClosesStep()
{
    if (BeginsWith(m_strText, kFarewell)) {
        m_dwStartTick = GetTickCount();
        return WaitText(&CByeAP::AfterFarewellStep);
    }
    return LineConnected() ? AP_RUNNING : AP_DONE;
}

AutoPilotResult CByeAP::AfterFarewellStep()
{
    if (!LineConnected())
        return AP_DONE;
    // The unsigned subtraction survives a wrap of the tick count: a start of 0xFFFFFF00 and a
    // present 0x00000100 give 0x200, or 512 ms, so the wait continues.
    if (GetTickCount() - m_dwStartTick > kHostCloseWaitMs) {
        HangUpLine();
        return AP_DONE;
    }
    return AP_RUNNING;
}

AutoPilotResult CByeAP::ScriptDoneStep()
{
    // DoneStep, unlike FinalStep, leaves the line's connected state as it is.
    SetStep(&CByeAP::DoneStep);
    StartTimerWait(kFinalPauseMs);
    return AP_RUNNING;
}

AutoPilotResult CByeAP::FinalPause()
{
    SetStep(&CByeAP::FinalStep);
    StartTimerWait(kFinalPauseMs);
    return AP_RUNNING;
}

AutoPilotResult CByeAP::FinalStep()
{
    MarkDisconnected();
    return AP_DONE;
}

AutoPilotResult CByeAP::DoneStep()
{
    return AP_DONE;
}

/*
 * Opens, reopens and tests a telnet connection, with one autopilot for each job. The dialler puts
 * a new line into the document's slot, while the reconnection reuses the telnet line already
 * there; both then share PollTelnetConnect, which keeps its start time and retry count in the
 * caller's members. The test works on a connected line: it watches the incoming text for known
 * prompts, answers the connection prompt and succeeds at the user prompt, all within one time
 * limit.
 */
#include "autopilot/DialerTelnet.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/TelnetLine.h"
#include "comm/TerminalDoc.h"
#include "platform/os/Clock.h"
#include "platform/win/CView.h"

IMPLEMENT_DYNAMIC(CDialTelnetAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CReconnectTelnetAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CTestTelnetAP, CAutoPilot)

namespace {

// Compared with the end of the text only, so what stands before "nter" does not matter. The user
// prompt below must match the whole text, its leading space included.
const char kConnectionPromptEnd[] = "nter Connection-ID  --->";
const char kUserPrompt[] = " Enter User-ID  --->";

CString Quoted(const CString& text)
{
    return "\"" + text + "\"";
}

// Gives null for a missing slot, an empty one or a line of another kind, so callers need one test
// only.
CTelnetLine* TelnetLineOf(CCommLine** slot)
{
    return slot ? dynamic_cast<CTelnetLine*>(*slot) : nullptr;
}

// The poll shared by the dial and the reconnection: a socket connection that takes too long is
// started again while retries are left.
AutoPilotResult PollTelnetConnect(CTerminalDoc* doc, CCommLine** slot, const CAPData& ap,
                                  const CAccessMethod& method, DWORD& startTick, int& retries, int& connected,
                                  CString& status, const char* successText)
{
    CTelnetLine* line = TelnetLineOf(slot);
    if (!line)
        return AP_FAILED;
    const CQuilvexApp* app = GetQuilvexApp();
    const int timeout = app ? app->SocketConnectTimeout : 0;
    // A time-out of 0, also used when there is no application, turns the limit off. Past this test
    // app is known to be set.
    if (timeout != 0 && GetTickCount() - startTick > DWORD(timeout) * 1000) {
        // With a retry count of 2, the first two time-outs restart the connection and the third
        // fails, which makes three attempts in all. Each restart gets the full time again.
        if (app->SocketConnectRetryCount > retries) {
            doc->ShowLocalText("《ｿｹｯﾄｺﾈｸﾄﾀｲﾑｱｳﾄ 再試行》");
            ++retries;
            startTick = GetTickCount();
            line->Reconnect();
        } else {
            doc->ShowLocalText("《ｿｹｯﾄｺﾈｸﾄﾀｲﾑｱｳﾄ " + TelnetSettingsText(ap, method) + "》");
            return AP_FAILED;
        }
    }
    // Also reached right after a restart, so the new attempt is polled in the same step.
    if (!line->PollConnect(&connected, &status))
        return AP_RUNNING;
    if (connected) {
        doc->ShowLocalText(successText);
        return AP_DONE;
    }
    if (!status.IsEmpty())
        doc->ShowLocalText("《" + status + " " + TelnetSettingsText(ap, method) + "》");
    return AP_FAILED;
}

} // namespace

// The text is shown in the terminal, so it names the connection, host and port but leaves out the
// dial-up login and password. The connection name appears only where the method dials up by
// itself.
CString TelnetSettingsText(const CAPData& ap, const CAccessMethod& method)
{
    CString text = "ｱｸｾｽﾎﾟｲﾝﾄ" + Quoted(ap.m_strName) + "用に指定されたｱｸｾｽ方法" + Quoted(method.m_strName);
    if (method.m_bFullAutoDialUp)
        text += "　指定された接続名" + Quoted(method.m_strDialUpConnection);
    text += "  指定されたﾎｽﾄ名" + Quoted(method.m_strTelnetHost) + "  ﾎﾟｰﾄ" + Quoted(method.m_strTelnetPort);
    return text;
}

CDialTelnetAP::CDialTelnetAP(CAPData* ap, CAccessMethod* method, const CString& displayNumber,
                             const CString& dialString)
    : m_pMethod(method), m_pAP(ap), m_strDisplayNumber(displayNumber), m_strDialString(dialString)
{
}

AutoPilotResult CDialTelnetAP::FirstStep()
{
    if (!m_pMethod || !m_pAP || !m_pTerminalDoc || !m_ppLine)
        return AP_FAILED;
    CQuilvexApp* app = GetQuilvexApp();
    auto* line = new CTelnetLine(app ? app->m_pConnectionStats : nullptr);
    // The document owns the line from here on, also when the dial fails.
    delete *m_ppLine;
    *m_ppLine = line;
    POSITION pos = m_pTerminalDoc->GetFirstViewPosition();
    // A document without views passes a null window to the dial.
    CWnd* view = pos ? m_pTerminalDoc->GetNextView(pos) : nullptr;
    const CAccessMethod& m = *m_pMethod;
    line->Dial(m.m_bFullAutoDialUp, m.m_strDialUpConnection, m.m_strDialUpLogin, m.m_strDialUpPassword,
               m_strDialString, m_strDisplayNumber, m.m_strTelnetHost, m.m_strTelnetPort, view);
    // Comes after Dial, since the number shown is read from the line itself.
    m_pTerminalDoc->ShowLocalText("《telnet " + line->GetNumber() + "》");
    m_nRetries = 0;
    m_dwStartTick = GetTickCount();
    m_nWaitMode = WAIT_NOW;
    SetStep(&CDialTelnetAP::PollStep);
    return AP_RUNNING;
}

AutoPilotResult CDialTelnetAP::PollStep()
{
    // The first poll ran at once through WAIT_NOW; from here on the step waits for events.
    m_nWaitMode = WAIT_TEXT;
    return PollTelnetConnect(m_pTerminalDoc, m_ppLine, *m_pAP, *m_pMethod, m_dwStartTick, m_nRetries,
                             m_nConnected, m_strStatus, "《接続しました》");
}

CReconnectTelnetAP::CReconnectTelnetAP(CAPData* ap, CAccessMethod* method) : m_pAP(ap), m_pMethod(method) {}

AutoPilotResult CReconnectTelnetAP::FirstStep()
{
    CTelnetLine* line = TelnetLineOf(m_ppLine);
    // There must already be a telnet line to reopen; unlike the dialler, this never makes one.
    if (!line || !m_pAP || !m_pMethod || !m_pTerminalDoc)
        return AP_FAILED;
    line->Reconnect();
    m_nRetries = 0;
    m_dwStartTick = GetTickCount();
    m_nWaitMode = WAIT_NOW;
    SetStep(&CReconnectTelnetAP::PollStep);
    return AP_RUNNING;
}

AutoPilotResult CReconnectTelnetAP::PollStep()
{
    m_nWaitMode = WAIT_TEXT;
    return PollTelnetConnect(m_pTerminalDoc, m_ppLine, *m_pAP, *m_pMethod, m_dwStartTick, m_nRetries,
                             m_nConnected, m_strStatus, "《再接続しました》");
}

CTestTelnetAP::CTestTelnetAP()
{
    const CQuilvexApp* app = GetQuilvexApp();
    m_nLimit = app ? int(app->TelnetReconnectTimeout) : 0;
}

AutoPilotResult CTestTelnetAP::FirstStep()
{
    // The one start time covers the whole test; answering a prompt does not extend it.
    m_dwStartTick = GetTickCount();
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CTestTelnetAP::TestStep);
    return AP_RUNNING;
}

// With a limit of 10, the test still runs at 10000 ms and fails at 10001. A missing or
// disconnected line fails at once.
BOOL CTestTelnetAP::Failed() const
{
    CCommLine* line = m_ppLine ? *m_ppLine : nullptr;
    return !line || !line->IsConnected() || GetTickCount() - m_dwStartTick > DWORD(m_nLimit) * 1000;
}

AutoPilotResult CTestTelnetAP::TestStep()
{
    if (Failed())
        return AP_FAILED;
    // sizeof counts the closing null, hence the minus one.
    const int n = int(sizeof kConnectionPromptEnd - 1);
    if (m_strText.GetLength() >= n && m_strText.Right(n) == kConnectionPromptEnd) {
        // The answer is left to the timer step, so it goes out kAnswerDelayMs after the prompt was
        // seen.
        SetStep(&CTestTelnetAP::AnswerStep);
        StartTimerWait(kAnswerDelayMs);
        return AP_RUNNING;
    }
    return m_strText == kUserPrompt ? AP_DONE : AP_RUNNING;
}

AutoPilotResult CTestTelnetAP::AnswerStep()
{
    Send("ＳＶＣ\r");
    // Every event checks the line and the limit; the next complete line leads back to the test.
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CTestTelnetAP::EchoStep);
    return AP_RUNNING;
}

// Lets the rest of the prompt's line go by. Until a line is complete the step stays here, so the
// prompt just answered is not tested and answered again.
AutoPilotResult CTestTelnetAP::EchoStep()
{
    if (Failed())
        return AP_FAILED;
    if (m_bLineComplete)
        SetStep(&CTestTelnetAP::TestStep);
    return AP_RUNNING;
}

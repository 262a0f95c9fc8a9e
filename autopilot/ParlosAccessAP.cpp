/*
 * Leads the network dialogue chosen by m_nDialect until the network reports a connection. Dialect
 * 1 repeats a short call request, 2 and 3 share the Pad steps, 7 logs in at a host, and other
 * numbers fail at once. The steps hand over through Next, a timer or a prompt-waiting child. One
 * start tick limits dialects 1 to 3 over all their retries, while dialect 7 is limited by its
 * count of logins.
 */
#include "autopilot/ParlosAccessAP.h"
#include "core/TextUtils.h"

#include "autopilot/ErrorLog.h"
#include "comm/CommLine.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CParlosAccessAP, CAutoPilot)

namespace {

const char kConnectionPromptEnd[] = "nter Connection-ID  --->";

} // namespace

CParlosAccessAP::CParlosAccessAP(int dialect) : m_nDialect(dialect) {}

AutoPilotResult CParlosAccessAP::Next(LONG waitMode, AutoPilotResult (CParlosAccessAP::*next)())
{
    m_nWaitMode = waitMode;
    SetStep(next);
    return AP_RUNNING;
}

BOOL CParlosAccessAP::LimitExceeded()
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // gives 512 ms. Exactly kLimitMs is still within the limit.
    if (GetTickCount() - m_dwStartTick <= kLimitMs)
        return FALSE;
    // Either pointer may be null; the limit is then still logged and reported.
    if (m_ppHangUpLine && *m_ppHangUpLine)
        (*m_ppHangUpLine)->HangUp();
    ErrorLog(IDS_10213);
    return TRUE;
}

AutoPilotResult CParlosAccessAP::FirstStep()
{
    m_dwStartTick = GetTickCount();
    switch (m_nDialect) {
    case 1:
        return Next(WAIT_NOW, &CParlosAccessAP::Zond1Try);
    case 2:
        // The pause counts toward the overall limit.
        SetStep(&CParlosAccessAP::Zond2Send);
        StartTimerWait(kRetryPauseMs);
        return AP_RUNNING;
    case 3:
        return Next(WAIT_NOW, &CParlosAccessAP::PadBegin);
    case 7:
        m_nLoginAttempts = 0;
        return Next(WAIT_NOW, &CParlosAccessAP::Zond7Login);
    default:
        return AP_FAILED;
    }
}

// ZOND1: the call request has no line end; a busy network is asked again after the pause.
AutoPilotResult CParlosAccessAP::Zond1Try()
{
    // The limit is checked before the pause, not after it. A refusal at 58 s still leads to a
    // request at 62 s, and the next refusal ends the access.
    if (LimitExceeded())
        return AP_FAILED;
    SetStep(&CParlosAccessAP::Zond1Send);
    StartTimerWait(kRetryPauseMs);
    return AP_RUNNING;
}

AutoPilotResult CParlosAccessAP::Zond1Send()
{
    Send(".00+");
    return Next(WAIT_LINE, &CParlosAccessAP::Zond1Answer);
}

AutoPilotResult CParlosAccessAP::Zond1Answer()
{
    if (m_strText == "COM")
        return AP_DONE;
    // Both answers count as a refusal; lines other than these and "COM" are passed over.
    if (m_strText == "21+" || m_strText == "00+")
        return Next(WAIT_NOW, &CParlosAccessAP::Zond1Try);
    return AP_RUNNING;
}

AutoPilotResult CParlosAccessAP::Zond2Send()
{
    Send("@P\r");
    return Next(WAIT_NOW, &CParlosAccessAP::PadBegin);
}

AutoPilotResult CParlosAccessAP::PadBegin()
{
    // The wake-up delay has its own tick, because m_dwStartTick must go on measuring the whole
    // access.
    m_dwPromptWaitTick = GetTickCount();
    m_bCrSent = 0;
    return Next(WAIT_TEXT, &CParlosAccessAP::PadHostName);
}

AutoPilotResult CParlosAccessAP::PadHostName()
{
    if (LimitExceeded())
        return AP_FAILED;
    // ZOND2 has had its "@P"; a ZOND3 PAD may need one CR before it speaks.
    if (m_nDialect == 3 && !m_bCrSent && GetTickCount() - m_dwPromptWaitTick > kWakeUpMs) {
        Send("\r");
        m_bCrSent = 1;
    }
    if (m_strText == "HOST NAME?")
        return Next(WAIT_TEXT, &CParlosAccessAP::PadPrompt);
    return AP_RUNNING;
}

AutoPilotResult CParlosAccessAP::PadPrompt()
{
    // A cleared call comes back to this step, so this check is what ends the repeated calls;
    // PadAnswer does not look at the clock.
    if (LimitExceeded())
        return AP_FAILED;
    if (m_strText == "*") {
        Send("C QVX\r");
        return Next(WAIT_LINE, &CParlosAccessAP::PadAnswer);
    }
    return AP_RUNNING;
}

// A cleared call is made again at the next command prompt.
AutoPilotResult CParlosAccessAP::PadAnswer()
{
    if (m_strText == "COM")
        return AP_DONE;
    if (BeginsWith(m_strText, "Clear") || BeginsWith(m_strText, "CLEAR") || BeginsWith(m_strText, "CLR"))
        return Next(WAIT_TEXT, &CParlosAccessAP::PadPrompt);
    return AP_RUNNING;
}

// ZOND7: a login host; its login is the network's and its password is empty.
AutoPilotResult CParlosAccessAP::Zond7Login()
{
    return RunChild(new CWaitPromptAP("Login: "), &CParlosAccessAP::Zond7SendLogin);
}

AutoPilotResult CParlosAccessAP::Zond7SendLogin()
{
    Send("TAVIX\r");
    return Next(WAIT_LINE, &CParlosAccessAP::Zond7Echo);
}

AutoPilotResult CParlosAccessAP::Zond7Echo()
{
    // The echo line is taken first, and only then does the wait for the password prompt begin.
    return RunChild(new CWaitPromptAP("Password: "), &CParlosAccessAP::Zond7SendPassword);
}

AutoPilotResult CParlosAccessAP::Zond7SendPassword()
{
    Send("\r");
    return Next(WAIT_LINE, &CParlosAccessAP::Zond7Count);
}

AutoPilotResult CParlosAccessAP::Zond7Count()
{
    ++m_nLoginAttempts;
    return Next(WAIT_TEXT, &CParlosAccessAP::Zond7Result);
}

AutoPilotResult CParlosAccessAP::Zond7Result()
{
    // sizeof counts the closing NUL, so n is 24. Only the end of the text is compared, whatever
    // stands before it.
    const int n = int(sizeof kConnectionPromptEnd - 1);
    if (m_strText.GetLength() >= n && m_strText.Right(n) == kConnectionPromptEnd)
        return AP_DONE;
    if (BeginsWith(m_strText, "Login")) {
        // The count is raised after each password, so with kMaxLogins at 3 the first three
        // refusals lead to a new login and the fourth fails.
        if (m_nLoginAttempts > kMaxLogins) {
            ErrorLog(IDS_10213);
            return AP_FAILED;
        }
        return Next(WAIT_NOW, &CParlosAccessAP::Zond7Login);
    }
    return AP_RUNNING;
}

/*
 * Dials through a modem on a COM port, using text commands and the modem's answers. FirstStep puts
 * a new serial line into the document's slot and opens the port; after the start-up wait,
 * NextCommand and WaitAnswer take turns until the initialisation text is used up. A short pause
 * follows, then Dial sends the number and WaitResult reads the outcome. A port that won't open or
 * a failed initialisation returns AP_ABORT, while an unsuccessful dial returns AP_FAILED.
 * m_dwSendTick is shared by both waits and restarts at each command.
 */
#include "autopilot/DialerCom.h"
#include "core/TextUtils.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/ErrorLog.h"
#include "comm/SerialLine.h"
#include "comm/TerminalDoc.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDialComAP, CAutoPilot)

namespace {

CString Quoted(const CString& text)
{
    return "\"" + text + "\"";
}

// Spaces, tabs, line ends and full-width spaces only.
BOOL IsBlankCommand(const CString& command)
{
    for (int i = 0; i < command.GetLength();) {
        const char c = command[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (i + 1 < command.GetLength() && BYTE(c) == 0x81 && BYTE(command[i + 1]) == 0x40) {
            // A full-width space is the byte pair 0x81 0x40, so both bytes are stepped over
            // together.
            i += 2;
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

// With prefix set, the modem may add details after the text, as in "DELAYED 1"; otherwise the
// whole line must match, so "BUSY 1" is not taken as BUSY.
struct ResultCode {
    const char* text;
    bool prefix;
    const char* status;
};

const ResultCode kFailures[] = {
    {"BUSY", false, "切断されました: 話し中"},
    {"NO CARRIER", false, "切断されました: ｷｬﾘｱなし"},
    {"DELAYED", true, "切断されました: ﾘﾀﾞｲﾔﾙ規制"},
    {"FORBIDDEN CALL", true, "切断されました: ﾘﾀﾞｲﾔﾙ規制"},
    {"ERROR", true, "切断されました: ｴﾗｰ"},
    {"NO DIALTONE", false, "切断されました: ﾀﾞｲﾔﾙﾄｰﾝなし"},
    {"NO DIAL TONE", false, "切断されました: ﾀﾞｲﾔﾙﾄｰﾝなし"},
    {"NO ANSWER", false, "切断されました: 応答なし"},
    {"HAND SET IN USE", false, "切断されました: 回線使用中"},
    {"NO FURTHER CALLING", false, "切断されました: ﾘﾀﾞｲﾔﾙ規制"},
    {"BLACKLISTED", true, "切断されました: ﾘﾀﾞｲﾔﾙ規制"},
    {"REDIAL ERROR", true, "切断されました: ﾘﾀﾞｲﾔﾙ規制"},
    {"NOT STORED", true, "切断されました: ﾘﾀﾞｲﾔﾙ規制"},
};

} // namespace

CDialComAP::CDialComAP(CAPData* ap, CAccessMethod* method, const CString& displayNumber,
                       const CString& dialString)
    : m_pMethod(method), m_pAP(ap), m_strDialString(dialString), m_strDisplayNumber(displayNumber)
{
}

// Both pointers must be set. Abort can use this because FirstStep has checked them before any step
// that leads there.
CString CDialComAP::GetSettingsText() const
{
    CString rate;
    rate.Format("%lu", m_pMethod->m_dwRate);
    return "ｱｸｾｽﾎﾟｲﾝﾄ" + Quoted(m_pAP->m_strName) + "用に指定されたｱｸｾｽ方法" + Quoted(m_pMethod->m_strName) +
           "　指定されたﾎﾟｰﾄ" + Quoted(m_pMethod->m_strComPort) + ",転送ﾚｰﾄ" + Quoted(rate);
}

CCommLine* CDialComAP::Line() const
{
    return m_ppLine ? *m_ppLine : nullptr;
}

void CDialComAP::SetStatus(const char* text)
{
    if (CCommLine* line = Line())
        line->SetStatusText(text);
}

AutoPilotResult CDialComAP::Abort(const CString& shown)
{
    m_pTerminalDoc->ShowLocalText("《" + shown + " " + GetSettingsText() + "》");
    ErrorLog(IDS_10210);
    return AP_ABORT;
}

AutoPilotResult CDialComAP::FirstStep()
{
    if (!m_pMethod || !m_pAP || !m_pTerminalDoc || !m_ppLine)
        return AP_FAILED;
    m_pTerminalDoc->ShowLocalText("《" + m_pMethod->m_strComPort + "》");
    CQuilvexApp* app = GetQuilvexApp();
    auto* line = new CSerialLine(app ? app->m_pConnectionStats : nullptr);
    // The document owns the line from here on, also when the dial fails.
    delete *m_ppLine;
    *m_ppLine = line;
    if (!line->Open(m_pMethod->m_strComPort, m_pMethod->m_dwRate)) {
        line->SetStatusText("ﾎﾟｰﾄが開けません");
        return Abort("ポートまたは転送レートが不正です。またはポートが他のプログラムで使われています。");
    }
    line->SetStatusText("ﾓﾃﾞﾑ立上待ち...");
    SetStep(&CDialComAP::StartInit);
    StartTimerWait(DWORD(m_pMethod->m_nStartupWait) * 1000);
    return AP_RUNNING;
}

AutoPilotResult CDialComAP::StartInit()
{
    SetStatus("ﾓﾃﾞﾑ初期化中...");
    // Works on a copy, because NextCommand cuts pieces off the front and the method's own text
    // must stay whole for the next dial.
    m_strRemainingInit = m_pMethod->m_strInitCommand;
    m_nWaitMode = WAIT_NOW;
    SetStep(&CDialComAP::NextCommand);
    return AP_RUNNING;
}

AutoPilotResult CDialComAP::NextCommand()
{
    if (m_strRemainingInit.IsEmpty())
        return PauseBeforeDial();
    CString command;
    const int end = m_strRemainingInit.Find("\r\n");
    if (end < 0) {
        command = m_strRemainingInit;
        m_strRemainingInit.Empty();
    } else {
        // For "ATZ\r\nATE0", end is 3: the command is "ATZ", and Mid(5) leaves "ATE0". The next
        // round finds no line end, takes all of it and leaves the rest empty, which leads to the
        // dial.
        command = m_strRemainingInit.Left(end);
        m_strRemainingInit = m_strRemainingInit.Mid(end + 2);
    }
    m_nWaitMode = WAIT_NOW;
    if (IsBlankCommand(command))
        return AP_RUNNING; // the next one, at once
    if (CCommLine* line = Line())
        line->SetWriteTimeout(DWORD(m_pMethod->m_nResponseWait) * 1000);
    // Taken before the send, so the time spent writing counts towards the response wait. The same
    // limit is set as the line's write time-out, and WaitAnswer resets that to 0 on each way out.
    m_dwSendTick = GetTickCount();
    Send(command + "\r");
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CDialComAP::WaitAnswer);
    return AP_RUNNING;
}

AutoPilotResult CDialComAP::WaitAnswer()
{
    CCommLine* line = Line();
    // Tested before the text, so an OK that is seen after the limit still ends as a failure.
    if (GetTickCount() - m_dwSendTick > DWORD(m_pMethod->m_nResponseWait) * 1000) {
        if (line)
            line->SetWriteTimeout(0);
        SetStatus("ﾓﾃﾞﾑ初期化失敗");
        return Abort("モデムからの応答がありません。");
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (m_strText == "OK") {
        if (line)
            line->SetWriteTimeout(0);
        m_nWaitMode = WAIT_NOW;
        SetStep(&CDialComAP::NextCommand);
        return AP_RUNNING;
    }
    if (m_strText == "ERROR") {
        if (line)
            line->SetWriteTimeout(0);
        SetStatus("ﾓﾃﾞﾑ初期化失敗");
        return Abort(
            "モデム初期化コマンドの中にこのモデムで使えないコマンドが指定されています。モデムのマニュアルで確"
            "認してください。");
    }
    // Other complete lines, such as an echo of the command, are ignored and the wait goes on.
    return AP_RUNNING;
}

AutoPilotResult CDialComAP::PauseBeforeDial()
{
    SetStep(&CDialComAP::Dial);
    StartTimerWait(kDialPauseMs);
    return AP_RUNNING;
}

AutoPilotResult CDialComAP::Dial()
{
    // Only one leading letter is dropped. "T123" with line type 1 is sent as "ATDT123", with type
    // 0 as "ATDP123", and with another type as "ATD123", which leaves the choice to the modem.
    CString number = m_strDialString;
    // The tone or pulse prefix of the telephony location gives way to the method's line type.
    if (BeginsWith(number, "T") || BeginsWith(number, "P"))
        number = number.Mid(1);
    SetStatus("ﾀﾞｲﾔﾙ中... ");
    // The line is given the number meant for display, while the modem gets the dial string.
    if (CCommLine* line = Line())
        line->SetNumber(m_strDisplayNumber);
    const char* type = m_pMethod->m_nLineType == 0 ? "P" : m_pMethod->m_nLineType == 1 ? "T" : "";
    Send(CString("ATD") + type + number + "\r");
    m_dwSendTick = GetTickCount();
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CDialComAP::WaitResult);
    return AP_RUNNING;
}

AutoPilotResult CDialComAP::WaitResult()
{
    if (GetTickCount() - m_dwSendTick > kResultWaitMs) {
        SetStatus("切断されました: 応答なし");
        return AP_FAILED;
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A prefix is enough, since modems may add the speed, as in "CONNECT 33600".
    if (BeginsWith(m_strText, "CONNECT")) {
        if (CCommLine* line = Line())
            line->SetConnected(TRUE);
        return AP_DONE;
    }
    for (const ResultCode& code : kFailures) {
        if (code.prefix ? BeginsWith(m_strText, code.text) : m_strText == code.text) {
            SetStatus(code.status);
            return AP_FAILED;
        }
    }
    // An unlisted line, such as "RINGING", is no verdict; the wait lasts until a known code or the
    // 90 second limit.
    return AP_RUNNING;
}

/*
 * Works through an access-point group until a line stands, then logs in to the network behind it.
 * TryEntry prepares an entry and DialStep starts the dialler its method asks for; a failed dial
 * leads, after a pause, to the same entry or the next. A success goes through Connected,
 * NetworkLogin and LineTest, where a failed telnet test reconnects and logs in again. The group,
 * access point and method found by early steps stay in members that the later steps rely on.
 */
#include "autopilot/AccessAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/DialerCom.h"
#include "autopilot/DialerTapi.h"
#include "autopilot/DialerTelnet.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/LoginScript.h"
#include "autopilot/ParlosAccessAP.h"
#include "comm/CommLine.h"
#include "comm/TapiDevice.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalFrame.h"
#include "platform/os/Clock.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CAccessAP, CAutoPilot)

namespace {

// The script of a network named "*name" or "name"; FALSE for a name that would leave the data
// folder.
BOOL NetworkScriptPath(const CString& network, CString& path)
{
    // A name that has the star is used as it stands; "abc" becomes "*abc".
    return MakeLoginScriptPath(network.Left(1) == "*" ? network : "*" + network, path);
}

} // namespace

CAccessAP::CAccessAP(int group, const char* userId, const char* password)
    : m_nGroup(group), m_strUserId(userId ? userId : ""), m_strPassword(password ? password : "")
{
}

// Hands control back to the runner instead of calling the next step, so going round the entries
// again and again does not nest calls.
AutoPilotResult CAccessAP::At(AutoPilotResult (CAccessAP::*next)())
{
    m_nWaitMode = WAIT_NOW;
    SetStep(next);
    return AP_RUNNING;
}

AutoPilotResult CAccessAP::Abort(UINT id, const char* detail)
{
    // An id of 0 writes only the closing message.
    if (id)
        ErrorLog(id, nullptr, nullptr, detail);
    ErrorLog(IDS_10210);
    return AP_ABORT;
}

AutoPilotResult CAccessAP::FirstStep()
{
    if (m_pTerminalDoc)
        m_pTerminalDoc->SetAccessEstablished(FALSE);
    CQuilvexApp* app = GetQuilvexApp();
    m_pSet = app ? app->m_pAccessPoints.get() : nullptr;
    m_pGroup = m_pSet && m_nGroup >= 0 ? m_pSet->GetGroup(m_nGroup) : nullptr;
    BOOL anyPoint = FALSE;
    // An entry with 0 wait seconds is an access point, any other is a pause. A group of pauses
    // alone would circle without ever dialling, so at least one access point is required. A
    // missing or empty group fails here too, which is why later steps use m_pGroup without a test.
    for (int i = 0; m_pGroup && i < m_pGroup->GetSize(); ++i)
        anyPoint |= CAPSet::GetWaitSeconds(m_pGroup->GetAt(i)) == 0;
    if (!anyPoint)
        return Abort(IDS_10209);
    m_nIndex = 0;
    return At(&CAccessAP::StartEntry);
}

AutoPilotResult CAccessAP::StartEntry()
{
    // Redials of the same entry go to TryEntry directly, so that this count survives them.
    m_nAttemptsHere = 0;
    return At(&CAccessAP::TryEntry);
}

AutoPilotResult CAccessAP::TryEntry()
{
    // The line of the attempt before must be gone before a dialler sets up a new one.
    if (m_ppLine && *m_ppLine) {
        delete *m_ppLine;
        *m_ppLine = nullptr;
    }
    m_strEntryId = m_pGroup->GetAt(m_nIndex);
    if (CAPSet::GetWaitSeconds(m_strEntryId) != 0) {
        m_dwWaitStart = GetTickCount();
        m_nWaitMode = WAIT_TEXT;
        SetStep(&CAccessAP::WaitEntry);
        return AP_RUNNING;
    }
    m_pAP = m_pSet->FindAccessPoint(m_strEntryId);
    // A missing access point counts as a failed dial: the other entries still get their turn and
    // the group's dial limit still applies. An unknown method, below, ends the whole run.
    if (!m_pAP) {
        ErrorLog(IDS_10418, nullptr, nullptr, m_strEntryId);
        return FailedAttempt();
    }
    CQuilvexApp* app = GetQuilvexApp();
    m_pMethod = app->m_pAccessMethods ? app->m_pAccessMethods->Find(m_pAP->m_strMethod) : nullptr;
    if (!m_pMethod)
        return Abort(IDS_10211, m_pAP->m_strMethod);
    m_nSuffixMode = m_pMethod->m_nDialSuffixMode;
    m_nRedialCount = m_pMethod->m_nRedialCount;
    m_strSuffixText = m_pMethod->m_strSuffixText;

    const CString& network = m_pAP->m_strNetwork;
    if (network == "INFONET") {
        m_pTerminalDoc->SetKanjiCode("NJIS");
    } else if (network.Left(1) == "*") {
        CString path;
        if (!NetworkScriptPath(network, path))
            return Abort(0);
        // The script is loaded here just for its character code; NetworkLogin runs it later. One
        // that cannot be loaded ends the run before anything is dialled.
        CCustomScriptAP script(path, "");
        if (!script.Load())
            return Abort(0);
        m_pTerminalDoc->SetKanjiCode(script.GetKanjiCode());
    } else {
        m_pTerminalDoc->SetKanjiCode("SJIS");
    }
    MakeDialString(*m_pAP, *m_pMethod, m_nSuffixMode, m_nAttemptsHere, m_strSuffixText, m_strDisplayNumber,
                   m_strDialString);
    return At(&CAccessAP::DialStep);
}

AutoPilotResult CAccessAP::DialStep()
{
    switch (m_pMethod->m_nType) {
    case kMethodComPort:
        return RunChild(new CDialComAP(m_pAP, m_pMethod, m_strDisplayNumber, m_strDialString),
                        &CAccessAP::DialDone);
    case kMethodTelnet:
        // The test covers longer names that begin with these nine characters as well.
        if (m_pAP->m_strNetwork.Left(9) == "Torvanzia") {
            if (m_strUserId.IsEmpty())
                return Abort(IDS_10437);
            // The network's dial-up login is made with the service ID.
            m_pMethod->m_strDialUpLogin = "QVM-" + m_strUserId;
            m_pMethod->m_strDialUpPassword = m_strPassword;
        }
        // Full automatic dial-up needs the name of a connection to dial.
        if (m_pMethod->m_bFullAutoDialUp && m_pMethod->m_strDialUpConnection.IsEmpty())
            return Abort(IDS_10438, m_pMethod->m_strName);
        return RunChild(new CDialTelnetAP(m_pAP, m_pMethod, m_strDisplayNumber, m_strDialString),
                        &CAccessAP::DialDone);
    default:
        if (m_pMethod->m_strTapiLine.IsEmpty())
            return Abort(IDS_10440, m_pMethod->m_strName);
        return RunChild(new CDialTapiAP(m_pAP, m_pMethod, m_strDisplayNumber, m_strDialString),
                        &CAccessAP::DialDone);
    }
}

AutoPilotResult CAccessAP::DialDone()
{
    return m_bChildOK ? Connected() : FailedAttempt();
}

AutoPilotResult CAccessAP::FailedAttempt()
{
    // The pause comes before the counting, which AfterFailedPause does once the two seconds are
    // over.
    SetStep(&CAccessAP::AfterFailedPause);
    StartTimerWait(kFailedAttemptPauseMs);
    return AP_RUNNING;
}

AutoPilotResult CAccessAP::AfterFailedPause()
{
    ++m_nTotalAttempts;
    // The limit counts failures over all entries of the group, and 0 means no limit. With a dial
    // count of 3 the third failure ends the run.
    if (m_pGroup->m_nDialCount != 0 && m_nTotalAttempts >= m_pGroup->m_nDialCount)
        return Abort(IDS_10246);
    ++m_nAttemptsHere;
    // Only the digit suffix repeats an entry. With a redial count of 3 the number is dialled with
    // 0, 1 and 2 at its end, then the next entry follows.
    if (m_nSuffixMode == kSuffixDigit && m_nRedialCount > m_nAttemptsHere)
        return At(&CAccessAP::TryEntry);
    return NextEntry();
}

AutoPilotResult CAccessAP::NextEntry()
{
    // The list starts over after its last entry, so only a success, an abort or the dial limit
    // ends the walk.
    m_nIndex = m_nIndex + 1 < m_pGroup->GetSize() ? m_nIndex + 1 : 0;
    return At(&CAccessAP::StartEntry);
}

AutoPilotResult CAccessAP::WaitEntry()
{
    // The unsigned difference stays right when the tick count wraps round to 0.
    const DWORD elapsed = GetTickCount() - m_dwWaitStart;
    // A wait that is not positive (a damaged ACCESSST.DAT) waits not at all.
    const ULONGLONG length = ULONGLONG(std::max(0, CAPSet::GetWaitSeconds(m_strEntryId))) * 1000;
    if (elapsed > length) {
        m_strError.Empty();
        return NextEntry();
    }
    // The seconds left are rounded up: 1500 ms show as 2, 1000 ms as 1.
    m_strError.Format("ｳｪｲﾄ中(%lu)...", DWORD((length - elapsed + 999) / 1000));
    return AP_RUNNING;
}

AutoPilotResult CAccessAP::Connected()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app->m_nAccessMinimizeMode == 1 && app->m_pTerminalFrame) {
        CTerminalFrame* frame = app->m_pTerminalFrame;
        // If the terminal is the active window, another one is activated before it is minimized.
        if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
            main && main->MDIGetActive() == static_cast<CWnd*>(frame))
            main->MDINext();
        WINDOWPLACEMENT placement{};
        // Windows requires the length to be set before the call. Reading the placement first keeps
        // the window's normal position, as only showCmd is changed.
        placement.length = sizeof placement;
        if (frame->GetWindowPlacement(&placement)) {
            placement.showCmd = SW_MINIMIZE;
            frame->SetWindowPlacement(&placement);
        }
    } else if (app->m_nAccessMinimizeMode == 2) {
        app->m_bMinimizeRequest = TRUE;
    }
    // Reset here and not in NetworkLogin, which runs again after each reconnect and would
    // otherwise clear the count.
    m_nReconnects = 0;
    return At(&CAccessAP::NetworkLogin);
}

AutoPilotResult CAccessAP::NetworkLogin()
{
    m_pTerminalDoc->SetAccessEstablished(TRUE);
    CQuilvexApp* app = GetQuilvexApp();
    const CString network = m_pAP->m_strNetwork;
    app->m_strCurrentNetwork = network;
    app->m_bLineUp = TRUE;
    if (network == "ZOND1")
        m_nDialect = 1;
    else if (network == "ZOND2")
        m_nDialect = 2;
    else if (network == "ZOND3" || network == "ZOND4" || network == "ZOND5")
        m_nDialect = 3;
    else if (network == "ZOND7")
        m_nDialect = 7;
    else
        m_nDialect = 0;
    // The ZOND networks have a login autopilot of their own; 0 stands for any other network.
    if (m_nDialect)
        return RunChild(new CParlosAccessAP(m_nDialect), &CAccessAP::NetworkLoginDone);
    if (network == "telnet")
        return At(&CAccessAP::LineTest);
    if (network == "Torvanzia") {
        app->m_bLineUp = FALSE;
        return At(&CAccessAP::LineTest);
    }
    CString path;
    // Any network not handled above is logged in to by the "login" part of its script.
    if (!NetworkScriptPath(network, path))
        return AP_FAILED;
    return RunChild(new CCustomScriptAP(path, "login"), &CAccessAP::NetworkLoginDone);
}

AutoPilotResult CAccessAP::NetworkLoginDone()
{
    return m_bChildOK ? At(&CAccessAP::LineTest) : AP_FAILED;
}

AutoPilotResult CAccessAP::LineTest()
{
    // Lines of other methods need no test and are done here.
    if (m_pMethod->m_nType != kMethodTelnet)
        return AP_DONE;
    // The access does not count as established while the test runs; LineTestDone sets it again on
    // success.
    m_pTerminalDoc->SetAccessEstablished(FALSE);
    return RunChild(new CTestTelnetAP, &CAccessAP::LineTestDone);
}

AutoPilotResult CAccessAP::LineTestDone()
{
    if (m_bChildOK) {
        m_pTerminalDoc->SetAccessEstablished(TRUE);
        return AP_DONE;
    }
    ++m_nReconnects;
    // With a retry count of 2 the third failed test hangs up and ends the access.
    if (UINT(m_nReconnects) > GetQuilvexApp()->TelnetReconnectRetryCount) {
        if (m_ppLine && *m_ppLine)
            (*m_ppLine)->HangUp();
        ErrorLog(IDS_10423);
        return AP_FAILED;
    }
    return RunChild(new CReconnectTelnetAP(m_pAP, m_pMethod), &CAccessAP::ReconnectDone);
}

AutoPilotResult CAccessAP::ReconnectDone()
{
    return m_bChildOK ? At(&CAccessAP::NetworkLogin) : AP_FAILED;
}

void CAccessAP::MakeDialString(const CAPData& ap, const CAccessMethod& method, int suffixMode, int attempt,
                               const CString& suffixText, CString& displayNumber, CString& dialString)
{
    displayNumber.Empty();
    dialString.Empty();
    // Both results stay empty when there is nothing to dial: telnet without automatic dial-up, or
    // an access point without a number.
    if (method.m_nType == kMethodTelnet && !method.m_bFullAutoDialUp)
        return;
    if (ap.m_strNumber.IsEmpty())
        return;
    CString number = ap.m_strNumber;
    if (suffixMode == kSuffixDigit)
        number += char('0' + attempt % 10);
    else if (suffixMode == kSuffixText)
        number += suffixText;
    if (ap.m_bUseLocation) {
        CString country;
        country.Format("%lu", ap.m_dwCountryCode);
        // Without the telephony location the number is dialled as it stands.
        if (TapiTranslateNumber(0, country, ap.m_strAreaCode, number, &displayNumber, &dialString))
            return;
    }
    // The shown number stays plain; only the dial string gets the T for tone or P for pulse
    // dialling.
    displayNumber = number;
    dialString = (FillLocationInfo() ? "T" : "P") + number;
}

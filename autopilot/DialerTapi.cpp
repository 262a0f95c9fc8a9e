/*
 * Places a call through TAPI and polls it to its end. FirstStep puts a new TAPI line into the
 * document's slot and begins the dial; PollStep then asks that line for progress, shows the
 * outcome in the terminal and returns AP_DONE or AP_FAILED.
 */
#include "autopilot/DialerTapi.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/TapiLine.h"
#include "comm/TerminalDoc.h"

IMPLEMENT_DYNAMIC(CDialTapiAP, CAutoPilot)

namespace {

CString Quoted(const CString& text)
{
    return "\"" + text + "\"";
}

} // namespace

CDialTapiAP::CDialTapiAP(CAPData* ap, CAccessMethod* method, const CString& displayNumber,
                         const CString& dialString)
    : m_pMethod(method), m_pAP(ap), m_strDisplayNumber(displayNumber), m_strDialString(dialString)
{
}

CString CDialTapiAP::GetSettingsText() const
{
    return "ｱｸｾｽﾎﾟｲﾝﾄ" + Quoted(m_pAP->m_strName) + "用に指定されたｱｸｾｽ方法" + Quoted(m_pMethod->m_strName) +
           "　指定されたﾓﾃﾞﾑ" + Quoted(m_pMethod->m_strTapiLine) + " ";
}

AutoPilotResult CDialTapiAP::FirstStep()
{
    if (!m_pMethod || !m_pAP || !m_pTerminalDoc || !m_ppLine)
        return AP_FAILED;
    CQuilvexApp* app = GetQuilvexApp();
    auto* line = new CTapiLine(app ? app->m_pConnectionStats : nullptr);
    // The document owns the line from here on, also when the dial fails.
    delete *m_ppLine;
    *m_ppLine = line;
    const std::vector<BYTE>& configuration = m_pMethod->m_deviceConfig;
    // A method without a stored device configuration passes null with size 0.
    line->BeginDial(m_pMethod->m_strTapiLine, configuration.empty() ? nullptr : configuration.data(),
                    DWORD(configuration.size()), m_strDialString, m_strDisplayNumber);
    m_pTerminalDoc->ShowLocalText("《" + m_pMethod->m_strTapiLine + " " + m_strDisplayNumber + "》");
    // The first poll comes at once; PollStep switches to WAIT_TEXT for the later ones.
    m_nWaitMode = WAIT_NOW;
    SetStep(&CDialTapiAP::PollStep);
    return AP_RUNNING;
}

AutoPilotResult CDialTapiAP::PollStep()
{
    m_nWaitMode = WAIT_TEXT;
    // The slot can hold another kind of line or none, and then there is no dial to follow.
    auto* line = m_ppLine ? dynamic_cast<CTapiLine*>(*m_ppLine) : nullptr;
    if (!line)
        return AP_FAILED;
    if (!line->PollDial(&m_nConnected, &m_strStatus))
        return AP_RUNNING;
    if (m_nConnected) {
        m_pTerminalDoc->ShowLocalText("《接続しました》");
        return AP_DONE;
    }
    // The failure is shown with the user's settings, but a dial that gives no status text fails
    // without a message.
    if (!m_strStatus.IsEmpty())
        m_pTerminalDoc->ShowLocalText("《" + m_strStatus + " " + GetSettingsText() + "》");
    return AP_FAILED;
}

/*
 * Sends the pause command unless the application already holds the wanted state. The steps then
 * wait for a line and for the prompt, and the last one stores m_nWanted as the new state.
 */
#include "areas/SetPauseAP.h"

#include "app/QuilvexApp.h"

IMPLEMENT_DYNAMIC(CSetPauseAP, CAutoPilot)

CSetPauseAP::CSetPauseAP(const CString& promptPattern, BOOL on)
    : m_nWanted(on ? 1 : 0), m_strPromptPattern(promptPattern)
{
}

AutoPilotResult CSetPauseAP::FirstStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // Without an application object the state is unknown, so the command is sent.
    if (app && app->m_nHostPauseState == m_nWanted)
        return AP_DONE;
    Send(m_nWanted ? "SET PAUSE ON\r" : "SET PAUSE OFF\r");
    return WaitLine(&CSetPauseAP::EchoStep);
}

AutoPilotResult CSetPauseAP::EchoStep()
{
    return RunChild(new CWaitPromptAP(m_strPromptPattern), &CSetPauseAP::PromptDoneStep);
}

AutoPilotResult CSetPauseAP::PromptDoneStep()
{
    // Whatever the host answered: the command was given.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_nHostPauseState = m_nWanted;
    return AP_DONE;
}

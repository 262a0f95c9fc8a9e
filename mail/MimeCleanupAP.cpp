/*
 * Sends the host two settings commands in turn, waiting after each for a line and then for the
 * mail prompt, and clears the application's flag only once the second prompt has come.
 */
#include "mail/MimeCleanupAP.h"

#include "app/QuilvexApp.h"

IMPLEMENT_DYNAMIC(CMimeCleanupAP, CAutoPilot)

namespace {

constexpr int kUnpagedLineCount = 99;

} // namespace

AutoPilotResult CMimeCleanupAP::FirstStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_nMimeHostSettings)
        return AP_DONE;
    Send("SET LINE 99\r");
    return WaitLine(&CMimeCleanupAP::LineEchoStep);
}

AutoPilotResult CMimeCleanupAP::LineEchoStep()
{
    return WaitPrompt(kMailPrompt, &CMimeCleanupAP::PageStep);
}

AutoPilotResult CMimeCleanupAP::PageStep()
{
    Send("SET PAGE OFF\r");
    return WaitLine(&CMimeCleanupAP::PageEchoStep);
}

AutoPilotResult CMimeCleanupAP::PageEchoStep()
{
    return WaitPrompt(kMailPrompt, &CMimeCleanupAP::DoneStep);
}

AutoPilotResult CMimeCleanupAP::DoneStep()
{
    if (CQuilvexApp* app = GetQuilvexApp()) {
        // A run that stops before this step leaves the flag set, so a later run sends both
        // commands again.
        app->m_nMimeHostSettings = 0;
        app->m_nHostLineCount = kUnpagedLineCount;
    }
    return AP_DONE;
}

#include "autopilot/OptimizeOptionsAP.h"

#include "app/QuilvexApp.h"

#include <iterator>

IMPLEMENT_DYNAMIC(COptimizeOptionsAP, CAutoPilot)

namespace {

struct Exchange {
    const char* send;
    const char* prompt;
};

// Each text is answered by its echo line and then the prompt; the answers after "GO TERMINAL" pick
// an item and give its value, those after "GO FORUMOPT" answer its six questions in order.
const Exchange kExchanges[] = {
    {"GO TERMINAL\r", "＞"}, {"1\r", ":"},  {"99\r", "＞"}, {"2\r", ":"},
    {"1\r", "＞"},           {"3\r", ":"},  {"2\r", "＞"},  {"4\r", ":"},
    {"2\r", "＞"},           {"5\r", ":"},  {"2\r", "＞"},  {"GO FORUMOPT\r", "："},
    {"1\r", "："},           {"2\r", "："}, {"2\r", "："},  {"1\r", "："},
    {"2\r", "："},           {"1\r", "＞"},
};

} // namespace

AutoPilotResult COptimizeOptionsAP::FirstStep()
{
    m_nExchange = 0;
    return SendStep();
}

AutoPilotResult COptimizeOptionsAP::SendStep()
{
    Send(kExchanges[m_nExchange].send);
    m_nWaitMode = WAIT_LINE;
    SetStep(&COptimizeOptionsAP::EchoStep);
    return AP_RUNNING;
}

// The echo is dropped even when it reads like the prompt.
AutoPilotResult COptimizeOptionsAP::EchoStep()
{
    m_nWaitMode = WAIT_TEXT;
    SetStep(&COptimizeOptionsAP::PromptStep);
    return AP_RUNNING;
}

AutoPilotResult COptimizeOptionsAP::PromptStep()
{
    if (m_strText != kExchanges[m_nExchange].prompt)
        return AP_RUNNING;
    if (++m_nExchange < int(std::size(kExchanges)))
        return SendStep();
    return FinishStep();
}

AutoPilotResult COptimizeOptionsAP::FinishStep()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return AP_DONE;
    for (POSITION pos = app->WalkOptimizedIDs.GetHeadPosition(); pos;)
        if (app->WalkOptimizedIDs.GetNext(pos) == app->m_strCurrentID)
            return AP_DONE;
    app->WalkOptimizedIDs.AddTail(app->m_strCurrentID);
    return AP_DONE;
}

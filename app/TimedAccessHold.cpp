/*
 * Raises the application's timer depth for the object's lifetime; being a count, it allows
 * overlapping holds.
 */
#include "app/TimedAccessHold.h"

#include "app/QuilvexApp.h"

CTimedAccessHold::CTimedAccessHold()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        ++app->m_nTimerDepth;
}

CTimedAccessHold::~CTimedAccessHold()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        --app->m_nTimerDepth;
}

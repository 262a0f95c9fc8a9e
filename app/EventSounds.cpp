/*
 * Turns three program events into sounds: each function reads its switch and WAV name from the
 * application's settings at that moment and passes them to one shared player with its own fallback
 * beep.
 */
#include "app/EventSounds.h"

#include "app/QuilvexApp.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Sound.h"
#include "platform/win/WinUser.h"

void PlayEventSound(BOOL enabled, const CString& waveFile, UINT fallbackBeep)
{
    if (!enabled)
        return;
    // SND_NODEFAULT keeps the system's default sound from standing in for a missing file, so the
    // call fails and the beep below is heard.
    if (!waveFile.IsEmpty() && sndPlaySound(waveFile, SND_ASYNC | SND_NODEFAULT))
        return;
    MessageBeep(fallbackBeep);
}

void PlayApEndSound()
{
    const CQuilvexApp* app = GetQuilvexApp();
    PlayEventSound(app->BeepOnAPEnd, app->WaveFileAPEnd, MB_ICONASTERISK);
}

void PlayWindowSwitchSound()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // 0 is the value of MB_OK, the default beep.
    PlayEventSound(app->BeepOnWindowSwitch, app->WaveFileWindowSwitch, 0);
}

void PlayNoMoreArticleSound()
{
    const CQuilvexApp* app = GetQuilvexApp();
    PlayEventSound(app->BeepOnNoMoreArticle, app->WaveFileNoMoreArticle, 0);
}

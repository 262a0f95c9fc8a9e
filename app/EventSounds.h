#pragma once
// The three audible events. Each has a switch and an optional WAV file in the settings; a file
// that cannot be played gives the event's standard beep instead, never a message.
#include "platform/base/CString.h"

// The root autopilot's run has ended.
void PlayApEndSound();
// Next-article browsing has moved to another area's window.
void PlayWindowSwitchSound();
// There is no next or previous article.
void PlayNoMoreArticleSound();

// One event's sound: nothing when the switch is off; else the file, and the fallback beep
// (a MessageBeep type) when the file is empty or cannot be played.
void PlayEventSound(BOOL enabled, const CString& waveFile, UINT fallbackBeep);

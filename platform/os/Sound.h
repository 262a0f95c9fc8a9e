#pragma once
// Event sounds: a WAV file is handed to a player program found on PATH (paplay, pw-play, aplay),
// started without a shell; one sound plays at a time. MessageBeep (WinUser.h) rings the bell.
#include "platform/base/Types.h"

#include <string>
#include <vector>

constexpr UINT SND_SYNC = 0x0000;      // wait until the sound has played
constexpr UINT SND_ASYNC = 0x0001;     // return at once; the sound plays on
constexpr UINT SND_NODEFAULT = 0x0002; // no default sound when the file cannot be played
constexpr UINT SND_NOSTOP = 0x0010;    // fail instead of stopping a sound still playing

// Plays a WAV file (a program path, CP932). nullptr stops the sound that plays. FALSE when the
// file does not exist, no player is installed, the player cannot start, or (SND_SYNC) the player
// reports a failure. A sound still playing is stopped first, unless SND_NOSTOP: then FALSE.
BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound);

// The players tried, in order, as names looked up on PATH.
const std::vector<std::string>& SoundPlayerNames();
// The full path of the first player on PATH; empty when there is none.
std::string FindSoundPlayer();
// TRUE while a sound started by sndPlaySound still plays.
BOOL IsSoundPlaying();

#pragma once
// A board's title listing as the board autopilots keep it: the message number a line begins with,
// and the numbering of messages that share poster, date and title, ordered from the highest number.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

inline constexpr int kBoardTitleWidth = 80;
inline constexpr int kBoardPosterAt = 6;
inline constexpr int kBoardPosterBytes = 8;
inline constexpr int kBoardDateAt = 16;
inline constexpr int kBoardDateBytes = 5;
inline constexpr int kBoardTitleAt = 30;
inline constexpr int kBoardOrdinalAt = 70;
// A listing longer than this stays as received, and no message above it is read by number.
inline constexpr int kBoardMaxTitles = 512;

// The decimal number after leading blanks; 0 without digits. A run of digits too long for a message
// number reads as a number above every board's (it is never one of the first 512).
DWORD BoardLineNumber(const char* line);

// With 1 to 512 lines: every line cut or padded to 80 bytes, given its same-title ordinal from byte
// 70, and the list ordered by message number from the highest down; otherwise left as it stands.
void ProcessBoardTitleList(CStringList& titles);

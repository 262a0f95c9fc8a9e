#pragma once
// The colour dialog's sixteen custom colours, kept in COLORS.DAT of the data folder: one "r,g,b"
// line per colour, in order.
#include "platform/base/Types.h"

constexpr int kCustomColorCount = 16;

// All sixteen white, then one colour per line of the file; a line that is not "r,g,b" with values
// 0..255 leaves its colour white, lines after the sixteenth are not read. A missing file, or one
// the user chose not to restore from its backup, leaves all sixteen white.
void LoadCustomColors(COLORREF colors[kCustomColorCount]);
// All sixteen, the present file kept as COLORS.OLD. FALSE when the file could not be written; the
// file and its backup then stay as they were.
BOOL SaveCustomColors(const COLORREF colors[kCustomColorCount]);

// "r,g,b" in decimal, each 0..255 (blanks around the numbers allowed); FALSE for anything else.
BOOL ParseCustomColorLine(const char* line, COLORREF& color);

#pragma once
// Rewriting a text file from another system so that the program can show it: JIS or EUC to
// Shift-JIS, and every line end (CR, LF, CR LF) to CR LF. The source is kept under a backup name.
#include "platform/base/CString.h"

// The kanji codes a text file can be in, as the conversion's mode.
enum : int {
    kTextCodeShiftJis = 0,
    kTextCodeJis = 1,
    kTextCodeEuc = 2,
    kTextCodeUnreadable = 3, // only from DetectTextKanjiCode: the file could not be read (the user was told)
};

// The likely code of the file: JIS at its first JIS escape, otherwise whichever of Shift-JIS and
// EUC finds fewer invalid pairs (EUC on a tie, so plain ASCII gives EUC).
int DetectTextKanjiCode(const char* path);
// Converts in place with mode 0 (line ends only), 1 (JIS) or 2 (EUC), telling the user how it went.
void ConvertTextFile(const char* path, int mode);
// The first free name of base + "." + letter + "AK", then base + "." + letter + "00" .. "99", where
// base is the path without an extension of up to three characters; empty when all are taken.
CString MakeWorkFileName(const char* path, const char* letter);

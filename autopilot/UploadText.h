#pragma once
// The texts that reservations post: UPLOAD/<date><code>.STX in the data folder, and beside it the
// editor's line flags in the .ST$ file of the same name.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

// Bit 0 of a line flag: a soft break, the line goes on in the next one.
constexpr BYTE kLineFlagSoftBreak = 0x01;

// A new, unused name for today after the last one made (the LastStxName setting, which it updates);
// empty when all codes of the day are taken.
CString MakeUploadTextPath();
// A ".STX" path (any case) in the data folder's UPLOAD folder: the editor keeps its line flags.
BOOL IsUploadTextPath(const char* path);
// The path with its final ".STX" replaced by ".ST$".
CString GetLineFlagsPath(const char* stxPath);

// Every line followed by CR LF; for an upload text also the flags file, a byte per line (0 where
// flags has none).
BOOL SaveUploadText(const char* path, const CStringArray& lines, const CByteArray& flags);
// The lines, and a flag per line: from the flags file when it exists and is not older than the
// text, 0 for lines it has no byte for.
BOOL LoadUploadText(const char* path, CStringArray& lines, CByteArray& flags);

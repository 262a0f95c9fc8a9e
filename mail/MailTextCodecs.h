#pragma once
// The small codecs behind outgoing Internet mail: half-width kana widening, folding a line by its
// ISO-2022-JP length, conversion to ISO-2022-JP, base64, and From/Subject header text. All work on
// Shift-JIS strings in memory.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

// dest must hold at least 2 * strlen(source) + 1 bytes; the result is zero-terminated.
void WidenHalfWidthKana(LPCSTR source, char* dest);

// Appends the pieces of the widened line to pieces, none longer than limit bytes once in
// ISO-2022-JP (escapes counted as 3 bytes). doubleByte becomes nonzero when the line holds a
// double-byte character. Limits below 8 are taken as 8, the least that holds any character.
void FoldForJis(const CString& line, int limit, CStringArray& pieces, BOOL& doubleByte);

CString ToIso2022Jp(const CString& text);

CString Base64Encode(const BYTE* data, int length);

// A From name or Subject as header text; pieces are joined with CR LF + blank folds.
CString EncodeHeaderText(const CString& text, BOOL localForm, BOOL escapeQuotes, int limit);

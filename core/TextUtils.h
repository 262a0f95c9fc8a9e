#pragma once
// The program's text operations on code page 932 strings and byte buffers: every walk takes a lead
// byte and the byte after it as one character.
#include "platform/base/CString.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Types.h"

// ---- Tests ----
// Whether the text begins (ends) with the bytes of prefix (suffix): host texts compare byte-exactly.
BOOL BeginsWith(const CString& text, const char* prefix);
BOOL EndsWith(const CString& text, const char* suffix);
// TRUE when byte n - 1 is a lead byte, so that cutting after n bytes would split a character.
BOOL EndsInLeadByte(const char* text, int n);
BOOL HasNoDoubleByteChars(const char* text);
// Tab, LF, CR, blank and the full-width space only (the empty text too).
BOOL IsBlankText(const char* text);
// Three ASCII letters and five digits; what follows them is not looked at.
BOOL IsValidUserId(const char* text);
// "..", "/E", "/EX", "//" or "/POST" (each character also full-width, the letters in either case),
// then CR, LF or the end: the lines with which the host ends a text being typed in.
BOOL IsHostEndOfTextLine(const char* line);
// "BYE", "E" or "OFF" (half- or full-width, either case) between blanks.
BOOL IsLogoffCommand(const char* line);
// "?" matches any one byte; both texts must end together.
BOOL MatchWildcard(const char* pattern, const char* text);
BOOL IsValidFileNameChar(BYTE ch);
// 1 for the bytes an address token may hold, 0 for the rest.
int GetCharClass(BYTE ch);

// ---- Transformations ----
// Without trailing blanks, tabs and full-width spaces; line ends stay.
CString TrimRightBlanks(const CString& text);
// Without the CR and LF bytes at its end, however many.
CString StripLineEnds(const CString& line);
// Blanks up to length bytes; a longer text stays as it is.
void PadRightWithSpaces(CString& text, int length);
CString ToUpperDbcs(const CString& text);
// Byte order with single-byte letters folded to upper case; texts that differ only in case are
// ordered by their bytes. -1, 0 or 1.
LONG CompareNoCaseDbcs(const char* a, const char* b);
// Every "&" doubled, for menu and control texts.
CString EscapeAmpersands(const CString& text);
// The canonical ID (three letters A-Z, five digits) of a typed one, also from full-width
// characters; the ID is written only on success.
BOOL NormalizeUserId(const char* text, CString& id);
// An 8.3 name taken from the start of the text, or the empty text.
CString MakeDosFileName(const char* text);
// Blank-separated tokens, a token in double quotes may hold blanks. The position moves past the
// token; the result is empty at the end of the line and for "".
CString GetNextToken(const char* line, int& position);
// The decimal number at text, leading blanks skipped: 0 without digits, held at INT_MAX once it
// would pass it.
int LeadingDecimal(const char* text);
// The state marks of the walk and reservation lists: "　", "◇", "◆", "×", else "？".
CString GetStateMarkText(int state);

// ---- Fixed-width record fields (no terminator when the text fills the field) ----
void CopyFixedWidth(char* field, int width, const char* text);
CString StringFromFixedWidth(const char* field, int width);
// Exactly count bytes from byte start: blanks beyond the text, and a blank for a double-byte
// character that the window would cut.
CString MidFixedWidthDbcs(const CString& text, int start, int count);

// ---- Columns and lines ----
// The display width of the first length bytes (all for -1), tab stops counted from startColumn.
int GetDisplayColumns(const char* text, int startColumn, int length, int tabWidth);
// The same bytes with every tab replaced by blanks; GetDisplayColumns bytes long.
CString ExpandTabs(const char* text, int startColumn, int length, int tabWidth);
// CR LF inserted so that no line is wider than width columns; the result stops near 32000 bytes.
CString FoldTextLines(const char* text, int width);

// ---- Quoting for replies ----
// The text with prefix before every line, lines ending in CR LF, in a moveable zero-initialised
// global memory block that the caller frees; nullptr after message 10201 when there is no memory.
// MesEditTab and WrapIncludeLines of the settings decide tabs and folding.
HGLOBAL BuildQuotedTextBlock(const char* text, const char* prefix);
// mesEditTab: tabs become blanks to multiples of mesEditTab x 4 (0 keeps them); wrapLines folds
// the lines before column 80.
HGLOBAL BuildQuotedTextBlock(const char* text, const char* prefix, int mesEditTab, BOOL wrapLines);
// The quoted text as a string; empty without memory or when it reaches 32000 bytes.
CString QuoteTextForPaste(const char* text, const char* prefix);
CString QuoteTextForPaste(const char* text, const char* prefix, int mesEditTab, BOOL wrapLines);

// The value of a hexadecimal digit of either case; -1 for any other byte.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/*
 * Tests, transforms, measures and quotes code page 932 text held in C strings, CString objects and
 * fixed-width buffers. Small helpers recognise double-byte characters, turn full-width letters and
 * digits into half-width ones and find tab stops; the public functions build their loops on them.
 * Replies are quoted in layers: the settings come from the data service host, QuoteLines builds
 * the text, BuildQuotedTextBlock moves it into global memory, and QuoteTextForPaste turns that
 * block into a string. No function keeps state between calls; GetNextToken leaves its progress in
 * the caller's position.
 */
#include "core/TextUtils.h"

#include "core/DataServiceHost.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace {
// Code page 932 codes of the full-width forms the tests below accept.
constexpr BYTE kFullWidthLead = 0x82;        // "０".."９", "Ａ".."Ｚ", "ａ".."ｚ"
constexpr BYTE kSymbolLead = 0x81;           // "　", "．", "／"
constexpr BYTE kFullWidthSpaceTrail = 0x40;  // "　"
constexpr BYTE kFullWidthPeriodTrail = 0x44; // "．"
constexpr BYTE kFullWidthSlashTrail = 0x5E;  // "／"
constexpr BYTE kFullWidthDigitFirst = 0x4F;
constexpr BYTE kFullWidthDigitLast = 0x58;
constexpr BYTE kFullWidthUpperFirst = 0x60;
constexpr BYTE kFullWidthUpperLast = 0x79;
// The lower-case codes do not follow directly on the upper-case ones (0x79, then 0x81), so each
// range needs its own test and its own base.
constexpr BYTE kFullWidthLowerFirst = 0x81;
constexpr BYTE kFullWidthLowerLast = 0x9A;

// The longest line FoldTextLines builds and the longest text QuoteTextForPaste hands out.
constexpr size_t kFoldOutputLimit = 32001;
// QuoteTextForPaste tests with "less than": 31999 bytes are still handed out, 32000 are not.
constexpr size_t kPasteLimit = 32000;
constexpr int kQuoteFoldColumn = 80;

// Plain range tests, independent of the locale. Bytes from 0x80 up fall outside both ranges,
// whether char is signed or not.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Must not be given the second byte of a double-byte character: that byte can lie in the range of
// "a" to "z", and changing it would make another character. Callers therefore rule out double-byte
// characters first.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// A lead byte that has its second byte before the terminator.
bool IsDoubleByte(const char* p)
{
    return _ismbblead(BYTE(p[0])) && p[1] != '\0';
}
// Reads the second byte only after the first has matched, so it may be called at the terminator.
bool IsFullWidthSpace(const char* p)
{
    return BYTE(p[0]) == kSymbolLead && BYTE(p[1]) == kFullWidthSpaceTrail;
}

// The half-width upper-case letter of a full-width letter ("Ａ" or "ａ"), else 0.
char FullWidthLetter(const char* p)
{
    if (BYTE(p[0]) != kFullWidthLead)
        return 0;
    const BYTE t = BYTE(p[1]);
    if (t >= kFullWidthUpperFirst && t <= kFullWidthUpperLast)
        return char('A' + (t - kFullWidthUpperFirst));
    if (t >= kFullWidthLowerFirst && t <= kFullWidthLowerLast)
        return char('A' + (t - kFullWidthLowerFirst));
    return 0;
}

// Maps by distance from the first digit: second byte 0x52 is 3 past 0x4F and gives "3". The result
// 0 means "no digit"; the digit zero comes back as the character "0".
char FullWidthDigit(const char* p)
{
    if (BYTE(p[0]) != kFullWidthLead)
        return 0;
    const BYTE t = BYTE(p[1]);
    return (t >= kFullWidthDigitFirst && t <= kFullWidthDigitLast) ? char('0' + (t - kFullWidthDigitFirst))
                                                                   : 0;
}

// One character of a host end-of-text line in its half-width upper-case form, 0x7F for any other
// double-byte character; moves p past it.
char EndOfTextUnit(const char*& p)
{
    // A lead byte directly before the terminator is not taken as a pair, so p cannot step over the
    // end of the text.
    if (IsDoubleByte(p)) {
        // 0x7F occurs in none of the end lines, so one such character is enough to make the
        // comparison fail.
        char unit = 0x7F;
        if (BYTE(p[0]) == kSymbolLead && BYTE(p[1]) == kFullWidthPeriodTrail)
            unit = '.';
        else if (BYTE(p[0]) == kSymbolLead && BYTE(p[1]) == kFullWidthSlashTrail)
            unit = '/';
        else if (char letter = FullWidthLetter(p))
            unit = letter;
        p += 2;
        return unit;
    }
    return AsciiUpper(*p++);
}

bool IsLogoffBlank(const char* p)
{
    return *p == ' ' || *p == '\t' || IsFullWidthSpace(p);
}
const char* SkipLogoffBlank(const char* p)
{
    return IsFullWidthSpace(p) ? p + 2 : p + 1;
}

// The stop is strictly to the right of column, so a tab always advances: with width 8, column 5
// gives 8 and column 8 gives 16. A width of 0 or less makes a tab one column wide.
int NextTabStop(int column, int tabWidth)
{
    if (tabWidth <= 0)
        return column + 1;
    return (column / tabWidth + 1) * tabWidth;
}

// Bytes of the character at text[i] within the first n bytes: a lead byte whose second byte lies
// beyond n (or is the terminator) counts alone.
int CharBytes(const char* text, int i, int n)
{
    return (_ismbblead(BYTE(text[i])) && i + 1 < n && text[i + 1] != '\0') ? 2 : 1;
}

// The bytes to process: a negative length means the whole text, and a length beyond the terminator
// is cut back to it.
int ByteCount(const char* text, int length)
{
    const int all = int(std::strlen(text));
    return (length < 0 || length > all) ? all : length;
}

// Built at compile time. Entries not set here stay 0, and with 256 entries each BYTE value is a
// valid index.
struct CharClassTable {
    BYTE value[256] = {};
    constexpr CharClassTable()
    {
        for (int c = '0'; c <= '9'; ++c)
            value[c] = 1;
        for (int c = 'A'; c <= 'Z'; ++c)
            value[c] = 1;
        for (int c = 'a'; c <= 'z'; ++c)
            value[c] = 1;
        for (const char* s = "!#$%&'*+-.^_`{|}~"; *s; ++s)
            value[BYTE(*s)] = 1;
    }
};
constexpr CharClassTable kCharClass;
} // namespace

// ---- Tests ----

BOOL EndsInLeadByte(const char* text, int n)
{
    if (!text)
        return FALSE;
    // The walk has to start at the beginning: a second byte can have the value of a lead byte, so
    // looking at byte n - 1 alone would not tell which it is.
    for (int i = 0; i < n && text[i] != '\0';) {
        if (!_ismbblead(BYTE(text[i]))) {
            ++i;
            continue;
        }
        if (i == n - 1)
            return TRUE;
        // The text ends before byte n - 1 is reached, so there is nothing to split.
        if (text[i + 1] == '\0')
            return FALSE;
        i += 2;
    }
    return FALSE;
}

// Looks for lead bytes alone, so a lead byte with nothing after it also gives FALSE.
BOOL HasNoDoubleByteChars(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (_ismbblead(BYTE(*p)))
            return FALSE;
    return TRUE;
}

BOOL IsBlankText(const char* text)
{
    for (const char* p = text; *p;) {
        if (*p == '\t' || *p == '\n' || *p == '\r' || *p == ' ')
            ++p;
        else if (IsFullWidthSpace(p))
            p += 2;
        else
            return FALSE;
    }
    return TRUE;
}

// The first byte that does not fit ends the test. A text that is too short fails at its
// terminator, and nothing behind that is read.
BOOL IsValidUserId(const char* text)
{
    for (int i = 0; i < 3; ++i)
        if (!IsAsciiLetter(text[i]))
            return FALSE;
    for (int i = 3; i < 8; ++i)
        if (!IsAsciiDigit(text[i]))
            return FALSE;
    return TRUE;
}

// Each character is reduced to one half-width upper-case unit and the units are compared as a
// word, so "/ｅX" becomes "/EX" and matches. Blanks are units too: "/E " does not match.
BOOL IsHostEndOfTextLine(const char* line)
{
    static const char* const kEndLines[] = {"..", "/E", "/EX", "//", "/POST"};
    constexpr size_t kLongest = 5;
    std::string word;
    for (const char* p = line; *p != '\0' && *p != '\r' && *p != '\n';) {
        // A sixth character rules out all end lines, so a long text line is left early. kLongest
        // has to grow with any longer entry in kEndLines.
        if (word.size() == kLongest)
            return FALSE;
        word += EndOfTextUnit(p);
    }
    for (const char* end : kEndLines)
        if (word == end)
            return TRUE;
    return FALSE;
}

// Skips blanks, collects letters while they belong to one of the three words, then accepts only
// blanks up to the terminator. A line end left on the text gives FALSE.
BOOL IsLogoffCommand(const char* line)
{
    const char* p = line;
    while (IsLogoffBlank(p))
        p = SkipLogoffBlank(p);
    std::string word;
    for (;;) {
        char letter = 0;
        int size = 1;
        if (IsDoubleByte(p)) {
            letter = FullWidthLetter(p);
            size = 2;
        } else {
            letter = AsciiUpper(*p);
        }
        // strchr also finds the terminator of its string, so 0 (the end of the text, or a
        // double-byte character that is no letter) must be caught first.
        if (letter == 0 || !std::strchr("BYEOF", letter))
            break;
        word += letter;
        p += size;
    }
    if (word != "BYE" && word != "E" && word != "OFF")
        return FALSE;
    while (IsLogoffBlank(p))
        p = SkipLogoffBlank(p);
    return *p == '\0';
}

BOOL MatchWildcard(const char* pattern, const char* text)
{
    for (;; ++pattern, ++text) {
        if (*pattern == '\0')
            return *text == '\0';
        if (*text == '\0')
            return FALSE;
        if (*pattern != '?' && *pattern != *text)
            return FALSE;
    }
}

// A 0 byte counts as valid and is answered before strchr, which would find its own terminator.
// Loops that rely on this test must check for the end of the text themselves, as MakeDosFileName
// does.
BOOL IsValidFileNameChar(BYTE ch)
{
    // "\\" would make a name a path into a subfolder.
    return ch == 0 || !std::strchr("\t\n\r \"(*+,/:;<=>?[\\]|", ch);
}

int GetCharClass(BYTE ch)
{
    return kCharClass.value[ch];
}

// ---- Transformations ----

BOOL BeginsWith(const CString& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    // The length is compared first, so memcmp does not read beyond the text.
    return size_t(text.GetLength()) >= n && std::memcmp(text.GetString(), prefix, n) == 0;
}

BOOL EndsWith(const CString& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    const size_t length = size_t(text.GetLength());
    return length >= n && std::memcmp(text.GetString() + length - n, suffix, n) == 0;
}

// Walks forward and notes in keep the end of the last character that is not blank: in "A B  " keep
// becomes 1, then 3, and "A B" is returned. A line end counts as text, so blanks before it stay.
CString TrimRightBlanks(const CString& text)
{
    const char* s = text;
    const int n = text.GetLength();
    int keep = 0;
    for (int i = 0; i < n;) {
        if (s[i] == ' ' || s[i] == '\t') {
            ++i;
        } else if (i + 1 < n && IsFullWidthSpace(s + i)) {
            i += 2;
        } else {
            i += CharBytes(s, i, n);
            keep = i;
        }
    }
    return text.Left(keep);
}

// Going backwards by bytes is possible here because CR and LF are not second bytes in code page
// 932.
CString StripLineEnds(const CString& line)
{
    int end = line.GetLength();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    return line.Left(end);
}

void PadRightWithSpaces(CString& text, int length)
{
    if (text.GetLength() < length)
        text += CString(' ', length - text.GetLength());
}

CString ToUpperDbcs(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

// The first pass compares with single-byte letters folded; only when it finds no difference does
// strcmp decide. "abc" and "ABD" differ at the third letter (-1), while "abc" and "ABC" reach
// strcmp and give 1.
LONG CompareNoCaseDbcs(const char* a, const char* b)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(a);
    const BYTE* q = reinterpret_cast<const BYTE*>(b);
    // While the texts agree both stand on the same kind of byte, so one flag serves both.
    bool trail = false;
    for (;; ++p, ++q) {
        BYTE c1 = *p;
        BYTE c2 = *q;
        // A second byte is compared as it stands. Folded, 0x83 0x61 and 0x83 0x41 would pass for
        // the same character in two cases.
        if (!trail) {
            c1 = BYTE(AsciiUpper(char(c1)));
            c2 = BYTE(AsciiUpper(char(c2)));
        }
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
        if (c1 == 0)
            break;
        // A byte that was itself a second byte cannot start a new character, whatever its value.
        trail = !trail && _ismbblead(*p);
    }
    const int exact = std::strcmp(a, b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

CString EscapeAmpersands(const CString& text)
{
    std::string out;
    const char* s = text;
    const int n = text.GetLength();
    for (int i = 0; i < n;) {
        const int size = CharBytes(s, i, n);
        // Only a single-byte "&" is doubled; double-byte characters are copied whole.
        if (size == 1 && s[i] == '&')
            out += '&';
        out.append(s + i, size_t(size));
        i += size;
    }
    return CString(std::move(out));
}

// Converts first and checks the pattern afterwards: "ａｂｃ１２３４５" becomes "ABC12345". Unlike
// IsValidUserId it allows nothing after the eighth character, not even a blank.
BOOL NormalizeUserId(const char* text, CString& id)
{
    constexpr size_t kIdLength = 8;
    std::string result;
    for (const char* p = text; *p;) {
        char ch;
        if (IsDoubleByte(p)) {
            ch = FullWidthDigit(p);
            if (ch == 0)
                ch = FullWidthLetter(p);
            if (ch == 0)
                return FALSE;
            p += 2;
        } else {
            ch = AsciiUpper(*p++);
        }
        // Tested before appending, so a ninth character ends the conversion at once.
        if (result.size() == kIdLength)
            return FALSE;
        result += ch;
    }
    if (result.size() != kIdLength)
        return FALSE;
    for (size_t i = 0; i < kIdLength; ++i)
        if (i < 3 ? !(result[i] >= 'A' && result[i] <= 'Z') : !IsAsciiDigit(result[i]))
            return FALSE;
    id = CString(std::move(result));
    return TRUE;
}

// Blanks are accepted only between the base and the period: "AB .TXT" gives "AB.TXT", but "A
// B.TXT" gives the empty text because a character follows a blank.
CString MakeDosFileName(const char* text)
{
    constexpr size_t kMaxBase = 8;
    constexpr size_t kMaxExtension = 3;
    std::string base;
    bool blankSeen = false;
    const char* p = text;
    for (;;) {
        const BYTE c = BYTE(*p);
        if (c == 0)
            return CString(); // no extension
        if (c == ' ') {
            blankSeen = true;
            ++p;
        } else if (IsFullWidthSpace(p)) {
            blankSeen = true;
            p += 2;
        } else if (c == '.') {
            ++p;
            break;
        } else if (_ismbblead(c)) {
            // A pair is copied without the test for valid characters, as its second byte may equal
            // a forbidden one such as "\\".
            if (blankSeen || p[1] == '\0')
                return CString();
            base.append(p, 2);
            p += 2;
        } else {
            if (blankSeen || !IsValidFileNameChar(c))
                return CString();
            base += char(c);
            ++p;
        }
    }
    // Lengths count bytes, so the base holds at most four double-byte characters.
    if (base.empty() || base.size() > kMaxBase)
        return CString();
    std::string extension;
    // The extension ends at the first byte that cannot belong to it and the rest is ignored:
    // "A.TXT etc" gives "A.TXT". "A.TEXT" is refused, not shortened.
    for (; *p && !_ismbblead(BYTE(*p)) && *p != '.' && IsValidFileNameChar(BYTE(*p)); ++p)
        extension += *p;
    if (extension.empty() || extension.size() > kMaxExtension)
        return CString();
    return CString(base + "." + extension);
}

// For the line "\"A B\" C" and position 0 the token is "A B" and position becomes 5; the next call
// gives "C" and 7. A quote inside an unquoted token is an ordinary character, and a token without
// its closing quote runs to the end of the line.
CString GetNextToken(const char* line, int& position)
{
    const int length = int(std::strlen(line));
    // A position outside the line is brought back to its start or end before it is used.
    const char* p = line + std::clamp(position, 0, length);
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start;
    const char* end;
    if (*p == '"') {
        start = ++p;
        while (*p && *p != '"')
            p = _tcsinc(p);
        end = p;
        if (*p == '"')
            ++p;
    } else {
        start = p;
        while (*p && *p != ' ' && *p != '\t')
            p = _tcsinc(p);
        end = p;
    }
    position = int(p - line);
    return CString(start, int(end - start));
}

int LeadingDecimal(const char* text)
{
    while (*text == ' ')
        ++text;
    int number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        // Tests before multiplying, so the int cannot overflow: 214748364 followed by 7 gives
        // INT_MAX exactly, followed by 8 it is held there. Once held, further digits leave it
        // unchanged.
        number = number > (INT_MAX - digit) / 10 ? INT_MAX : number * 10 + digit;
    }
    return number;
}

CString GetStateMarkText(int state)
{
    switch (state) {
    case 0:
        return "　";
    case 1:
        return "◇";
    case 2:
        return "◆";
    case 3:
        return "×";
    default:
        return "？";
    }
}

// ---- Fixed-width record fields ----

void CopyFixedWidth(char* field, int width, const char* text)
{
    int n = 0;
    while (n < width && text[n] != '\0')
        ++n;
    // The cut is made by bytes: a text that fills the field has no terminator, and the rest of a
    // shorter one's field is zeroed so that no old bytes stay in the record.
    std::memcpy(field, text, size_t(n));
    if (n < width)
        std::memset(field + n, 0, size_t(width - n));
}

// The last byte decides: after CopyFixedWidth it is 0 for any shorter text, which then ends at its
// terminator. Otherwise the whole width is taken, as no terminator can be relied on.
CString StringFromFixedWidth(const char* field, int width)
{
    if (width <= 0)
        return CString();
    if (field[width - 1] == '\0')
        return CString(field);
    return CString(field, width);
}

CString MidFixedWidthDbcs(const CString& text, int start, int count)
{
    std::string out;
    const char* s = text;
    const int n = text.GetLength();
    // The loop is driven by the output size, so the result has exactly count bytes; a start beyond
    // the text gives blanks only, a negative one counts as 0.
    for (int i = std::max(start, 0); int(out.size()) < count;) {
        if (i >= n) {
            out += ' ';
            ++i;
        } else if (_ismbblead(BYTE(s[i]))) {
            // A character cut by the window, or by the end of the text, shows as a blank.
            if (i + 1 >= n || int(out.size()) + 2 > count) {
                // For "A" followed by a double-byte character and a count of 2, one byte is left
                // after "A", so the result is "A" and a blank.
                out += ' ';
                i += 2;
            } else {
                out.append(s + i, 2);
                i += 2;
            }
        } else {
            out += s[i++];
        }
    }
    return CString(std::move(out));
}

// ---- Columns and lines ----

int GetDisplayColumns(const char* text, int startColumn, int length, int tabWidth)
{
    const int n = ByteCount(text, length);
    int column = startColumn;
    for (int i = 0; i < n;) {
        if (text[i] == '\t') {
            column = NextTabStop(column, tabWidth);
            ++i;
        } else {
            const int size = CharBytes(text, i, n);
            column += size;
            i += size;
        }
    }
    // Relative to startColumn: "a\tb" with tab width 8 takes 9 columns from column 0, but only 5
    // from column 4 (5, 8, 9).
    return column - startColumn;
}

// Steps through the text exactly as GetDisplayColumns does, and the two must stay in step for the
// lengths to agree. "a\tb" from column 4 with tab width 8 becomes "a", three blanks and "b".
CString ExpandTabs(const char* text, int startColumn, int length, int tabWidth)
{
    const int n = ByteCount(text, length);
    std::string out;
    int column = startColumn;
    for (int i = 0; i < n;) {
        if (text[i] == '\t') {
            const int stop = NextTabStop(column, tabWidth);
            out.append(size_t(stop - column), ' ');
            column = stop;
            ++i;
        } else {
            const int size = CharBytes(text, i, n);
            out.append(text + i, size_t(size));
            column += size;
            i += size;
        }
    }
    return CString(std::move(out));
}

CString FoldTextLines(const char* text, int width)
{
    std::string out;
    int column = 0;
    // A line that holds nothing yet is never broken, even when one character is wider than it.
    auto breakBefore = [&](int needed) {
        // With width 4, "abcde" becomes "abcd", CR LF, "e": the fifth character would make 4 + 1
        // columns.
        if (column > 0 && column + needed > width) {
            out += "\r\n";
            column = 0;
        }
    };
    // The limit is tested before each character, so the last one, with a line break before it, can
    // carry the result a few bytes past it.
    for (const char* p = text; *p && out.size() < kFoldOutputLimit;) {
        if (*p == '\r') {
            out += *p++;
        } else if (*p == '\n') {
            out += *p++;
            column = 0;
        } else if (*p == '\t') {
            if (column > 0 && column >= width) {
                out += "\r\n";
                column = 0;
            }
            // The tab itself is copied; only the column count moves on, to the next multiple of 8.
            out += *p++;
            column = NextTabStop(column, 8);
        } else {
            const int size = IsDoubleByte(p) ? 2 : 1;
            breakBefore(size);
            out.append(p, size_t(size));
            column += size;
            p += size;
        }
    }
    return CString(std::move(out));
}

// ---- Quoting for replies ----

namespace {
// Writes the prefix when the first character of a line arrives, so an empty line gets it too,
// while an empty text gives an empty result.
std::string QuoteLines(const char* text, const char* prefix, int mesEditTab, BOOL wrapLines)
{
    // A setting of 2 gives stops every 8 columns; 0 or less keeps the tabs.
    const int tabWidth = std::max(mesEditTab, 0) * 4;
    const int prefixColumns = int(std::strlen(prefix));
    std::string out;
    int column = 0;
    bool lineOpen = false;    // the prefix of the current output line is written
    bool lineHasText = false; // something follows it
    auto startLine = [&] {
        out += prefix;
        column = prefixColumns;
        lineOpen = true;
        lineHasText = false;
    };
    // A line that holds only the prefix is not ended again: a long prefix must not loop.
    auto endLineFirst = [&] {
        if (lineHasText) {
            out += "\r\n";
            startLine();
        }
    };
    for (const char* p = text; *p;) {
        if (!lineOpen)
            startLine();
        if (*p == '\n') {
            out += *p++;
            lineOpen = false;
        } else if (*p == '\r') {
            out += *p++;
        } else if (*p == '\t') {
            if (tabWidth > 0) {
                // A tab that ends exactly at column 80 stays on the line when written as blanks; a
                // kept tab that would reach 80 moves to the next line.
                if (wrapLines && NextTabStop(column, tabWidth) > kQuoteFoldColumn)
                    endLineFirst();
                // Computed again, because endLineFirst may have started a new line and changed the
                // column.
                const int stop = NextTabStop(column, tabWidth);
                out.append(size_t(stop - column), ' ');
                column = stop;
            } else {
                if (wrapLines && NextTabStop(column, 8) >= kQuoteFoldColumn)
                    endLineFirst();
                out += '\t';
                column = NextTabStop(column, 8);
            }
            ++p;
            lineHasText = true;
        } else {
            const int size = IsDoubleByte(p) ? 2 : 1;
            // A character may end at column 79 at most: at column 78 a single-byte one still fits,
            // a double-byte one starts a new line.
            if (wrapLines && column + size >= kQuoteFoldColumn)
                endLineFirst();
            out.append(p, size_t(size));
            column += size;
            p += size;
            lineHasText = true;
        }
    }
    // A last line without its own line end is closed here; one that ended in "\n" has already
    // cleared lineOpen.
    if (lineOpen)
        out += "\r\n";
    return out;
}

// Sets both values before asking, so without a host the tabs are kept and nothing is folded.
void QuoteSettings(int& mesEditTab, BOOL& wrapLines)
{
    mesEditTab = 0;
    wrapLines = FALSE;
    if (const IDataServiceHost* host = GetDataServiceHost())
        host->GetQuoteSettings(mesEditTab, wrapLines);
}
} // namespace

HGLOBAL BuildQuotedTextBlock(const char* text, const char* prefix, int mesEditTab, BOOL wrapLines)
{
    HGLOBAL block = nullptr;
    // Running out of memory while building the string and a failed GlobalAlloc both end in the one
    // message below.
    try {
        const std::string quoted = QuoteLines(text, prefix, mesEditTab, wrapLines);
        // GHND zeroes the block, so the extra byte is the terminator and only the text itself is
        // copied.
        block = GlobalAlloc(GHND, quoted.size() + 1);
        if (block) {
            std::memcpy(GlobalLock(block), quoted.c_str(), quoted.size());
            GlobalUnlock(block);
        }
    } catch (const std::bad_alloc&) {
        block = nullptr;
    }
    if (!block)
        AfxMessageBox(IDS_10201);
    return block;
}

HGLOBAL BuildQuotedTextBlock(const char* text, const char* prefix)
{
    int mesEditTab;
    BOOL wrapLines;
    QuoteSettings(mesEditTab, wrapLines);
    return BuildQuotedTextBlock(text, prefix, mesEditTab, wrapLines);
}

// A failed allocation has already been reported by BuildQuotedTextBlock; a text that is too long
// comes back empty without a message.
CString QuoteTextForPaste(const char* text, const char* prefix, int mesEditTab, BOOL wrapLines)
{
    HGLOBAL block = BuildQuotedTextBlock(text, prefix, mesEditTab, wrapLines);
    if (!block)
        return CString();
    const char* quoted = static_cast<const char*>(GlobalLock(block));
    // GlobalSize may be larger than the size asked for, so it only bounds the search for the
    // terminator.
    const size_t length = strnlen(quoted, GlobalSize(block));
    CString result;
    if (length < kPasteLimit)
        result = CString(quoted, int(length));
    // The block belongs to this function and is released in either case; result holds its own copy
    // of the text.
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

CString QuoteTextForPaste(const char* text, const char* prefix)
{
    int mesEditTab;
    BOOL wrapLines;
    QuoteSettings(mesEditTab, wrapLines);
    return QuoteTextForPaste(text, prefix, mesEditTab, wrapLines);
}

/*
 * Turns values into text and back, mostly with one function for each direction. Stamps, six-digit
 * dates and number ranges are checked digit by digit, while the colour, amount and attachment
 * readers leave their numbers to AtoiWin32. List readers clear their output first and then fill it
 * from left to right. Only CStampTimes keeps results between calls, in its own table of days;
 * GetNextNumberRange leaves its progress in the caller's position.
 */
#include "core/Conversions.h"

#include "platform/base/Mbcs.h"
#include "platform/base/NumberParse.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr int kStampLength = 14;
constexpr int kFirstStampYear = 1980;
constexpr int kLastStampYear = 2035;
constexpr int kCenturyPivot = 80; // a two-digit year below it is 20YY

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The callers check beforehand that all count characters are digits.
int DigitsValue(const char* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// The decimal number at p, blanks before it skipped; FALSE without digits. A value beyond 16 bits
// reads 0, as a non-number does: article numbers are 16-bit.
bool ReadRangeNumber(const char*& p, UINT& value)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!IsAsciiDigit(*p)) {
        value = 0;
        return false;
    }
    std::uint64_t n = 0;
    // Held at 0x10000 after each digit, so that a long run of digits cannot wrap back into the
    // 16-bit range: 65535 is kept, 65536 and 99999999 both read 0.
    for (; IsAsciiDigit(*p); ++p)
        n = std::min<std::uint64_t>(n * 10 + std::uint64_t(*p - '0'), 0x10000);
    value = n > 0xFFFF ? 0 : UINT(n);
    return true;
}

// An item "a" or "a-b"; TRUE when its first number has digits.
bool ReadRangeItem(const char*& p, UINT& first, UINT& last)
{
    const bool hasDigits = ReadRangeNumber(p, first);
    last = first;
    if (hasDigits && *p == '-') {
        ++p;
        // "5-" leaves last at 0, which NormalizeNumberRanges refuses and GetNextNumberRange hands
        // on to its caller.
        ReadRangeNumber(p, last);
    }
    return hasDigits;
}

constexpr char kAlphabetA[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kAlphabetK[] = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
constexpr int kA = sizeof(kAlphabetA) - 1;
constexpr int kK = sizeof(kAlphabetK) - 1;
static_assert(kA == 36 && kK == 46, "the half-width katakana are one byte each in code page 932");
constexpr int kBlockAA = kA * kA;
constexpr int kBlockAK = kA * kK;
constexpr int kBlockKA = kK * kA;
constexpr int kBlockKK = kK * kK;

int AlphabetPosition(const char* alphabet, char ch)
{
    // strchr would find the terminator when asked for a zero character, so that one is ruled out
    // first.
    const char* at = ch ? std::strchr(alphabet, ch) : nullptr;
    return at ? int(at - alphabet) : -1;
}

CString TwoChars(char first, char second)
{
    const char code[] = {first, second, '\0'};
    return CString(code);
}
} // namespace

// ---- Times and dates ----

CString FormatTimeStamp14(const CTime& time)
{
    CString text;
    text.Format("%04d%02d%02d%02d%02d%02d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
                time.GetMinute(), time.GetSecond());
    return text;
}

namespace {

struct StampFields {
    int year, month, day, hour, minute, second;
};

bool ReadStamp(const CString& text, StampFields& f)
{
    // A longer text is accepted; only its first 14 characters are read.
    if (text.GetLength() < kStampLength)
        return false;
    const char* s = text;
    for (int i = 0; i < kStampLength; ++i)
        if (!IsAsciiDigit(s[i]))
            return false;
    f = {DigitsValue(s, 4),     DigitsValue(s + 4, 2),  DigitsValue(s + 6, 2),
         DigitsValue(s + 8, 2), DigitsValue(s + 10, 2), DigitsValue(s + 12, 2)};
    return f.year >= kFirstStampYear && f.year <= kLastStampYear && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= 31 && f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

} // namespace

CTime ParseTimeStamp14(const CString& text)
{
    // The fallback is converted first whatever the text: the conversion takes a time that a clock
    // change makes twice with the offset of its last call, and stamps have always been read so.
    const CTime fallback(1987, 1, 1, 0, 0, 0);
    StampFields f;
    if (!ReadStamp(text, f))
        return fallback;
    return CTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// Looks the stamp's day up in m_days, converts that day's midnight on a miss, and adds the time of
// day as seconds.
CTime CStampTimes::Parse(const CString& text)
{
    StampFields f;
    if (!ReadStamp(text, f))
        return CTime(1987, 1, 1, 0, 0, 0);
    // Counting 12 months of 31 days gives each valid date its own key. 1996-02-01 gives (1996 * 12
    // + 1) * 31 = 742543, which is slot 143 of 512. Neighbouring days take neighbouring slots; of
    // two days that share a slot, the later one read replaces the other, so the key must be
    // compared.
    const int key = (f.year * 12 + f.month - 1) * 31 + f.day - 1;
    Day& day = m_days[size_t(key) % kDays];
    if (day.key != key) {
        const std::int64_t midnight = CTime(f.year, f.month, f.day, 0, 0, 0).GetTime();
        const std::int64_t next = CTime(f.year, f.month, f.day + 1, 0, 0, 0).GetTime();
        // A day of 23 or 25 hours is marked not plain, because seconds added to its midnight would
        // miss the clock time after the change.
        day = {key, next - midnight == 24 * 3600, midnight};
    }
    // The full conversion, with its fixed first step, decides here which of two equal clock times
    // is meant.
    if (!day.plain)
        return ParseTimeStamp14(text);
    return CTime(day.midnight + f.hour * 3600 + f.minute * 60 + f.second);
}

CString FormatDate6(const CTime& time)
{
    CString text;
    text.Format("%02d%02d%02d", time.GetYear() % 100, time.GetMonth(), time.GetDay());
    return text;
}

CString FormatDateSlashed(const CTime& time)
{
    CString text;
    text.Format("%02d/%02d/%02d", time.GetYear() % 100, time.GetMonth(), time.GetDay());
    return text;
}

BOOL IsValidDate6(const char* text)
{
    if (std::strlen(text) != 6)
        return FALSE;
    for (int i = 0; i < 6; ++i)
        if (!IsAsciiDigit(text[i]))
            return FALSE;
    const int month = DigitsValue(text + 2, 2);
    const int day = DigitsValue(text + 4, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

CTime ParseDateYYMMDD(const char* text)
{
    const CString date(text);
    const int yy = AtoiWin32(date.Mid(0, 2));
    const int month = AtoiWin32(date.Mid(2, 2));
    const int day = AtoiWin32(date.Mid(4, 2));
    return CTime(yy < kCenturyPivot ? 2000 + yy : 1900 + yy, month, day, 0, 0, 0);
}

// ---- Numbers ----

CString ULongToString(DWORD n)
{
    CString text;
    text.Format("%lu", n);
    return text;
}

UINT StringToInt(const char* text)
{
    return StrToUL32(text);
}

LONG ParseNumberWithCommas(const char* text)
{
    CString digits(text);
    // Commas are dropped wherever they stand, so the grouping is not checked: "1,234" and "12,34"
    // both read 1234.
    digits.Remove(',');
    return AtoiWin32(digits);
}

void AppendNumberRange(CString& list, UINT first, UINT last)
{
    if (!list.IsEmpty())
        list += ',';
    if (first == last)
        list.AppendFormat("%u", first);
    else
        list.AppendFormat("%u-%u", first, last);
}

// Rewrites the list in its plain form. The comma between items is optional and blanks before a
// number vanish, so "3 5-7" becomes "3,5-7". An empty text and a trailing comma are accepted, but
// a trailing blank starts an item without digits and gives FALSE. Ranges are neither sorted nor
// merged.
BOOL NormalizeNumberRanges(const char* text, CString& out)
{
    out.Empty();
    for (const char* p = text; *p;) {
        UINT first;
        UINT last;
        ReadRangeItem(p, first, last);
        if (first == 0 || last == 0)
            return FALSE;
        AppendNumberRange(out, first, last);
        if (*p == ',')
            ++p;
    }
    return TRUE;
}

// Called in a loop with position starting at 0. "3,5-7" gives 3 to 3 and moves to 2, then gives 5
// to 7 and moves to 5, then ends. On FALSE the position and both numbers are left as they were. A
// number beyond 16 bits still has digits, so it comes back as 0 and the loop goes on.
BOOL GetNextNumberRange(const char* list, int& position, WORD& first, WORD& last)
{
    const int length = int(std::strlen(list));
    // A position outside the list is brought to its nearest end before it is used as an offset.
    const char* p = list + std::clamp(position, 0, length);
    UINT a;
    UINT b;
    // Where no number stands the list is taken as ended: a caller's loop must not stand still.
    if (*p == '\0' || !ReadRangeItem(p, a, b))
        return FALSE;
    first = WORD(a);
    last = WORD(b);
    if (*p == ',')
        ++p;
    position = int(p - list);
    return TRUE;
}

// ---- Colours ----

CString FormatRgb(COLORREF color)
{
    CString text;
    text.Format("%d,%d,%d", int(GetRValue(color)), int(GetGValue(color)), int(GetBValue(color)));
    return text;
}

COLORREF ParseRgb(const CString& text)
{
    const int firstComma = text.Find(',');
    if (firstComma < 0)
        return RGB(0, 0, 0);
    const int red = AtoiWin32(text.Left(firstComma));
    const int secondComma = text.Find(',', firstComma + 1);
    // With a single comma only red counts: "255,128" gives 255,0,0.
    if (secondComma < 0)
        return RGB(red, 0, 0);
    const int green = AtoiWin32(text.Mid(firstComma + 1, secondComma - firstComma - 1));
    const int blue = AtoiWin32(text.Mid(secondComma + 1));
    return RGB(red, green, blue);
}

BOOL ParseColorQuad(const CString& text, COLORREF& text_, COLORREF& back, COLORREF& selText,
                    COLORREF& selBack)
{
    COLORREF* const colors[] = {&text_, &back, &selText};
    int start = 0;
    // Each of these three must end at a ";", while selBack takes all that follows the third. If
    // nothing follows, it is black.
    for (COLORREF* color : colors) {
        const int semicolon = text.Find(';', start);
        if (semicolon < 0)
            return FALSE;
        *color = ParseRgb(text.Mid(start, semicolon - start));
        start = semicolon + 1;
    }
    selBack = ParseRgb(text.Mid(start));
    return TRUE;
}

// ---- Lists ----

CString JoinWithCommas(const CStringList& list)
{
    CString text;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // Asked before GetNext moves pos on. It goes by position and not by the text being empty,
        // so that an empty first item still gets its comma.
        const bool first = pos == list.GetHeadPosition();
        if (!first)
            text += ',';
        text += list.GetNext(pos);
    }
    return text;
}

void SplitCommaList(const CString& text, CStringList& list)
{
    list.RemoveAll();
    CString rest = text;
    while (!rest.IsEmpty()) {
        const int comma = rest.Find(',');
        // Find gives -1 for no comma and 0 for a leading one, and both end the split: "a,,b" gives
        // "a" and ",b".
        if (comma <= 0) {
            list.AddTail(rest);
            break;
        }
        list.AddTail(rest.Left(comma));
        rest = rest.Mid(comma + 1);
    }
}

void SplitTabList(const CString& text, CStringList& list)
{
    list.RemoveAll();
    CString rest = text;
    // The item is added before the rest is tested, so an empty text gives one empty item. Empty
    // items in the middle are kept: tabs in a row yield one for each gap.
    for (;;) {
        const int tab = rest.Find('\t');
        if (tab < 0) {
            list.AddTail(rest);
            break;
        }
        list.AddTail(rest.Left(tab));
        rest = rest.Mid(tab + 1);
        if (rest.IsEmpty())
            break;
    }
}

void InsertSortedUnique(CStringList& list, const CString& text)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos past the item it returns, so the place to insert before is remembered
        // here.
        const POSITION at = pos;
        const int order = list.GetNext(pos).CompareNoCase(text);
        // Texts that differ only in case count as duplicates, and the spelling already in the list
        // stays.
        if (order == 0)
            return;
        if (order > 0) {
            list.InsertBefore(at, text);
            return;
        }
    }
    list.AddTail(text);
}

CString FormatCsvFields5(const CString& field1, const CString& field2, const CString& field3,
                         const CString& field4, const CString& field5)
{
    const CString* const fields[] = {&field1, &field2, &field3, &field4, &field5};
    std::string line;
    for (const CString* field : fields) {
        const std::string& text = field->str();
        // True for an empty text as well as for blanks. A field left out leaves no gap, so fields
        // 1 and 3 alone are read back by ParseCsvFields5 as fields 1 and 2.
        if (text.find_first_not_of(' ') == std::string::npos)
            continue;
        if (!line.empty())
            line += ',';
        line += '"';
        // Single bytes will do here: the second byte of a Shift-JIS character is 0x40 or above and
        // can never be a quote, 0x22.
        for (char ch : text) {
            if (ch == '"')
                line += '"';
            line += ch;
        }
        line += '"';
    }
    return CString(std::move(line));
}

BOOL ParseCsvFields5(const char* line, CString& field1, CString& field2, CString& field3, CString& field4,
                     CString& field5)
{
    CString* const fields[] = {&field1, &field2, &field3, &field4, &field5};
    for (CString* field : fields)
        field->Empty();
    int count = 0;
    for (const char* p = line;;) {
        // Blanks, tabs and commas in any number separate fields, so two commas in a row do not
        // make an empty field.
        while (*p == ' ' || *p == '\t' || *p == ',')
            ++p;
        if (*p == '\0')
            return TRUE;
        if (*p != '"' || count == int(std::size(fields)))
            return FALSE;
        ++p;
        std::string value;
        for (;;) {
            if (*p == '\0')
                return FALSE; // the closing quote is missing
            if (*p == '"') {
                // A quote followed by another stands for one quote in the value; a quote followed
                // by anything else closes the field.
                if (p[1] != '"')
                    break;
                value += '"';
                p += 2;
            } else {
                // Steps over a double-byte character as a whole, so its second byte is not
                // examined by itself.
                const char* next = _tcsinc(p);
                value.append(p, size_t(next - p));
                p = next;
            }
        }
        ++p;
        *fields[count++] = CString(std::move(value));
    }
}

// Word W, number 2 and names a and b give W/2 "a","b", which ParseAttachmentSpec takes apart
// again. Number 0 writes no slash, and a missing slash is read back as 0.
CString FormatAttachmentSpec(const CString& word, int number, const CStringArray& names)
{
    CString line = word;
    if (number != 0)
        line.AppendFormat("/%d", number);
    line += ' ';
    for (int i = 0; i < names.GetSize(); ++i) {
        if (i > 0)
            line += ',';
        line += '"' + names[i] + '"';
    }
    return line;
}

void ParseAttachmentSpec(const char* line, CString& word, int& number, CStringArray& names)
{
    word.Empty();
    number = 0;
    names.RemoveAll();
    const CString spec(line);
    const int blank = spec.Find(' ');
    // The blank is required: without one the word stays empty too, even if the line holds text.
    if (blank < 0)
        return;
    word = spec.Left(blank);
    const int slash = word.Find('/');
    if (slash >= 0) {
        number = AtoiWin32(word.Mid(slash + 1));
        word = word.Left(slash);
    }
    // The offset found in the copy holds for line as well, as both have the same text up to the
    // blank. The list ends at the first thing that is not a quoted name directly after a comma.
    for (const char* p = line + blank + 1; *p == '"';) {
        const char* start = ++p;
        while (*p && *p != '"')
            p = _tcsinc(p);
        if (*p != '"')
            break; // a name without its closing quote is cut off: not taken
        // An empty pair of quotes adds no name, but reading goes on behind it.
        if (p > start)
            names.Add(CString(start, int(p - start)));
        ++p;
        if (*p != ',')
            break;
        ++p;
    }
}

// ---- Two-character codes ----

int GetTwoCharCodeCount()
{
    // 1296 + 1656 + 1656 + 2116 = 6724 codes, so the valid indexes run from 0 to 6723.
    return kBlockAA + kBlockAK + kBlockKA + kBlockKK;
}

// Takes off the size of each block that the index lies beyond; the rest, divided by the size of
// the second character's alphabet, gives both positions. 1300 is 4 in the second block, so the
// code is "0ｵ".
CString TwoCharCodeFromIndex(int index)
{
    if (index < 0)
        return CString();
    int j = index;
    if (j < kBlockAA)
        return TwoChars(kAlphabetA[j / kA], kAlphabetA[j % kA]);
    j -= kBlockAA;
    if (j < kBlockAK)
        return TwoChars(kAlphabetA[j / kK], kAlphabetK[j % kK]);
    j -= kBlockAK;
    if (j < kBlockKA)
        return TwoChars(kAlphabetK[j / kA], kAlphabetA[j % kA]);
    j -= kBlockKA;
    if (j < kBlockKK)
        return TwoChars(kAlphabetK[j / kK], kAlphabetK[j % kK]);
    return CString();
}

// The inverse of TwoCharCodeFromIndex: "0ｵ" has positions 0 and 4 and gives 1296 + 0 * 46 + 4 =
// 1300. Characters after the second are ignored, and lower-case letters are in neither alphabet.
// The block order must stay the same in both functions, or codes and indexes no longer match.
int TwoCharCodeToIndex(const char* code)
{
    if (!code || code[0] == '\0' || code[1] == '\0')
        return -1;
    const int a0 = AlphabetPosition(kAlphabetA, code[0]);
    const int a1 = AlphabetPosition(kAlphabetA, code[1]);
    const int k0 = AlphabetPosition(kAlphabetK, code[0]);
    const int k1 = AlphabetPosition(kAlphabetK, code[1]);
    if (a0 >= 0 && a1 >= 0)
        return a0 * kA + a1;
    if (a0 >= 0 && k1 >= 0)
        return kBlockAA + a0 * kK + k1;
    if (k0 >= 0 && a1 >= 0)
        return kBlockAA + kBlockAK + k0 * kA + a1;
    if (k0 >= 0 && k1 >= 0)
        return kBlockAA + kBlockAK + kBlockKA + k0 * kK + k1;
    return -1;
}

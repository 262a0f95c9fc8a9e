// Feeds the text parsers of core/TextUtils and core/Conversions with host, settings and list texts:
// the first byte picks the parser, the rest is the text. Where a parser promises a round trip or a
// fixed point (normalised number ranges, time stamps, two-character codes, tokens that move on),
// the target checks it.
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "platform/base/GlobalMemory.h"
#include "tests/fuzz/FuzzSupport.h"
#include <string>

namespace {

// The first call's result is ignored on purpose of the check below: whatever text it leaves in
// out, even for input it refuses, must normalise to itself.
void NumberRanges(const char* text)
{
    CString out;
    NormalizeNumberRanges(text, out);
    // The normal form is its own normal form, and its items read back one by one.
    CString again;
    // A refusal of the normal form fails just as a changed text does.
    if (!NormalizeNumberRanges(out, again) || again != out)
        fuzz::Fail("number ranges are not a fixed point", out.str() + " -> " + again.str());
    int position = 0;
    WORD first = 0;
    WORD last = 0;
    // The walk reads the raw text, not the normal form, so unsorted or malformed items must also
    // move the position off the start.
    while (GetNextNumberRange(text, position, first, last)) {
        if (position <= 0)
            fuzz::Fail("GetNextNumberRange stood still");
    }
}

// Walks the line token by token until an empty token is returned at the terminating NUL. Empty
// tokens before that are allowed as long as the position moves on.
void Tokens(const char* text)
{
    const int length = int(std::char_traits<char>::length(text));
    for (int position = 0;;) {
        const int before = position;
        const BOOL empty = GetNextToken(text, position).IsEmpty();
        // This bound comes before the read of text[position] below, which it keeps within the
        // string and its NUL.
        if (position < before || position > length)
            fuzz::Fail("GetNextToken left the line", text);
        if (empty && text[position] == '\0')
            break;
        if (position == before)
            fuzz::Fail("GetNextToken stood still", text);
    }
}

// The round trip starts from the parsed time, not from the text, so input that is no proper stamp
// is held only to what its parsed value formats to.
void TimeStamp(const char* text)
{
    const CTime time = ParseTimeStamp14(text);
    const CString stamp = FormatTimeStamp14(time);
    if (ParseTimeStamp14(stamp) != time)
        fuzz::Fail("a formatted time stamp reads back differently", stamp.str());
    if (IsValidDate6(text))
        FormatDate6(ParseDateYYMMDD(text));
}

void Csv(const char* text)
{
    CString f[5];
    ParseCsvFields5(text, f[0], f[1], f[2], f[3], f[4]);
    FormatCsvFields5(f[0], f[1], f[2], f[3], f[4]);
    CString word;
    int number = 0;
    CStringArray names;
    ParseAttachmentSpec(text, word, number, names);
}

void Lists(const char* text)
{
    CStringList list;
    SplitCommaList(text, list);
    JoinWithCommas(list);
    CStringList tabs;
    SplitTabList(text, tabs);
    CStringList sorted;
    // GetNext moves pos on and sets it to null after the last item, which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        InsertSortedUnique(sorted, list.GetNext(pos));
    COLORREF c[4];
    ParseColorQuad(text, c[0], c[1], c[2], c[3]);
    ParseRgb(text);
    ParseNumberWithCommas(text);
    StringToInt(text);
}

// A negative index means the text is no code. The comparison is between indexes, so the code made
// from the index may be spelled differently from the input.
void Codes(const char* text)
{
    const int index = TwoCharCodeToIndex(text);
    if (index >= 0) {
        const CString code = TwoCharCodeFromIndex(index);
        if (TwoCharCodeToIndex(code) != index)
            fuzz::Fail("a two-character code reads back differently", code.str());
    }
}

void Tests(const char* text)
{
    IsBlankText(text);
    IsValidUserId(text);
    IsHostEndOfTextLine(text);
    IsLogoffCommand(text);
    HasNoDoubleByteChars(text);
    CString id;
    if (NormalizeUserId(text, id) && !IsValidUserId(id))
        fuzz::Fail("a normalised user ID is not valid", id.str());
    MakeDosFileName(text);
    CompareNoCaseDbcs(text, "abc");
    ToUpperDbcs(text);
    TrimRightBlanks(text);
    EscapeAmpersands(text);
    const int n = int(std::char_traits<char>::length(text));
    EndsInLeadByte(text, n);
    // The start may fall inside a double-byte character. A text of 9 bytes asks for 3 and 5; an
    // empty one for 0 and 1, so the last argument is never zero.
    MidFixedWidthDbcs(text, n / 3, n / 2 + 1);
}

void Columns(fuzz::CInput& input)
{
    // The added 1 keeps the tab width within 1 to 16 and the fold width within 1 to 120, never
    // zero. Bytes 7, 0 and 79 give tab width 8, start column 0 and fold width 80.
    const int tabWidth = 1 + input.TakeByte() % 16;
    const int startColumn = input.TakeByte() % 80;
    const int width = 1 + input.TakeByte() % 120;
    const std::string text = input.TakeRest();
    const int columns = GetDisplayColumns(text.c_str(), startColumn, -1, tabWidth);
    // Both calls need the same start column, since a tab's width depends on the column where it
    // begins.
    const CString expanded = ExpandTabs(text.c_str(), startColumn, -1, tabWidth);
    if (expanded.GetLength() != columns)
        fuzz::Fail("expanded tabs are not as wide as the columns counted");
    FoldTextLines(text.c_str(), width);
}

void Quoting(fuzz::CInput& input)
{
    const int mesEditTab = input.TakeByte() % 4;
    const BOOL wrap = input.TakeByte() & 1;
    const std::string text = input.TakeRest();
    QuoteTextForPaste(text.c_str(), "> ", mesEditTab, wrap);
    // The block belongs to the caller and is freed here, or it would pile up over the runs; a null
    // result has nothing to free.
    if (HGLOBAL block = BuildQuotedTextBlock(text.c_str(), "> ", mesEditTab, wrap))
        GlobalFree(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t choice = input.TakeByte();
    // Choices 8 and 9 are taken first because their parsers draw option bytes of their own, which
    // TakeRest below would have swallowed.
    if (choice % 10 == 8) {
        Columns(input);
        return 0;
    }
    if (choice % 10 == 9) {
        Quoting(input);
        return 0;
    }
    // The parsers read C strings: the text ends at its first NUL, as it would in the program.
    const std::string text = input.TakeRest();
    const char* p = text.c_str();
    switch (choice % 10) {
    case 0:
        NumberRanges(p);
        break;
    case 1:
        Tokens(p);
        break;
    case 2:
        TimeStamp(p);
        break;
    case 3:
        Csv(p);
        break;
    case 4:
        Lists(p);
        break;
    case 5:
        Codes(p);
        break;
    case 6:
        Tests(p);
        break;
    default:
        // Only remainder 7 gets here. The second argument is the tail of the same buffer: "abcdef"
        // is matched with "def", and an empty text with itself.
        MatchWildcard(p, p + text.size() / 2);
        break;
    }
    return 0;
}

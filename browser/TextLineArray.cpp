/*
 * Cuts a text into fixed-size display lines and finds character boundaries within such a line.
 * AppendText feeds the bytes one at a time to a cutter, which collects them in one working record
 * and copies it into the array when the line is full, ends at a line feed or is the unfinished
 * last one. The free functions at the end walk a stored line from its start, because in code page
 * 932 a byte alone does not tell whether it begins a character.
 */
#include "browser/TextLineArray.h"

#include "platform/base/Mbcs.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kLoneLeadByte = '?';

BOOL IsTrailByte(BYTE b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The working record of the splitter.
class CLineCutter {
public:
    explicit CLineCutter(CTextLineArray& lines) : m_lines(lines) {}

    void Take(BYTE b)
    {
        if (m_bTrailNext) {
            m_bTrailNext = FALSE;
            if (IsTrailByte(b)) {
                Append(b, 1);
                return;
            }
            // The lead byte stands alone: it is shown as a mark and this byte is a character of
            // its own (a line feed must still end the line).
            m_record.text[m_record.length - 1] = kLoneLeadByte;
        }
        if (_ismbblead(b)) {
            // A double-byte character needs two columns. With 79 taken only one is left, so the
            // line is wrapped before the lead byte and both bytes stay together.
            if (m_nColumn >= CTextLineArray::kMaxColumns - 1)
                Flush(1);
            Append(b, 1);
            m_bTrailNext = TRUE;
            return;
        }
        switch (b) {
        case '\0': // would cut the line's text short wherever it is read as a string
        case '\r':
            return;
        case '\n':
            Flush(0);
            return;
        default:
            if (m_nColumn >= CTextLineArray::kMaxColumns)
                Flush(1);
            // A tab takes the columns up to the next multiple of 8: at column 10 it adds 8 - 2 = 6
            // and reaches 16. From column 79 it adds 1, so it never passes 80.
            Append(b, b == '\t' ? CTextLineArray::kTabWidth - m_nColumn % CTextLineArray::kTabWidth : 1);
        }
    }

    void Finish()
    {
        if (m_bTrailNext)
            m_record.text[m_record.length - 1] = kLoneLeadByte;
        m_bTrailNext = FALSE;
        // A text that ends with a line feed has nothing pending here and gets no extra empty line.
        if (m_record.length > 0)
            Flush(1);
    }

private:
    void Append(BYTE b, int columns)
    {
        // Each byte counts for at least one column, so length stays within 80 and the NUL written
        // by Flush still fits in text[81].
        m_record.text[m_record.length++] = char(b);
        m_nColumn += columns;
    }

    void Flush(BYTE continued)
    {
        m_record.text[m_record.length] = '\0';
        m_record.continued = continued;
        std::memcpy(m_lines.Add(), &m_record, sizeof m_record);
        m_record = TextLineRecord{};
        m_nColumn = 0;
    }

    CTextLineArray& m_lines;
    TextLineRecord m_record{};
    int m_nColumn = 0;
    BOOL m_bTrailNext = FALSE;
};

} // namespace

CTextLineArray::CTextLineArray() : CRecordArray(sizeof(TextLineRecord)) {}

CTextLineArray::~CTextLineArray() = default;

void CTextLineArray::RemoveAll()
{
    CRecordArray::RemoveAll();
}

void CTextLineArray::AppendText(const char* text, int length)
{
    CLineCutter cutter(*this);
    for (int i = 0; i < length; ++i)
        cutter.Take(BYTE(text[i]));
    cutter.Finish();
}

int CharStartAtOrBefore(const char* text, int length, int column)
{
    column = std::clamp(column, 0, length);
    int start = 0;
    while (start < column) {
        const int end = CharEnd(text, length, start);
        if (end > column)
            break;
        start = end;
    }
    return start;
}

int CharStartAtOrAfter(const char* text, int length, int column)
{
    const int start = CharStartAtOrBefore(text, length, column);
    // With two double-byte characters and column 3, the walk stops at 2, which is before 3, so the
    // result is that character's end, 4. For column 2 it is 2 itself.
    return start < std::clamp(column, 0, length) ? CharEnd(text, length, start) : start;
}

int CharEnd(const char* text, int length, int column)
{
    if (column >= length)
        return length;
    return column + MbcsCharLength(text + column, length - column);
}

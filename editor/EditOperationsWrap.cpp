// Wrapping paragraphs to the line width with kinsoku: characters that may not begin a line hang
// into the extra columns or take the character before them along, characters that may not end a
// line move on, and runs of printable ASCII are not split while an earlier break exists.
#include "editor/EditOperations.h"

#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr int kTabColumns = 8;

// One two-byte entry a character, (byte, 0) or (lead, trail), ended by (0, 0).
std::unique_ptr<BYTE[]> BuildCharTable(const CString& chars)
{
    std::vector<BYTE> entries;
    for (int i = 0; i < chars.GetLength();) {
        const BYTE b = BYTE(chars[i]);
        if (IsDBCSLeadByte(b)) {
            if (i + 1 < chars.GetLength()) {
                entries.push_back(b);
                entries.push_back(BYTE(chars[i + 1]));
            }
            i += 2;
        } else {
            entries.push_back(b);
            entries.push_back(0);
            ++i;
        }
    }
    entries.push_back(0);
    entries.push_back(0);
    auto table = std::make_unique<BYTE[]>(entries.size());
    std::copy(entries.begin(), entries.end(), table.get());
    return table;
}

bool IsPrintableAscii(char c)
{
    return BYTE(c) >= 0x21 && BYTE(c) <= 0x7E;
}

int NextTabColumn(int column)
{
    return (column / kTabColumns + 1) * kTabColumns;
}

} // namespace

void CEditOperations::BuildKinsokuTables()
{
    m_pNotAtBegin = BuildCharTable(*m_pNotAtBeginSetting);
    m_pNotAtEnd = BuildCharTable(*m_pNotAtEndSetting);
}

BOOL CEditOperations::IsInCharTable(const char* ch, const BYTE* table)
{
    if (!table)
        return FALSE;
    const BYTE first = BYTE(ch[0]);
    const BYTE second = IsDBCSLeadByte(first) ? BYTE(ch[1]) : 0;
    for (const BYTE* entry = table; entry[0] != 0 || entry[1] != 0; entry += 2)
        if (entry[0] == first && entry[1] == second)
            return TRUE;
    return FALSE;
}

int CEditOperations::GetWrapColumns() const
{
    return std::clamp(*m_pColumns, kMinColumns, kMaxColumns);
}

int CEditOperations::GetHangColumns() const
{
    // The same rule as loading the settings, applied to the width in use.
    const int extra = std::max(*m_pExtraColumns, 0);
    return GetWrapColumns() + extra > kMaxColumns ? 0 : extra;
}

bool CEditOperations::IsQuoted(int line) const
{
    if (m_strQuotePrefix.IsEmpty())
        return false;
    const CString& text = m_pLines->GetLineText(line);
    return text.GetLength() >= m_strQuotePrefix.GetLength() &&
           text.str().compare(0, m_strQuotePrefix.str().size(), m_strQuotePrefix.str()) == 0;
}

void CEditOperations::ReflowRange(int first, int last, int& caretLine, int& caretColumn, int& firstChanged,
                                  int& lastChanged)
{
    CEditLines& lines = *m_pLines;
    firstChanged = INT_MAX;
    lastChanged = -1;
    const int count = lines.GetSize();
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (first > last)
        return;

    // 1. Out to whole paragraphs.
    while (first > 0 && lines.GetLine(first - 1)->IsSoft())
        --first;
    while (last < count - 1 && lines.GetLine(last)->IsSoft())
        ++last;

    // 2. Quoted lines keep their lines as they are; the others form the paragraphs.
    std::vector<std::pair<int, int>> paragraphs;
    for (int line = first; line <= last;) {
        if (IsQuoted(line)) {
            if (lines.GetLine(line)->IsSoft()) {
                lines.SetLine(line, std::make_unique<CEditLine>(lines.GetLineText(line), BYTE(0)),
                              m_pOpenStep);
                firstChanged = std::min(firstChanged, line);
                lastChanged = std::max(lastChanged, line);
            }
            ++line;
            continue;
        }
        int end = line;
        while (end < count - 1 && lines.GetLine(end)->IsSoft() && !IsQuoted(end + 1))
            ++end;
        paragraphs.emplace_back(line, end);
        line = end + 1;
    }

    // 3. From the last paragraph up, so that the earlier ones keep their line numbers.
    for (auto it = paragraphs.rbegin(); it != paragraphs.rend(); ++it) {
        int from = 0, to = 0;
        WrapParagraph(it->first, it->second, caretLine, caretColumn, from, to);
        if (from <= to) {
            firstChanged = std::min(firstChanged, from);
            lastChanged = std::max(lastChanged, to);
        }
    }
}

bool CEditOperations::BreakNotAllowedAfter(const std::string& text, size_t pos, size_t size) const
{
    const size_t next = pos + size;
    if (IsInCharTable(text.c_str() + pos, m_pNotAtEnd.get()))
        return true;
    if (next < text.size() && IsInCharTable(text.c_str() + next, m_pNotAtBegin.get()))
        return true;
    return size == 1 && next < text.size() && IsPrintableAscii(text[pos]) && IsPrintableAscii(text[next]);
}

// The offsets at which new lines start.
void CEditOperations::FindBreaks(const std::string& text, std::vector<int>& breaks) const
{
    const int width = GetWrapColumns();
    const int hang = GetHangColumns();
    size_t pos = 0, lineStart = 0;
    int column = 0;
    size_t candidate = 0; // 0: none (a candidate always lies after a line's start)
    bool allowed = true;
    while (pos < text.size()) {
        const bool tab = text[pos] == '\t';
        const size_t size = IsDBCSLeadByte(BYTE(text[pos])) && pos + 1 < text.size() ? 2 : 1;
        const int next = tab ? NextTabColumn(column) : column + int(size);
        // A character always goes on an empty line, whatever the width.
        bool fits = pos == lineStart || next <= width;
        if (!fits && !tab)
            fits = next <= width + hang && IsInCharTable(text.c_str() + pos, m_pNotAtBegin.get());
        if (fits) {
            column = next;
            allowed = tab || !BreakNotAllowedAfter(text, pos, size);
            pos += size;
            if (allowed)
                candidate = pos;
            continue;
        }
        pos = !allowed && candidate > lineStart ? candidate : pos;
        breaks.push_back(int(pos));
        lineStart = pos;
        candidate = 0;
        allowed = true;
        column = 0;
    }
}

void CEditOperations::WrapParagraph(int start, int end, int& caretLine, int& caretColumn, int& firstChanged,
                                    int& lastChanged)
{
    CEditLines& lines = *m_pLines;
    firstChanged = INT_MAX;
    lastChanged = -1;

    // 1. The paragraph as one text.
    std::string joined;
    std::vector<int> breaks;
    try {
        for (int line = start; line <= end; ++line)
            joined += lines.GetLineText(line).str();
        if (joined.empty())
            return;
        // 2. Where its lines break.
        FindBreaks(joined, breaks);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_10201, MB_OK);
        return;
    }

    // 3. The pieces between the breaks; all but the last run on into the next.
    std::vector<std::unique_ptr<CEditLine>> made;
    size_t from = 0;
    breaks.push_back(int(joined.size()));
    for (size_t k = 0; k < breaks.size(); ++k) {
        const size_t to = size_t(breaks[k]);
        const BYTE flag = k + 1 < breaks.size() ? CEditLine::kSoftBreak : 0;
        made.push_back(std::make_unique<CEditLine>(joined.data() + from, int(to - from), flag));
        from = to;
    }
    const int oldCount = end - start + 1;
    const int newCount = int(made.size());

    // 4. The caret keeps its place in the paragraph's text.
    if (caretLine >= start && caretLine <= end) {
        int offset = caretColumn;
        for (int line = start; line < caretLine; ++line)
            offset += lines.GetLineText(line).GetLength();
        for (int k = 0; k < newCount; ++k) {
            const int length = made[size_t(k)]->m_strText.GetLength();
            if (offset <= length || k == newCount - 1) {
                caretLine = start + k;
                caretColumn = std::min(offset, length);
                break;
            }
            offset -= length;
        }
    } else if (caretLine > end) {
        caretLine += newCount - oldCount;
    }

    // 5. Lines that come out as they were are not changed.
    int same = 0;
    while (same < std::min(oldCount, newCount) && *made[size_t(same)] == *lines.GetLine(start + same))
        ++same;
    if (same == oldCount && newCount == oldCount)
        return;
    firstChanged = start + same;

    // 6. The paragraph's lines give way to the new ones.
    lines.DeleteLines(start, oldCount, m_pOpenStep);
    CObArray source;
    for (const auto& line : made)
        source.Add(line.get());
    lines.InsertLines(start, newCount, &source, m_pOpenStep);
    lastChanged = newCount == oldCount ? end : lines.GetSize() - 1;
}

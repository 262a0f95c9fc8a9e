// Painting the editor's lines and marking what may cause trouble: machine-dependent characters,
// TABs, characters from the 80th column on, lines past the limit, and lines that the host would
// take as the end of the text.
#include "editor/QvxEditView.h"

#include "core/TextUtils.h"
#include "editor/TextOutBatch.h"
#include "platform/base/Mbcs.h"
#include "platform/win/CDC.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kLastColumn = 79; // index of the 80th display column
constexpr int kTabColumns = 8;
// End offset for a line whose selection runs on to a later line. It lies beyond the line's length,
// so the line break at offset length counts as selected too.
constexpr int kSelectedToEnd = 0x7FFF;

// Double-byte codes outside the repertoire every reader's machine shares.
constexpr struct {
    // Both ends belong to the range.
    UINT first, last;
} kMachineDependentRanges[] = {
    {0x81AD, 0x824E}, {0x8259, 0x825F}, {0x827A, 0x8280}, {0x829B, 0x829E}, {0x82F2, 0x833F},
    {0x8397, 0x839E}, {0x83B7, 0x83BE}, {0x83D7, 0x843F}, {0x8461, 0x846F}, {0x8492, 0x889E},
    {0x9873, 0x989E}, {0xEA9F, 0xEFFC}, {0xF040, 0xFCFC},
};

// One bit a code, indexed by the code without its top bit: the two lead-byte ranges do not meet.
using CheckTable = std::array<BYTE, 4096>;

// Built on the first call and shared from then on.
const CheckTable& TheCheckTable()
{
    static const CheckTable table = [] {
        CheckTable bits{};
        for (const auto& range : kMachineDependentRanges)
            for (UINT code = range.first; code <= range.last; ++code) {
                // Dropping the top bit makes 4096 bytes enough: 0x7FFF >> 3 is 4095. The code
                // 0x81AD becomes 0x01AD, which is bit 5 of byte 0x35.
                const UINT index = code & 0x7FFF;
                bits[index >> 3] |= BYTE(1u << (index & 7));
            }
        return bits;
    }();
    return table;
}

struct CheckMessage {
    BYTE bit;
    const char* text;
};
// The order is the priority: GetCheckMessage shows the first entry whose bit is set, so a trouble
// of the whole line goes before one of a single character.
constexpr CheckMessage kCheckMessages[] = {
    {CQvxEditView::kAttrHostEndOfText, "この行をｱｯﾌﾟすることはできません。ｱｯﾌﾟ時に廃棄します。"},
    {CQvxEditView::kAttrTooManyLines, "行数が多すぎます"},
    {CQvxEditView::kAttrColumn80, "行が80桁以上あります。80桁未満で改行するのが望ましいです。"},
    {CQvxEditView::kAttrTab, "TAB文字は端末設定によっては読めません。ｽﾍﾟｰｽが望ましいです。"},
    {CQvxEditView::kAttrMachineDependent,
     "機種依存文字です。機種によっては読めないか異なる文字が表示されます。"},
};

} // namespace

// The code has the lead byte in its high half. The top bit is ignored, so a value below 0x8000
// would get the answer of its twin above; callers pass a code only after testing the lead byte.
BOOL CQvxEditView::IsMachineDependent(UINT code)
{
    const UINT index = code & 0x7FFF;
    return (TheCheckTable()[index >> 3] >> (index & 7)) & 1;
}

// Fills m_attributes with one entry a byte of the line, for DrawLine and GetCheckMessage. The
// result is kept for one line and known by its number alone, so a change of the text or the
// settings shows only once m_nClassifiedLine has been changed.
void CQvxEditView::ClassifyLine(int line)
{
    if (line == m_nClassifiedLine)
        return;
    // Set before the range check, so a line out of range is remembered too, with an empty array.
    m_nClassifiedLine = line;
    m_attributes.RemoveAll();
    if (line < 0 || line >= LineCount())
        return;
    const CString& text = m_pLines->GetLineText(line);
    const int length = text.GetLength();
    m_attributes.SetSize(length);
    BYTE base = 0;
    if (line >= m_nLineLimit)
        base |= kAttrTooManyLines;
    if (IsHostEndOfTextLine(text))
        base |= kAttrHostEndOfText;
    int column = 0;
    for (int i = 0; i < length;) {
        const BYTE b = BYTE(text[i]);
        if (IsDBCSLeadByte(b) && i + 1 < length) {
            BYTE a = base;
            if (IsMachineDependent(UINT(b) << 8 | BYTE(text[i + 1])))
                a |= kAttrMachineDependent;
            // A double-byte character is marked when its second cell reaches the 80th column, so
            // one starting at index 78 is marked already, while a single byte is marked from 79.
            if (column + 1 >= kLastColumn)
                a |= kAttrColumn80;
            m_attributes[i] = a | kAttrLead;
            m_attributes[i + 1] = a | kAttrTrail;
            column += 2;
            i += 2;
        } else if (b == '\t') {
            m_attributes[i] = kAttrTab;
            // Goes to the next stop, at least one column on: 3 becomes 8, and 8 becomes 16.
            column = (column / kTabColumns + 1) * kTabColumns;
            ++i;
        } else {
            // A lead byte left without its trail byte by a damaged file stands alone.
            BYTE a = base;
            // In Shift-JIS these single bytes are the half-width katakana. They count as
            // machine-dependent only while the setting is on.
            if (*m_pCheckHankakuKana && b >= 0xA0 && b <= 0xDF)
                a |= kAttrMachineDependent;
            if (column >= kLastColumn)
                a |= kAttrColumn80;
            m_attributes[i] = a;
            ++column;
            ++i;
        }
    }
}

// Explains the nearest marked byte at or to the left of the caret, so the message stays while the
// caret moves on to the right of the trouble.
CString CQvxEditView::GetCheckMessage()
{
    const int line = m_nCaretLine;
    if (line >= LineCount() || LineLength(line) == 0)
        return CString();
    ClassifyLine(line);
    // A caret behind the last character is brought back to the last byte.
    for (int i = std::min(m_nCaretColumn, int(m_attributes.GetSize()) - 1); i >= 0; --i) {
        const BYTE a = m_attributes[i];
        if (!(a & kAttrMarked))
            continue;
        for (const CheckMessage& message : kCheckMessages)
            if (a & message.bit)
                return message.text;
    }
    return CString();
}

void CQvxEditView::SelectedBytes(int line, int& from, int& to) const
{
    from = to = -1;
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    if (!GetSelection(&startLine, &startColumn, &endLine, &endColumn))
        return;
    if (startLine > line || endLine < line)
        return;
    from = startLine == line ? startColumn : -1;
    to = endLine == line ? endColumn : kSelectedToEnd;
    if (startLine < line && endLine == line)
        from = 0;
}

void CQvxEditView::DrawLine(CDC* pDC, int line)
{
    // 1.
    const bool exists = line >= 0 && line < LineCount();
    // A line past the end is drawn as empty text, so the area below the last line is cleared by
    // the same steps.
    const CString empty;
    const CString& text = exists ? m_pLines->GetLineText(line) : empty;
    const int length = text.GetLength();
    const int w = m_nCharWidth;
    // The first cell is the margin. With m_nLeftColumn at 3, x starts at -2 * w and display column
    // 3 lands at w, right after the margin.
    int x = (1 - m_nLeftColumn) * w;
    const int y = (line - m_nTopLine) * m_nLinePitch;
    ClassifyLine(line);

    // 2.
    int selFrom = -1, selTo = -1;
    SelectedBytes(line, selFrom, selTo);
    const auto selected = [&](int offset) { return offset >= selFrom && offset < selTo; };

    // 3.
    const int saved = pDC->SaveDC();
    pDC->SetTextColor(m_textColors[kColorNormal]);
    pDC->SetBkColor(m_backColors[kColorNormal]);
    pDC->SelectObject(m_pFont);
    CRect client;
    GetClientRect(&client);
    // Keeps text scrolled off to the left out of the margin, which OnDraw paints.
    pDC->IntersectClipRect(w, client.top, client.right, client.bottom);
    CRect clip;
    pDC->GetClipBox(&clip);
    if (y + m_nLinePitch <= clip.top || y >= clip.bottom || clip.IsRectEmpty()) {
        pDC->RestoreDC(saved);
        return;
    }

    // 4.
    {
        // The inner block ends the batch's life before step 5: its destructor draws the last run
        // while the font is still selected.
        CTextOutBatch batch(pDC, y, w, m_nFontHeight, m_textColors, m_backColors);
        int column = 0;
        // Cells left of the clip box are not drawn, but x and column still advance, because later
        // positions and TAB stops depend on them.
        for (int i = 0; i < length && x < clip.right;) {
            const BYTE b = BYTE(text[i]);
            int k = selected(i) ? kColorSelected : kColorNormal;
            // The colour tables hold the marked variants two places after the normal and the
            // selected colour.
            if (m_attributes[i] & kAttrMarked)
                k += 2;
            if (IsDBCSLeadByte(b)) {
                if (i + 1 >= length)
                    break;
                if (x + 2 * w > clip.left)
                    batch.AddDoubleChar(text.GetString() + i, x, k);
                x += 2 * w;
                column += 2;
                i += 2;
            } else if (b == '\t') {
                // Between 1 and 8 cells: 5 from column 3, 8 from column 8.
                const int n = kTabColumns - column % kTabColumns;
                if (x + n * w > clip.left) {
                    // Draws the waiting run first. Flush sets both colours for each run, so the
                    // drawing here may change them.
                    batch.Flush();
                    CRect cells(x, y, x + n * w, y + m_nFontHeight);
                    pDC->FillSolidRect(&cells, m_backColors[k]);
                    CPen pen(PS_SOLID, 1, m_textColors[k]);
                    CPen* old = pDC->SelectObject(&pen);
                    pDC->MoveTo(x, y + m_nFontHeight - 1);
                    pDC->LineTo(x + n * w, y + m_nFontHeight - 1);
                    // The pen must leave the DC before it is destroyed at the end of this block.
                    pDC->SelectObject(old);
                }
                x += n * w;
                column += n;
                ++i;
            } else {
                if (x + w > clip.left)
                    batch.AddChar(text.GetString() + i, x, k);
                x += w;
                ++column;
                ++i;
            }
        }
    }

    // 5.
    if (x < clip.right) {
        if (*m_pShowNewline && exists && !m_pLines->GetLine(line)->IsSoft()) {
            // The offset length stands for the line break. It is selected only when the selection
            // goes on to a later line.
            CBitmap* mark = selected(length) ? m_pSelectedNewlineMark.get() : m_pNewlineMark.get();
            if (mark) {
                CDC memory;
                memory.CreateCompatibleDC(pDC);
                CBitmap* old = memory.SelectObject(mark);
                pDC->BitBlt(x, y, w, m_nFontHeight, &memory, 0, 0, SRCCOPY);
                memory.SelectObject(old);
            }
            x += w;
        }
        CRect rest(x, y, client.right, y + m_nFontHeight);
        pDC->FillSolidRect(&rest, m_backColors[kColorNormal]);
    }

    // 6.
    if (m_nLinePitch > m_nFontHeight) {
        CRect strip(0, y + m_nFontHeight, client.right, y + m_nLinePitch);
        pDC->FillSolidRect(&strip, m_backColors[kColorNormal]);
    }
    pDC->RestoreDC(saved);
}

void CQvxEditView::OnDraw(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    CRect margin(0, 0, m_nCharWidth, clip.bottom);
    pDC->FillSolidRect(&margin, m_backColors[kColorNormal]);
    // Goes one line past m_nVisibleLines, so that a line cut off at the bottom edge is painted
    // too.
    for (int line = m_nTopLine; line <= m_nTopLine + m_nVisibleLines; ++line)
        DrawLine(pDC, line);
    UpdateCaretAndIme(FALSE);
}

// Draws the two marks that DrawLine copies to the line ends. Cell size and colours are fixed in
// the bitmaps, so a change of either needs a new call.
void CQvxEditView::CreateNewlineMarks(CDC* pDC)
{
    const int w = m_nCharWidth;
    const int h = m_nFontHeight;
    const struct {
        std::unique_ptr<CBitmap>& bitmap;
        int colors;
    } marks[] = {{m_pNewlineMark, kColorNewline}, {m_pSelectedNewlineMark, kColorSelectedNewline}};
    for (const auto& mark : marks) {
        auto bitmap = std::make_unique<CBitmap>();
        if (!bitmap->CreateCompatibleBitmap(pDC, w, h)) {
            // DrawLine tests for the null pointer and leaves out the mark.
            mark.bitmap.reset();
            continue;
        }
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* oldBitmap = memory.SelectObject(bitmap.get());
        CRect all(0, 0, w, h);
        memory.FillSolidRect(&all, m_backColors[mark.colors]);
        CPen pen(PS_SOLID, 0, m_textColors[mark.colors]);
        CPen* oldPen = memory.SelectObject(&pen);
        // A downward arrow.
        memory.MoveTo(3 * w / 6, h / 6);
        memory.LineTo(3 * w / 6, 5 * h / 6);
        memory.LineTo(2 * w / 6, 3 * h / 6);
        memory.MoveTo(3 * w / 6, 5 * h / 6);
        // Taking the width from w keeps the head even despite rounding: with w = 8 its ends are at
        // 2 and 6 around the shaft at 4, where 4 * w / 6 would give 5.
        memory.LineTo(w - 2 * w / 6, 3 * h / 6);
        memory.SelectObject(oldPen);
        // A bitmap can be selected into only one DC at a time, so it is released here before
        // DrawLine selects it into its own.
        memory.SelectObject(oldBitmap);
        mark.bitmap = std::move(bitmap);
    }
}

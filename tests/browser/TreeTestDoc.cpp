/*
 * Serves a list of records held in memory to the title window and notes what the window asks of
 * it. Row indexes pass through Checked, which maps them to number indexes, by way of m_tree in
 * order 1, and fails the test for one outside the list. The callers then fall back to a harmless
 * answer, so the run goes on. SetRecords fills records, tree and reply links together, and
 * RemoveRecord shortens all three. Drawing and text requests are logged for tests to compare.
 */
#include "tests/browser/TreeTestDoc.h"

#include "browser/MarkPainter.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"

#include <algorithm>
#include <gtest/gtest.h>

IMPLEMENT_DYNCREATE(CTreeTestDoc, CArticleDoc)

BOOL CTreeTestDoc::OnNewDocument()
{
    if (!CArticleDoc::OnNewDocument())
        return FALSE;
    m_nViewLevel = 0;
    return TRUE;
}

// The tree must name each record once; an empty one becomes 0, 1, 2 and so on. Reply links are
// reset to -1 here, so a test sets m_replyTo after this call. The views are told last, when all
// three lists agree.
void CTreeTestDoc::SetRecords(std::vector<Record> records, std::vector<int> tree)
{
    m_records = std::move(records);
    m_tree = std::move(tree);
    if (m_tree.empty())
        for (int i = 0; i < int(m_records.size()); ++i)
            m_tree.push_back(i);
    m_replyTo.assign(m_records.size(), -1);
    UpdateAllViews(nullptr);
}

// Does no range check of its own; Checked does that first. With the tree {0, 2, 1}, position 1 in
// order 1 is record 2.
int CTreeTestDoc::NumberIndex(int order, int index) const
{
    return order == 1 ? m_tree[size_t(index)] : index;
}

// ADD_FAILURE marks the test failed without leaving the function, so each caller must handle the
// -1 before using it as an index.
int CTreeTestDoc::Checked(int order, int index)
{
    if (index < 0 || index >= GetRecordCount()) {
        ++m_nOutOfRange;
        ADD_FAILURE() << "line " << index << " of " << GetRecordCount() << " reached the document";
        return -1;
    }
    return NumberIndex(order, index);
}

WORD* CTreeTestDoc::GetRecordFlags(int order, int index)
{
    const int i = Checked(order, index);
    // A bad index gets the spare record, so a caller may write through the pointer without
    // touching a real one.
    return i < 0 ? &m_spare.flags : &m_records[size_t(i)].flags;
}

LONG* CTreeTestDoc::GetRecordTime(int order, int index)
{
    const int i = Checked(order, index);
    return i < 0 ? &m_spare.time : &m_records[size_t(i)].time;
}

void CTreeTestDoc::GetTextExtent(int order, int index, DWORD& offset, DWORD& length)
{
    Checked(order, index);
    offset = length = 0;
}

int CTreeTestDoc::ConvertIndex(int targetOrder, int index)
{
    // The index counts in the order being converted from. With the tree {0, 2, 1} and target 1,
    // record 2 is checked in order 0 and then found at position 1.
    const int source = targetOrder == 1 ? 0 : 1;
    const int number = Checked(source, index);
    if (number < 0)
        return 0;
    if (targetOrder == 0)
        return number;
    const auto at = std::find(m_tree.begin(), m_tree.end(), number);
    return at == m_tree.end() ? 0 : int(at - m_tree.begin());
}

void CTreeTestDoc::RemoveRecord(int index)
{
    if (Checked(0, index) < 0)
        return;
    m_records.erase(m_records.begin() + index);
    m_replyTo.erase(m_replyTo.begin() + index);
    // The tree entry is found by its value, not its position, and must go before the rest are
    // renumbered. Removing record 1 from {0, 2, 1} leaves {0, 2}, which becomes {0, 1}.
    m_tree.erase(std::find(m_tree.begin(), m_tree.end(), index));
    for (int& number : m_tree)
        if (number > index)
            --number;
}

WORD CTreeTestDoc::GetThreadDepth(int order, int index)
{
    const int i = Checked(order, index);
    return order == 1 && i >= 0 ? m_records[size_t(i)].depth : 0;
}

void CTreeTestDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order,
                                  int first, int count, int width, COLORREF textColor, COLORREF,
                                  COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll)
{
    // Logged before any row is checked, so a test sees the request just as it came.
    m_draws.push_back({order, first, count, hScroll});
    for (int n = 0; n < count; ++n) {
        const int i = Checked(order, first + n);
        if (i < 0)
            continue;
        const Record& record = m_records[size_t(i)];
        const int y = origin.y + n * cell.cy;
        const BOOL selected = (record.flags & kSelected) != 0;
        if (selected && pSelectionBrush) {
            const RECT band{origin.x, y, origin.x + width, y + cell.cy};
            pDC->FillRect(&band, pSelectionBrush);
        }
        pDC->SetTextColor(selected ? selectedTextColor : textColor);
        const int depth = order == 1 ? record.depth : 0;
        // At depth 2 with hScroll 4 the line starts at 2 * 3 - 4 = 2 cells, and its connector
        // drops at cell 0.
        const int x = origin.x + (depth * 3 - hScroll) * cell.cx;
        if (depth > 0) {
            // The connector from the parent's column.
            pDC->MoveTo(x - 2 * cell.cx, y);
            pDC->LineTo(x - 2 * cell.cx, y + cell.cy / 2);
            pDC->LineTo(x, y + cell.cy / 2);
        }
        if (pPainter) {
            const CTime time(record.time);
            pPainter->DrawMarks(pDC, this, x, y, 5 * cell.cx, cell.cy, record.flags, &time, 0);
        }
        pDC->TextOut(x + 5 * cell.cx, y, record.title.c_str());
    }
}

CString& CTreeTestDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    const int i = Checked(order, index);
    // A bad index is logged as well, as -1.
    m_shown.push_back(i);
    text = i < 0 ? "" : m_records[size_t(i)].text.c_str();
    return text;
}

BOOL CTreeTestDoc::FindReplyTarget(int order, int index, int& target)
{
    const int i = Checked(order, index);
    if (i < 0 || m_replyTo[size_t(i)] < 0)
        return FALSE;
    const int number = m_replyTo[size_t(i)];
    // The links are kept as number indexes, so in order 1 the target is turned into a tree
    // position. On FALSE the caller's target is left unchanged.
    target = order == 1 ? ConvertIndex(1, number) : number;
    return TRUE;
}

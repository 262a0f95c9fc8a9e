// The title view's selection (the records' 0x1000 bit, kept by the document), the current
// article, the clicks on lines and mark cells, and the article shown in the text pane.
#include "browser/TitleView.h"

#include "app/QuilvexApp.h"
#include "browser/MarkPainter.h"
#include "browser/StaticTextView.h"
#include "browser/TextView.h"
#include "browser/TitleFrame.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinUser.h"
#include "store/ArticleDoc.h"

#include <algorithm>

// ---- The document's selection, for lines the document has ----

void CTitleView::ClearSelection()
{
    if (CArticleDoc* doc = GetDocument())
        doc->ClearSelection(this);
}

// A line outside the list counts as not selected, so Click may ask about m_nCurrent without
// checking it first.
BOOL CTitleView::IsSelected(int index)
{
    CArticleDoc* doc = GetDocument();
    if (!doc || index < 0 || index >= m_nCount)
        return FALSE;
    return doc->IsSelected(m_nOrder, index) != 0;
}

void CTitleView::SelectRange(int first, int last)
{
    CArticleDoc* doc = GetDocument();
    // The range is cut to the list: with 5 articles, -2 to 9 becomes 0 to 4. In an empty list last
    // becomes -1 and nothing is called.
    first = std::max(first, 0);
    last = std::min(last, m_nCount - 1);
    if (doc && first <= last)
        doc->SelectRange(this, m_nOrder, first, last);
}

void CTitleView::Select(int index)
{
    SelectRange(index, index);
}

void CTitleView::DeselectRange(int first, int last)
{
    CArticleDoc* doc = GetDocument();
    first = std::max(first, 0);
    last = std::min(last, m_nCount - 1);
    if (doc && first <= last)
        doc->DeselectRange(this, m_nOrder, first, last);
}

void CTitleView::Deselect(int index)
{
    DeselectRange(index, index);
}

// ---- The current article ----

void CTitleView::SetCurrent(int index)
{
    // The index is stored as it comes; MoveTo does its clamping before it calls here.
    m_nCurrent = index;
    if (CArticleDoc* doc = GetDocument()) {
        doc->m_nCurrentPosition = index;
        doc->SetModifiedFlag();
    }
}

// Clears and repaints just the selected rows on the page; the callers follow with ClearSelection
// for the lines outside it.
void CTitleView::DeselectVisibleLines()
{
    const int end = std::min(m_nTopLine + m_nVisibleLines + 1, m_nCount);
    for (int i = std::max(m_nTopLine, 0); i < end; ++i) {
        if (!IsSelected(i))
            continue;
        Deselect(i);
        InvalidateRow(i);
    }
}

void CTitleView::MoveTo(int index, BOOL topAlign)
{
    // This must come before EnsureVisible, because it finds the rows to clear from the top line,
    // which scrolling can change.
    DeselectVisibleLines();
    ClearSelection();
    // A list that lost its last article has no line to select; the text pane empties.
    index = m_nCount > 0 ? std::clamp(index, 0, m_nCount - 1) : 0;
    EnsureVisible(index, FALSE, topAlign);
    SetCurrent(index);
    Select(m_nCurrent);
    InvalidateRow(m_nCurrent);
    // Paints the new selection at once, before loading the article can take its time.
    UpdateWindow();
    ShowArticle(index);
}

void CTitleView::ShowArticle(int index)
{
    CWaitCursor wait;
    CArticleDoc* doc = GetDocument();
    CStaticTextView* text = GetTextPane();
    // An index outside the list, such as 0 in an empty one, empties the pane instead of leaving
    // the last article in it.
    if (!doc || index < 0 || index >= m_nCount) {
        if (text)
            text->SetText("");
        return;
    }
    WORD* flags = doc->GetRecordFlags(m_nOrder, index);
    // Showing an article makes it read. The other views are told only when the bit really changes.
    if (*flags & CArticleDoc::kUnread) {
        *flags &= WORD(~CArticleDoc::kUnread);
        InvalidateRow(index);
        doc->UpdateAllViews(this);
    }
    doc->SetModifiedFlag();
    // The document gets the first chance to show the article itself; only when it returns FALSE is
    // the text fetched and put into the pane here.
    if (doc->ShowArticle(this, m_nOrder, index, text))
        return;
    CString article;
    doc->GetArticleText(article, this, m_nOrder, index);
    if (text)
        text->SetText(article);
}

// The result is null when the parent frame is missing or is not a CTitleFrame, so callers must
// test it.
CStaticTextView* CTitleView::GetTextPane() const
{
    auto* frame = dynamic_cast<CTitleFrame*>(GetParentFrame());
    return frame ? frame->GetTextPane() : nullptr;
}

// ---- Marks ----

void CTitleView::ToggleMark(int index, int kind)
{
    // -1 stands for the current article.
    if (index == -1)
        index = m_nCurrent;
    CArticleDoc* doc = GetDocument();
    if (!doc || index < 0 || index >= m_nCount)
        return;
    WORD bit = 0;
    // Only kinds 0, 3 and 4 can be toggled by hand; any other kind beeps and leaves the flags
    // alone.
    switch (kind) {
    case 0:
        bit = CArticleDoc::kUnread;
        break;
    case 3:
        bit = CArticleDoc::kChecked;
        break;
    case 4:
        bit = CArticleDoc::kAutoDelete;
        break;
    default:
        MessageBeep(0);
        return;
    }
    WORD* flags = doc->GetRecordFlags(m_nOrder, index);
    *flags ^= bit;
    // After the flip a set bit means the mark was just switched on. Only then is the area added to
    // a list, and switching off removes nothing from it.
    if (*flags & bit) {
        if (bit == CArticleDoc::kUnread)
            doc->AddToUnreadAreas();
        else if (bit == CArticleDoc::kChecked)
            doc->AddToCheckedAreas();
    }
    InvalidateMarkArea(index);
    doc->UpdateAllViews(this);
    doc->SetModifiedFlag();
}

// ---- Clicks ----

void CTitleView::OnLButtonDown(UINT nFlags, CPoint point)
{
    Click(nFlags, point, FALSE);
    CView::OnLButtonDown(nFlags, point);
}

void CTitleView::OnRButtonDown(UINT nFlags, CPoint point)
{
    Click(nFlags, point, TRUE);
    CView::OnRButtonDown(nFlags, point);
}

// A click on one of the line's mark cells toggles that cell's mark; TRUE when it hit one.
BOOL CTitleView::ClickMarkCell(int line, CPoint point)
{
    CMarkPainter* painter = GetMarkPainter();
    if (!painter)
        return FALSE;
    const int x = point.x - LineStart(line);
    if (x < 0 || x >= m_nClientWidth)
        return FALSE;
    const int cell = painter->HitTest(x, point.y % m_nLineHeight, kMarkColumns * m_nCharWidth, m_nLineHeight);
    if (cell < 0)
        return FALSE;
    const CQuilvexApp* app = GetQuilvexApp();
    // The first two cells stand for the mark kinds in ViewMode[1] and ViewMode[2]. Another cell
    // passes -1, which ToggleMark answers with a beep, and the click still counts as used.
    ToggleMark(line, cell == 0 ? app->ViewMode[1] : cell == 1 ? app->ViewMode[2] : -1);
    return TRUE;
}

void CTitleView::Click(UINT flags, CPoint point, BOOL right)
{
    // Division rounds towards zero, so without this test a click slightly above the list would
    // land on the top line.
    if (point.y < 0)
        return;
    const int line = m_nTopLine + point.y / m_nLineHeight;
    if (line >= m_nCount)
        return;
    if (ClickMarkCell(line, point))
        return;
    // Both states are read before the selection is cleared below, since the Shift and Ctrl
    // branches depend on what was selected before the click.
    const BOOL wasCurrentSelected = IsSelected(m_nCurrent);
    const BOOL lineSelected = IsSelected(line);
    const BOOL shift = (flags & MK_SHIFT) != 0;
    const BOOL control = (flags & MK_CONTROL) != 0;
    // The selection stays for the context menu.
    if (right && !shift && !control && lineSelected)
        return;
    BOOL toggleOff = FALSE;
    if (control) {
        toggleOff = lineSelected;
    } else {
        DeselectVisibleLines();
        ClearSelection();
    }
    UpdateWindow();
    EnsureVisible(line, FALSE, FALSE);
    if (shift) {
        const int first = std::min(line, m_nCurrent);
        const int last = std::max(line, m_nCurrent);
        if (wasCurrentSelected)
            SelectRange(first, last);
        else
            DeselectRange(first, last);
        Invalidate();
    } else {
        SetCurrent(line);
        // A Ctrl click on a selected line takes it out of the selection but still makes it the
        // current one.
        if (toggleOff)
            Deselect(m_nCurrent);
        else
            Select(m_nCurrent);
        InvalidateRow(m_nCurrent);
    }
    UpdateWindow();
    // The clicked article is shown in every case, even after a Shift click that leaves another
    // line current.
    ShowArticle(line);
}

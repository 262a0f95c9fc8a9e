// Next-article browsing within the area by the browse mode; at the area's end the view hands over
// to the application, which walks the mode's list of areas. The hourglass ends before any
// hand-over: the application may open another window.
#include "browser/TitleView.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "browser/StaticTextView.h"
#include "platform/win/CCmdTarget.h"
#include "store/ArticleDoc.h"
#include "store/DoneList.h"

#include <algorithm>

void CTitleView::GetAreaAndRoom(CString& area, CString& room)
{
    // Without a document both strings keep whatever the caller put in them.
    CArticleDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->GetAreaFolder(area);
    doc->GetBaseName(room);
}

// SetCurrent runs first, so the document already holds the new position while MoveTo scrolls,
// selects the line and loads its text.
void CTitleView::GoToLine(int index)
{
    SetCurrent(index);
    MoveTo(index, TRUE);
}

// With StopAtPage on, a step to another article first tries to turn a page of the text pane. TRUE
// means the key press is used up and the callers return at once; FALSE lets them move on to
// another article.
BOOL CTitleView::PageTextFirst(BOOL previous)
{
    if (!GetQuilvexApp()->StopAtPage)
        return FALSE;
    CStaticTextView* text = GetTextPane();
    if (!text)
        return FALSE;
    return previous ? text->PageUp() : text->PageDown();
}

BOOL CTitleView::HasDoneEntry()
{
    const CDoneList* done = GetQuilvexApp()->m_pDoneList.get();
    if (!done || done->IsEmpty())
        return FALSE;
    CString area, room;
    GetAreaAndRoom(area, room);
    return done->Find(CDoneItem(area, room)) != nullptr;
}

// Neither the document nor the index is checked, so callers must pass a line from 0 to m_nCount -
// 1. All bits under the mask must agree: with mask 3 and value 1, flags 5 match (5 & 3 = 1) and
// flags 7 do not.
BOOL CTitleView::MatchesMark(int index, WORD mask, WORD value)
{
    return (*GetDocument()->GetRecordFlags(m_nOrder, index) & mask) == value;
}

// The search begins strictly after index, so -1 covers the whole list, and -1 comes back when
// nothing is found. With newArticles set the document does the search and the mark arguments are
// ignored.
int CTitleView::NextCandidate(int index, BOOL markFlags, WORD mask, WORD value, BOOL newArticles)
{
    CArticleDoc* doc = GetDocument();
    if (newArticles) {
        int next = index;
        // The variable goes in as the line to start from and is read back as the line found; a
        // result past the end of the list counts as none.
        return doc->FindNext(m_nOrder, next) && next < m_nCount ? next : -1;
    }
    if (!markFlags)
        return -1;
    for (int i = std::max(index + 1, 0); i < m_nCount; ++i)
        if (MatchesMark(i, mask, value))
            return i;
    return -1;
}

void CTitleView::MarkRead(int index)
{
    CArticleDoc* doc = GetDocument();
    WORD* flags = doc->GetRecordFlags(m_nOrder, index);
    if (*flags & CArticleDoc::kUnread) {
        *flags &= WORD(~CArticleDoc::kUnread);
        // This view repaints its own row because it names itself as the sender of the update, and
        // the sender is left out when the other views are told.
        InvalidateRow(index);
        doc->UpdateAllViews(this);
    }
    doc->SetModifiedFlag();
}

void CTitleView::HandOverNext()
{
    CString area, room;
    GetAreaAndRoom(area, room);
    GoToNextArea(area, room);
}

void CTitleView::HandOverPrevious()
{
    CString area, room;
    GetAreaAndRoom(area, room);
    GoToPreviousArea(area, room);
}

void CTitleView::PrevArticleImmediate()
{
    if (PageTextFirst(TRUE))
        return;
    if (m_nCurrent < 1 || m_nCount == 0)
        ReportNoMoreArticles(TRUE);
    else
        GoToLine(std::min(m_nCurrent, m_nCount) - 1);
}

void CTitleView::NextArticleImmediate()
{
    if (PageTextFirst(FALSE))
        return;
    // For an empty list the right side is -1, so a current line of 0 goes to the report instead of
    // a move.
    if (m_nCurrent < m_nCount - 1)
        GoToLine(m_nCurrent + 1);
    else
        ReportNoMoreArticles(FALSE);
}

void CTitleView::NextArticle()
{
    if (PageTextFirst(FALSE) || !GetDocument())
        return;
    // The hand-over is the starting value, so a search that finds nothing needs no branch of its
    // own.
    enum class Next { Line, FirstArea, NextArea } next = Next::NextArea;
    int target = -1;
    {
        CWaitCursor wait;
        CArticleDoc* doc = GetDocument();
        if (GetQuilvexApp()->ViewMode[0] == kBrowseNew) {
            // An area without an entry in the done list is not searched at all; browsing starts
            // again from the first area.
            if (!HasDoneEntry())
                next = Next::FirstArea;
            else if ((target = NextCandidate(m_nCurrent, FALSE, 0, 0, TRUE)) >= 0)
                next = Next::Line;
        } else {
            WORD mask = 0, value = 0;
            const BOOL marks = doc->GetMarkFlags(mask, value);
            // When the mode has no mark flags, marks is FALSE, NextCandidate returns -1 at once
            // and the view hands over.
            if ((target = NextCandidate(m_nCurrent, marks, mask, value, FALSE)) >= 0)
                next = Next::Line;
        }
    }
    if (next == Next::Line)
        GoToLine(target);
    else if (next == Next::FirstArea)
        GoToFirstArea();
    else
        HandOverNext();
}

void CTitleView::PrevArticle()
{
    if (PageTextFirst(TRUE) || !GetDocument())
        return;
    enum class Next { Line, FirstArea, PreviousArea } next = Next::PreviousArea;
    int target = -1;
    {
        CWaitCursor wait;
        CArticleDoc* doc = GetDocument();
        if (GetQuilvexApp()->ViewMode[0] == kBrowseNew) {
            int i = m_nCurrent;
            if (!HasDoneEntry())
                next = Next::FirstArea;
            else if (doc->FindPrevious(m_nOrder, i) && i >= 0 && i < m_nCount)
                target = i;
            if (target >= 0)
                next = Next::Line;
        } else {
            WORD mask = 0, value = 0;
            if (doc->GetMarkFlags(mask, value)) {
                // The walk goes upwards and stops at the first match, which is the nearest one
                // above the current line. A current line past the end starts at the last article.
                for (int i = std::min(m_nCurrent, m_nCount) - 1; i >= 0 && target < 0; --i)
                    if (MatchesMark(i, mask, value))
                        target = i;
            }
            if (target >= 0)
                next = Next::Line;
        }
    }
    if (next == Next::Line)
        GoToLine(target);
    else if (next == Next::FirstArea)
        GoToFirstArea();
    else
        HandOverPrevious();
}

// Moves on to the next candidate that has its text, marking the title-only articles it passes on
// this page as read. A candidate below the page ends the search even without text, so that nothing
// off the screen is marked unseen.
void CTitleView::NextArticleExpress()
{
    if (PageTextFirst(FALSE) || !GetDocument())
        return;
    // The marking below works from the visible page, so it needs a current line that is on it;
    // otherwise the plain step takes over.
    if (!IsLineVisible(m_nCurrent) || m_nCurrent >= m_nCount) {
        NextArticle();
        return;
    }
    const BOOL newArticles = GetQuilvexApp()->ViewMode[0] == kBrowseNew;
    // This leaves before the marking, so no article changes its state when browsing restarts
    // elsewhere.
    if (newArticles && !HasDoneEntry()) {
        GoToFirstArea();
        return;
    }
    int target = -1;
    {
        CWaitCursor wait;
        CArticleDoc* doc = GetDocument();
        // The title-only articles above the current one on this page count as read.
        for (int i = std::max(m_nTopLine, 0); i < m_nCurrent && i < m_nCount; ++i)
            if (!(*doc->GetRecordFlags(m_nOrder, i) & CArticleDoc::kTextPresent))
                MarkRead(i);
        WORD mask = 0, value = 0;
        const BOOL marks = !newArticles && doc->GetMarkFlags(mask, value);
        for (int i = NextCandidate(m_nCurrent, marks, mask, value, newArticles); i >= 0;
             i = NextCandidate(i, marks, mask, value, newArticles)) {
            if (i >= m_nTopLine + m_nVisibleLines ||
                (*doc->GetRecordFlags(m_nOrder, i) & CArticleDoc::kTextPresent)) {
                target = i;
                break;
            }
            // Changing the flags of line i cannot disturb the search, which goes on from the line
            // after it.
            MarkRead(i);
        }
    }
    if (target >= 0)
        GoToLine(target);
    else
        HandOverNext();
}

BOOL CTitleView::GoToFirstOrLastMatch(BOOL fromEnd)
{
    CArticleDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    int target = -1;
    {
        CWaitCursor wait;
        if (GetQuilvexApp()->ViewMode[0] == kBrowseNew) {
            // The start lies one step outside the list, so that the first or last line itself can
            // be found.
            int i = fromEnd ? m_nCount : -1;
            const BOOL found = fromEnd ? doc->FindPrevious(m_nOrder, i) : doc->FindNext(m_nOrder, i);
            if (found && i >= 0 && i < m_nCount)
                target = i;
        } else {
            WORD mask = 0, value = 0;
            if (doc->GetMarkFlags(mask, value)) {
                for (int n = 0; n < m_nCount && target < 0; ++n) {
                    const int i = fromEnd ? m_nCount - 1 - n : n;
                    if (MatchesMark(i, mask, value))
                        target = i;
                }
            }
        }
    }
    // Nothing has moved yet at this point, so on FALSE the caller finds the current article and
    // the selection as they were.
    if (target < 0)
        return FALSE;
    GoToLine(target);
    return TRUE;
}

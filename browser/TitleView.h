#pragma once
// The article list of an area document: the upper pane of every title window. One owner-drawn line
// per article with its mark cells; the view owns the scrolling, the current article, the selection
// gestures and the navigation by browse mode, and hands over to the application at an area's end.
#include "platform/win/CView.h"

#include <memory>

class CArticleDoc;
class CBrush;
class CMarkPainter;
class CMenu;
class CPen;
class CStaticTextView;

class CTitleView : public CView {
    DECLARE_DYNCREATE(CTitleView)
public:
    CTitleView();
    ~CTitleView() override;

    CArticleDoc* GetDocument() const;

    virtual void ShowArticle(int index);
    virtual void ClearSelection();
    virtual BOOL IsSelected(int index);
    virtual void SelectRange(int first, int last);
    virtual void Select(int index);
    virtual void DeselectRange(int first, int last);
    virtual void Deselect(int index);
    virtual void EnsureVisible(int index, BOOL update, BOOL topAlign);
    virtual void MoveTo(int index, BOOL topAlign);
    virtual void ToggleTreeOrder();
    virtual void OnUpdateTreeOrder(CCmdUI* pCmdUI);
    virtual void PrevArticleImmediate();
    // The previous- and next-immediately commands stay enabled whatever the list holds.
    virtual void OnUpdateArticleImmediate(CCmdUI* pCmdUI);
    virtual void NextArticleImmediate();
    virtual void PrevArticle();
    virtual void NextArticle();
    virtual void NextArticleExpress();

    // Notification code 2: the first (fromEnd FALSE) or last article of the browse mode; FALSE
    // when the area has none.
    BOOL GoToFirstOrLastMatch(BOOL fromEnd);
    // Notification code 18.
    void ResetHScroll();
    // Index -1: the current article. Kind 0 unread, 3 checked, 4 saved; others beep.
    void ToggleMark(int index, int kind);

    // The comment-target and article-number commands, which the frame carries too.
    void GoToCommentTarget();
    void OnUpdateCommentTarget(CCmdUI* pCmdUI);
    void GoToArticleNumber();
    void OnUpdateArticleNumber(CCmdUI* pCmdUI);

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // The scroll state, for the frame's commands and the tests.
    int GetCount() const { return m_nCount; }
    int GetCurrent() const { return m_nCurrent; }
    int GetTopLine() const { return m_nTopLine; }
    int GetVisibleLines() const { return m_nVisibleLines; }
    int GetMaxTopLine() const { return m_nMaxTopLine; }
    int GetOrder() const { return m_nOrder; }
    int GetLineHeight() const { return m_nLineHeight; }
    int GetCharWidth() const { return m_nCharWidth; }
    // The horizontal bar's position in indent levels (0 while it is hidden).
    int GetHScrollPos() const;
    // The context menu and the mark painter every title view uses; null while no view lives.
    static CMenu* GetContextMenu();
    static CMarkPainter* GetMarkPainter();

    static constexpr int kScrollUnits = 32000;
    static constexpr int kMaxHScroll = 3000;
    static constexpr int kMarkColumns = 5;   // the mark area's width in characters
    static constexpr int kIndentColumns = 3; // one tree level
    static constexpr int kTitleColumns = 85; // what the auto-scroll keeps for the title itself

protected:
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDeleteArticles();
    afx_msg void OnExportText();
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // What all title views share; made with the first view and let go with the last.
    struct SharedResources;
    static SharedResources& Shared();

    // ---- Resources and scrolling (TitleView.cpp) ----
    void CreateResources();
    void RecalcScrollRange();
    void ScrollLines(int delta);
    void SetVScrollPos();
    BOOL HasHScroll() const;
    // The line's tree depth in tree order, 0 otherwise (and for a line the document lacks).
    int IndentOf(int index);
    // Where line index begins, in pixels from the client's left edge.
    int LineStart(int index);
    CRect RowRect(int index) const;
    void InvalidateRow(int index);
    void InvalidateMarkArea(int index);
    BOOL IsLineVisible(int index) const;
    void EnsureHorizontallyVisible(int index);
    void SetHScrollRangeForOrder();

    // ---- Selection and clicks (TitleViewSelection.cpp) ----
    void DeselectVisibleLines();
    void Click(UINT flags, CPoint point, BOOL right);
    BOOL ClickMarkCell(int line, CPoint point);
    void SetCurrent(int index);

    // ---- Navigation (TitleViewNavigation.cpp) ----
    void GoToLine(int index);
    // The text pane pages first while StopAtPage is on; TRUE when it did.
    BOOL PageTextFirst(BOOL previous);
    BOOL HasDoneEntry();
    BOOL MatchesMark(int index, WORD mask, WORD value);
    // The next candidate of the browse mode after index; -1 when none.
    int NextCandidate(int index, BOOL markFlags, WORD mask, WORD value, BOOL newArticles);
    // Clears the unread bit of a title-only line as read on the page.
    void MarkRead(int index);
    void HandOverNext();
    void HandOverPrevious();
    CStaticTextView* GetTextPane() const;
    void GetAreaAndRoom(CString& area, CString& room);

    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    int m_nCharWidth = 8;
    int m_nLineHeight = 16;
    int m_nMaxTopLine = 0;
    int m_nTopLine = 0;
    int m_nVisibleLines = 0;
    int m_nCount = 0;
    int m_nCurrent = 0;
    double m_dScrollScale = 1.0;
    int m_nOrder = 0;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crText = 0;
    COLORREF m_crSelectedText = 0xFFFFFF;

    static int s_nLiveViews;
    static std::unique_ptr<SharedResources> s_pShared;
};

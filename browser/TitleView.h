#pragma once
// The article list of an area document: the upper pane of every title window. One owner-drawn line
// per article with its mark cells; the view owns the scrolling, the current article, the selection
// gestures and the navigation by browse mode, and hands over to the application at an area's end.
#include "platform/win/CView.h"

class CArticleDoc;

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

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

protected:
    void OnDraw(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()
};

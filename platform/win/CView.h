#pragma once
// The class library's views: a child window of a frame that shows its document. The frame's
// creation context attaches a new view to its document; destroying the view's window deletes it
// and takes it out of the document (the last view of an auto-deleting document closes it).
#include "platform/win/CWnd.h"

class CDocument;
class CFrameWnd;
struct CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Called by the document (UpdateAllViews) and by OnInitialUpdate; the default repaints all.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // WM_INITIALUPDATE, once the frame and document are ready; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    // The frame made this view (bActivate) or another one its active view; the activated view
    // takes the focus.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // Before OnDraw: the place to set the DC up (a scrolling view moves the origin). When
    // printing, pInfo is the run; without a known last page only page 1 is printed.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnDraw(CDC* pDC) = 0;

    // ---- Printing: the class library's standard run, with the view's drawing ----
    // FALSE stops the run; the default asks DoPreparePrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The print dialog (none for a preview); FALSE when the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo); // the default draws with OnDraw
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    // Through the view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override; // deletes the view

protected:
    friend class CDocument;
    friend class CFrameWnd;

    CDocument* m_pDocument = nullptr;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

private:
    // The pages of the run into the context; FALSE when the job failed.
    BOOL PrintPages(CDC& dc, CPrintInfo& info);

    DECLARE_MESSAGE_MAP()
};

// A view whose contents are larger than the window: a scroll position in device units (MM_TEXT
// only), kept inside the range the sizes and the client area allow. The DC has no viewport origin
// yet, so OnDraw offsets its drawing by GetDeviceScrollPosition itself.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;

    // Only MM_TEXT: the sizes are in pixels. The position is kept inside the new range.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = SIZE{0, 0},
                        const SIZE& sizeLine = SIZE{0, 0});
    CSize GetTotalSize() const { return CSize(m_totalDev.cx, m_totalDev.cy); }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    CPoint GetDeviceScrollPosition() const { return m_ptScroll; }
    // Clamped to 0 .. total - client size; the window repaints when it moved.
    void ScrollToPosition(POINT pt);
    // Sizes the parent frame so that the client area is the total size; with bShrinkOnly it only
    // grows smaller in either direction.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    CPoint ClampScroll(POINT pt) const;
    void ScrollBy(int dx, int dy);
    // The position moved by dx, dy: the default repaints the window.
    virtual void OnScrolledBy(int dx, int dy);

    int m_nMapMode = 0;
    SIZE m_totalDev{0, 0};
    SIZE m_pageDev{0, 0};
    SIZE m_lineDev{0, 0};
    CPoint m_ptScroll{0, 0};

    DECLARE_MESSAGE_MAP()
};

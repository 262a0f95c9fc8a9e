/*
 * Ties a window to a document: the view joins the document named in its creation parameters, draws
 * with OnDraw on screen and, by default, on paper, and leaves the document when it is deleted.
 * Printing and preview share PrintPages but differ in where the device context comes from and who
 * frees it. A run goes from OnPreparePrinting to OnBeginPrinting, then OnPrepareDC and OnPrint for
 * a page, then OnEndPrinting. The scrolling view turns scroll bar codes into distances and moves
 * through ScrollToPosition, which clamps the position and reports the change to OnScrolledBy.
 */
#include "platform/win/CView.h"

#include "platform/base/MessageBox.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/CPrintDialog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CView, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()
// clang-format on

// A click in a view makes it the frame's active view, or gives the active one its focus back.
int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // When the base class refuses the activation, the focus and the active view stay as they are.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    if (CFrameWnd* frame = GetParentFrame()) {
        // A child of the view that holds the focus keeps it: OnActivateView, whose default calls
        // SetFocus, is called here only when the focus lies outside the active view.
        const HWND focus = ::GetFocus();
        if (frame->GetActiveView() == this && m_hWnd != focus && !::IsChild(m_hWnd, focus))
            OnActivateView(TRUE, this, this);
        else
            frame->SetActiveView(this);
    }
    return result;
}

CView::~CView()
{
    // RemoveView may close the document when this was its last view, so m_pDocument must not be
    // used afterwards.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The creation parameter must be a CCreateContext or null. Without a document m_pDocument
    // stays null, which the destructor, PrintPages and OnCmdMsg allow for.
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame drops its active view here because PostNcDestroy deletes the object soon after,
    // which would leave the frame a dangling pointer.
    if (CFrameWnd* frame = GetParentFrame()) {
        if (frame->GetActiveView() == this)
            frame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // Views must therefore come from new, and nothing may touch the object after this.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && m_hWnd)
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // 0xFFFF means that the last page is unknown. Page 1 then sets the flag and page 2 clears it,
    // so PrintPages stops before starting a second page.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

// ---- Printing ----

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // A preview draws into the viewer's own job: no printer is chosen for it.
    return pInfo->m_bPreview || pInfo->m_pPD->DoModal() == IDOK;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::PrintPages(CDC& dc, CPrintInfo& info)
{
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    if (dc.StartDoc(title) == SP_ERROR)
        return FALSE;
    // With pages 1 to 10, a request for 3 to 50 prints 3 to 10.
    UINT first = std::clamp(info.GetFromPage(), info.GetMinPage(), info.GetMaxPage());
    UINT last = std::clamp(info.GetToPage(), info.GetMinPage(), info.GetMaxPage());
    // A range given backwards prints backwards: 5 to 2 gives 5, 4, 3, 2. Adding -1 to the unsigned
    // page number wraps round to the page before.
    const int step = last >= first ? 1 : -1;
    BOOL failed = FALSE;
    for (info.m_nCurPage = first;; info.m_nCurPage += step) {
        // Comes before StartPage, so a run that ends here leaves no blank page behind.
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        if (dc.StartPage() < 0) {
            failed = TRUE;
            break;
        }
        OnPrint(&dc, &info);
        if (dc.EndPage() < 0) {
            failed = TRUE;
            break;
        }
        if (info.m_nCurPage == last)
            break;
    }
    // A run ended by OnPrepareDC counts as a success; only a page that fails to start or end
    // aborts the job.
    if (failed)
        dc.AbortDoc();
    else
        dc.EndDoc();
    return !failed;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    // Makes the dialog create the printer context that GetPrinterDC returns below.
    info.m_pPD->m_pd.Flags |= PD_RETURNDC;
    if (!OnPreparePrinting(&info) || !info.m_pPD->GetPrinterDC())
        return;
    CDC dc;
    dc.Attach(info.m_pPD->GetPrinterDC());
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &info);
    const BOOL printed = PrintPages(dc, info);
    OnEndPrinting(&dc, &info);
    dc.Detach(); // the print dialog frees the context
    if (!printed)
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
}

void CView::OnFilePrintPreview()
{
    CommonDialogRequest request;
    request.kind = CommonDialogKind::PrintPreview;
    request.owner = m_hWnd;
    CView* view = this;
    // The callback keeps a plain pointer to the view, so it may run only while the view exists.
    request.render = [view](const std::shared_ptr<IPrintJob>& job) {
        CPrintInfo info;
        info.m_bPreview = TRUE;
        if (!view->OnPreparePrinting(&info))
            return;
        CDC dc;
        dc.Attach(CreatePrintJobDC(job));
        dc.m_bPrinting = TRUE;
        view->OnBeginPrinting(&dc, &info);
        view->PrintPages(dc, info);
        view->OnEndPrinting(&dc, &info);
        // This context was created for the preview job, so it is deleted here, unlike the print
        // dialog's.
        dc.DeleteDC();
    };
    AskCommonDialogHandler(request);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CScrollView ----

IMPLEMENT_DYNAMIC(CScrollView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()
// clang-format on

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode; // MM_TEXT: one unit is one pixel
    m_totalDev = sizeTotal;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    // The class library's defaults: a tenth of the page for a line, a tenth of the total for a page.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    // The page size has to be settled first, since the line derives from it: a total width of 2000
    // gives a page of 200 and a line of 20.
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    ScrollToPosition(m_ptScroll);
}

CPoint CScrollView::ClampScroll(POINT pt) const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    // The floor of 0 keeps the range valid for std::clamp when the contents are smaller than the
    // window. A total of 1000 in a client width of 300 allows 0 to 700; without a window it allows
    // 0 to 1000.
    int maxX = std::max(0, int(m_totalDev.cx) - client.Width());
    int maxY = std::max(0, int(m_totalDev.cy) - client.Height());
    return CPoint(std::clamp(int(pt.x), 0, maxX), std::clamp(int(pt.y), 0, maxY));
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint next = ClampScroll(pt);
    if (next == m_ptScroll)
        return;
    const CPoint old = m_ptScroll;
    // Stored before the call, so an override of OnScrolledBy already sees the new position.
    m_ptScroll = next;
    if (m_hWnd)
        OnScrolledBy(next.x - old.x, next.y - old.y);
}

void CScrollView::OnScrolledBy(int, int)
{
    Invalidate(TRUE);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The borders keep their size, so the client's difference applies to the frame as well: a
    // total of 400 in a client width of 500 makes the frame 100 narrower.
    int dx = int(m_totalDev.cx) - client.Width();
    int dy = int(m_totalDev.cy) - client.Height();
    if (bShrinkOnly) {
        dx = std::min(dx, 0);
        dy = std::min(dy, 0);
    }
    if (!dx && !dy)
        return;
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    frame->SetWindowPos(nullptr, 0, 0, frameRect.Width() + dx, frameRect.Height() + dy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CScrollView::ScrollBy(int dx, int dy)
{
    ScrollToPosition(CPoint(m_ptScroll.x + dx, m_ptScroll.y + dy));
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    ScrollToPosition(m_ptScroll); // a larger window may leave less to scroll
}

namespace {
// Gives a distance from the current position, not a target: a thumb at 350 with the position at
// 200 gives 150. SB_BOTTOM aims at the full total, beyond the range, and relies on ClampScroll to
// cut it back.
int ScrollDelta(UINT code, UINT pos, int current, int line, int page, int total)
{
    switch (code) {
    case SB_LINEUP:
        return -line;
    case SB_LINEDOWN:
        return line;
    case SB_PAGEUP:
        return -page;
    case SB_PAGEDOWN:
        return page;
    case SB_TOP:
        return -current;
    case SB_BOTTOM:
        return total - current;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return int(pos) - current;
    default:
        return 0;
    }
}
} // namespace

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollBy(0, ScrollDelta(nSBCode, nPos, m_ptScroll.y, m_lineDev.cy, m_pageDev.cy, m_totalDev.cy));
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollBy(ScrollDelta(nSBCode, nPos, m_ptScroll.x, m_lineDev.cx, m_pageDev.cx, m_totalDev.cx), 0);
}

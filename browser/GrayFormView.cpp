/*
 * Builds a form window from a private copy of its dialog template and keeps the listed controls
 * tied to the bottom edge when the window changes height. Create makes the window, OnInitialUpdate
 * fits the frame and then measures the listed controls' distances from the form's bottom, and
 * OnSize places the controls from those distances. Until that measuring is done a size message
 * moves nothing. The gray brush lives from OnCreate to OnDestroy and serves both control colouring
 * and background erasing.
 */
#include "browser/GrayFormView.h"

#include "app/QuilvexApp.h"
#include "app/base/DialogTemplate.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Resources.h"
#include "platform/win/CDialog.h"

IMPLEMENT_DYNAMIC(CGrayFormView, CFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CGrayFormView, CFormView)
    ON_WM_CTLCOLOR()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CGrayFormView::CGrayFormView(UINT nIDTemplate, int nAnchors, const GrayFormAnchor* pAnchors)
    : CFormView(nIDTemplate), m_nIDTemplate(nIDTemplate), m_nAnchors(nAnchors), m_pAnchors(pAnchors)
{
}

CGrayFormView::~CGrayFormView()
{
    delete[] m_pDistances;
}

BOOL CGrayFormView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    HGLOBAL copy = LoadDialogTemplateWithFont(AfxGetResourceHandle(), MAKEINTRESOURCE(WORD(m_nIDTemplate)));
    if (!copy) {
        // With no window there is no destroy message to lead to this call, so it is made by hand.
        PostNcDestroy();
        return FALSE;
    }
    // The base class's Create finds the template through this inherited pointer, so the memory
    // stays locked until it returns, and the pointer is cleared before the memory is freed.
    m_lpTemplate = static_cast<const DLGTEMPLATE*>(::GlobalLock(copy));
    // The window keeps nothing of its template once it exists.
    const BOOL created =
        CFormView::Create(lpszClassName, lpszWindowName, dwStyle & ~WS_VISIBLE, rect, pParentWnd, nID, pContext);
    m_lpTemplate = nullptr;
    ::GlobalUnlock(copy);
    ::GlobalFree(copy);
    if (!created)
        return FALSE;
    if (!(dwStyle & WS_BORDER))
        ModifyStyle(WS_BORDER, 0);
    SetScrollSizes(MM_TEXT, m_totalDev);
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_NORMAL);
    return TRUE;
}

void CGrayFormView::DoDataExchange(CDataExchange*) {}

void CGrayFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    ResizeParentToFit(FALSE);
    MeasureAnchors();
}

CRect CGrayFormView::GetControlRect(UINT nID) const
{
    CRect rect(0, 0, 0, 0);
    if (CWnd* control = GetDlgItem(int(nID))) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

// Records the design distances once. In a form 300 high, a moving control whose top is at 260 gets
// 40. A second call keeps the first values, since by then the controls may have been moved.
void CGrayFormView::MeasureAnchors()
{
    m_bLayoutLocked = FALSE;
    if (m_nAnchors <= 0 || m_pDistances)
        return;
    m_pDistances = new int[size_t(m_nAnchors)];
    const int total = int(GetTotalSize().cy);
    for (int i = 0; i < m_nAnchors; ++i) {
        const CRect rect = GetControlRect(m_pAnchors[i].nID);
        m_pDistances[i] = total - ((m_pAnchors[i].nFlags & kGrayFormStretch) ? rect.bottom : rect.top);
    }
}

// With distance 40 and a form 300 high, a window of 400 puts the control's top at 360. In a window
// of 200 scrolled by 50 the bottom counts as 250, so the top lands at 210, which is still 260 in
// the form.
void CGrayFormView::PlaceAnchors(int cy)
{
    const int total = int(GetTotalSize().cy);
    // A scrolled form keeps its controls where the form has them; a taller window takes them to its
    // bottom edge.
    const int bottom = total > cy ? total - int(GetDeviceScrollPosition().y) : cy;
    for (int i = 0; i < m_nAnchors; ++i) {
        CWnd* control = GetDlgItem(int(m_pAnchors[i].nID));
        if (!control)
            continue;
        const CRect rect = GetControlRect(m_pAnchors[i].nID);
        const int d = m_pDistances[i];
        if (m_pAnchors[i].nFlags & kGrayFormStretch)
            control->MoveWindow(rect.left, rect.top, rect.Width(), bottom - d - rect.top, TRUE);
        else
            control->MoveWindow(rect.left, bottom - d, rect.Width(), rect.Height(), TRUE);
    }
}

void CGrayFormView::OnSize(UINT nType, int cx, int cy)
{
    if (!m_bLayoutLocked && m_pDistances)
        PlaceAnchors(cy);
    CFormView::OnSize(nType, cx, cy);
}

HBRUSH CGrayFormView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_bGrayDialogs && m_hGrayBrush &&
        (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC)) {
        pDC->SetBkColor(kGrayFormColor);
        return m_hGrayBrush;
    }
    return CFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CGrayFormView::OnEraseBkgnd(CDC* pDC)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_bGrayDialogs || !m_hGrayBrush)
        return CFormView::OnEraseBkgnd(pDC);
    HBRUSH brush = OnCtlColor(pDC, this, CTLCOLOR_DLG);
    CRect client;
    GetClientRect(&client);
    ::FillRect(pDC->GetSafeHdc(), &client, brush);
    return TRUE;
}

int CGrayFormView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFormView::OnCreate(lpcs) == -1)
        return -1;
    // Made whether or not gray dialogs are on, so the flag can be switched while the view is open.
    m_hGrayBrush = ::CreateSolidBrush(kGrayFormColor);
    return 0;
}

void CGrayFormView::OnDestroy()
{
    CFormView::OnDestroy();
    if (m_hGrayBrush) {
        ::DeleteObject(m_hGrayBrush);
        m_hGrayBrush = nullptr;
    }
}

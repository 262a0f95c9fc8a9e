/*
 * Makes a view out of a dialog template and lets it scroll at the size the template gave it.
 * Create finds the template, attaches this object to the window as it is being made and joins the
 * document; OnInitialUpdate later fills the controls and sets the scroll range from the size
 * recorded there. The rest keeps the focus on the form's controls across activation and moves them
 * when the view scrolls.
 */
#include "platform/win/CFormView.h"
#include "platform/win/CDialog.h"

#include "platform/base/Resources.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"

namespace {

// The message map has had its turn before the dialog manager calls this: nothing is left.
INT_PTR FormDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(WORD(nIDTemplate))) {}

CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

CFormView::CFormView(const DLGTEMPLATE* lpTemplate) : m_lpTemplate(lpTemplate) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    const DLGTEMPLATE* tmpl = m_lpTemplate;
    if (!tmpl && m_lpszTemplateName) {
        const ResourceEntry* entry =
            IS_INTRESOURCE(m_lpszTemplateName)
                ? FindResourceEntry(RT_DIALOG, UINT(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)))
                : FindResourceEntry(RT_DIALOG, m_lpszTemplateName);
        if (entry)
            tmpl = reinterpret_cast<const DLGTEMPLATE*>(entry->data);
    }
    if (!tmpl || !pParentWnd) {
        // With no window made, no destroy message will come to release the object, so its last
        // step is called by hand.
        PostNcDestroy();
        return FALSE;
    }
    // The hook has to be set before the call below, so that the object receives the messages sent
    // during creation.
    AfxHookWindowCreate(this);
    HWND hwnd =
        ::CreateDialogIndirectParam(AfxGetInstanceHandle(), tmpl, pParentWnd->m_hWnd, &FormDlgProc, 0);
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy(); // no window took the object
        return FALSE;
    }
    if (!hwnd)
        return FALSE; // the window went, and took the object with it
    SetDlgCtrlID(int(nID));
    // Skipped when the view already has a document, since a second AddView would list it twice.
    if (pContext && pContext->m_pCurrentDoc && !m_pDocument)
        pContext->m_pCurrentDoc->AddView(this);
    // Measured before the window is fitted to the pane; afterwards the form's own size would be
    // lost.
    CRect form;
    GetWindowRect(&form);
    m_totalDev = form.Size();
    // An empty rectangle, as CFrameWnd::CreateView passes, keeps the template's size until the
    // frame lays out its pane.
    if (rect.right > rect.left)
        SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CFormView::DoDataExchange(CDataExchange*) {}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    SetScrollSizes(MM_TEXT, m_totalDev);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::SaveFocusControl()
{
    const HWND focus = ::GetFocus();
    if (!m_hWnd || !focus || !::IsChild(m_hWnd, focus))
        return FALSE;
    m_hWndFocus = focus;
    return TRUE;
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The remembered control may have been destroyed since and its handle given to another window,
    // so it must still be a child of this form.
    if (bActivate && m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        return;
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnScrolledBy(int dx, int dy)
{
    // Scrolling down by 10 moves the controls up by 10, hence the signs.
    ScrollWindow(-dx, -dy);
}

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CFormView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (HBRUSH brush = AfxDialogCtlColor(this, pDC, pWnd, nCtlColor))
        return brush;
    return reinterpret_cast<HBRUSH>(Default());
}

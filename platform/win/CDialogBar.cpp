#include "platform/win/CDialogBar.h"

#include "platform/win/CDialog.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/Controls.h"

namespace {

// The bar's dialog procedure: its message map has had its turn; the focus stays where it is when
// the bar appears.
INT_PTR BarDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The template's dialog-initialisation data, run over the bar's controls.
BOOL RunDlgInit(HWND bar, LPCTSTR lpszInitName)
{
    if (!lpszInitName)
        return TRUE;
    // CDialog holds the walker of that data; it needs no more of a dialog than the handle, which
    // it borrows without taking the window over.
    CDialog walker;
    walker.m_hWnd = bar;
    BOOL ok = walker.ExecuteDlgInit(lpszInitName);
    walker.m_hWnd = nullptr;
    return ok;
}

} // namespace

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        state.m_nID = UINT(::GetDlgCtrlID(child));
        state.m_pOther = CWnd::FromHandle(child);
        if (state.m_nID == 0 || state.m_nID == 0xFFFF)
            continue; // statics and the like: no command of their own
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Only push buttons go grey for want of a handler: check boxes, radio buttons and group
        // boxes hold state, and the other controls are not commands.
        BOOL disable = bDisableIfNoHndler;
        if (disable) {
            if (!(::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                disable = FALSE;
            } else {
                DWORD type = DWORD(::GetWindowLong(child, GWL_STYLE)) & BS_TYPEMASK;
                if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_GROUPBOX ||
                    type == BS_AUTORADIOBUTTON)
                    disable = FALSE;
            }
        }
        state.DoUpdate(pTarget, disable);
    }
}

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar()
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    const ResourceEntry* entry = lpszTemplateName ? FindResourceEntry(RT_DIALOG, lpszTemplateName) : nullptr;
    if (!entry)
        return FALSE;
    return CreateIndirect(pParentWnd, reinterpret_cast<LPCDLGTEMPLATE>(entry->data), nStyle, nID,
                          lpszTemplateName);
}

BOOL CDialogBar::CreateIndirect(CWnd* pParentWnd, LPCDLGTEMPLATE lpTemplate, UINT nStyle, UINT nID,
                                LPCTSTR lpszInitName)
{
    if (!pParentWnd || !pParentWnd->m_hWnd || !lpTemplate)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    m_pDockSite =
        pParentWnd->IsFrameWnd() ? static_cast<CFrameWnd*>(pParentWnd) : pParentWnd->GetParentFrame();
    AfxHookWindowCreate(this);
    HWND hwnd =
        ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpTemplate, pParentWnd->m_hWnd, &BarDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hwnd) {
        if (m_hWnd) // the dialog was made but a control of it failed
            Detach();
        return FALSE;
    }
    if (!(GetStyle() & WS_CHILD)) {
        // A bar lives inside its frame whatever the template says.
        ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
        ::SetParent(m_hWnd, pParentWnd->m_hWnd);
    }
    SetDlgCtrlID(int(nID));
    CRect rect;
    GetWindowRect(&rect);
    m_sizeDefault = rect.Size();
    ModifyStyle(0, WS_CLIPSIBLINGS);
    if (!RunDlgInit(m_hWnd, lpszInitName)) {
        DestroyWindow();
        return FALSE;
    }
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The template's size across the edge, the edge's whole length along it.
    if (bStretch)
        return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

/*
 * Turns keys in a one-line edit into commands for its parent bar, and runs a popup list that
 * reports its outcome to an owner window. Both sides talk through WM_COMMAND sent synchronously,
 * so the receiver has finished before the sender goes on. The list must be created once before it
 * is shown; each showing then ends in Close, reached by key, click or loss of focus, which records
 * whether the choice was cancelled before it tells the owner.
 */
#include "comm/TerminalDialogBar.h"

#include "app/QuilvexApp.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/CDialog.h"
#include "platform/win/WinGdi.h"

// ---- CBarInputEdit ----

IMPLEMENT_DYNAMIC(CBarInputEdit, CEdit)

// clang-format off
BEGIN_MESSAGE_MAP(CBarInputEdit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()
// clang-format on

void CBarInputEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* bar = GetParent();
    // Keys turned into commands return early, so the edit itself does not act on them; without a
    // parent they fall through to normal editing.
    if (bar && (nChar == VK_UP || nChar == VK_PRIOR)) {
        bar->SendMessage(WM_COMMAND, CTerminalDialogBar::kScrollBackId);
        return;
    }
    if (bar && nChar == VK_DOWN) {
        bar->SendMessage(WM_COMMAND, CTerminalDialogBar::kHistoryButtonId);
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- CTerminalDialogBar ----

IMPLEMENT_DYNCREATE(CTerminalDialogBar, CVFDialogBar)

BOOL CTerminalDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    if (!CVFDialogBar::Create(pParentWnd, lpszTemplateName, nStyle, nID))
        return FALSE;
    try {
        CDataExchange dx(this, FALSE);
        // Binds m_input to the template's edit control; until then its key handler receives
        // nothing.
        DoDataExchange(&dx);
    } catch (const CMissingDialogControl&) {
        // A template without the input edit cannot make a send bar.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CTerminalDialogBar::DoDataExchange(CDataExchange* pDX)
{
    CVFDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, kInputEditId, m_input);
}

// ---- CKeyListBox ----

IMPLEMENT_DYNAMIC(CKeyListBox, CListBox)

// clang-format off
BEGIN_MESSAGE_MAP(CKeyListBox, CListBox)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()
// clang-format on

BOOL CKeyListBox::Create(CWnd* pOwner, UINT nCommandId)
{
    m_pOwner = pOwner;
    m_nCommandId = nCommandId;
    // Created with no size and without WS_VISIBLE, so it stays hidden until ShowAt places it. As a
    // popup it is positioned in screen coordinates.
    if (!CreateEx(0, "LISTBOX", nullptr, WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 0, 0, 0,
                  pOwner ? pOwner->m_hWnd : nullptr, nullptr))
        return FALSE;
    if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pDialogFont)
        SetFont(app->m_pDialogFont);
    return TRUE;
}

void CKeyListBox::ShowAt(const RECT& r)
{
    int w = 8;
    int h = 16;
    {
        CClientDC dc(this);
        CQuilvexApp* app = GetQuilvexApp();
        CFont* old = app && app->m_pDialogFont ? dc.SelectObject(app->m_pDialogFont) : nullptr;
        TEXTMETRIC metrics{};
        if (dc.GetTextMetrics(&metrics)) {
            w = metrics.tmAveCharWidth;
            h = metrics.tmHeight;
        }
        if (old)
            dc.SelectObject(old);
    }
    // Room for about 60 average characters by 10 rows: with w = 8, h = 16 and 1-pixel borders, 482
    // by 162 pixels.
    const int width = 2 * (GetSystemMetrics(SM_CXBORDER) + 30 * w);
    const int height = 2 * (GetSystemMetrics(SM_CYBORDER) + 5 * h);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int x = r.left + 2 * w;
    if (x + width > screenWidth)
        x = screenWidth - width;
    int y = r.bottom;
    // On a 768-pixel screen, a bottom of 700 gives 862, so a list 162 high moves above r; if that
    // passes the top edge, it sits at the screen's bottom instead.
    if (y + height >= screenHeight) {
        y = r.top - height;
        if (y < 0)
            y = screenHeight - height;
    }
    m_bCancelled = FALSE;
    SetWindowPos(&wndTopMost, x, y, width, height, SWP_SHOWWINDOW);
    SetFocus();
}

void CKeyListBox::Close(BOOL cancelled)
{
    // The owner moves the focus while it takes the choice: that loss of focus is not a second close.
    if (m_bClosing || !IsWindowVisible())
        return;
    m_bClosing = TRUE;
    m_bCancelled = cancelled;
    if (m_pOwner)
        m_pOwner->SendMessage(WM_COMMAND, m_nCommandId);
    // Hiding comes after the command, so the owner can still read the selection, and before
    // m_bClosing clears, as hiding a focused window makes it lose the focus and call Close again.
    ShowWindow(SW_HIDE);
    m_bClosing = FALSE;
}

void CKeyListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        Close(TRUE);
        return;
    }
    if (nChar == VK_RETURN) {
        Close(FALSE);
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKeyListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base class goes first, so the clicked row is selected before the owner is told.
    CListBox::OnLButtonDown(nFlags, point);
    Close(FALSE);
}

void CKeyListBox::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    Close(TRUE);
}

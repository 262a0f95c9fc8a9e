/*
 * Paints a single line of text on a coloured ground in a window class of its own. The first object
 * registers the class and the last one unregisters it, with s_nUseCount as the shared count.
 * Changes of text or background only invalidate the window; the drawing is all done in OnPaint.
 */
#include "app/base/StaticSpecial.h"

#include "app/QuilvexApp.h"
#include "platform/win/CPaintDC.h"

int CStaticSpecial::s_nUseCount = 0;

BEGIN_MESSAGE_MAP(CStaticSpecial, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CStaticSpecial::CStaticSpecial()
{
    if (s_nUseCount == 0) {
        WNDCLASS wc;
        // Without this style the window would get no double-click messages.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(UINT_PTR(COLOR_BACKGROUND + 1));
        wc.lpszClassName = kClassName;
        ::RegisterClass(&wc);
    }
    ++s_nUseCount;
    m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crBackground = ::GetSysColor(COLOR_WINDOW);
}

CStaticSpecial::~CStaticSpecial()
{
    // The window goes first, so the class has no window left when the last object unregisters it.
    if (m_hWnd)
        DestroyWindow();
    if (--s_nUseCount == 0)
        ::UnregisterClass(kClassName, nullptr);
}

void CStaticSpecial::SetBkColor(COLORREF color)
{
    m_crBackground = color;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CStaticSpecial::OnPaint()
{
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    // The nearest pure colour avoids a dithered background.
    CBrush brush(dc.GetNearestColor(m_crBackground));
    dc.FillRect(&clip, &brush);

    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    CQuilvexApp* app = GetQuilvexApp();
    // Without a dialog font the text is drawn in the font the device context already has.
    CFont* font = app ? app->m_pDialogFont : nullptr;
    const COLORREF oldColor = dc.SetTextColor(m_crText);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.DrawText(text, &client, DT_SINGLELINE | DT_NOPREFIX);
    // The font must not stay selected when the device context is released.
    if (oldFont)
        dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

LRESULT CStaticSpecial::OnSetText(WPARAM, LPARAM)
{
    // The default procedure stores the new text but does not redraw it, hence the invalidation.
    Default();
    Invalidate(TRUE);
    return 0;
}

void CStaticSpecial::OnLButtonDblClk(UINT, CPoint)
{
    // Packed like a standard control notification: id in the low word, code in the high word,
    // window handle in lParam.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), WORD(kNotifyDoubleClick)),
                            reinterpret_cast<LPARAM>(m_hWnd));
    Default();
}

#pragma once
// The terminal's one-line send bar: a line typed in its edit goes to the host with Enter, and the
// history button (or Down) offers the lines sent before.
#include "app/base/VFDialogBar.h"
#include "platform/win/AfxControls.h"

// Up and Page Up scroll the terminal back, Down opens the history; other keys edit as usual.
class CBarInputEdit : public CEdit {
    DECLARE_DYNAMIC(CBarInputEdit)
protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

class CTerminalDialogBar : public CVFDialogBar {
    DECLARE_DYNCREATE(CTerminalDialogBar)
public:
    static constexpr UINT kTemplateId = 191;
    static constexpr UINT kInputEditId = 902;
    static constexpr UINT kHistoryButtonId = 903;
    static constexpr UINT kScrollBackId = 265;
    static constexpr UINT kSendId = 439;

    using CVFDialogBar::Create;
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) override;

    CBarInputEdit m_input;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// A popup list that hands its choice to its owner as a command when it closes: Enter or a click
// takes the selection, Esc or a click elsewhere cancels.
class CKeyListBox : public CListBox {
    DECLARE_DYNAMIC(CKeyListBox)
public:
    BOOL Create(CWnd* pOwner, UINT nCommandId);
    // r in screen coordinates: below it when there is room on the screen, else above it.
    void ShowAt(const RECT& r);

    BOOL m_bCancelled = FALSE;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    void Close(BOOL cancelled);

    CWnd* m_pOwner = nullptr;
    UINT m_nCommandId = 0;
    BOOL m_bClosing = FALSE;
};

#pragma once
// A static text in colours of the program's choosing: the colour samples of the settings dialogs.
// A double click is reported to the parent so that it can offer a colour choice.
#include "platform/win/CWnd.h"

class CStaticSpecial : public CWnd {
public:
    CStaticSpecial();
    ~CStaticSpecial() override;

    void SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_crBackground; }
    COLORREF GetTextColor() const { return m_crText; }

    static constexpr const char* kClassName = "quilvex:staticspecial";
    // The notification code of a double click that the dialogs listen for (not the layer's
    // STN_DBLCLK).
    static constexpr UINT kNotifyDoubleClick = 5;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crText;
    COLORREF m_crBackground;

    static int s_nUseCount;
};

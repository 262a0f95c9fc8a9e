#pragma once
// The article text pane of the title window: the static text view with the browser text's font,
// spacing and colours, the one-key browse keys and a context menu.
#include "browser/StaticTextView.h"

class CMenu;

class CTextView : public CStaticTextView {
    DECLARE_DYNCREATE(CTextView)
public:
    CTextView();
    ~CTextView() override;

    // TextFont, TextSpacing and TextColor applied to the view.
    void ApplySettings();

    // The right-button menu all text views share; nullptr once the last view has gone.
    static CMenu* GetContextMenu();

protected:
    void OnDraw(CDC* pDC) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateEditingCommand(CCmdUI* pCmdUI);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The keys' actions go to the frame in order until one answers 0.
    void RunOneKeyActions(CFrameWnd* frame, const CWordArray& actions);

    // A double-byte character arrives as two WM_CHAR bytes; its trail byte is no key.
    BOOL m_bTrailByteNext = FALSE;
};

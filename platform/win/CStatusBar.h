#pragma once
// The class library's status bar: a row of panes, each named by an indicator id whose string
// resource is its first text and sets its width. Pane 0 is usually the stretching message pane that
// the frame's SetMessageText writes (WM_SETTEXT); the key-indicator panes (ID_INDICATOR_CAPS ...)
// show their text while their key is toggled on.
#include "platform/win/CControlBar.h"

#include <vector>

// Pane styles (with the pane's id in SetPaneInfo).
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000; // the text is not shown
constexpr UINT SBPS_STRETCH = 0x08000000;  // the pane takes what the others leave (one pane only)

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane an id, in order; ID_SEPARATOR gives an empty pane. The first pane stretches and has
    // no border when it is a separator. An id's string resource is its pane's first text; FALSE when
    // an id other than ID_SEPARATOR has none (that pane stays empty).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    // The pane of an id; -1 when none.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The pane's place in the bar's client area.
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    // bUpdate: the pane is repainted at once (otherwise at the next paint). FALSE for a bad index.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Each pane through a CCmdUI: Enable clears or sets SBPS_DISABLED, SetText sets its text.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = 0;
        int cxText = 0; // the text's width, borders and gap not counted
        CString strText;
    };
    const Pane* PaneAt(int nIndex) const;
    Pane* PaneAt(int nIndex);
    // The height of a line of the bar's font.
    int TextHeight() const;
    int TextWidth(const CString& text) const;
    // Each pane's rectangle for the bar's current width.
    std::vector<CRect> LayoutPanes() const;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    // The text of pane 0 (the frame's message pane).
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    std::vector<Pane> m_panes;
    HFONT m_hFont = nullptr;

    DECLARE_MESSAGE_MAP()
};

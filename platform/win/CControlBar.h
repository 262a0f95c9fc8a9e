#pragma once
// The class library's control bars: the base of toolbars, status bars and dialog bars. A bar is a
// child of its frame that takes a strip at one edge of the frame's client area when the frame lays
// itself out (WM_SIZEPARENT from RepositionBars), and updates its items through the frame's
// command routing when the loop goes idle (WM_IDLEUPDATECMDUI).
#include "platform/win/AfxRes.h"
#include "platform/win/CWnd.h"

class CFrameWnd;

// The bar style (m_dwStyle): the low word of the style passed to Create, apart from the window
// style.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020; // the frame's message pane follows the pointer over the items
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_ALL = 0xFFFF;
constexpr DWORD CBRS_NOALIGN = 0x0000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The class library's layout message: each bar among the children takes its strip of the rest.
constexpr UINT WM_SIZEPARENT = 0x0361;

// WM_SIZEPARENT's lParam.
struct AFX_SIZEPARENTPARAMS {
    RECT rect{};      // what the bars before have left; each bar takes its strip of it
    SIZE sizeTotal{}; // the room the bars took: widths of the side bars, heights of the others
    BOOL bStretch = TRUE;
    BOOL bMove = TRUE; // the bars move at once; FALSE: the layout is only asked (reposQuery)
};

// The bar's window class.
inline constexpr char AFX_WNDCONTROLBAR[] = "AfxControlBar";
void AfxRegisterControlBarClass();

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The bar's size at its edge: the full length of the edge (bStretch) or its own, across bHorz.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the items through pTarget's routing; items without a handler are disabled when asked.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // The edges the bar may be docked to (CBRS_ALIGN_*); a bar stays at the edge its style names.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    BOOL IsFloating() const { return FALSE; }
    // The frame the bar lays itself out in: the one it was created in.
    CFrameWnd* GetDockingFrame() const;
    int GetCount() const { return m_nCount; }
    // Space inside the bar's border, around its items.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);

    // The owner and the frames above it translate first (their accelerators win), then the keys
    // of the bar's controls move the focus among them as a dialog's do.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands and notifications of the bar's controls go on to its owner (the frame) once the
    // control has declined the reflected notification.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The bar deletes itself when its window goes (bars made with new by the program).
    BOOL m_bAutoDelete = FALSE;

protected:
    // The size that the CBRS_BORDER_* edges add (one pixel each) to the bar's items.
    void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // Creates the bar's window, of class "AfxControlBar"; the CBRS_ bits become the bar style.
    BOOL CreateBar(LPCTSTR lpszWindowName, DWORD dwStyle, CWnd* pParentWnd, UINT nID);
    void PostNcDestroy() override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    int m_cxDefaultGap = 2;
    int m_nCount = 0;
    CFrameWnd* m_pDockSite = nullptr;

    DECLARE_MESSAGE_MAP()
};

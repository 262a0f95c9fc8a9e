#pragma once
// The class library's frame window: the window around one or more views, with the menu and
// accelerators of its resource id, the active view that commands are routed to first, and the
// title made from the application's and the active document's names.
#include "platform/win/CWnd.h"

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;

// Frame styles (in the window style's low word).
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;  // the document's name goes into the title
constexpr DWORD FWS_PREFIXTITLE = 0x00004000; // "document - application" instead of the reverse
constexpr DWORD FWS_SNAPTOBAR = 0x00002000;
// The id of a frame's first pane, its view (or MDI client).
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

// What a frame is being created for: the view to make, the document to attach it to.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// The menu and accelerator table of a resource id (LoadMenu, LoadAccelerators); nullptr when the
// id has none. The frame owns the accelerator table it loaded; the window owns its menu.
HMENU AfxFrameLoadMenu(UINT nIDResource);
HACCEL AfxFrameLoadAccelerators(UINT nIDResource);

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault; // CW_USEDEFAULT position and size

    // A top-level frame (a child when pParentWnd is given with WS_CHILD).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                        LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                        CCreateContext* pContext = nullptr);
    // Title (the first "\n" field of the string nIDResource), menu and accelerators from the id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(UINT nIDResource);

    BOOL IsFrameWnd() const override;
    CView* GetActiveView() const { return m_pViewActive; }
    // The old view's OnActivateView(FALSE...) then the new one's (bNotify).
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // This frame; an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame();

    // Shows and brings the frame to the top; -1 picks SW_SHOWNORMAL or SW_RESTORE as needed.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Makes the first pane the active view if none is, WM_INITIALUPDATE to every view, then
    // (bMakeVisible) shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Lays the frame out: the visible control bars take their strips at the edges of the client
    // area, and the first pane fills what they leave.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Moves the control bars into their strips of rcClient, which becomes what they leave.
    virtual void RepositionBars(CRect& rcClient);
    using CWnd::RepositionBars;
    // The control bar child with the id (AFX_IDW_TOOLBAR ...); nullptr when none.
    CControlBar* GetControlBar(UINT nID);
    // Shows or hides the bar and lays the frame out again (bDelay: at the next RecalcLayout).
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The status bar whose message pane SetMessageText writes: the AFX_IDW_STATUS_BAR descendant,
    // else the one of the frame around this one.
    virtual CWnd* GetMessageBar();
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    // The status bar's hooks: the prompt of a command (the first "\n" field of its string), and the
    // text shown in the message pane of the status bar (when there is one).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    virtual void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    const CString& GetMessageText() const { return m_strMessageText; }

    // The active view (and so its document and template) first, then the frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override; // deletes the frame

    // Context help: the help cursor shows until the next click. A click on a window asks WinHelp
    // for what the window under the pointer answers to WM_HELPHITTEST (its parents asked in turn),
    // else for its frame's resource id; a menu or accelerator command asks for the command's
    // context instead of running. Escape, a right click or WM_CANCELMODE leave the mode.
    void EnterHelpMode();
    void ExitHelpMode();
    BOOL IsInHelpMode() const { return m_bHelpMode; }
    // The help system's request; the class library's frame has none and does nothing.
    virtual void WinHelp(DWORD dwData, UINT nCmd = 1 /* HELP_CONTEXT */);

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    // Each item of a menu about to open goes through the update handlers of the frame's routing;
    // with m_bAutoMenuEnable an item without a handler is greyed.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // The status bar's key indicators: enabled while their key is toggled on.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg void OnCancelMode();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The help mode's part of PreTranslateMessage: TRUE when it took the message.
    BOOL PreTranslateHelpMode(MSG* pMsg);
    // The help context of the window under a screen point, as the click in help mode asks it.
    DWORD HelpContextAt(POINT screen);

    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    CString m_strMessageText;
    BOOL m_bHelpMode = FALSE;
    HCURSOR m_hcurBeforeHelp = nullptr;

    DECLARE_MESSAGE_MAP()
};

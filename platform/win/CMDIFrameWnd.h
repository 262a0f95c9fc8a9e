#pragma once
// The class library's MDI frames: CMDIFrameWnd owns the "MDICLIENT" window that holds the child
// frames (CMDIChildWnd) and keeps which of them is active. The client window does what Win32's
// does for creation, destruction, activation order and the cascade, tile and icon arrangements.
#include "platform/win/CFrameWnd.h"

class CMDIChildWnd;

// What WM_MDICREATE creates; the child's CREATESTRUCT::lpCreateParams points to it.
struct MDICREATESTRUCT {
    LPCSTR szClass = nullptr;
    LPCSTR szTitle = nullptr;
    HANDLE hOwner = nullptr;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = 0;
    LPARAM lParam = 0;
};
using LPMDICREATESTRUCT = MDICREATESTRUCT*;

// The client window's creation parameter.
struct CLIENTCREATESTRUCT {
    HANDLE hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

// WM_MDITILE / WM_MDICASCADE
constexpr UINT MDITILE_VERTICAL = 0x0000;   // side by side
constexpr UINT MDITILE_HORIZONTAL = 0x0001; // one above the other
constexpr UINT MDITILE_SKIPDISABLED = 0x0002;
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Registers "MDICLIENT" (once). The client's messages:
//   WM_MDICREATE (lParam MDICREATESTRUCT*): creates and activates a child, CW_USEDEFAULT giving the
//     next cascade place; returns the child.
//   WM_MDIDESTROY (wParam child): activates the next child first when it was the active one.
//   WM_MDIACTIVATE (wParam child): WM_MDIACTIVATE (wParam the one losing, lParam the one gaining)
//     to the old active child, then to the new one; a maximised active child hands its state on.
//   WM_MDIGETACTIVE (lParam BOOL* or 0: whether it is maximised).
//   WM_MDINEXT (wParam child or 0 for the active one, lParam 0 next / 1 previous): next puts the
//     child at the back of the order and activates the one after it; previous activates the last.
//   WM_MDICASCADE, WM_MDITILE (wParam MDITILE_*), WM_MDIICONARRANGE, WM_MDIMAXIMIZE, WM_MDIRESTORE.
void AfxRegisterMDIClientClass();
// The cascade step: a caption and a sizing frame.
int AfxMDICascadeStep();

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    HWND m_hWndMDIClient = nullptr;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile(int nType = MDITILE_VERTICAL);
    void MDIIconArrange();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);

    virtual BOOL CreateClient(LPCREATESTRUCT lpcs);
    CFrameWnd* GetActiveFrame() override;            // the active child, else this
    void RecalcLayout(BOOL bNotify = TRUE) override; // the client fills the client area
    // The active child (its view, document, template, itself) first, then this frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The active child's accelerators first, then this frame's.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override; // destroys the shared menu it loaded

    // A child of pParentWnd's MDI client (the main window's when nullptr), through WM_MDICREATE.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    // Through the client, so the activation order is kept.
    BOOL DestroyWindow() override;
    void ActivateFrame(int nCmdShow = -1) override; // and MDIActivate
    // Its accelerators work in the MDI frame's context: the commands go where the menu's would.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    HMENU m_hMenuShared = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
    // The active view is told when the child gains or loses the activation.
    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

    DECLARE_MESSAGE_MAP()
};

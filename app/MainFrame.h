#pragma once
// The program's main window: the MDI frame that holds every area window, the terminal window and
// the message editors, with the toolbar, the status bar and the walk bar around its client. It
// owns the one-second timer of timed access, answers the notifications addressed to the main
// window, and keeps its placement in FRAME.DAT.
#include "app/FramePlacement.h"
#include "app/ToolbarButtonList.h"
#include "app/WalkBar.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CStatusBar.h"
#include "platform/win/CToolBar.h"

// The toolbar of the main frame: the class library's bar that also draws each button's image from
// the bitmap in force.
class CMainToolBar : public CToolBar {
public:
    // The images of the button list's size: a bitmap resource of images side by side.
    BOOL LoadImages(UINT nIDBitmap, SIZE sizeImage);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDBitmap = 0;
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    static constexpr UINT_PTR kTimerId = 105;
    static constexpr UINT kTimerPeriod = 1000;

    CMainFrame();
    ~CMainFrame() override;

    // Shows the frame; the first call applies FRAME.DAT.
    virtual void ShowFrame(int nCmdShow);
    // "Quilvex [自動]" while an automatic run is active, else "Quilvex".
    void SetAutoTitle(BOOL bAutomatic);
    // Sends to each child of the MDI client that is still a window when its turn comes.
    void SendToAllChildren(UINT message, WPARAM wParam, LPARAM lParam);
    void SaveFramePlacement();
    void RebuildToolBar();
    // The help requests of the program go to the helper program.
    void WinHelp(DWORD dwData, UINT nCmd = 1 /* HELP_CONTEXT */) override;

    CToolBar& GetToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CWalkBar& GetWalkBar() { return m_wndWalkBar; }
    CToolbarButtonList& GetButtonList() { return m_buttons; }
    const CFramePlacement& GetPlacement() const { return m_placement; }
    BOOL IsRunActive() const { return m_bRunActive; }

protected:
    void ShowWalkBarAsNeeded();
    void SaveWorkspace();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg BOOL OnQueryEndSession();
    afx_msg LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCloseAll();
    afx_msg void OnUpdateCloseAll(CCmdUI* pCmdUI);
    afx_msg void OnWalkBar();
    afx_msg void OnUpdateWalkBar(CCmdUI* pCmdUI);
    afx_msg void OnHangUpCheck();
    afx_msg void OnCustomizeToolbar();
    afx_msg void OnUpdateTerminalIndicator(CCmdUI* pCmdUI);
    // The class library's frame commands.
    afx_msg void OnAppExit();
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnWindowCascade();
    afx_msg void OnWindowTile();
    afx_msg void OnWindowArrange();
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    CFramePlacement m_placement;
    BOOL m_bFirstShow = TRUE;
    BOOL m_bRunActive = FALSE;
    CStatusBar m_wndStatusBar;
    CMainToolBar m_wndToolBar;
    CWalkBar m_wndWalkBar;
    CToolbarButtonList m_buttons;

    DECLARE_MESSAGE_MAP()
};

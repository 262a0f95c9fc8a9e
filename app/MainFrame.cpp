/*
 * Builds the main window's bars and ties menu commands, timer ticks, session messages and private
 * notifications to the application. RebuildToolBar turns the button list into toolbar slots, and
 * CMainToolBar paints the pictures over them. m_placement carries the stored layout: the first
 * ShowFrame applies it and SaveFramePlacement brings it up to date. The walk bar depends on the
 * user's choice and the run state, joined in ShowWalkBarAsNeeded. Work that belongs to the
 * application goes out through the IMainFrameHost plug point, which may be empty.
 */
#include "app/MainFrame.h"

#include "app/MainFrameHost.h"
#include "app/QuilvexApp.h"
#include "app/ToolbarBitmap.h"
#include "app/ToolbarDialog.h"
#include "app/base/WSData.h"
#include "core/DataFile.h"
#include "core/InternalNotification.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/WinGdi.h"
#include "res/resource.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kHelpContextCommand = 1; // the system help's "show the topic of a context number"
constexpr DWORD kContextHelpTopic = 0x1E145;
constexpr DWORD kIndexTopic = 0x1E144;
constexpr DWORD kUsingHelpTopic = 0x1E143;
constexpr int kSeparatorWidth = 6;

const UINT kIndicators[] = {
    ID_SEPARATOR,      ID_INDICATOR_ONLINE, ID_INDICATOR_CONNECT_TIME,
    ID_INDICATOR_AUTO, ID_INDICATOR_KANA,   ID_INDICATOR_CAPS,
};

// Before the application's lists are loaded nothing the frame saves may be written.
BOOL ListsLoaded()
{
    IMainFrameHost* host = GetPlugPoint<IMainFrameHost>();
    return host && host->AreListsLoaded();
}

} // namespace

// ---- CMainToolBar ----

// clang-format off
BEGIN_MESSAGE_MAP(CMainToolBar, CToolBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

BOOL CMainToolBar::LoadImages(UINT nIDBitmap, SIZE sizeImage)
{
    if (!LoadBitmap(nIDBitmap))
        return FALSE;
    m_nIDBitmap = nIDBitmap;
    m_sizeImage = sizeImage;
    return TRUE;
}

// Lets the base draw the bar first, then lays the pictures over it. The sheet is decoded anew at
// each paint; if that fails, or the image size is not positive, the bar stays as the base drew it.
// Pictures lie side by side, so a 160-pixel sheet with 16-pixel images holds ten.
void CMainToolBar::OnPaint()
{
    CToolBar::OnPaint();
    DecodedBitmap image = DecodeBitmapResource(m_nIDBitmap);
    if (image.pixels.empty() || m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0)
        return;
    // Disabled buttons show their picture embossed, so that it stays readable.
    const DecodedBitmap greyed = EmbossDisabledImages(image, m_sizeImage.cx);
    CBitmap normal, disabled;
    if (!normal.CreateBitmap(image.width, image.height, 1, 32, image.pixels.data()) ||
        !disabled.CreateBitmap(greyed.width, greyed.height, 1, 32, greyed.pixels.data()))
        return;
    // A client context, because the base has already used up the update region in its own paint
    // pass.
    CClientDC dc(this);
    DrawButtonImages(&dc, &normal, &disabled, image.width);
}

// ---- CMainFrame ----

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_QUERYENDSESSION()
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
    ON_COMMAND(IDM_CLOSE_ALL, OnCloseAll)
    ON_UPDATE_COMMAND_UI(IDM_CLOSE_ALL, OnUpdateCloseAll)
    ON_COMMAND(IDM_WALKBAR, OnWalkBar)
    ON_UPDATE_COMMAND_UI(IDM_WALKBAR, OnUpdateWalkBar)
    ON_COMMAND(IDC_WALK_HANGUP, OnHangUpCheck)
    ON_COMMAND(IDM_CUSTOMIZE_TOOLBAR, OnCustomizeToolbar)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ONLINE, OnUpdateTerminalIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_AUTO, OnUpdateTerminalIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CONNECT_TIME, OnUpdateTerminalIndicator)
    ON_COMMAND(IDM_APP_EXIT, OnAppExit)
    ON_COMMAND_EX(IDM_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(IDM_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(IDM_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(IDM_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND(IDM_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(IDM_WINDOW_TILE_HORZ, OnWindowTile)
    ON_COMMAND(IDM_WINDOW_ARRANGE, OnWindowArrange)
    ON_UPDATE_COMMAND_UI(IDM_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(IDM_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(IDM_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()
// clang-format on

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// Returning -1 makes the window's creation fail. The button list is loaded and the toolbar created
// before RebuildToolBar, which needs both.
int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    SetTimer(kTimerId, kTimerPeriod);
    m_buttons.LoadOrDefault();
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                             AFX_IDW_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_TOP);
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pDialogFont)
        m_wndStatusBar.SetFont(app->m_pDialogFont);
    if (!m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators))))
        return -1;
    if (!m_wndWalkBar.Create(this, IDD_WALKBAR, CBRS_BOTTOM, IDD_WALKBAR))
        return -1;
    // Until a run starts.
    m_wndWalkBar.ShowWindow(SW_HIDE);
    RebuildToolBar();
    return 0;
}

void CMainFrame::RebuildToolBar()
{
    if (!m_wndToolBar.m_hWnd)
        return;
    const int count = int(m_buttons.m_nLayoutCount);
    // Makes blank slots first, since SetButtonInfo can only fill slots that exist. A layout of 3,
    // kSeparator, 5 gives picture 3 with its command, a 6-pixel gap, then picture 5: the list
    // index picks both command and picture.
    m_wndToolBar.SetButtons(nullptr, count);
    m_wndToolBar.SetSizes(m_buttons.GetButtonDimensions(), m_buttons.GetImageDimensions());
    m_wndToolBar.LoadImages(m_buttons.GetBitmapId(), m_buttons.GetImageDimensions());
    for (int i = 0; i < count; ++i) {
        const int index = m_buttons.m_layout[i];
        if (index == CToolbarButtonList::kSeparator)
            m_wndToolBar.SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, kSeparatorWidth);
        else
            m_wndToolBar.SetButtonInfo(i, CToolbarButtonList::GetCommandId(index), TBBS_BUTTON, index);
    }
    m_wndToolBar.Invalidate();
    RecalcLayout();
}

void CMainFrame::OnCustomizeToolbar()
{
    CToolbarDialog dialog(m_buttons, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_buttons.Save();
    RebuildToolBar();
}

void CMainFrame::ShowFrame(int nCmdShow)
{
    if (m_bFirstShow) {
        // Puts the list's button size into the placement before loading. When no FRAME.DAT is
        // found, the copy back below then returns the list's own size instead of the placement's
        // initial value.
        m_placement.m_nButtonSize = m_buttons.m_nButtonSize;
        CString path;
        if (!ResolveDataFilePath(path, "FRAME.DAT", FALSE, 0).IsEmpty() && m_placement.Load(path)) {
            const bool minimised = nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE;
            WINDOWPLACEMENT wp;
            wp.flags = 0;
            if (m_placement.m_nMaximized) {
                // A request to start minimised wins over the stored state. With m_nMaximized 1 and
                // SW_SHOWMINNOACTIVE the frame opens as an icon, and WPF_RESTORETOMAXIMIZED makes
                // its restore maximised; with SW_SHOWNORMAL it opens maximised at once.
                if (!minimised)
                    nCmdShow = SW_SHOWMAXIMIZED;
                wp.flags = WPF_RESTORETOMAXIMIZED;
            } else if (!minimised) {
                nCmdShow = SW_SHOWNORMAL;
            }
            wp.showCmd = UINT(nCmdShow);
            wp.ptMinPosition = POINT{0, 0};
            // Moves a maximised frame's corner off the screen by one border width: a border of 1
            // gives (-1, -1).
            wp.ptMaxPosition = POINT{-::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER)};
            wp.rcNormalPosition =
                RECT{m_placement.m_nLeft, m_placement.m_nTop, m_placement.m_nRight, m_placement.m_nBottom};
            ShowControlBar(&m_wndToolBar, m_placement.m_nToolBar != 0, FALSE);
            ShowControlBar(&m_wndStatusBar, m_placement.m_nStatusBar != 0, FALSE);
            SetWindowPlacement(&wp);
        }
        m_buttons.m_nButtonSize = m_placement.m_nButtonSize;
        RebuildToolBar();
        m_bFirstShow = FALSE;
    }
    ShowWalkBarAsNeeded();
    ShowWindow(nCmdShow);
}

void CMainFrame::ShowWalkBarAsNeeded()
{
    if (!m_wndWalkBar.m_hWnd)
        return;
    // Both must hold: the user wants the bar and a run is active. SW_SHOWNA shows it without
    // activating it, and RecalcLayout then fits the MDI client to the strip taken or freed.
    const BOOL show = m_placement.m_nWalkBar && m_bRunActive;
    m_wndWalkBar.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CMainFrame::SetAutoTitle(BOOL bAutomatic)
{
    SetTitle(bAutomatic ? "Quilvex [自動]" : "Quilvex");
    OnUpdateFrameTitle(TRUE);
    if (IsIconic()) {
        // A hidden and shown window makes the task bar read its title again.
        ShowFrame(SW_HIDE);
        ShowFrame(SW_SHOWNA);
    }
}

void CMainFrame::SendToAllChildren(UINT message, WPARAM wParam, LPARAM lParam)
{
    SendToAllMDIChildren(this, message, wParam, lParam);
}

// Copies the live window state into m_placement and writes it out. It does not check ListsLoaded
// itself, so callers must.
void CMainFrame::SaveFramePlacement()
{
    WINDOWPLACEMENT wp;
    if (!GetWindowPlacement(&wp))
        return;
    // Tested first, because an icon is not zoomed even if it was maximised before; the restore
    // flag tells whether it would return to full size.
    if (IsIconic()) {
        m_placement.m_nIconic = 1;
        m_placement.m_nMaximized = (wp.flags & WPF_RESTORETOMAXIMIZED) ? 1 : 0;
    } else if (IsZoomed()) {
        m_placement.m_nIconic = 0;
        m_placement.m_nMaximized = 1;
    } else {
        m_placement.m_nIconic = 0;
        m_placement.m_nMaximized = 0;
    }
    // The restored rectangle, even while the frame is an icon or maximised, so the next start gets
    // the normal size back.
    m_placement.m_nLeft = wp.rcNormalPosition.left;
    m_placement.m_nTop = wp.rcNormalPosition.top;
    m_placement.m_nRight = wp.rcNormalPosition.right;
    m_placement.m_nBottom = wp.rcNormalPosition.bottom;
    // Reads the bar's own style bit, since IsWindowVisible would also say no while the frame
    // itself is hidden.
    m_placement.m_nToolBar = m_wndToolBar.m_hWnd && (m_wndToolBar.GetStyle() & WS_VISIBLE) ? 1 : 0;
    m_placement.m_nStatusBar = m_wndStatusBar.m_hWnd && (m_wndStatusBar.GetStyle() & WS_VISIBLE) ? 1 : 0;
    CString path;
    ResolveDataFilePath(path, "FRAME.DAT", TRUE, 0);
    if (!path.IsEmpty())
        m_placement.Save(path); // a placement that cannot be written is simply not kept
}

// Does nothing without an application, a workspace list or loaded lists. OnQueryEndSession calls
// it as well as OnClose, because a session can end without a WM_CLOSE.
void CMainFrame::SaveWorkspace()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pWorkspaceList || !ListsLoaded())
        return;
    app->m_pWorkspaceList->SetSaveCount(app->MaxWSItems);
    app->m_pWorkspaceList->LoadSave(TRUE);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId) {
        if (IMainFrameHost* host = GetPlugPoint<IMainFrameHost>())
            host->OnTimerTick();
        return;
    }
    CMDIFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::OnClose()
{
    // Must run first: the base handler can destroy the frame and its child windows.
    SaveWorkspace();
    CMDIFrameWnd::OnClose();
}

// The order matters. m_bWindowsEnding is raised for the length of this method and lowered on both
// exits. If SaveAllModified fails, FALSE asks Windows not to end the session, before the workspace
// is saved or the children are told. The placement is saved before the frame is minimised, so this
// save records the state the user left.
BOOL CMainFrame::OnQueryEndSession()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app)
        app->m_bWindowsEnding = TRUE;
    // The class library's frame: the session may end once every modified document was saved.
    if (app && !app->SaveAllModified()) {
        app->m_bWindowsEnding = FALSE;
        return FALSE;
    }
    SaveWorkspace();
    SendToAllChildren(g_nInternalNotification, kNotifyEndSession, 0);
    if (ListsLoaded())
        SaveFramePlacement();
    if (app)
        app->m_bWindowsEnding = FALSE;
    ShowFrame(SW_MINIMIZE);
    return TRUE;
}

LRESULT CMainFrame::OnEndSession(WPARAM wParam, LPARAM)
{
    // As the class library's main window: the documents close without questions, and the program
    // ends through its normal exit, which saves the lists.
    CWinApp* app = AfxGetApp();
    if (wParam && app && app->m_pMainWnd == this) {
        // Closing the documents may destroy the frame, so the handle is copied first and tested
        // afterwards instead of being read through m_hWnd.
        HWND hwnd = m_hWnd;
        app->CloseAllDocuments(TRUE);
        if (::IsWindow(hwnd))
            DestroyWindow();
    }
    return 0;
}

void CMainFrame::OnDestroy()
{
    KillTimer(kTimerId);
    // WM_DESTROY reaches the frame while its bars still exist, so their styles can still be read.
    if (ListsLoaded())
        SaveFramePlacement();
    CMDIFrameWnd::OnDestroy();
}

// wParam holds the code and lParam its argument; the return value is the answer to the sender.
// Codes not listed answer 0.
LRESULT CMainFrame::OnInternalNotification(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kNotifyStartAutoAccess:
        if (IMainFrameHost* host = GetPlugPoint<IMainFrameHost>())
            host->StartAutomaticAccess();
        return 0;
    case kNotifyWalkRun:
        // A non-zero lParam starts a run, zero ends it. The start clears both texts so that the
        // last run's count and item do not show in the new one.
        m_bRunActive = lParam != 0;
        if (m_bRunActive && m_wndWalkBar.m_hWnd) {
            m_wndWalkBar.SetDlgItemText(IDC_WALK_LEFT, "");
            m_wndWalkBar.SetDlgItemText(IDC_WALK_ITEM, "");
        }
        ShowWalkBarAsNeeded();
        return 0;
    case kNotifyWalkProgress:
        if (lParam && m_wndWalkBar.m_hWnd) {
            // The record is read only during this call, so the sender must keep it alive until the
            // message returns. A count of 5 shows as 残5, and a null text as an empty field.
            const auto* progress = reinterpret_cast<const CWalkProgress*>(lParam);
            CString left;
            left.Format("残%d", progress->count);
            m_wndWalkBar.SetDlgItemText(IDC_WALK_LEFT, left);
            m_wndWalkBar.SetDlgItemText(IDC_WALK_ITEM, progress->text ? progress->text : "");
        }
        return 0;
    case kNotifySetHangUp:
        if (m_wndWalkBar.m_hWnd)
            m_wndWalkBar.CheckDlgButton(IDC_WALK_HANGUP, lParam ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case kNotifyGetHangUp:
        return m_wndWalkBar.m_hWnd && m_wndWalkBar.IsDlgButtonChecked(IDC_WALK_HANGUP) == BST_CHECKED ? 1 : 0;
    case kNotifyWindowLimit:
        if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pWorkspaceList)
            app->m_pWorkspaceList->CloseSurplusWindows();
        return 0;
    case kNotifyProbeRunning:
        return kQuilvexIdentity;
    default:
        return 0;
    }
}

// Asks each MDI child to close, except the terminal window while the application is busy. A child
// may refuse WM_CLOSE, so windows can remain.
void CMainFrame::OnCloseAll()
{
    if (!m_hWndMDIClient)
        return;
    CQuilvexApp* app = GetQuilvexApp();
    // The terminal frame is known here only by its address: compared as the whole object.
    IMainFrameHost* host = GetPlugPoint<IMainFrameHost>();
    const void* terminal = app && app->m_pTerminalFrame && host && host->IsBusy()
                               ? static_cast<const void*>(app->m_pTerminalFrame)
                               : nullptr;
    // Handles are gathered before the first close: closing destroys windows and would break the
    // GW_HWNDNEXT walk. IsWindow is tested again because closing one window may take a later one
    // with it.
    std::vector<HWND> windows;
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (!terminal || !wnd || dynamic_cast<const void*>(wnd) != terminal)
            windows.push_back(child);
    }
    for (HWND child : windows)
        if (::IsWindow(child))
            ::SendMessage(child, WM_CLOSE, 0, 0);
}

void CMainFrame::OnUpdateCloseAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_hWndMDIClient && ::GetWindow(m_hWndMDIClient, GW_CHILD) != nullptr);
}

void CMainFrame::OnWalkBar()
{
    // Only the user's choice flips here. Between runs the bar stays hidden, and the choice takes
    // effect when the next run starts.
    m_placement.m_nWalkBar = m_placement.m_nWalkBar ? 0 : 1;
    ShowWalkBarAsNeeded();
}

void CMainFrame::OnUpdateWalkBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_placement.m_nWalkBar ? 1 : 0);
}

void CMainFrame::OnHangUpCheck()
{
    // Nothing to do: the handler keeps the check box enabled; the run reads it when it ends.
}

void CMainFrame::OnUpdateTerminalIndicator(CCmdUI* pCmdUI)
{
    CQuilvexApp* app = GetQuilvexApp();
    IMainFrameHost* host = GetPlugPoint<IMainFrameHost>();
    if (!app || !app->m_pTerminalDoc || !host) {
        pCmdUI->Enable(FALSE);
        return;
    }
    host->UpdateTerminalIndicator(pCmdUI);
}

void CMainFrame::WinHelp(DWORD dwData, UINT nCmd)
{
    // Remaps topics for context requests only; with another command dwData may mean something
    // else. The else keeps it to one step: 0x1E145 becomes 0x1E144 and stops there, while an
    // incoming 0x1E144 becomes 0x1E143.
    if (nCmd == kHelpContextCommand) {
        if (dwData == kContextHelpTopic)
            dwData = kIndexTopic;
        else if (dwData == kIndexTopic)
            dwData = kUsingHelpTopic;
    }
    CWaitCursor wait;
    // Every mode ends before help shows, as the class library does.
    SendMessage(WM_CANCELMODE);
    SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    CWnd* top = GetTopLevelParent();
    if (top && top != this)
        top->SendMessage(WM_CANCELMODE);
    // The capture may lie with a window that none of the messages above reached.
    if (HWND capture = ::GetCapture())
        ::SendMessage(capture, WM_CANCELMODE, 0, 0);
    const CWinApp* app = AfxGetApp();
    CHelpRequest request{top ? top->m_hWnd : m_hWnd, nCmd, dwData,
                         CString(app && app->m_pszHelpFilePath ? app->m_pszHelpFilePath : "")};
    IMainFrameHost* host = GetPlugPoint<IMainFrameHost>();
    if (!host || host->CallHelp(request) == 0)
        AfxMessageBox(IDS_61703);
}

void CMainFrame::OnAppExit()
{
    // Goes through WM_CLOSE so that OnClose saves the workspace, as it does for the close box.
    SendMessage(WM_CLOSE);
}

BOOL CMainFrame::OnBarCheck(UINT nID)
{
    // Returning FALSE when the bar is missing tells the library that the command was not handled,
    // and its routing goes on.
    CControlBar* bar = GetControlBar(nID == IDM_VIEW_TOOLBAR ? AFX_IDW_TOOLBAR : AFX_IDW_STATUS_BAR);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CMainFrame::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar =
        GetControlBar(pCmdUI->m_nID == IDM_VIEW_TOOLBAR ? AFX_IDW_TOOLBAR : AFX_IDW_STATUS_BAR);
    if (!bar) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

void CMainFrame::OnWindowCascade()
{
    MDICascade();
}

void CMainFrame::OnWindowTile()
{
    MDITile(MDITILE_HORIZONTAL);
}

void CMainFrame::OnWindowArrange()
{
    MDIIconArrange();
}

void CMainFrame::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

/*
 * Runs a frame window: creation with its view, layout, title and prompts, command routing, closing
 * and a help mode. Create hands the CCreateContext to WM_CREATE, where OnCreateClient makes the
 * view and RecalcLayout fits it between the bars. InitialUpdateFrame has to follow that, because
 * it finds the view by its pane id. m_pViewActive links the parts: commands, focus and the
 * document for the title are taken from it. PostNcDestroy deletes the object, so a frame must not
 * be used once its window is destroyed.
 */
#include "platform/win/CFrameWnd.h"

#include "platform/base/Resources.h"
#include "platform/win/AfxRes.h"
#include "platform/win/CControlBar.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMenu.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"

HMENU AfxFrameLoadMenu(UINT nIDResource)
{
    return ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(WORD(nIDResource)));
}

HACCEL AfxFrameLoadAccelerators(UINT nIDResource)
{
    return ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(WORD(nIDResource)));
}

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// clang-format off
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
END_MESSAGE_MAP()
// clang-format on

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // The frame owns the table that LoadAccelTable stored.
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    HMENU menu = nullptr;
    if (lpszMenuName) {
        UINT_PTR id = reinterpret_cast<UINT_PTR>(lpszMenuName);
        // A pointer value this small is a resource id in disguise, which is how LoadFrame passes
        // it.
        if (id <= 0xFFFF)
            menu = AfxFrameLoadMenu(UINT(id));
    }
    // rectDefault has CW_USEDEFAULT on the left and 0 on the right; subtracting them would
    // overflow, so the default is passed on as the size instead.
    int cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    int cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    return CreateEx(dwExStyle, lpszClassName, m_strTitle, dwStyle, rect.left, rect.top, cx, cy,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, menu, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title = LoadStringResource(nIDResource);
    // The first field of the document string is the title: "Viewer\nLog" gives "Viewer".
    int newline = title.Find('\n');
    if (newline >= 0)
        title = title.Left(newline);
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd,
                reinterpret_cast<LPCTSTR>(UINT_PTR(nIDResource)), 0, pContext))
        return FALSE; // the frame is gone: PostNcDestroy deleted it
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(nIDResource);
    // With a context, the initial update is left to InitialUpdateFrame; sending it here too would
    // update the views twice.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    if (m_hAccelTable)
        return FALSE; // only once
    m_hAccelTable = AfxFrameLoadAccelerators(nIDResource);
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::IsFrameWnd() const
{
    return TRUE;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    m_pViewActive = nullptr; // no routing to a view half way through the change
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    // Set before the new view is told, so that commands it sends from OnActivateView already reach
    // it.
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // By default a hidden frame is shown and a minimized one restored, while a maximized one keeps
    // its state.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* view = GetActiveView();
    if (!view) {
        CWnd* pane = GetDescendantWindow(int(AFX_IDW_PANE_FIRST), TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // No notification yet: the view is told of its activation below, after its initial
            // update and once the frame is shown.
            SetActiveView(view, FALSE);
        }
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        if (view)
            view->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Shrinks client to what the bars leave over, and that becomes the pane's place.
    RepositionBars(client);
    if (CWnd* pane = GetDlgItem(int(AFX_IDW_PANE_FIRST)))
        pane->MoveWindow(&client, TRUE);
}

void CFrameWnd::RepositionBars(CRect& rcClient)
{
    CRect rest;
    // The first pass just measures the space left over, the second moves the bars. Both need the
    // full client area, so rcClient is overwritten last.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rest, &rcClient);
    RepositionBars(0, 0xFFFF, 0, reposDefault, nullptr, &rcClient);
    rcClient = rest;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // Gives nullptr both when no child has the id and when the child is not a control bar.
    return dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, int(nID))));
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // With bDelay the bar's space is not redistributed until someone calls RecalcLayout, which
    // spares repeated layouts when several bars change.
    if (!bDelay)
        RecalcLayout();
}

CWnd* CFrameWnd::GetMessageBar()
{
    if (CWnd* bar = GetDescendantWindow(int(AFX_IDW_STATUS_BAR), TRUE))
        return bar;
    // A child frame (an MDI child) shows its prompts in the status bar of the frame around it.
    CFrameWnd* parent = GetParentFrame();
    return parent ? parent->GetMessageBar() : nullptr;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The system menu keeps its own states.
    if (!bSysMenu)
        AfxUpdateMenuPopup(this, pPopupMenu, m_bAutoMenuEnable);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int vk = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
        vk = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        vk = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        vk = VK_SCROLL;
        break;
    case ID_INDICATOR_KANA:
        vk = VK_KANA;
        break;
    default:
        // Lets another handler have an id that is not one of the four keys.
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the toggle state, the one a lock indicator shows; whether the
    // key is held down is in the high bit.
    pCmdUI->Enable((::GetKeyState(vk) & 1) != 0);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// With the frame title "Viewer" and the document "log.txt", FWS_PREFIXTITLE gives "log.txt -
// Viewer" and its absence "Viewer - log.txt"; without a document name the title is "Viewer".
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString text;
    if (!lpszDocName || !*lpszDocName)
        text = m_strTitle;
    else if (GetStyle() & FWS_PREFIXTITLE)
        text = CString(lpszDocName) + " - " + m_strTitle;
    else if (m_strTitle.IsEmpty())
        text = lpszDocName;
    else
        text = m_strTitle + " - " + lpszDocName;
    AfxSetWindowText(m_hWnd, text);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage = LoadStringResource(nID);
    // Keeps the first field: "Opens a file\nOpen" gives "Opens a file".
    int newline = rMessage.Find('\n');
    if (newline >= 0)
        rMessage = rMessage.Left(newline);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    m_strMessageText = lpszText ? lpszText : "";
    if (CWnd* bar = m_hWnd ? GetMessageBar() : nullptr) {
        bar->SetWindowText(m_strMessageText);
        // Paints at once, so the text shows even if the caller goes on working without returning
        // to the message loop.
        bar->UpdateWindow();
    }
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString text;
    GetMessageString(nID, text);
    SetMessageText(text);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A text in lParam takes precedence; wParam is read as a string id when lParam is zero.
    if (lParam)
        SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else
        SetMessageText(UINT(wParam));
    return 0;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view is asked first, then the frame, then the application; the first to handle
    // the command ends the search, so a view can override a handler of the frame.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Help mode comes first, or an Escape or click meant to end it could be consumed as ordinary
    // input.
    if (PreTranslateHelpMode(pMsg) || CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
           ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

void CFrameWnd::PostNcDestroy()
{
    // Frames must therefore be created with new, and no member may be read after this call.
    delete this;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    // A frame without a view class is valid; FALSE here would make its creation fail.
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    if (!object)
        return nullptr;
    CWnd* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        // Deleted by hand because an object that is not a window gets no PostNcDestroy.
        delete object;
        return nullptr;
    }
    // A failed creation deletes the view through PostNcDestroy.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // Returning -1 from WM_CREATE makes the system destroy the window, and the creation call then
    // fails.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // Comes after the client, since the view was created with an empty rectangle and gets its size
    // here.
    RecalcLayout();
    return 0;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // lpCreateParams is the context that Create gave to CreateEx.
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// The main window asks about all documents and closes them; another frame asks about its own
// document, and closes it too if no other frame shows it and it deletes itself. A refusal leaves
// the window open.
void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    CDocument* doc = GetActiveDocument();
    if (app && app->m_pMainWnd == this) {
        // The main window goes with every document.
        if (!app->SaveAllModified())
            return;
        // Copied because m_hWnd cannot be read once the frame is deleted; testing the copy tells
        // whether the window is already gone.
        HWND hwnd = m_hWnd;
        app->CloseAllDocuments(FALSE); // may destroy (and delete) this frame
        if (!::IsWindow(hwnd))
            return;
        DestroyWindow();
        return;
    }
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc && doc->m_bAutoDelete) {
        BOOL otherFrame = FALSE;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CView* view = doc->GetNextView(pos);
            if (view->GetParentFrame() != this)
                otherFrame = TRUE;
        }
        // Closing the document destroys this frame through its views and deletes both objects, so
        // nothing may follow but the return.
        if (!otherFrame) {
            doc->OnCloseDocument(); // destroys this frame
            return;
        }
        // Another frame keeps the document alive, so it is told that this one is going and just
        // this window is destroyed.
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The main window stays the thread's main window until OnNcDestroy: that is where its going
    // ends the program.
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, and a layout would squeeze the pane to nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // Passes the focus on, so that keys typed after the frame is activated go to the view.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// ---- Context help ----

namespace {

// The deepest visible window under the screen point, from the window itself down its children
// (the topmost child first).
HWND VisibleWindowAt(HWND hwnd, POINT screen)
{
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        // PtInRect leaves out the right and bottom edges: of two neighbours spanning 0 to 100 and
        // 100 to 200, x = 100 belongs to the second.
        if (::IsWindowVisible(child) && ::GetWindowRect(child, &rect) && ::PtInRect(&rect, screen))
            return VisibleWindowAt(child, screen);
    }
    // The starting window itself is not tested against the point, so it is the answer whenever no
    // visible child contains it.
    return hwnd;
}

} // namespace

void CFrameWnd::EnterHelpMode()
{
    // Entering twice would store the help cursor as the one to restore.
    if (m_bHelpMode || !m_hWnd)
        return;
    m_bHelpMode = TRUE;
    ::SetCapture(m_hWnd);
    m_hcurBeforeHelp = ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
}

void CFrameWnd::ExitHelpMode()
{
    if (!m_bHelpMode)
        return;
    // Cleared before the capture is released, because that sends messages at once, and a nested
    // ExitHelpMode must find nothing left to do.
    m_bHelpMode = FALSE;
    // Another window may have taken the capture meanwhile, and it must keep it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(m_hcurBeforeHelp ? m_hcurBeforeHelp : ::LoadCursor(nullptr, IDC_ARROW));
    m_hcurBeforeHelp = nullptr;
}

void CFrameWnd::WinHelp(DWORD, UINT) {}

void CFrameWnd::OnCancelMode()
{
    // The system cancels modes when, for example, a modal dialog opens; a help mode left on would
    // go on swallowing clicks.
    ExitHelpMode();
    Default();
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu item or accelerator chosen in help mode asks for its help instead of running.
    if (m_bHelpMode && lParam == 0 && LOWORD(wParam) != 0) {
        // A control's notification carries its window in lParam and is not caught here. Command
        // 100 asks for the context HID_BASE_COMMAND + 100.
        ExitHelpMode();
        WinHelp(HID_BASE_COMMAND + LOWORD(wParam));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateHelpMode(MSG* pMsg)
{
    if (!m_bHelpMode)
        return FALSE;
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a click soon after the one before at the same place
    case WM_NCLBUTTONDOWN: {
        // The position in the message is in screen coordinates, as HelpContextAt expects. The mode
        // ends before the help is called, which frees the mouse and cursor; a context of 0 just
        // ends it.
        const DWORD context = HelpContextAt(pMsg->pt);
        ExitHelpMode();
        if (context != 0)
            WinHelp(context);
        return TRUE;
    }
    case WM_RBUTTONDOWN:
        ExitHelpMode();
        return TRUE;
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_ESCAPE) {
            ExitHelpMode();
            return TRUE;
        }
        // Other keys go on to the accelerators, whose commands OnCommand then turns into requests
        // for help.
        return FALSE;
    case WM_MOUSEMOVE:
        ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
        // Swallowed, so that the window under the mouse cannot set a cursor of its own.
        return TRUE;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return TRUE;
    default:
        return FALSE;
    }
}

DWORD CFrameWnd::HelpContextAt(POINT screen)
{
    HWND hwnd = VisibleWindowAt(m_hWnd, screen);
    // Asks from the deepest window outwards, so the most specific answer wins. Each window needs
    // the point in its own client coordinates, hence the fresh conversion on each pass.
    for (HWND asked = hwnd; asked && asked != m_hWnd; asked = ::GetParent(asked)) {
        POINT client = screen;
        ::ScreenToClient(asked, &client);
        if (DWORD context = DWORD(::SendMessage(asked, WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y))))
            return context;
    }
    // Nothing answered: the frame that holds the window names its resource.
    for (HWND asked = hwnd; asked; asked = ::GetParent(asked)) {
        // The innermost frame with an id wins, so a child frame's resource comes before that of
        // the frame around it. LoadFrame sets the id: 128 gives HID_BASE_RESOURCE + 128.
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(asked));
        if (frame && frame->m_nIDHelp != 0)
            return HID_BASE_RESOURCE + frame->m_nIDHelp;
        if (asked == m_hWnd)
            break;
    }
    return 0;
}

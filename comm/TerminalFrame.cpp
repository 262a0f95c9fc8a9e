/*
 * Surrounds the terminal view with its bars and connects it to the document. OnCreateClient gives
 * the document a link to this frame, through which it reaches the status line and the transfer bar
 * until OnDestroy takes the link back. UpdateDialogBar works out from the one-line mode and the
 * view's follow state which input bars show and where the focus goes, so it has to run after
 * either has changed. A line typed in the send bar goes to the view as a message and enters the
 * history only when the view accepts it.
 */
#include "comm/TerminalFrame.h"

#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "comm/TerminalView.h"
#include "platform/base/CArchive.h"
#include "platform/win/AfxRes.h"
#include "res/resource.h"

#include <iterator>
#include <memory>

namespace {

constexpr UINT kCmdNewWindow = 57648;
// The main window's "ターミナル" command.
constexpr UINT kCmdTerminal = 32782;
// ID_SEPARATOR makes pane 0 a free text pane; the other panes take their text and width from the
// string resource of their id.
constexpr UINT kTransferPanes[] = {ID_SEPARATOR, IDS_10035, IDS_10036, IDS_10037, IDS_10092};
constexpr UINT kStatusLinePanes[] = {ID_SEPARATOR};

} // namespace

// ---- CTerminalWSData ----

IMPLEMENT_SERIAL(CTerminalWSData, CWSData, 0)

void CTerminalWSData::Serialize(CArchive& ar)
{
    // The base part comes first, then version and value, and both branches must keep this order.
    // The version is written as 0 and read back only to move past it.
    CWSData::Serialize(ar);
    WORD version = 0;
    if (ar.IsStoring()) {
        ar << version << m_wValue;
    } else {
        ar >> version >> m_wValue;
    }
}

void CTerminalWSData::Reopen()
{
    // Goes through the main window's own command, so the window is opened just as from the menu.
    // Without a main window nothing happens.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kCmdTerminal);
}

CTerminalWSData* FindTerminalWSData()
{
    CQuilvexApp* app = GetQuilvexApp();
    CWSList* list = app ? app->m_pWorkspaceList.get() : nullptr;
    return list ? list->FindOrAddAtHead<CTerminalWSData>() : nullptr;
}

// ---- CTerminalFrame ----

IMPLEMENT_DYNCREATE(CTerminalFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CTerminalFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_UPDATE_COMMAND_UI(kCmdNewWindow, OnUpdateNewWindow)
    ON_COMMAND(CTerminalDialogBar::kSendId, OnSendLine)
    ON_COMMAND(kCmdOneLineMode, OnOneLineMode)
    ON_UPDATE_COMMAND_UI(kCmdOneLineMode, OnUpdateOneLineMode)
    ON_COMMAND(CTerminalDialogBar::kScrollBackId, OnScrollBack)
    ON_COMMAND(CTerminalDialogBar::kHistoryButtonId, ShowHistory)
    ON_COMMAND(kLatestLineButtonId, OnLatestLine)
    ON_COMMAND(kHistoryPickedId, OnHistoryPicked)
END_MESSAGE_MAP()
// clang-format on

int CTerminalFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    CQuilvexApp* app = GetQuilvexApp();
    if (app)
        app->m_pTerminalFrame = this;
    // Created without WS_VISIBLE, unlike the status line below, so the frame starts in the state
    // that ShowTransferBar(FALSE) gives.
    if (!m_transferBar.Create(this, WS_CHILD | CBRS_BOTTOM | CBRS_BORDER_TOP, kTransferBarId) ||
        !m_transferBar.SetIndicators(kTransferPanes, int(std::size(kTransferPanes))))
        return -1;
    if (!m_statusLine.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP, kStatusLineId) ||
        !m_statusLine.SetIndicators(kStatusLinePanes, int(std::size(kStatusLinePanes))))
        return -1;
    m_transferBar.SetPaneStyle(0, SBPS_STRETCH | SBPS_NOBORDERS);
    m_statusLine.SetPaneStyle(0, SBPS_STRETCH | SBPS_NOBORDERS);
    if (app && app->m_pDialogFont) {
        m_transferBar.SetFont(app->m_pDialogFont);
        m_statusLine.SetFont(app->m_pDialogFont);
    }
    if (!m_sendBar.Create(this, MAKEINTRESOURCE(CTerminalDialogBar::kTemplateId), CBRS_BOTTOM,
                          CTerminalDialogBar::kTemplateId) ||
        !m_latestLineBar.Create(this, MAKEINTRESOURCE(kLatestLineBarId), CBRS_BOTTOM, kLatestLineBarId) ||
        !m_history.Create(this, kHistoryPickedId))
        return -1;
    // Comes last because UpdateDialogBar passes over bars that have no window yet.
    UpdateDialogBar();
    return 0;
}

BOOL CTerminalFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // The document is made before its frame; from here on it reaches the window through us.
    if (pContext && pContext->m_pCurrentDoc &&
        pContext->m_pCurrentDoc->IsKindOf(RUNTIME_CLASS(CTerminalDoc))) {
        // Linked before the base class creates the view, so the document can already reach the
        // frame while the view is being made.
        m_pLinkedDoc = static_cast<CTerminalDoc*>(pContext->m_pCurrentDoc);
        m_pLinkedDoc->SetWindowLink(this);
    }
    return CQuilvexChildWnd::OnCreateClient(lpcs, pContext);
}

void CTerminalFrame::OnDestroy()
{
    // The link is cut before the base class takes the window down; the document then shows nothing
    // instead of calling a frame that is gone.
    if (m_pLinkedDoc)
        m_pLinkedDoc->SetWindowLink(nullptr);
    m_pLinkedDoc = nullptr;
    // Cleared only while it still points here, so a frame that has since registered itself keeps
    // its place.
    if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pTerminalFrame == this)
        app->m_pTerminalFrame = nullptr;
    CQuilvexChildWnd::OnDestroy();
}

CTerminalView* CTerminalFrame::GetTerminalView() const
{
    CView* view = GetActiveView();
    return view && view->IsKindOf(RUNTIME_CLASS(CTerminalView)) ? static_cast<CTerminalView*>(view) : nullptr;
}

void CTerminalFrame::ActivateFrame(int nCmdShow)
{
    // An entry already attached to the frame is kept; only a first activation without one looks it
    // up or adds it.
    if (m_bFirstActivation && !m_pWSData)
        m_pWSData = FindTerminalWSData();
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CTerminalFrame::ShowTransferBar(BOOL show)
{
    // Both calls use the same flag, one of them negated, so one bar takes the place of the other.
    ShowControlBar(&m_transferBar, show, FALSE);
    ShowControlBar(&m_statusLine, !show, FALSE);
    RecalcLayout();
}

void CTerminalFrame::SetStatusLine(const CString& text)
{
    if (m_statusLine.m_hWnd)
        m_statusLine.SetPaneText(0, text);
}

void CTerminalFrame::UpdateDialogBar()
{
    CTerminalView* view = GetTerminalView();
    // Shown only while a view exists and has left follow mode. The send bar below treats a missing
    // view as following, so it can show before there is one.
    if (m_latestLineBar.m_hWnd)
        ShowControlBar(&m_latestLineBar, view && !view->IsFollowing(), FALSE);
    // The focus is read before the send bar is shown or hidden, as hiding it could leave the focus
    // on an invisible control. The history list is compared by its own handle, and focus on the
    // frame itself does not count as inside.
    const HWND focus = ::GetFocus();
    CWnd* focused = focus ? CWnd::FromHandle(focus) : nullptr;
    const BOOL focusInside = focused && ((m_history.m_hWnd && focus == m_history.m_hWnd) ||
                                         (focus != m_hWnd && focused->GetParentFrame() == this));
    const CQuilvexApp* app = GetQuilvexApp();
    const BOOL sendBar = app && app->OneLineMode && (!view || view->IsFollowing());
    if (m_sendBar.m_hWnd)
        ShowControlBar(&m_sendBar, sendBar, FALSE);
    // The focus moves only if it was already inside this window; otherwise a mere update would
    // pull it away from another one.
    if (focusInside) {
        if (sendBar && m_sendBar.m_input.m_hWnd)
            m_sendBar.m_input.SetFocus();
        else if (!sendBar && view)
            view->SetFocus();
    }
    RecalcLayout();
}

void CTerminalFrame::OnSetFocus(CWnd* pOldWnd)
{
    // While the send bar is visible, typing belongs in its input; otherwise the view gets the
    // focus, and the frame keeps it only when there is neither.
    if (m_sendBar.m_hWnd && m_sendBar.IsWindowVisible() && m_sendBar.m_input.m_hWnd) {
        m_sendBar.m_input.SetFocus();
        return;
    }
    if (CView* view = GetActiveView()) {
        view->SetFocus();
        return;
    }
    CQuilvexChildWnd::OnSetFocus(pOldWnd);
}

void CTerminalFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    // The document holds one window link and the application one terminal frame pointer, and a
    // second window would take over both.
    pCmdUI->Enable(FALSE);
}

void CTerminalFrame::OnSendLine()
{
    CView* view = GetActiveView();
    if (!view || !m_sendBar.m_input.m_hWnd)
        return;
    CString text;
    // The view receives a pointer into this local string. That holds because SendMessage returns
    // only after the view has handled the message; a posted message would find the string gone.
    m_sendBar.m_input.GetWindowText(text);
    // The view sends it with CR; a refusal (no line, something runs) keeps the text for another try.
    if (!view->SendMessage(g_nInternalNotification, kNotifySendLine,
                           reinterpret_cast<LPARAM>(text.GetString())))
        return;
    // The newest line is at index 0, so the last entry is the oldest. Removing it before the
    // insert keeps the list within kHistoryCapacity.
    if (m_history.GetCount() >= kHistoryCapacity)
        m_history.DeleteString(UINT(m_history.GetCount() - 1));
    m_history.InsertString(0, text);
    m_sendBar.m_input.SetWindowText("");
}

void CTerminalFrame::OnOneLineMode()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->OneLineMode = !app->OneLineMode;
    UpdateDialogBar();
}

void CTerminalFrame::OnUpdateOneLineMode(CCmdUI* pCmdUI)
{
    const CQuilvexApp* app = GetQuilvexApp();
    pCmdUI->SetCheck(app && app->OneLineMode);
}

void CTerminalFrame::OnScrollBack()
{
    // The view leaves follow mode first, since UpdateDialogBar reads that state to hide the send
    // bar and show the latest-line bar.
    if (CTerminalView* view = GetTerminalView())
        view->LeaveFollowMode();
    UpdateDialogBar();
}

void CTerminalFrame::ShowHistory()
{
    if (!m_sendBar.m_input.m_hWnd)
        return;
    CRect rect;
    m_sendBar.m_input.GetWindowRect(&rect);
    m_history.ShowAt(rect);
}

void CTerminalFrame::OnLatestLine()
{
    if (CTerminalView* view = GetTerminalView())
        view->EnterFollowMode();
}

void CTerminalFrame::OnHistoryPicked()
{
    // A cancelled list leaves the input as it was. A picked line is only put into the input, where
    // it can be edited before it is sent.
    if (!m_history.m_bCancelled) {
        const int selected = m_history.GetCurSel();
        if (selected != LB_ERR) {
            CString text;
            m_history.GetText(selected, text);
            m_sendBar.m_input.SetWindowText(text);
        }
    }
    // Needed after a cancel too: focus still in the history list counts as inside, so this hands
    // it back to the input or the view.
    UpdateDialogBar();
}

/*
 * Keeps an MDI frame and its workspace record in step. The first activation places the window from
 * the record, links the two and asks for the window limit to be checked; after that each change of
 * position is written back, and destruction breaks the link. A frame without a record works too,
 * so each use of m_pWSData is guarded. The program-wide MDIMaximized is both read here for new
 * windows and updated from visible ones.
 */
#include "app/base/QuilvexChildWnd.h"

#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "platform/win/CDocument.h"
#include "platform/win/WinGdi.h"

IMPLEMENT_DYNCREATE(CQuilvexChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CQuilvexChildWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CQuilvexChildWnd::ActivateFrame(int nCmdShow)
{
    if (!m_bFirstActivation) {
        CMDIChildWnd::ActivateFrame(nCmdShow);
        return;
    }
    m_bFirstActivation = FALSE;
    CQuilvexApp* app = GetQuilvexApp();
    // m_bValid is set once a position has been recorded; without it the window only follows the
    // program-wide maximised state.
    if (m_pWSData && m_pWSData->m_bValid) {
        nCmdShow = RestorePlacement();
    } else if (app->MDIMaximized) {
        if (CMDIFrameWnd* frame = GetMDIFrame())
            frame->MDIMaximize(this);
    }
    if (m_pWSData) {
        m_pWSData->m_bOpen = TRUE;
        m_pWSData->m_pFrame = this;
        if (CWSList* list = app->m_pWorkspaceList.get()) {
            // Moving to the front comes before the limit request: CloseSurplusWindows counts from
            // the head, so this newest window is among the last to be closed.
            list->MoveToFront(m_pWSData);
            list->RequestWindowLimit(this);
        }
    }
    if (nCmdShow == SW_SHOWMINNOACTIVE) {
        // Shown minimised behind the window that is active: the class library's activation would
        // bring it to the front.
        ShowWindow(nCmdShow);
        return;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

int CQuilvexChildWnd::RestorePlacement()
{
    const CQuilvexApp* app = GetQuilvexApp();
    const CWSData& record = *m_pWSData;
    WINDOWPLACEMENT placement;
    placement.flags = 0;
    if (app->m_bRestoringWorkspace) {
        // The last run's windows come back as they were left; a minimised one does not take the
        // activation from the windows reopened around it.
        if (record.m_bIconic) {
            placement.showCmd = SW_SHOWMINNOACTIVE;
            if (app->MDIMaximized)
                placement.flags = WPF_RESTORETOMAXIMIZED;
        } else if (app->MDIMaximized) {
            placement.showCmd = SW_SHOWMAXIMIZED;
            placement.flags = WPF_RESTORETOMAXIMIZED;
        } else {
            placement.showCmd = SW_SHOWNORMAL;
        }
    } else {
        // For a window opened during the run the record's minimised state is ignored; only the
        // program-wide state decides.
        placement.showCmd = app->MDIMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    }
    placement.ptMinPosition = POINT{0, 0};
    placement.ptMaxPosition = POINT{-::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER)};

    CRect client(0, 0, 0, 0);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        ::GetClientRect(frame->m_hWndMDIClient, &client);
    const CWnd* main = AfxGetMainWnd();
    // The recorded rectangle is used when its top left corner lies in the MDI client area, or when
    // the main window is minimised and that area says nothing. Otherwise the window gets three
    // quarters of the area: 1000 by 800 gives 750 by 600 at the origin.
    if ((main && main->IsIconic()) || client.PtInRect(record.m_rect.TopLeft()))
        placement.rcNormalPosition = record.m_rect;
    else
        placement.rcNormalPosition = CRect(0, 0, client.Width() * 3 / 4, client.Height() * 3 / 4);
    SetWindowPlacement(&placement);
    return int(placement.showCmd);
}

void CQuilvexChildWnd::UpdateActiveDocument()
{
    if (CDocument* document = GetActiveDocument())
        document->UpdateAllViews(nullptr);
}

void CQuilvexChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    if (!bActivate || !m_pWSData)
        return;
    // This keeps the list in order of last activation, on which the window limit relies.
    if (CWSList* list = GetQuilvexApp()->m_pWorkspaceList.get())
        list->MoveToFront(m_pWSData);
}

int CQuilvexChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    return 0;
}

void CQuilvexChildWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (m_pWSData) {
        // The record stays in the list with its placement; the null frame makes the window limit
        // skip it.
        m_pWSData->m_bOpen = FALSE;
        m_pWSData->m_pFrame = nullptr;
    }
}

void CQuilvexChildWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CMDIChildWnd::OnWindowPosChanged(lpwndpos);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(&placement);
    BOOL iconic = FALSE;
    BOOL maximized = FALSE;
    if (IsZoomed()) {
        maximized = TRUE;
    } else if (IsIconic()) {
        iconic = TRUE;
        // A minimised window is not zoomed, so the flag tells whether it would come back
        // maximised.
        maximized = (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
    }
    if (m_pWSData) {
        m_pWSData->m_bIconic = iconic;
        m_pWSData->m_bMaximized = maximized;
        // The normal position is the restored rectangle even while the window is minimised or
        // maximised, so the record never holds the size of an icon.
        m_pWSData->m_rect = placement.rcNormalPosition;
        m_pWSData->m_bValid = TRUE;
    }
    CQuilvexApp* app = GetQuilvexApp();
    // The start-up reopen shows the last run's windows as they were; it is no choice of the user's.
    if (IsWindowVisible() && !app->m_bRestoringWorkspace)
        app->MDIMaximized = maximized;
}

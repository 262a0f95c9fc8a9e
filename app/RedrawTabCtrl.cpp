/*
 * Invalidates the sibling controls lying over the tab control whenever its background is erased.
 * OnEraseBkgnd hands a notification to the control's own window, and OnInternalNotification,
 * reached through the message map, looks up the ids stored by SetOverlayControls in the parent.
 */
#include "app/RedrawTabCtrl.h"

#include "core/InternalNotification.h"

BEGIN_MESSAGE_MAP(CRedrawTabCtrl, CTabCtrl)
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()

void CRedrawTabCtrl::SetOverlayControls(const UINT* ids, int count)
{
    m_OverlayIds.RemoveAll();
    for (int i = 0; i < count; ++i)
        m_OverlayIds.Add(ids[i]);
}

BOOL CRedrawTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    // The overlay controls are drawn again once the tab control has finished painting.
    PostNotificationTo(m_hWnd, kNotifyRedrawOverlay);
    return CTabCtrl::OnEraseBkgnd(pDC);
}

LRESULT CRedrawTabCtrl::OnInternalNotification(WPARAM wParam, LPARAM)
{
    if (wParam != kNotifyRedrawOverlay)
        return 0;
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    // An id for which the parent has no control is skipped.
    for (int i = 0; i < m_OverlayIds.GetSize(); ++i)
        if (CWnd* control = parent->GetDlgItem(int(m_OverlayIds[i])))
            control->Invalidate(TRUE);
    return 0;
}

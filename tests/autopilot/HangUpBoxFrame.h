#pragma once
// The main window's walk bar as a call sees it: the hang-up check box the call sets at its start
// (each setting counted) and reads at its end.
#include "core/InternalNotification.h"
#include "platform/win/CFrameWnd.h"

namespace {

class CHangUpBoxFrame : public CFrameWnd {
public:
    int m_nSetCount = 0;
    BOOL m_bHangUp = FALSE;

protected:
    afx_msg LRESULT OnInternalNotification(WPARAM code, LPARAM lParam)
    {
        if (code == kNotifySetHangUp) {
            ++m_nSetCount;
            m_bHangUp = lParam != 0;
        }
        return code == kNotifyGetHangUp ? m_bHangUp : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHangUpBoxFrame, CFrameWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()

} // namespace

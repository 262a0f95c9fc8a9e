#pragma once
// The forum selector's frame: one at a time, known to the application while it exists, and told
// by the internal notifications when the forums' list files or the forum data may have changed.
#include "app/base/QuilvexChildWnd.h"

class CForumSelectView;

class CForumSelectFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CForumSelectFrame)
public:
    CForumSelectFrame() = default;

    void ActivateFrame(int nCmdShow = -1) override;
    // The title window's forum command: the forum, kind and area line selected.
    void SelectArea(const char* forum, const char* area);

protected:
    CForumSelectView* GetSelectView();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

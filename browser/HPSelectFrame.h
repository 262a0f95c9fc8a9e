#pragma once
// The home-party selector's frame: one at a time, known to the application while it exists.
#include "app/base/QuilvexChildWnd.h"

class CHPSelectView;

class CHPSelectFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CHPSelectFrame)
public:
    CHPSelectFrame() = default;

    void ActivateFrame(int nCmdShow = -1) override;
    void SelectItem(const char* area, const char* key);

protected:
    CHPSelectView* GetSelectView();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

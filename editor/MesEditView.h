#pragma once
// The message editor's view: the editor control with a context menu on the right button, shared
// by every open editor window, and the settings it re-reads when the application says so.
#include "editor/QvxEditView.h"

#include <memory>

class CMenu;

class CMesEditView : public CQvxEditView {
    DECLARE_DYNCREATE(CMesEditView)
public:
    CMesEditView();
    ~CMesEditView() override;

    // The menu every editor window shows; null while no editor view lives.
    static CMenu* GetContextMenu();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static int s_nLiveViews;
    static std::unique_ptr<CMenu> s_pMenu;
};

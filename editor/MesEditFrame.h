#pragma once
// The message editor's window: one view on one message, a tool bar of the document's commands, a
// status bar whose panes the view fills, and no second window on the same message.
#include "app/base/QuilvexChildWnd.h"
#include "platform/win/CStatusBar.h"
#include "platform/win/CToolBar.h"

// The tool bar draws the short texts of its buttons from one bitmap of 60 x 15 images.
class CMesEditToolBar : public CToolBar {
public:
    BOOL LoadImages(UINT nIDBitmap);
    UINT GetBitmapId() const { return m_nIDBitmap; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDBitmap = 0;
};

class CMesEditFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CMesEditFrame)
public:
    static constexpr UINT kToolBarId = 108;
    static constexpr UINT kStatusBarId = 109;
    // The sixth button: the information command, or the attachments of a text mail.
    static constexpr int kInfoButton = 5;

    CMesEditFrame() = default;

    // A text mail's sixth button opens its attachments instead of the information dialog.
    void ShowAttachmentButton();
    CMesEditToolBar& GetToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateWindowNew(CCmdUI* pCmdUI);
    // Code 6: the reservation's area was removed, so its message can no longer go anywhere.
    LRESULT OnAreaRemoved(const char* area);

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateToolBar();
    BOOL CreateStatusBar();

    CMesEditToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
};

#pragma once
// Dialog 225: how the browser windows behave (library order, the browse mode an access switches
// to, mail sender names, the title list's horizontal scrolling, check marks that survive a
// download, the input method, encoded mail text), and the way to the one-key assignment.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CQuilvexApp;

class CBrowserSettingsDlg : public CQvxDialog {
public:
    enum { IDD = IDD_BROWSERSETTINGS };

    explicit CBrowserSettingsDlg(CWnd* pParentWnd = nullptr);

    int m_nLibOrder = -1;              // radios 623 number order, 622 reverse order
    int m_nViewModeSwitch = -1;        // radios 791 new articles, 792 unread, 793 no switch
    BOOL m_bMailName = FALSE;          // 1234
    BOOL m_bTitleHScroll = FALSE;      // 774
    BOOL m_bTitleAutoHScroll = FALSE;  // 775, only with 774
    BOOL m_bPreserveCheckMark = FALSE; // 1097
    BOOL m_bIMEControl = FALSE;        // 1096
    BOOL m_bHideEncodedText = FALSE;   // 1352

    BOOL OnInitDialog() override;

    // ViewModeSwitch and the index of its radio: 1 new articles, 0 unread, anything else none.
    static int ViewModeSwitchToRadio(int viewModeSwitch);
    static int RadioToViewModeSwitch(int radio);

    // Copies the eight settings in, runs the dialog and, on IDOK, copies them back (the caller
    // tells the windows). IMEControl is in app from the OK on.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnTitleHScroll();
    afx_msg void OnOneKeyAssign();
    DECLARE_MESSAGE_MAP()
};

#pragma once
// Dialog 242: fonts, line spacings and colours of the seven window kinds, the window limits and
// the reopening of the last windows. A double click on an item changes its setting in the
// application at once; only the limits and the dialog colours wait for the close.
#include "app/base/QvxDialog.h"
#include "app/base/StaticSpecial.h"
#include "res/resource.h"

#include <memory>
#include <vector>

class CFontSetting;
class CQuilvexApp;

class CWorkspaceSettingsDlg : public CQvxDialog {
public:
    enum { IDD = IDD_WORKSPACESETTINGS };

    explicit CWorkspaceSettingsDlg(CWnd* pParentWnd = nullptr);
    ~CWorkspaceSettingsDlg() override;

    int m_nMaxWindows = 8;    // 710, 1..30
    int m_nMaxWSItems = 300;  // 851, 0..3000
    BOOL m_bRestoreWS = TRUE; // 711
    int m_nGrayDialog = 0;    // radios 1230 system colours, 1231 gray

    BOOL OnInitDialog() override;

    // Copies the limits, RestoreWS and GrayDialog in, runs the dialog and, on IDOK, copies them
    // back. Fonts, spacings and colours change in app while the dialog runs.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

    // The label of a font item: the face, a blank and "9pt" or "10.5pt".
    static CString FormatFontLabel(const CFontSetting& font);
    static CString FormatSpacing(double spacing);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // "閉じる" and Esc keep what was chosen: there is nothing to discard.
    void OnCancel() override;

    afx_msg void OnItemDoubleClick(UINT id);
    afx_msg void OnDefaultColors(UINT id);
    afx_msg void OnDialogColors(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CStaticSpecial* Item(int id);
    void ShowItems();
    void ChooseFont(int id);
    void ChooseSpacing(int id);
    void ChooseColor(int id);

    CQuilvexApp& m_app;
    // The gray state the dialog opened with, flipped by each radio click that changes it.
    BOOL m_bGrayRemembered = FALSE;
    // The items' ids, and their windows, made before the template's controls so that the window
    // class exists.
    std::vector<int> m_itemIds;
    std::vector<std::unique_ptr<CStaticSpecial>> m_items;
};

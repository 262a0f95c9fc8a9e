#pragma once
// Dialog 344: the targets that may get a setting of their own, chosen several at a time. Each
// candidate is a display text, a tab, then the keys, which stand out of sight behind the tab stop.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CStringList;

class CAddSpecificSettingDlg : public CQvxDialog {
public:
    enum { IDD = 344 };
    static constexpr int kKeysTabStop = 300;

    explicit CAddSpecificSettingDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CStringList* m_pCandidates = nullptr; // the caller's, shown in its order
    CStringList* m_pResult = nullptr;     // the caller's; OK appends the chosen candidates

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CListBox m_wndTargets;
};

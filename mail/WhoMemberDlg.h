#pragma once
// Dialog 322: one Who's Who member's group, name and ID, or only the common group of several.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

#include <vector>

class CWhosWhoData;
class CWhosWhoList;

class CWhoMemberDlg : public CQvxDialog {
public:
    enum { IDD = 322 };
    // The text that stands for the empty group.
    static constexpr const char* kNoGroup = "(なし)";

    CWhoMemberDlg(CWhosWhoList* list, const std::vector<CWhosWhoData*>& members, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CWhosWhoList* m_pList;
    std::vector<CWhosWhoData*> m_Members;
    CComboBox m_wndGroup; // 1134
};

#pragma once
// Dialog 355, the name of an access-point group: refuses an empty name, a name another group of
// the list has, and the name of the group the simple set-up keeps for itself. It changes nothing;
// the caller creates or renames the group with the name accepted.
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "res/resource.h"

class CAPGroupNameDlg : public CQvxDialog {
public:
    enum { IDD = IDD_AP_GROUP_NAME };
    // The name of the group the simple access-point set-up manages.
    static constexpr const char* kSimpleSetupGroup = "簡易設定";

    // groups: CAPGroup objects; presentName: the group's name now, null or empty for a new group.
    CAPGroupNameDlg(const CObList* groups, const char* presentName, CWnd* pParentWnd = nullptr);

    CString m_strName; // may be preset; after OK the accepted name

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    BOOL IsTakenByAnother(const CString& name) const;

    const CObList* m_pGroups;
    CString m_strPresentName;
};

#pragma once
// Dialog 381: the reading of a group forum's guest list reserved for the next access under a chosen
// user ID.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CKiosaGuestReserveDlg : public CQvxDialog {
public:
    enum { IDD = IDD_KIOSAGUESTRESERVE };
    static constexpr int kNameStatic = 1144;
    static constexpr int kUserIdCombo = 1239;

    CKiosaGuestReserveDlg(const char* kiosaId, const char* userId, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strKiosaID;
    CString m_strUserID; // selected first; the chosen one after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);
};

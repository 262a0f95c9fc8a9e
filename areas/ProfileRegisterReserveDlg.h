#pragma once
// Dialog 326: the own profile's registration or deletion reserved for the next access. A
// registration's text is written in the message editor first, from the stored profile of the ID.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CProfileRegisterReserveDlg : public CQvxDialog {
public:
    enum { IDD = IDD_PROFREGISTER };
    enum Action : int { kRegister = 0, kDeregister = 1 };
    static constexpr int kRegisterRadio = 1139;
    static constexpr int kDeregisterRadio = 1140;
    static constexpr int kUserIdCombo = 312;

    explicit CProfileRegisterReserveDlg(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

    int m_nAction = kRegister;
    CString m_strUserID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The hooks the tests stand in for: filing a deletion, and the editor that takes a registration
    // (FALSE when it could not be opened; the item is then the caller's).
    virtual void Reserve(CToDoItem* item);
    virtual BOOL OpenEditor(const CString& text, CToDoItem* item);
};

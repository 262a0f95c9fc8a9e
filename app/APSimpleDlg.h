#pragma once
// Dialog 362, the simple set-up: one access point of the user in a group of its own named
// "簡易設定" (first among the groups), with a built-in method of the type chosen, a dial count and
// a wait between attempts. It works on copies of the set and the method list, which replace the
// caller's on OK; deleting the simple set-up replaces only the set.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

#include <memory>
#include <vector>

class CAccessMethod;
class CAccessMethodList;
class CAPData;
class CAPGroup;
class CAPSet;
class CComboBox;

class CAPSimpleDlg : public CQvxDialog {
public:
    enum { IDD = IDD_AP_SIMPLE };
    CAPSimpleDlg(std::unique_ptr<CAPSet>* set, std::unique_ptr<CAccessMethodList>* methods,
                 CWnd* pParentWnd = nullptr);
    ~CAPSimpleDlg() override;

    BOOL OnInitDialog() override;

    // The type shown for an access point's network and method; -1 for a network of no type.
    static int TypeOf(const CString& network, const CString& method);

protected:
    void OnOK() override;

    afx_msg void OnTypeChosen();
    afx_msg void OnNumberChanged();
    afx_msg void OnLocation();
    afx_msg void OnModemChosen();
    afx_msg void OnModemProperties();
    afx_msg void OnConnectionChosen();
    afx_msg void OnConnectionProperties();
    afx_msg void OnDeleteSimple();
    DECLARE_MESSAGE_MAP()

private:
    void TakeSimpleGroup();
    void FindSimplePoint();
    void ApplyType();
    void UpdateDialed();
    void FillConnections(const CString& select);
    BOOL ReadCount(int id, DWORD& value);
    int ChosenType();
    CComboBox* Combo(int id);

    std::unique_ptr<CAPSet>* m_ppSet;
    std::unique_ptr<CAccessMethodList>* m_ppMethods;
    std::unique_ptr<CAPSet> m_pSet;                // the copy edited
    std::unique_ptr<CAccessMethodList> m_pMethods; // the copy edited
    CAPGroup* m_pGroup = nullptr;                  // the simple group, in the copy
    CAPData* m_pPoint = nullptr;                   // the simple access point, in the copy
    CAccessMethod* m_pMethod = nullptr;            // the built-in method of the type, in the copy
    int m_nWaitSeconds = 0;
    BOOL m_bFilling = FALSE;
};

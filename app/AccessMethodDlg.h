#pragma once
// Dialog 350, the access methods: one tab a method, the controls of the method's kind shown over
// the tabs. It edits copies of the method list and of the user's access points (which follow its
// renames); OK hands the caller the edited list and the points' method names, Cancel changes
// nothing.
#include "app/RedrawTabCtrl.h"
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

#include <memory>
#include <vector>

class CAccessMethod;
class CAccessMethodList;
class CAPArray;
class CAPSet;

class CAccessMethodDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ACCESS_METHOD };
    // How a method shows: by its name and, where the name leaves it open, by the type checked.
    enum Kind { kKindA, kKindB, kKindC, kKindD, kKindE, kKindF, kKindG, kKindH, kKindI };

    // list: the caller's list, replaced on OK; initialName may be empty; set: whose user points
    // take this run's renames on OK.
    CAccessMethodDlg(std::unique_ptr<CAccessMethodList>* list, const char* initialName, CAPSet* set,
                     CWnd* pParentWnd = nullptr);
    ~CAccessMethodDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    static Kind KindOf(const CString& methodName, int checkedType);

    CString m_strResultName; // after OK: the method current at OK

protected:
    void OnOK() override;

    afx_msg void OnTabChanging(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTypeClicked();
    afx_msg void OnDialUpClicked();
    afx_msg void OnModemChosen();
    afx_msg void OnModemProperties();
    afx_msg void OnConnectionChosen();
    afx_msg void OnConnectionProperties();
    afx_msg void OnPassword();
    afx_msg void OnSuffixChosen();
    afx_msg void OnSuffixEdited();
    afx_msg void OnDelete();
    afx_msg void OnRename();
    DECLARE_MESSAGE_MAP()

private:
    int MethodIndex(const CAccessMethod* method) const;
    CAccessMethod* MethodAt(int index) const;
    int CheckedType() const;
    void BuildTabs(const CAccessMethod* show);
    void ShowMethod(CAccessMethod* method);
    BOOL TakeMethod();
    BOOL TakeNumber(int id, DWORD most, DWORD& value);
    void ChooseTab(int index);
    void AddNewMethod();
    void UpdateStates();
    void UpdateSuffixControls();
    void FillHosts(const CAccessMethod& method);
    void FillConnections(const CString& select);
    void ShowPasswordText();
    void Show(const int* ids, int count, char state);

    std::unique_ptr<CAccessMethodList>* m_ppList;
    std::unique_ptr<CAccessMethodList> m_pList; // the copy edited
    CAccessMethod* m_pCurrent = nullptr;
    CAPSet* m_pSet;
    std::unique_ptr<CAPArray> m_pPoints; // a copy of the user's access points; renames reach it
    std::vector<BYTE> m_config;          // the current method's device configuration being edited
    CString m_strConfigModem;            // the modem it belongs to
    CString m_strPassword;               // the dial-up password being edited; never shown
    CString m_strInitialName;
    BOOL m_bShowing = FALSE; // the controls are being filled, not edited
    CRedrawTabCtrl m_tabs;
};

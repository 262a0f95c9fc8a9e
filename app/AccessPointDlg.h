#pragma once
// Dialog 352, one access point: its name, network, access method and telephone number. It edits a
// working copy of the point and a copy of the method list; the method dialog it opens works on
// that copy, and the method names renamed there reach the set's user points only with this
// dialog's OK.
#include "app/base/QvxDialog.h"
#include "autopilot/AccessPoint.h"
#include "res/resource.h"

#include <memory>

class CAccessMethodList;
class CComboBox;

class CAccessPointDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ACCESS_POINT };

    // methods: the caller's list, replaced on OK; point: edited on OK; readOnly for a point of
    // JAPAN.PHN.
    CAccessPointDlg(CAPSet* set, std::unique_ptr<CAccessMethodList>* methods, CAPData* point, BOOL readOnly,
                    CWnd* pParentWnd = nullptr);
    ~CAccessPointDlg() override;

    BOOL OnInitDialog() override;

    // The networks offered: the built-in ones, then "*" and the name of every *.LSC file of the
    // data folder that can name a script.
    static void ListNetworks(CStringArray& networks);
    // The number in the last parenthesis of a country item ("日本(81)": 81), 0 without one.
    static DWORD CountryCodeOf(const CString& item);

protected:
    void OnOK() override;

    afx_msg void OnNameChanged();
    afx_msg void OnNetworkChosen();
    afx_msg void OnMethodChosen();
    afx_msg void OnMethodSetup();
    afx_msg void OnUseLocation();
    afx_msg void OnLocationSetup();
    afx_msg void OnCountryChosen();
    afx_msg void OnAreaChanged();
    afx_msg void OnNumberChanged();
    DECLARE_MESSAGE_MAP()

private:
    void FillMethods();
    void FillCountries();
    void UpdateDialed();
    void UpdateStates();
    CComboBox* Combo(int id);

    CAPSet* m_pSet;
    std::unique_ptr<CAccessMethodList>* m_ppMethods;
    std::unique_ptr<CAccessMethodList> m_pMethods; // the copy edited
    std::unique_ptr<CAPSet> m_pPending;            // the set as the method dialog left it, until OK
    CAPData* m_pPoint;
    CAPData m_work;
    BOOL m_bReadOnly;
    BOOL m_bFilling = FALSE;
};

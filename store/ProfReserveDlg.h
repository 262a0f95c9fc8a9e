#pragma once
// Dialog 325: profile reads reserved for the next access, of the selected profiles again or of one
// ID typed in.
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "res/resource.h"

class CToDoItem;

class CProfReserveDlg : public CQvxDialog {
public:
    enum { IDD = IDD_PROFRESERVE };
    static constexpr int kRereadRadio = 1143;
    static constexpr int kGivenRadio = 1141;
    static constexpr int kIdLabel = 1144;
    static constexpr int kIdEdit = 312;
    static constexpr int kHandleLabel = 1142;
    static constexpr int kHandleEdit = 181;

    explicit CProfReserveDlg(CWnd* pParentWnd = nullptr);

    // ID and handle alternately; the caller owns the list, which must outlive the dialog.
    void SetSelection(CStringList* list) { m_pSelection = list; }
    BOOL OnInitDialog() override;

    CString m_strUserID;
    CString m_strHandle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnActionClicked();
    void UpdateControls();
    CToDoItem* MakeItem(const CString& id, const CString& handle) const;
    // The hold state of the reservations: the confirmation dialog's choice while it is set up.
    virtual int AskHoldState();
    // Files one typed reservation, and one of the re-reads; the hooks the tests stand in for.
    virtual void Reserve(CToDoItem* item);
    virtual void AddSorted(CToDoItem* item);

    DECLARE_MESSAGE_MAP()

private:
    CStringList* m_pSelection = nullptr;
};

#pragma once
// Dialog 379: a group forum's guest list: when it was last read, the list opened as a text file (a
// copy, KIOSA\<name>.GUE.TXT), and the way to reserve the next reading (dialog 381).
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CKiosaData;

class CKiosaGuestDlg : public CQvxDialog {
public:
    enum { IDD = IDD_KIOSAGUEST };
    static constexpr int kDateStatic = 1369;
    static constexpr int kReserveButton = 872;

    explicit CKiosaGuestDlg(const char* kiosaId, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strKiosaID;          // the group forum's name
    CKiosaData* m_pKiosa = nullptr; // looked up at construction; the list's

protected:
    void OnOK() override;
    afx_msg void OnReserve();
    // The shell's "open" of the copy: above 32 when it was opened. The hook the tests stand in for.
    virtual int OpenTextFile(const CString& path);

    DECLARE_MESSAGE_MAP()
};

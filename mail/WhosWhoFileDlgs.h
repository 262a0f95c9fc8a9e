#pragma once
// The small dialogs of Who's Who's imports, exports and profile reservations: 328 what to do, 330 the
// member file's layout, 380 the group forum whose guests come in, 327 whose profiles to read; and the
// reading and writing of member files, address-book groups and guest lists behind them.
#include "app/base/QvxDialog.h"
#include "platform/base/CTime.h"

#include <vector>

class CProfDoc;
class CWhosWhoData;

// The fields of a member text file's line.
enum WhoFileLayout { kLayoutGroupNameId = 0, kLayoutNameId = 1, kLayoutIdName = 2 };

class CWhoFileIODlg : public CQvxDialog {
public:
    enum { IDD = 328 };
    enum Operation { kImportText = 0, kImportGroups = 1, kImportGuests = 2, kExportSelected = 3, kExportAll = 4 };
    explicit CWhoFileIODlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;

    BOOL m_bSomeSelected = FALSE;
    BOOL m_bAnyMember = FALSE;
    int m_nOperation = kImportText;

protected:
    void OnOK() override;
};

class CWhoFileFormatDlg : public CQvxDialog {
public:
    enum { IDD = 330 };
    explicit CWhoFileFormatDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;

    int m_nLayout = kLayoutGroupNameId;

protected:
    void OnOK() override;
};

class CKiosaGuestImportDlg : public CQvxDialog {
public:
    enum { IDD = 380 };
    explicit CKiosaGuestImportDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;

    CString m_strKiosa; // the chosen group forum's name

protected:
    void OnOK() override;
    afx_msg void OnDblClk();
    DECLARE_MESSAGE_MAP()
};

class CProfileReadReserveDlg : public CQvxDialog {
public:
    enum { IDD = 327 };
    enum Action { kSelected = 0, kAll = 1 };
    static constexpr int kMaxDays = 36500;
    explicit CProfileReadReserveDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;

    BOOL m_bSomeSelected = FALSE;
    BOOL m_bAnyMember = FALSE;
    int m_nAction = -1;
    BOOL m_bRecentOnly = FALSE;
    int m_nDays = 120;

protected:
    void OnOK() override;
    afx_msg void OnRecentClicked();
    DECLARE_MESSAGE_MAP()
};

// The members of a member text file (new, owned by the caller), "(なし)" read as the empty group;
// FALSE when the file cannot be opened.
BOOL ReadMemberFile(const char* path, int layout, std::vector<CWhosWhoData*>& members);
// One line of a member in the layout, ended by CR LF.
CString MemberFileLine(const CWhosWhoData& member, int layout);
// The distribution groups of an address file as members named and identified by the group; FALSE
// when the file cannot be opened.
BOOL ReadAddressGroups(const char* path, std::vector<CWhosWhoData*>& members);
// The guests of a guest file (KIOSA\<name>.GUE); FALSE when it cannot be opened.
BOOL ReadKiosaGuests(const char* path, std::vector<CWhosWhoData*>& members);
// Who is taken for a profile reading: valid IDs once each, whose profile (never read: 1987-01-01) is
// not later than the reference time. Without a profile document every profile counts as never read.
std::vector<const CWhosWhoData*> ChooseProfileReadings(const std::vector<CWhosWhoData*>& members, BOOL recentOnly,
                                                       int days, CTime now, CProfDoc* profiles);

#pragma once
// Dialog 156: a forum's announcement read reserved for the next access, either every announcement
// registered since a date or those of a number list.
#include "areas/ForumReserveDlg.h"
#include "res/resource.h"

class CToDoItem;

class CAnnDownloadDlg : public CForumReserveDlg {
public:
    enum { IDD = IDD_ANNDOWNLOAD };
    enum Action : int { kSinceDate, kGivenNumbers };

    explicit CAnnDownloadDlg(CWnd* pParentWnd = nullptr);

    // The forum; the date proposed is the board's last walk (its walk entry made when missing).
    void SetForum(const CString& forum);

    BOOL OnInitDialog() override;

    CString m_strSubArea;
    CString m_strDate;   // edit 285
    CString m_strNumber; // edit 244
    int m_nAction = kSinceDate;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnActionClicked(UINT id);
    void OnNumberChanged();
    void UpdateControls();
    // Null, with its message shown, when the date or the numbers are refused.
    CToDoItem* BuildItem(const CString& userId) override;

    DECLARE_MESSAGE_MAP()
};

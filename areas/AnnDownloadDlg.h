#pragma once
// Dialog 156: a forum's announcement read reserved for the next access, either every announcement
// registered since a date or those of a number list.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CAnnDownloadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ANNDOWNLOAD };
    enum Action : int { kSinceDate, kGivenNumbers };

    explicit CAnnDownloadDlg(CWnd* pParentWnd = nullptr);

    // The forum; the date proposed is the board's last walk (its walk entry made when missing).
    void SetForum(const CString& forum);

    BOOL OnInitDialog() override;

    CString m_strForum;
    CString m_strSubArea;
    CString m_strDate;   // edit 285
    CString m_strNumber; // edit 244
    int m_nAction = kSinceDate;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnActionClicked(UINT id);
    void OnNumberChanged();
    void UpdateControls();
    // The reservation of the chosen action under the reading ID; null, with its message shown,
    // when the date or the numbers are refused.
    CToDoItem* BuildItem(const CString& userId);
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);

    DECLARE_MESSAGE_MAP()
};

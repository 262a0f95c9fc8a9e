#pragma once
// Dialog 308: a board's (a forum's or a BBS theme's) reading reserved for the next access, either
// the titles listed from a date on or the whole postings of the titles selected in its window.
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

#include <vector>

class CToDoItem;

class CBBSReadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_BBSREAD };
    enum Action : int { kTitlesSinceDate, kSelectedItems };

    explicit CBBSReadDlg(CWnd* pParentWnd = nullptr);

    // The selected title lines stay the caller's; null or empty offers only the listing.
    void SetTarget(const CString& area, const CString& subArea, const CStringList* titleLines);

    BOOL OnInitDialog() override;

    CString m_strArea;
    CString m_strSubArea;
    CString m_strDate; // edit 285
    int m_nAction = -1;
    CListBox m_TargetList; // 1011

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void ReadRadioState();
    void OnActionClicked(UINT id);
    // Files a listing reservation (asking first when the option is on).
    virtual void Reserve(CToDoItem* item);
    // Files the selected items' reservations with one hold state, asked once when the option is on.
    virtual void ReserveAll(std::vector<CToDoItem*>& items);

    DECLARE_MESSAGE_MAP()

private:
    const CStringList* m_pTitleLines = nullptr;
};

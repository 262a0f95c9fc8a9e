#pragma once
// A dialog that reserves one piece of a forum's work for the next access: on OK the reservation is
// built under the forum's reading ID and filed.
#include "app/base/QvxDialog.h"

class CToDoItem;

class CForumReserveDlg : public CQvxDialog {
public:
    CString m_strForum;

protected:
    CForumReserveDlg(UINT nIDTemplate, CWnd* pParentWnd) : CQvxDialog(nIDTemplate, pParentWnd) {}

    // Without the forum's record there is no reading ID to reserve under: the dialog stays open.
    void OnOK() override;
    // The reservation of the chosen action under the reading ID; null, with its message shown,
    // when a field is refused.
    virtual CToDoItem* BuildItem(const CString& userId) = 0;
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);
};

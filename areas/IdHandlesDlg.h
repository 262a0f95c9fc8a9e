#pragma once
// Dialog 287: the IDs of an area (a forum, a group forum, a home party) and their handles, each
// pair set through dialog 288 or, outside home parties, read from the host at the next access.
// The pairs are the caller's record's own strings, changed in place.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CIdHandlesDlg : public CQvxDialog {
public:
    enum { IDD = IDD_IDHANDLES };
    static constexpr int kPairs = 3;

    explicit CIdHandlesDlg(CWnd* pParentWnd = nullptr);

    // Binds the dialog to the area's pairs, the first being the reading ID: an ID no longer
    // configured is cleared with its handle, a configured ID that no pair holds fills the first
    // empty pair. FALSE, after 10196, when the reading ID is not a configured one.
    BOOL Fill(const CString& area, const CString& secondKey, CString& id1, CString& handle1, CString& id2,
              CString& handle2, CString& id3, CString& handle3);

    BOOL OnInitDialog() override;

    CString m_strArea;
    CString m_strSecondKey;

protected:
    void OnSetClicked(UINT id);
    void OnGetClicked(UINT id);
    void ShowPairs();
    BOOL IsHomeParty() const;
    // The handle change (an empty handle: the read) of pair for the next access.
    void ReserveChange(int pair, const CString& handle);
    // Dialog 288 with the handle; FALSE when cancelled.
    BOOL AskHandle(CString& handle);
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);

    CString* m_pId[kPairs] = {};
    CString* m_pHandle[kPairs] = {};

    DECLARE_MESSAGE_MAP()
};

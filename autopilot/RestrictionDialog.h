#pragma once
// Dialog 209, the access-restriction patterns. This form only shows the patterns and lets the user
// pick the one to close on; making, renaming, deleting and editing patterns come with the access
// settings' dialogs.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CRestrictionDialog : public CQvxDialog {
public:
    enum { IDD = IDD_RESTRICTION };
    explicit CRestrictionDialog(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;

    // In: the pattern to show first; out: the pattern shown when the dialog closed, or "(なし)".
    CString m_strPatternName;

protected:
    void OnCancel() override;
};

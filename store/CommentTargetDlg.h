#pragma once
// Dialog 201: the number of the message that the selected articles comment on, as text (0: none).
// The caller presets and reads the text; the dialog checks nothing.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CCommentTargetDlg : public CQvxDialog {
public:
    enum { IDD = IDD_COMMENTTARGET };
    static constexpr int kNumberEdit = 159;

    explicit CCommentTargetDlg(CWnd* pParentWnd = nullptr);

    CString m_strNumber;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#pragma once
// The notice that next-article browsing found no further article in either direction.
#include "app/base/QvxDialog.h"

class CNoMoreArticleDlg : public CQvxDialog {
public:
    enum { IDD = 320 };
    explicit CNoMoreArticleDlg(CWnd* pParentWnd = nullptr);

    CString m_strText; // static 330; the caller sets it

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

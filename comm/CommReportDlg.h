#pragma once
// The communication report: the figures of the last connection, read once when the dialog opens.
#include "app/base/QvxDialog.h"

class CCommStatistics;

class CCommReportDlg : public CQvxDialog {
public:
    enum { IDD = 102 };
    explicit CCommReportDlg(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

private:
    void ShowFigures(const CCommStatistics& stats);
    void SetValue(int id, const CString& text);
};

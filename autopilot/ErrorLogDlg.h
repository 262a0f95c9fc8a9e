#pragma once
// Dialog 295: the end of the autopilots' error log ERRORLOG.TXT, opened at its newest entries,
// and its clearing while no access runs.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CErrorLogDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ERROR_LOG };
    // At most this many bytes of the log's end are shown.
    static constexpr int kTailBytes = 30720;

    explicit CErrorLogDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;
    // The text from the log's end: whole when it fits, else from the first line beginning in the
    // last kTailBytes bytes after a note line; empty when the log is missing or that end holds no line feed.
    void LoadTail();

    const CString& Text() const { return m_strText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClearLog();
    afx_msg void OnTextSetFocus();
    afx_msg void OnTextKillFocus();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSelection();

    CEdit m_Text;
    CString m_strText;
    int m_nLength = 0;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    int m_nFirstShow = 0;
};

#pragma once
// Dialog 335: a text file shown read-only with the date it was last written, for texts the host
// sends once (the BBS usage guide). A file over the edit's size is refused with a message.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CTextFileDlg : public CQvxDialog {
public:
    enum { IDD = IDD_TEXTFILE };
    static constexpr DWORD kMaxBytes = 30000;

    CTextFileDlg(UINT titleId, const char* path, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CStatic m_Date; // 1158
    CEdit m_Text;   // 221

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnTextSetFocus();
    afx_msg void OnTextKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void LoadFile();

    UINT m_nTitleId;
    CString m_strPath;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    BOOL m_bFirstShow = FALSE;
};

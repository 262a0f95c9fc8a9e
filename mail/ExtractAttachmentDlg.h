#pragma once
// Dialog 367 "添付ファイル取り出し": lists the attached files of the mail that the text pane shows and
// opens each with the desktop's opener, through the work folder $$TEMP$$, or saves it under a
// chosen name. The work folder is cleared when the dialog goes.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CMimeMessage;

class CExtractAttachmentDlg : public CQvxDialog {
public:
    static constexpr UINT IDD = 367;
    static constexpr int kAttachmentList = 1263;
    static constexpr int kOpenButton = 872;
    static constexpr int kSaveAsButton = 1322;

    // The message stays the text pane's and outlives the dialog.
    CExtractAttachmentDlg(CMimeMessage* message, CWnd* pParentWnd);
    ~CExtractAttachmentDlg() override;

    BOOL OnInitDialog() override;

    CMimeMessage* GetMimeMessage() const { return m_pMessage; }
    // The name attachment index is listed under: its own, or "添付" + its number + its suggested
    // extension, made safe for the disk.
    CString GetListName(int index) const;
    // The work file of attachment index: a folder of its own inside the work folder, so that two
    // attachments named alike never share one file.
    CString GetWorkPath(int index) const;
    static CString GetWorkFolder();

    CListBox m_List;
    CButton m_Open;
    CButton m_SaveAs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The file dialog for saving attachment index; FALSE on Cancel. A test answers it instead.
    virtual BOOL AskSavePath(const CString& name, CString& path);
    // Hands a decoded file to the desktop's opener; the shell's result (above 32 when started).
    virtual INT_PTR OpenFile(const CString& path, const CString& folder);

    afx_msg void OnOpen();
    afx_msg void OnSaveAs();
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void ClearWorkFolder();

    CMimeMessage* m_pMessage;
};

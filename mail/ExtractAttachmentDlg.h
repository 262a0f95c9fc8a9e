#pragma once
// Dialog 367 "添付ファイル取り出し": lists a mail's attached files and opens or saves them. Until
// the mail window brings the dialog itself, running it extracts nothing and says so by its answer.
#include "app/base/QvxDialog.h"

class CMimeMessage;

class CExtractAttachmentDlg : public CQvxDialog {
public:
    static constexpr UINT IDD = 367;

    CExtractAttachmentDlg(CMimeMessage* message, CWnd* pParentWnd);

    // IDCANCEL: no attached file was opened or saved.
    INT_PTR DoModal() override;

    CMimeMessage* GetMimeMessage() const { return m_pMessage; }

private:
    CMimeMessage* m_pMessage;
};

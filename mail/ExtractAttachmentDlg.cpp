#include "mail/ExtractAttachmentDlg.h"

CExtractAttachmentDlg::CExtractAttachmentDlg(CMimeMessage* message, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pMessage(message)
{
}

INT_PTR CExtractAttachmentDlg::DoModal()
{
    return IDCANCEL;
}

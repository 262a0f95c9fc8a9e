/*
 * Shows one text: the exchange puts m_strText into static 330 as the dialog opens.
 */
#include "app/NoMoreArticleDlg.h"

namespace {
constexpr int kTextStatic = 330;
}

CNoMoreArticleDlg::CNoMoreArticleDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CNoMoreArticleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextStatic, m_strText);
}

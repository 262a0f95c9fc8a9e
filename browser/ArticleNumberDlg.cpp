/*
 * Asks for an article number, starting from whatever number NumberOfText reads out of the selected
 * title text; Ask writes the caller's number only on OK, so a cancelled dialog leaves it as it
 * was.
 */
#include "browser/ArticleNumberDlg.h"

#include "browser/TitleFrame.h"
#include "store/ArticleDoc.h"
#include <climits>

namespace {
constexpr int kNumberEdit = 159;

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}
} // namespace

CArticleNumberDlg::CArticleNumberDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CArticleNumberDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNumberEdit, m_nNumber);
    DDV_MinMaxInt(pDX, m_nNumber, kMinNumber, kMaxNumber);
}

BOOL CArticleNumberDlg::Ask(CArticleDoc* doc, int& number, CWnd* pParentWnd)
{
    CArticleNumberDlg dialog(pParentWnd);
    dialog.m_nNumber = GetPresetNumber(doc);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    number = dialog.m_nNumber;
    return TRUE;
}

int CArticleNumberDlg::GetPresetNumber(CArticleDoc* doc)
{
    return NumberOfText(CTitleFrame::GetActiveTitleText(doc));
}

// Reading stops at the first character that is no digit, so " -12 abc" gives -12 and "abc" gives
// 0. The text must not be null.
int CArticleNumberDlg::NumberOfText(const char* text)
{
    const char* at = text;
    while (IsBlank(*at))
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    long long value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + (*at - '0');
        // Testing after each digit keeps value far inside long long: "99999999999" stops at
        // INT_MAX, however many digits follow.
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return int(negative ? -value : value);
}

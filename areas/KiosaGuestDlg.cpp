/*
 * Shows the date of a stored guest list, and opens a copy of it or moves on to reserving a new
 * reading. The list file's presence decides which date text appears and whether OK is available;
 * the record found by the constructor serves just the reservation.
 */
#include "areas/KiosaGuestDlg.h"

#include "app/QuilvexApp.h"
#include "areas/KiosaGuestReserveDlg.h"
#include "core/CopyBuffer.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"
#include "platform/os/ShellExecute.h"
#include "platform/win/WinUser.h"
#include "store/AreaFolder.h"
#include "store/KiosaList.h"

BEGIN_MESSAGE_MAP(CKiosaGuestDlg, CQvxDialog)
    ON_BN_CLICKED(kReserveButton, OnReserve)
END_MESSAGE_MAP()

namespace {

const char kNotRead[] = "読み取っていません";
const char kClosedPrefix[] = "旧";
const char kOpenFailed[] = "テキストファイルに関連付けられたアプリケーションを開けません。(%d)";

} // namespace

CKiosaGuestDlg::CKiosaGuestDlg(const char* kiosaId, CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd), m_strKiosaID(kiosaId)
{
    const CQuilvexApp* app = GetQuilvexApp();
    m_pKiosa = app && app->m_pKiosaList ? app->m_pKiosaList->FindByName(m_strKiosaID) : nullptr;
}

BOOL CKiosaGuestDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    SetWindowText("ゲスト " + m_strKiosaID);
    CString path, message;
    CFileStatus status;
    const BOOL read = MakeAreaFilePath("KIOSA", m_strKiosaID + ".GUE", path, message) && CFile::GetStatus(path, status);
    CString date = kNotRead;
    if (read)
        date.Format("%d年%d月%d日", status.m_mtime.GetYear(), status.m_mtime.GetMonth(), status.m_mtime.GetDay());
    SetDlgItemText(kDateStatic, date);
    GetDlgItem(IDOK)->EnableWindow(read);
    // A name beginning with this prefix gets no new reading.
    GetDlgItem(kReserveButton)->EnableWindow(!BeginsWith(m_strKiosaID, kClosedPrefix));
    return result;
}

void CKiosaGuestDlg::OnOK()
{
    CQvxDialog::OnOK();
    CString source, copy, message;
    if (!MakeAreaFilePath("KIOSA", m_strKiosaID + ".GUE", source, message) ||
        !MakeAreaFilePath("KIOSA", m_strKiosaID + ".GUE.TXT", copy, message)) {
        AfxMessageBox(message);
        return;
    }
    // The viewer is given the copy, so edits saved there do not touch the stored list.
    CCopyBuffer::CopyFileBuffered(source, copy);
    const int opened = OpenTextFile(copy);
    // ShellExecute reports success with a value above 32; lower ones are error codes, such as 2
    // for a file not found, and go into the message.
    if (opened <= 32) {
        CString text;
        text.Format(kOpenFailed, opened);
        AfxMessageBox(text);
    }
}

int CKiosaGuestDlg::OpenTextFile(const CString& path)
{
    return int(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL)));
}

void CKiosaGuestDlg::OnReserve()
{
    if (!m_pKiosa)
        return;
    // EndDialog just marks the dialog for closing, so its members and parent can still be used
    // here. The next dialog gets that parent because this one is going away.
    EndDialog(IDCANCEL);
    CKiosaGuestReserveDlg reserve(m_strKiosaID, m_pKiosa->m_strID1, GetParent());
    reserve.DoModal();
}

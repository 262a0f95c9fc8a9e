/*
 * Edits the maintenance password in a group forum's record and reserves two kinds of work for it.
 * OnInitDialog settles whether the password is held in m_strPassword or typed in the edit, and the
 * later handlers follow that choice. The two reservation buttons first write the password back,
 * then close the dialog, build an item with MakeItem and pass it to OpenEditor or Reserve.
 * m_pKiosa is used without a null test, so the caller must supply a record that outlives the
 * dialog.
 */
#include "areas/KiosaMaintenanceDlg.h"

#include "app/AppServices.h"
#include "app/PasswordChangeDlg.h"
#include "app/QuilvexApp.h"
#include "areas/KiosaRoomTitleDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CFile.h"
#include "store/AreaFolder.h"
#include "store/KiosaList.h"

#include <memory>

BEGIN_MESSAGE_MAP(CKiosaMaintenanceDlg, CQvxDialog)
    ON_BN_CLICKED(kChangeButton, OnChangePassword)
    ON_BN_CLICKED(kOpeningButton, OnOpeningMessage)
    ON_BN_CLICKED(kRoomTitleButton, OnRoomTitle)
END_MESSAGE_MAP()

namespace {

BOOL IsOwnUserId(const CString& name)
{
    const CQuilvexApp* app = GetQuilvexApp();
    // An empty name is turned away first, since it would equal a user ID that is not filled in.
    if (!app || name.IsEmpty())
        return FALSE;
    return name == app->TavixID || name == app->TavixID2 || name == app->TavixID3;
}

// The first bytes of the stored opening message; empty when there is none.
CString ReadOpeningMessage(const CString& kiosa, int maxBytes)
{
    CString path, message;
    if (!MakeAreaFilePath("KIOSA", kiosa + ".DAT", path, message))
        return CString();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return CString();
    std::unique_ptr<char[]> buffer(new char[size_t(maxBytes)]);
    const UINT read = file.Read(buffer.get(), UINT(maxBytes));
    // The byte count bounds the string, so the buffer needs no terminating zero; a shorter file
    // gives just what was read.
    return CString(buffer.get(), int(read));
}

} // namespace

CKiosaMaintenanceDlg::CKiosaMaintenanceDlg(CKiosaData* kiosa, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pKiosa(kiosa)
{
}

BOOL CKiosaMaintenanceDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kNameStatic, m_pKiosa->m_strName);
    const CQuilvexApp* app = GetQuilvexApp();
    m_bHide = app && app->HidePasswords;
    for (int id : {kHiddenStatic, kChangeButton}) {
        GetDlgItem(id)->ShowWindow(m_bHide ? SW_SHOW : SW_HIDE);
        // Disabled as well as hidden, because a hidden control that stays enabled can still be
        // reached by its mnemonic key.
        GetDlgItem(id)->EnableWindow(m_bHide);
    }
    CWnd* edit = GetDlgItem(kPasswordEdit);
    edit->ShowWindow(m_bHide ? SW_HIDE : SW_SHOW);
    edit->EnableWindow(!m_bHide);
    if (m_bHide)
        m_strPassword = m_pKiosa->m_strPassword2;
    else
        SetDlgItemText(kPasswordEdit, m_pKiosa->m_strPassword2);
    return result;
}

BOOL CKiosaMaintenanceDlg::KeepPassword()
{
    if (m_bHide)
        m_pKiosa->m_strPassword2 = m_strPassword;
    else
        GetDlgItemText(kPasswordEdit, m_pKiosa->m_strPassword2);
    if (!m_pKiosa->m_strPassword2.IsEmpty())
        return TRUE;
    AfxMessageBox(IDS_10448);
    return FALSE;
}

void CKiosaMaintenanceDlg::OnOK()
{
    if (m_bHide)
        m_pKiosa->m_strPassword2 = m_strPassword;
    else
        GetDlgItemText(kPasswordEdit, m_pKiosa->m_strPassword2);
    CQvxDialog::OnOK();
}

// The new password goes into m_strPassword alone. The record changes when OnOK or KeepPassword
// runs, so cancelling the maintenance dialog afterwards drops it.
void CKiosaMaintenanceDlg::OnChangePassword()
{
    CPasswordChangeDlg dialog(this);
    dialog.m_strExplanation = "キオサ保守 " + m_pKiosa->m_strName;
    dialog.m_strCurrentPassword = m_strPassword;
    dialog.m_strOldPassword = m_strPassword;
    if (dialog.DoModal() == IDOK)
        m_strPassword = dialog.m_strNewPassword;
    else
        AfxMessageBox(IDS_10289);
}

CToDoItem* CKiosaMaintenanceDlg::MakeItem(int opCode) const
{
    // The organiser's user ID is the group forum's name: the access logs in with it.
    auto* item = new CToDoItem;
    item->m_strUserID = m_pKiosa->m_strName;
    item->m_strArea = "KIOSA";
    item->m_strSecondKey = m_pKiosa->m_strName;
    item->m_strSubArea = m_pKiosa->m_strName;
    item->m_nOpCode = opCode;
    return item;
}

void CKiosaMaintenanceDlg::OnOpeningMessage()
{
    if (!KeepPassword() || !IsOwnUserId(m_pKiosa->m_strName))
        return;
    // The base's OnOK is enough, as KeepPassword has already stored the password. m_pKiosa is read
    // after this, so closing must not destroy the object.
    CQvxDialog::OnOK();
    CWaitCursor wait;
    CToDoItem* item = MakeItem(kToDoOpeningMessage);
    // OpenEditor has the item once it returns TRUE; on FALSE it is still ours to free.
    if (!OpenEditor(ReadOpeningMessage(m_pKiosa->m_strName, kMaxOpeningBytes), item))
        delete item;
}

void CKiosaMaintenanceDlg::OnRoomTitle()
{
    if (!KeepPassword())
        return;
    CKiosaRoomTitleDlg title(this);
    const CString& line = m_pKiosa->m_strTitle;
    // A 30-byte line gives its last 2 bytes as the title; one of 28 bytes or fewer gives an empty
    // title.
    title.m_strTitle = line.GetLength() > kTitleColumn ? line.Mid(kTitleColumn) : CString();
    if (title.DoModal() != IDOK)
        return;
    CQvxDialog::OnOK();
    CToDoItem* item = MakeItem(kToDoRoomRename);
    item->m_strParam[0] = title.m_strTitle;
    Reserve(item);
}

BOOL CKiosaMaintenanceDlg::OpenEditor(const CString& text, CToDoItem* item)
{
    return OpenMessageEditor(text, item, TRUE);
}

void CKiosaMaintenanceDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

/*
 * Turns a confirmed dialog into a reservation for one holder of the clipping service. SetTarget
 * has to run before the dialog opens, since OnInitDialog only shows the values it stored. OnOK
 * looks the holder up again in the application's clip list and builds the item from that record.
 */
#include "areas/ClipReadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "store/ClipList.h"

#include <memory>

namespace {

constexpr int kHolderStatic = 704;
constexpr int kUserIdStatic = 312;
constexpr int kReadNewRadio = 241;
const char kArea[] = "CLIP";

} // namespace

CClipReadDlg::CClipReadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CClipReadDlg::SetTarget(const CString& userId, const CString& holderName, const CString& fileName)
{
    m_strUserID = userId;
    m_strHolderName = holderName;
    m_strFileName = fileName;
    m_nAction = kReadNew;
}

BOOL CClipReadDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kUserIdStatic, m_strUserID);
    SetDlgItemText(kHolderStatic, m_strHolderName);
    return result;
}

void CClipReadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    // DDX_Radio maps the group's first button to 0, which is kReadNew, and no selection to -1.
    DDX_Radio(pDX, kReadNewRadio, m_nAction);
}

void CClipReadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CQuilvexApp* app = GetQuilvexApp();
    // A holder without a file name has no capture of its own to read into.
    const CClipData* holder = app && app->m_pClipList && !m_strFileName.IsEmpty()
                                  ? app->m_pClipList->FindByFileName(m_strFileName)
                                  : nullptr;
    // With no matching holder the dialog stays open and nothing is reserved.
    if (!holder)
        return;
    auto item = std::make_unique<CToDoItem>();
    // The ID comes from the holder record, not from the dialog's m_strUserID.
    item->m_strUserID = holder->m_strID;
    item->m_strArea = kArea;
    item->m_strSecondKey = m_strFileName;
    item->m_strSubArea = m_strFileName;
    item->m_nOpCode = kToDoClipUnread;
    CQvxDialog::OnOK();
    // release() ends the unique_ptr's ownership, so an override of Reserve has to take over the
    // pointer.
    Reserve(item.release());
}

void CClipReadDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

/*
 * Lets the user reserve a read of a forum's announcements, by date or by number list, and turns
 * the choice into a to-do item. SetForum has to run before the dialog opens, since it supplies the
 * forum, the board and the proposed date that the exchange puts in the controls. Clicks and typing
 * only adjust what is enabled; the date or the list is checked in BuildItem.
 */
#include "areas/AnnDownloadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "platform/base/MessageBox.h"

#include <memory>

namespace {

constexpr int kTargetStatic = 233;
constexpr int kDateEdit = 285;
constexpr int kNumberEdit = 244;
constexpr int kDateRadio = 241;
constexpr int kNumberRadio = 243;
const char kSubArea[] = "ANN";

} // namespace

BEGIN_MESSAGE_MAP(CAnnDownloadDlg, CForumReserveDlg)
    ON_CONTROL_RANGE(BN_CLICKED, kDateRadio, kNumberRadio, OnActionClicked)
    ON_EN_CHANGE(kNumberEdit, OnNumberChanged)
END_MESSAGE_MAP()

CAnnDownloadDlg::CAnnDownloadDlg(CWnd* pParentWnd) : CForumReserveDlg(IDD, pParentWnd) {}

void CAnnDownloadDlg::SetForum(const CString& forum)
{
    m_strForum = forum;
    m_strSubArea = kSubArea;
    m_nAction = kSinceDate;
    CQuilvexApp* app = GetQuilvexApp();
    CRoomWalkData* entry = app && app->m_pWalkList ? app->m_pWalkList->FindOrAddRoom(forum, kSubArea) : nullptr;
    m_strDate = entry ? FormatDate6(entry->m_LastWalkTime) : CString();
}

BOOL CAnnDownloadDlg::OnInitDialog()
{
    // Calls CQvxDialog directly, so nothing CForumReserveDlg might do at this point runs.
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kTargetStatic, m_strForum + " " + GetSubAreaDisplayName(kSubArea, m_strForum));
    UpdateControls();
    return result;
}

void CAnnDownloadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    // The radio's position in its group becomes the action, so the Action values must keep the
    // order of the buttons.
    DDX_Radio(pDX, kDateRadio, m_nAction);
    DDX_Text(pDX, kDateEdit, m_strDate);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
}

void CAnnDownloadDlg::OnActionClicked(UINT)
{
    UpdateData(TRUE);
    UpdateControls();
}

void CAnnDownloadDlg::OnNumberChanged()
{
    UpdateControls();
}

void CAnnDownloadDlg::UpdateControls()
{
    // Reads the controls and not the members, because OnNumberChanged comes here without an
    // exchange.
    const BOOL byNumber = IsDlgButtonChecked(kNumberRadio) == BST_CHECKED;
    if (CWnd* edit = GetDlgItem(kNumberEdit))
        edit->EnableWindow(byNumber);
    CString numbers;
    GetDlgItemText(kNumberEdit, numbers);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!byNumber || !numbers.IsEmpty());
}

CToDoItem* CAnnDownloadDlg::BuildItem(const CString& userId)
{
    // Held by the unique_ptr so that a refusal below frees the item; release hands it to the
    // caller.
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = userId;
    item->m_strArea = m_strForum;
    item->m_strSubArea = m_strSubArea;
    if (m_nAction == kSinceDate) {
        if (!IsValidDate6(m_strDate)) {
            AfxMessageBox(IDS_10039);
            return nullptr;
        }
        item->m_nOpCode = kToDoAnnouncementsNew;
        item->m_strParam[0] = m_strDate;
        return item.release();
    }
    CString normalized;
    if (!NormalizeNumberRanges(m_strNumber, normalized) || normalized.IsEmpty()) {
        AfxMessageBox(IDS_10033);
        return nullptr;
    }
    item->m_nOpCode = kToDoAnnouncementsGiven;
    item->m_strParam[0] = normalized;
    return item.release();
}

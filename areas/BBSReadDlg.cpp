/*
 * Lets the user reserve either a board's title listing from a date on or the reading of chosen
 * titles. SetTarget must come before the dialog is shown: it presets the action and the date and
 * keeps a pointer to the caller's title lines, which OnInitDialog shows and OnOK reads again. OnOK
 * turns the choice into reservation items and hands them to Reserve or ReserveAll, which file them
 * in the reservation list.
 */
#include "areas/BBSReadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "platform/base/MessageBox.h"
#include "store/BulletinHeader.h"
#include "store/ForumList.h"

#include <memory>

namespace {

constexpr int kNameStatic = 352;
constexpr int kDateEdit = 285;
constexpr int kDateRadio = 1013;
constexpr int kSelectedRadio = 359;
constexpr int kTargetList = 1011;
constexpr int kNoticeEdit = 1168;
// ID, blank, list column, blank: what precedes a selected line's title.
constexpr int kTitleOffset = 15;

} // namespace

BEGIN_MESSAGE_MAP(CBBSReadDlg, CQvxDialog)
    ON_CONTROL_RANGE(BN_CLICKED, kDateRadio, kDateRadio, OnActionClicked)
    ON_CONTROL_RANGE(BN_CLICKED, kSelectedRadio, kSelectedRadio, OnActionClicked)
END_MESSAGE_MAP()

CBBSReadDlg::CBBSReadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

// Only the pointer to titleLines is kept, so the caller's list must outlive the dialog. The date
// offered is that of the room's last walk, but no earlier than 1 January 1987, which also serves
// when there is no walk entry.
void CBBSReadDlg::SetTarget(const CString& area, const CString& subArea, const CStringList* titleLines)
{
    m_strArea = area;
    m_strSubArea = subArea;
    m_pTitleLines = titleLines;
    const BOOL any = titleLines && !titleLines->IsEmpty();
    m_nAction = any ? kSelectedItems : kTitlesSinceDate;
    CQuilvexApp* app = GetQuilvexApp();
    CRoomWalkData* entry = app && app->m_pWalkList ? app->m_pWalkList->FindOrAddRoom(area, subArea) : nullptr;
    const CTime earliest(1987, 1, 1, 0, 0, 0);
    const CTime walked = entry ? entry->m_LastWalkTime : earliest;
    m_strDate = FormatDate6(walked > earliest ? walked : earliest);
}

BOOL CBBSReadDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kNameStatic, GetAreaDisplayName(m_strArea, m_strSubArea, TRUE));
    if (m_pTitleLines) {
        // Every line starts out selected. OnOK matches list rows to these lines by index, so the
        // list box must keep the order of insertion; a sorted one would reserve the wrong titles.
        for (POSITION pos = m_pTitleLines->GetHeadPosition(); pos;)
            m_TargetList.SetSel(m_TargetList.AddString(m_pTitleLines->GetNext(pos)));
    }
    if (CWnd* selected = GetDlgItem(kSelectedRadio))
        selected->EnableWindow(m_TargetList.GetCount() > 0);
    SetDlgItemText(kNoticeEdit, ReadBulletinHeader(m_strArea, m_strSubArea));
    ReadRadioState();
    return result;
}

void CBBSReadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTargetList, m_TargetList);
    // The value is the button's place in its radio group, so the Action enum must follow the
    // group's order: 0 for the date, 1 for the selected titles.
    DDX_Radio(pDX, kDateRadio, m_nAction);
    DDX_Text(pDX, kDateEdit, m_strDate);
}

void CBBSReadDlg::ReadRadioState()
{
    // Asks the button itself, because m_nAction is only brought up to date by UpdateData.
    m_TargetList.EnableWindow(IsDlgButtonChecked(kSelectedRadio) == BST_CHECKED);
}

void CBBSReadDlg::OnActionClicked(UINT)
{
    ReadRadioState();
}

// Each early return leaves the dialog open, since the base class's OnOK runs only once the input
// has passed its checks. For a forum area the items carry the first ID of the forum's record; for
// other areas the user ID stays empty.
void CBBSReadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString userId;
    if (IsForumArea(m_strArea)) {
        const CQuilvexApp* app = GetQuilvexApp();
        const CForumData* forum = app && app->m_pForumList ? app->m_pForumList->Find(m_strArea) : nullptr;
        if (!forum)
            return;
        userId = forum->m_strID1;
    }
    if (m_nAction == kSelectedItems) {
        if (m_TargetList.GetSelCount() <= 0) {
            AfxMessageBox(IDS_10280);
            return;
        }
        std::vector<CToDoItem*> items;
        int index = 0;
        // The index advances in the loop header, so a skipped line still counts and rows and lines
        // stay in step.
        for (POSITION pos = m_pTitleLines ? m_pTitleLines->GetHeadPosition() : nullptr; pos; ++index) {
            const CString& line = m_pTitleLines->GetNext(pos);
            if (m_TargetList.GetSel(index) <= 0 || line.GetLength() <= kTitleOffset)
                continue;
            auto item = std::make_unique<CToDoItem>();
            item->m_strUserID = userId;
            item->m_strArea = m_strArea;
            item->m_strSubArea = m_strSubArea;
            item->m_nOpCode = kToDoBoardRead;
            // Fixed columns: 8 bytes of ID, a blank at 8, 5 bytes from 9, a blank at 14, and the
            // title from 15 to the end.
            item->m_strParam[0] = line.Left(8);
            item->m_strParam[1] = line.Mid(9, 5);
            item->m_strParam[2] = line.Mid(kTitleOffset);
            items.push_back(item.release());
        }
        CQvxDialog::OnOK();
        ReserveAll(items);
        return;
    }
    if (m_nAction != kTitlesSinceDate)
        return;
    if (!IsValidDate6(m_strDate)) {
        AfxMessageBox(IDS_10292);
        return;
    }
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = userId;
    item->m_strArea = m_strArea;
    item->m_strSubArea = m_strSubArea;
    item->m_nOpCode = kToDoBoardTitles;
    item->m_strParam[0] = m_strDate;
    CQvxDialog::OnOK();
    Reserve(item.release());
}

void CBBSReadDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

// Takes over the items: the list gets the pointers and the vector is emptied. Cancelling the
// question does not drop them; they are filed with kHoldNone, as they are when the choice is out
// of range. The list is saved once, after the last item.
void CBBSReadDlg::ReserveAll(std::vector<CToDoItem*>& items)
{
    int hold = kHoldNone;
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->ReservationMessage) {
        CReserveConfirmDlg dialog;
        dialog.m_nChoice = kHoldNone;
        if (dialog.DoModal() == IDOK && dialog.m_nChoice >= kHoldNone && dialog.m_nChoice <= kHoldUntilReleased)
            hold = dialog.m_nChoice;
    }
    CToDoList* reservations = GetReservationList();
    for (CToDoItem* item : items) {
        item->m_nHoldState = hold;
        reservations->AddSorted(item);
    }
    items.clear();
    reservations->Save();
}

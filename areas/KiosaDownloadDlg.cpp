/*
 * Turns a chosen reading action and, for two of the actions, an article number into a to-do item.
 * SetTarget should run before the dialog is shown, as it supplies the area, the room and the
 * starting action. On OK the controls are read, the reading ID is looked up, and the item is built
 * and checked; the dialog closes and the item is filed only if all of that succeeds.
 */
#include "areas/KiosaDownloadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "platform/base/MessageBox.h"
#include "store/ForumList.h"
#include "store/KiosaList.h"

#include <memory>

namespace {

constexpr int kTargetStatic = 233;
constexpr int kNumberLabel = 1081;
constexpr int kNumberEdit = 244;
constexpr int kFirstRadio = 242;
// Radio, operation and Action value correspond by position: index 6 is radio 625,
// kToDoMoveReadPointer and kReadUpTo. Reordering one list means reordering the others and the
// radio group in the dialog template.
const int kActionRadios[] = {242, 241, 289, 290, 291, 626, 625, 243};
const int kActionOps[] = {kToDoReadUnreadTitles, kToDoReadUnread,   kToDoReadAllTitles,   kToDoReadAll,
                          kToDoMarkAllRead,      kToDoMarkAllUnread, kToDoMoveReadPointer, kToDoReadGiven};
const char kKiosaArea[] = "KIOSA";

bool TakesNumber(int action)
{
    return action == CKiosaDownloadDlg::kReadUpTo || action == CKiosaDownloadDlg::kReadGiven;
}

} // namespace

BEGIN_MESSAGE_MAP(CKiosaDownloadDlg, CQvxDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 241, 243, OnActionClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 289, 291, OnActionClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 625, 626, OnActionClicked)
END_MESSAGE_MAP()

CKiosaDownloadDlg::CKiosaDownloadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CKiosaDownloadDlg::SetTarget(const CString& area, const CString& room, const CString& numbers)
{
    m_strArea = area;
    m_strRoom = room;
    m_strNumber = numbers;
    m_nAction = numbers.IsEmpty() ? kUnreadMessages : kReadGiven;
}

int CKiosaDownloadDlg::OpCodeOf(int action)
{
    // An action outside the table, including the initial -1, gives 0 instead of an out-of-range
    // read.
    return action >= 0 && action < kActionCount ? kActionOps[action] : 0;
}

BOOL CKiosaDownloadDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (m_strArea == kKiosaArea)
        SetWindowText("キオサ ダウンロード");
    SetDlgItemText(kTargetStatic, m_strArea + " " + GetSubAreaDisplayName(m_strRoom, m_strArea));
    UpdateNumberControls();
    return result;
}

void CKiosaDownloadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
    DDX_Radio(pDX, kFirstRadio, m_nAction);
}

void CKiosaDownloadDlg::OnActionClicked(UINT)
{
    // The radio's new value must reach m_nAction first, since the visibility is decided from it.
    UpdateData(TRUE);
    UpdateNumberControls();
}

void CKiosaDownloadDlg::UpdateNumberControls()
{
    const int show = TakesNumber(m_nAction) ? SW_SHOW : SW_HIDE;
    for (int id : {kNumberLabel, kNumberEdit})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
}

BOOL CKiosaDownloadDlg::FindReadingId(const CString& area, const CString& room, CString& userId)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return FALSE;
    const CUserHandlePairs* owner = nullptr;
    // In this area the room names the owner entry; elsewhere the area itself does.
    if (area == kKiosaArea)
        owner = app->m_pKiosaList ? app->m_pKiosaList->FindByName(room) : nullptr;
    else
        owner = app->m_pForumList ? app->m_pForumList->Find(area) : nullptr;
    if (!owner)
        return FALSE;
    userId = owner->m_strID1;
    return TRUE;
}

BOOL CKiosaDownloadDlg::IsPointerNumber(const char* text)
{
    // The host's read pointers are 16 bits: a larger number would wrap to another message.
    UINT value = 0;
    if (!*text)
        return FALSE;
    for (const char* at = text; *at; ++at) {
        if (*at < '0' || *at > '9')
            return FALSE;
        // Checking after each digit keeps the value at 65535 or less before the next
        // multiplication, so a long text cannot overflow. The text 65536 reaches 6553, then fails
        // on its last digit.
        value = value * 10 + UINT(*at - '0');
        if (value > 0xFFFF)
            return FALSE;
    }
    // Rejects 0 and 000, while 007 passes as 7.
    return value != 0;
}

CToDoItem* CKiosaDownloadDlg::BuildItem(const CString& userId)
{
    // Owned here until release, so the refusals below free the half-filled item.
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = userId;
    item->m_strArea = m_strArea;
    item->m_strSecondKey = m_strRoom;
    item->m_strSubArea = m_strRoom;
    item->m_nOpCode = OpCodeOf(m_nAction);
    if (m_nAction == kReadGiven) {
        CString normalized;
        if (!NormalizeNumberRanges(m_strNumber, normalized) || normalized.IsEmpty()) {
            AfxMessageBox(IDS_10033);
            return nullptr;
        }
        // The normalized form goes to the member and the edit alike, so a further data exchange
        // brings back the same text.
        m_strNumber = normalized;
        SetDlgItemText(kNumberEdit, normalized);
        item->m_strParam[0] = normalized;
    } else if (m_nAction == kReadUpTo) {
        if (!IsPointerNumber(m_strNumber)) {
            AfxMessageBox(IDS_10033);
            return nullptr;
        }
        item->m_strParam[0] = m_strNumber;
    }
    return item.release();
}

void CKiosaDownloadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString userId;
    // Without its owner entry the room has no reading ID: nothing to reserve under.
    if (!FindReadingId(m_strArea, m_strRoom, userId))
        return;
    // Built before the dialog closes, so a refused number leaves it open for correction.
    CToDoItem* item = BuildItem(userId);
    if (!item)
        return;
    CQvxDialog::OnOK();
    Reserve(item);
}

void CKiosaDownloadDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

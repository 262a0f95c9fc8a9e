/*
 * Shows the Who's Who list and lets the user sort, edit and delete members, write memos and pick
 * recipients. Row i of the list box stands for m_Shown[i]; FillList builds the two together, and
 * selections, memos and deletions are resolved through that match. UpdateInformation follows each
 * change of selection and decides which memo, if any, the edit field writes to. Senders handed in
 * by the caller are matched or added while the dialog opens. The ways out run CloseCleanUp, which
 * closes a profile window opened here and announces the names.
 */
#include "mail/WhosWhoDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "core/InternalNotification.h"
#include "core/TextUtils.h"
#include "editor/MailUpWizardDlg.h"
#include "mail/WhoMemberDlg.h"
#include "mail/WhosWhoList.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/ProfDoc.h"
#include "store/SortedStringArray.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kList = 1099;
constexpr int kInfo = 1108;
constexpr int kDate = 1158;
constexpr int kAdd = 136;
constexpr int kEdit = 395;
constexpr int kDelete = 137;
constexpr int kReadProfiles = 1109;
constexpr int kFileIO = 1114;
constexpr int kSend = 1115;
// The index in this array is the order number kept in m_nOrder and in the application's
// WhosWhoOrder.
constexpr int kOrderButtons[] = {1133, 1112, 1113};
// Indexed by kShowProfile, kShowMemo and kShowNothing, so the buttons must stay in the order of
// those values.
constexpr int kDisplayButtons[] = {1121, 1120, 1135};
constexpr int kShowProfile = 0, kShowMemo = 1, kShowNothing = 2;
const char kProfileMark[] = "●";
const char kMemoMark[] = "◎";
const char kNoMark[] = "　";
const char kCannotShowAll[] = "全員分を表示できません。";
const char kNothingSelected[] = "(選択されていません)";
// Stands between ID and name in an offered sender entry.
const char kSenderSeparator = '\b';

CString GroupText(const CString& group)
{
    return group.IsEmpty() ? CString(CWhoMemberDlg::kNoGroup) : group;
}

// Called once for the IDs and once for the names with the same members, so entry n of one text
// belongs to entry n of the other.
CString Join(const std::vector<CWhosWhoData*>& members, const CString CWhosWhoData::*field)
{
    CString text;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0)
            text += ",";
        text += members[i]->*field;
    }
    return text;
}

// Several offered senders can lead to the same member, which must appear in the selection just
// once.
void SelectOnce(std::vector<CWhosWhoData*>& selected, CWhosWhoData* member)
{
    if (std::find(selected.begin(), selected.end(), member) == selected.end())
        selected.push_back(member);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CWhosWhoDlg, CQvxDialog)
    ON_BN_CLICKED(1133, OnOrderChanged)
    ON_BN_CLICKED(1112, OnOrderChanged)
    ON_BN_CLICKED(1113, OnOrderChanged)
    ON_BN_CLICKED(1121, OnDisplayChanged)
    ON_BN_CLICKED(1120, OnDisplayChanged)
    ON_BN_CLICKED(1135, OnDisplayChanged)
    ON_LBN_SELCHANGE(kList, OnSelChange)
    ON_LBN_DBLCLK(kList, OnDblClk)
    ON_EN_CHANGE(kInfo, OnMemoChanged)
    ON_BN_CLICKED(kAdd, OnAdd)
    ON_BN_CLICKED(kEdit, OnEdit)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_BN_CLICKED(kSend, OnSend)
    ON_BN_CLICKED(kFileIO, OnFileIO)
    ON_BN_CLICKED(kReadProfiles, OnReserveProfiles)
END_MESSAGE_MAP()
// clang-format on

CWhosWhoDlg::CWhosWhoDlg(BOOL, int pickerLimit, UINT sendLabelId, UINT closeLabelId, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_nPickerLimit(pickerLimit), m_nSendLabelId(sendLabelId),
      m_nCloseLabelId(closeLabelId), m_pFocusWnd(CWnd::GetFocus())
{
}

void CWhosWhoDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_wndList);
    DDX_Control(pDX, kInfo, m_wndInfo);
}

CWhosWhoList* CWhosWhoDlg::GetList() const
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pWhosWhoList.get() : nullptr;
}

BOOL CWhosWhoDlg::OnInitDialog()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app) {
        // The stored settings serve as button indexes, so a value outside 0 to 2 is pulled into
        // range.
        m_nOrder = std::clamp(app->WhosWhoOrder, 0, 2);
        m_nDisplay = std::clamp(app->WhosWhoInfo, 0, 2);
    }
    const BOOL result = CQvxDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        CheckDlgButton(kOrderButtons[i], i == m_nOrder);
        CheckDlgButton(kDisplayButtons[i], i == m_nDisplay);
    }
    m_wndList.GetWindowRect(&m_rectNormal);
    ScreenToClient(&m_rectNormal);
    CRect info;
    m_wndInfo.GetWindowRect(&info);
    ScreenToClient(&info);
    // The large rectangle reaches down to the lower edge of the information field, whose room the
    // list takes over when nothing is to be shown there.
    m_rectLarge = m_rectNormal;
    m_rectLarge.bottom = info.bottom;
    ApplyDisplayMode();
    FillList();
    // The list is filled first because matching the senders may put up questions over it; the
    // second fill shows the new members and selects the matched ones.
    if (m_pOfferedSenders) {
        std::vector<CWhosWhoData*> selected;
        const BOOL goOn = AddGivenSenders(selected);
        FillList(&selected);
        // Cancel on one of the questions closes the dialog before the main window is disabled
        // further down. The focus goes back to where it was, and FALSE keeps the dialog manager
        // from setting it itself.
        if (!goOn) {
            EndDialog(IDCANCEL);
            CloseCleanUp();
            if (m_pFocusWnd && ::IsWindow(m_pFocusWnd->m_hWnd))
                m_pFocusWnd->SetFocus();
            return FALSE;
        }
    }
    CString label;
    if (m_nSendLabelId && label.LoadString(m_nSendLabelId))
        SetDlgItemText(kSend, label);
    if (m_nCloseLabelId && label.LoadString(m_nCloseLabelId))
        SetDlgItemText(IDCANCEL, label);
    // As a picker the dialog takes Enter as sending; otherwise Enter closes it, as OnOK does.
    SetDefID(m_nPickerLimit ? kSend : IDCANCEL);
    // CloseCleanUp sets m_bReenableMainWindow as the counterpart of this step.
    if (app && app->m_pMainWnd && app->m_pMainWnd != this)
        app->m_pMainWnd->EnableWindow(FALSE);
    EnableWindow(TRUE);
    return result;
}

// Returns the profile window, opening it when there is none; the result is null if that fails. The
// flag notes that this dialog opened it, so that CloseCleanUp leaves a window alone that was there
// before.
CProfDoc* CWhosWhoDlg::EnsureProfileWindow()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return nullptr;
    if (!app->m_pProfDoc && OpenAreaIndex("PROFILE", "PROFILE") && app->m_pProfDoc) {
        m_bOpenedProfileWindow = TRUE;
        SetActiveWindow(); // the profile window stays behind
    }
    return app->m_pProfDoc;
}

void CWhosWhoDlg::ApplyDisplayMode()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->WhosWhoInfo = m_nDisplay;
    if (m_nDisplay == kShowNothing) {
        m_wndInfo.ShowWindow(SW_HIDE);
        m_wndList.MoveWindow(&m_rectLarge);
    } else {
        m_wndList.MoveWindow(&m_rectNormal);
        m_wndInfo.ShowWindow(SW_SHOW);
        m_wndInfo.SetReadOnly(m_nDisplay == kShowProfile);
    }
    // Comes last because the read-only state set above holds for the mode alone; with no or
    // several members selected, the memo field must be locked too.
    UpdateInformation();
}

// Builds a row from profile mark, memo mark and group, then name and ID behind tabs. OnMemoChanged
// cuts the row at bytes 2 and 4, so both marks must stay two bytes wide, the blank one included.
CString CWhosWhoDlg::MemberLine(const CWhosWhoData& member) const
{
    CQuilvexApp* app = GetQuilvexApp();
    CProfDoc* profiles = app ? app->m_pProfDoc : nullptr;
    CString line = profiles && profiles->HasProfile(member.m_strID) ? kProfileMark : kNoMark;
    line += member.m_strMemo.IsEmpty() ? kNoMark : kMemoMark;
    line += GroupText(member.m_strGroup) + "\t" + member.m_strName + "\t" + member.m_strID;
    return line;
}

// Rebuilds the rows in the current order. Without select the present selection is kept, and
// without select and caret the caret stays on its member too, even if sorting moves it to another
// row.
void CWhosWhoDlg::FillList(const std::vector<CWhosWhoData*>* select, CWhosWhoData* caret)
{
    EnsureProfileWindow();
    if (CQuilvexApp* app = GetQuilvexApp())
        app->WhosWhoOrder = m_nOrder;
    // The selection and the caret must be read before m_Shown is cleared, since both are row
    // numbers that only m_Shown turns into members.
    std::vector<CWhosWhoData*> selected = select ? *select : GetSelectedMembers();
    if (!select && !caret) {
        const int at = m_wndList.GetCaretIndex();
        if (at >= 0 && at < int(m_Shown.size()))
            caret = m_Shown[size_t(at)];
    }
    m_Shown.clear();
    if (CWhosWhoList* list = GetList())
        list->GetSorted(m_nOrder, m_Shown);
    int group = 0, name = 0, id = 0;
    for (const CWhosWhoData* member : m_Shown) {
        group = std::max(group, GroupText(member->m_strGroup).GetLength());
        name = std::max(name, member->m_strName.GetLength());
        id = std::max(id, member->m_strID.GetLength());
    }
    m_wndList.ResetContent();
    // Tab stops count in quarters of an average character width, hence the factor 4. With a widest
    // group of 8 and a widest name of 10 bytes the stops are (8 + 6) * 4 = 56 and (8 + 6 + 10 + 2)
    // * 4 = 104.
    int stops[2] = {(group + 6) * 4, (group + 6 + name + 2) * 4};
    m_wndList.SetTabStops(2, stops);
    // The extent is in pixels: base unit width times characters. Widths of 8, 10 and 8 with a base
    // unit of 8 give 8 * 36 = 288.
    m_wndList.SetHorizontalExtent(LOWORD(GetDialogBaseUnits()) * (group + name + id + 10));
    for (size_t i = 0; i < m_Shown.size(); ++i) {
        // A negative result means that the list box took no more. m_Shown is cut to the rows
        // added, so that row numbers and members still match.
        if (m_wndList.AddString(MemberLine(*m_Shown[i])) < 0) {
            AfxMessageBox(kCannotShowAll);
            m_Shown.resize(i);
            break;
        }
    }
    int first = -1;
    for (size_t i = 0; i < m_Shown.size(); ++i) {
        if (std::find(selected.begin(), selected.end(), m_Shown[i]) == selected.end())
            continue;
        m_wndList.SetSel(int(i), TRUE);
        if (first < 0)
            first = int(i);
    }
    // The caret's member is looked up by pointer; if it is absent or null, the first selected row
    // is scrolled to instead, and with neither the position is left as it is.
    const auto caretAt = std::find(m_Shown.begin(), m_Shown.end(), caret);
    const int top = caretAt != m_Shown.end() ? int(caretAt - m_Shown.begin()) : first;
    if (top >= 0) {
        m_wndList.SetCaretIndex(top, FALSE);
        m_wndList.SetTopIndex(top);
    }
    UpdateInformation();
}

// Returns the selected members in row order, which is also the order of the recipients in OnSend.
// Before the list box exists there are none.
std::vector<CWhosWhoData*> CWhosWhoDlg::GetSelectedMembers() const
{
    std::vector<CWhosWhoData*> members;
    if (!m_wndList.m_hWnd)
        return members;
    for (int i = 0; i < m_wndList.GetCount() && i < int(m_Shown.size()); ++i) {
        // GetSel gives a negative value on error, so a plain test for nonzero would count a failed
        // row as selected.
        if (m_wndList.GetSel(i) > 0)
            members.push_back(m_Shown[size_t(i)]);
    }
    return members;
}

// Fills the information field for the current selection and sets m_pEditedMemo, which is non-null
// just for a single member in memo mode. It ends with UpdateButtons, so callers need not refresh
// the buttons themselves.
void CWhosWhoDlg::UpdateInformation()
{
    // SetWindowText on the edit field raises its change notification; the flag makes OnMemoChanged
    // ignore it, so text shown here is not taken for typing.
    m_bUpdatingInfo = TRUE;
    m_pEditedMemo = nullptr;
    const std::vector<CWhosWhoData*> selected = GetSelectedMembers();
    CString text;
    CString date;
    BOOL readOnly = TRUE;
    BOOL changeText = TRUE;
    if (selected.empty()) {
        text = kNothingSelected;
    } else if (selected.size() > 1) {
        text.LoadString(IDS_10343);
    } else if (m_nDisplay == kShowProfile) {
        CProfDoc* profiles = EnsureProfileWindow();
        const CWhosWhoData* member = selected.front();
        if (!profiles) {
            changeText = FALSE; // without a profile window nothing new is shown
        } else if (IsValidUserId(member->m_strID)) {
            CString profile;
            CTime read;
            profiles->GetProfileText(member->m_strID, &profile, &read);
            text = FoldTextLines(profile, 80);
            // A read time of 1 January 1987 counts as no date, and the date field is left empty.
            if (read != CTime(1987, 1, 1, 0, 0, 0))
                date.Format("%d年%d月%d日現在", read.GetYear(), read.GetMonth(), read.GetDay());
        }
    } else if (m_nDisplay == kShowMemo) {
        m_pEditedMemo = selected.front();
        text = m_pEditedMemo->m_strMemo;
        readOnly = FALSE;
    }
    if (changeText) {
        m_wndInfo.SetWindowText(text);
        SetDlgItemText(kDate, date);
    }
    if (m_nDisplay != kShowNothing)
        m_wndInfo.SetReadOnly(readOnly);
    m_bUpdatingInfo = FALSE;
    UpdateButtons();
}

void CWhosWhoDlg::UpdateButtons()
{
    const BOOL any = m_wndList.GetSelCount() > 0;
    for (int id : {kEdit, kDelete, kSend})
        GetDlgItem(id)->EnableWindow(any);
    // Depends on the rows shown and not on the selection, unlike the three buttons above.
    GetDlgItem(kReadProfiles)->EnableWindow(!m_Shown.empty());
}

void CWhosWhoDlg::OnOrderChanged()
{
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kOrderButtons[i]))
            m_nOrder = i;
    FillList();
}

void CWhosWhoDlg::OnDisplayChanged()
{
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kDisplayButtons[i]))
            m_nDisplay = i;
    ApplyDisplayMode();
}

void CWhosWhoDlg::OnSelChange()
{
    UpdateInformation();
}

void CWhosWhoDlg::OnDblClk()
{
    // A double click does what the edit button would do, so it follows that button's state.
    if (GetDlgItem(kEdit)->IsWindowEnabled())
        OnEdit();
}

// Stores the memo at each change, with no separate save step. The row is touched only if its memo
// mark has to change.
void CWhosWhoDlg::OnMemoChanged()
{
    if (m_bUpdatingInfo || !m_pEditedMemo)
        return;
    CString memo;
    m_wndInfo.GetWindowText(memo);
    const BOOL hadMemo = !m_pEditedMemo->m_strMemo.IsEmpty();
    m_pEditedMemo->m_strMemo = memo;
    // Going from "a" to "ab" leaves the mark as it is and returns here; going from "a" to empty,
    // or back, goes on to rebuild the row.
    if (hadMemo == !memo.IsEmpty())
        return;
    const auto at = std::find(m_Shown.begin(), m_Shown.end(), m_pEditedMemo);
    if (at == m_Shown.end())
        return;
    // The line is rebuilt in place: profile mark kept, memo mark replaced, still selected, not scrolled.
    const int line = int(at - m_Shown.begin());
    CString text;
    m_wndList.GetText(line, text);
    // Bytes 0 and 1 hold the profile mark, 2 and 3 the memo mark; the rest is taken over
    // unchanged.
    const CString rebuilt = text.Left(2) + (memo.IsEmpty() ? kNoMark : kMemoMark) + text.Mid(4);
    const int top = m_wndList.GetTopIndex();
    // A list box cannot change the text of a row, so it is deleted and inserted again, which loses
    // its selection and may scroll the list.
    m_wndList.DeleteString(UINT(line));
    m_wndList.InsertString(line, rebuilt);
    m_wndList.SetSel(line, TRUE);
    m_wndList.SetTopIndex(top);
}

INT_PTR CWhosWhoDlg::RunMemberDialog(const std::vector<CWhosWhoData*>& members)
{
    CWhoMemberDlg dialog(GetList(), members, this);
    return dialog.DoModal();
}

void CWhosWhoDlg::OnAdd()
{
    CWhosWhoList* list = GetList();
    if (!list)
        return;
    auto* member = new CWhosWhoData;
    // Until list->Add the new member belongs to this method, so a cancelled dialog has to delete
    // it.
    if (RunMemberDialog({member}) != IDOK) {
        delete member;
        return;
    }
    list->Add(member);
    const std::vector<CWhosWhoData*> select{member};
    FillList(&select, member);
}

void CWhosWhoDlg::OnEdit()
{
    const std::vector<CWhosWhoData*> selected = GetSelectedMembers();
    // The dialog changes the members in place; FillList then sorts them afresh and finds the
    // selection again by pointer.
    if (!selected.empty() && RunMemberDialog(selected) == IDOK)
        FillList();
}

void CWhosWhoDlg::OnDelete()
{
    CWhosWhoList* list = GetList();
    if (!list || m_wndList.GetSelCount() <= 0)
        return;
    if (AfxMessageBox(IDS_10347, MB_YESNO) != IDYES)
        return;
    // Runs from the last row up, so that removing row i does not shift the rows still to be
    // checked. The entry in m_Shown and the row go together to keep the numbers matched.
    for (int i = int(m_Shown.size()) - 1; i >= 0; --i) {
        if (m_wndList.GetSel(i) <= 0)
            continue;
        CWhosWhoData* member = m_Shown[size_t(i)];
        m_Shown.erase(m_Shown.begin() + i);
        m_wndList.DeleteString(UINT(i));
        // The memo target is dropped before the member leaves the list, so that a later change
        // notification cannot write to it.
        if (m_pEditedMemo == member)
            m_pEditedMemo = nullptr;
        list->Remove(member);
    }
    UpdateInformation();
}

// Checks the number of recipients, stores their IDs and names, and then either ends as a picker or
// starts the mail wizard.
void CWhosWhoDlg::OnSend()
{
    const std::vector<CWhosWhoData*> selected = GetSelectedMembers();
    if (selected.empty()) {
        AfxMessageBox(IDS_10265);
        return;
    }
    // A picker limit of 0 means that the dialog is no picker, and the general limit for a mail
    // applies.
    const int limit = m_nPickerLimit ? m_nPickerLimit : kMaxMailMembers;
    if (int(selected.size()) > limit) {
        AfxMessageBox(IDS_10069);
        return;
    }
    m_strIds = Join(selected, &CWhosWhoData::m_strID);
    m_strNames = Join(selected, &CWhosWhoData::m_strName);
    // A picker leaves the sending to its caller, for whom the texts were stored above.
    if (m_nPickerLimit) {
        CloseCleanUp();
        EndDialog(IDOK);
        return;
    }
    CMailUpWizardDlg wizard(this);
    wizard.SetSysopMail(m_strIds, m_strNames, "", "", "", "", nullptr, FALSE);
    // If the wizard is cancelled the dialog stays open with its selection.
    if (wizard.DoModal() == IDOK) {
        CloseCleanUp();
        EndDialog(IDOK);
    }
}

void CWhosWhoDlg::OnOK()
{
    if (m_nPickerLimit)
        OnSend();
    else
        OnCancel();
}

void CWhosWhoDlg::OnCancel()
{
    CloseCleanUp();
    CQvxDialog::OnCancel();
}

// Undoes what the dialog did to the application around it; OnSend, OnCancel and the early exit of
// OnInitDialog call it.
void CWhosWhoDlg::CloseCleanUp()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    app->m_bReenableMainWindow = TRUE;
    if (m_bOpenedProfileWindow && app->m_pProfDoc)
        app->m_pProfDoc->CloseWindow();
    // Cleared so that a second call does not close a profile window opened later by someone else.
    m_bOpenedProfileWindow = FALSE;
    // Sent on Cancel as well, because edits to members take effect at once and are not taken back.
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyMailNames, 0);
}

// Passes the offered senders on to the matching for one or for several. FALSE means that the user
// chose Cancel and the dialog should close; with nothing offered or no list the result is TRUE.
BOOL CWhosWhoDlg::AddGivenSenders(std::vector<CWhosWhoData*>& selected)
{
    if (!GetList() || !m_pOfferedSenders || m_pOfferedSenders->GetSize() == 0)
        return TRUE;
    if (m_pOfferedSenders->GetSize() > 1)
        return AddSeveralSenders(selected);
    const CString& entry = *m_pOfferedSenders->GetAt(0);
    const int cut = entry.Find(kSenderSeparator);
    // For "ABC\bTaro" cut is 3, which gives the ID "ABC" and the name "Taro". Without a separator
    // the whole entry is the ID and the name is empty.
    return AddOneSender(cut < 0 ? entry : entry.Left(cut), cut < 0 ? CString() : entry.Mid(cut + 1), selected);
}

BOOL CWhosWhoDlg::AddOneSender(const CString& id, const CString& name, std::vector<CWhosWhoData*>& selected)
{
    CWhosWhoList* list = GetList();
    CWhosWhoData* sameId = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* member = static_cast<CWhosWhoData*>(list->GetNext(pos));
        if (member->m_strID != id)
            continue;
        if (member->m_strName == name) {
            SelectOnce(selected, member);
            return TRUE;
        }
        // The first member with this ID is remembered, but the search goes on, since a later one
        // may match the name as well.
        if (!sameId)
            sameId = member;
    }
    int answer = IDYES;
    if (sameId) {
        // A name missing on either side is no conflict: the member is taken as the same person,
        // and an empty stored name is filled in.
        if (sameId->m_strName.IsEmpty() || name.IsEmpty()) {
            if (sameId->m_strName.IsEmpty())
                sameId->m_strName = name;
            SelectOnce(selected, sameId);
            return TRUE;
        }
        // Yes goes on to add a second member with the same ID; No and Cancel both select the
        // existing one, and Cancel also closes the dialog.
        answer = AfxMessageBox(IDS_10360, MB_YESNOCANCEL);
        if (answer != IDYES) {
            SelectOnce(selected, sameId);
            return answer != IDCANCEL;
        }
    } else {
        answer = AfxMessageBox(IDS_10361, MB_YESNOCANCEL);
        if (answer != IDYES)
            return answer != IDCANCEL;
    }
    auto* member = new CWhosWhoData("", name, id);
    // Cancelling the member dialog drops just this new entry; TRUE keeps the list open.
    if (RunMemberDialog({member}) != IDOK) {
        delete member;
        return TRUE;
    }
    list->Add(member);
    SelectOnce(selected, member);
    return TRUE;
}

// Matches each offered sender and asks at most once for each of the two cases, a known ID under
// another name and an unknown ID. New members share one group, asked for with the first of them.
BOOL CWhosWhoDlg::AddSeveralSenders(std::vector<CWhosWhoData*>& selected)
{
    CWhosWhoList* list = GetList();
    int otherNameAnswer = 0;
    int unregisteredAnswer = 0;
    BOOL haveGroup = FALSE;
    CString group;
    for (int i = 0; i < m_pOfferedSenders->GetSize(); ++i) {
        const CString& entry = *m_pOfferedSenders->GetAt(i);
        const int cut = entry.Find(kSenderSeparator);
        const CString id = cut < 0 ? entry : entry.Left(cut);
        const CString name = cut < 0 ? CString() : entry.Mid(cut + 1);
        CWhosWhoData* match = nullptr;
        CWhosWhoData* otherName = nullptr;
        // Stops at the first member that has the ID and the same or a missing name, whereas
        // AddOneSender looks for an exact name first.
        for (POSITION pos = list->GetHeadPosition(); pos && !match;) {
            auto* member = static_cast<CWhosWhoData*>(list->GetNext(pos));
            if (member->m_strID != id)
                continue;
            if (member->m_strName == name || member->m_strName.IsEmpty() || name.IsEmpty())
                match = member;
            else if (!otherName)
                otherName = member;
        }
        if (match) {
            if (match->m_strName.IsEmpty())
                match->m_strName = name;
            SelectOnce(selected, match);
            continue;
        }
        // The reference makes the answer last for all later senders of the same case; 0 means not
        // asked yet.
        int& answer = otherName ? otherNameAnswer : unregisteredAnswer;
        if (answer == 0)
            answer = AfxMessageBox(otherName ? IDS_10363 : IDS_10362, MB_YESNOCANCEL);
        if (answer != IDYES) {
            if (otherName)
                SelectOnce(selected, otherName);
            // Members added or selected before Cancel stay so, since each is handled as its turn
            // comes.
            if (answer == IDCANCEL)
                return FALSE;
            continue;
        }
        auto member = std::make_unique<CWhosWhoData>("", name, id);
        if (!haveGroup) {
            // A second, empty member makes the dialog treat this as several, so that it locks name
            // and ID and asks only for the group.
            CWhosWhoData placeholder;
            // On Cancel this sender is skipped and its member freed; haveGroup stays FALSE, so the
            // next new sender brings the question up again.
            if (RunMemberDialog({member.get(), &placeholder}) != IDOK)
                continue;
            group = member->m_strGroup;
            haveGroup = TRUE;
        }
        member->m_strGroup = group;
        SelectOnce(selected, member.get());
        // Ownership passes to the list here; the pointer just put into the selection stays valid
        // because the object itself does not move.
        list->Add(member.release());
    }
    return TRUE;
}

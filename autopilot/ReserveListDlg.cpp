/*
 * Shows the items of m_pList as list box lines and changes them in place. FillList builds the
 * lines together with m_lineItems, so a line number leads to its item. The handlers go through
 * SelectedItems or SingleSelection, which look each remembered item up in the list again before it
 * is used. After a change the lines are refilled with the selection kept, and UpdateButtons fits
 * the buttons to it. OnKickIdle does the same when the list's change count differs from the one
 * last shown.
 */
#include "autopilot/ReserveListDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "areas/BBSKeywordDlg.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "editor/AttachmentDlg.h"
#include "editor/LibUploadDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"
#include <algorithm>

namespace {

constexpr int kListBox = 237;
constexpr int kInfoButton = 498;
constexpr int kDeleteButton = 137;

// The hold buttons and the state each sets.
struct HoldButton {
    int id;
    int state;
};
constexpr HoldButton kHoldButtons[] = {
    {543, kHoldNextAccess}, {544, kHoldNextTimer}, {566, kHoldUntilReleased}, {545, kHoldNone}};

// These codes must match the branches of ShowItemInfoDialog, or the button would open nothing.
BOOL HasInfoDialog(const CToDoItem* item)
{
    return item->m_nOpCode == kToDoUpload || item->m_nOpCode == kToDoBoardPost ||
           item->m_nOpCode == kToDoTextMailSend;
}

} // namespace

BEGIN_MESSAGE_MAP(CReserveListDlg, CQvxDialog)
    ON_LBN_SELCHANGE(kListBox, OnSelChange)
    ON_LBN_DBLCLK(kListBox, OnModifyText)
    ON_CONTROL_RANGE(BN_CLICKED, 543, 566, OnHold)
    ON_BN_CLICKED(kInfoButton, OnInfo)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CReserveListDlg::CReserveListDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    // A count rather than a flag, so that another holder's share survives; the destructor takes
    // back this one.
    if (CQuilvexApp* app = GetQuilvexApp())
        ++app->m_nTimerDepth;
}

CReserveListDlg::~CReserveListDlg()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        --app->m_nTimerDepth;
}

void CReserveListDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListBox, m_List);
}

BOOL CReserveListDlg::OnInitDialog()
{
    // The base call comes first because m_List is attached through DoDataExchange, and FillList
    // needs it.
    const BOOL result = CQvxDialog::OnInitDialog();
    SetWindowText(LoadStringResource(m_bWalkMode ? IDS_10120 : IDS_10119));
    FillList(FALSE);
    UpdateButtons();
    return result;
}

std::vector<int> CReserveListDlg::SelectedLines() const
{
    // The list box reports an error as a negative number, which max turns into 0. The second
    // resize keeps only the entries really delivered.
    std::vector<int> lines(std::max(m_List.GetSelCount(), 0));
    if (!lines.empty())
        lines.resize(std::max(m_List.GetSelItems(int(lines.size()), lines.data()), 0));
    return lines;
}

CToDoItem* CReserveListDlg::ItemAtLine(int line) const
{
    if (!m_pList || line < 0 || line >= int(m_lineItems.size()))
        return nullptr;
    CToDoItem* item = m_lineItems[size_t(line)];
    // The remembered pointer may belong to an item that was removed and deleted meanwhile, so it
    // must be found in the list before anyone reads through it.
    return m_pList->Find(item) ? item : nullptr;
}

std::vector<CToDoItem*> CReserveListDlg::SelectedItems() const
{
    std::vector<CToDoItem*> items;
    for (int line : SelectedLines())
        if (CToDoItem* item = ItemAtLine(line))
            items.push_back(item);
    return items;
}

CToDoItem* CReserveListDlg::SingleSelection() const
{
    const std::vector<int> lines = SelectedLines();
    return lines.size() == 1 ? ItemAtLine(lines[0]) : nullptr;
}

void CReserveListDlg::FillList(BOOL keepSelection)
{
    // The selection must be read before the reset, since it depends on both the old lines and the
    // old m_lineItems.
    const std::vector<CToDoItem*> kept = keepSelection ? SelectedItems() : std::vector<CToDoItem*>();
    m_List.ResetContent();
    m_lineItems.clear();
    int longest = 0;
    if (m_pList) {
        for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
            auto* item = static_cast<CToDoItem*>(m_pList->GetNext(pos));
            const CString text = item->GetDisplayText();
            longest = std::max(longest, text.GetLength());
            m_List.AddString(text);
            m_lineItems.push_back(item);
        }
        m_nShownChange = m_pList->GetChangeCount();
    }
    const int averageWidth = LOWORD(GetDialogBaseUnits());
    // The width is an estimate from the average character: 40 bytes at 8 pixels give (40 + 2) * 8
    // = 336. The result is capped at 32000.
    m_List.SetHorizontalExtent(std::min(32000, (longest + 2) * averageWidth));
    // Selection follows the item, not the line number, so it survives insertions and removals
    // above it.
    for (size_t line = 0; line < m_lineItems.size(); ++line)
        if (std::find(kept.begin(), kept.end(), m_lineItems[line]) != kept.end())
            m_List.SetSel(int(line), TRUE);
}

LRESULT CReserveListDlg::OnKickIdle(WPARAM, LPARAM)
{
    // Refilling only on a changed count keeps the list box from being reset at each idle turn.
    if (m_pList && m_pList->GetChangeCount() != m_nShownChange) {
        FillList(TRUE);
        UpdateButtons();
    }
    return 0;
}

void CReserveListDlg::UpdateButtons()
{
    // Read before the buttons change, because the check at the end needs the control that had the
    // keyboard until now.
    const HWND focus = ::GetFocus();
    const CToDoItem* single = SingleSelection();
    const BOOL any = !SelectedItems().empty();
    auto enable = [this](int id, BOOL on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    // The same condition is tested again in OnModifyText, which a double click reaches without
    // this button.
    enable(IDOK, single && !single->m_strParam[4].IsEmpty());
    enable(kInfoButton, single && HasInfoDialog(single));
    enable(kDeleteButton, any && !m_bWalkMode);
    for (const HoldButton& button : kHoldButtons)
        enable(button.id, any);
    // A disabled control cannot keep the keyboard.
    if (focus && !::IsWindowEnabled(focus))
        if (const HWND next = ::GetNextDlgTabItem(m_hWnd, focus, FALSE))
            ::SetFocus(next);
}

void CReserveListDlg::OnSelChange()
{
    UpdateButtons();
}

void CReserveListDlg::OnHold(UINT id)
{
    // The message map passes on the whole range 543 to 566; an id that is not in the table sets
    // nothing.
    for (const HoldButton& button : kHoldButtons)
        if (button.id == int(id))
            SetHold(button.state);
}

void CReserveListDlg::SetHold(int n)
{
    const CQuilvexApp* app = GetQuilvexApp();
    CWalkList* walk = m_bWalkMode && app ? app->m_pWalkList.get() : nullptr;
    for (CToDoItem* item : SelectedItems()) {
        item->m_nHoldState = n;
        // In walk mode the hold is also set on the walk list's room for this area, which is added
        // if it is not there yet.
        if (walk)
            walk->FindOrAddRoom(item->m_strArea, item->m_strSubArea)->m_nHoldState = n;
    }
    FillList(TRUE);
    UpdateButtons();
}

void CReserveListDlg::OnOK()
{
    OnModifyText();
}

void CReserveListDlg::OnModifyText()
{
    CToDoItem* item = SingleSelection();
    // A non-null item also proves that m_pList is set, which the removal below relies on.
    if (!item || item->m_strParam[4].IsEmpty()) {
        UpdateButtons();
        return;
    }
    // The dialog closes even if the editor does not take the item; EndDialog only ends the modal
    // loop, so the rest of this method still runs.
    EndDialog(IDOK);
    if (!OpenItemInMessageEditor(item))
        return;
    const CQuilvexApp* app = GetQuilvexApp();
    // The built-in editor's document files the item again when the user reserves the edited text.
    if (!(app && app->UseExternalEditor))
        if (POSITION pos = m_pList->Find(item))
            m_pList->RemoveAt(pos);
}

BOOL CReserveListDlg::OpenItemInMessageEditor(CToDoItem* item)
{
    return OpenMessageEditor(nullptr, item, FALSE);
}

void CReserveListDlg::OnInfo()
{
    CToDoItem* item = SingleSelection();
    if (!item || !HasInfoDialog(item))
        return;
    ShowItemInfoDialog(item);
    // The information dialog works on the item itself, so its line is built anew.
    FillList(TRUE);
    UpdateButtons();
}

void CReserveListDlg::ShowItemInfoDialog(CToDoItem* item)
{
    if (item->m_nOpCode == kToDoTextMailSend) {
        CAttachmentDlg dialog(item, TRUE, this);
        dialog.DoModal();
    } else if (item->m_nOpCode == kToDoUpload) {
        CLibUploadDlg dialog(this);
        dialog.SetToDoItem(item);
        dialog.DoModal();
    } else if (item->m_nOpCode == kToDoBoardPost) {
        CBBSKeywordDlg dialog(this);
        dialog.SetKey(item);
        dialog.DoModal();
    }
}

void CReserveListDlg::OnDelete()
{
    // Tested here as well as in UpdateButtons, so the handler does not depend on the button's
    // state.
    if (SelectedItems().empty() || m_bWalkMode)
        return;
    if (AfxMessageBox(IDS_10107, MB_YESNO) != IDYES)
        return;
    // Taken after the question: the list may have changed while it was asked.
    for (CToDoItem* item : SelectedItems())
        m_pList->RemoveAndDelete(item);
    // m_lineItems still holds the deleted pointers at this point; FillList drops them through
    // ItemAtLine before it builds the new lines.
    FillList(TRUE);
    UpdateButtons();
}

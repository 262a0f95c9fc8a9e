/*
 * Edits Who's Who members in place through the pointers it was given, so the caller sees the
 * changes as soon as OK returns. OnInitDialog and OnOK both go by the number of members: with
 * exactly one, group, name and ID can be edited; with several, only the group is taken over. The
 * list supplies the group names to choose from and may be null.
 */
#include "mail/WhoMemberDlg.h"

#include "core/TextUtils.h"
#include "mail/WhosWhoList.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

namespace {

constexpr int kGroupCombo = 1134;
constexpr int kNameEdit = 264;
constexpr int kIdEdit = 312;

CString GroupText(const CString& group)
{
    return group.IsEmpty() ? CString(CWhoMemberDlg::kNoGroup) : group;
}

} // namespace

CWhoMemberDlg::CWhoMemberDlg(CWhosWhoList* list, const std::vector<CWhosWhoData*>& members, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pList(list), m_Members(members)
{
}

void CWhoMemberDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGroupCombo, m_wndGroup);
}

BOOL CWhoMemberDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (m_pList) {
        CStringList groups;
        m_pList->CollectGroups(groups);
        for (POSITION pos = groups.GetHeadPosition(); pos;)
            m_wndGroup.AddString(GroupText(groups.GetNext(pos)));
    }
    if (m_Members.size() == 1) {
        const CWhosWhoData* member = m_Members.front();
        SetDlgItemText(kNameEdit, member->m_strName);
        SetDlgItemText(kIdEdit, member->m_strID);
        // A group missing from the combo, as when there is no list, is put in as plain text
        // instead.
        const int at = m_wndGroup.FindStringExact(-1, GroupText(member->m_strGroup));
        if (at >= 0)
            m_wndGroup.SetCurSel(at);
        else
            m_wndGroup.SetWindowText(member->m_strGroup);
    } else {
        CString several;
        several.LoadString(IDS_10343);
        for (int id : {kNameEdit, kIdEdit}) {
            SetDlgItemText(id, several);
            // Locking both fields keeps the placeholder text from being edited; OnOK stores
            // neither of them for several members.
            GetDlgItem(id)->EnableWindow(FALSE);
        }
    }
    return result;
}

void CWhoMemberDlg::OnOK()
{
    CString group;
    CString name;
    CString typed;
    m_wndGroup.GetWindowText(group);
    GetDlgItemText(kNameEdit, name);
    GetDlgItemText(kIdEdit, typed);
    CString id = typed;
    NormalizeUserId(typed, id); // another form stays as typed
    if (m_Members.size() == 1) {
        // An empty ID keeps the dialog open, and the return comes before any member is changed.
        if (id.IsEmpty()) {
            AfxMessageBox(IDS_10085);
            GetDlgItem(kIdEdit)->SetFocus();
            return;
        }
        m_Members.front()->m_strID = id;
        m_Members.front()->m_strName = name;
    }
    // The display text for no group is turned back into the empty string that the records hold.
    if (group == kNoGroup)
        group.Empty();
    for (CWhosWhoData* member : m_Members)
        member->m_strGroup = group;
    // The members were changed behind the list's back, so it has to be told that its index may no
    // longer fit their IDs.
    if (m_pList)
        m_pList->MarkIndexStale();
    EndDialog(IDOK);
}

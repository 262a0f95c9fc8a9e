/*
 * Lets the user pick forums from a multiple-selection list and returns the choice through a list
 * of the caller's. SetForums hands over both lists before the dialog runs, OnInitDialog fills the
 * list box with the names that pass IsNewForum, and OnOK copies the selected ones back. Cancelling
 * leaves the caller's selection untouched.
 */
#include "autopilot/InitialWalk2Dlg.h"

#include "app/QuilvexApp.h"
#include "platform/base/Collections.h"
#include "platform/base/MessageBox.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"

namespace {

constexpr int kForumList = 384;
constexpr int kSelectAll = 386;
constexpr int kSelectNone = 387;
constexpr int kRoomLists = 382;
constexpr int kLibraryLists = 383;
constexpr int kBBSThemes = 1203;

// New means usable as a folder name and absent from the forum list; without an application or a
// forum list the name check alone decides. The check's message is dropped.
BOOL IsNewForum(const CString& name)
{
    CString message;
    if (!CheckAreaName(name, message))
        return FALSE;
    const CQuilvexApp* app = GetQuilvexApp();
    return !app || !app->m_pForumList || !app->m_pForumList->Find(name);
}

} // namespace

BEGIN_MESSAGE_MAP(CInitialWalk2Dlg, CQvxDialog)
    ON_BN_CLICKED(kSelectAll, OnSelectAll)
    ON_BN_CLICKED(kSelectNone, OnSelectNone)
END_MESSAGE_MAP()

CInitialWalk2Dlg::CInitialWalk2Dlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CInitialWalk2Dlg::SetForums(CStringList* forums, CStringList* selection)
{
    m_pForums = forums;
    m_pSelection = selection;
    m_bRoomLists = m_bLibraryLists = m_bBBSThemes = TRUE;
}

void CInitialWalk2Dlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kForumList, m_List);
    DDX_Check(pDX, kRoomLists, m_bRoomLists);
    DDX_Check(pDX, kLibraryLists, m_bLibraryLists);
    DDX_Check(pDX, kBBSThemes, m_bBBSThemes);
}

BOOL CInitialWalk2Dlg::OnInitDialog()
{
    // The base class goes first: its data exchange attaches m_List to the control that is filled
    // below.
    const BOOL result = CQvxDialog::OnInitDialog();
    for (POSITION pos = m_pForums ? m_pForums->GetHeadPosition() : nullptr; pos;) {
        const CString& name = m_pForums->GetNext(pos);
        if (IsNewForum(name))
            m_List.AddString(name);
    }
    return result;
}

void CInitialWalk2Dlg::OnSelectAll()
{
    m_List.SetSel(-1, TRUE);
}

void CInitialWalk2Dlg::OnSelectNone()
{
    m_List.SetSel(-1, FALSE);
}

// With neither a forum nor the theme list there is nothing to read.
void CInitialWalk2Dlg::OnOK()
{
    // The check box itself is asked, because m_bBBSThemes still holds its old value until the data
    // exchange that comes with the base OnOK.
    if (m_List.GetSelCount() <= 0 && !IsDlgButtonChecked(kBBSThemes)) {
        AfxMessageBox(IDS_10078, MB_OK);
        return;
    }
    if (m_pSelection) {
        // The names come from the list box, not from m_pForums, so clearing here does no harm even
        // if both pointers name the same list.
        m_pSelection->RemoveAll();
        for (int line = 0; line < m_List.GetCount(); ++line) {
            if (m_List.GetSel(line) <= 0)
                continue;
            CString name;
            m_List.GetText(line, name);
            m_pSelection->AddTail(name);
        }
    }
    CQvxDialog::OnOK();
}

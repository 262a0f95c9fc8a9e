/*
 * Matches an area's three ID and handle pairs against the configured IDs, then lets the user edit
 * them. Fill must succeed before the dialog is shown, since it binds the pointers that the display
 * and both button handlers work through. Setting a handle writes to the caller's string at once
 * and, outside home parties, also files a to-do item; getting one files an item with an empty
 * handle and leaves the string alone.
 */
#include "areas/IdHandlesDlg.h"

#include "app/QuilvexApp.h"
#include "areas/HandleDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/base/MessageBox.h"

#include <vector>

namespace {

// These four tables share one index, the pair number, so an entry moved in one must move in the
// others.
constexpr int kIdStatics[] = {884, 885, 888};
constexpr int kHandleStatics[] = {886, 887, 889};
constexpr int kSetButtons[] = {876, 879, 882};
constexpr int kGetButtons[] = {877, 880, 883};
const char kHomeParty[] = "HP";

// Turns a clicked button's ID into its pair number by its position in the table: 879 in
// kSetButtons gives 1. An ID not in the table gives -1, which the callers test before indexing.
int PairOf(const int (&buttons)[CIdHandlesDlg::kPairs], UINT id)
{
    for (int pair = 0; pair < CIdHandlesDlg::kPairs; ++pair)
        if (UINT(buttons[pair]) == id)
            return pair;
    return -1;
}

// Takes id out of the configured IDs; FALSE when it is not among them.
BOOL TakeConfigured(std::vector<CString>& configured, const CString& id)
{
    for (auto at = configured.begin(); at != configured.end(); ++at)
        if (*at == id) {
            // Erasing invalidates the iterator, so the loop ends here. Just one entry goes, so a
            // second pair with the same ID needs a second entry.
            configured.erase(at);
            return TRUE;
        }
    return FALSE;
}

} // namespace

BEGIN_MESSAGE_MAP(CIdHandlesDlg, CQvxDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 876, 876, OnSetClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 879, 879, OnSetClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 882, 882, OnSetClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 877, 877, OnGetClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 880, 880, OnGetClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 883, 883, OnGetClicked)
END_MESSAGE_MAP()

CIdHandlesDlg::CIdHandlesDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CIdHandlesDlg::Fill(const CString& area, const CString& secondKey, CString& id1, CString& handle1,
                         CString& id2, CString& handle2, CString& id3, CString& handle3)
{
    std::vector<CString> configured;
    if (const CQuilvexApp* app = GetQuilvexApp())
        for (const CString* id : {&app->TavixID, &app->TavixID2, &app->TavixID3})
            if (!id->IsEmpty())
                configured.push_back(*id);
    // Tested before anything is changed or bound, so a refusal leaves the caller's strings as they
    // were. An empty first ID passes and may be filled below.
    if (!id1.IsEmpty() && !TakeConfigured(configured, id1)) {
        AfxMessageBox(IDS_10196);
        return FALSE;
    }
    for (auto [id, handle] : {std::pair{&id2, &handle2}, std::pair{&id3, &handle3}}) {
        if (id->IsEmpty() || TakeConfigured(configured, *id))
            continue;
        id->Empty();
        handle->Empty();
    }
    // What is left in configured belongs to no pair and goes into the empty ones in order. With A,
    // B and C configured and the pairs A, X and empty, X was cleared above, so B lands in the
    // second pair and C in the third.
    for (auto [id, handle] : {std::pair{&id1, &handle1}, std::pair{&id2, &handle2}, std::pair{&id3, &handle3}}) {
        if (!id->IsEmpty() || configured.empty())
            continue;
        *id = configured.front();
        configured.erase(configured.begin());
        handle->Empty();
    }
    m_strArea = area;
    m_strSecondKey = secondKey;
    // Addresses are kept, not copies, so the six strings must outlive the dialog's use.
    m_pId[0] = &id1;
    m_pHandle[0] = &handle1;
    m_pId[1] = &id2;
    m_pHandle[1] = &handle2;
    m_pId[2] = &id3;
    m_pHandle[2] = &handle3;
    return TRUE;
}

BOOL CIdHandlesDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    ShowPairs();
    return result;
}

BOOL CIdHandlesDlg::IsHomeParty() const
{
    return m_strArea == kHomeParty;
}

void CIdHandlesDlg::ShowPairs()
{
    for (int pair = 0; pair < kPairs; ++pair) {
        const BOOL hasId = m_pId[pair] && !m_pId[pair]->IsEmpty();
        SetDlgItemText(kIdStatics[pair], m_pId[pair] ? *m_pId[pair] : CString());
        SetDlgItemText(kHandleStatics[pair], m_pHandle[pair] ? *m_pHandle[pair] : CString());
        if (CWnd* set = GetDlgItem(kSetButtons[pair]))
            set->EnableWindow(hasId);
        if (CWnd* get = GetDlgItem(kGetButtons[pair]))
            get->EnableWindow(hasId && !IsHomeParty());
    }
}

void CIdHandlesDlg::OnSetClicked(UINT id)
{
    const int pair = PairOf(kSetButtons, id);
    if (pair < 0 || !m_pId[pair] || m_pId[pair]->IsEmpty())
        return;
    CString handle = *m_pHandle[pair];
    if (!AskHandle(handle))
        return;
    *m_pHandle[pair] = handle;
    SetDlgItemText(kHandleStatics[pair], handle);
    // A home party's handles live only in its record.
    if (!IsHomeParty())
        ReserveChange(pair, handle);
}

void CIdHandlesDlg::OnGetClicked(UINT id)
{
    const int pair = PairOf(kGetButtons, id);
    if (pair < 0 || IsHomeParty() || !m_pId[pair] || m_pId[pair]->IsEmpty())
        return;
    if (AfxMessageBox(IDS_10353, MB_OKCANCEL) != IDOK)
        return;
    ReserveChange(pair, CString());
}

void CIdHandlesDlg::ReserveChange(int pair, const CString& handle)
{
    auto* item = new CToDoItem;
    item->m_strUserID = *m_pId[pair];
    item->m_strArea = m_strArea;
    item->m_strSecondKey = m_strSecondKey;
    item->m_strSubArea = m_strSecondKey;
    item->m_nOpCode = kToDoHandleChange;
    item->m_strParam[0] = handle;
    Reserve(item);
}

BOOL CIdHandlesDlg::AskHandle(CString& handle)
{
    CHandleDlg dialog(this);
    dialog.m_strHandle = handle;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    handle = dialog.m_strHandle;
    return TRUE;
}

void CIdHandlesDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

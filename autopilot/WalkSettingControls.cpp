/*
 * Shows one set of walk entries through shared radios, an edit and a combo box, and writes a
 * user's change back into all of them. The owner calls Init first, fills the set with AddItem or
 * AddEntry, and then refreshes. Each Update method works in two directions: FALSE reads the
 * entries into the control, TRUE reads the control into the entries. Both share m_bUpdating, so
 * that a notification raised by filling a control is not written back. The items are owned here,
 * but the entries they point to are not and must outlive them.
 */
#include "autopilot/WalkSettingControls.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/RestrictionDialog.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CWnd.h"

#include <cstdlib>
#include <cstring>

namespace {

// Stands in the list for an empty m_strRestriction; UpdateRestriction translates it in both
// directions, so the text itself is not stored in an entry.
const char kNoRestriction[] = "(なし)";

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Keeps the flag set while the controls are being filled.
class CUpdating {
public:
    // The old value is put back rather than FALSE, so an inner guard that ends does not clear the
    // flag for an outer one.
    explicit CUpdating(BOOL& flag) : m_flag(flag), m_old(flag) { m_flag = TRUE; }
    ~CUpdating() { m_flag = m_old; }

private:
    BOOL& m_flag;
    BOOL m_old;
};

} // namespace

CWalkSettingItem::CWalkSettingItem(const char* area, const char* room, CRoomWalkData* entry)
    : m_strArea(area), m_strRoom(room), m_pEntry(entry), m_wAllowedModes(GetAllowedModes(area, room))
{
}

// The bits are modes 0, 1 and 2 from the lowest: 7 offers all three, 5 offers 0 and 2, 3 offers 0
// and 1, and 4 only 2. Names are compared case-sensitively. An unknown place gets 0, which
// disables all three radios for the whole set.
WORD CWalkSettingItem::GetAllowedModes(const char* area, const char* room)
{
    if (IsForumArea(area)) {
        if (StartsWith(room, "ROOM"))
            return 7;
        if (std::strcmp(room, "ANN") == 0)
            return 5;
        if (std::strcmp(room, "BUL") == 0 || StartsWith(room, "L"))
            return 3;
        return 0;
    }
    struct Special {
        const char* area;
        WORD modes;
    };
    static const Special specials[] = {{"MAIL", 4}, {"HP", 5},       {"KIOSA", 7}, {"BILL", 5},
                                       {"CLIP", 5}, {"MAIL SDL", 5}, {"BBS", 3}};
    for (const Special& s : specials) {
        // The whole name must match, so "MAIL SDL" gets 5 and not the 4 of "MAIL".
        if (std::strcmp(area, s.area) == 0)
            return s.modes;
    }
    return 0;
}

CWalkSettingControls::~CWalkSettingControls()
{
    // The list holds plain pointers and does not delete them. Item moves pos on, which is what
    // ends the loop.
    for (POSITION pos = m_Items.GetHeadPosition(); pos;)
        delete Item(pos);
}

void CWalkSettingControls::Init(CWnd* owner, UINT idMode0, UINT idMode1, UINT idMode2, UINT idInterval,
                                UINT idRestriction)
{
    m_pOwner = owner;
    m_nModeIds[0] = idMode0;
    m_nModeIds[1] = idMode1;
    m_nModeIds[2] = idMode2;
    m_nIntervalId = idInterval;
    m_nRestrictionId = idRestriction;
}

CWnd* CWalkSettingControls::Control(UINT id) const
{
    // Null until Init has run and the owner has a window; the Update methods then skip the
    // control.
    return m_pOwner && m_pOwner->GetSafeHwnd() ? m_pOwner->GetDlgItem(int(id)) : nullptr;
}

CWalkSettingItem* CWalkSettingControls::Item(POSITION& pos) const
{
    return static_cast<CWalkSettingItem*>(m_Items.GetNext(pos));
}

void CWalkSettingControls::RemoveAll(BOOL bRefresh)
{
    for (POSITION pos = m_Items.GetHeadPosition(); pos;)
        delete Item(pos);
    m_Items.RemoveAll();
    if (bRefresh)
        UpdateControls(FALSE);
}

void CWalkSettingControls::AddItem(const char* area, const char* room, BOOL bRefresh)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pWalkList) {
        if (CRoomWalkData* entry = app->m_pWalkList->FindOrAddRoom(area, room))
            AddEntry(area, room, entry);
    }
    if (bRefresh)
        UpdateControls(FALSE);
}

// The entry is used later without a null check, so it must be valid. Duplicates are kept, and the
// controls stay as they are until the next refresh.
void CWalkSettingControls::AddEntry(const char* area, const char* room, CRoomWalkData* entry)
{
    m_Items.AddTail(new CWalkSettingItem(area, room, entry));
}

void CWalkSettingControls::UpdateControls(BOOL bFromControl)
{
    UpdateModeButtons(bFromControl);
    UpdateInterval(bFromControl);
    UpdateRestriction(bFromControl);
}

void CWalkSettingControls::UpdateModeButtons(BOOL bFromControl)
{
    if (bFromControl) {
        if (m_bUpdating)
            return;
        for (int mode = 0; mode < 3; ++mode) {
            CWnd* button = Control(m_nModeIds[mode]);
            if (button && button->SendMessage(BM_GETCHECK) == BST_CHECKED) {
                for (POSITION pos = m_Items.GetHeadPosition(); pos;)
                    Item(pos)->m_pEntry->m_wWalkMode = WORD(mode);
                return;
            }
        }
        return;
    }
    CUpdating updating(m_bUpdating);
    WORD allowed = 0;
    BOOL same = TRUE;
    WORD mode = 0;
    if (!m_Items.IsEmpty()) {
        // Starts with every mode and keeps those that all items share: a "ROOM" room (7), "ANN"
        // (5) and "BUL" (3) together leave 1, so only mode 0 can be chosen.
        allowed = 7;
        POSITION pos = m_Items.GetHeadPosition();
        mode = static_cast<CWalkSettingItem*>(m_Items.GetHead())->m_pEntry->m_wWalkMode;
        while (pos) {
            const CWalkSettingItem* item = Item(pos);
            allowed &= item->m_wAllowedModes;
            same = same && item->m_pEntry->m_wWalkMode == mode;
        }
    }
    for (int i = 0; i < 3; ++i) {
        CWnd* button = Control(m_nModeIds[i]);
        if (!button)
            continue;
        button->EnableWindow((allowed >> i) & 1);
        // With differing modes no radio is checked, and the entries keep their own modes until the
        // user picks one.
        const bool on = !m_Items.IsEmpty() && same && mode == i;
        button->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CWalkSettingControls::UpdateInterval(BOOL bFromControl)
{
    CWnd* edit = Control(m_nIntervalId);
    if (!edit)
        return;
    if (bFromControl) {
        if (m_bUpdating)
            return;
        CString text;
        edit->GetWindowText(text);
        // An empty edit also stands for differing intervals, so it changes nothing instead of
        // writing 0.
        if (text.IsEmpty())
            return;
        // Text without a leading number and negative numbers give 0; "12x" gives 12. The upper
        // limit is applied before the cast, so a large value cannot wrap where long is wider than
        // int.
        const long hours = std::max(0L, std::strtol(text, nullptr, 10));
        for (POSITION pos = m_Items.GetHeadPosition(); pos;)
            Item(pos)->m_pEntry->m_nInterval = int(std::min(hours, 0x7FFFFFFFL));
        return;
    }
    // SetWindowText sends EN_CHANGE before it returns; the flag makes an UpdateInterval(TRUE)
    // called from that notification leave at once.
    CUpdating updating(m_bUpdating);
    if (m_Items.IsEmpty()) {
        edit->EnableWindow(FALSE);
        edit->SetWindowText("");
        return;
    }
    edit->EnableWindow(TRUE);
    POSITION pos = m_Items.GetHeadPosition();
    const int interval = static_cast<CWalkSettingItem*>(m_Items.GetHead())->m_pEntry->m_nInterval;
    BOOL same = TRUE;
    while (pos)
        same = same && Item(pos)->m_pEntry->m_nInterval == interval;
    CString text;
    if (same)
        text.Format("%d", interval);
    edit->SetWindowText(text);
}

void CWalkSettingControls::UpdateRestriction(BOOL bFromControl)
{
    auto* combo = static_cast<CComboBox*>(Control(m_nRestrictionId));
    if (!combo)
        return;
    if (bFromControl) {
        if (m_bUpdating)
            return;
        const int selected = combo->GetCurSel();
        if (selected < 0)
            return;
        CString name;
        combo->GetLBText(selected, name);
        if (name == kNoRestriction)
            name.Empty();
        for (POSITION pos = m_Items.GetHeadPosition(); pos;)
            Item(pos)->m_pEntry->m_strRestriction = name;
        return;
    }
    CUpdating updating(m_bUpdating);
    if (m_Items.IsEmpty()) {
        combo->EnableWindow(FALSE);
        combo->SetCurSel(-1);
        return;
    }
    combo->EnableWindow(TRUE);
    POSITION pos = m_Items.GetHeadPosition();
    const CString first = static_cast<CWalkSettingItem*>(m_Items.GetHead())->m_pEntry->m_strRestriction;
    BOOL same = TRUE;
    while (pos)
        same = same && Item(pos)->m_pEntry->m_strRestriction == first;
    // Stays -1, which clears the selection, when the entries differ or their pattern is not in the
    // list. The entries keep their names either way.
    int index = -1;
    if (same) {
        const CString wanted = first.IsEmpty() ? CString(kNoRestriction) : first;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            if (text.CompareNoCase(wanted) == 0) {
                index = i;
                break;
            }
        }
    }
    combo->SetCurSel(index);
}

void CWalkSettingControls::FillRestrictionCombo()
{
    auto* combo = static_cast<CComboBox*>(Control(m_nRestrictionId));
    if (!combo)
        return;
    {
        // The block ends this guard before the selection is restored below; ResetContent has
        // dropped the old one.
        CUpdating updating(m_bUpdating);
        combo->ResetContent();
        combo->AddString(kNoRestriction);
        CQuilvexApp* app = GetQuilvexApp();
        if (app && app->m_pRestrictionList) {
            for (POSITION pos = app->m_pRestrictionList->GetHeadPosition(); pos;) {
                const auto* pattern = static_cast<CRestrictionData*>(app->m_pRestrictionList->GetNext(pos));
                combo->AddString(pattern->m_strName);
            }
        }
    }
    UpdateRestriction(FALSE);
}

void CWalkSettingControls::OnRestrictionSettings()
{
    auto* combo = static_cast<CComboBox*>(Control(m_nRestrictionId));
    if (!combo)
        return;
    // Taken before the dialog opens, because refilling the list may change the selection and the
    // name is compared afterwards.
    CString passed;
    if (combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), passed);
    CRestrictionDialog dialog(m_pOwner);
    dialog.m_strPatternName = passed;
    dialog.DoModal();
    FillRestrictionCombo();
    if (m_Items.IsEmpty()) // the list is enabled only over items
        return;
    // The dialog's message loop frees the temporary window objects: the list is looked up again.
    combo = static_cast<CComboBox*>(Control(m_nRestrictionId));
    if (!combo)
        return;
    const CString returned = dialog.m_strPatternName;
    const int index = combo->FindStringExact(-1, returned);
    // No question is asked when the returned name is not in the refilled list or is the one that
    // was selected before.
    if (index < 0 || returned == passed)
        return;
    CString question;
    question.Format("選択されている項目のアクセス制限パターンを「%s」に変更しますか？", static_cast<const char*>(returned));
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    combo->SetCurSel(index);
    // SetCurSel sends no CBN_SELCHANGE, so it is sent by hand. Nothing here writes the entries:
    // the name reaches them when the owner's handler calls UpdateRestriction(TRUE), as for a
    // choice by the user.
    m_pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(m_nRestrictionId), CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo->m_hWnd));
}

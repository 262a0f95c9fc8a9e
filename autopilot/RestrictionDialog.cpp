/*
 * Edits access-restriction patterns in place, in a list owned by the application. Show loads the
 * chosen pattern into the controls and remembers it in m_pCurrent; Save writes the controls back
 * into that same pattern. So each handler that switches, adds, deletes or renames calls Save first
 * and Show last. The combo box holds "(なし)" at index 0 and the patterns after it in list order,
 * which is how an index is turned into a pattern.
 */
#include "autopilot/RestrictionDialog.h"

#include "app/QuilvexApp.h"
#include "autopilot/RestrictNameDlg.h"
#include "platform/base/MessageBox.h"

#include <memory>

namespace {

const char kNoPattern[] = "(なし)";

// The position of a text in this table is stored as the pattern's m_nMethod and used again as the
// combo box index, so the order must agree with the method constants.
const char* const kMethods[] = {
    "曜日・時間帯の条件を満たすときアクセス",
    "日付の条件を満たすときアクセス",
    "曜日・時間帯と日付の両方の条件を満たすときのみアクセス",
    "曜日・時間帯と日付のどちらかの条件を満たすときアクセス",
};

// Every second hour on the lines between the columns, 0 again at the right end.
const char* const kHourLabels[] = {"0", nullptr, "2", nullptr, "4", nullptr, "6", nullptr, "8",
                                   nullptr, "10", nullptr, "12", nullptr, "14", nullptr, "16", nullptr,
                                   "18", nullptr, "20", nullptr, "22", nullptr, "0"};
const char* const kDayLabels[] = {"月", "火", "水", "木", "金", "土", "日"};
const char* const kDateLabels[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                   "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                   "23", "24", "25", "26", "27", "28", "29", "30", "31"};

} // namespace

BEGIN_MESSAGE_MAP(CRestrictionDialog, CQvxDialog)
    ON_CBN_SELCHANGE(IDC_RESTRICTION_PATTERN, OnSelectionChange)
    ON_CBN_SELCHANGE(IDC_RESTRICTION_METHOD, OnSelectionChange)
    ON_BN_CLICKED(IDC_RESTRICTION_ADD, OnAdd)
    ON_BN_CLICKED(IDC_RESTRICTION_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_RESTRICTION_RENAME, OnRename)
END_MESSAGE_MAP()

CRestrictionDialog::CRestrictionDialog(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    // The grids are only described here, as no window exists yet; OnInitDialog attaches them to
    // their controls. The week grid has 24 columns of hours by 7 rows of days, with 25 hour labels
    // because they stand on the lines, both outer edges included.
    m_weekGrid.Setup(this, 24, 7, CWeekRestrictionData::kGridCells, 12, 8, 8, 8, kHourLabels, 25, TRUE,
                     kDayLabels, 7, FALSE, nullptr, 0);
    m_dateGrid.Setup(this, 7, 5, CDateRestrictionData::kGridCells, 0, 0, 18, 10, nullptr, 0, FALSE, nullptr, 0,
                     FALSE, kDateLabels, 31);
    m_legendGrid.Setup(this, 1, 2, 2, 0, 0, 8, 8, nullptr, 0, FALSE, nullptr, 0, FALSE, nullptr, 0);
    if (CQuilvexApp* app = GetQuilvexApp()) {
        // The list is created on first use and stays with the application, so the patterns outlive
        // the dialog; m_pList only borrows it. Without an application object m_pList stays null
        // and just "(なし)" is offered.
        if (!app->m_pRestrictionList)
            app->m_pRestrictionList = std::make_unique<CRestrictionList>();
        m_pList = app->m_pRestrictionList.get();
    }
}

short CRestrictionDialog::ParseInterval(const char* text)
{
    int value = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Checked after every digit, so value is below 32767 before the next multiplication and
        // the int cannot overflow. "40000" reaches 40000 at its fifth digit and gives 32767; "12h"
        // gives 12 and "-5" gives 0.
        if (value >= 32767)
            return 32767;
    }
    return short(value);
}

BOOL CRestrictionDialog::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    m_weekGrid.SubclassDlgItem(IDC_RESTRICTION_WEEK, this);
    m_dateGrid.SubclassDlgItem(IDC_RESTRICTION_DATE, this);
    m_legendGrid.SubclassDlgItem(IDC_RESTRICTION_LEGEND, this);
    // The legend shows one set and one clear cell as samples.
    const BYTE legend[2] = {1, 0};
    m_legendGrid.SetStates(legend);
    if (CComboBox* methods = Combo(IDC_RESTRICTION_METHOD)) {
        for (const char* method : kMethods)
            methods->AddString(method);
    }
    FillNames(0);
    if (CComboBox* names = Combo(IDC_RESTRICTION_PATTERN)) {
        // The search covers the whole list; a name that is no longer there falls back to "(なし)" at
        // index 0.
        const int index = names->FindStringExact(-1, m_strPatternName);
        names->SetCurSel(index >= 0 ? index : 0);
    }
    Show();
    return TRUE;
}

CComboBox* CRestrictionDialog::Combo(UINT id)
{
    return static_cast<CComboBox*>(GetDlgItem(int(id)));
}

void CRestrictionDialog::ShowControl(UINT id, BOOL show)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Entry 0 is "(なし)", so combo index 1 is the list's first pattern. Index 0, the -1 of an empty
// selection and anything past the end give null, which callers treat as no pattern.
CRestrictionData* CRestrictionDialog::PatternAt(int index) const
{
    if (!m_pList || index < 1 || index > m_pList->GetCount())
        return nullptr;
    POSITION pos = m_pList->FindIndex(index - 1);
    return pos ? static_cast<CRestrictionData*>(m_pList->GetAt(pos)) : nullptr;
}

void CRestrictionDialog::FillNames(int select)
{
    CComboBox* names = Combo(IDC_RESTRICTION_PATTERN);
    if (!names)
        return;
    names->ResetContent();
    // "(なし)" goes in first and the rest in list order; PatternAt depends on exactly this order.
    names->AddString(kNoPattern);
    if (m_pList) {
        for (POSITION pos = m_pList->GetHeadPosition(); pos;)
            names->AddString(static_cast<CRestrictionData*>(m_pList->GetNext(pos))->m_strName);
    }
    names->SetCurSel(select < names->GetCount() ? select : 0);
}

void CRestrictionDialog::Show()
{
    // While this is set Save returns at once, so a notification raised during the filling cannot
    // store half-loaded controls in the pattern still held by m_pCurrent.
    m_bUpdating = TRUE;
    CComboBox* names = Combo(IDC_RESTRICTION_PATTERN);
    CRestrictionData* pattern = names ? PatternAt(names->GetCurSel()) : nullptr;
    if (pattern) {
        if (CComboBox* methods = Combo(IDC_RESTRICTION_METHOD))
            methods->SetCurSel(pattern->m_nMethod);
        BYTE week[CWeekRestrictionData::kGridCells] = {};
        // With FALSE the call fills the array from the pattern, despite its name; Save passes TRUE
        // for the opposite direction.
        pattern->m_week.SetFromGrid(week, FALSE);
        m_weekGrid.SetStates(week);
        BYTE date[CDateRestrictionData::kGridCells] = {};
        pattern->m_date.GetToGrid(date);
        m_dateGrid.SetStates(date);
        CString interval;
        interval.Format("%hd", pattern->m_nIntervalHours);
        SetDlgItemText(IDC_RESTRICTION_INTERVAL, interval);
    }
    ShowControl(IDC_RESTRICTION_METHOD, pattern != nullptr);
    // A grid is hidden when the method ignores its condition; the two combined methods show both.
    ShowControl(IDC_RESTRICTION_WEEK, pattern && pattern->m_nMethod != kRestrictDate);
    ShowControl(IDC_RESTRICTION_DATE, pattern && pattern->m_nMethod != kRestrictWeek);
    ShowControl(IDC_RESTRICTION_INTERVAL, pattern != nullptr);
    for (UINT id : {IDC_RESTRICTION_DELETE, IDC_RESTRICTION_RENAME}) {
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(pattern != nullptr);
    }
    // Set only after the controls hold this pattern's values, since Save writes them to whatever
    // m_pCurrent points to.
    m_pCurrent = pattern;
    m_bUpdating = FALSE;
}

// Both grids are stored, even the hidden one, so switching the method and back does not lose the
// cells set there. A combo box without a selection leaves the old method in place.
void CRestrictionDialog::Save()
{
    if (m_bUpdating || !m_pCurrent)
        return;
    if (CComboBox* methods = Combo(IDC_RESTRICTION_METHOD)) {
        const int method = methods->GetCurSel();
        if (method >= 0)
            m_pCurrent->m_nMethod = method;
    }
    BYTE week[CWeekRestrictionData::kGridCells] = {};
    if (m_weekGrid.GetStates(week))
        m_pCurrent->m_week.SetFromGrid(week, TRUE);
    BYTE date[CDateRestrictionData::kGridCells] = {};
    if (m_dateGrid.GetStates(date))
        m_pCurrent->m_date.SetFromGrid(date);
    CString interval;
    GetDlgItemText(IDC_RESTRICTION_INTERVAL, interval);
    m_pCurrent->m_nIntervalHours = ParseInterval(interval);
}

void CRestrictionDialog::OnSelectionChange()
{
    // m_pCurrent is still the previous pattern here, although the combo box already shows the new
    // one. Calling Show first would overwrite the edits before they were stored. After a change of
    // method the pattern is the same, and Show just adapts the visible grids.
    Save();
    Show();
}

BOOL CRestrictionDialog::AskName(CString& name, BOOL renaming)
{
    CRestrictNameDlg dialog(this);
    if (renaming && m_pCurrent)
        dialog.m_strName = m_pCurrent->m_strName;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // "(なし)" is refused because it would look like the fixed entry for no pattern.
    if (dialog.m_strName.IsEmpty() || dialog.m_strName == kNoPattern) {
        AfxMessageBox(IDS_10116, MB_OK);
        return FALSE;
    }
    if (m_pList && m_pList->Find(dialog.m_strName)) {
        AfxMessageBox(IDS_10117, MB_OK);
        return FALSE;
    }
    name = dialog.m_strName;
    return TRUE;
}

void CRestrictionDialog::OnAdd()
{
    Save();
    CString name;
    if (!m_pList || !AskName(name, FALSE))
        return;
    auto* pattern = new CRestrictionData;
    pattern->m_strName = name;
    m_pList->AddTail(pattern);
    // The new pattern is at the tail, and "(なし)" shifts the indexes by one, so the list count is
    // its combo index: with two patterns before, the count is now 3 and so is the index.
    FillNames(int(m_pList->GetCount()));
    Show();
}

void CRestrictionDialog::OnDelete()
{
    Save();
    CComboBox* names = Combo(IDC_RESTRICTION_PATTERN);
    const int selected = names ? names->GetCurSel() : -1;
    CRestrictionData* pattern = PatternAt(selected);
    if (!pattern)
        return;
    if (AfxMessageBox(IDS_10118, MB_YESNO) != IDYES)
        return;
    // Through the base class reference Find searches by object pointer, while the list's own Find
    // is given a name. RemoveAt only unlinks the entry, so the object is deleted separately.
    CObList& patterns = *m_pList;
    patterns.RemoveAt(patterns.Find(pattern));
    delete pattern;
    // Cleared at once so that no Save can write into the deleted pattern.
    m_pCurrent = nullptr;
    // The same index now means the following pattern. If the last one was deleted, the index is
    // past the end and FillNames selects "(なし)".
    FillNames(selected);
    Show();
}

void CRestrictionDialog::OnRename()
{
    Save();
    CString name;
    if (!m_pCurrent || !AskName(name, TRUE))
        return;
    m_pCurrent->m_strName = name;
    CComboBox* names = Combo(IDC_RESTRICTION_PATTERN);
    // The index is read before FillNames empties the combo box; a rename does not move the pattern
    // in the list, so it still fits.
    FillNames(names ? names->GetCurSel() : 0);
    Show();
}

void CRestrictionDialog::OnOK()
{
    // Enter does nothing: the dialog ends through "閉じる" only.
}

void CRestrictionDialog::OnCancel()
{
    // Edits to the shown pattern are stored here, as changing a grid or the interval does not save
    // by itself. The dialog therefore hands back its result although it ends as cancelled.
    Save();
    if (CQuilvexApp* app = GetQuilvexApp())
        app->UpdateSelectorWindows();
    m_strPatternName = m_pCurrent ? m_pCurrent->m_strName : CString(kNoPattern);
    CQvxDialog::OnCancel();
}

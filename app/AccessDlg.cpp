/*
 * Collects the choices for an access and hands them back through public members. OnInitDialog
 * prepares the free-space text, lets the base class attach the controls, then fills the charges,
 * the groups and the IDs. OnOK needs at least one selected ID and readable fields before it stores
 * the group and ends the dialog. The two list buttons open a further dialog, whose result can
 * close this one as well.
 */
#include "app/AccessDlg.h"

#include "app/AppServices.h"
#include "app/FileOptionsDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/ReserveListDlg.h"
#include "core/PathUtils.h"
#include "platform/base/MessageBox.h"
#include "store/BillList.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CAccessDlg, CQvxDialog)
    ON_BN_CLICKED(IDC_ACCESS_RESERVE_LIST, OnReserveList)
    ON_BN_CLICKED(IDC_ACCESS_WALK_LIST, OnWalkList)
END_MESSAGE_MAP()

CAccessDlg::CAccessDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
}

CAccessDlg::~CAccessDlg() = default;

void CAccessDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACCESS_IDS, m_Ids);
    DDX_Control(pDX, IDC_ACCESS_GROUP, m_Groups);
    DDX_Check(pDX, IDC_ACCESS_WALK, m_bWalk);
    DDX_Check(pDX, IDC_ACCESS_RESERVATIONS, m_bReservations);
    DDX_Check(pDX, IDC_ACCESS_HANGUP, m_bHangUp);
    DDX_Check(pDX, IDC_ACCESS_MAIL, m_bMail);
    DDX_Check(pDX, IDC_ACCESS_CLEARNEW, m_bClearNewMarks);
    DDX_Text(pDX, IDC_ACCESS_THRESHOLD, m_dThreshold);
    DDX_Text(pDX, IDC_ACCESS_FREETEXT, m_strFreeText);
}

BOOL CAccessDlg::OnInitDialog()
{
    // Set before the base class call, because the data transfer made there copies the members into
    // the controls. The Fill methods come after it, since they use m_Ids and m_Groups as attached
    // controls.
    m_strFreeText = CFileOptionsDlg::FormatDiskFree(GetDiskFreeBytes());
    CQvxDialog::OnInitDialog();
    FillCharges();
    FillGroups();
    FillIds();
    return TRUE;
}

void CAccessDlg::FillCharges()
{
    const CQuilvexApp* app = GetQuilvexApp();
    int charge = 0, count = 0, minutes = 0, forecastCharge = 0, forecastCount = 0, forecastMinutes = 0;
    if (app && app->m_pBillList)
        app->m_pBillList->GetMonthTotals(&charge, &count, &minutes, &forecastCharge, &forecastCount,
                                         &forecastMinutes);
    // Without an app or a bill list the six values stay 0 and are shown as zeros. A charge of 1230
    // becomes "\1230"; the backslash shows as a yen sign in Japanese fonts.
    const struct {
        UINT id;
        const char* format;
        long value;
    } rows[] = {
        {IDC_ACCESS_COUNT, "%ld回", count},
        {IDC_ACCESS_MINUTES, "%ld分", minutes},
        {IDC_ACCESS_CHARGE, "\\%ld", charge},
        {IDC_ACCESS_FORECAST_COUNT, "%ld回", forecastCount},
        {IDC_ACCESS_FORECAST_MINUTES, "%ld分", forecastMinutes},
        {IDC_ACCESS_FORECAST_CHARGE, "\\%ld", forecastCharge},
    };
    for (const auto& row : rows) {
        CString text;
        text.Format(row.format, row.value);
        SetDlgItemText(row.id, text);
    }
}

void CAccessDlg::FillGroups()
{
    FillAPGroupCombo(&m_Groups);
}

void CAccessDlg::FillIds()
{
    const CQuilvexApp* app = GetQuilvexApp();
    FillUserIdList(&m_Ids, nullptr);
    m_Ids.SetSel(-1, FALSE); // only the enabled IDs are chosen
    if (!app)
        return;
    // Lines are matched by their text, so the order in which the list was filled does not matter.
    // An empty or disabled ID selects nothing.
    const CString* ids[3] = {&app->TavixID, &app->TavixID2, &app->TavixID3};
    const BOOL enabled[3] = {app->Enabled, app->Enabled2, app->Enabled3};
    for (int i = 0; i < 3; ++i) {
        if (ids[i]->IsEmpty() || !enabled[i])
            continue;
        for (int line = 0; line < m_Ids.GetCount(); ++line) {
            CString text;
            m_Ids.GetText(line, text);
            if (text == *ids[i])
                m_Ids.SetSel(line, TRUE);
        }
    }
}

void CAccessDlg::OnOK()
{
    const int group = m_Groups.GetCurSel();
    if (m_pUserIds)
        m_pUserIds->RemoveAll();
    const int selectedCount = m_Ids.GetSelCount();
    if (selectedCount <= 0) {
        AfxMessageBox(IDS_10200, MB_OK);
        return;
    }
    if (!UpdateData(TRUE))
        return; // the class library has reported the number
    // GetSelItems returns how many lines it wrote, or -1 on an error; the max turns that into an
    // empty vector instead of a huge size.
    std::vector<int> lines(static_cast<size_t>(selectedCount));
    lines.resize(size_t(std::max(m_Ids.GetSelItems(selectedCount, lines.data()), 0)));
    if (m_pUserIds) {
        for (int line : lines) {
            CString id;
            m_Ids.GetText(line, id);
            m_pUserIds->Add(id);
        }
    }
    m_nGroup = group;
    EndDialog(IDOK);
}

void CAccessDlg::OnCancel()
{
    // The flags and the threshold go back on "閉じる" too.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDCANCEL);
}

// A null list opens nothing. Closing goes through OnCancel, so the fields are transferred first,
// and a refused field keeps this dialog open.
void CAccessDlg::ShowList(CToDoList* list, BOOL walkMode)
{
    if (!list)
        return;
    CReserveListDlg dialog(this);
    dialog.m_pList = list;
    dialog.m_bWalkMode = walkMode;
    // Anything but the close button means a reservation's text is to be edited: this one closes.
    if (dialog.DoModal() != IDCANCEL)
        OnCancel();
}

void CAccessDlg::OnReserveList()
{
    const CQuilvexApp* app = GetQuilvexApp();
    ShowList(app ? app->m_pReservationList : nullptr, FALSE);
}

void CAccessDlg::OnWalkList()
{
    ShowList(m_pDueItems, TRUE);
}

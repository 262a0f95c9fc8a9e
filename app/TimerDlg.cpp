/*
 * Edits one timed access: its times, access point group, user IDs and options. OnInitDialog lets
 * the base class attach and fill the controls, then loads the group and ID lists and selects the
 * current choices. OnOK checks the input step by step, with Refuse reporting a failure and keeping
 * the dialog open. The ID list behind m_pIdList and the group name are written only after the last
 * check.
 */
#include "app/TimerDlg.h"

#include "app/AppServices.h"
#include "app/FileOptionsDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessPoint.h"
#include "core/PathUtils.h"
#include "core/TimeList.h"
#include "platform/base/MessageBox.h"

#include <algorithm>
#include <vector>

CTimerDlg::CTimerDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
}

CTimerDlg::~CTimerDlg() = default;

void CTimerDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIMER_IDS, m_Ids);
    DDX_Control(pDX, IDC_TIMER_GROUP, m_Groups);
    DDX_Check(pDX, IDC_TIMER_MAIL, m_bMail);
    DDX_Check(pDX, IDC_TIMER_RESERVATIONS, m_bReservations);
    DDX_Check(pDX, IDC_TIMER_WALK, m_bWalk);
    DDX_Check(pDX, IDC_TIMER_CLEARNEW, m_bClearNewMarks);
    DDX_Check(pDX, IDC_TIMER_EVERYDAY, m_bEveryDay);
    DDX_Text(pDX, IDC_TIMER_TIMES, m_strTimes);
    DDX_Text(pDX, IDC_TIMER_FREEMIN, m_dFreeMinimum);
    DDX_Text(pDX, IDC_TIMER_FREETEXT, m_strFreeText);
}

BOOL CTimerDlg::OnInitDialog()
{
    // Set before the base class call, whose data exchange puts the text on screen.
    m_strFreeText = CFileOptionsDlg::FormatDiskFree(GetDiskFreeBytes());
    CQvxDialog::OnInitDialog();
    FillGroups();
    FillIds();
    return TRUE;
}

void CTimerDlg::FillGroups()
{
    const CQuilvexApp* app = GetQuilvexApp();
    m_Groups.ResetContent();
    if (!app || !app->m_pAccessPoints)
        return;
    int selected = -1;
    for (POSITION pos = app->m_pAccessPoints->m_groups.GetHeadPosition(); pos;) {
        const auto* group = static_cast<const CAPGroup*>(app->m_pAccessPoints->m_groups.GetNext(pos));
        const int index = m_Groups.AddString(group->m_strName);
        if (selected < 0 && group->m_strName == m_strGroupName)
            selected = index;
    }
    // An unknown or empty group name falls back to the first entry. With no groups at all the
    // selection stays -1, which OnOK refuses.
    if (selected < 0 && m_Groups.GetCount() > 0)
        selected = 0;
    m_Groups.SetCurSel(selected);
}

void CTimerDlg::FillIds()
{
    CQuilvexApp* app = GetQuilvexApp();
    FillUserIdList(&m_Ids, nullptr);
    m_Ids.SetSel(-1, FALSE); // only the timer's IDs are chosen
    if (!app || !m_pIdList)
        return;
    // An empty list is given the IDs that are both filled in and enabled, at most three, and these
    // are then selected below.
    if (m_pIdList->IsEmpty()) {
        // Kept even when the dialog is cancelled.
        const CString* ids[3] = {&app->TavixID, &app->TavixID2, &app->TavixID3};
        const BOOL enabled[3] = {app->Enabled, app->Enabled2, app->Enabled3};
        for (int i = 0; i < 3; ++i) {
            if (!ids[i]->IsEmpty() && enabled[i])
                m_pIdList->AddTail(*ids[i]);
        }
    }
    for (int line = 0; line < m_Ids.GetCount(); ++line) {
        CString id;
        m_Ids.GetText(line, id);
        // The match is by the line's text, the same text that OnOK stores.
        if (m_pIdList->Find(id))
            m_Ids.SetSel(line, TRUE);
    }
}

// With selectTimesFrom set, the times field gets the focus and is selected from offset to its end,
// -1 being the end for EM_SETSEL.
BOOL CTimerDlg::Refuse(UINT messageId, BOOL selectTimesFrom, int offset)
{
    AfxMessageBox(messageId, MB_OK);
    if (selectTimesFrom) {
        CWnd* times = GetDlgItem(IDC_TIMER_TIMES);
        times->SetFocus();
        times->SendMessage(EM_SETSEL, WPARAM(offset), LPARAM(-1));
        times->SendMessage(EM_SCROLLCARET, 0, 0);
    }
    return FALSE;
}

void CTimerDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the class library has reported the number
    // A positive result is the number of times; otherwise its negation is the offset where the
    // selection starts. A result of -6 selects the text from offset 6.
    const int parsed = ParseTimeList(m_strTimes);
    if (parsed <= 0) {
        Refuse(IDS_10299, TRUE, -parsed);
        return;
    }
    // Several times are accepted only together with the every-day option.
    if (parsed > 1 && !m_bEveryDay) {
        Refuse(IDS_10298, FALSE, 0);
        return;
    }
    const int group = m_Groups.GetCurSel();
    if (group < 0) {
        Refuse(IDS_10022, FALSE, 0);
        return;
    }
    const int selectedCount = m_Ids.GetSelCount();
    if (selectedCount <= 0) {
        Refuse(IDS_10200, FALSE, 0);
        return;
    }
    std::vector<int> lines(static_cast<size_t>(selectedCount));
    // GetSelItems returns the number of lines copied, or -1 on an error, which becomes 0; the loop
    // then sees only entries that were filled in.
    lines.resize(size_t(std::max(m_Ids.GetSelItems(selectedCount, lines.data()), 0)));
    // Without a caller's list only the IDs are dropped; the group name is still stored and the
    // dialog closes.
    if (m_pIdList) {
        m_pIdList->RemoveAll();
        for (int line : lines) {
            CString id;
            m_Ids.GetText(line, id);
            m_pIdList->AddTail(id);
        }
    }
    m_Groups.GetLBText(group, m_strGroupName);
    EndDialog(IDOK);
}

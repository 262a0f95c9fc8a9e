/*
 * Runs the dialog that switches the sounds of three events on or off and picks their WAV files.
 * EditSettings fills the members from the application, DoDataExchange moves them to and from the
 * controls, and the handlers find an event's controls through kEvents. Handlers that need current
 * values call UpdateData first, since a click or typed text changes only the control.
 */
#include "app/SoundsDlg.h"

#include "app/EventSounds.h"
#include "app/QuilvexApp.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"

namespace {

// The controls of one event, and the beep that stands in for its file.
struct SoundControls {
    int check, label, edit, browse, test;
    UINT fallbackBeep;
};
// The row order is a rule: EnableControls and OnTest pair row i with entry i of their own arrays.
// A new event needs its place in those arrays too, besides its exchange and message map entries.
constexpr SoundControls kEvents[] = {
    {610, 618, 611, 612, 872, MB_ICONASTERISK}, // the autopilot has ended
    {613, 619, 614, 615, 873, 0},               // a window switch
    {616, 620, 617, 621, 874, 0},               // no more articles
};

} // namespace

// The range macro is used even for single ids because it passes the control id to the handler,
// which lets one handler serve several events.
BEGIN_MESSAGE_MAP(CSoundDlg, CQvxDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 610, 610, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, 613, 613, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, 616, 616, OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, 612, 612, OnBrowse)
    ON_CONTROL_RANGE(BN_CLICKED, 615, 615, OnBrowse)
    ON_CONTROL_RANGE(BN_CLICKED, 621, 621, OnBrowse)
    ON_CONTROL_RANGE(BN_CLICKED, 872, 874, OnTest)
END_MESSAGE_MAP()

CSoundDlg::CSoundDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CSoundDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 610, m_bBeepOnAPEnd);
    DDX_Text(pDX, 611, m_strWaveFileAPEnd);
    DDX_Check(pDX, 613, m_bBeepOnWindowSwitch);
    DDX_Text(pDX, 614, m_strWaveFileWindowSwitch);
    DDX_Check(pDX, 616, m_bBeepOnNoMoreArticle);
    DDX_Text(pDX, 617, m_strWaveFileNoMoreArticle);
}

BOOL CSoundDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // Has to follow the base class call: EnableControls begins by reading the controls into the
    // members, so the controls must hold the settings by then.
    EnableControls();
    return result;
}

void CSoundDlg::EnableControls()
{
    UpdateData(TRUE);
    const BOOL enabled[] = {m_bBeepOnAPEnd, m_bBeepOnWindowSwitch, m_bBeepOnNoMoreArticle};
    for (size_t i = 0; i < std::size(kEvents); ++i) {
        // The check box is left out of the list, so an event that is off can be switched on again.
        // Ticking 613, for example, enables 619, 614, 615 and 873.
        for (int id : {kEvents[i].label, kEvents[i].edit, kEvents[i].browse, kEvents[i].test}) {
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(enabled[i]);
        }
    }
}

void CSoundDlg::OnCheckBox(UINT)
{
    EnableControls();
}

void CSoundDlg::BrowseWaveFile(int editId)
{
    CFileDialog dialog(TRUE, nullptr, "*.WAV", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ｻｳﾝﾄﾞﾌｧｲﾙ (*.WAV)|*.WAV|すべてのﾌｧｲﾙ (*.*)|*.*||", this);
    // The title is held in a local because lpstrTitle stores only the pointer, which must stay
    // valid until DoModal returns.
    const CString title = LoadStringResource(IDS_10127);
    dialog.m_ofn.lpstrTitle = title;
    // The path goes into the edit control alone; the member receives it at the next
    // UpdateData(TRUE). Cancelling keeps the old text.
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(editId, dialog.GetPathName());
}

void CSoundDlg::OnBrowse(UINT id)
{
    for (const SoundControls& event : kEvents) {
        if (UINT(event.browse) == id)
            BrowseWaveFile(event.edit);
    }
}

void CSoundDlg::OnTest(UINT id)
{
    // Takes over what is on screen, so a file just typed or browsed can be tried before OK.
    if (!UpdateData(TRUE))
        return;
    const BOOL enabled[] = {m_bBeepOnAPEnd, m_bBeepOnWindowSwitch, m_bBeepOnNoMoreArticle};
    const CString* files[] = {&m_strWaveFileAPEnd, &m_strWaveFileWindowSwitch, &m_strWaveFileNoMoreArticle};
    for (size_t i = 0; i < std::size(kEvents); ++i) {
        if (UINT(kEvents[i].test) == id)
            PlayEventSound(enabled[i], *files[i], kEvents[i].fallbackBeep);
    }
}

INT_PTR CSoundDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CSoundDlg dialog(pParentWnd);
    dialog.m_bBeepOnAPEnd = app.BeepOnAPEnd;
    dialog.m_strWaveFileAPEnd = app.WaveFileAPEnd;
    dialog.m_bBeepOnWindowSwitch = app.BeepOnWindowSwitch;
    dialog.m_strWaveFileWindowSwitch = app.WaveFileWindowSwitch;
    dialog.m_bBeepOnNoMoreArticle = app.BeepOnNoMoreArticle;
    dialog.m_strWaveFileNoMoreArticle = app.WaveFileNoMoreArticle;
    const INT_PTR result = dialog.DoModal();
    // Leaving in another way than OK drops the edited copies together with the dialog, and the
    // application keeps its settings.
    if (result != IDOK)
        return result;
    app.BeepOnAPEnd = dialog.m_bBeepOnAPEnd;
    app.WaveFileAPEnd = dialog.m_strWaveFileAPEnd;
    app.BeepOnWindowSwitch = dialog.m_bBeepOnWindowSwitch;
    app.WaveFileWindowSwitch = dialog.m_strWaveFileWindowSwitch;
    app.BeepOnNoMoreArticle = dialog.m_bBeepOnNoMoreArticle;
    app.WaveFileNoMoreArticle = dialog.m_strWaveFileNoMoreArticle;
    return result;
}

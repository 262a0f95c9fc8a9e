// The application's commands of the built-in editor.
#include "app/QuilvexApp.h"
#include "core/InternalNotification.h"
#include "editor/EditorSettingsDlg.h"
#include "editor/UpWizardSettingsDlg.h"

// Copies the built-in editor's settings into a dialog, takes them back when it closes and tells
// the windows to redraw with them. Every field set before DoModal has its counterpart after it, so
// a new setting needs a line in both groups. The result is not tested, and the notification goes
// out even if no value changed. The key list is passed by pointer and is not copied back.
void CQuilvexApp::OnMesEditSettings()
{
    CEditorSettingsDlg dialog(m_pVobiKeyList.get(), m_pMainWnd);
    dialog.m_nColumns = MesEditColumns;
    dialog.m_nExtraColumns = MesEditExtraColumns;
    dialog.m_nTab = MesEditTab;
    dialog.m_strBadForBegin = MesEditBadForBegin;
    dialog.m_strBadForEnd = MesEditBadForEnd;
    dialog.m_bShowNewline = MesEditShowNewline;
    dialog.m_bCheckHankakuKana = MesEditCheckHankakuKana;
    dialog.m_bShowStatusBar = MesEditShowStatusBar;
    // The dialog closes only by accepting what it shows.
    dialog.DoModal();
    MesEditColumns = dialog.m_nColumns;
    MesEditExtraColumns = dialog.m_nExtraColumns;
    MesEditTab = dialog.m_nTab;
    MesEditBadForBegin = dialog.m_strBadForBegin;
    MesEditBadForEnd = dialog.m_strBadForEnd;
    MesEditShowNewline = dialog.m_bShowNewline;
    MesEditCheckHankakuKana = dialog.m_bCheckHankakuKana;
    MesEditShowStatusBar = dialog.m_bShowStatusBar;
    SendNotificationToDescendants(kNotifyDisplaySettings, 0);
}

void CQuilvexApp::OnUpWizardSettings()
{
    CUpWizardSettingsDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

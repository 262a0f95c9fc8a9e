// The external editor's settings command.
#include "app/QuilvexApp.h"
#include "editor/ExternalEditorDlg.h"

void CQuilvexApp::OnExternalToolSettings()
{
    CExternalEditorDlg::EditSettings(*this, m_pMainWnd);
}

// The menu commands that the application object handles itself, whatever window is active.
#include "app/FileOptionsDlg.h"
#include "app/QuilvexApp.h"
#include "app/SoundsDlg.h"
#include "app/UserInfoDlg.h"
#include "comm/TextConvertDlg.h"
#include "comm/TextFileConversion.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CQuilvexApp, CWinApp)
    ON_COMMAND(IDM_CONVERT_TEXT_FILES, ConvertTextFiles)
    ON_UPDATE_COMMAND_UI(IDM_CONVERT_TEXT_FILES, OnUpdateNotBusy)
    ON_COMMAND(IDM_USER_INFO, OnUserInfo)
    ON_UPDATE_COMMAND_UI(IDM_USER_INFO, OnUpdateNotBusy)
    ON_COMMAND(IDM_FILE_OPTIONS, OnFileOptions)
    ON_COMMAND(IDM_SOUNDS, OnSounds)
END_MESSAGE_MAP()

void CQuilvexApp::ConvertTextFiles()
{
    if (AfxMessageBox(IDS_10327, MB_YESNO) != IDYES)
        return;
    CFileDialog fileDialog(TRUE, nullptr, "*.TXT", OFN_NOCHANGEDIR,
                           "ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||", m_pMainWnd);
    if (fileDialog.DoModal() != IDOK)
        return;
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->UpdateWindow();
    const CString path = fileDialog.GetPathName();
    int code = kTextCodeUnreadable;
    {
        CWaitCursor wait;
        code = DetectTextKanjiCode(path);
    }
    if (code == kTextCodeUnreadable)
        return;
    CTextConvertDlg dialog(m_pMainWnd);
    dialog.m_nMode = code;
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    ConvertTextFile(path, dialog.m_nMode);
}

void CQuilvexApp::OnUpdateNotBusy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsBusy());
}

void CQuilvexApp::OnUserInfo()
{
    if (CUserInfoDlg::EditSettings(*this, m_pMainWnd) == IDOK)
        UpdateSelectorWindows();
}

void CQuilvexApp::OnFileOptions()
{
    CFileOptionsDlg::EditSettings(*this, m_pMainWnd);
}

void CQuilvexApp::OnSounds()
{
    CSoundDlg::EditSettings(*this, m_pMainWnd);
}

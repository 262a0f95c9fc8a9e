// The menu commands that the application object handles itself, whatever window is active.
#include "app/FileOptionsDlg.h"
#include "app/QuilvexApp.h"
#include "app/SoundsDlg.h"
#include "app/SubsystemPlugPoints.h"
#include "app/UserInfoDlg.h"
#include "comm/TextConvertDlg.h"
#include "comm/TextFileConversion.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"
#include "store/TwoMachineJournalImport.h"

// Routes the menu commands to the application's handlers and implements those for import, text
// conversion, user information, file options and sounds. Many entries are paired with
// OnUpdateNotBusy, which greys the item while the terminal is busy or connected; the hang-up uses
// the opposite test. The handlers run modal dialogs and stop at the first cancel. Single commands
// sent to a handler that takes the command id are entered as ranges with equal ends, because
// ON_COMMAND passes no id.
BEGIN_MESSAGE_MAP(CQuilvexApp, CWinApp)
    ON_COMMAND(IDM_IMPORT_JOURNAL, OnImportJournal)
    ON_UPDATE_COMMAND_UI(IDM_IMPORT_JOURNAL, OnUpdateNotBusy)
    ON_COMMAND(IDM_CONVERT_TEXT_FILES, ConvertTextFiles)
    ON_UPDATE_COMMAND_UI(IDM_CONVERT_TEXT_FILES, OnUpdateNotBusy)
    ON_COMMAND(IDM_USER_INFO, OnUserInfo)
    ON_UPDATE_COMMAND_UI(IDM_USER_INFO, OnUpdateNotBusy)
    ON_COMMAND(IDM_FILE_OPTIONS, OnFileOptions)
    ON_COMMAND(IDM_SOUNDS, OnSounds)
    ON_COMMAND(IDM_BROWSER_SETTINGS, OnBrowserSettings)
    ON_COMMAND(IDM_CONFIRMATIONS, OnConfirmations)
    ON_COMMAND(IDM_WINDOWS_FONTS, OnWindowsFonts)
    ON_COMMAND(IDM_ONEKEY, OnOneKey)
    ON_COMMAND(IDM_EDITOR_SETTINGS, OnMesEditSettings)
    ON_COMMAND(IDM_EXTERNAL_TOOLS, OnExternalToolSettings)
    ON_COMMAND(IDM_UPWIZARD_SETTINGS, OnUpWizardSettings)
    ON_COMMAND(IDM_WHOS_WHO, OnWhosWho)
    ON_COMMAND(IDM_MAIL_OPTIONS, OnMailOptions)
    ON_COMMAND(IDM_ACCESS_POINTS_EASY, OnAccessPointsEasy)
    ON_UPDATE_COMMAND_UI(IDM_ACCESS_POINTS_EASY, OnUpdateNotBusy)
    ON_COMMAND(IDM_ACCESS_METHOD, OnAccessMethods)
    ON_UPDATE_COMMAND_UI(IDM_ACCESS_METHOD, OnUpdateNotBusy)
    ON_COMMAND(IDM_ACCESS_POINTS, OnAccessPointGroups)
    ON_UPDATE_COMMAND_UI(IDM_ACCESS_POINTS, OnUpdateNotBusy)
    ON_COMMAND(IDM_ENCRYPT_SCRIPT, OnEncryptScript)
    ON_COMMAND(IDM_TERMINAL_SETTINGS, OnTerminalSettings)
    ON_COMMAND(IDM_WALK_OPTIONS, OnWalkOptions)
    ON_COMMAND(IDM_AUTO_DELETE, OnAutoDelete)
    // The unread, new, search-hit and saved modes have neighbouring ids; the checked mode's stands apart.
    ON_COMMAND_RANGE(IDM_MODE_UNREAD, IDM_MODE_SAVED, OnBrowseMode)
    ON_COMMAND_RANGE(IDM_MODE_CHECKED, IDM_MODE_CHECKED, OnBrowseMode)
    ON_UPDATE_COMMAND_UI_RANGE(IDM_MODE_UNREAD, IDM_MODE_SAVED, OnUpdateBrowseMode)
    ON_UPDATE_COMMAND_UI(IDM_MODE_CHECKED, OnUpdateBrowseMode)
    ON_COMMAND(IDM_NEXT_ARTICLE, OnNextArticle)
    ON_COMMAND(IDM_PREV_ARTICLE, OnPrevArticle)
    ON_COMMAND(IDM_EXPRESS_NEXT, OnExpressNext)
    ON_COMMAND(IDM_STOP_AT_PAGE, OnStopAtPage)
    ON_UPDATE_COMMAND_UI(IDM_STOP_AT_PAGE, OnUpdateStopAtPage)
    // The access menu (app/QuilvexAppAccessCommands.cpp).
    ON_COMMAND(IDM_RESERVATIONS, OnReservations)
    ON_COMMAND(IDM_WALK_LIST, OnWalkList)
    ON_COMMAND(IDM_LOGIN_ONLY, OnLoginOnly)
    ON_UPDATE_COMMAND_UI(IDM_LOGIN_ONLY, OnUpdateNotBusy)
    ON_COMMAND(IDM_ACCESS, OnAccess)
    ON_UPDATE_COMMAND_UI(IDM_ACCESS, OnUpdateNotBusy)
    ON_COMMAND(IDM_INITIAL_WALK, OnInitialWalk)
    ON_UPDATE_COMMAND_UI(IDM_INITIAL_WALK, OnUpdateNotBusy)
    ON_COMMAND(IDM_INITIAL_WALK_CHOOSE, OnInitialWalkChoose)
    ON_COMMAND(IDM_TIMER_ACCESS, OnTimerAccess)
    ON_UPDATE_COMMAND_UI(IDM_TIMER_ACCESS, OnUpdateTimerAccess)
    ON_COMMAND(IDM_DISCONNECT, OnDisconnect)
    ON_UPDATE_COMMAND_UI(IDM_DISCONNECT, OnUpdateBusy)
    ON_COMMAND(IDM_ERROR_LOG, OnErrorLog)
    // The selector windows, each opened once (app/QuilvexAppSelectors.cpp).
    ON_COMMAND_RANGE(IDM_FORUM, IDM_FORUM, OnSelectorCommand)
    ON_COMMAND_RANGE(IDM_HOME_PARTY, IDM_HOME_PARTY, OnSelectorCommand)
    ON_COMMAND_RANGE(IDM_KIOSA, IDM_KIOSA, OnSelectorCommand)
    ON_COMMAND_RANGE(IDM_CLIPPING, IDM_CLIPPING, OnSelectorCommand)
    ON_COMMAND_RANGE(IDM_SELECTOR, IDM_SELECTOR, OnSelectorCommand)
    ON_COMMAND_RANGE(IDM_BBS, IDM_BBS, OnSelectorCommand)
    // The service menu's areas of one index and the terminal window (app/QuilvexAppServiceCommands.cpp).
    ON_COMMAND_RANGE(IDM_WEEKLY_NEWS, IDM_WEEKLY_NEWS, OnFixedArea)
    ON_COMMAND_RANGE(IDM_BILL, IDM_BILL, OnFixedArea)
    ON_COMMAND_RANGE(IDM_PROFILE, IDM_PROFILE, OnFixedArea)
    ON_COMMAND_RANGE(IDM_MAIL1, IDM_MAIL3, OnMail)
    ON_UPDATE_COMMAND_UI_RANGE(IDM_MAIL1, IDM_MAIL3, OnUpdateMail)
    ON_COMMAND(IDM_TERMINAL, OnTerminal)
    // The help menu (app/QuilvexAppToolCommands.cpp).
    ON_COMMAND(IDM_COMM_REPORT, OnCommReport)
    ON_COMMAND(IDM_APP_ABOUT, OnAppAbout)
    ON_COMMAND(IDM_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

void CQuilvexApp::OnImportJournal()
{
    // OFN_NOCHANGEDIR keeps browsing in the dialog from changing the program's current directory.
    // The filter is made of pairs of label and pattern, closed by a double bar.
    CFileDialog fileDialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "すべてのﾌｧｲﾙ (*.*)|*.*||",
                           m_pMainWnd);
    const CString title = LoadStringResource(IDS_10070);
    // The structure stores only a pointer to the text, so the string has to be a variable that
    // lives until DoModal returns.
    fileDialog.m_ofn.lpstrTitle = title;
    if (fileDialog.DoModal() != IDOK)
        return;
    // The wait cursor lasts until the method ends, and so covers the whole import.
    CWaitCursor wait;
    ImportTwoMachineJournal(fileDialog.GetPathName());
}

// Goes from a confirmation through the file choice and the detection of its character code to the
// choice of a mode and the conversion. Every early return comes before ConvertTextFile, so
// stopping on the way converts nothing.
void CQuilvexApp::ConvertTextFiles()
{
    if (AfxMessageBox(IDS_10327, MB_YESNO) != IDYES)
        return;
    CFileDialog fileDialog(TRUE, nullptr, "*.TXT", OFN_NOCHANGEDIR,
                           "ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||", m_pMainWnd);
    if (fileDialog.DoModal() != IDOK)
        return;
    // Repaints what the closed file dialog had covered before the detection keeps the program from
    // handling messages.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->UpdateWindow();
    const CString path = fileDialog.GetPathName();
    int code = kTextCodeUnreadable;
    {
        // The block ends the wait cursor before the next dialog opens, so the user gets the normal
        // pointer there.
        CWaitCursor wait;
        code = DetectTextKanjiCode(path);
    }
    // A file whose code could not be determined ends the command, since there is no mode to offer.
    if (code == kTextCodeUnreadable)
        return;
    CTextConvertDlg dialog(m_pMainWnd);
    // The detected code is only the dialog's starting choice; the conversion uses whatever mode
    // the dialog holds after OK.
    dialog.m_nMode = code;
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    ConvertTextFile(path, dialog.m_nMode);
}

// MFC calls this when it updates the menu item, so the state follows IsBusy each time. It is
// shared by the commands that must not start during a call.
void CQuilvexApp::OnUpdateNotBusy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsBusy());
}

// A cancel leaves the selector windows as they are and makes no mail offer. After OK the windows
// are refreshed first, then the mail subsystem is asked, if one is plugged in.
void CQuilvexApp::OnUserInfo()
{
    if (CUserInfoDlg::EditSettings(*this, m_pMainWnd) != IDOK)
        return;
    UpdateSelectorWindows();
    // An ID configured just now is offered the host's MIME option.
    if (IMailStartup* mail = GetPlugPoint<IMailStartup>())
        mail->OfferMimeMailOption(*this, FALSE);
}

// The dialog gets the application itself to edit. Its result is not used, because nothing else
// here depends on whether it was accepted.
void CQuilvexApp::OnFileOptions()
{
    CFileOptionsDlg::EditSettings(*this, m_pMainWnd);
}

void CQuilvexApp::OnSounds()
{
    CSoundDlg::EditSettings(*this, m_pMainWnd);
}

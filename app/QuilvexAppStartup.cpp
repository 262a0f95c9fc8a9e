// Start-up: the steps of InitInstance in their order, each of which goes on, or reports and stops.
#include "app/AppAreaNames.h"
#include "app/AppServices.h"
#include "app/AppStoreLists.h"
#include "app/AppUploadFileNamer.h"
#include "app/AppWalkSources.h"
#include "app/FirstRunDlg.h"
#include "app/HelperLink.h"
#include "app/MainFrame.h"
#include "app/PasswordConfirmDlg.h"
#include "app/QuilvexApp.h"
#include "app/SubsystemPlugPoints.h"
#include "app/base/WSData.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/AccessPointOld.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/BrowserStoreDialogs.h"
#include "browser/BBSSelectFrame.h"
#include "browser/BBSSelectView.h"
#include "browser/ClipSelectFrame.h"
#include "browser/ClipSelectView.h"
#include "browser/ForumSelectDoc.h"
#include "browser/ForumSelectFrame.h"
#include "browser/ForumSelectView.h"
#include "browser/HPSelectFrame.h"
#include "browser/HPSelectView.h"
#include "browser/IconArray.h"
#include "browser/IconCommandFrame.h"
#include "browser/IconCommandView.h"
#include "browser/KiosaSelectFrame.h"
#include "browser/KiosaSelectView.h"
#include "browser/OneKeyData.h"
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "comm/CommLine.h"
#include "comm/RasApi.h"
#include "comm/TapiApi.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalFrame.h"
#include "comm/TerminalView.h"
#include "core/DataFile.h"
#include "core/InternalNotification.h"
#include "core/PathUtils.h"
#include "editor/MesEditDoc.h"
#include "editor/ExternalEditorPlug.h"
#include "editor/MesEditDocumentPlug.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "editor/VobiKeyCustomizeList.h"
#include "mail/MailDB.h"
#include "mail/MailDoc.h"
#include "mail/ResTitleFormatList.h"
#include "mail/MailStartupPlug.h"
#include "mail/WhosWhoList.h"
#include "platform/base/CFile.h"
#include "platform/base/FormatArgs.h"
#include "platform/base/MessageBox.h"
#include "platform/os/NamedMutex.h"
#include "platform/win/CDC.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"
#include "res/resource.h"
#include "store/AnnDoc.h"
#include "store/AutoDeleteList.h"
#include "store/BBSDoc.h"
#include "store/BBSList.h"
#include "store/BulDoc.h"
#include "store/ClipDoc.h"
#include "store/ClipList.h"
#include "store/BillDoc.h"
#include "store/BillList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/HPDoc.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/ProfDoc.h"
#include "store/LibDoc.h"
#include "store/MarkListRebuild.h"
#include "store/NullDocument.h"
#include "store/NewDoc.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"

#include <cstdlib>
#include <vector>

namespace {

// RefuseNewerData holds this against LastRunVersion, so raising the tenth here also raises the
// newest data the program accepts.
constexpr char kProgramVersion[] = "2.19";
// MakeDataSubFolders takes this item out of the main menu by its command number, so the number
// must match the menu resource.
constexpr UINT kHomePartyMenuItem = 32814;
constexpr UINT kCloseAllWindows = 32818;

// Versions compare in tenths: "2.19" counts as 21, "2.20" as 22.
int VersionTenths(const char* version)
{
    // The added 0.005 keeps a decimal that binary stores slightly low from being cut to the tenth
    // below: "2.20" becomes 2.205, then 22.05, then 22. It is too small to lift "2.19", which
    // gives 21.95 and so 21. An empty text reads as 0 and counts as the oldest version.
    return int((std::atof(version) + 0.005) * 10);
}

// The caller owns the font and must keep it for as long as a window draws with it, since the font
// goes with its CFont.
std::unique_ptr<CFont> MakeFont(const CFontSetting& setting)
{
    LOGFONT logFont{};
    setting.GetLogFont(&logFont);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&logFont);
    return font;
}

} // namespace

// fileName is only the label noted in m_DamagedLoads; it is not handed to load, so each caller
// must name the file its list really reads. After a failure the list object stays in place with
// whatever it had read. Exceptions of other types pass through to the caller.
template <class Load> void CQuilvexApp::LoadListStep(const char* fileName, Load load)
{
    // The lists report a damaged file themselves; anything they let through still must not stop
    // the start, nor may the exit write what is left over the file.
    try {
        load();
    } catch (CArchiveException&) {
        m_DamagedLoads.AddTail(fileName);
    } catch (CFileException&) {
        m_DamagedLoads.AddTail(fileName);
    }
}

// The order of the steps matters: settings come before the fonts made from them, the main window
// before the dialogs that use it as parent, and the lists before the workspace that is reopened
// from them. A step that returns FALSE ends the start there.
BOOL CQuilvexApp::InitInstance()
{
    RegisterInternalNotification();

    // CreateMutex returns a valid handle even when the name exists already, and only GetLastError
    // tells the two cases apart, so no other call may come between them. If no mutex can be made
    // at all, the start goes on.
    m_hRunningMutex = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    if (m_hRunningMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        AfxMessageBox(IDS_10379);
        return FALSE;
    }

    m_pHelperLink = std::make_unique<CHelperLink>();
    CString failure;
    // The parameter block must exist before the helper is started. A failure here ends the start,
    // while a helper that doesn't start is only reported.
    if (!m_pHelperLink->CreateParamBlock(failure)) {
        AfxMessageBox(failure);
        return FALSE;
    }
    StartHelper();

    m_bSocketsReady = FALSE;
    if (IRichEditLibrary* richEdit = GetPlugPoint<IRichEditLibrary>())
        richEdit->Load();
    LoadRasApi();

    // A first dialog font stands ready for messages shown before the settings are read. It is
    // replaced once LoadSettings has run.
    m_dialogFont = MakeFont(m_DialogFontInForce);
    m_pDialogFont = m_dialogFont.get();
    m_bGrayDialogs = FALSE;

    if (!CheckClock())
        return FALSE;

    ParseCommandLine(m_strCmdLine);
    SetCurrentDirectory(m_strDataFolder);

    // Settings that can't be loaded mark a first run. The questions for it wait until the main
    // window exists, further down.
    m_bFirstRun = !LoadSettings();
    UpdateKeptRecordFlags();

    m_DialogFontInForce = DialogFont;
    m_bGrayDialogs = GrayDialog;
    if (m_bGrayDialogs)
        SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    // The plain pointer is cleared first because the next assignment destroys the font it points
    // to. It is set again only when the new font is in place.
    m_pDialogFont = nullptr;
    m_dialogFont = MakeFont(m_DialogFontInForce);
    m_pDialogFont = m_dialogFont.get();

    CreateViewFonts();
    m_connectionStats = std::make_unique<CCommStatistics>();
    m_pConnectionStats = m_connectionStats.get();
    RegisterDocTemplates();

    if (m_bProbeRunningCopy && !ProbeRunningCopy()) {
        AfxMessageBox(IDS_10322);
        return FALSE;
    }

    CFrameWnd* frame = CreateMainFrame();
    if (!frame)
        return FALSE;
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(frame))
        mainFrame->ShowFrame(SW_SHOW);
    else
        frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // From here on the steps can use m_pMainWnd as the parent of their dialogs, and can destroy it
    // when the user refuses to go on.
    m_pMainWnd = frame;

    // This needs LastRunVersion from the settings and has to come before the lists, so that data
    // of a newer program is not read into them.
    if (!RefuseNewerData())
        return FALSE;

    // The pane shows a notice only while TAPI is being set up, so its old text is kept here and
    // put back afterwards.
    CString paneText = GetStatusPaneText();
    SetStatusPaneText(LoadStringResource(IDS_10417));
    TapiInitialize(m_pMainWnd->GetSafeHwnd());
    SetStatusPaneText(paneText);

    m_pAccessMethods = std::make_unique<CAccessMethodList>();
    LoadListStep("ACCESSM2.DAT", [this] { m_pAccessMethods->Load(); });
    m_pAccessPoints = std::make_unique<CAPSet>();
    LoadListStep("ACCESSST.DAT", [this] { m_pAccessPoints->Load(); });
    // The old access files are converted only when neither new file was loaded. One loaded file is
    // enough to keep the conversion from running over it.
    if (!m_pAccessMethods->m_bLoaded && !m_pAccessPoints->m_bLoaded)
        ConvertOldAccessFiles(*this);
    ForgetMissingTimerGroup();
    m_pForumList = std::make_unique<CForumList>();
    LoadListStep("FORUMDB.DAT", [this] { m_pForumList->Load(); });
    // Of these three lists only the reservations are read from a file. The run list and the
    // returned list are emptied, so each start begins without entries in them.
    m_pReservationList = GetReservationList();
    m_pRunList = GetRunList();
    m_pReturnedList = GetSideList();
    m_pRunList->DeleteAll();
    m_pReturnedList->DeleteAll();
    LoadListStep("TODOLST2.DAT", [this] { m_pReservationList->Load(); });

    // One dot anywhere in the path is enough to stop the start, so a folder such as C:\DATA.NEW is
    // refused.
    if (m_strDataFolder.Find('.') >= 0) {
        AfxMessageBox(IDS_10130);
        return FALSE;
    }

    // Paths stored under the recorded data folder are rewritten to the present one. Both folders
    // must be known, or an empty prefix would be searched for or put in. The reservations must be
    // loaded before this, or there would be nothing in them to rewrite.
    if (!m_strRecordedDataFolder.IsEmpty() && !m_strDataFolder.IsEmpty() &&
        !ComparePathsNoCase(m_strRecordedDataFolder, m_strDataFolder)) {
        m_pReservationList->ReplacePathPrefix(m_strRecordedDataFolder, m_strDataFolder);
        for (CString* path :
             {&EditorCommandLine, &WaveFileAPEnd, &WaveFileWindowSwitch, &WaveFileNoMoreArticle})
            ReplacePathPrefix(*path, m_strRecordedDataFolder, m_strDataFolder);
    }

    if (m_bFirstRun && !RunFirstRun())
        return FALSE;
    if (StartupPassword && !AskStartupPassword())
        return FALSE;

    {
        // The block exists for the wait cursor, whose destructor puts the normal one back at the
        // closing brace, before any later question to the user.
        CWaitCursor wait;
        MakeDataSubFolders();
        // The mail files get their new names before LoadLists reads the mail list.
        MoveOldIdMail();
        LoadLists();
    }
    if (IExternalEditor* editor = GetPlugPoint<IExternalEditor>())
        editor->CreateEditFiles(*this);
    m_bListsLoaded = TRUE;
    // The plug objects are installed after the lists are loaded, and before the mail questions and
    // the reopened windows below.
    InstallPlugPoints();

    // An automatic run has nobody to answer questions, so the rebuild and the mail choices are
    // left for a normal start.
    if (!m_bAutoAccess) {
        // This is a comparison of text, not of tenths: "0.39" sorts below "0.40" and "2.19" above
        // it. An empty version also sorts below and takes this branch, which marks both lists as
        // built without a rebuild.
        if (LastRunVersion.Compare("0.40") < 0) {
            m_pUnReadList->m_nBuilt = 1;
            m_pCheckedList->m_nBuilt = 1;
        } else if (!m_pUnReadList->m_nBuilt || !m_pCheckedList->m_nBuilt) {
            if (m_pMainWnd->IsIconic())
                m_pMainWnd->ShowWindow(SW_RESTORE);
            RebuildUnreadDatabases();
            // SendMessage returns only after the command has been handled, so the windows are
            // dealt with before the workspace list is replaced on the next line.
            m_pMainWnd->SendMessage(WM_COMMAND, kCloseAllWindows);
            // The list is read from its file again, so RestoreWorkspace goes by the saved records
            // and not by those in memory during the rebuild. Pointers to the old records end here.
            m_pWorkspaceList = std::make_unique<CWSList>();
            LoadListStep("WORKSPC.DAT", [this] { m_pWorkspaceList->LoadSave(FALSE); });
        }
        if (IMailStartup* mail = GetPlugPoint<IMailStartup>()) {
            mail->OfferMimeMailOption(*this, FALSE);
            // The value is tested after the offer above, so a choice made there spares the user
            // this second question.
            if (UseNewMail == -1)
                mail->ChooseMailSystem(*this);
        }
    }

    RestoreWorkspace();

    // Messages gathered during the start are shown in one box, after the workspace is back.
    if (!m_strStartupMessages.IsEmpty())
        AfxMessageBox(m_strStartupMessages);
    if (m_bAutoAccess)
        PostNotification(kNotifyMainFrame, g_nInternalNotification, kNotifyStartAutoAccess, 0);
    m_bStartupComplete = TRUE;
    return TRUE;
}

void CQuilvexApp::StartHelper()
{
    // A result of 32 or more means success. Smaller ones are error codes, shown after the text in
    // brackets, for example "(2)". The start goes on either way.
    const UINT result = m_pHelperLink->StartHelper();
    if (result >= 32)
        return;
    CString text;
    text.LoadString(IDS_10340);
    text += FormatToStdString("(%u)", result).c_str();
    AfxMessageBox(text, MB_OK, IDS_10340);
}

void CQuilvexApp::StopHelperLink()
{
    // The link may not exist yet: a second copy of the program leaves InitInstance before it is
    // made.
    if (m_pHelperLink)
        m_pHelperLink->StopHelper();
}

BOOL CQuilvexApp::CheckClock()
{
    const CTime now = CTime::GetCurrentTime();
    const int year = now.GetYear();
    // Both ends belong to the accepted range: 1996 and 2035 pass, 1995 and 2036 stop the start.
    if (year < 1996 || year > 2035) {
        AfxMessageBox(IDS_10377);
        return FALSE;
    }
    return TRUE;
}

// The fonts come from the settings, so LoadSettings must have run. A second call destroys the
// former fonts, and a window still drawing with one would be left with a dead font.
void CQuilvexApp::CreateViewFonts()
{
    m_pTitleFont = MakeFont(TitleFont);
    m_pTextFont = MakeFont(TextFont);
    m_pMesEditFont = MakeFont(MesEditFont);
    m_pTerminalFont = MakeFont(TerminalFont);
    m_pSelectorFont = MakeFont(SelectorFont);
}

void CQuilvexApp::RegisterDocTemplates()
{
    // The resource number is what tells some rows apart: 10015 and 10098 share the same document,
    // frame and view classes, and so do 10040 and 10099.
    struct TemplateRow {
        UINT nIDResource;
        CRuntimeClass* pDocClass;
        CRuntimeClass* pFrameClass;
        CRuntimeClass* pViewClass;
    };
    // The templates in their order; a row joins here, in its place, once its classes exist. After
    // the terminal: 10010 forum selector, 10015 room, 10040 closed room, 10027 library, 10029 mail,
    // 10041 announcements, 10278 board, 10030 message editor, 10076 home-party selector, 10087 home
    // party, 10090 group-forum selector, 10098 group-forum room, 10099 closed group-forum room, 10122
    // bill, 10135 new articles, 10141 clipping selector, 10146 clipping, 10332 BBS selector, 10368
    // BBS, 10138 icon command window, 10348 profile. The area windows show in the title frame and
    // view; the selectors and the icon command window have a frame and view of their own over the
    // null document.
    const TemplateRow rows[] = {
        {IDS_10003, RUNTIME_CLASS(CTerminalDoc), RUNTIME_CLASS(CTerminalFrame), RUNTIME_CLASS(CTerminalView)},
        {IDS_10010, RUNTIME_CLASS(CForumSelectDoc), RUNTIME_CLASS(CForumSelectFrame), RUNTIME_CLASS(CForumSelectView)},
        {IDS_10015, RUNTIME_CLASS(CRoomDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10040, RUNTIME_CLASS(COldRoomDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10027, RUNTIME_CLASS(CLibDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10029, RUNTIME_CLASS(CMailDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10041, RUNTIME_CLASS(CAnnDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10278, RUNTIME_CLASS(CBulDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10030, RUNTIME_CLASS(CMesEditDoc), RUNTIME_CLASS(CMesEditFrame), RUNTIME_CLASS(CMesEditView)},
        {IDS_10076, RUNTIME_CLASS(CNullDocument), RUNTIME_CLASS(CHPSelectFrame), RUNTIME_CLASS(CHPSelectView)},
        {IDS_10087, RUNTIME_CLASS(CHPDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10090, RUNTIME_CLASS(CNullDocument), RUNTIME_CLASS(CKiosaSelectFrame),
         RUNTIME_CLASS(CKiosaSelectView)},
        {IDS_10098, RUNTIME_CLASS(CRoomDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10099, RUNTIME_CLASS(COldRoomDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10122, RUNTIME_CLASS(CBillDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10135, RUNTIME_CLASS(CNewDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10141, RUNTIME_CLASS(CNullDocument), RUNTIME_CLASS(CClipSelectFrame), RUNTIME_CLASS(CClipSelectView)},
        {IDS_10146, RUNTIME_CLASS(CClipDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10332, RUNTIME_CLASS(CNullDocument), RUNTIME_CLASS(CBBSSelectFrame), RUNTIME_CLASS(CBBSSelectView)},
        {IDS_10368, RUNTIME_CLASS(CBBSDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
        {IDS_10138, RUNTIME_CLASS(CNullDocument), RUNTIME_CLASS(CIconCommandFrame),
         RUNTIME_CLASS(CIconCommandView)},
        {IDS_10348, RUNTIME_CLASS(CProfDoc), RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)},
    };
    for (const TemplateRow& row : rows) {
        // The application owns its templates from here on.
        auto* docTemplate =
            new CMultiDocTemplate(row.nIDResource, row.pDocClass, row.pFrameClass, row.pViewClass);
        AddDocTemplate(docTemplate);
        // This pointer is only a second reference to a template the application owns.
        // OpenTerminalWindow opens its window through it, so the terminal row must stay in the
        // table.
        if (row.nIDResource == IDS_10003)
            m_pTerminalTemplate = docTemplate;
    }
}

CFrameWnd* CQuilvexApp::CreateMainFrame()
{
    // A frame window deletes itself when it is destroyed, also when loading it fails.
    CMainFrame* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return nullptr;
    return frame;
}

BOOL CQuilvexApp::RefuseNewerData()
{
    // Only the tenths count. Data last used by 2.1 or 2.19 gives 21 and is accepted, while 2.20
    // gives 22 and is refused.
    if (VersionTenths(LastRunVersion) > VersionTenths(kProgramVersion)) {
        AfxMessageBox(IDS_10302);
        return FALSE;
    }
    return TRUE;
}

// The clock is confirmed first, then the data folder, and only then does the set-up dialog open.
// Any answer but Yes to either question makes InitInstance stop.
BOOL CQuilvexApp::RunFirstRun()
{
    const CTime now = CTime::GetCurrentTime();
    const CString clock =
        FormatToStdString("時計は合っていますか？\r\n合っていない場合はいいえを押してQuilvexを終了してから"
                          "時計を合わせてください。\r\n現在時刻: %d 年 %d 月 %d 日 %02d時%02d分",
                          now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute())
            .c_str();
    if (AfxMessageBox(clock, MB_YESNO) != IDYES)
        return FALSE;
    CString folder;
    folder.LoadString(IDS_10065);
    folder += "\n\n";
    folder += m_strDataFolder;
    if (ShowMessageBox(IDS_10065, folder, MB_YESNO, IDS_10065) != IDYES) {
        AfxMessageBox(IDS_10066);
        m_pMainWnd->DestroyWindow();
        return FALSE;
    }
    CFirstRunDlg dialog(m_pMainWnd);
    // The result of the dialog is not looked at, so Cancel goes on too. The closing message
    // depends on whether TavixID is filled in by then.
    dialog.DoModal();
    AfxMessageBox(TavixID.IsEmpty() ? IDS_10068 : IDS_10067);
    return TRUE;
}

// The entry is compared with TavixPassword; the start has no password of its own. Cancel in the
// dialog and a refused retry both leave the loop, which destroys the main window and stops the
// start.
BOOL CQuilvexApp::AskStartupPassword()
{
    for (;;) {
        // The dialog is made anew in each round, so a wrong entry is not carried into the next
        // try.
        CPasswordConfirmDlg dialog(m_pMainWnd);
        if (dialog.DoModal() != IDOK)
            break;
        if (dialog.m_strPassword == TavixPassword)
            return TRUE;
        if (AfxMessageBox(IDS_10062, MB_RETRYCANCEL) != IDRETRY)
            break;
    }
    m_pMainWnd->DestroyWindow();
    return FALSE;
}

void CQuilvexApp::MakeDataSubFolders()
{
    for (const char* name :
         {"NEW", "MAIL", "UPLOAD", "DOWNLOAD", "HP", "KIOSA", "BILL", "CLIP", "BBS", "PROFILE"}) {
        const CString path = MakePath(m_strDataFolder, CString(name));
        // CreateDirectory fails for a folder that is there already, so the lines below run only
        // for one made just now.
        if (!CreateDirectory(path))
            continue;
        // The home-party area exists only where its folder was there before.
        if (CString(name) == "HP" && RemoveDirectory(path)) {
            // HP is created only to learn whether it was missing, and is removed again at once.
            // Should the removal fail, the folder stays and the area remains enabled.
            m_bHomePartyEnabled = FALSE;
            if (HMENU menu = ::GetMenu(m_pMainWnd->GetSafeHwnd())) {
                ::DeleteMenu(menu, kHomePartyMenuItem, MF_BYCOMMAND);
                ::DrawMenuBar(m_pMainWnd->GetSafeHwnd());
            }
        }
    }
}

void CQuilvexApp::MoveOldIdMail()
{
    // Without a former ID there is no name to move the files to.
    if (OldTavixID.IsEmpty())
        return;
    const CString mail = MakePath(m_strDataFolder, CString("MAIL"));
    // With AB1234 as the former ID, MAIL.MIX becomes AB1234.MIX, and the other two extensions
    // follow the same pattern. The results are not checked, so a missing file doesn't keep the
    // others from being moved.
    for (const char* extension : {".MIX", ".TXT", ".NE$"})
        MoveFile(MakePath(mail, CString("MAIL") + extension), MakePath(mail, OldTavixID + extension));
}

// Each list is created before its file is read, so its pointer is set even when the load fails.
// LoadSave handles both directions, and FALSE asks it to load.
void CQuilvexApp::LoadLists()
{
    m_pWalkList = std::make_unique<CWalkList>();
    LoadListStep("WALKLST2.DAT", [this] { m_pWalkList->LoadSave(FALSE); });
    // Missing dates are built from the walk list, so it comes first.
    m_pDateList = std::make_unique<CDateList>();
    LoadListStep("DATELIST.DAT", [this] { m_pDateList->LoadSave(FALSE); });
    m_pDoneList = std::make_unique<CDoneList>();
    LoadListStep("DONELIST.DAT", [this] { m_pDoneList->Load(); });
    // This list has no file: it starts empty and holds entries of the present session only.
    m_pSessionDoneList = std::make_unique<CDoneList>();
    m_pHPList = std::make_unique<CHPList>();
    LoadListStep("HPDB.DAT", [this] { m_pHPList->Load(); });
    m_pKiosaList = std::make_unique<CKiosaList>();
    LoadListStep("KIOSADB.DAT", [this] { m_pKiosaList->Load(); });
    m_pRestrictionList = std::make_unique<CRestrictionList>();
    LoadListStep("RESTRICT.DAT", [this] { m_pRestrictionList->LoadSave(FALSE); });
    m_pBillList = std::make_unique<CBillList>();
    LoadListStep("BILLDB.DAT", [this] { m_pBillList->LoadSave(FALSE); });
    m_pMailList = std::make_unique<CMailList>();
    LoadListStep("MAILDB.DAT", [this] { m_pMailList->LoadSave(FALSE); });
    // The area lists are optional and load in two parts, one before the workspace list and one
    // after the automatic deletion list. The same pointer serves both calls and may be null.
    IAreaListStore* areaLists = GetPlugPoint<IAreaListStore>();
    if (areaLists)
        areaLists->LoadListsBeforeWorkspace(*this);
    m_pClipList = std::make_unique<CClipList>();
    LoadListStep("CLIP.DAT", [this] { m_pClipList->LoadSave(FALSE); });
    m_pBBSList = std::make_unique<CBBSList>();
    LoadListStep("BBSDB.DAT", [this] { m_pBBSList->LoadSave(FALSE); });
    m_pIconArray = std::make_unique<CIconArray>();
    LoadListStep("ICONARRY.DAT", [this] { m_pIconArray->LoadSave(FALSE); });
    m_pWorkspaceList = std::make_unique<CWSList>();
    LoadListStep("WORKSPC.DAT", [this] { m_pWorkspaceList->LoadSave(FALSE); });
    // InitInstance looks at m_nBuilt of this list and of the checked list below to decide whether
    // both must be rebuilt.
    m_pUnReadList = std::make_unique<CUnReadList>();
    LoadListStep("UNREAD.DAT", [this] { m_pUnReadList->LoadSave(FALSE); });
    m_pCheckedList = std::make_unique<CCheckedList>();
    LoadListStep("CHECKED.DAT", [this] { m_pCheckedList->LoadSave(FALSE); });
    m_pFoundList = std::make_unique<CFoundList>();
    LoadListStep("FOUND.DAT", [this] { m_pFoundList->LoadSave(FALSE); });
    m_pAutoDeleteList = std::make_unique<CAutoDeleteList>();
    LoadListStep("AUTODEL.DAT", [this] { m_pAutoDeleteList->LoadSave(FALSE); });
    m_pOneKeyData = std::make_unique<COneKeyData>();
    LoadListStep("ONEKEY.DAT", [this] { m_pOneKeyData->LoadSave(FALSE); });
    m_pResTitleFormats = std::make_unique<CResTitleFormatList>();
    LoadListStep("RESTITLE.DAT", [this] { m_pResTitleFormats->LoadSave(FALSE); });
    m_pVobiKeyList = std::make_unique<CVobiKeyCustomizeList>();
    LoadListStep("EDITKEY.DAT", [this] { m_pVobiKeyList->LoadSave(FALSE); });
    m_pWhosWhoList = std::make_unique<CWhosWhoList>();
    LoadListStep("WHOSWHO.DAT", [this] { m_pWhosWhoList->Load(); });
    if (areaLists)
        areaLists->LoadListsAfterAutoDelete(*this);
}

// The application owns the plug objects, and the plug points hold plain pointers to them. A new
// plug needs its creation and Set here, and its Release and reset in ReleasePlugPoints.
void CQuilvexApp::InstallPlugPoints()
{
    m_storeLists = std::make_unique<CAppStoreLists>(*this);
    m_browseLists = std::make_unique<CAppBrowseLists>(*this);
    m_walkSources = std::make_unique<CAppWalkSources>(*this);
    m_areaNames = std::make_unique<CAppAreaNames>(*this);
    m_uploadFileNamer = std::make_unique<CAppUploadFileNamer>();
    m_storeDialogs = std::make_unique<CBrowserStoreDialogs>();
    m_messageEditorDocument = std::make_unique<CMesEditDocumentPlug>();
    m_externalEditor = std::make_unique<CExternalEditorPlug>();
    m_mailStartup = std::make_unique<CMailStartupPlug>();
    CPlugPoint<IStoreLists>::Set(m_storeLists.get());
    CPlugPoint<IBrowseListSource>::Set(m_browseLists.get());
    CPlugPoint<IWalkSources>::Set(m_walkSources.get());
    CPlugPoint<IAreaNameSource>::Set(m_areaNames.get());
    CPlugPoint<IUploadFileNamer>::Set(m_uploadFileNamer.get());
    CPlugPoint<IStoreDialogs>::Set(m_storeDialogs.get());
    CPlugPoint<IMessageEditorDocument>::Set(m_messageEditorDocument.get());
    CPlugPoint<IExternalEditor>::Set(m_externalEditor.get());
    CPlugPoint<IMailStartup>::Set(m_mailStartup.get());
}

// The plug points let go of their pointers before the objects are destroyed, so none is left
// pointing at a dead object.
void CQuilvexApp::ReleasePlugPoints()
{
    CPlugPoint<IStoreLists>::Release(m_storeLists.get());
    CPlugPoint<IBrowseListSource>::Release(m_browseLists.get());
    CPlugPoint<IWalkSources>::Release(m_walkSources.get());
    CPlugPoint<IAreaNameSource>::Release(m_areaNames.get());
    CPlugPoint<IUploadFileNamer>::Release(m_uploadFileNamer.get());
    CPlugPoint<IStoreDialogs>::Release(m_storeDialogs.get());
    CPlugPoint<IMessageEditorDocument>::Release(m_messageEditorDocument.get());
    CPlugPoint<IExternalEditor>::Release(m_externalEditor.get());
    CPlugPoint<IMailStartup>::Release(m_mailStartup.get());
    m_storeLists.reset();
    m_browseLists.reset();
    m_walkSources.reset();
    m_areaNames.reset();
    m_uploadFileNamer.reset();
    m_storeDialogs.reset();
    m_messageEditorDocument.reset();
    m_externalEditor.reset();
    m_mailStartup.reset();
}

void CQuilvexApp::RestoreWorkspace()
{
    // While this is set, OpenDocumentFile leaves minimized windows minimized, so the reopened ones
    // keep their state.
    m_bRestoringWorkspace = TRUE;
    // The records are gathered before one is reopened, because reopening changes the order of the
    // list being walked.
    std::vector<CWSData*> reopen;
    if (RestoreWS && m_pWorkspaceList) {
        for (POSITION pos = m_pWorkspaceList->GetHeadPosition(); pos;) {
            auto* record = static_cast<CWSData*>(m_pWorkspaceList->GetNext(pos));
            if (!record->m_bOpen)
                continue;
            // The mark is cleared on each open record, also on those beyond the limit. With
            // MaxWindows at 3 and A, B, C and D open, A, B and C are gathered, D is dropped, and
            // they reopen as C, B, A.
            record->m_bOpen = FALSE;
            if (int(reopen.size()) < MaxWindows)
                reopen.push_back(record);
        }
    }
    // The least recently used first, so the list ends in its old order.
    for (auto it = reopen.rbegin(); it != reopen.rend(); ++it)
        (*it)->Reopen();
    // The selector also opens when restoring is switched off or the limit is 0, so the user
    // doesn't face an empty main window.
    if (reopen.empty())
        OnSelectorCommand(IDM_SELECTOR);
    m_bRestoringWorkspace = FALSE;
}

CDocument* CQuilvexApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocument* document = CWinApp::OpenDocumentFile(lpszFileName);
    // Opening a document that already has a minimized window should bring that window up. A
    // document without views, or a view without a frame, is passed over.
    if (document && !m_bRestoringWorkspace) {
        POSITION pos = document->GetFirstViewPosition();
        if (CView* view = pos ? document->GetNextView(pos) : nullptr)
            if (CFrameWnd* frame = view->GetParentFrame(); frame && frame->IsIconic())
                frame->ShowWindow(SW_RESTORE);
    }
    return document;
}

void CQuilvexApp::ShowFrame(CFrameWnd* frame)
{
    if (!frame)
        return;
    frame->ActivateFrame();
    if (frame->IsIconic())
        frame->ShowWindow(SW_RESTORE);
}

// The number passed in is ignored. The null file name asks the template for a new document, and
// nothing happens before RegisterDocTemplates has set the template.
void CQuilvexApp::OpenTerminalWindow(int)
{
    if (m_pTerminalTemplate)
        m_pTerminalTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CQuilvexApp::UpdateSelectorWindows()
{
    // The list's type is spelled out because the five pointers are of different frame classes and
    // must convert to their common base. A selector that isn't open has a null pointer and is
    // skipped.
    for (CQuilvexChildWnd* frame : std::initializer_list<CQuilvexChildWnd*>{
             m_pForumSelectFrame, m_pHPSelectFrame, m_pKiosaSelectFrame, m_pClipSelectFrame, m_pBBSSelectFrame})
        if (frame)
            frame->UpdateActiveDocument();
}

void CQuilvexApp::SetTerminalView(CTerminalView* view)
{
    // The pointer is only lent. OnCommReport takes null to mean that there is no terminal, so the
    // view has to be cleared here when it goes.
    m_pTerminalView = view;
}

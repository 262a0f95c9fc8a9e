// Start-up: the steps of InitInstance in their order, each of which goes on, or reports and stops.
#include "app/AppServices.h"
#include "core/DataFile.h"
#include "app/FirstRunDlg.h"
#include "app/HelperLink.h"
#include "core/InternalNotification.h"
#include "app/MainFrame.h"
#include "app/PasswordConfirmDlg.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "app/StartupSeams.h"
#include "app/base/WSData.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/AccessPointOld.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "comm/CommLine.h"
#include "comm/RasApi.h"
#include "comm/TapiApi.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalFrame.h"
#include "comm/TerminalView.h"
#include "mail/MailDB.h"
#include "platform/base/CFile.h"
#include "platform/base/FormatArgs.h"
#include "platform/base/MessageBox.h"
#include "platform/os/NamedMutex.h"
#include "platform/win/CDC.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/BillList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr char kProgramVersion[] = "2.19";
constexpr UINT kHomePartyMenuItem = 32814;
constexpr UINT kCloseAllWindows = 32818;

// Versions compare in tenths: "2.19" counts as 21, "2.20" as 22.
int VersionTenths(const char* version)
{
    return int((std::atof(version) + 0.005) * 10);
}

std::unique_ptr<CFont> MakeFont(const CFontSetting& setting)
{
    LOGFONT logFont{};
    setting.GetLogFont(&logFont);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&logFont);
    return font;
}

} // namespace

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

BOOL CQuilvexApp::InitInstance()
{
    RegisterInternalNotification();

    m_hRunningMutex = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    if (m_hRunningMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        AfxMessageBox(IDS_10379);
        return FALSE;
    }

    m_pHelperLink = std::make_unique<CHelperLink>();
    CString failure;
    if (!m_pHelperLink->CreateParamBlock(failure)) {
        AfxMessageBox(failure);
        return FALSE;
    }
    StartHelper();

    m_bSocketsReady = FALSE;
    LoadRichEditLibrary();
    LoadRasApi();

    m_dialogFont = MakeFont(m_DialogFontInForce);
    m_pDialogFont = m_dialogFont.get();
    m_bGrayDialogs = FALSE;

    if (!CheckClock())
        return FALSE;

    ParseCommandLine(m_strCmdLine);
    SetCurrentDirectory(m_strDataFolder);

    m_bFirstRun = !LoadSettings();
    UpdateKeptRecordFlags();

    m_DialogFontInForce = DialogFont;
    m_bGrayDialogs = GrayDialog;
    if (m_bGrayDialogs)
        SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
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
    m_pMainWnd = frame;

    if (!RefuseNewerData())
        return FALSE;

    CString paneText = GetStatusPaneText();
    SetStatusPaneText(LoadStringResource(IDS_10417));
    TapiInitialize(m_pMainWnd->GetSafeHwnd());
    SetStatusPaneText(paneText);

    m_pAccessMethods = std::make_unique<CAccessMethodList>();
    LoadListStep("ACCESSM2.DAT", [this] { m_pAccessMethods->Load(); });
    m_pAccessPoints = std::make_unique<CAPSet>();
    LoadListStep("ACCESSST.DAT", [this] { m_pAccessPoints->Load(); });
    if (!m_pAccessMethods->m_bLoaded && !m_pAccessPoints->m_bLoaded)
        ConvertOldAccessFiles(*this);
    m_pForumList = std::make_unique<CForumList>();
    LoadListStep("FORUMDB.DAT", [this] { m_pForumList->Load(); });
    m_pReservationList = GetReservationList();
    m_pRunList = GetRunList();
    m_pReturnedList = GetSideList();
    m_pRunList->DeleteAll();
    m_pReturnedList->DeleteAll();
    LoadListStep("TODOLST2.DAT", [this] { m_pReservationList->Load(); });

    if (m_strDataFolder.Find('.') >= 0) {
        AfxMessageBox(IDS_10130);
        return FALSE;
    }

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
        CWaitCursor wait;
        MakeDataSubFolders();
        MoveOldIdMail();
        LoadLists();
    }
    CreateExternalEditFiles(*this);
    m_bListsLoaded = TRUE;
    RegisterListsWithStore();

    if (!m_bAutoAccess) {
        if (LastRunVersion.Compare("0.40") < 0) {
            m_pUnReadList->m_nBuilt = 1;
            m_pCheckedList->m_nBuilt = 1;
        } else if (!m_pUnReadList->m_nBuilt || !m_pCheckedList->m_nBuilt) {
            if (m_pMainWnd->IsIconic())
                m_pMainWnd->ShowWindow(SW_RESTORE);
            RebuildUnreadChecked(*this);
            m_pMainWnd->SendMessage(WM_COMMAND, kCloseAllWindows);
            m_pWorkspaceList = std::make_unique<CWSList>();
            LoadListStep("WORKSPC.DAT", [this] { m_pWorkspaceList->LoadSave(FALSE); });
        }
        OfferMimeAtStart(*this);
        if (UseNewMail == -1)
            ChooseMailSystem(*this);
    }

    RestoreWorkspace();

    if (!m_strStartupMessages.IsEmpty())
        AfxMessageBox(m_strStartupMessages);
    if (m_bAutoAccess)
        PostNotification(kNotifyMainFrame, g_nInternalNotification, kNotifyStartAutoAccess, 0);
    m_bStartupComplete = TRUE;
    return TRUE;
}

void CQuilvexApp::StartHelper()
{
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
    if (m_pHelperLink)
        m_pHelperLink->StopHelper();
}

BOOL CQuilvexApp::CheckClock()
{
    const CTime now = CTime::GetCurrentTime();
    const int year = now.GetYear();
    if (year < 1996 || year > 2035) {
        AfxMessageBox(IDS_10377);
        return FALSE;
    }
    return TRUE;
}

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
    // The application owns its templates from here on.
    m_pTerminalTemplate = new CMultiDocTemplate(IDS_10003, RUNTIME_CLASS(CTerminalDoc),
                                                RUNTIME_CLASS(CTerminalFrame), RUNTIME_CLASS(CTerminalView));
    AddDocTemplate(m_pTerminalTemplate);
    RegisterAreaDocTemplates(*this);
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
    if (VersionTenths(LastRunVersion) > VersionTenths(kProgramVersion)) {
        AfxMessageBox(IDS_10302);
        return FALSE;
    }
    return TRUE;
}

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
    dialog.DoModal();
    AfxMessageBox(TavixID.IsEmpty() ? IDS_10068 : IDS_10067);
    return TRUE;
}

BOOL CQuilvexApp::AskStartupPassword()
{
    for (;;) {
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
        if (!CreateDirectory(path))
            continue;
        // The home-party area exists only where its folder was there before.
        if (CString(name) == "HP" && RemoveDirectory(path)) {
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
    if (OldTavixID.IsEmpty())
        return;
    const CString mail = MakePath(m_strDataFolder, CString("MAIL"));
    for (const char* extension : {".MIX", ".TXT", ".NE$"})
        MoveFile(MakePath(mail, CString("MAIL") + extension), MakePath(mail, OldTavixID + extension));
}

void CQuilvexApp::LoadLists()
{
    m_pWalkList = std::make_unique<CWalkList>();
    SetWalkList(m_pWalkList.get());
    LoadListStep("WALKLST2.DAT", [this] { m_pWalkList->LoadSave(FALSE); });
    // Missing dates are built from the walk list, so it comes first.
    m_pDateList = std::make_unique<CDateList>();
    SetDateList(m_pDateList.get());
    LoadListStep("DATELIST.DAT", [this] { m_pDateList->LoadSave(FALSE); });
    m_pDoneList = std::make_unique<CDoneList>();
    LoadListStep("DONELIST.DAT", [this] { m_pDoneList->Load(); });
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
    SetMailList(m_pMailList.get());
    LoadListStep("MAILDB.DAT", [this] { m_pMailList->LoadSave(FALSE); });
    LoadListsBeforeWorkspace(*this);
    m_pWorkspaceList = std::make_unique<CWSList>();
    LoadListStep("WORKSPC.DAT", [this] { m_pWorkspaceList->LoadSave(FALSE); });
    m_pUnReadList = std::make_unique<CUnReadList>();
    LoadListStep("UNREAD.DAT", [this] { m_pUnReadList->LoadSave(FALSE); });
    m_pCheckedList = std::make_unique<CCheckedList>();
    LoadListStep("CHECKED.DAT", [this] { m_pCheckedList->LoadSave(FALSE); });
    m_pFoundList = std::make_unique<CFoundList>();
    LoadListStep("FOUND.DAT", [this] { m_pFoundList->LoadSave(FALSE); });
    m_pAutoDeleteList = std::make_unique<CAutoDeleteList>();
    LoadListStep("AUTODEL.DAT", [this] { m_pAutoDeleteList->LoadSave(FALSE); });
    LoadRemainingListsAfterAutoDelete(*this);
}

void CQuilvexApp::RegisterListsWithStore()
{
    CStoreLists& lists = GetStoreLists();
    lists.pUnReadList = m_pUnReadList.get();
    lists.pCheckedList = m_pCheckedList.get();
    lists.pFoundList = m_pFoundList.get();
    lists.pDoneList = m_pDoneList.get();
    lists.pAutoDeleteList = m_pAutoDeleteList.get();
    lists.bHomePartyFolder = m_bHomePartyEnabled;
    // Read at every call: the unread rebuild and the exit replace or delete the lists.
    SetBrowseListSource([this](int mode) {
        BrowseList places;
        if (mode == kBrowseNew) {
            if (m_pDoneList)
                for (POSITION pos = m_pDoneList->GetHeadPosition(); pos;) {
                    const auto* item = static_cast<const CDoneItem*>(m_pDoneList->GetNext(pos));
                    places.emplace_back(item->m_strArea, item->m_strItem);
                }
            return places;
        }
        const CRoomNameList* list = nullptr;
        if (mode == kBrowseUnread)
            list = m_pUnReadList.get();
        else if (mode == kBrowseFound)
            list = m_pFoundList.get();
        else if (mode == kBrowseChecked)
            list = m_pCheckedList.get();
        if (list)
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                const auto* room = static_cast<const CRoomNameData*>(list->GetNext(pos));
                places.emplace_back(room->m_strArea, room->m_strName);
            }
        return places;
    });
    m_bListsRegistered = TRUE;
}

void CQuilvexApp::UnregisterListsFromStore()
{
    if (GetWalkList() && GetWalkList() == m_pWalkList.get())
        SetWalkList(nullptr);
    if (GetDateList() && GetDateList() == m_pDateList.get())
        SetDateList(nullptr);
    if (GetMailList() && GetMailList() == m_pMailList.get())
        SetMailList(nullptr);
    if (!m_bListsRegistered)
        return;
    m_bListsRegistered = FALSE;
    GetStoreLists() = CStoreLists();
    SetBrowseListSource(nullptr);
}

void CQuilvexApp::RestoreWorkspace()
{
    m_bRestoringWorkspace = TRUE;
    std::vector<CWSData*> reopen;
    if (RestoreWS && m_pWorkspaceList) {
        for (POSITION pos = m_pWorkspaceList->GetHeadPosition(); pos;) {
            auto* record = static_cast<CWSData*>(m_pWorkspaceList->GetNext(pos));
            if (!record->m_bOpen)
                continue;
            record->m_bOpen = FALSE;
            if (int(reopen.size()) < MaxWindows)
                reopen.push_back(record);
        }
    }
    // The least recently used first, so the list ends in its old order.
    for (auto it = reopen.rbegin(); it != reopen.rend(); ++it)
        (*it)->Reopen();
    if (reopen.empty())
        OpenIconCommandWindow(*this);
    m_bRestoringWorkspace = FALSE;
}

CDocument* CQuilvexApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocument* document = CWinApp::OpenDocumentFile(lpszFileName);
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

void CQuilvexApp::OpenTerminalWindow(int)
{
    if (m_pTerminalTemplate)
        m_pTerminalTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CQuilvexApp::UpdateSelectorWindows()
{
    // The selector frames join the registry with their classes; until then none is open.
}

void CQuilvexApp::SetTerminalView(CTerminalView* view)
{
    m_pTerminalView = view;
}

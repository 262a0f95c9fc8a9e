#pragma once
// The application object. It is also the settings object: every SETTING.DAT value is a public
// member, named after its key. Start-up, idle processing and the window registry join it with the
// window system.
#include "app/MainFrameHost.h"
#include "core/DataServiceHost.h"
#include "core/FontSetting.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "platform/win/CWinApp.h"

#include <memory>

class CAccessMethodList;
class CAppAreaNames;
class CAppBrowseLists;
class CAppStoreLists;
class CAppUploadFileNamer;
class CBrowserStoreDialogs;
class CMesEditDocumentPlug;
class CExternalEditorPlug;
class CMailStartupPlug;
class CRichEditLibrary;
class CAppWalkSources;
class CAPSet;
class CAutoDeleteList;
class CBBSList;
class CBillList;
class CProfDoc;
class CCheckedList;
class CClipList;
class CDateList;
class CDocument;
class CDoneList;
class CFont;
class CForumList;
class CFoundList;
class CFrameWnd;
class CHelperLink;
class CHPList;
class CIconArray;
class CKiosaList;
class CMailList;
class CMultiDocTemplate;
class COneKeyData;
class CResTitleFormatList;
class CWhosWhoList;
class CRestrictionList;
class CTerminalDoc;
class CToDoList;
class CUnReadList;
class CVobiKeyCustomizeList;
class CCommStatistics;
class CWSList;
class CWalkList;
class CTerminalView;
class CTerminalFrame;
class CForumSelectFrame;
class CHPSelectFrame;
class CKiosaSelectFrame;
class CClipSelectFrame;
class CBBSSelectFrame;
class CIconCommandFrame;

// The article flags that an index record keeps when a new capture replaces it: 0x1000 (selected),
// plus 0x0004 (checked) while PreserveCheckMark is on. The message store reads it.
extern WORD g_wKeptRecordFlags;

// One notification waiting for idle time: kind 0 goes to every MDI child through the main frame,
// kind 1 to the main frame; any other kind is dropped.
class CNotificationRecord : public CObject {
public:
    CNotificationRecord(int kind, UINT message, WPARAM wParam, LPARAM lParam)
        : m_nKind(kind), m_nMessage(message), m_wParam(wParam), m_lParam(lParam)
    {
    }
    LONG m_nKind;
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

class CQuilvexApp : public CWinApp, public IDataServiceHost, public IMainFrameHost {
public:
    CQuilvexApp();
    ~CQuilvexApp() override;

    // ---- The data services' host (core/DataServiceHost.h) ----
    CString GetDataFolder() const override { return m_strDataFolder; }
    void GetQuoteSettings(int& mesEditTab, BOOL& wrapLines) const override;

    // ---- The main frame's host (app/MainFrameHost.h); also OnTimerTick, StartAutomaticAccess and
    // IsBusy below ----
    BOOL AreListsLoaded() override;
    LONG CallHelp(const CHelpRequest& request) override;
    void UpdateTerminalIndicator(CCmdUI* pCmdUI) override;

    // ---- Start-up and the end of the run ----
    // The start-up steps in their order; FALSE ends the program before its loop runs.
    BOOL InitInstance() override;
    // Saves every list and SETTING.DAT, then lets go of everything the run made.
    int ExitInstance() override;
    // A document opened outside the restoring of the last run's windows shows its frame restored.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    void ShowFrame(CFrameWnd* frame);
    // A new, visible terminal document; the index is not used.
    void OpenTerminalWindow(int index);
    void UpdateSelectorWindows();
    void SetTerminalView(CTerminalView* view);
    // The File menu's text-file code conversion: JIS or EUC to Shift-JIS and CR LF line ends.
    void ConvertTextFiles();

    // Idle time delivers what handlers asked to be done once they have returned.
    BOOL OnIdle(LONG lCount) override;
    // A line is connected or an autopilot or a transfer runs in the terminal window.
    BOOL IsBusy() override;
    // Every persistent list and SETTING.DAT; nothing before every list was loaded. A list that
    // cannot be written is reported and the next one is saved.
    void SaveAll(BOOL bExit);
    // The current access's done pairs into the unread list (no duplicates) and the accumulated
    // done list; the number of pairs that moved.
    int MergeSessionDoneList();
    void DeleteObjects();

    // ---- The command line and the accesses that start without a dialog ----
    // Sets the command-line members from the text (tokens as GetNextToken splits them). The data
    // folder it names is made absolute; start-up changes to it.
    void ParseCommandLine(const char* commandLine);
    void StartAutomaticAccess() override;
    // The main frame's one-second tick: starts the timed access at the first tick of a listed minute.
    void OnTimerTick() override;
    virtual void StartTimedAccess();
    // Hold state 2 of the walk and reservation lists, at the start of an automatic access.
    void ReleaseNextTimerHolds();
    // Queues a notification for the next idle time; never delivers at once, so a handler may call
    // it for the very message it is handling.
    void PostNotification(int kind, UINT message, WPARAM wParam, LPARAM lParam);
    // Delivers the queue in order, including what the handlers queue on the way, and empties it.
    void DeliverNotifications();

    // Settings (SETTING.DAT).
    void SetDefaultSettings();
    // Defaults, then the file; FALSE when SETTING.DAT cannot be opened (the first run).
    BOOL LoadSettings();
    void SaveSettings();
    // Once the access points are loaded: a timed-access group that no longer exists is none.
    void ForgetMissingTimerGroup();
    void UpdateKeptRecordFlags();

    // The five view fonts (title, text, editor, terminal, selector).
    struct CViewFonts {
        std::unique_ptr<CFont> title, text, mesEdit, terminal, selector;
    };
    // New view fonts from the font settings. The fonts they replace come back to the caller, who
    // keeps them until every window has taken the new ones (notification 16).
    CViewFonts CreateFonts();

    // The quote mode a reply starts with (0 none, 1 the selection, 2 the whole article), and the
    // memory of the mode the user chose.
    int GetQuoteMode(const char* selectedText) const;
    void SetQuoteMode(int mode);

    // Progress of a data file being read or written, in the first pane of the status bar; the
    // pane's earlier text waits in m_strStatusText until ShowStatusText puts it back.
    void ShowDataFileProgress(BOOL store, const char* description) override;
    void ShowStatusText() override;
    // The first status pane. Without a main frame (before start-up creates it, and in tests)
    // there is no pane: the text reads empty and setting it does nothing.
    virtual CString GetStatusPaneText();
    virtual void SetStatusPaneText(const char* text);

    // Bits of Timer.
    enum : UINT {
        kTimerArmed = 0x01,
        kTimerMail = 0x02,
        kTimerReservations = 0x04,
        kTimerWalk = 0x08,
        kTimerClearNewMarks = 0x10,
        kTimerEveryDay = 0x20,
        kTimerAllFlags = 0x3F,
    };

    // ---- Settings, in the order of SETTING.DAT ----
    LONG TransferRate;
    CString ComPort;
    CString InitCommands;
    UINT TimeOut;
    UINT BreakDuration;
    UINT BPlusTimeOut;
    BOOL CloseTerminalWindow;
    UINT ModemStartupTime;
    BOOL UseCommMessage;
    BOOL RTSExplicitControl;
    BOOL BPlusBuffering;
    CString BPlusQuote;
    BOOL ForceUpdate;
    UINT ReceiveNotifyThreshold;
    UINT MinimizeOnConnect;
    UINT LineType;
    CStringList WalkOptimizedIDs;
    BOOL KeepRawLog;
    BOOL WhatsNew;
    CString UserName;
    BOOL Enabled;
    BOOL CUG;
    CString UserName2;
    BOOL Enabled2;
    BOOL CUG2;
    CString UserName3;
    BOOL Enabled3;
    BOOL CUG3;
    CString CUGtoTAVIX;
    // "UserInfo=": the user information, stored scrambled.
    BOOL HidePasswords;   // the user-information dialog hides the passwords
    BOOL StartupPassword; // the first password is asked at start-up
    CString TavixID;
    CString TavixPassword;
    CString TavixID2;
    CString TavixPassword2;
    CString TavixID3;
    CString TavixPassword3;
    CString ScriptKey; // the login-script key
    CString OldTavixID;
    BOOL SaveOnUpdate;
    BOOL SaveAllSettingsOnDisconnect;
    BOOL DeleteStxFile;
    BOOL AddTextFileWarning;
    CString LastStxName;
    BOOL KeepMail;
    BOOL AutoFree;
    DWORD AutoFreeThreshold; // kilobytes
    BOOL NoArticleMessage;
    double DiskFreeLowWarning;   // megabytes
    double DiskFreeLowThreshold; // megabytes
    CTimeSpan LibDateGap;        // whole days in the file
    UINT DaysLibGap;
    BOOL DoReadInParentLinkMode;
    BOOL BulReadAfterCom;
    BOOL CheckLastMesNumber;
    BOOL OneLineMode;
    BOOL LibUseSca;
    BOOL ConfirmBeforeDelete;
    BOOL ReservationMessage;
    int LibOrder;
    int MailName;
    int TitleHScroll;
    int TitleAutoHScroll;
    int IMEControl;
    int HideEncodedText;
    int PreserveCheckMark;
    int ViewModeSwitch;
    UINT UseExternalEditor;
    CString EditorCommandLine;
    UINT UseExternalTimer;
    int IncludeOrigMes;
    int IncludeOrigMes2;
    int IncludeDefaultSel;
    int IncludeDefaultNosel;
    UINT WrapIncludeLines;
    UINT UseHandle;
    BOOL ZOND7Bye;
    UINT SendTextMailInBPlus;
    int UseNewMail; // -1 until the user chose
    UINT TelnetBinaryMode;
    UINT TelnetReconnectTimeout;
    UINT TelnetReconnectRetryCount;
    UINT BPlusProtocolTimeout;
    UINT FlyingTextUp;
    UINT Timer; // kTimer* bits
    CString TimerTimeList;
    CStringList TimerIDs;
    CString TimerAccessPoint;
    int ReceiveTextMail;
    int ReceiveBinaryMail;
    int ReceiveNaplpsMail;
    int MesEditColumns;
    int MesEditExtraColumns;
    int MesEditTab;
    CString MesEditBadForBegin;
    CString MesEditBadForEnd;
    int MesEditShowNewline;
    int MesEditCheckHankakuKana;
    int MesEditFormMode;
    int MesEditShowStatusBar;
    int MesEditEmulateEDIT;
    int BeepOnAPEnd;
    CString WaveFileAPEnd;
    int BeepOnWindowSwitch;
    CString WaveFileWindowSwitch;
    int BeepOnNoMoreArticle;
    CString WaveFileNoMoreArticle;
    int MaxWindows;
    int MaxWSItems;
    int RestoreWS;
    int MDIMaximized;
    CFontSetting TitleFont;
    CFontSetting TextFont;
    CFontSetting MesEditFont;
    CFontSetting TerminalFont;
    CFontSetting SelectorFont;
    CFontSetting DialogFont;
    double TitleSpacing;
    double TextSpacing;
    double MesEditSpacing;
    double TerminalSpacing;
    // Colour sets: text, background, selected text, selected background.
    COLORREF TitleColor[4];
    COLORREF TextColor[4];
    COLORREF MesEditColor[4];
    COLORREF MesChkColor[4];
    COLORREF TerminalColor[4];
    COLORREF SelectorColor[4];
    int GrayDialog;
    int ViewMode[3]; // the browse mode in effect, the mode last set, the mode set before it
    int StopAtPage;
    CString Squelch;
    CString LastRunVersion; // as read; the file always gets this program's version
    int WhosWhoOrder;
    int WhosWhoInfo;
    int TraceSendData;
    CString MimeIDs;
    int MailEncoding;
    int MimeMailFragmentSize;
    int MimeMailFragment;
    int SocketConnectTimeout;
    int SocketConnectRetryCount;
    int MinimizeAutoDial;
    int TVT2; // 0 until the telnet host names were moved to the current gateway

    // ---- State ----
    // The data folder (absolute; every data file lives in it). SETTING.DAT records it as
    // "UserDirectory=".
    CString m_strDataFolder;
    // The "UserDirectory=" of the file read: start-up compares it with m_strDataFolder.
    CString m_strRecordedDataFolder;
    // The status pane's text while a data file is read or written.
    CString m_strStatusText;
    // DialogFont as it was at start-up: dialogs use it for the whole run.
    CFontSetting m_DialogFontInForce;
    // The font made from m_DialogFontInForce at start-up (owned by start-up; null before it, and
    // then the controls draw in the system font).
    CFont* m_pDialogFont = nullptr;
    // The gray dialog background in force: the setting GrayDialog once the settings are loaded.
    BOOL m_bGrayDialogs = FALSE;
    // The terminal document while one exists (it sets and clears this itself).
    CTerminalDoc* m_pTerminalDoc = nullptr;
    // The figures of the last connection, which every line fills when its connection ends.
    CCommStatistics* m_pConnectionStats = nullptr;
    // Set by every error-log entry; a run the user started opens the error log when it ends.
    BOOL m_bErrorsLogged = FALSE;
    // The service ID of the last successful login.
    CString m_strCurrentID;
    // The access network of the running connection, which decides how the logoff takes it down.
    CString m_strCurrentNetwork;
    // Set while the running connection may take another ID's login (every network but Torvanzia,
    // whose dial-up login is the service ID).
    BOOL m_bLineUp = FALSE;
    // The access-point group of the running connection (the login sets it before dialling).
    int m_nCurrentGroup = 0;
    // Per-login mail state: the new-mail flag (raised by the login's mail notices) and the flags of
    // the mail autopilots, all cleared at each login.
    BOOL m_bNewMail = FALSE;
    BOOL m_bNewMailAnnounced = FALSE;
    BOOL m_bMexpSent = FALSE;
    BOOL m_bMailSentThisLogin = FALSE;
    // "SEND OFF" was sent in this login (the first forum entry sends it).
    BOOL m_bSendOffSent = FALSE;
    // The host's pause setting in this login: 0 known off, 1 known on, 2 unknown.
    int m_nHostPauseState = 2;
    // The host settings the MIME mail autopilots change (cleared before dialling).
    int m_nMimeHostSettings = 0;
    int m_nHostLineCount = 0;
    // TRUE only while start-up reopens the windows of the last run.
    BOOL m_bRestoringWorkspace = FALSE;
    // Set once the socket layer has started, at the first telnet dial; never cleared in the run.
    BOOL m_bSocketsReady = FALSE;
    // Set once the exit has begun; idle processing does nothing after it.
    BOOL m_bExiting = FALSE;
    // Set while the main frame answers Windows' query before it ends: documents then skip compaction.
    BOOL m_bWindowsEnding = FALSE;

    // ---- Start-up state ----
    // The class library's command line (CP932), read by ParseCommandLine at start-up.
    CString m_strCmdLine;
    // FALSE once start-up found no "HP" folder: the home-party area is left out.
    BOOL m_bHomePartyEnabled = TRUE;
    // Set once every persistent list is loaded. Nothing is saved before it: the main frame checks it
    // too before it writes FRAME.DAT and WORKSPC.DAT, so a start that stops early leaves every data
    // file as it was.
    BOOL m_bListsLoaded = FALSE;
    // Set by the last start-up step; the timed access waits for it.
    BOOL m_bStartupComplete = FALSE;
    // Texts gathered during start-up (bad command-line options), shown in one box at its end.
    CString m_strStartupMessages;
    // SETTING.DAT was missing: the first-run questions are asked.
    BOOL m_bFirstRun = FALSE;
    // Data files whose load failed in this run: they are not saved, so the exit cannot write an
    // empty list over the data the user still has (names as given to SerializeDataFile).
    CStringList m_DamagedLoads;

    // The single-instance guard "QUILVEXISRUNNING", held from start-up to the destructor.
    HANDLE m_hRunningMutex = nullptr;
    // The helper program's shared block, process and window.
    std::unique_ptr<CHelperLink> m_pHelperLink;

    // ---- Command line (defaults as without options) ----
    // The title windows' express navigation brings the next article to the top; never saved.
    BOOL m_bExpressNext = FALSE;
    BOOL m_bAutoAccess = FALSE;
    BOOL m_bAutoAccessPending = FALSE;
    CString m_strAutoAccessGroup;
    UINT m_nAutoAccessIDs = 0; // 0x02 user 1, 0x04 user 2, 0x08 user 3
    BOOL m_bAutoMail = TRUE;
    BOOL m_bAutoReservations = TRUE;
    BOOL m_bAutoWalk = TRUE;
    BOOL m_bAutoHangUp = TRUE;
    BOOL m_bAutoClearNewMarks = TRUE;
    BOOL m_bAutoReleaseHolds = FALSE;
    BOOL m_bQuitWhenDone = FALSE;
    BOOL m_bProbeRunningCopy = TRUE;
    BOOL m_b3dControls = FALSE;

    // ---- Idle processing ----
    BOOL m_bDeferredSave = FALSE;
    BOOL m_bMinimizeRequest = FALSE;
    BOOL m_bReenableMainWindow = FALSE;
    BOOL m_bQuitPending = FALSE;
    BOOL m_bCallRunning = FALSE;
    // The forums the host reported as split during the current call.
    CStringList m_SplitForumList;
    BOOL m_bEndingSession = FALSE;
    UINT m_nAccessMinimizeMode = 0;

    // ---- The timed access ----
    CTime m_LastTimerTick;
    int m_nTimerDepth = 0;

    // ---- The first call, kept for the whole run: step 1's group and ID, the forums it found, and
    // the forums chosen for step 2 ----
    int m_nInitialWalkGroup = 0;
    CString m_strInitialWalkID;
    CStringList m_InitialWalkForums;
    CStringList m_InitialWalkChosen;

    // ---- The persistent lists of this tree (null until start-up creates them) ----
    std::unique_ptr<CForumList> m_pForumList;
    std::unique_ptr<CDoneList> m_pDoneList;
    std::unique_ptr<CDoneList> m_pSessionDoneList;
    std::unique_ptr<CHPList> m_pHPList;
    std::unique_ptr<CKiosaList> m_pKiosaList;
    std::unique_ptr<CBillList> m_pBillList;
    // The open profile document, set and cleared by the document itself.
    CProfDoc* m_pProfDoc = nullptr;
    std::unique_ptr<CUnReadList> m_pUnReadList;
    std::unique_ptr<CCheckedList> m_pCheckedList;
    std::unique_ptr<CFoundList> m_pFoundList;
    std::unique_ptr<CAccessMethodList> m_pAccessMethods;
    std::unique_ptr<CAPSet> m_pAccessPoints;
    std::unique_ptr<CRestrictionList> m_pRestrictionList;
    std::unique_ptr<CAutoDeleteList> m_pAutoDeleteList;
    std::unique_ptr<COneKeyData> m_pOneKeyData;
    // How the wizards title an answer (RESTITLE.DAT); always holds a global default once loaded.
    std::unique_ptr<CResTitleFormatList> m_pResTitleFormats;
    // The editor's key bindings (EDITKEY.DAT); without them the editor view binds no key.
    std::unique_ptr<CVobiKeyCustomizeList> m_pVobiKeyList;
    // The user's directory of members (WHOSWHO.DAT), seeded from MAILDEST.DAT while it has no file.
    std::unique_ptr<CWhosWhoList> m_pWhosWhoList;
    // The icon command window's icons (ICONARRY.DAT), in the window's order.
    std::unique_ptr<CIconArray> m_pIconArray;
    // The program's own to-do lists (GetReservationList, GetRunList, GetSideList): they outlive the
    // application object, which only points at them from start-up on.
    CToDoList* m_pReservationList = nullptr;
    CToDoList* m_pRunList = nullptr;
    CToDoList* m_pReturnedList = nullptr;
    std::unique_ptr<CWalkList> m_pWalkList;
    std::unique_ptr<CDateList> m_pDateList;
    std::unique_ptr<CMailList> m_pMailList;
    // The clipping service's holders (CLIP.DAT) and the BBS menus and themes (BBSDB.DAT).
    std::unique_ptr<CClipList> m_pClipList;
    std::unique_ptr<CBBSList> m_pBBSList;

    // ---- Fonts made at start-up ----
    std::unique_ptr<CFont> m_pTitleFont;
    std::unique_ptr<CFont> m_pTextFont;
    std::unique_ptr<CFont> m_pMesEditFont;
    std::unique_ptr<CFont> m_pTerminalFont;
    std::unique_ptr<CFont> m_pSelectorFont;
    // The first document template (the terminal window); the application owns every template.
    CMultiDocTemplate* m_pTerminalTemplate = nullptr;

protected:
    // Start-up: the main frame, loaded and not yet shown; nullptr when it cannot be loaded. Tests
    // give a stand-in frame.
    virtual CFrameWnd* CreateMainFrame();
    // Start-up: the helper program; tests run without it.
    virtual void StartHelper();
    // Start-up: the document templates.
    virtual void RegisterDocTemplates();

public:
    // The workspace records of the MDI windows (WORKSPC.DAT), most recently used first.
    std::unique_ptr<CWSList> m_pWorkspaceList;
    // Notifications waiting for idle time (CNotificationRecord, owned), first in first out.
    CObList m_Notifications;

    // ---- The window registry: each set by its window when created and cleared when destroyed ----
    CTerminalView* m_pTerminalView = nullptr;
    CTerminalFrame* m_pTerminalFrame = nullptr;
    CForumSelectFrame* m_pForumSelectFrame = nullptr;
    CHPSelectFrame* m_pHPSelectFrame = nullptr;
    CKiosaSelectFrame* m_pKiosaSelectFrame = nullptr;
    CClipSelectFrame* m_pClipSelectFrame = nullptr;
    CBBSSelectFrame* m_pBBSSelectFrame = nullptr;
    CIconCommandFrame* m_pIconCommandFrame = nullptr;

private:
    // An access's common start: the IDs (10200 when none), the browse mode, the terminal window
    // shown and the minimise mode; FALSE when there is no terminal view to run it in.
    BOOL PrepareAccessWindow(const CStringList& ids);
    void DeleteNotifications();
    BOOL CheckClock();
    BOOL RefuseNewerData();
    BOOL RunFirstRun();
    BOOL AskStartupPassword();
    void MakeDataSubFolders();
    void MoveOldIdMail();
    void LoadLists();
    void RestoreWorkspace();
    void CreateViewFonts();
    void DeleteFonts();
    void StopHelperLink();
    // Runs one list's load; an error leaves the list as the load left it and keeps its file out of
    // this run's saves.
    template <class Load> void LoadListStep(const char* fileName, Load load);
    // Runs one list's save, reporting an error (10325 with the path and what the file holds).
    template <class Save> void SaveListStep(const char* fileName, UINT contentId, Save save);
    // The plug points that the application fills over its lists (the store's lists, the browse
    // lists, the walk's look-ups, the area names, the upload file names), set once the lists are
    // loaded and emptied before they go.
    void InstallPlugPoints();
    void ReleasePlugPoints();
    // The menu commands the application handles.
    afx_msg void OnUpdateNotBusy(CCmdUI* pCmdUI); // enabled while not busy
    afx_msg void OnImportJournal();               // the second machine replays the first's journal
    afx_msg void OnUserInfo();
    afx_msg void OnFileOptions();
    afx_msg void OnSounds();
    // The browser's settings dialogs and the browse-mode and navigation commands.
    afx_msg void OnBrowserSettings();
    afx_msg void OnConfirmations();
    afx_msg void OnWindowsFonts();
    afx_msg void OnOneKey();
    afx_msg void OnBrowseMode(UINT id);
    afx_msg void OnUpdateBrowseMode(CCmdUI* pCmdUI);
    afx_msg void OnNextArticle();
    afx_msg void OnPrevArticle();
    afx_msg void OnExpressNext();
    afx_msg void OnStopAtPage();
    afx_msg void OnUpdateStopAtPage(CCmdUI* pCmdUI);
    afx_msg void OnMesEditSettings(); // the editor's keys and settings (dialog 133)
    afx_msg void OnExternalToolSettings(); // the external editor (dialog 200)
    afx_msg void OnUpWizardSettings();     // what the upload wizards apply (dialog 342)
    afx_msg void OnWhosWho();              // the Who's Who list (dialog 321), stand-alone
    afx_msg void OnMailOptions();          // each ID's mail options (dialog 312)
    // The access set-up, script cipher, terminal, walk and automatic-deletion settings.
    afx_msg void OnAccessPointsEasy();
    afx_msg void OnAccessMethods();
    afx_msg void OnAccessPointGroups();
    afx_msg void OnEncryptScript();
    afx_msg void OnTerminalSettings();
    afx_msg void OnWalkOptions();
    afx_msg void OnAutoDelete();
    // The access menu (app/QuilvexAppAccessCommands.cpp).
    afx_msg void OnUpdateBusy(CCmdUI* pCmdUI); // enabled while busy
    afx_msg void OnReservations();
    afx_msg void OnWalkList();
    afx_msg void OnAccess();
    afx_msg void OnLoginOnly();
    afx_msg void OnInitialWalk();
    afx_msg void OnInitialWalkChoose();
    afx_msg void OnTimerAccess();
    afx_msg void OnUpdateTimerAccess(CCmdUI* pCmdUI);
    afx_msg void OnDisconnect();
    afx_msg void OnErrorLog();
    // The selector windows' commands: the open window brought forward, or a new one.
    afx_msg void OnSelectorCommand(UINT id);
    void ShowOrOpenSelector(CFrameWnd* frame, UINT templateId);
    // The service menu's areas of one index, each ID's mail and the terminal window.
    afx_msg void OnFixedArea(UINT id);
    afx_msg void OnMail(UINT id);
    afx_msg void OnUpdateMail(CCmdUI* pCmdUI); // greyed without its ID, else captioned with it
    afx_msg void OnTerminal();
    // The terminal window brought forward (restored), or opened for the group; its document when it
    // has a view to run an access in.
    CTerminalDoc* ShowTerminalWindow(int group);
    // The help menu: the last connection's report, the version box, context help.
    afx_msg void OnCommReport();
    afx_msg void OnAppAbout();
    afx_msg void OnContextHelp();
    std::unique_ptr<CFont> m_dialogFont;                // owns m_pDialogFont once start-up made it
    std::unique_ptr<CCommStatistics> m_connectionStats; // owns m_pConnectionStats once start-up made it
    std::unique_ptr<CAppStoreLists> m_storeLists;
    std::unique_ptr<CAppBrowseLists> m_browseLists;
    std::unique_ptr<CAppWalkSources> m_walkSources;
    std::unique_ptr<CAppAreaNames> m_areaNames;
    std::unique_ptr<CAppUploadFileNamer> m_uploadFileNamer;
    std::unique_ptr<CBrowserStoreDialogs> m_storeDialogs;
    std::unique_ptr<CMesEditDocumentPlug> m_messageEditorDocument;
    std::unique_ptr<CExternalEditorPlug> m_externalEditor;
    std::unique_ptr<CMailStartupPlug> m_mailStartup;
    // Loaded by start-up before the settings, so its slot is filled from construction on.
    std::unique_ptr<CRichEditLibrary> m_richEditLibrary;
    BOOL m_bDelivering = FALSE;

    DECLARE_MESSAGE_MAP()
};

inline CQuilvexApp* GetQuilvexApp()
{
    return static_cast<CQuilvexApp*>(AfxGetApp());
}

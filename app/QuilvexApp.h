#pragma once
// The application object. It is also the settings object: every SETTING.DAT value is a public
// member, named after its key. Start-up, idle processing and the window registry join it with the
// window system.
#include "app/FontSetting.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "platform/win/CWinApp.h"

class CFont;

// The article flags that an index record keeps when a new capture replaces it: 0x1000 (selected),
// plus 0x0004 (checked) while PreserveCheckMark is on. The message store reads it.
extern WORD g_wKeptRecordFlags;

class CQuilvexApp : public CWinApp {
public:
    CQuilvexApp();
    ~CQuilvexApp() override;

    // Settings (SETTING.DAT).
    void SetDefaultSettings();
    // Defaults, then the file; FALSE when SETTING.DAT cannot be opened (the first run).
    BOOL LoadSettings();
    void SaveSettings();
    void UpdateKeptRecordFlags();

    // The quote mode a reply starts with (0 none, 1 the selection, 2 the whole article), and the
    // memory of the mode the user chose.
    int GetQuoteMode(const char* selectedText) const;
    void SetQuoteMode(int mode);

    // Progress of a data file being read or written, in the first pane of the status bar; the
    // pane's earlier text waits in m_strStatusText until ShowStatusText puts it back.
    void ShowDataFileProgress(BOOL store, const char* description);
    void ShowStatusText();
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
};

inline CQuilvexApp* GetQuilvexApp()
{
    return static_cast<CQuilvexApp*>(AfxGetApp());
}

/*
 * Runs a telnet call as a state machine that is polled, not waited on. Dial records the target and
 * sets the first state, PollConnect advances it by at most one step per call, and OnRasDialEvent
 * sets the flags that the dial-up states test. Once the socket reports a connection, Read and
 * WriteRaw pass bytes between the caller and the buffers of CTelnetSocket. HangUp takes down the
 * socket first and the dial-up connection after it, while Reconnect replaces only the socket.
 */
#include "comm/TelnetLine.h"

#include "app/QuilvexApp.h"
#include "comm/TelnetSocket.h"
#include "platform/base/NumberParse.h"
#include "platform/os/Clock.h"
#include "platform/win/CWnd.h"

#include <cstring>

namespace {

// The two host names of the service's high-speed telnet gateway.
constexpr const char* kGatewayHosts[] = {"gw1.tavix.example", "gw2.tavix.example"};
// Bounds the polling loop in HangUp, which ends after about three seconds even if RAS still
// reports the handle as valid.
constexpr DWORD kHangUpWaitMs = 3000;

struct ErrorReason {
    DWORD code;
    const char* reason;
};
// Codes such as 621, 622, 623 and 625 share one text, so the failure message in PollDialUpEnded
// prints the number as well. A code without a row gives an empty reason there.
constexpr ErrorReason kReasons[] = {
    {602, "ﾎﾟｰﾄが使用中です。"},
    {606, "ﾎﾟｰﾄが接続されていません。"},
    {608, "ﾃﾞﾊﾞｲｽがありません。"},
    {609, "ﾃﾞﾊﾞｲｽﾀｲﾌﾟがありません。"},
    {611, "ﾙｰﾄがありません。"},
    {612, "ﾙｰﾄがｱﾛｹｰﾄされていません。"},
    {613, "圧縮の指定が正しくありません。"},
    {615, "ﾎﾟｰﾄがありません。"},
    {621, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続の設定が見つかりません。"},
    {622, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続の設定が見つかりません。"},
    {623, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続の設定が見つかりません。"},
    {625, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続の設定が見つかりません。"},
    {645, "ﾕｰｻﾞ名,ﾊﾟｽﾜｰﾄﾞのﾁｪｯｸに失敗しました。"},
    {646, "ﾛｸﾞｵﾝできない時間帯です。"},
    {647, "ﾕｰｻﾞ名が無効です。"},
    {648, "ﾊﾟｽﾜｰﾄﾞが失効しました。"},
    {649, "このﾕｰｻﾞ名はﾀﾞｲﾔﾙｱｯﾌﾟｱｸｾｽが許可されていません。"},
    {650, "ｻｰﾊﾞの応答がありません。"},
    {652, "応答の内容が不明です。"},
    {676, "回線が使用中です。"},
    {677, "ﾓﾃﾞﾑではなく人が電話に出ました。"},
    {678, "応答がありません。"},
    {679, "ｷｬﾘｱが検出できません。"},
    {680, "ﾀﾞｲﾔﾙﾄｰﾝが検出できません。"},
    {681, "ｺﾏﾝﾄﾞに誤りがあります。"},
    {691, "ﾕｰｻﾞ名またはﾊﾟｽﾜｰﾄﾞに誤りがあります。"},
    {692, "ﾎﾟｰﾄまたはﾃﾞﾊﾞｲｽのｴﾗｰです。"},
    {708, "ﾕｰｻﾞ名が失効しました。"},
    {709, "ﾊﾟｽﾜｰﾄﾞの変更に失敗しました。"},
    {710, "ｼﾘｱﾙﾎﾟｰﾄのｵｰﾊﾞﾗﾝｴﾗｰが起きました。"},
    {713, "利用可能なISDNﾗｲﾝがありません。"},
    {714, "利用可能なISDNﾁｬﾈﾙがありません。"},
    {718, "PPPﾀｲﾑｱｳﾄです。"},
    {719, "相手側がPPP接続を終了させました。"},
    {720, "ﾌﾟﾛﾄｺﾙを確立できません。"},
    {721, "PPPﾋﾟｱからの応答がありません。"},
    {722, "無効なPPPﾊﾟｹｯﾄです。"},
    {723, "電話番号が長すぎます。"},
    {731, "ﾌﾟﾛﾄｺﾙを確立できません。"},
    {732, "ﾌﾟﾛﾄｺﾙを確立できません。"},
    {733, "ﾌﾟﾛﾄｺﾙを確立できません。"},
    {749, "電話番号が正しくありません。"},
};

// Status text for a RAS connection state. A state without a row leaves the previous text standing;
// RASCS_AuthNotify has none because OnRasDialEvent gives it a text only when it arrives with an
// error.
struct StateText {
    UINT state;
    const char* text;
};
constexpr StateText kStateTexts[] = {
    {RASCS_OpenPort, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のためのﾎﾟｰﾄを開いています..."},
    {RASCS_PortOpened, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のためのﾎﾟｰﾄを開きました..."},
    {RASCS_ConnectDevice, "ﾀﾞｲﾔﾙ中..."},
    {RASCS_AllDevicesConnected, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続でﾌﾟﾛﾊﾞｲﾀﾞにつながりました..."},
    {RASCS_Authenticate, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾕｰｻﾞ名,ﾊﾟｽﾜｰﾄﾞをﾁｪｯｸしています..."},
    {RASCS_AuthAck, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾕｰｻﾞ名,ﾊﾟｽﾜｰﾄﾞをﾁｪｯｸしています..."},
    {RASCS_StartAuthentication, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾕｰｻﾞ名,ﾊﾟｽﾜｰﾄﾞをﾁｪｯｸしています..."},
    {RASCS_AuthProject, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾌﾟﾛﾄｺﾙを確認中..."},
    {RASCS_AuthLinkSpeed, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾘﾝｸｽﾋﾟｰﾄﾞｶﾙｷｭﾚｰｼｮﾝﾌｪｰｽﾞを実行中..."},
    {RASCS_Authenticated, "ﾈｯﾄﾜｰｸにﾛｸﾞｵﾝ中..."},
    {RASCS_Projected, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾌﾟﾛﾄｺﾙを確認しました..."},
    {RASCS_LogonNetwork, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続でﾈｯﾄﾜｰｸにﾛｸﾞｵﾝしています..."},
    {RASCS_RetryAuthentication, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続のﾕｰｻﾞ名,ﾊﾟｽﾜｰﾄﾞのﾘﾄﾗｲ中..."},
    {RASCS_PasswordExpired, "ﾊﾟｽﾜｰﾄﾞが期限切れです。"},
    {RASCS_Connected, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続を完了しました。"},
    {RASCS_Disconnected, "ﾀﾞｲﾔﾙｱｯﾌﾟ接続を切断しました。"},
};

// Cuts the text to size - 1 characters: with size 5, "abcdef" becomes "abcd". The last byte is set
// by hand because strncpy writes no terminator when the source fills the space. size must be at
// least 1.
void CopyText(char* target, size_t size, const CString& text)
{
    std::strncpy(target, text.GetString(), size - 1);
    target[size - 1] = '\0';
}

// Takes at most 255 characters; the zeroed buffer makes a window without text yield an empty
// string.
CString WindowTextOf(HWND hwnd)
{
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The system's dial-up window that stays after connecting: its OK button, or else its close.
void CloseDialUpWindow()
{
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        const CString title = WindowTextOf(top);
        // The title must hold the dial-up name and both parentheses. Only the first window that
        // matches is handled, since both branches below return.
        if (title.Find("ﾀﾞｲﾔﾙｱｯﾌﾟ ﾈｯﾄﾜｰｸ") < 0 || title.Find('(') < 0 || title.Find(')') < 0)
            continue;
        for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (WindowTextOf(child) == "OK") {
                // Sends the dialog what a click on its OK button would, by control ID. Posting
                // returns at once, so the poll does not wait for the other window to react.
                PostMessage(top, WM_COMMAND, WPARAM(GetDlgCtrlID(child)), 0);
                return;
            }
        }
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
}

} // namespace

const char* DialUpErrorReason(DWORD code)
{
    for (const ErrorReason& reason : kReasons)
        if (reason.code == code)
            return reason.reason;
    return "";
}

CTelnetLine::CTelnetLine(CCommStatistics* pStatistics) : CCommLine(pStatistics) {}

CTelnetLine::~CTelnetLine()
{
    HangUp();
    ReportStatistics();
}

// Starts an attempt and reports nothing itself: each outcome, even an early return here, comes out
// of the next PollConnect calls. The entry, user, password, phone and display arguments are read
// only when useDialUp is set.
void CTelnetLine::Dial(BOOL useDialUp, const char* entry, const char* user, const char* password,
                       const char* phoneNumber, const char* displayNumber, const char* host, const char* port,
                       CWnd* notifyWindow)
{
    CQuilvexApp* app = GetQuilvexApp();
    // Socket start-up is done once for the whole program and remembered in the application object.
    // If it fails, PollConnect finds the same flag unset and ends the attempt with the TCP/IP
    // message.
    if (app && !app->m_bSocketsReady && AfxSocketInit())
        app->m_bSocketsReady = TRUE;
    if (!app || !app->m_bSocketsReady)
        return;
    m_bTelnetConnected = FALSE;
    m_bOpen = TRUE;
    m_bUseDialUp = useDialUp;
    if (useDialUp) {
        m_strEntry = entry;
        m_strUser = user;
        m_strPassword = password;
        m_strPhoneNumber = phoneNumber;
    }
    m_strHost = host;
    m_strPortText = port;
    if (useDialUp)
        SetNumber(CString(displayNumber).IsEmpty() ? m_strEntry : CString(displayNumber));
    else
        SetNumber(m_strHost);
    if (!useDialUp) {
        m_nState = 2;
        return;
    }
    RasApi& ras = GetRasApi();
    // These entry points are null when the system offers no RAS. State 4 turns that into a message
    // at the next poll.
    if (!ras.RasDial || !ras.RasHangUp || !ras.RasGetConnectStatus) {
        m_nState = 4;
        return;
    }
    RASDIALPARAMS params{};
    params.dwSize = sizeof params;
    CopyText(params.szEntryName, sizeof params.szEntryName, m_strEntry);
    CopyText(params.szPhoneNumber, sizeof params.szPhoneNumber, m_strPhoneNumber);
    CopyText(params.szUserName, sizeof params.szUserName, m_strUser);
    CopyText(params.szPassword, sizeof params.szPassword, m_strPassword);
    // Results of an earlier attempt must be gone before RasDial, because state 0 leaves as soon as
    // m_bDialUpFinished is set. RasDial also expects the handle variable to be null on entry.
    m_bDialUpFinished = FALSE;
    m_bDialUpConnected = FALSE;
    m_hConnection = nullptr;
    // Notifications go to the window as messages (notifier type 0xFFFFFFFF).
    m_dwDialUpError = ras.RasDial(nullptr, nullptr, &params, 0xFFFFFFFF,
                                  notifyWindow ? notifyWindow->GetSafeHwnd() : nullptr, &m_hConnection);
    std::memset(params.szPassword, 0, sizeof params.szPassword);
    // Zero means only that dialling has begun; the result follows through OnRasDialEvent. Any
    // other value skips the waiting state, and state 1 then reports m_dwDialUpError because
    // m_bDialUpConnected is still FALSE.
    if (m_dwDialUpError == 0) {
        m_nState = 0;
    } else {
        m_bDialUpFinished = TRUE;
        m_nState = 1;
    }
}

// Only records what RAS announces; the state itself changes in PollConnect, so no socket is opened
// or closed from inside the notification.
void CTelnetLine::OnRasDialEvent(UINT message, UINT state, DWORD error, DWORD)
{
    m_dwDialUpError = error;
    if (message == WM_RASDIALEVENT) {
        for (const StateText& text : kStateTexts) {
            if (text.state != state)
                continue;
            m_pszStatus = text.text;
            if (state == RASCS_Connected)
                m_bDialUpConnected = TRUE;
        }
        if (state == RASCS_AuthNotify && error != 0)
            m_pszStatus = "ﾀﾞｲﾔﾙｱｯﾌﾟ接続に失敗しました";
    }
    // An error ends the dial at any stage. Otherwise the 0x2000 bit does, which RASCS_Connected
    // and RASCS_Disconnected both carry; m_bDialUpConnected tells the two apart.
    if (error != 0 || (state & 0x2000))
        m_bDialUpFinished = TRUE;
}

BOOL CTelnetLine::PollConnect(int* connected, CString* message)
{
    *connected = 0;
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_bSocketsReady) {
        *message =
            "TCP/IPが使用できません。システムにTCP/IPが正しくインストールされているか確認してください。";
        return TRUE;
    }
    // States: 0 waits for the dial-up, 1 judges its result, 2 opens the socket, 3 waits for the
    // host, 4 means RAS is unavailable, and 6 means the dial-up was lost before a reconnect. A
    // direct connection starts at 2. FALSE asks the caller to poll again.
    switch (m_nState) {
    case 0:
        if (m_bDialUpFinished)
            m_nState = 1;
        return FALSE;
    case 1:
        return PollDialUpEnded(message);
    case 2:
        return PollStartSocket(message);
    case 3:
        return PollSocketConnecting(connected, message);
    case 4:
        *message =
            "ﾘﾓｰﾄｱｸｾｽｻｰﾋﾞｽが利用できません。OSのﾈｯﾄﾜｰｸ設定でﾀﾞｲﾔﾙｱｯﾌﾟﾈｯﾄﾜｰｸが正しくｾｯﾄｱｯﾌﾟされているかを確認"
            "してください。";
        return TRUE;
    case 6:
        *message = "再接続前にﾀﾞｲﾔﾙｱｯﾌﾟﾈｯﾄﾜｰｸが切断されました。";
        return TRUE;
    default:
        *message = "内部エラー";
        return TRUE;
    }
}

BOOL CTelnetLine::PollDialUpEnded(CString* message)
{
    if (m_bDialUpConnected) {
        const CQuilvexApp* app = GetQuilvexApp();
        if (app && app->MinimizeAutoDial)
            CloseDialUpWindow();
        m_nState = 2;
        return FALSE;
    }
    message->Format("ﾀﾞｲﾔﾙｱｯﾌﾟ接続に失敗しました。%s(%lu)", DialUpErrorReason(m_dwDialUpError),
                    m_dwDialUpError);
    // A failed RasDial can still leave a connection handle that has to be hung up, which Close
    // does through HangUp.
    Close();
    return TRUE;
}

// Accepts the service name "telnet" in any case as port 23, or a number made of digits alone.
// "8023" gives 8023, while "80a" stops at the letter and ends the attempt with a message.
BOOL CTelnetLine::PollStartSocket(CString* message)
{
    if (m_strPortText.CompareNoCase("telnet") == 0) {
        m_nPort = 23;
    } else {
        const char* p = m_strPortText.GetString();
        DWORD port = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            port = port * 10 + DWORD(*p - '0');
        if (*p) {
            *message = "ﾌﾟﾛﾄｺﾙﾎﾟｰﾄの指定が正しくありません。";
            Close();
            return TRUE;
        }
        m_nPort = UINT(port);
    }
    m_pszStatus = "telnet接続中...";
    m_pSocket = std::make_unique<CTelnetSocket>();
    m_bSettled = FALSE;
    const BOOL accepted = m_pSocket->Connect(m_strHost, m_nPort);
    m_bSettled = TRUE;
    // Accepted means started, not connected: state 3 waits for the socket's own callback to set
    // m_bConnected or m_bFailed.
    if (accepted) {
        m_nState = 3;
        return FALSE;
    }
    // The error text has to be copied before Close, which destroys the socket that holds it.
    m_pszStatus = "telnet接続に失敗しました";
    *message = m_pSocket->m_strError;
    Close();
    return TRUE;
}

BOOL CTelnetLine::PollSocketConnecting(int* connected, CString* message)
{
    if (m_pSocket && m_pSocket->m_bConnected) {
        *connected = 1;
        m_pszStatus = "telnetで接続されています";
        // Reconnect drops the socket without calling OnDisconnected, so this test keeps
        // OnConnected from running again while the flag is still set.
        if (!m_bConnectedForStatistics)
            OnConnected();
        m_bTelnetConnected = TRUE;
        return TRUE;
    }
    if (!m_pSocket || m_pSocket->m_bFailed) {
        m_pszStatus = "telnet接続に失敗しました";
        if (m_pSocket)
            *message = m_pSocket->m_strError;
        Close();
        return TRUE;
    }
    return FALSE;
}

// Leaves the statistics alone, which lets Reconnect use it in the middle of a session; HangUp adds
// OnDisconnected itself. Does nothing when there is no socket.
void CTelnetLine::DropSocket()
{
    if (!m_pSocket)
        return;
    m_pSocket->Close();
    m_pSocket.reset();
}

// Prepares a new TCP connection to the host and port given to Dial; the caller then polls
// PollConnect as for a first attempt.
void CTelnetLine::Reconnect()
{
    DropSocket();
    RasApi& ras = GetRasApi();
    if (m_bUseDialUp && ras.RasGetConnectStatus) {
        RASCONNSTATUS status{};
        status.dwSize = sizeof status;
        // An invalid handle means that RAS has already dropped the connection. Opening a socket
        // would be pointless, so state 6 ends the attempt with its own message.
        if (ras.RasGetConnectStatus(m_hConnection, &status) == RAS_ERROR_INVALID_HANDLE) {
            m_nState = 6;
            return;
        }
    }
    m_bTelnetConnected = FALSE;
    m_nState = 2;
}

// May be called repeatedly, as Close and the destructor both lead here: a missing socket or a null
// handle skips its part. The socket goes first, while the network connection beneath it still
// exists.
void CTelnetLine::HangUp()
{
    if (m_pSocket) {
        DropSocket();
        OnDisconnected();
    }
    RasApi& ras = GetRasApi();
    if (m_hConnection && ras.RasHangUp) {
        m_pszStatus = "切断中...";
        ras.RasHangUp(m_hConnection);
        m_bSettled = FALSE;
        const DWORD start = GetTickCount();
        RASCONNSTATUS status{};
        status.dwSize = sizeof status;
        // RasHangUp can return before the connection is fully down, so the handle is polled until
        // RAS calls it invalid. The unsigned subtraction survives a wrap of the tick count: from
        // 0xFFFFFF00 to 0x00000100 gives 512 ms.
        while (ras.RasGetConnectStatus &&
               ras.RasGetConnectStatus(m_hConnection, &status) != RAS_ERROR_INVALID_HANDLE &&
               GetTickCount() - start < kHangUpWaitMs)
            Sleep(10);
        m_bSettled = TRUE;
        m_hConnection = nullptr;
    }
    m_bOpen = FALSE;
}

// Returns what is at hand without waiting; 0 means nothing yet. A byte put back goes out first and
// is not counted as received a second time. With n = 4, one such byte and ten in the socket, the
// caller gets that byte and three more.
int CTelnetLine::Read(BYTE* buf, int n)
{
    if (!m_bTelnetConnected || n <= 0)
        return 0;
    int delivered = 0;
    if (m_bUnread) {
        buf[delivered++] = m_bUnreadByte;
        m_bUnread = FALSE;
    }
    if (delivered < n && m_pSocket) {
        const int taken = m_pSocket->ReadData(buf + delivered, n - delivered);
        CountReceived(DWORD(taken));
        delivered += taken;
    }
    return delivered;
}

// The result can be less than n when the socket's queue is full, and the caller must offer the
// rest again.
int CTelnetLine::WriteRaw(const BYTE* buf, int n)
{
    if (!m_pSocket)
        return 0;
    // Only what the socket queued counts as sent.
    const int queued = m_pSocket->Write(buf, n, m_bPrioritySend);
    CountSent(DWORD(queued));
    return queued;
}

// Holds a single byte: a second call before the next Read replaces the first.
void CTelnetLine::UnreadByte(BYTE b)
{
    m_bUnread = TRUE;
    m_bUnreadByte = b;
}

BOOL CTelnetLine::IsConnected()
{
    return m_pSocket && m_pSocket->m_bConnected;
}

void CTelnetLine::SendBreak(DWORD)
{
    if (m_pSocket)
        m_pSocket->SendBreak();
}

CString CTelnetLine::GetDescription()
{
    return CString(m_pszStatus ? m_pszStatus : "") + " " + GetNumber();
}

// Compares the host exactly as it was given to Dial, including upper and lower case.
BOOL CTelnetLine::IsServiceGateway()
{
    for (const char* host : kGatewayHosts)
        if (m_strHost == host)
            return TRUE;
    return FALSE;
}

void CTelnetLine::EnterBinaryMode()
{
    if (m_pSocket)
        m_pSocket->EnterBinary();
}

void CTelnetLine::LeaveBinaryMode()
{
    if (m_pSocket)
        m_pSocket->LeaveBinary();
}

/*
 * Keeps the counters, start time and duration of one connection. OnConnected zeroes them,
 * CountReceived and CountSent add to them, and OnDisconnected fixes the duration and appends a
 * line to the access log. ReportStatistics copies the figures into the statistics object given to
 * the constructor, and the values stay readable until the next OnConnected.
 */
#include "comm/CommLine.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "platform/os/Clock.h"

namespace {

constexpr const char* kAccessLogName = "ACCESS.LOG";
constexpr const char* kAccessLogHeader =
    "日付\t接続時刻\t番号\t時間(秒)\t送信(B)\t受信(B)\tﾌﾚｰﾐﾝｸﾞｴﾗｰ\tｵｰﾊﾞｰﾗﾝ\t受信ｷｭｰｵｰﾊﾞｰ\t送信ｷｭｰｵｰﾊﾞｰ"
    "\n";

// Empty without a data folder: the log never lands in the root folder.
CString AccessLogPath()
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || app->m_strDataFolder.IsEmpty())
        return CString();
    return MakePath(app->m_strDataFolder, CString(kAccessLogName));
}

} // namespace

CCommLine::CCommLine(CCommStatistics* pStatistics)
    : m_pStatistics(pStatistics), m_dwLastActivityTick(GetTickCount())
{
}

CString CCommLine::GetDescription()
{
    return m_strDevice + " " + m_strStatusText + " " + m_strNumber;
}

DWORD CCommLine::GetLastActivityTick()
{
    return IsConnected() ? m_dwLastActivityTick : GetTickCount();
}

DWORD CCommLine::GetConnectedTime()
{
    // The unsigned subtraction stays right across one wrap of the tick counter: connected at
    // 0xFFFFFF00 and read at 0x100 gives 0x200, or 512 ms.
    if (m_bConnectedForStatistics)
        return GetTickCount() - m_dwConnectTick + m_dwAccumulatedTime;
    return m_dwAccumulatedTime;
}

void CCommLine::ReportStatistics()
{
    const DWORD connectedTime = GetConnectedTime();
    // A line that never carried data keeps the figures of the previous connection on show.
    if (!m_pStatistics || (connectedTime == 0 && m_dwReceivedBytes == 0 && m_dwSentBytes == 0))
        return;
    m_pStatistics->m_dwConnectedTime = connectedTime;
    m_pStatistics->m_dwReceivedBytes = m_dwReceivedBytes;
    m_pStatistics->m_dwSentBytes = m_dwSentBytes;
    m_pStatistics->m_dwFramingErrors = m_dwFramingErrors;
    m_pStatistics->m_dwOverruns = m_dwOverruns;
    m_pStatistics->m_dwReceiveOverflows = m_dwReceiveOverflows;
    m_pStatistics->m_dwSendOverflows = m_dwSendOverflows;
    m_pStatistics->m_dwNotifications = m_dwNotifications;
}

void CCommLine::OnConnected()
{
    m_dwConnectTick = GetTickCount();
    m_dwLastActivityTick = m_dwConnectTick;
    m_dwAccumulatedTime = 0;
    m_ConnectTime = CTime::GetCurrentTime();
    m_dwReceivedBytes = 0;
    m_dwSentBytes = 0;
    m_dwFramingErrors = 0;
    m_dwOverruns = 0;
    m_dwReceiveOverflows = 0;
    m_dwSendOverflows = 0;
    m_dwNotifications = 0;
    m_bConnectedForStatistics = TRUE;
}

void CCommLine::OnDisconnected()
{
    // A repeated call, or one without a prior OnConnected, ends here and writes no second log
    // line.
    if (!m_bConnectedForStatistics)
        return;
    // The flag must drop before the log line is formatted. GetConnectedTime then returns only the
    // accumulated time; with the flag still set it would add the running span again, and a 90 s
    // connection would be logged as 180.
    m_bConnectedForStatistics = FALSE;
    m_dwAccumulatedTime += GetTickCount() - m_dwConnectTick;

    // The log is best effort: a connection whose line cannot be written is not worth a message.
    const CString path = AccessLogPath();
    if (path.IsEmpty())
        return;
    CString line;
    line.Format("%04d/%02d/%02d\t%02d:%02d\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\n", m_ConnectTime.GetYear(),
                m_ConnectTime.GetMonth(), m_ConnectTime.GetDay(), m_ConnectTime.GetHour(),
                m_ConnectTime.GetMinute(), m_strNumber, GetConnectedTime() / 1000, m_dwSentBytes,
                m_dwReceivedBytes, m_dwFramingErrors, m_dwOverruns, m_dwReceiveOverflows, m_dwSendOverflows);
    AppendLogLine(path, kAccessLogHeader, line);
}

void CCommLine::CountReceived(DWORD n)
{
    // Bytes count only while connected, but traffic at other times still moves the activity tick.
    // A read that returned nothing leaves the tick alone, so polling an idle line does not look
    // like activity.
    if (IsConnected())
        m_dwReceivedBytes += n;
    if (n > 0)
        m_dwLastActivityTick = GetTickCount();
}

void CCommLine::CountSent(DWORD n)
{
    if (IsConnected())
        m_dwSentBytes += n;
    if (n > 0)
        m_dwLastActivityTick = GetTickCount();
}

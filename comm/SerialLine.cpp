/*
 * Drives a modem on a COM port through the Win32 communication calls. Open gets the handle,
 * Configure sets the port up and empties the receive state, and SetDtr then raises DTR; a
 * Configure that fails has already closed the port. Read serves a pushed-back byte first, then the
 * buffer, then the port, while WriteRaw goes straight to the port. Being connected is a flag apart
 * from the open handle, and SetConnected calls the connect and disconnect handlers just when that
 * flag really changes.
 */
#include "comm/SerialLine.h"

#include "app/QuilvexApp.h"
#include "comm/SendDataTrace.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

BOOL RtsFollowsDtr()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->RTSExplicitControl;
}

} // namespace

CSerialLine::CSerialLine(CCommStatistics* pStatistics) : CCommLine(pStatistics) {}

CSerialLine::~CSerialLine()
{
    ReportStatistics();
    if (IsOpen())
        Close();
}

BOOL CSerialLine::Open(const CString& port, DWORD rate)
{
    // A second open would keep the first handle, and with it the port, for the life of the line.
    if (IsOpen())
        Close();
    m_strDevice = port;
    m_bConnected = FALSE;
    m_hPort = CreateFile(port, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (m_hPort == INVALID_HANDLE_VALUE)
        return FALSE;
    if (!Configure(rate))
        return FALSE;
    SetDtr(TRUE);
    return TRUE;
}

BOOL CSerialLine::Configure(DWORD rate)
{
    SetupComm(m_hPort, kQueueSize, kQueueSize);
    // Reads return at once with what has arrived; writes have no time-out.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(m_hPort, &timeouts);
    if (!GetCommState(m_hPort, &m_dcb)) {
        Close();
        return FALSE;
    }
    if (rate > 0)
        m_dcb.BaudRate = rate;
    m_dcb.ByteSize = 8;
    m_dcb.Parity = NOPARITY;
    m_dcb.StopBits = ONESTOPBIT;
    m_dcb.fBinary = 1;
    m_dcb.fParity = 0;
    // Flow control is by RTS and CTS. XON/XOFF stays off below, so that the bytes 0x11 and 0x13
    // pass as data.
    m_dcb.fOutxCtsFlow = 1;
    m_dcb.fOutxDsrFlow = 0;
    m_dcb.fDtrControl = DTR_CONTROL_ENABLE;
    m_dcb.fDsrSensitivity = 0;
    m_dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    m_dcb.fTXContinueOnXoff = 0;
    m_dcb.fOutX = 0;
    m_dcb.fInX = 0;
    m_dcb.XonLim = 1024;
    m_dcb.XoffLim = 1024;
    m_dcb.fErrorChar = 0;
    m_dcb.fNull = 0;
    // After an error the port refuses reads and writes until ClearCommError is called, which is
    // why Read and WriteRaw call ClearErrors before they touch it.
    m_dcb.fAbortOnError = 1;
    if (!SetCommState(m_hPort, &m_dcb)) {
        Close();
        return FALSE;
    }
    SetCommMask(m_hPort, EV_RLSD);
    m_dwLastActivityTick = GetTickCount();
    // Bytes left from an earlier use of the port must not be delivered as data of the new one.
    m_nReceivePos = 0;
    m_nReceiveCount = 0;
    m_bHasUnreadByte = FALSE;
    return TRUE;
}

void CSerialLine::Close()
{
    if (IsOpen()) {
        SetDtr(FALSE);
        CloseHandle(m_hPort);
    }
    // Outside the test, so that the connected flag is dropped even when there is no port to close.
    SetConnected(FALSE);
    m_hPort = INVALID_HANDLE_VALUE;
}

DWORD CSerialLine::ClearErrors(COMSTAT* stat)
{
    DWORD errors = 0;
    if (!ClearCommError(m_hPort, &errors, stat))
        return 0;
    if (errors != 0 && IsConnected()) {
        if (errors & CE_FRAME)
            ++m_dwFramingErrors;
        if (errors & CE_OVERRUN)
            ++m_dwOverruns;
        if (errors & CE_RXOVER)
            ++m_dwReceiveOverflows;
        if (errors & CE_TXFULL)
            ++m_dwSendOverflows;
    }
    return errors;
}

int CSerialLine::TakeBuffered(BYTE* buf, int n)
{
    const int count = std::min(n, m_nReceiveCount);
    if (count > 0) {
        std::memcpy(buf, m_ReceiveBuffer + m_nReceivePos, size_t(count));
        m_nReceivePos += count;
        m_nReceiveCount -= count;
    }
    return count;
}

// Example: 100 bytes are asked for, one is pushed back and 30 are buffered. Those 31 empty the
// buffer, so the port is read; if it gives 500, 69 more are delivered and 431 stay from position
// 69 for the next call.
int CSerialLine::Read(BYTE* buf, int n)
{
    if (n <= 0)
        return 0;
    int done = 0;
    if (m_bHasUnreadByte) {
        buf[done++] = m_byUnread;
        m_bHasUnreadByte = FALSE;
    }
    done += TakeBuffered(buf + done, n - done);
    // At most one read of the port a call, so a flood of data never holds the caller.
    if (done < n && m_nReceiveCount == 0 && IsOpen()) {
        ClearErrors(nullptr);
        DWORD got = 0;
        if (!ReadFile(m_hPort, m_ReceiveBuffer, kReceiveBufferSize, &got, nullptr))
            got = 0;
        CountReceived(got);
        m_nReceivePos = 0;
        m_nReceiveCount = int(got);
        done += TakeBuffered(buf + done, n - done);
    }
    return done;
}

int CSerialLine::WriteRaw(const BYTE* buf, int n)
{
    if (n <= 0)
        return 0;
    ClearErrors(nullptr);
    CountSent(DWORD(n));
    // Traced before the write, so the record holds what was handed over even when the port takes
    // less.
    if (const CQuilvexApp* app = GetQuilvexApp(); app && app->TraceSendData)
        TraceSentData(buf, n);
    DWORD written = 0;
    if (!WriteFile(m_hPort, buf, DWORD(n), &written, nullptr))
        return 0;
    return int(written);
}

// There is room for one byte: a second one before the next Read replaces the first.
void CSerialLine::UnreadByte(BYTE b)
{
    m_byUnread = b;
    m_bHasUnreadByte = TRUE;
}

BOOL CSerialLine::IsOpen()
{
    return m_hPort != INVALID_HANDLE_VALUE;
}

BOOL CSerialLine::IsConnected()
{
    return IsOpen() && m_bConnected;
}

void CSerialLine::SetConnected(BOOL on)
{
    const BOOL was = m_bConnected;
    m_bConnected = on ? TRUE : FALSE;
    // OnDisconnected runs while the status text and the number are still set; on connecting, the
    // text is set before OnConnected runs.
    if (was && !m_bConnected) {
        OnDisconnected();
        m_strStatusText.Empty();
        m_strNumber.Empty();
    } else if (!was && m_bConnected) {
        m_strStatusText = "接続されています";
        OnConnected();
    }
}

// Blocks the caller for 1000 ms, or 1400 ms when RTS follows DTR (200 + 1000 + 200). The port
// stays open with DTR raised again, ready for another call.
void CSerialLine::HangUp()
{
    if (!IsOpen())
        return;
    SetDtr(FALSE);
    SetConnected(FALSE);
    Sleep(kHangUpDtrDropMs);
    SetDtr(TRUE);
}

void CSerialLine::SendBreak(DWORD ms)
{
    if (!IsOpen())
        return;
    SetCommBreak(m_hPort);
    Sleep(ms);
    ClearCommBreak(m_hPort);
}

void CSerialLine::SetWriteTimeout(DWORD ms)
{
    // SetCommTimeouts replaces the whole set, so the values that make reads return at once are
    // given again. ms is the total time for a write; 0 means no limit.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, ms};
    SetCommTimeouts(m_hPort, &timeouts);
}

void CSerialLine::SetDtr(BOOL on)
{
    EscapeCommFunction(m_hPort, on ? SETDTR : CLRDTR);
    if (RtsFollowsDtr()) {
        Sleep(kRtsDelayMs);
        EscapeCommFunction(m_hPort, on ? SETRTS : CLRRTS);
    }
}

#pragma once
// The line over a COM port with a modem. Reads never wait: each takes what has arrived, through a
// 1024-byte buffer. The TAPI line derives from it and works the port handle that TAPI hands out.
#include "comm/CommLine.h"
#include "platform/serial/WinComm.h"

class CSerialLine : public CCommLine {
public:
    explicit CSerialLine(CCommStatistics* pStatistics);
    ~CSerialLine() override;

    // Opens the port exclusively and configures it; rate 0 keeps the port's current rate. FALSE when
    // the port is missing, in use or refuses the settings (the caller shows its own message).
    BOOL Open(const CString& port, DWORD rate);
    BOOL Configure(DWORD rate);
    // Clears the port's error state; counts the errors while connected. Returns the error bits.
    DWORD ClearErrors(COMSTAT* stat);
    void SetDtr(BOOL on);

    void Close() override;
    int Read(BYTE* buf, int n) override;
    int WriteRaw(const BYTE* buf, int n) override;
    void UnreadByte(BYTE b) override;
    BOOL IsOpen() override;
    BOOL IsConnected() override;
    void SetConnected(BOOL on) override;
    void HangUp() override;
    void SendBreak(DWORD ms) override;
    void SetWriteTimeout(DWORD ms) override;

    static constexpr DWORD kQueueSize = 8192;
    static constexpr int kReceiveBufferSize = 1024;
    // The modem drops the call on a DTR drop this long.
    static constexpr DWORD kHangUpDtrDropMs = 1000;
    // Modems that want RTS to follow DTR need it to lag behind.
    static constexpr DWORD kRtsDelayMs = 200;

protected:
    HANDLE m_hPort = INVALID_HANDLE_VALUE;
    DCB m_dcb;
    BOOL m_bConnected = FALSE;
    BOOL m_bHasUnreadByte = FALSE;
    BYTE m_byUnread = 0;
    BYTE m_ReceiveBuffer[kReceiveBufferSize] = {};
    int m_nReceivePos = 0;   // the next byte to deliver
    int m_nReceiveCount = 0; // bytes still to deliver

private:
    int TakeBuffered(BYTE* buf, int n);
};

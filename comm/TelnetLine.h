#pragma once
// The line of the telnet access methods: optionally a dial-up networking connection first, then a
// TCP connection to the telnet host through the telnet socket. The telnet dialler brings it up by
// polling; then it serves the pump and the send path like every line.
#include "comm/CommLine.h"
#include "comm/RasApi.h"

#include <memory>

class CTelnetSocket;
class CWnd;

class CTelnetLine : public CCommLine {
public:
    explicit CTelnetLine(CCommStatistics* pStatistics);
    ~CTelnetLine() override;

    void Close() override { HangUp(); }
    int Read(BYTE* buf, int n) override;
    int WriteRaw(const BYTE* buf, int n) override;
    int Write(const BYTE* buf, int n) override { return WriteRaw(buf, n); }
    void UnreadByte(BYTE b) override;
    BOOL IsOpen() override { return m_bOpen; }
    BOOL IsConnected() override;
    void SetConnected(BOOL) override {}
    void HangUp() override;
    void SendBreak(DWORD ms) override;
    void SetWriteTimeout(DWORD) override {}
    CString GetDescription() override;
    BOOL IsTelnet() override { return TRUE; }
    BOOL IsServiceGateway() override;
    void EnterBinaryMode() override;
    void LeaveBinaryMode() override;
    void SetPrioritySend(BOOL on) override { m_bPrioritySend = on; }

    void Dial(BOOL useDialUp, const char* entry, const char* user, const char* password,
              const char* phoneNumber, const char* displayNumber, const char* host, const char* port,
              CWnd* notifyWindow);
    // One step of the attempt; TRUE when it has ended (*connected 1 on success, else 0 and the
    // reason in *message when one is known).
    BOOL PollConnect(int* connected, CString* message);
    void Reconnect();
    void OnRasDialEvent(UINT message, UINT state, DWORD error, DWORD extendedError);

    int GetState() const { return m_nState; }
    CTelnetSocket* GetSocket() const { return m_pSocket.get(); }

private:
    BOOL PollDialUpEnded(CString* message);
    BOOL PollStartSocket(CString* message);
    BOOL PollSocketConnecting(int* connected, CString* message);
    void DropSocket();

    std::unique_ptr<CTelnetSocket> m_pSocket;
    BOOL m_bUnread = FALSE;
    BYTE m_bUnreadByte = 0;
    BOOL m_bOpen = FALSE;
    BOOL m_bUseDialUp = FALSE;
    CString m_strEntry;
    CString m_strUser;
    CString m_strPassword;
    CString m_strHost;
    CString m_strPortText;
    UINT m_nPort = 0;
    CString m_strPhoneNumber;
    BOOL m_bPrioritySend = FALSE;
    HRASCONN m_hConnection = nullptr;
    const char* m_pszStatus = nullptr;
    BOOL m_bDialUpFinished = FALSE;
    DWORD m_dwDialUpError = 0;
    BOOL m_bDialUpConnected = FALSE;
    BOOL m_bTelnetConnected = FALSE;
    int m_nState = 0;
};

// The reason text of a dial-up networking error code, "" for a code without one.
const char* DialUpErrorReason(DWORD code);

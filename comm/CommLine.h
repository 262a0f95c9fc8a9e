#pragma once
// The communication line the program talks to the host through: a COM-port modem, a TAPI modem or a
// telnet connection. The base keeps the connection statistics and appends one line per connection
// to ACCESS.LOG.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"

// The figures of the last connection; the application owns one.
class CCommStatistics : public CObject {
public:
    DWORD m_dwConnectedTime = 0; // milliseconds
    DWORD m_dwReceivedBytes = 0;
    DWORD m_dwSentBytes = 0;
    DWORD m_dwFramingErrors = 0;
    DWORD m_dwOverruns = 0;
    DWORD m_dwReceiveOverflows = 0;
    DWORD m_dwSendOverflows = 0;
    DWORD m_dwNotifications = 0;
};

class CCommLine : public CObject {
public:
    explicit CCommLine(CCommStatistics* pStatistics);
    ~CCommLine() override = default; // each line reports and closes in its own destructor

    virtual void Close() = 0;
    // Returns at once with 0..n bytes; a pushed-back byte comes first.
    virtual int Read(BYTE* buf, int n) = 0;
    virtual int WriteRaw(const BYTE* buf, int n) = 0;
    virtual int Write(const BYTE* buf, int n) { return WriteRaw(buf, n); }
    virtual void UnreadByte(BYTE b) = 0;
    virtual BOOL IsOpen() = 0;
    virtual BOOL IsConnected() = 0;
    virtual void SetConnected(BOOL on) = 0;
    virtual void HangUp() = 0;
    virtual void SendBreak(DWORD ms) = 0;
    virtual void SetWriteTimeout(DWORD ms) = 0;
    virtual CString GetDescription();
    // While not connected the current tick, so that a no-traffic time-out never fires then.
    virtual DWORD GetLastActivityTick();
    virtual DWORD GetConnectedTime();
    virtual void ReportStatistics();
    virtual BOOL IsTelnet() { return FALSE; }
    virtual BOOL IsServiceGateway() { return FALSE; }
    virtual void EnterBinaryMode() {}
    virtual void LeaveBinaryMode() {}
    virtual BOOL IsSettled() { return m_bSettled; }
    virtual void SetPrioritySend(BOOL /*on*/) {}
    virtual void OnConnected();
    virtual void OnDisconnected();

    const CString& GetNumber() const { return m_strNumber; }
    void SetNumber(const char* number) { m_strNumber = number; }
    // What the line is doing, shown between the device and the number in its description.
    void SetStatusText(const char* text) { m_strStatusText = text; }
    const CString& GetDevice() const { return m_strDevice; }

protected:
    // For the lines' Read and WriteRaw: count while connected, and note the activity.
    void CountReceived(DWORD n);
    void CountSent(DWORD n);

    CCommStatistics* m_pStatistics;
    DWORD m_dwConnectTick = 0;
    DWORD m_dwAccumulatedTime = 0;
    DWORD m_dwLastActivityTick = 0;
    DWORD m_dwReceivedBytes = 0;
    DWORD m_dwSentBytes = 0;
    DWORD m_dwFramingErrors = 0;
    DWORD m_dwOverruns = 0;
    DWORD m_dwReceiveOverflows = 0;
    DWORD m_dwSendOverflows = 0;
    CTime m_ConnectTime;
    DWORD m_dwNotifications = 0;
    BOOL m_bConnectedForStatistics = FALSE;
    BOOL m_bSettled = TRUE;
    CString m_strNumber;
    CString m_strDevice;
    CString m_strStatusText;
};

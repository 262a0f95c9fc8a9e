#pragma once
// The TCP side of the telnet line: connects to the host, answers its option negotiation, doubles
// and undoubles IAC, keeps a normal and a priority send queue and a receive buffer, and tells the
// terminal view when data has come. TELNET.DAT tunes it and TELNET.LOG traces it.
#include "core/ShareFile.h"
#include "comm/RingBuffer.h"
#include "platform/base/Collections.h"
#include "platform/sockets/AsyncSocket.h"

#include <memory>

class CTelnetSocket : public CAsyncSocket {
public:
    enum : BYTE {
        IAC = 0xFF,
        DONT = 0xFE,
        DO = 0xFD,
        WONT = 0xFC,
        WILL = 0xFB,
        SB = 0xFA,
        BRK = 0xF3,
        SE = 0xF0,
        TRANSMIT_BINARY = 0,
        ECHO = 1,
        SUPPRESS_GO_AHEAD = 3,
    };

    CTelnetSocket();
    ~CTelnetSocket() override;

    BOOL Connect(const char* host, UINT port);
    // Received data after the telnet filter.
    int ReadData(BYTE* buf, int n);
    // Queues data, every 0xFF doubled; returns how many of the caller's bytes were queued (a
    // doubled 0xFF goes in whole or not at all; nothing is queued before the connection stands).
    int Write(const BYTE* data, int len, BOOL priority);
    void EnterBinary();
    void LeaveBinary();
    void SendBreak();

    BOOL m_bConnected = FALSE;
    BOOL m_bFailed = FALSE;
    CString m_strError;

    // For tests and the trace: the negotiation state.
    BOOL WeSendBinary() const { return m_bWeSendBinary; }
    BOOL PeerSendsBinary() const { return m_bPeerSendsBinary; }
    int GetLogLevel() const { return m_nLogLevel; }
    // The telnet filter alone: input bytes in, data out; replies are queued.
    int Filter(const BYTE* in, int n, BYTE* out);

protected:
    void OnConnect(int nErrorCode) override;
    void OnSend(int nErrorCode) override;
    void OnReceive(int nErrorCode) override;
    void OnClose(int nErrorCode) override;
    void OnOutOfBandData(int nErrorCode) override;

private:
    // The run of plain data at in, as the state machine would take it; the count taken.
    int FilterData(const BYTE* in, int n, BYTE* out, int& produced);
    // One byte through the whole state machine: commands, options, subnegotiations.
    void FilterByte(BYTE c, BYTE* out, int& produced);

    void ReadSettings();
    void OpenLog();
    void SendCommand(BYTE command, BYTE option);
    void Queue(CRingBuffer& queue, CRingBuffer& marks, const BYTE* bytes, int n, bool masked);
    void Flush();
    bool FlushQueue(CRingBuffer& queue, CRingBuffer& marks, const char* successTag, const char* errorTag);
    void Receive();
    void Answer(BYTE command, BYTE option);
    void SetError(const char* step, int code);
    // marks: one byte per data byte, non-zero where the byte must not be shown.
    void Trace(const char* tag, int value, const BYTE* data = nullptr, int length = 0,
               const BYTE* marks = nullptr);

    BOOL m_bWritable = FALSE;
    BOOL m_bReceiveHeld = FALSE;
    std::unique_ptr<CRingBuffer> m_pNormalQueue;
    std::unique_ptr<CRingBuffer> m_pPriorityQueue;
    std::unique_ptr<CRingBuffer> m_pReceiveBuffer;
    // Which queued bytes were written while the sent-data trace was suspended (a password).
    std::unique_ptr<CRingBuffer> m_pNormalMarks;
    std::unique_ptr<CRingBuffer> m_pPriorityMarks;
    BOOL m_bHostHasSent = FALSE;
    BOOL m_bWeSendBinary = FALSE;
    BOOL m_bPeerSendsBinary = FALSE;
    BOOL m_bSavedWeSendBinary = FALSE;
    BOOL m_bSavedPeerSendsBinary = FALSE;
    int m_nLogLevel = 0;
    int m_nWait = 0;
    CByteArray m_sendBytes;
    BOOL m_bDontRoute = FALSE;
    BOOL m_bOutOfBand = FALSE;
    CTextFile m_logFile;
    BOOL m_bLogOpen = FALSE;
    BOOL m_bIacSeen = FALSE;
    BOOL m_bInSubnegotiation = FALSE;
    BYTE m_bPendingCommand = 0;
};

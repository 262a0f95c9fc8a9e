#pragma once
// The link layer of B Plus: framing, quoting and checking of packets, the shared sequence number,
// the window of two unacknowledged packets, and the control signals ACK, NAK, ENQ and WAIT. It
// knows nothing of files: every accepted packet goes to the engine's current state.
#include "comm/CheckValue.h"
#include "platform/base/CObject.h"
#include <memory>

class CBPlus;

class CBPlusLink : public CObject {
public:
    static constexpr BYTE ETX = 0x03;
    static constexpr BYTE ENQ = 0x05;
    static constexpr BYTE DLE = 0x10;
    static constexpr BYTE NAK = 0x15;
    // Sequence digit, type letter and up to 1024 data bytes.
    static constexpr int kMaxPacket = 1026;
    // The longest silence before ENQ ENQ, and how many such rounds before the state's time-out; as
    // many resends of what the host keeps refusing end the transfer the same way.
    static constexpr DWORD kSilenceMs = 10000;
    static constexpr int kSilenceRounds = 10;

    explicit CBPlusLink(CBPlus* engine);
    ~CBPlusLink() override;

    // Feeds every byte the line has ready to the receive machine, then applies the silence rule;
    // returns the engine's running flag.
    BOOL Poll();
    void SendPacket(const BYTE* head, int headLength, const BYTE* body = nullptr, int bodyLength = 0);
    void SendAck();
    void SendNak();
    void SendEnq();
    void SendByte(BYTE b);
    // 1 switches to the CRC; any other value keeps the current check value.
    void SetCheckMethod(int method);
    // The 8-byte quote map of the transport parameters: both it and the table end as the union.
    void MergeQuoteSet(BYTE set[8]);
    // Answers the host's ENQs with WAIT during a long step; FALSE (the byte pushed back) when
    // anything else arrives.
    BOOL KeepHostWait();

    int GetPendingCount() const { return m_nPendingCount; }
    int GetWindowSize() const { return m_nWindowSize; }
    void SetWindowSize(int size) { m_nWindowSize = size; }
    BOOL IsQuoted(BYTE b) const { return m_quoteSet[b]; }

private:
    using RxState = void (CBPlusLink::*)(BYTE);

    void rNone(BYTE b);
    void rDLESeen(BYTE b);
    void rPacket(BYTE b);
    void rPacketDLESeen(BYTE b);
    void rCheck(BYTE b);
    void rCheckDLESeen(BYTE b);
    void r2DLESeen(BYTE b);
    void r3DLESeen(BYTE b);

    void StoreReceived(BYTE b);
    void StoreCheckByte(BYTE b);
    void ProcessPacket();
    void DispatchPacket();
    void OnAck(BYTE digit);
    void Resend();
    void FrameWindow(int slot);
    void TransmitWindow(int slot);
    void TraceDump(const BYTE* data, int length);
    void PutQuoted(BYTE*& out, BYTE b) const;
    void Write(const BYTE* data, int length);
    void AddQuoteSetting(const char* text);

    CBPlus* m_pEngine;
    BYTE m_rxBuffer[kMaxPacket] = {};
    int m_nRxLength = 0;
    BOOL m_bRxOverflow = FALSE; // the packet being received was longer than the buffer
    BYTE m_rxCheck[2] = {};
    int m_nRxCheckCount = 0;
    std::unique_ptr<CCheckValue> m_pCheck;
    BYTE m_window[2][kMaxPacket] = {};
    int m_nWindowLength[2] = {};
    int m_nPendingCount = 0;
    int m_nHead = 0;
    int m_nWindowSize = 1;
    int m_nResendPending = 0;
    int m_nNakHold = 0;
    int m_nTimeoutCount = 0;
    int m_nResendCount = 0; // resends since an ACK last freed a packet
    // Each window's packet as framed when first sent: DLE 'B', every body byte quoted, ETX, two
    // check bytes quoted.
    BYTE m_txFrame[2][2 + 2 * kMaxPacket + 1 + 2 * 2] = {};
    int m_nFrameLength[2] = {};
    int m_nLastSeq = 0;
    DWORD m_dwLastTick = 0;
    BOOL m_quoteSet[256] = {};
    RxState m_rxState = &CBPlusLink::rNone;
};

// The wire form of one quoted byte: DLE and b + 0x40 for 0x00-0x1F, DLE and b - 0x20 for 0x80-0x9F.
BYTE QuoteByte(BYTE b);
// The byte that follows a DLE inside a packet stands for this one.
BYTE UnquoteByte(BYTE x);

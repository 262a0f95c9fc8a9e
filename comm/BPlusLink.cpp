/*
 * Turns the byte stream of the line into packets for the engine's current state, and the state's
 * packets into frames. Poll feeds each byte to the function m_rxState points to; a finished packet
 * goes through ProcessPacket, which checks it and calls the matching handler. Outgoing packets
 * wait in a ring of two slots until OnAck frees them and invites the state to send more. Both
 * directions draw on one sequence number, m_nLastSeq. Handlers may stop the session, so m_bRunning
 * is tested again before work goes on after them.
 */
#include "comm/BPlusLink.h"

#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "comm/BPlus.h"
#include "comm/CommLine.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstring>

// Valid only for 0x00-0x1F and 0x80-0x9F, which become 0x40-0x5F and 0x60-0x7F: 0x03 is sent as
// 0x43 and 0x91 as 0x71. The two results never overlap, so UnquoteByte can tell them apart by
// value alone.
BYTE QuoteByte(BYTE b)
{
    return BYTE(b <= 0x1F ? b + 0x40 : b - 0x20);
}

BYTE UnquoteByte(BYTE x)
{
    return BYTE(x <= 0x5F ? x - 0x40 : x + 0x20);
}

namespace {
BOOL IsQuotable(unsigned v)
{
    return v <= 0x1F || (v >= 0x80 && v <= 0x9F);
}

} // namespace

CBPlusLink::CBPlusLink(CBPlus* engine) : m_pEngine(engine), m_pCheck(std::make_unique<CChecksum8>())
{
    // ETX, ENQ, DLE, XON, XOFF and NAK. ETX and DLE have to be in the set, since rPacket takes a
    // bare one for the end of the data or for a quote. The setting and MergeQuoteSet can add bytes
    // but never remove one.
    for (BYTE b : {0x03, 0x05, 0x10, 0x11, 0x13, 0x15})
        m_quoteSet[b] = TRUE;
    if (CQuilvexApp* app = GetQuilvexApp())
        AddQuoteSetting(app->BPlusQuote);
    m_dwLastTick = GetTickCount();
}

CBPlusLink::~CBPlusLink() = default;

// Hexadecimal values, each followed by one separator character; blanks and tabs before a value are
// skipped. Only values that quoting can carry are taken.
void CBPlusLink::AddQuoteSetting(const char* text)
{
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        unsigned value = 0;
        // The value sticks at 0xFFFF instead of wrapping, so an overlong number cannot come out as
        // a small quotable one.
        for (int d; (d = HexDigitValue(*p)) >= 0; ++p)
            value = std::min(value * 16 + unsigned(d), 0xFFFFu);
        if (IsQuotable(value))
            m_quoteSet[value] = TRUE;
        if (*p)
            ++p;
    }
}

// Handles everything the line has ready, then applies the silence rule. The result is m_bRunning,
// which a lost connection clears before the next read.
BOOL CBPlusLink::Poll()
{
    for (;;) {
        CCommLine* line = m_pEngine->GetLine();
        if (!line->IsConnected())
            m_pEngine->m_bRunning = FALSE;
        if (!m_pEngine->m_bRunning)
            break;
        BYTE b = 0;
        if (line->Read(&b, 1) != 1)
            break;
        m_nTimeoutCount = 0;
        m_dwLastTick = GetTickCount();
        (this->*m_rxState)(b);
    }
    if (m_pEngine->m_bRunning && m_pEngine->m_bProtocolTimeout &&
        GetTickCount() - m_dwLastTick > kSilenceMs) {
        // A half-received packet is given up, so that the host's answer to the ENQ is read from a
        // fresh start. The ENQ itself restarts the clock through Write, which gives the host a
        // full interval for each round.
        m_rxState = &CBPlusLink::rNone;
        if (++m_nTimeoutCount <= kSilenceRounds)
            SendEnq();
        else
            m_pEngine->GetState()->OnTimeout();
    }
    return m_pEngine->m_bRunning;
}

// Sending restarts the silence clock too, so silence is counted from the last byte in either
// direction.
void CBPlusLink::Write(const BYTE* data, int length)
{
    m_pEngine->GetLine()->WriteRaw(data, length);
    m_dwLastTick = GetTickCount();
}

void CBPlusLink::SendByte(BYTE b)
{
    Write(&b, 1);
}

void CBPlusLink::SendAck()
{
    m_pEngine->Trace("Sending ACK %d\n", m_nLastSeq);
    const BYTE ack[2] = {DLE, BYTE('0' + m_nLastSeq)};
    Write(ack, 2);
}

// After a NAK two ENQs must reach rNone before another can go out. The errors that the rest of a
// damaged packet causes meanwhile are neither answered nor counted as retries.
void CBPlusLink::SendNak()
{
    if (m_nNakHold != 0) {
        m_pEngine->TraceRaw("*NOTE* NAK not sent.\n");
        return;
    }
    m_pEngine->CountRetry();
    m_pEngine->Trace("Sending NAK\n");
    SendByte(NAK);
    m_nNakHold = 2;
}

void CBPlusLink::SendEnq()
{
    m_pEngine->Trace("Sending ENQ\n");
    const BYTE enq[2] = {ENQ, ENQ};
    Write(enq, 2);
    // Each of the two ENQs asks for an ACK of its own; OnAck resends at the second one, when the
    // host's position is known.
    m_nResendPending = 1;
}

// Replaces the check for both directions. It belongs between packets, because the new object knows
// nothing of bytes already counted. Any method other than 1 leaves the present check in place.
void CBPlusLink::SetCheckMethod(int method)
{
    if (method == 1)
        m_pCheck = std::make_unique<CCrc16>();
}

// Joins the host's set with ours in both m_quoteSet and the caller's array. The first four bytes
// cover 0x00-0x1F and the last four 0x80-0x9F, highest bit first: 0x11 is bit 0x40 of byte 2, and
// 0x91 is bit 0x40 of byte 6.
void CBPlusLink::MergeQuoteSet(BYTE set[8])
{
    for (unsigned v = 0; v < 256; ++v) {
        if (!IsQuotable(v))
            continue;
        const unsigned index = v <= 0x1F ? v / 8 : 4 + (v - 0x80) / 8;
        const BYTE bit = BYTE(0x80 >> (v % 8));
        if (set[index] & bit)
            m_quoteSet[v] = TRUE;
        if (m_quoteSet[v])
            set[index] |= bit;
    }
}

// Answers waiting ENQs with WAIT, outside the receive machine, for use during work that keeps Poll
// from running. Another byte is put back for Poll to read, and FALSE tells the caller that the
// host has sent something else.
BOOL CBPlusLink::KeepHostWait()
{
    CCommLine* line = m_pEngine->GetLine();
    BYTE b = 0;
    while (line->Read(&b, 1) == 1) {
        if (b != ENQ) {
            m_pEngine->Trace("*ERR* Received unkown data in KeepHostWait\n");
            line->UnreadByte(b);
            return FALSE;
        }
        m_pEngine->Trace("ENQ Received: sending WAIT\n");
        const BYTE wait[2] = {DLE, ';'};
        Write(wait, 2);
    }
    return TRUE;
}

// The caller must have a free slot: with two packets pending, the slot computed here is that of
// the oldest one, still needed for a resend. Data that does not fit in kMaxPacket is cut.
void CBPlusLink::SendPacket(const BYTE* head, int headLength, const BYTE* body, int bodyLength)
{
    const int slot = (m_nHead + m_nPendingCount) % 2;
    BYTE* out = m_window[slot];
    int n = 0;
    // m_nLastSeq moves only when an ACK arrives, so the pending packets are added. With 8
    // acknowledged and one pending, the next digit is (8 + 1 + 1) % 10 = 0.
    out[n++] = BYTE('0' + (m_nLastSeq + m_nPendingCount + 1) % 10);
    headLength = std::clamp(headLength, 0, kMaxPacket - n);
    std::memcpy(out + n, head, size_t(headLength));
    n += headLength;
    bodyLength = std::clamp(bodyLength, 0, kMaxPacket - n);
    if (bodyLength)
        std::memcpy(out + n, body, size_t(bodyLength));
    n += bodyLength;
    m_nWindowLength[slot] = n;
    ++m_nPendingCount;
    m_pEngine->TraceRaw("Window %d being used\n", slot);
    FrameWindow(slot);
    TransmitWindow(slot);
}

void CBPlusLink::PutQuoted(BYTE*& out, BYTE b) const
{
    if (m_quoteSet[b]) {
        *out++ = DLE;
        *out++ = QuoteByte(b);
    } else {
        *out++ = b;
    }
}

// The frame keeps the check value in force when the packet was first sent: a resend must be the same
// packet, and the answer to the transport parameters goes out with the checksum although the CRC
// takes over right after it.
void CBPlusLink::FrameWindow(int slot)
{
    const BYTE* data = m_window[slot];
    const int length = m_nWindowLength[slot];
    BYTE* out = m_txFrame[slot];
    *out++ = DLE;
    *out++ = 'B';
    m_pCheck->Reset();
    // The check runs over the unquoted bytes and the ETX, but not over the DLE 'B' in front; the
    // receiving side counts the same way.
    for (int i = 0; i < length; ++i) {
        PutQuoted(out, data[i]);
        m_pCheck->Update(data[i]);
    }
    *out++ = ETX;
    m_pCheck->Update(ETX);
    BYTE check[2] = {};
    m_pCheck->StoreReversed(check);
    // Check bytes can take any value, so they are quoted like data.
    for (int i = 0; i < m_pCheck->GetSize(); ++i)
        PutQuoted(out, check[i]);
    m_nFrameLength[slot] = int(out - m_txFrame[slot]);
}

void CBPlusLink::TransmitWindow(int slot)
{
    if (m_pEngine->IsTracing()) {
        m_pEngine->Trace("Sending packet: %d bytes", m_nWindowLength[slot]);
        TraceDump(m_window[slot], m_nWindowLength[slot]);
    }
    Write(m_txFrame[slot], m_nFrameLength[slot]);
}

void CBPlusLink::TraceDump(const BYTE* data, int length)
{
    // At most three rows of 16 bytes. The newline before the first row also ends the caller's
    // heading, which has none.
    const int shown = std::min(length, 48);
    for (int i = 0; i < shown; ++i) {
        if (i % 16 == 0)
            m_pEngine->TraceRaw("\n");
        m_pEngine->TraceRaw("%02X ", data[i]);
    }
    m_pEngine->TraceRaw("\n");
}

void CBPlusLink::Resend()
{
    if (m_nPendingCount == 0)
        return;
    // Nothing time-limits a line that keeps talking (over telnet not even the silence rule): a packet
    // the host refuses again and again ends the transfer as a silent host does.
    if (++m_nResendCount > kSilenceRounds) {
        m_pEngine->Trace("*ERR* Too many resends: giving up\n");
        m_pEngine->GetState()->OnTimeout();
        return;
    }
    // Everything still pending goes out again, oldest first, from the stored frames.
    for (int i = 0; i < m_nPendingCount; ++i) {
        m_pEngine->TraceRaw("*NOTE* Resending...\n");
        TransmitWindow((m_nHead + i) % 2);
    }
}

// ---- Receive machine: one byte at a time ----

void CBPlusLink::rNone(BYTE b)
{
    // An abort is taken only between packets, when a byte arrives and no NAK is being held. If the
    // state keeps the session running, the byte is then handled as usual.
    if (m_nNakHold == 0 && m_pEngine->IsAbortRequested()) {
        m_pEngine->GetState()->OnAbort();
        if (!m_pEngine->m_bRunning)
            return;
    }
    switch (b) {
    case ETX:
        m_pEngine->Trace("*ERR* Unexpected ETX received\n");
        SendNak();
        break;
    case ENQ:
        m_pEngine->Trace("ENQ received\n");
        m_nNakHold = std::max(m_nNakHold - 1, 0);
        SendAck();
        break;
    case DLE:
        m_nRxLength = 0;
        m_bRxOverflow = FALSE;
        m_rxState = &CBPlusLink::rDLESeen;
        break;
    case NAK:
        m_pEngine->Trace("NAK received\n");
        // A NAK does not say which packet was lost, so nothing is resent yet: the ACKs to this
        // enquiry first show what the host has.
        SendEnq();
        m_pEngine->CountRetry();
        break;
    default:
        m_pEngine->Trace("*ERR* rNone: Unexpected byte %02X received\n", b);
        break;
    }
}

void CBPlusLink::rDLESeen(BYTE b)
{
    // Set first, so that the branches that need no further bytes end back in rNone.
    m_rxState = &CBPlusLink::rNone;
    if (b == DLE) {
        m_pEngine->Trace("DLE DLE received\n");
        m_rxState = &CBPlusLink::r2DLESeen;
    } else if (b >= '0' && b <= '9') {
        m_pEngine->Trace("ACK %c received\n", char(b));
        OnAck(b);
    } else if (b == ';') {
        // WAIT needs no answer; its bytes have already restarted the silence clock in Poll.
        m_pEngine->Trace("WAIT Received.\n");
    } else if (b == 'B') {
        m_pCheck->Reset();
        m_rxState = &CBPlusLink::rPacket;
    } else {
        m_pEngine->Trace("*ERR* rDLESeen: Unexpected byte %02X received.\n", b);
    }
}

void CBPlusLink::StoreReceived(BYTE b)
{
    // Bytes beyond the buffer are dropped but reading goes on, so the machine still finds the ETX
    // and stays in step with the frame.
    if (m_nRxLength == kMaxPacket) {
        m_pEngine->Trace("*ERR* Receive Buffer Overflow\n");
        m_bRxOverflow = TRUE;
    } else {
        m_rxBuffer[m_nRxLength++] = b;
    }
    m_pCheck->Update(b);
}

void CBPlusLink::rPacket(BYTE b)
{
    // Only a bare ETX ends the data, since one inside the data arrives as DLE and 0x43.
    if (b == ETX) {
        m_pCheck->Update(ETX);
        m_nRxCheckCount = 0;
        m_rxState = &CBPlusLink::rCheck;
    } else if (b == DLE) {
        m_rxState = &CBPlusLink::rPacketDLESeen;
    } else {
        StoreReceived(b);
    }
}

void CBPlusLink::rPacketDLESeen(BYTE b)
{
    StoreReceived(UnquoteByte(b));
    m_rxState = &CBPlusLink::rPacket;
}

void CBPlusLink::StoreCheckByte(BYTE b)
{
    m_rxCheck[m_nRxCheckCount++] = b;
    if (m_nRxCheckCount >= m_pCheck->GetSize()) {
        // The machine is put back before the packet is handled, so it is ready for the next frame
        // whatever the handler does.
        m_rxState = &CBPlusLink::rNone;
        ProcessPacket();
    } else {
        m_rxState = &CBPlusLink::rCheck;
    }
}

void CBPlusLink::rCheck(BYTE b)
{
    if (b == DLE)
        m_rxState = &CBPlusLink::rCheckDLESeen;
    else
        StoreCheckByte(b);
}

void CBPlusLink::rCheckDLESeen(BYTE b)
{
    StoreCheckByte(UnquoteByte(b));
}

void CBPlusLink::r2DLESeen(BYTE b)
{
    if (b == DLE) {
        m_pEngine->Trace("DLE DLE DLE received\n");
        m_rxState = &CBPlusLink::r3DLESeen;
    } else {
        m_pEngine->Trace("*ERR* r2DLESeen: Unexpected byte %02X received\n", b);
        m_rxState = &CBPlusLink::rNone;
    }
}

void CBPlusLink::r3DLESeen(BYTE b)
{
    if (b == DLE) {
        m_pEngine->Trace("DLE DLE DLE DLE received\n");
        // Four DLEs in a row end the session without asking the state; Poll sees the flag and
        // returns FALSE. A different byte breaks the run and is dropped.
        m_pEngine->m_bRunning = FALSE;
    } else {
        m_pEngine->Trace("*ERR* r3DLESeen: Unexpected byte %02X received\n", b);
        m_rxState = &CBPlusLink::rNone;
    }
}

void CBPlusLink::ProcessPacket()
{
    if (m_pEngine->IsTracing()) {
        m_pEngine->Trace("Packet Received: %d bytes", m_nRxLength);
        TraceDump(m_rxBuffer, m_nRxLength);
    }
    // A packet without a type letter carries nothing a state could take.
    if (m_nRxLength < 2) {
        m_pEngine->TraceRaw("*ERR* Check value error\n");
        SendNak();
        return;
    }
    const BYTE digit = m_rxBuffer[0];
    const BOOL isDigit = digit >= '0' && digit <= '9';
    // A failure packet is taken whatever its sequence digit, but still has to pass the check
    // value.
    if (m_rxBuffer[1] != 'F') {
        // A repeat of the last packet means that our ACK may have been lost: it is acknowledged
        // again but not delivered, or its data would count twice.
        if (digit == '0' + m_nLastSeq) {
            m_pEngine->TraceRaw("*NOTE* re-received packet %c\n", char(digit));
            SendAck();
            return;
        }
        // The digit wraps, so after 9 comes 0.
        const char expected = char('0' + (m_nLastSeq + 1) % 10);
        if (digit != BYTE(expected)) {
            m_pEngine->TraceRaw("*ERR* sequence error: received %c expected %c\n", char(digit), expected);
            SendNak();
            return;
        }
    }
    // A cut packet would pass its check (the dropped tail counts in it too), and a state would take
    // its head for the whole: it is refused as a bad check.
    if (m_bRxOverflow || !m_pCheck->CompareReversed(m_rxCheck)) {
        m_pEngine->TraceRaw("*ERR* Check value error\n");
        SendNak();
        return;
    }
    const int previousSeq = m_nLastSeq;
    // The number is taken over before the handler runs, because the handler answers with SendAck
    // or SendPacket and both build on it. No ACK is sent here after a delivery.
    if (isDigit)
        m_nLastSeq = digit - '0';
    const BYTE type = m_rxBuffer[1];
    // The pointer stays good even if the handler changes the state, as the engine keeps the old
    // one until the link has returned.
    CBPState* state = m_pEngine->GetState();
    const BYTE* data = m_rxBuffer + 2;
    const int length = m_nRxLength - 2;
    switch (type) {
    case '+':
        state->OnTransportParameters(data, length);
        return;
    case 'F':
        state->OnFailure(data, length);
        return;
    case 'N':
        state->OnData(data, length);
        return;
    case 'T':
        if (length >= 1) {
            switch (data[0]) {
            case 'C':
                state->OnTransferComplete(data + 1, length - 1);
                return;
            case 'D':
                state->OnDownload(data + 1, length - 1);
                return;
            case 'I':
                state->OnFileInformation(data + 1, length - 1);
                return;
            case 'U':
                state->OnUpload(data + 1, length - 1);
                return;
            case 'f':
                state->OnResumeFailure(data + 1, length - 1);
                return;
            case 'r':
                state->OnResume(data + 1, length - 1);
                return;
            case 'u':
                state->OnUploadResume(data + 1, length - 1);
                return;
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    // No handler took the packet, so its number is given back; otherwise a resend of it would pass
    // for a repeat and be acknowledged.
    m_nLastSeq = previousSeq;
    SendNak();
}

void CBPlusLink::OnAck(BYTE digit)
{
    int freed = 0;
    // An ACK also covers the packets before the one it names: with 4 and 5 pending, ACK 5 frees
    // both, while ACK 4 frees one and moves m_nHead to the slot of 5.
    for (int i = 0; i < m_nPendingCount; ++i) {
        if (m_window[(m_nHead + i) % 2][0] == digit) {
            freed = i + 1;
            break;
        }
    }
    if (freed == 0)
        m_pEngine->TraceRaw("*ERR* Nothing to do with this ACK\n");
    m_pEngine->TraceRaw("Freed %d buffer(s)\n", freed);
    m_nPendingCount -= freed;
    m_nHead = (m_nHead + freed) % 2;
    // Progress clears the count, so only resends without an accepted packet between them lead to
    // giving up.
    if (freed != 0)
        m_nResendCount = 0;
    // After an enquiry the first ACK only moves the flag on. The second resends what neither ACK
    // has freed, and Resend may end the session through OnTimeout.
    if (m_nResendPending == 1) {
        m_pEngine->TraceRaw("*NOTE* Resend pending...  waiting for another ACK\n");
        m_nResendPending = 2;
    } else if (m_nResendPending == 2) {
        m_nResendPending = 0;
        Resend();
        if (!m_pEngine->m_bRunning)
            return;
    }
    // An ACK that names no pending packet is an old answer to an enquiry that crossed packets in
    // flight: taking its digit would set the sequence back and refuse every packet after it.
    if (freed != 0)
        m_nLastSeq = digit - '0';
    // Also reached by an ACK that freed nothing while nothing was pending, so OnAllAcknowledged
    // may be called more than once. It comes after m_nLastSeq is updated, so a packet sent from
    // the handler gets the right digit.
    if (m_nPendingCount == 0)
        m_pEngine->GetState()->OnAllAcknowledged();
    else if (m_nPendingCount < m_nWindowSize)
        m_pEngine->GetState()->OnWindowOpen();
}

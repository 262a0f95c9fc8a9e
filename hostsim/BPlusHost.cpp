/*
 * Runs the host's end of a B Plus transfer as two linked state machines: m_rxState turns the
 * client's bytes into packets and acknowledgements, and m_phase decides what the host does next.
 * Begin sends ENQ, the client's "++" brings the parameter packet, its answer sets window, block
 * size, quoting and check method, and the TD or TU request leads on to sending or receiving. Sent
 * packets wait in m_pending until an ACK or an answering packet releases them. The caller sets
 * faults before the start, then alternates Receive and Poll with TakeOutput.
 */
#include "hostsim/BPlusHost.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr BYTE ETX = 0x03;
constexpr BYTE ENQ = 0x05;
constexpr BYTE DLE = 0x10;
constexpr BYTE NAK = 0x15;
// The sequence digit, the type and the largest block: 1 + 1 + 1024.
constexpr size_t kMaxPacket = 1026;

BYTE Unquote(BYTE x)
{
    // Reverses Quote: 0x43 gives 0x03, and 0x60 gives 0x80. The two quoted ranges, 0x40-0x5F and
    // 0x60-0x7F, do not overlap, so one comparison tells them apart.
    return BYTE(x <= 0x5F ? x - 0x40 : x + 0x20);
}

BYTE Quote(BYTE b)
{
    return BYTE(b <= 0x1F ? b + 0x40 : b - 0x20);
}

BOOL IsQuotable(unsigned v)
{
    return v <= 0x1F || (v >= 0x80 && v <= 0x9F);
}

std::string Text(const BYTE* data, size_t length)
{
    return std::string(reinterpret_cast<const char*>(data), length);
}
} // namespace

CBPlusHost::CBPlusHost()
    // Window 2 both ways, block 1024, CRC, DQ 1, no extra quoting, resume, file information.
    : m_parameters{1, 1, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}
{
}

CBPlusHost::~CBPlusHost() = default;

void CBPlusHost::SetFault(Fault fault, int dataPacket, DWORD delayMs)
{
    m_fault = fault;
    m_nFaultPacket = dataPacket;
    m_dwDelayMs = delayMs;
}

void CBPlusHost::StartDownload(const std::string& name, const std::string& content, char type)
{
    m_bDownload = TRUE;
    m_name = name;
    m_content = content;
    Begin(type);
}

void CBPlusHost::StartUpload(const std::string& name, char type)
{
    m_bDownload = FALSE;
    m_name = name;
    m_content.clear();
    Begin(type);
}

void CBPlusHost::Begin(char type)
{
    m_chType = type;
    // Each transfer starts with the checksum, even after one that ended with CRC; OnPacket
    // replaces both objects once the client has answered the parameters.
    m_pCheck = std::make_unique<CChecksum8>();
    m_pRxCheck = std::make_unique<CChecksum8>();
    std::fill(std::begin(m_quote), std::end(m_quote), FALSE);
    // The bytes quoted until the client's answer adds more. A bare ETX in the data, for instance,
    // would end the packet early.
    for (BYTE b : {0x03, 0x05, 0x10, 0x11, 0x13, 0x15})
        m_quote[b] = TRUE;
    m_pending.clear();
    m_nLastSeq = 0;
    m_nDataPackets = 0;
    m_nNextOffset = m_nResumeOffset = 0;
    m_received.clear();
    m_clientFailure.clear();
    m_outcome = running;
    m_bSilent = FALSE;
    m_rxState = rNone;
    m_dwLastHeard = GetTickCount();
    m_phase = pWaitAnswer;
    Emit(ENQ);
}

BOOL CBPlusHost::Silent() const
{
    return m_bSilent;
}

void CBPlusHost::CheckSilence()
{
    // A negative limit means no silence. In an upload the packet that reaches the limit is still
    // acknowledged, since OnPacket sends the ACK before it calls this.
    if (m_nSilentAfter >= 0 && m_nDataPackets >= m_nSilentAfter)
        m_bSilent = TRUE;
}

void CBPlusHost::Emit(const std::string& bytes)
{
    if (Silent())
        return;
    (m_bHolding ? m_held : m_output) += bytes;
}

std::string CBPlusHost::TakeOutput()
{
    std::string out;
    out.swap(m_output);
    return out;
}

void CBPlusHost::Poll()
{
    const DWORD now = GetTickCount();
    // The signed difference survives the wrap of the tick count: with a hold until 0x00000005 and
    // now at 0xFFFFFFFB it is -10, so the wait goes on.
    if (m_bHolding && LONG(now - m_dwHoldUntil) >= 0) {
        m_bHolding = FALSE;
        m_output += m_held;
        m_held.clear();
    }
    // With nothing unacknowledged no retry runs, so the host waits without limit for the client's
    // first answer and for the data of an upload.
    if (m_phase == pDone || m_phase == pIdle || m_pending.empty() || Silent())
        return;
    if (now - m_dwLastHeard > kRetryMs) {
        // OnAck sets the count back to 0 when it frees a packet, so this counts tries in a row.
        // Counted from 0, a client that falls quiet gets 30 ENQ pairs and the transfer ends at the
        // 31st expiry, after about 155 seconds.
        if (++m_nRetries > kMaxRetries) {
            Finish(timedOut);
            return;
        }
        SendEnq();
        m_dwLastHeard = now;
    }
}

// ---- Sending ----

void CBPlusHost::PutQuoted(std::string& out, BYTE b) const
{
    if (m_quote[b]) {
        out += char(DLE);
        out += char(Quote(b));
    } else {
        out += char(b);
    }
}

void CBPlusHost::SendPacket(const std::string& typeAndData, int dataIndex)
{
    Pending packet;
    // Numbers on from the last agreed digit, past the packets already waiting: with m_nLastSeq 9
    // and one pending, (9 + 1 + 1) % 10 is 1.
    packet.body.push_back(BYTE('0' + (m_nLastSeq + int(m_pending.size()) + 1) % 10));
    packet.body.insert(packet.body.end(), typeAndData.begin(), typeAndData.end());
    packet.dataIndex = dataIndex;
    m_pending.push_back(packet);
    Transmit(m_pending.back(), TRUE);
}

void CBPlusHost::Transmit(const Pending& packet, BOOL first)
{
    Fault fault = faultNone;
    // A fault meets only the first transmission and is cleared as it fires, so the resent copy
    // goes out whole.
    if (first && packet.dataIndex != 0 && packet.dataIndex == m_nFaultPacket && m_bDownload) {
        fault = m_fault;
        m_fault = faultNone;
    }
    std::string frame{char(DLE), 'B'};
    // The check value covers the bytes before quoting and the closing ETX, but not the DLE 'B' in
    // front. StoreByte and ReceiveByte count the same way on the other side.
    m_pCheck->Reset();
    for (size_t i = 0; i < packet.body.size(); ++i) {
        const BYTE b = packet.body[i];
        // A corrupted packet changes one data byte after its check value was taken.
        PutQuoted(frame, fault == faultCorrupt && i == 2 ? BYTE(b ^ 0x01) : b);
        m_pCheck->Update(b);
    }
    frame += char(ETX);
    m_pCheck->Update(ETX);
    BYTE check[2] = {};
    m_pCheck->StoreReversed(check);
    for (int i = 0; i < m_pCheck->GetSize(); ++i)
        PutQuoted(frame, check[i]);
    switch (fault) {
    // The packet stays in m_pending, so a NAK from the client or the retry in Poll can bring it
    // back.
    case faultDrop:
        return;
    case faultDuplicate:
        Emit(frame);
        break;
    case faultDelay:
        // Set before the Emit below, so that this packet is itself held and later output queues
        // behind it in order.
        m_bHolding = TRUE;
        m_dwHoldUntil = GetTickCount() + m_dwDelayMs;
        break;
    default:
        break;
    }
    Emit(frame);
}

void CBPlusHost::SendAck()
{
    Emit(std::string{char(DLE), char('0' + m_nLastSeq)});
}

void CBPlusHost::SendNak()
{
    // After one NAK the next is held back until two ENQs have arrived outside a packet, so packets
    // still on their way do not each draw another.
    if (m_nNakHold != 0)
        return;
    Emit(NAK);
    m_nNakHold = 2;
    ++m_nNaksSent;
}

void CBPlusHost::SendEnq()
{
    // Each ENQ asks for an ACK. m_nResendPending is 1 until the first arrives and 2 until the
    // second, and only then does OnAck resend what is still unacknowledged.
    Emit(std::string{char(ENQ), char(ENQ)});
    m_nResendPending = 1;
}

void CBPlusHost::StartSending(size_t offset)
{
    m_nNextOffset = m_nResumeOffset = offset;
    m_phase = pSending;
    if (m_bFileInformation) {
        std::string info{'T', 'I', m_chType, '\0'};
        info += m_bCustomSize ? m_fileInformationSize : std::to_string(m_content.size());
        info += " -540 20000101 0 0 0 ";
        // The length goes into a single byte, so a name must be shorter than 256 bytes.
        info += char(BYTE(m_name.size()));
        info += m_name;
        SendPacket(info);
    }
    SendNextData();
}

void CBPlusHost::SendNextData()
{
    // Fills the window, then leaves the rest to later ACKs. The file information takes a place
    // too: with window 2 only one data packet follows it at once.
    while (m_phase == pSending && int(m_pending.size()) < m_nWindow) {
        CheckSilence();
        if (Silent())
            return;
        // Tested before the end of the file, so a limit equal to the number of data packets still
        // fails the transfer instead of completing it.
        if (m_nFailAfter >= 0 && m_nDataPackets >= m_nFailAfter) {
            Fail();
            return;
        }
        // An empty file, or a resume at the full size, goes straight to "TC".
        if (m_nNextOffset >= m_content.size()) {
            SendPacket("TC");
            m_phase = pComplete;
            return;
        }
        const size_t size = size_t(m_nDataPacketSize > 0 ? m_nDataPacketSize : m_nBlockSize);
        const size_t n = std::min(size, m_content.size() - m_nNextOffset);
        SendPacket("N" + m_content.substr(m_nNextOffset, n), ++m_nDataPackets);
        m_nNextOffset += n;
    }
}

// ---- Receiving ----

void CBPlusHost::Receive(const BYTE* data, size_t length)
{
    for (size_t i = 0; i < length && !Silent(); ++i)
        ReceiveByte(data[i]);
}

void CBPlusHost::ReceiveByte(BYTE b)
{
    // Any byte, even one that is then ignored, puts off the retry in Poll.
    m_dwLastHeard = GetTickCount();
    switch (m_rxState) {
    case rNone:
        if (b == DLE) {
            m_rxState = rDLE;
        } else if (b == ENQ) {
            m_nNakHold = std::max(m_nNakHold - 1, 0);
            SendAck();
        } else if (b == NAK) {
            SendEnq();
        }
        break;
    case rDLE:
        m_rxState = rNone;
        if (b >= '0' && b <= '9') {
            OnAck(b);
        } else if (b == 'B') {
            m_rx.clear();
            m_bRxOverflow = FALSE;
            m_pRxCheck->Reset();
            m_rxState = rPacket;
        } else if (b == '+') {
            m_rxState = rPlus;
        } else if (b == DLE) {
            m_rxState = r2DLE;
        }
        break;
    case r2DLE:
        m_rxState = rNone;
        break;
    case rPlus:
        m_rxState = rNone;
        // Leaving pWaitAnswer here keeps a repeated "++" from sending the parameters twice.
        if (b == '+' && m_phase == pWaitAnswer) {
            // The client speaks B Plus: offer the transport parameters, with the checksum.
            m_phase = pNegotiate;
            SendPacket("+" + Text(m_parameters.data(), m_parameters.size()));
        }
        break;
    case rPacket:
        // Only a bare ETX ends the packet; a quoted one passes through rPacketDLE and is stored as
        // data.
        if (b == ETX) {
            m_pRxCheck->Update(ETX);
            m_nRxCheckCount = 0;
            m_rxState = rCheck;
        } else if (b == DLE) {
            m_rxState = rPacketDLE;
        } else {
            StoreByte(b);
        }
        break;
    case rPacketDLE:
        StoreByte(Unquote(b));
        m_rxState = rPacket;
        break;
    case rCheck:
        if (b == DLE)
            m_rxState = rCheckDLE;
        else
            StoreCheck(b);
        break;
    case rCheckDLE:
        StoreCheck(Unquote(b));
        break;
    }
}

void CBPlusHost::StoreByte(BYTE b)
{
    // Excess bytes are dropped but still enter the check value, so m_bRxOverflow is needed to have
    // a new packet refused even when its check value agrees.
    if (m_rx.size() < kMaxPacket)
        m_rx.push_back(b);
    else
        m_bRxOverflow = TRUE;
    m_pRxCheck->Update(b);
}

void CBPlusHost::StoreCheck(BYTE b)
{
    m_rxCheck[m_nRxCheckCount++] = b;
    if (m_nRxCheckCount < m_pRxCheck->GetSize()) {
        m_rxState = rCheck;
        return;
    }
    m_rxState = rNone;
    ProcessPacket();
}

void CBPlusHost::ProcessPacket()
{
    if (m_rx.size() < 2) {
        SendNak();
        return;
    }
    const BYTE digit = m_rx[0];
    const BYTE type = m_rx[1];
    // A packet numbered after the host's own unacknowledged ones answers them (the resume request
    // answers the download request).
    const int answered = int(m_pending.size());
    // With m_nLastSeq 3 and the host's packet 4 pending, the client's answer carries 5, and (3 + 1
    // + 1) % 10 matches it.
    const BOOL answers = answered != 0 && digit == '0' + (m_nLastSeq + answered + 1) % 10;
    // A failure packet is taken whatever its digit, so the client can break off when the numbers
    // disagree; its check value must still be right.
    if (type != 'F' && !answers) {
        if (digit == '0' + m_nLastSeq) {
            SendAck(); // a repeat of what was accepted
            return;
        }
        if (digit != '0' + (m_nLastSeq + 1) % 10) {
            SendNak();
            return;
        }
    }
    if (m_bRxOverflow || !m_pRxCheck->CompareReversed(m_rxCheck)) {
        SendNak();
        return;
    }
    // Stands before m_pending is cleared and m_nLastSeq moves, so the client's next copy is again
    // recognised as the answer. A count of -1 is not lowered and damages every answer.
    if (type == '+' && m_phase == pNegotiate && m_nDamagedAnswers != 0) {
        if (m_nDamagedAnswers > 0)
            --m_nDamagedAnswers;
        SendNak(); // as if the answer had arrived damaged
        return;
    }
    if (answers)
        m_pending.clear();
    Fault fault = faultNone;
    if (!m_bDownload && type == 'N' && m_nDataPackets + 1 == m_nFaultPacket) {
        fault = m_fault;
        m_fault = faultNone;
    }
    // Here and for a drop m_nLastSeq has not moved, so the client's resent packet counts as new
    // and not as a repeat.
    if (fault == faultCorrupt) {
        SendNak(); // as if the packet had arrived damaged
        return;
    }
    if (fault == faultDrop)
        return;
    if (fault == faultDelay) {
        m_bHolding = TRUE;
        m_dwHoldUntil = GetTickCount() + m_dwDelayMs;
    }
    // Must precede OnPacket, whose ACK names this digit and whose next packet is numbered from it.
    // The range test is for failure packets, whose digit was not checked above.
    if (digit >= '0' && digit <= '9')
        m_nLastSeq = digit - '0';
    OnPacket(m_rx);
    if (fault == faultDuplicate)
        SendAck(); // the second copy is a repeat
}

void CBPlusHost::OnPacket(const std::vector<BYTE>& packet)
{
    const BYTE type = packet[1];
    const BYTE* data = packet.data() + 2;
    const size_t length = packet.size() - 2;
    if (type == 'F') {
        m_clientFailure = Text(packet.data() + 1, packet.size() - 1);
        SendAck();
        Finish(clientFailed);
        return;
    }
    if (type == '+') {
        SendAck();
        if (m_phase != pNegotiate)
            return;
        m_clientParameters.assign(data, data + length);
        std::vector<BYTE> p = m_clientParameters;
        // A short answer is filled with zeros, so parameters the client left out read as off.
        p.resize(kParameterCount, 0);
        m_nWindow = std::min<int>(p[1], 1) + 1;
        // Counts units of 128 bytes: 4 gives 512 and 8 gives 1024, larger values are capped at
        // 1024, and 0 means 512.
        m_nBlockSize = p[2] == 0 ? 512 : std::min(p[2] * 128, 1024);
        for (unsigned v = 0; v < 256; ++v) {
            if (!IsQuotable(v))
                continue;
            // Bytes 6-9 hold a bit for each of 0x00-0x1F and bytes 10-13 for 0x80-0x9F, highest
            // bit first. 0x11 is index 6 + 2 = 8 with mask 0x40; 0x80 is index 10 with mask 0x80.
            const unsigned index = 6 + (v <= 0x1F ? v / 8 : 4 + (v - 0x80) / 8);
            if (p[index] & (0x80 >> (v % 8)))
                m_quote[v] = TRUE;
        }
        m_bResume = p[14] != 0;
        m_bFileInformation = p[16] != 0;
        // Changed before the request below goes out, which makes it the first packet to carry a
        // CRC.
        if (p[3] == 1) {
            m_pCheck = std::make_unique<CCrc16>();
            m_pRxCheck = std::make_unique<CCrc16>();
        }
        m_phase = pRequest;
        SendPacket(std::string(m_bDownload ? "TD" : "TU") + m_chType + m_name);
        return;
    }
    if (type == 'N') {
        if (m_phase != pReceiving) {
            SendAck();
            return;
        }
        m_received.append(reinterpret_cast<const char*>(data), length);
        ++m_nDataPackets;
        SendAck();
        CheckSilence();
        if (m_nFailAfter >= 0 && m_nDataPackets >= m_nFailAfter)
            Fail();
        return;
    }
    if (type == 'T' && length >= 1) {
        const std::string rest = Text(data + 1, length - 1);
        switch (data[0]) {
        case 'r': {
            // A resume request "Tr<size> <crc>" answers the download request.
            m_resumeRequest = rest;
            SendAck();
            char* end = nullptr;
            const unsigned long size = std::strtoul(rest.c_str(), &end, 10);
            const unsigned long crcValue = std::strtoul(end, nullptr, 10);
            CCrc16 crc;
            BOOL match = FALSE;
            // The client's part counts only if the CRC over the same number of leading bytes here
            // agrees. The size test keeps Compute within the content; a longer part cannot match
            // and gets "Tf".
            if (size <= m_content.size()) {
                crc.Compute(reinterpret_cast<const BYTE*>(m_content.data()), int(size));
                match = crc.GetValue() == crcValue;
            }
            if (match && m_bResume && !m_bRefuseResume) {
                StartSending(size);
            } else {
                m_bSentResumeFailure = TRUE;
                m_phase = pResumeFailure;
                SendPacket("Tf");
            }
            return;
        }
        case 'I':
            m_uploadInformation = rest;
            SendAck();
            return;
        case 'C':
            SendAck();
            if (m_phase == pReceiving)
                Finish(completed);
            return;
        default:
            break;
        }
    }
    // Unrecognised packets are acknowledged too, so the client need not send them again.
    SendAck();
}

void CBPlusHost::OnAck(BYTE digit)
{
    size_t freed = 0;
    // An ACK frees the packet it names and those before it: with 4 and 5 pending, ACK 5 frees
    // both, while ACK 4 leaves 5 waiting.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].body[0] == digit) {
            freed = i + 1;
            break;
        }
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + long(freed));
    if (freed)
        m_nRetries = 0;
    if (m_nResendPending == 1) {
        m_nResendPending = 2;
    } else if (m_nResendPending == 2) {
        m_nResendPending = 0;
        for (const Pending& packet : m_pending)
            Transmit(packet, FALSE);
    }
    // An ACK that names nothing pending is an old answer: it must not set the sequence back.
    if (freed)
        m_nLastSeq = digit - '0';
    // While packets still wait, new ones are added only in pSending, because SendNextData tests
    // the phase itself.
    if (m_pending.empty())
        OnAllAcknowledged();
    else if (int(m_pending.size()) < m_nWindow)
        SendNextData();
}

// The line goes back to text only once the client has acknowledged the failure: its answer would
// otherwise arrive as the start of the next command line.
void CBPlusHost::Fail()
{
    SendPacket("FAAborted by host");
    m_phase = pFailing;
}

void CBPlusHost::OnAllAcknowledged()
{
    switch (m_phase) {
    case pRequest:
        // A plain ACK of the download request means the whole file; a resume request is handled in
        // OnPacket instead.
        if (m_bDownload)
            StartSending(0);
        else
            m_phase = pReceiving;
        break;
    case pResumeFailure:
        StartSending(0);
        break;
    case pSending:
        SendNextData();
        break;
    case pComplete:
        Finish(completed);
        break;
    case pFailing:
        Finish(hostFailed);
        break;
    default:
        break;
    }
}

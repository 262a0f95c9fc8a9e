/*
 * Carries a telnet connection over an asynchronous socket, keeping protocol bytes apart from data.
 * Outgoing data has its IAC bytes doubled and waits in a normal or a priority ring until Flush can
 * send it; option commands share the normal ring, so they keep their place among the data.
 * Incoming bytes pass through Filter, which answers option requests and leaves plain data in the
 * receive ring for ReadData. The socket callbacks set the connected and failed flags that the line
 * polls. Each send ring has a ring of marks beside it that must move in step with it.
 */
#include "comm/TelnetSocket.h"

#include "app/QuilvexApp.h"
#include "comm/IacRun.h"
#include "comm/SendDataTrace.h"
#include "comm/TerminalView.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "platform/base/NumberParse.h"
#include "platform/os/Clock.h"
#include "platform/win/CWinThread.h"
#include "platform/win/CWnd.h"

#include <vector>

namespace {

constexpr int kNormalQueueSize = 65536;
constexpr int kPriorityQueueSize = 16384;
// When this ring is full, Receive stops taking bytes from the socket, and ReadData resumes it.
constexpr int kReceiveBufferSize = 16384;
constexpr int kSendChunk = 2048;
constexpr int kReceiveChunk = 4096;
constexpr int kSettingsLineLimit = 32000;
constexpr int kTraceBytes = 24;

// The value after a key when the line begins with it, ignoring ASCII case; nullptr otherwise.
const char* ValueOf(const CString& line, const char* key)
{
    const int length = int(std::strlen(key));
    if (line.GetLength() < length || line.Left(length).CompareNoCase(key) != 0)
        return nullptr;
    return line.GetString() + length;
}

} // namespace

// The mark rings have the sizes of their queues, one mark for each byte, so whatever fits in a
// queue also has room for its marks.
CTelnetSocket::CTelnetSocket()
    : m_pNormalQueue(std::make_unique<CRingBuffer>(kNormalQueueSize)),
      m_pPriorityQueue(std::make_unique<CRingBuffer>(kPriorityQueueSize)),
      m_pReceiveBuffer(std::make_unique<CRingBuffer>(kReceiveBufferSize)),
      m_pNormalMarks(std::make_unique<CRingBuffer>(kNormalQueueSize)),
      m_pPriorityMarks(std::make_unique<CRingBuffer>(kPriorityQueueSize))
{
    ReadSettings();
    if (m_nLogLevel != 0)
        OpenLog();
}

CTelnetSocket::~CTelnetSocket()
{
    if (m_bLogOpen)
        m_logFile.Close();
}

// Without the settings file the members keep the values they had. Keys match in any case, and
// lines with other keys are ignored.
void CTelnetSocket::ReadSettings()
{
    CTextFile file;
    if (!file.Open(GetDataFolderPath("TELNET.DAT"), CFile::modeRead | CFile::typeText))
        return;
    CString line;
    while (file.ReadLine(line, kSettingsLineLimit)) {
        line.TrimRight("\r\n");
        if (const char* value = ValueOf(line, "LogLevel=")) {
            m_nLogLevel = AtoiWin32(value);
        } else if (const char* value = ValueOf(line, "Wait=")) {
            m_nWait = AtoiWin32(value);
        } else if (const char* value = ValueOf(line, "Send=")) {
            // Reads pairs of hex digits up to the first character that does not fit: "0D0A" adds
            // the bytes 0D and 0A, while "0D0" adds only 0D. A further Send= line appends to the
            // same array.
            for (const char* p = value; HexDigitValue(p[0]) >= 0 && HexDigitValue(p[1]) >= 0; p += 2)
                m_sendBytes.Add(BYTE(HexDigitValue(p[0]) * 16 + HexDigitValue(p[1])));
        } else if (const char* value = ValueOf(line, "DontRoute=")) {
            m_bDontRoute = AtoiWin32(value) != 0;
        } else if (const char* value = ValueOf(line, "OOB=")) {
            m_bOutOfBand = AtoiWin32(value) != 0;
        }
    }
    file.Close();
}

void CTelnetSocket::OpenLog()
{
    // modeNoTruncate with the seek to the end below makes each connection append to the existing
    // log.
    const UINT mode = CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText;
    if (!m_logFile.Open(GetDataFolderPath("TELNET.LOG"), mode)) {
        // Level 0 makes each later Trace call return at once, so a log that cannot be opened does
        // not stop the connection.
        m_nLogLevel = 0;
        return;
    }
    m_bLogOpen = TRUE;
    m_logFile.SeekToEnd();
    CString text;
    text.Format("*****LogLevel=%d\n*****Wait=%d\n*****Data=", m_nLogLevel, m_nWait);
    for (int i = 0; i < m_sendBytes.GetSize(); ++i) {
        CString hex;
        hex.Format("%02X ", m_sendBytes[i]);
        text += hex;
    }
    CString tail;
    tail.Format("\n*****DontRoute=%d\n*****OOB=%d\n", m_bDontRoute, m_bOutOfBand);
    m_logFile.WriteString(text + tail);
    m_logFile.Flush();
}

// TRUE means that the attempt is under way; OnConnect brings the result. The parser state is
// cleared first, so that half a command from an earlier connection cannot swallow the first bytes
// of this one.
BOOL CTelnetSocket::Connect(const char* host, UINT port)
{
    m_bIacSeen = FALSE;
    m_bInSubnegotiation = FALSE;
    m_bPendingCommand = 0;
    if (!Create(0, SOCK_STREAM_TYPE, FD_READ | FD_WRITE | FD_OOB | FD_CONNECT | FD_CLOSE))
        return FALSE;
    if (CAsyncSocket::Connect(host, port))
        return TRUE;
    const int error = GetLastError();
    // The normal answer of a non-blocking connect that is still in progress, hence not an error.
    if (error == WSAEWOULDBLOCK)
        return TRUE;
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(TRUE);
    SetError("コネクト", error);
    return FALSE;
}

void CTelnetSocket::OnConnect(int nErrorCode)
{
    if (nErrorCode) {
        SetError("コネクト", nErrorCode);
        Trace("<OnConnect error>", nErrorCode);
        m_bFailed = TRUE;
        return;
    }
    // Must be set before the commands below, because SendCommand drops everything while the socket
    // is not connected.
    m_bConnected = TRUE;
    Trace("<OnConnect success>", 0);
    if (m_nWait)
        Sleep(DWORD(m_nWait)); // as configured: the host wants a pause before anything comes
    // The configured bytes go straight to the socket, ahead of both queues and without IAC
    // doubling, so the settings can hold raw telnet commands.
    if (m_sendBytes.GetSize() > 0) {
        const int flags = (m_bDontRoute ? MSG_DONTROUTE_FLAG : 0) | (m_bOutOfBand ? MSG_OOB_FLAG : 0);
        const int sent = Send(m_sendBytes.GetData(), m_sendBytes.GetSize(), flags);
        if (sent == SOCKET_ERROR)
            Trace("<OnConnectSend error>", GetLastError(), m_sendBytes.GetData(), m_sendBytes.GetSize());
        else
            Trace("<OnConnectSend success>", sent, m_sendBytes.GetData(), m_sendBytes.GetSize());
    }
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->TelnetBinaryMode == 1)
        EnterBinary();
    SendCommand(DO, ECHO);
    SendCommand(DO, SUPPRESS_GO_AHEAD);
    SendCommand(WILL, SUPPRESS_GO_AHEAD);
}

// Queues a three-byte command behind data already waiting. The bytes go in through Queue and not
// Write, which would double the leading IAC and turn the command into data.
void CTelnetSocket::SendCommand(BYTE command, BYTE option)
{
    if (!m_bConnected)
        return;
    std::vector<BYTE> bytes{IAC, command, option};
    if (option == IAC)
        bytes.push_back(IAC);
    Queue(*m_pNormalQueue, *m_pNormalMarks, bytes.data(), int(bytes.size()), false);
    if (m_bWritable)
        Flush();
}

void CTelnetSocket::SendBreak()
{
    if (!m_bConnected)
        return;
    const BYTE bytes[] = {IAC, BRK};
    Queue(*m_pNormalQueue, *m_pNormalMarks, bytes, 2, false);
    if (m_bWritable)
        Flush();
}

// Remembers both directions so that LeaveBinary can undo only what was switched on here: a session
// already binary stays so. Calls must pair up, since a second one before LeaveBinary would save
// the binary state as the one to return to.
void CTelnetSocket::EnterBinary()
{
    m_bSavedWeSendBinary = m_bWeSendBinary;
    m_bSavedPeerSendsBinary = m_bPeerSendsBinary;
    if (!m_bWeSendBinary) {
        // The flag changes before the command goes out. The host's agreeing DO then finds it
        // already set, and Answer stays silent instead of confirming without end.
        m_bWeSendBinary = TRUE;
        SendCommand(WILL, TRANSMIT_BINARY);
    }
    if (!m_bPeerSendsBinary) {
        m_bPeerSendsBinary = TRUE;
        SendCommand(DO, TRANSMIT_BINARY);
    }
}

void CTelnetSocket::LeaveBinary()
{
    if (m_bWeSendBinary && !m_bSavedWeSendBinary) {
        m_bWeSendBinary = FALSE;
        SendCommand(WONT, TRANSMIT_BINARY);
    }
    if (m_bPeerSendsBinary && !m_bSavedPeerSendsBinary) {
        m_bPeerSendsBinary = FALSE;
        SendCommand(DONT, TRANSMIT_BINARY);
    }
}

// Adds one mark per byte actually stored, not per byte offered; otherwise the marks would drift
// away from their bytes.
void CTelnetSocket::Queue(CRingBuffer& queue, CRingBuffer& marks, const BYTE* bytes, int n, bool masked)
{
    const int stored = queue.Write(bytes, n);
    const std::vector<BYTE> flags(size_t(stored), masked ? 1 : 0);
    marks.Write(flags.data(), stored);
}

// Returns how many source bytes were taken, not counting doubled IACs. With two free places, 41 FF
// 42 stores only 41 and returns 1, because the FF needs two places and one is left.
int CTelnetSocket::Write(const BYTE* data, int len, BOOL priority)
{
    int queued = 0;
    if (m_bConnected && data) {
        CRingBuffer& queue = priority ? *m_pPriorityQueue : *m_pNormalQueue;
        CRingBuffer& marks = priority ? *m_pPriorityMarks : *m_pNormalMarks;
        // The suspension is noted now, because the bytes may be sent and traced only after it has
        // ended.
        const bool masked = IsSendTraceSuspended() != FALSE;
        for (; queued < len; ++queued) {
            const BYTE doubled[2] = {data[queued], data[queued]};
            const int size = data[queued] == IAC ? 2 : 1;
            // Room is checked for the whole pair, as a lone IAC at the end of the queue would make
            // the host read the next byte as a command.
            if (queue.GetFree() < size)
                break; // the rest does not fit
            Queue(queue, marks, doubled, size, masked);
        }
    }
    if (m_bWritable)
        Flush();
    return queued;
}

// Returns true only when the queue has been emptied. Bytes are peeked and then discarded by the
// count the socket took, so a partial or refused send leaves the rest in order for the next
// attempt.
bool CTelnetSocket::FlushQueue(CRingBuffer& queue, CRingBuffer& marks, const char* successTag,
                               const char* errorTag)
{
    BYTE chunk[kSendChunk];
    BYTE chunkMarks[kSendChunk];
    for (;;) {
        const int n = queue.Peek(chunk, kSendChunk);
        if (n == 0)
            return true;
        marks.Peek(chunkMarks, n);
        const int sent = Send(chunk, n);
        if (sent == SOCKET_ERROR) {
            Trace(errorTag, GetLastError(), chunk, n, chunkMarks);
            return false;
        }
        Trace(successTag, sent, chunk, n, chunkMarks);
        if (sent <= 0)
            return false;
        queue.Discard(sent);
        marks.Discard(sent);
    }
}

void CTelnetSocket::Flush()
{
    // Normal data waits until the priority queue is empty and the host has sent something.
    // Commands queued by OnConnect are held back by the same rule.
    if (FlushQueue(*m_pPriorityQueue, *m_pPriorityMarks, "<Send! success>", "<Send! error>") &&
        m_bHostHasSent)
        FlushQueue(*m_pNormalQueue, *m_pNormalMarks, "<Send success>", "<Send error>");
    // Set even after a send that did not finish, so later Write and SendCommand calls try to flush
    // by themselves.
    m_bWritable = TRUE;
}

void CTelnetSocket::OnSend(int nErrorCode)
{
    if (nErrorCode) {
        SetError("送信", nErrorCode);
        Trace("<OnSend error>", nErrorCode);
        m_bFailed = TRUE;
        return;
    }
    Trace("<OnSend success>", 0);
    Flush();
}

void CTelnetSocket::OnReceive(int nErrorCode)
{
    // Set before Receive runs, so that the answers Filter queues there can already be flushed from
    // the normal queue.
    m_bHostHasSent = TRUE;
    if (nErrorCode) {
        SetError("受信", nErrorCode);
        Trace("<OnReceive error>", nErrorCode);
        m_bFailed = TRUE;
        return;
    }
    Trace("<OnReceive success>", 0);
    Receive();
    CQuilvexApp* app = GetQuilvexApp();
    // Tells the terminal view that data may be waiting. The message is posted, so the view reads
    // after this callback has returned.
    if (app && app->m_pTerminalView && app->m_pTerminalView->GetSafeHwnd())
        ::PostMessage(app->m_pTerminalView->GetSafeHwnd(), WM_COMMNOTIFY, 0, 0);
}

void CTelnetSocket::Receive()
{
    // Never takes more than the ring can hold. Filtering only removes bytes, so the Write below
    // always has room for the result.
    const int n = std::min(m_pReceiveBuffer->GetFree(), kReceiveChunk);
    if (n == 0) {
        // An asynchronous socket announces further data only after a read. None happens here, so
        // ReadData must call Receive once it has made space, or reception would stall.
        m_bReceiveHeld = TRUE;
        return;
    }
    BYTE raw[kReceiveChunk];
    const int got = CAsyncSocket::Receive(raw, n);
    if (got == SOCKET_ERROR) {
        Trace("<Receive error>", GetLastError());
    } else {
        Trace("<Receive success>", got, raw, got);
        if (got > 0) {
            BYTE filtered[kReceiveChunk];
            const int out = Filter(raw, got, filtered);
            m_pReceiveBuffer->Write(filtered, out);
        }
    }
    m_bReceiveHeld = FALSE;
}

int CTelnetSocket::ReadData(BYTE* buf, int n)
{
    const int taken = m_pReceiveBuffer->Read(buf, n);
    if (m_bReceiveHeld)
        Receive();
    return taken;
}

void CTelnetSocket::OnClose(int)
{
    m_bConnected = FALSE;
}

void CTelnetSocket::OnOutOfBandData(int) {}

// Alternates between the fast data run and the one-byte parser, which takes over for commands and
// subnegotiations. The state lives in members, so a command split between two receives is resumed:
// IAC WILL at the end of one is completed by the option at the start of the next.
int CTelnetSocket::Filter(const BYTE* in, int n, BYTE* out)
{
    int produced = 0;
    for (int i = 0; i < n;) {
        if (!m_bInSubnegotiation && !m_bPendingCommand)
            i += FilterData(in + i, n - i, out, produced);
        if (i < n)
            FilterByte(in[i++], out, produced);
    }
    return produced;
}

int CTelnetSocket::FilterData(const BYTE* in, int n, BYTE* out, int& produced)
{
    // Data with its IACs doubled, without a branch on each byte's value (binary data makes such a
    // branch a guess): every byte is stored, and the count moves on except for the first IAC of a
    // pair. Only a command after an IAC ends the run.
    bool blockSeen = m_bIacSeen != FALSE;
    int i = UndoubleIacBlocks(in, n, out, &produced, &blockSeen);
    unsigned seen = blockSeen ? 1u : 0u;
    int count = produced;
    for (; i < n; ++i) {
        const unsigned c = in[i];
        const unsigned iac = (c + 1u) >> 8; // 1 for 0xFF alone
        // Stops on a byte other than IAC that follows an IAC. It is left unread with m_bIacSeen
        // set, and FilterByte interprets it.
        if (seen & (iac ^ 1u))
            break;
        // For 41 FF FF 42 the first FF is stored but not counted, the second overwrites it, and
        // the output is 41 FF 42.
        out[count] = BYTE(c);
        const unsigned first = iac & (seen ^ 1u);
        count += int(first ^ 1u);
        seen = first;
    }
    produced = count;
    m_bIacSeen = seen != 0;
    return i;
}

// Takes one byte through the command parser. A second IAC matches none of the command tests and
// falls through to the data step, where it becomes a single FF.
void CTelnetSocket::FilterByte(BYTE c, BYTE* out, int& produced)
{
    if (!m_bIacSeen) {
        if (c == IAC) {
            m_bIacSeen = TRUE;
            return;
        }
    } else {
        m_bIacSeen = FALSE;
        if (c == SE) {
            m_bInSubnegotiation = FALSE;
            return;
        }
        // Two-byte commands that carry no option; they are dropped without an answer.
        if (c >= 0xF1 && c <= 0xF9)
            return;
        if (c == SB)
            m_bInSubnegotiation = TRUE; // the data step then drops the SB itself
        else if (c >= WILL && c <= DONT) {
            m_bPendingCommand = c;
            return;
        }
    }
    // The data step.
    if (m_bInSubnegotiation)
        return;
    // With a command pending, this byte is its option and not data. The command is cleared before
    // Answer runs, so the next byte counts as data again.
    if (!m_bPendingCommand) {
        out[produced++] = c;
        return;
    }
    const BYTE command = m_bPendingCommand;
    m_bPendingCommand = 0;
    Answer(command, c);
}

// Replies only to a request that changes something, which keeps two ends from confirming each
// other forever. Options not handled here are refused, WILL with DONT and DO with WONT, while a
// WONT or DONT for them needs no reply.
void CTelnetSocket::Answer(BYTE command, BYTE option)
{
    if (option == TRANSMIT_BINARY) {
        if (command == WILL && !m_bPeerSendsBinary) {
            m_bPeerSendsBinary = TRUE;
            SendCommand(DO, TRANSMIT_BINARY);
        } else if (command == WONT && m_bPeerSendsBinary) {
            m_bPeerSendsBinary = FALSE;
            SendCommand(DONT, TRANSMIT_BINARY);
        } else if (command == DO && !m_bWeSendBinary) {
            m_bWeSendBinary = TRUE;
            SendCommand(WILL, TRANSMIT_BINARY);
        } else if (command == DONT && m_bWeSendBinary) {
            m_bWeSendBinary = FALSE;
            SendCommand(WONT, TRANSMIT_BINARY);
        }
        return;
    }
    // A WILL needs no answer, because OnConnect has already asked for it with DO ECHO.
    if (option == ECHO) {
        if (command == DO)
            SendCommand(WONT, ECHO); // no local echo is offered
        return;
    }
    if (option == SUPPRESS_GO_AHEAD)
        return; // both directions were asked for at connect
    if (command == WILL)
        SendCommand(DONT, option);
    else if (command == DO)
        SendCommand(WONT, option);
}

void CTelnetSocket::SetError(const char* step, int code)
{
    m_strError.Format("telnetの%sでエラーが発生しました。%s(%d)", step, "", code);
    if (m_strError.GetLength() > 511)
        m_strError = m_strError.Left(511);
}

// Level 1 writes only the tag and value; level 2 adds the bytes, up to 24 of them. A chunk of 30
// shows the first 24 and "...". When marks are given, they must cover as many bytes as data.
void CTelnetSocket::Trace(const char* tag, int value, const BYTE* data, int length, const BYTE* marks)
{
    if (m_nLogLevel == 0 || !m_bLogOpen)
        return;
    CString text;
    text.Format("%08ld %s %d\n", LONG(GetTickCount()), tag, value);
    if (m_nLogLevel >= 2 && data) {
        CString count;
        count.Format(" %d bytes\n", length);
        text += count;
        for (int i = 0; i < std::min(length, kTraceBytes); ++i) {
            CString hex;
            if (marks && marks[i])
                hex = " **"; // written while the sent-data trace was suspended
            else
                hex.Format(" %02X", data[i]);
            text += hex;
        }
        if (length > kTraceBytes)
            text += "...";
        text += "\n";
    }
    m_logFile.WriteString(text);
    m_logFile.Flush(); // a trace is read while the connection lasts, and must survive a crash
}

/*
 * Dials through a TAPI modem in small steps and then carries the bytes of the call over its comm
 * handle. BeginDial stores the request, and the caller repeats PollDial until it returns TRUE;
 * each call runs one step of m_nDialState: open (0), prepare (1), dial a part (2), await the reply
 * (3), examine it (4), await a call state (5), connect (6). Replies and call states are read from
 * the shared TapiState, so these waits are polled rather than blocking. That state holds a single
 * line and call, so IsOpen and IsConnected speak for the program's call, not for one object. Read
 * and WriteRaw work once StepConnect has taken over the handle.
 */
#include "comm/TapiLine.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "comm/SendDataTrace.h"
#include "comm/TapiDevice.h"
#include "platform/os/Clock.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kEventTraceName = "COMEVENT.DAT";

// The characters at which a dial is cut when the device cannot wait there itself.
struct PartialDial {
    char character;
    DWORD capability; // 0: always a break
    LONG error;
    const char* waitText;
};
// A row is used in three ways: its capability decides whether the dial is cut at the character,
// its error names the character a provider refused, and its text is shown during the wait. 'W' and
// 'w' share one capability and one error, so they are handled alike.
constexpr PartialDial kPartialDials[] = {
    {'$', LINEDEVCAPFLAGS_DIALBILLING, LINEERR_DIALBILLING, "Wait for the credit card bong tone"},
    {'W', LINEDEVCAPFLAGS_DIALDIALTONE, LINEERR_DIALDIALTONE, "Wait for the second dial tone"},
    {'w', LINEDEVCAPFLAGS_DIALDIALTONE, LINEERR_DIALDIALTONE, "Wait for the second dial tone"},
    {'@', LINEDEVCAPFLAGS_DIALQUIET, LINEERR_DIALQUIET, "Wait for the remote end to answer"},
    {'?', 0, LINEERR_DIALPROMPT, "ダイヤルを続行します。"},
};

bool IsPartialDialError(LONG result)
{
    return result == LINEERR_DIALBILLING || result == LINEERR_DIALDIALTONE || result == LINEERR_DIALPROMPT ||
           result == LINEERR_DIALQUIET;
}

} // namespace

// Both events are manual-reset, as overlapped transfers waited for with GetOverlappedResult need.
// The event trace is opened only when a data folder is known; Read tests IsOpen before writing to
// it.
CTapiLine::CTapiLine(CCommStatistics* pStatistics) : CSerialLine(pStatistics)
{
    TapiStatusText().Empty();
    m_WriteOverlapped.hEvent = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    m_ReadOverlapped.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && !app->m_strDataFolder.IsEmpty())
        m_EventTrace.Open(MakePath(app->m_strDataFolder, CString(kEventTraceName)),
                          CFile::modeCreate | CFile::modeWrite | CFile::typeText);
}

// The call is dropped before the events are closed, because the overlapped transfers on its handle
// use them.
CTapiLine::~CTapiLine()
{
    HangUp();
    delete[] m_pConfiguration;
    CloseHandle(m_WriteOverlapped.hEvent);
    CloseHandle(m_ReadOverlapped.hEvent);
    FreeBlocks();
    if (m_EventTrace.IsOpen())
        m_EventTrace.Close();
}

// The pointers are cleared because the blocks are passed back to the TAPI readers for reuse on the
// next dial, and because the destructor calls this again after PollDial may have done so.
void CTapiLine::FreeBlocks()
{
    std::free(m_pAddressStatus);
    std::free(m_pDevCaps);
    std::free(m_pCallParams);
    std::free(m_pAddressCaps);
    std::free(m_pCallStatus);
    m_pAddressStatus = nullptr;
    m_pDevCaps = nullptr;
    m_pCallParams = nullptr;
    m_pAddressCaps = nullptr;
    m_pCallStatus = nullptr;
}

// Makes no TAPI call; it only records the request and resets the steps. The configuration is
// copied, so the caller may release its own block at once. displayNumber is used for the
// description only, while dialString is what is dialed.
void CTapiLine::BeginDial(LPCSTR lineName, const BYTE* configuration, DWORD size, LPCSTR dialString,
                          LPCSTR displayNumber)
{
    TapiState& state = GetTapiState();
    TapiStatusText() = "準備中...";
    // Set before the line is even opened: PollDial takes a cleared flag as the end of the call,
    // and IsOpen is TRUE from here on.
    state.bCallInProgress = TRUE;
    TapiDisconnectReason().Empty();
    m_strDevice = lineName;
    m_strDialString = dialString;
    delete[] m_pConfiguration;
    m_pConfiguration = nullptr;
    if (configuration && size > 0) {
        m_pConfiguration = new BYTE[size];
        std::memcpy(m_pConfiguration, configuration, size);
    }
    m_dwConfigurationSize = m_pConfiguration ? size : 0;
    m_nDialState = 0;
    m_strNumber = displayNumber;
}

// TRUE means that the dial is over, not that it succeeded; *connected tells which. On failure
// message holds the reason where one is known.
BOOL CTapiLine::PollDial(int* connected, CString* message)
{
    *connected = 0;
    message->Empty();
    // The call ended between two polls, so no step is run and the reason recorded for the
    // disconnect is reported.
    if (!GetTapiState().bCallInProgress) {
        if (!TapiDisconnectReason().IsEmpty())
            *message = TapiDisconnectReason();
        return TRUE;
    }
    BOOL ended = FALSE;
    switch (m_nDialState) {
    case 0:
        ended = StepOpen(message);
        break;
    case 1:
        ended = StepPrepare(message);
        break;
    case 2:
        ended = StepDialPart(message);
        break;
    case 3:
        ended = StepWaitReply(message);
        break;
    case 4:
        ended = StepExamine(message);
        break;
    case 5:
        // Any change of call state ends the wait, whichever it is. The next part is then dialed,
        // or StepDialPart finds the string used up and moves on to connecting.
        if (GetTapiState().bStateChanged)
            m_nDialState = 2;
        break;
    case 6:
        ended = StepConnect(connected, message);
        break;
    default:
        *message = "内部エラー：ダイヤルは終わっています。";
        ended = TRUE;
        break;
    }
    // The TAPI blocks serve only the dial and are not needed for the connected call. The status
    // text is replaced only on failure.
    if (ended) {
        FreeBlocks();
        if (*connected == 0)
            TapiStatusText() = *message;
    }
    return ended;
}

BOOL CTapiLine::StepOpen(CString* message)
{
    TapiState& state = GetTapiState();
    // Once the application handle is known to exist, each failure of this step goes through here,
    // so that the call in progress is dropped as well as reported.
    auto fail = [&](const char* text) {
        TapiDropCall();
        *message = text;
        return TRUE;
    };
    if (state.hLineApp == 0) {
        *message = "TAPIが初期化されていません。";
        return TRUE;
    }
    // Looked up afresh for each dial, as only the name was stored and not a device number.
    const int device = FindTapiLineByName(m_strDevice);
    if (device < 0)
        return fail("モデムが見つかりません。");
    state.dwDeviceID = DWORD(device);
    state.dwAPIVersion = NegotiateApiVersion(state.dwDeviceID);
    if (state.dwAPIVersion == 0)
        return fail("TAPIドライバのバージョンがQuilvexで使えないバージョンです。");
    m_pDevCaps = TapiGetDevCaps(m_pDevCaps, state.dwDeviceID, state.dwAPIVersion);
    if (!m_pDevCaps)
        return fail("モデムが使えません。");
    if (!(m_pDevCaps->dwBearerModes & LINEBEARERMODE_VOICE))
        return fail("VOICE capabilityのない装置です。Quilvexでは使えません。");
    if (!(m_pDevCaps->dwMediaModes & LINEMEDIAMODE_DATAMODEM))
        return fail("DATAMODEM capabilityのない装置です。Quilvexでは使えません。");
    if (!(m_pDevCaps->dwLineFeatures & LINEFEATURE_MAKECALL))
        return fail("MAKECALL capabilityのない装置です。Quilvexでは使えません。");
    const LONG opened = tapi32::lineOpen(state.hLineApp, state.dwDeviceID, &state.hLine, state.dwAPIVersion,
                                         0, 0, LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr);
    if (opened == LINEERR_ALLOCATED)
        return fail("他のソフトがオープンしています。");
    if (!TapiErrorMessage(opened)) {
        // Copied before fail runs, because the error text is shared and the drop may make TAPI
        // calls of its own. The handle is zeroed as well, so the drop does not find a line that
        // was never opened.
        const CString text = TapiErrorText();
        state.hLine = 0;
        return fail(text);
    }
    // A refusal is only written to the diagnostics and does not stop the dial.
    const LONG status = tapi32::lineSetStatusMessages(state.hLine, 0x00BFFFFF, 0x000001FF);
    if (status != 0)
        TapiLineErrorDiagnostic("lineSetStatusMessages: ", status, __LINE__);
    // The capabilities say what the device can do; the address status, which needs the open line,
    // says whether a call can be made right now.
    m_pAddressStatus = TapiGetAddressStatus(m_pAddressStatus, state.hLine, 0);
    if (!m_pAddressStatus)
        return fail("モデムが開けません。");
    if (!(m_pAddressStatus->dwAddressFeatures & LINEADDRFEATURE_MAKECALL))
        return fail("他のソフトが使っています。");
    // Sent while the line is open but before lineMakeCall, so that the call is made with these
    // modem settings. Without a stored configuration the device keeps its own.
    if (m_pConfiguration)
        tapi32::lineSetDevConfig(state.dwDeviceID, m_pConfiguration, m_dwConfigurationSize, "comm/datamodem");
    m_nDialState = 1;
    return FALSE;
}

BOOL CTapiLine::StepPrepare(CString* message)
{
    TapiState& state = GetTapiState();
    m_nDialPosition = 0;
    m_bFirstPart = TRUE;
    m_pAddressCaps = TapiGetAddressCaps(m_pAddressCaps, state.dwDeviceID, 0, state.dwAPIVersion, 0);
    if (!m_pAddressCaps) {
        *message = TapiErrorText();
        return TRUE;
    }
    m_pCallParams = CreateCallParams(m_pCallParams, m_strDialString);
    if (!m_pCallParams) {
        *message = TapiErrorText();
        return TRUE;
    }
    m_strBreakCharacters.Empty();
    // Collects the characters the device cannot wait at by itself. A device that supports only the
    // dial-tone wait gets "$@?": 'W' and 'w' stay in the dialed text, and '?' is always a break.
    m_dwCapabilityFlags = m_pDevCaps ? m_pDevCaps->dwDevCapFlags : 0;
    for (const PartialDial& row : kPartialDials)
        if (row.capability == 0 || !(m_dwCapabilityFlags & row.capability))
            m_strBreakCharacters += row.character;
    m_nDialLength = m_strDialString.GetLength();
    m_nDialState = 2;
    return FALSE;
}

BOOL CTapiLine::StepDialPart(CString* message)
{
    TapiState& state = GetTapiState();
    // All parts have been handed over, so what remains is to wait for the connection.
    if (m_nDialPosition >= m_nDialLength) {
        m_nDialState = 6;
        return FALSE;
    }
    const char* rest = m_strDialString.GetString() + m_nDialPosition;
    // Finds the next break. With 'W' as a break, "0W5551234" gives k = 1: "0" is dialed, 'W' is
    // remembered and the position becomes 2. The next visit finds no break, dials "5551234", sets
    // the position to 9 and the break character to 0, and the visit after that moves on to state
    // 6.
    const int k = int(std::strcspn(rest, m_strBreakCharacters));
    if (m_nDialPosition + k < m_nDialLength) {
        // Cutting the number is possible only if the address can take it in pieces; otherwise the
        // dial fails before anything is sent.
        if (!(m_pAddressCaps->dwAddrCapFlags & LINEADDRCAPFLAGS_PARTIALDIAL)) {
            *message = "This line doesn't support partial dialing.";
            TapiDropCall();
            return TRUE;
        }
        m_byBreakCharacter = BYTE(rest[k]);
        m_strCurrentPart = CString(rest, k);
        m_nDialPosition += k + 1;
    } else {
        m_strCurrentPart = rest;
        m_byBreakCharacter = 0;
        m_nDialPosition = m_nDialLength;
    }
    // The first part creates the call and its handle; later parts are added to that same call.
    // m_bFirstPart is cleared in StepExamine, once a part has succeeded.
    const LONG result =
        m_bFirstPart ? tapi32::lineMakeCall(state.hLine, &state.hCall, m_strCurrentPart, 0, m_pCallParams)
                     : tapi32::lineDial(state.hCall, m_strCurrentPart, 0);
    // A positive result is the ID of an asynchronous request, whose outcome comes later as a
    // reply. Zero or a negative error is final and goes straight to StepExamine. m_lRequest holds
    // that outcome, not the request ID.
    if (result > 0) {
        state.bReplyReceived = FALSE;
        state.lAwaitedRequest = result;
        m_dwRequestTick = GetTickCount();
        m_nDialState = 3;
    } else {
        m_lRequest = result;
        m_nDialState = 4;
    }
    return FALSE;
}

BOOL CTapiLine::StepWaitReply(CString*)
{
    TapiState& state = GetTapiState();
    // The reply is tested before the clock, so one that arrived late but before this poll still
    // counts. The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x100 it is 512 ms.
    if (state.bReplyReceived) {
        m_lRequest = state.lReplyResult;
        m_nDialState = 4;
    } else if (GetTickCount() - m_dwRequestTick > kTapiReplyTimeoutMs) {
        // A provider that never answers fails the dial instead of holding it for ever.
        state.lAwaitedRequest = 0;
        TapiDiagnostic("WAITTIMEDOUT\n");
        // StepExamine treats this like an error from TAPI itself and drops the call.
        m_lRequest = LINEERR_OPERATIONFAILED;
        m_nDialState = 4;
    }
    return FALSE;
}

BOOL CTapiLine::StepExamine(CString* message)
{
    TapiState& state = GetTapiState();
    if (IsPartialDialError(m_lRequest)) {
        for (const PartialDial& row : kPartialDials)
            if (row.error == m_lRequest && m_strBreakCharacters.Find(row.character) < 0)
                m_strBreakCharacters += row.character;
        TapiDiagnostic("Service Provider incorrectly sets dwDevCapFlags\n");
        m_nDialState = 2;
        return FALSE;
    }
    if (m_lRequest != 0) {
        TapiLineErrorDiagnostic("dial: ", m_lRequest, __LINE__);
        TapiDropCall();
        *message = "ダイヤルできません。";
        return TRUE;
    }
    m_bFirstPart = FALSE;
    // No break followed this part, so nothing has to be waited for; StepDialPart will find the end
    // of the string.
    if (m_byBreakCharacter == 0) {
        m_nDialState = 2;
        return FALSE;
    }
    m_pCallStatus = TapiGetCallStatus(m_pCallStatus, state.hCall);
    if (!m_pCallStatus) {
        TapiDropCall();
        return TRUE;
    }
    // The call already accepts more digits, so the rest is dialed without a wait.
    if (m_pCallStatus->dwCallFeatures & LINECALLFEATURE_DIAL) {
        m_nDialState = 2;
        return FALSE;
    }
    for (const PartialDial& row : kPartialDials)
        if (BYTE(row.character) == m_byBreakCharacter) {
            TapiStatusText() = row.waitText;
            break;
        }
    // Cleared just before the wait, so that only a change after this point lets state 5 continue.
    state.bStateChanged = FALSE;
    m_nDialState = 5;
    return FALSE;
}

// Sets no time limit of its own: it is polled until the call connects or is no longer in progress.
BOOL CTapiLine::StepConnect(int* connected, CString* message)
{
    TapiState& state = GetTapiState();
    if (state.bConnected) {
        m_hPort = state.hComm;
        // These read timeouts make ReadFile return at once with whatever has arrived, even
        // nothing, so Read does not hold the caller on a quiet line. The zero write values mean
        // that writes have no time limit.
        COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
        SetCommTimeouts(m_hPort, &timeouts);
        SetCommMask(m_hPort, EV_RLSD);
        m_dwLastActivityTick = GetTickCount();
        // Bytes left from an earlier call must not appear at the start of this one.
        m_bHasUnreadByte = FALSE;
        m_nReceivePos = 0;
        m_nReceiveCount = 0;
        OnConnected();
        *connected = 1;
        return TRUE;
    }
    if (!state.bCallInProgress) {
        *message = TapiDisconnectReason();
        return TRUE;
    }
    return FALSE;
}

void CTapiLine::Close()
{
    HangUp();
}

// Serves the pushed-back byte first, then the buffer, and asks the port only when both are used
// up, which keeps the bytes in order. It may return fewer than n bytes, and 0 when nothing has
// arrived or no port is set.
int CTapiLine::Read(BYTE* buf, int n)
{
    if (m_hPort == INVALID_HANDLE_VALUE || n <= 0)
        return 0;
    int done = 0;
    if (m_bHasUnreadByte) {
        buf[done++] = m_byUnread;
        m_bHasUnreadByte = FALSE;
    }
    const int buffered = std::min(n - done, m_nReceiveCount);
    std::memcpy(buf + done, m_ReceiveBuffer + m_nReceivePos, size_t(buffered));
    m_nReceivePos += buffered;
    m_nReceiveCount -= buffered;
    done += buffered;
    if (done < n && m_nReceiveCount == 0) {
        ClearErrors(nullptr);
        DWORD got = 0;
        SetLastError(0);
        // Asks for a full buffer rather than the bytes still missing. If 5 are missing and 20
        // arrive, 5 are handed out below and 15 wait at position 5 for the next call.
        const BOOL read = ReadFile(m_hPort, m_ReceiveBuffer, kReceiveBufferSize, &got, &m_ReadOverlapped);
        const DWORD readError = GetLastError();
        BOOL overlapped = FALSE;
        DWORD overlappedError = 0;
        if (!read && readError == ERROR_IO_PENDING) {
            SetLastError(0);
            // Waits for the pending read to finish, because the buffer and the OVERLAPPED
            // structure are used again by the next read.
            overlapped = GetOverlappedResult(m_hPort, &m_ReadOverlapped, &got, TRUE);
            overlappedError = GetLastError();
        } else if (!read) {
            got = 0;
        }
        // Only the first kTracedReads port reads are recorded: the results and error codes of
        // ReadFile and of the overlapped wait. Each line is flushed so that it survives an abrupt
        // end.
        if (m_nTracedReads < kTracedReads && m_EventTrace.IsOpen()) {
            CString line;
            line.Format("%lu %lu %lu %lu\n", DWORD(read ? 1 : 0), readError, DWORD(overlapped ? 1 : 0),
                        overlappedError);
            m_EventTrace.WriteString(line);
            m_EventTrace.Flush();
            ++m_nTracedReads;
        }
        m_nReceivePos = 0;
        m_nReceiveCount = int(got);
        // Counted as they come from the port, including bytes still waiting in the buffer, so
        // handing those out later does not count them twice.
        CountReceived(got);
        const int more = std::min(n - done, m_nReceiveCount);
        std::memcpy(buf + done, m_ReceiveBuffer, size_t(more));
        m_nReceivePos = more;
        m_nReceiveCount -= more;
        done += more;
    }
    return done;
}

int CTapiLine::WriteRaw(const BYTE* buf, int n)
{
    if (m_hPort == INVALID_HANDLE_VALUE || n <= 0)
        return 0;
    ClearErrors(nullptr);
    CountSent(DWORD(n));
    if (const CQuilvexApp* app = GetQuilvexApp(); app && app->TraceSendData)
        TraceSentData(buf, n);
    DWORD written = 0;
    // A pending write is waited for, so buf may be reused as soon as this returns and the result
    // is the number of bytes actually written.
    if (!WriteFile(m_hPort, buf, DWORD(n), &written, &m_WriteOverlapped) &&
        GetLastError() == ERROR_IO_PENDING)
        GetOverlappedResult(m_hPort, &m_WriteOverlapped, &written, TRUE);
    return int(written);
}

// TRUE during dialing too, from BeginDial on; IsConnected tells whether data can flow.
BOOL CTapiLine::IsOpen()
{
    return GetTapiState().bCallInProgress;
}

BOOL CTapiLine::IsConnected()
{
    return GetTapiState().bConnected;
}

// OnDisconnected runs first, while m_hPort and the call are still in place. The port handle came
// from the shared state, so it is only forgotten here and not closed. Close and the destructor
// come through here even if no connection was made.
void CTapiLine::HangUp()
{
    OnDisconnected();
    TapiDropCall();
    m_hPort = INVALID_HANDLE_VALUE;
}

// Does nothing until StepConnect has set the port, as while dialing there is no handle to act on;
// SetWriteTimeout keeps the same rule.
void CTapiLine::SendBreak(DWORD ms)
{
    if (m_hPort != INVALID_HANDLE_VALUE)
        CSerialLine::SendBreak(ms);
}

void CTapiLine::SetWriteTimeout(DWORD ms)
{
    if (m_hPort != INVALID_HANDLE_VALUE)
        CSerialLine::SetWriteTimeout(ms);
}

CString CTapiLine::GetDescription()
{
    return m_strDevice + " " + TapiStatusText() + " " + m_strNumber;
}

// Needs both this object's own flag and the shared bDropIdle, so a drop that has not finished
// keeps the line unsettled.
BOOL CTapiLine::IsSettled()
{
    return m_bSettled && GetTapiState().bDropIdle;
}

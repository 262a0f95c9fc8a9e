/*
 * Runs one telephone call through TAPI, whose functions are looked up in TAPI32.DLL at run time.
 * TapiInitialize has to succeed first; after that TAPI reports through lineCallbackFunc, which
 * updates the one shared TapiState. The waits dispatch messages until the callback has changed
 * that state, so other handlers can run inside them. Busy, disconnect, a closed line and shutdown
 * all lead to TapiDropCall, and flags in the state stop a nested drop or shutdown. The block
 * functions fetch TAPI's variable-size structures and hand them to the caller, who frees them.
 */
#include "comm/TapiApi.h"

#include "platform/base/FormatArgs.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/KernelHandle.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kUnitName = "Tapicode";

// The library: not yet loaded, loaded, or missing for the rest of the run.
struct TapiLibrary {
    enum State { Unloaded, Loaded, Missing } state = Unloaded;
    HMODULE module = nullptr;
};

// A local static is built on first use, so a bind made during static initialisation also finds it
// ready.
TapiLibrary& Library()
{
    static TapiLibrary library;
    return library;
}

struct ErrorName {
    LONG code;
    const char* name;
};
constexpr ErrorName kErrorNames[] = {
    {LINEERR_ALLOCATED, "LINEERR_ALLOCATED"},
    {LINEERR_BADDEVICEID, "LINEERR_BADDEVICEID"},
    {LINEERR_CALLUNAVAIL, "LINEERR_CALLUNAVAIL"},
    {LINEERR_DIALBILLING, "LINEERR_DIALBILLING"},
    {LINEERR_DIALDIALTONE, "LINEERR_DIALDIALTONE"},
    {LINEERR_DIALPROMPT, "LINEERR_DIALPROMPT"},
    {LINEERR_DIALQUIET, "LINEERR_DIALQUIET"},
    {LINEERR_INCOMPATIBLEAPIVERSION, "LINEERR_INCOMPATIBLEAPIVERSION"},
    {LINEERR_INIFILECORRUPT, "LINEERR_INIFILECORRUPT"},
    {LINEERR_INUSE, "LINEERR_INUSE"},
    {LINEERR_INVALADDRESS, "LINEERR_INVALADDRESS"},
    {LINEERR_INVALADDRESSID, "LINEERR_INVALADDRESSID"},
    {LINEERR_INVALAPPHANDLE, "LINEERR_INVALAPPHANDLE"},
    {LINEERR_INVALCALLHANDLE, "LINEERR_INVALCALLHANDLE"},
    {LINEERR_INVALCALLSTATE, "LINEERR_INVALCALLSTATE"},
    {LINEERR_INVALCARD, "LINEERR_INVALCARD"},
    {LINEERR_INVALCOUNTRYCODE, "LINEERR_INVALCOUNTRYCODE"},
    {LINEERR_INVALDEVICECLASS, "LINEERR_INVALDEVICECLASS"},
    {LINEERR_INVALLINEHANDLE, "LINEERR_INVALLINEHANDLE"},
    {LINEERR_INVALLOCATION, "LINEERR_INVALLOCATION"},
    {LINEERR_INVALPARAM, "LINEERR_INVALPARAM"},
    {LINEERR_INVALPOINTER, "LINEERR_INVALPOINTER"},
    {LINEERR_INVALPRIVSELECT, "LINEERR_INVALPRIVSELECT"},
    {LINEERR_NODEVICE, "LINEERR_NODEVICE"},
    {LINEERR_NODRIVER, "LINEERR_NODRIVER"},
    {LINEERR_NOMEM, "LINEERR_NOMEM"},
    {LINEERR_OPERATIONFAILED, "LINEERR_OPERATIONFAILED"},
    {LINEERR_OPERATIONUNAVAIL, "LINEERR_OPERATIONUNAVAIL"},
    {LINEERR_RESOURCEUNAVAIL, "LINEERR_RESOURCEUNAVAIL"},
    {LINEERR_STRUCTURETOOSMALL, "LINEERR_STRUCTURETOOSMALL"},
    {LINEERR_UNINITIALIZED, "LINEERR_UNINITIALIZED"},
    {LINEERR_REINIT, "LINEERR_REINIT"},
    {LINEERR_NOMULTIPLEINSTANCE, "LINEERR_NOMULTIPLEINSTANCE"},
};

// A TAPI call's result checked as the unit checks every one: FALSE after a diagnostic.
bool Check(LONG result, int line)
{
    if (TapiErrorMessage(result))
        return true;
    TapiLineErrorDiagnostic("", result, line);
    return false;
}

// One message of the thread taken and dispatched; a short pause when there is none, so that a
// wait neither spins nor outlasts its bound on a clock that only moves by waiting.
void DispatchOneMessage()
{
    // The dispatched message may reach lineCallbackFunc and drop the call or end TAPI, so a caller
    // has to look at the state again after each return.
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    } else {
        Sleep(1);
    }
}

void SetStatus(const char* text)
{
    TapiStatusText() = text;
}

// Returns a string literal in each case, so the pointer stays valid without an owner. A mode not
// in the table gets the closing text.
const char* DisconnectReason(DWORD mode)
{
    struct Reason {
        DWORD mode;
        const char* text;
    };
    static const Reason kReasons[] = {
        {LINEDISCONNECTMODE_NORMAL, "相手側から切断されました"},
        {LINEDISCONNECTMODE_UNKNOWN, "切断されました: Unknown reason"},
        {LINEDISCONNECTMODE_REJECT, "相手側がリジェクトしました"},
        {LINEDISCONNECTMODE_PICKUP, "切断されました: Local phone picked up"},
        {LINEDISCONNECTMODE_FORWARDED, "切断されました: 転送"},
        {LINEDISCONNECTMODE_BUSY, "切断されました: 話し中"},
        {LINEDISCONNECTMODE_NOANSWER, "切断されました: 応答なし"},
        {LINEDISCONNECTMODE_BADADDRESS, "切断されました: 番号違い"},
        {LINEDISCONNECTMODE_UNREACHABLE, "切断されました: Unreachable"},
        {LINEDISCONNECTMODE_CONGESTION, "切断されました: Congestion"},
        {LINEDISCONNECTMODE_INCOMPATIBLE, "切断されました: Incompatible"},
        {LINEDISCONNECTMODE_UNAVAIL, "切断されました: Unavail"},
        {LINEDISCONNECTMODE_NODIALTONE, "切断されました: ﾀﾞｲﾔﾙﾄｰﾝなし"},
    };
    for (const Reason& reason : kReasons)
        if (reason.mode == mode)
            return reason.text;
    return "切断されました: LINECALLSTATE; Bad Reason";
}

void OnConnected()
{
    TapiState& state = GetTapiState();
    // A repeated connected message must not fetch a second handle over the one in use.
    if (state.bConnected)
        return;
    state.bConnected = TRUE;
    auto* id = static_cast<LPVARSTRING>(CheckAndReAllocBuffer(nullptr, 1048, "VARSTRING"));
    LONG result = id ? 0 : LINEERR_NOMEM;
    // lineGetID can succeed and still report that the block was too small. The block then grows to
    // dwNeededSize and the call is made again, until the result fits or an error or lack of memory
    // ends the loop.
    while (id) {
        result = tapi32::lineGetID(0, 0, state.hCall, LINECALLSELECT_CALL, id, "comm/datamodem");
        if (result != 0 || id->dwNeededSize <= id->dwTotalSize)
            break;
        id = static_cast<LPVARSTRING>(CheckAndReAllocBuffer(id, id->dwNeededSize, "VARSTRING"));
    }
    if (id && result == 0 && id->dwStringSize >= sizeof(HANDLE)) {
        // The offset counts from the start of the structure, and the port handle is the first item
        // there. It is copied as bytes because the offset need not be aligned for a HANDLE. From
        // here on the state holds it, and TapiDropCall closes it.
        std::memcpy(&state.hComm, reinterpret_cast<BYTE*>(id) + id->dwStringOffset, sizeof(HANDLE));
        SetStatus("接続されています");
    } else {
        TapiErrorMessage(result);
        TapiLineErrorDiagnostic("lineGetID: ", result, __LINE__);
        TapiDropCall();
        // Set after the drop, because the drop dispatches messages whose handlers can write a
        // status of their own.
        SetStatus("接続に失敗しました");
    }
    std::free(id);
}

void OnCallState(DWORD hDevice, DWORD newState, DWORD detail, DWORD privilege)
{
    TapiState& state = GetTapiState();
    // A late message for a call already given up must not change the state of the present one.
    // After a drop hCall is 0, so messages for the old handle end here.
    if (hDevice != state.hCall) {
        TapiDiagnostic("LINE_CALLSTATE for a call that is not ours\r\n");
        return;
    }
    // Stored before the switch, since the handlers below may drop the call and wait for the idle
    // state inside that drop. These two fields are what WaitForCallState looks at.
    state.dwCallState = newState;
    state.bStateChanged = TRUE;
    if (privilege != 0) {
        TapiDropCall();
        if (privilege != LINECALLPRIVILEGE_OWNER)
            return;
    }
    switch (newState) {
    case LINECALLSTATE_IDLE:
        // The idle state that our own drop brings keeps the text of why the call ended (busy,
        // the disconnect reason) for the user.
        if (!state.bStoppingCall)
            SetStatus("ｱｲﾄﾞﾙ");
        TapiDropCall();
        break;
    case LINECALLSTATE_DIALTONE:
        SetStatus("ﾀﾞｲﾔﾙﾄｰﾝ");
        break;
    case LINECALLSTATE_DIALING:
    case LINECALLSTATE_PROCEEDING:
        SetStatus("ﾀﾞｲﾔﾙ中...");
        break;
    case LINECALLSTATE_RINGBACK:
        SetStatus("ﾘﾝｸﾞﾊﾞｯｸ");
        break;
    case LINECALLSTATE_BUSY:
        // The text goes in before the drop. The idle message that the drop brings finds
        // bStoppingCall set and leaves it there.
        SetStatus("ﾋﾞｼﾞｰ");
        TapiDropCall();
        break;
    case LINECALLSTATE_SPECIALINFO:
        SetStatus("たぶんﾀﾞｲﾔﾙできていません");
        TapiDropCall();
        break;
    case LINECALLSTATE_CONNECTED:
        OnConnected();
        break;
    case LINECALLSTATE_DISCONNECTED:
        SetStatus(DisconnectReason(detail));
        // Kept apart from the status text, which later call states overwrite.
        TapiDisconnectReason() = DisconnectReason(detail);
        TapiDropCall();
        break;
    default:
        break;
    }
}

void OnDeviceState(DWORD devState, DWORD param2, DWORD param3)
{
    switch (devState) {
    case LINEDEVSTATE_RINGING:
        SetStatus("呼び出し");
        break;
    case LINEDEVSTATE_DISCONNECTED:
    case LINEDEVSTATE_OUTOFSERVICE:
    case LINEDEVSTATE_MAINTENANCE:
        TapiErrorText() = "Line selected is now Out of Service.";
        TapiDropCall();
        break;
    case LINEDEVSTATE_REINIT:
        // TAPI has to be initialised again. The shutdown comes before the box, which dispatches
        // messages while it is open; once hCall is cleared, the box also leaves out its sentence
        // about closing a call.
        if (param2 == 0) {
            TapiShutdown();
            TapiWarningBox("Tapi line configuration has changed.");
        } else if (param2 == LINE_LINEDEVSTATE) {
            // Here TAPI has wrapped another device-state message: param3 is the state it would
            // have carried. With param3 LINEDEVSTATE_OUTOFSERVICE the call is dropped as if that
            // message had come directly. The zeros passed on keep this from going deeper than one
            // level.
            OnDeviceState(param3, 0, 0);
        }
        break;
    default:
        break;
    }
}

} // namespace

// ---- Binding ----

LONG LoadTapiProc(const char* name, TapiProcSlot& slot)
{
    // The outcome is remembered in the slot, failure included, so a missing function is looked up
    // once. If the library itself is missing, later slots become Unavailable without another load.
    // The caller gets LINEERR_OPERATIONUNAVAIL, which it can treat like an error from TAPI itself.
    if (slot.state == TapiProcSlot::Unbound) {
        TapiLibrary& library = Library();
        if (library.state == TapiLibrary::Unloaded) {
            library.module = LoadLibrary("TAPI32.DLL");
            library.state = library.module ? TapiLibrary::Loaded : TapiLibrary::Missing;
        }
        slot.proc = library.state == TapiLibrary::Loaded ? GetProcAddress(library.module, name) : nullptr;
        slot.state = slot.proc ? TapiProcSlot::Bound : TapiProcSlot::Unavailable;
    }
    return slot.state == TapiProcSlot::Bound ? 0 : LINEERR_OPERATIONUNAVAIL;
}

// ---- The state ----

TapiState& GetTapiState()
{
    static TapiState state;
    return state;
}

CString& TapiErrorText()
{
    static CString text;
    return text;
}

CString& TapiStatusText()
{
    static CString text;
    return text;
}

CString& TapiDisconnectReason()
{
    static CString text;
    return text;
}

// ---- Diagnostics ----

void TapiDiagnostic(const char* text)
{
    OutputDebugString(text);
}

// With prefix "lineDrop: " and LINEERR_INUSE the text begins: lineDrop: Tapi Line Error:
// "LINEERR_INUSE" in File "Tapicode". A code not in the table is shown in hexadecimal instead of a
// name.
void TapiLineErrorDiagnostic(const char* prefix, LONG code, int line)
{
    CString name;
    for (const ErrorName& entry : kErrorNames)
        if (entry.code == code)
            name = entry.name;
    if (name.IsEmpty())
        name.Format("Unknown TAPI line error code: 0x%lx", code);
    CString text;
    text.Format("%sTapi Line Error: \"%s\" in File \"%s\", Line %d\r\n", prefix, name, kUnitName, line);
    TapiDiagnostic(text);
}

// ---- Initialisation and shutdown ----

BOOL TapiInitialize(HWND mainWindow)
{
    TapiState& state = GetTapiState();
    // Calling again while TAPI is up succeeds and changes nothing, the owner window included.
    if (state.hLineApp != 0)
        return TRUE;
    // The pause further down dispatches messages, and one of them may lead back here. That inner
    // call fails instead of starting a second initialisation.
    if (state.bInitializing)
        return FALSE;
    state.bInitializing = TRUE;
    LONG result = 0;
    // At most two tries. LINEERR_REINIT means that other programs still hold TAPI from before a
    // configuration change; the first time they get a pause to let go, the second time the user is
    // told and the call fails.
    for (int attempt = 0;; ++attempt) {
        result =
            tapi32::lineInitialize(&state.hLineApp, nullptr, lineCallbackFunc, "Quilvex", &state.dwNumDevs);
        if (result != LINEERR_REINIT)
            break;
        if (attempt > 0) {
            MessageBox(
                state.hwndOwner,
                "A change to the system configuration requires that all Telephony applications "
                "relinquish their use of Telephony before any can progress.  Some have not yet done so.",
                "Warning", MB_OK);
            state.bInitializing = FALSE;
            return FALSE;
        }
        // Messages keep flowing during the pause, so this program's own windows go on responding.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kTapiReinitPauseMs)
            DispatchOneMessage();
    }
    if (result != 0) {
        state.hLineApp = 0;
        state.dwNumDevs = 0;
        TapiErrorMessage(result);
        TapiLineErrorDiagnostic("lineInitialize unhandled error: ", result, __LINE__);
        state.bInitializing = FALSE;
        return FALSE;
    }
    // A valid new window replaces the owner. Without one the earlier owner stays, unless it has
    // been destroyed meanwhile; then message boxes go without an owner.
    if (mainWindow && IsWindow(mainWindow)) {
        state.hwndOwner = mainWindow;
    } else if (state.hwndOwner && !IsWindow(state.hwndOwner)) {
        state.hwndOwner = nullptr;
        TapiDiagnostic("Main window unavailable.\n");
    }
    state.hCall = 0;
    state.hLine = 0;
    TapiDiagnostic("Tapi initialized.\n");
    state.bInitializing = FALSE;
    return TRUE;
}

// Returns TRUE on each path: a failing lineShutdown is reported, but the state is cleared all the
// same, so a later TapiInitialize starts afresh.
BOOL TapiShutdown()
{
    TapiState& state = GetTapiState();
    // TapiDropCall calls this function when the call status cannot be read, and this function
    // calls TapiDropCall. bShuttingDown and bStoppingCall end that circle whichever of the two
    // began it.
    if (state.hLineApp == 0 || state.bShuttingDown)
        return TRUE;
    state.bShuttingDown = TRUE;
    // Before lineShutdown, because dropping the call still needs the line and call handles that
    // the shutdown makes invalid.
    TapiDropCall();
    Check(tapi32::lineShutdown(state.hLineApp), __LINE__);
    state.bCallInProgress = FALSE;
    state.bConnected = FALSE;
    state.hLineApp = 0;
    state.dwNumDevs = 0;
    state.hCall = 0;
    state.hLine = 0;
    state.bShuttingDown = FALSE;
    TapiDiagnostic("TAPI uninitialized.\n");
    return TRUE;
}

// Order matters: close the port, drop the call, wait for idle, deallocate the call, close the
// line. TAPI does not let the owner deallocate a call that is not idle. Returns FALSE just when
// the call status could not be read, in which case TAPI is shut down as well.
BOOL TapiDropCall()
{
    TapiState& state = GetTapiState();
    // The waits below dispatch messages, and the idle message among them calls this function
    // again. The nested call returns here and leaves the work to the outer one.
    if (state.bStoppingCall || !state.bCallInProgress)
        return TRUE;
    state.bStoppingCall = TRUE;
    if (state.hComm) {
        CloseHandle(state.hComm);
        // Cleared at once, so that a later drop does not close the same handle twice.
        state.hComm = nullptr;
    }
    LPLINECALLSTATUS status = nullptr;
    if (state.hCall) {
        status = TapiGetCallStatus(nullptr, state.hCall);
        if (!status) {
            TapiShutdown();
            // Also when TAPI was down already: a call that cannot be asked about is no call.
            state.hCall = 0;
            state.hLine = 0;
            state.bConnected = FALSE;
            state.bCallInProgress = FALSE;
            state.bStoppingCall = FALSE;
            return FALSE;
        }
        // An idle call has nothing left to drop and goes straight to being deallocated.
        if (status->dwCallState != LINECALLSTATE_IDLE) {
            state.bDropIdle = FALSE;
            const LONG request = tapi32::lineDrop(state.hCall, nullptr, 0);
            // bCallInProgress has to remain set until the end of this function: both waits give up
            // as soon as it is FALSE, and the call would be deallocated before it was idle.
            const LONG result = WaitForReply(request);
            state.bDropIdle = TRUE;
            if (result != 0)
                TapiLineErrorDiagnostic("lineDrop: ", result, __LINE__);
            // A failure or time-out is reported and the clean-up continues, so a driver that does
            // not answer cannot keep the state marked as in a call.
            if (WaitForCallState(LINECALLSTATE_IDLE) != 0)
                TapiDiagnostic("The call did not become idle after lineDrop.\r\n");
        }
        Check(tapi32::lineDeallocateCall(state.hCall), __LINE__);
    }
    if (state.hLine)
        Check(tapi32::lineClose(state.hLine), __LINE__);
    state.hCall = 0;
    state.hLine = 0;
    state.bConnected = FALSE;
    state.bCallInProgress = FALSE;
    state.bStoppingCall = FALSE;
    std::free(status);
    return TRUE;
}

// ---- Waits ----

LONG WaitForReply(LONG request)
{
    TapiState& state = GetTapiState();
    state.bReplyWaitEnded = FALSE;
    // A negative value is an error from the request itself and 0 means nothing is pending; in both
    // cases no reply will come.
    if (request <= 0)
        return request;
    state.lAwaitedRequest = request;
    state.bReplyReceived = FALSE;
    state.lReplyResult = LINEERR_OPERATIONFAILED;
    const DWORD start = GetTickCount();
    for (;;) {
        // Tested before the abort, so a reply that arrived together with the end of the call still
        // counts.
        if (state.bReplyReceived)
            return state.lReplyResult;
        if (!state.bCallInProgress || state.bReplyWaitEnded)
            return 1;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 0x20, that is 32 ms.
        if (GetTickCount() - start > kTapiReplyTimeoutMs) {
            // A reply that comes after all is not taken for another request's.
            state.lAwaitedRequest = 0;
            TapiDiagnostic("WAITTIMEDOUT\n");
            return LINEERR_OPERATIONFAILED;
        }
        DispatchOneMessage();
    }
}

// Returns 0 when the state is reached, 1 when the call ended or the wait was called off, 2 on
// time-out. With wanted 0, any call-state message that arrives after the start will do.
int WaitForCallState(DWORD wanted)
{
    TapiState& state = GetTapiState();
    state.bStateWaitEnded = FALSE;
    state.bStateChanged = FALSE;
    const DWORD start = GetTickCount();
    for (;;) {
        // Tested before a message is dispatched: the idle state may have come already while
        // WaitForReply was running, and no second idle message would follow.
        if (wanted != 0 && state.dwCallState == wanted)
            return 0;
        DispatchOneMessage();
        // Ahead of the abort test, so that an idle state, whose handler also ends the call, can
        // still count as the change waited for.
        if (wanted == 0 && state.bStateChanged)
            return 0;
        if (!state.bCallInProgress || state.bStateWaitEnded) {
            TapiDiagnostic("WAITABORTED\n");
            return 1;
        }
        if (GetTickCount() - start > kTapiCallStateTimeoutMs) {
            TapiDiagnostic("WAITTIMEDOUT\n");
            return 2;
        }
    }
}

// ---- The callback ----

void lineCallbackFunc(DWORD hDevice, DWORD dwMessage, DWORD, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3)
{
    CString line;
    line.Format("TAPI message %lu: device 0x%lx, 0x%lx 0x%lx 0x%lx\r\n", dwMessage, hDevice, dwParam1,
                dwParam2, dwParam3);
    TapiDiagnostic(line);
    TapiState& state = GetTapiState();
    switch (dwMessage) {
    case LINE_REPLY:
        // For a reply dwParam1 is the request number and dwParam2 the result. An error is logged
        // even if nobody waits for that request.
        if (dwParam2 != 0)
            TapiLineErrorDiagnostic("LINE_REPLY: ", LONG(dwParam2), __LINE__);
        // An awaited number of 0 means that no reply is wanted, as after a time-out. A reply to
        // some other request leaves the wait running.
        if (LONG(dwParam1) == state.lAwaitedRequest && state.lAwaitedRequest > 0) {
            state.bReplyReceived = TRUE;
            state.lReplyResult = LONG(dwParam2);
        }
        break;
    case LINE_CLOSE:
        // TAPI has closed the line already, so both handles are invalid. With them at 0,
        // TapiDropCall skips the status query, the drop and lineClose, and just closes the port
        // handle and resets the flags.
        state.hLine = 0;
        state.hCall = 0;
        SetStatus("Call was shut down.");
        TapiDropCall();
        break;
    case LINE_LINEDEVSTATE:
        OnDeviceState(dwParam1, dwParam2, dwParam3);
        break;
    case LINE_CALLSTATE:
        OnCallState(hDevice, dwParam1, dwParam2, dwParam3);
        break;
    default:
        break;
    }
}

// ---- Errors ----

BOOL TapiErrorMessage(LONG result)
{
    CString& text = TapiErrorText();
    text.Empty();
    switch (result) {
    case 0:
        return TRUE;
    case LINEERR_INIFILECORRUPT:
    case LINEERR_INVALCARD:
    case LINEERR_INVALLOCATION:
        text = "モデムのコンフィグレーション情報が異常です。コントロールパネルのモデムの設定を確認してくださ"
               "い。";
        break;
    case LINEERR_NODRIVER:
        text = "モデムのドライバが欠落しています。コントロールパネルで正しく設定してください。";
        break;
    case LINEERR_NOMEM:
        text = "メモリ不足です。";
        break;
    case LINEERR_OPERATIONFAILED:
        text = "TAPIオペレーションが失敗しました。";
        break;
    case LINEERR_RESOURCEUNAVAIL:
        text = "TAPIデバイスが一時的に使用不能になっています。他のソフトが使っている可能性があります。";
        break;
    case LINEERR_NOMULTIPLEINSTANCE:
        text = "同じモデムのドライバが二つ以上インストールされています。コントロールパネルで一つ削除してくだ"
               "さい。";
        break;
    case LINEERR_REINIT:
        // The shutdown checks its own TAPI calls through this function, so the error text
        // afterwards comes from them. bShuttingDown keeps a second LINEERR_REINIT from repeating
        // the shutdown.
        TapiShutdown();
        break;
    default:
        break;
    }
    return FALSE;
}

// ---- Blocks ----

void* CheckAndReAllocBuffer(void* block, size_t size, const char* name)
{
    // The size field itself has to fit.
    if (size < sizeof(DWORD))
        size = sizeof(DWORD);
    if (block) {
        DWORD allocated = 0;
        std::memcpy(&allocated, block, sizeof allocated);
        if (allocated == 0) {
            TapiDiagnostic((CString("A block without its size: ") + name + "\r\n").GetString());
            return nullptr;
        }
        // The size is written back after the clearing, since TAPI reads it to learn how much it
        // may fill, and the next call here relies on it too.
        if (allocated >= size) {
            std::memset(block, 0, allocated);
            std::memcpy(block, &allocated, sizeof allocated);
            return block;
        }
        TapiDiagnostic("Reallocating structure\n");
        std::free(block);
    }
    void* fresh = std::calloc(1, size);
    if (!fresh) {
        TapiDiagnostic("Out of memory\r\n");
        TapiErrorText() = "メモリ不足です。";
        return nullptr;
    }
    const DWORD total = DWORD(size);
    std::memcpy(fresh, &total, sizeof total);
    return fresh;
}

namespace {

// Fills a block, growing it while TAPI needs more room; frees it and gives NULL on an error.
template <class T, class Fill> T* GetGrowing(T* block, size_t initial, const char* name, Fill fill)
{
    // Takes over the block passed in: it may be reused or freed, so the caller goes on with the
    // returned pointer alone. NULL as the block starts a new one.
    block = static_cast<T*>(CheckAndReAllocBuffer(block, initial, name));
    while (block) {
        const LONG result = fill(block);
        if (!Check(result, __LINE__)) {
            std::free(block);
            return nullptr;
        }
        // Success does not mean that everything fitted. If 1264 bytes were given and dwNeededSize
        // says 1500, the block is replaced by one of 1500 and filled again from the start.
        if (block->dwNeededSize <= block->dwTotalSize)
            return block;
        block = static_cast<T*>(CheckAndReAllocBuffer(block, block->dwNeededSize, name));
    }
    return nullptr;
}

} // namespace

LPLINEDEVCAPS TapiGetDevCaps(LPLINEDEVCAPS block, DWORD device, DWORD version)
{
    return GetGrowing(block, 1264, "LINEDEVCAPS", [&](LPLINEDEVCAPS caps) {
        return tapi32::lineGetDevCaps(GetTapiState().hLineApp, device, version, 0, caps);
    });
}

LPLINEADDRESSCAPS TapiGetAddressCaps(LPLINEADDRESSCAPS block, DWORD device, DWORD address, DWORD version,
                                     DWORD extVersion)
{
    return GetGrowing(block, 1204, "LINEADDRESSCAPS", [&](LPLINEADDRESSCAPS caps) {
        return tapi32::lineGetAddressCaps(GetTapiState().hLineApp, device, address, version, extVersion,
                                          caps);
    });
}

LPLINEADDRESSSTATUS TapiGetAddressStatus(LPLINEADDRESSSTATUS block, HLINE line, DWORD address)
{
    return GetGrowing(block, 1088, "LINEADDRESSSTATUS", [&](LPLINEADDRESSSTATUS status) {
        return tapi32::lineGetAddressStatus(line, address, status);
    });
}

// TapiDropCall uses this to decide whether a drop is needed. NULL means that the call could not be
// asked about or memory ran out.
LPLINECALLSTATUS TapiGetCallStatus(LPLINECALLSTATUS block, HCALL call)
{
    return GetGrowing(block, 1060, "LINECALLSTATUS",
                      [&](LPLINECALLSTATUS status) { return tapi32::lineGetCallStatus(call, status); });
}

// The option asks for the prefix that turns call waiting off, where the location has one set,
// because its tone would disturb a data call.
LPLINETRANSLATEOUTPUT TapiTranslateOutput(LPLINETRANSLATEOUTPUT block, DWORD device, DWORD version,
                                          LPCSTR address)
{
    return GetGrowing(block, 1064, "LINETRANSLATEOUTPUT", [&](LPLINETRANSLATEOUTPUT output) {
        return tapi32::lineTranslateAddress(GetTapiState().hLineApp, device, version, address, 0,
                                            LINETRANSLATEOPTION_CANCELCALLWAITING, output);
    });
}

namespace {

// 0 stands for failure. Check has set the error text by then, and has shut TAPI down if the error
// was LINEERR_REINIT.
DWORD Negotiate(DWORD device, DWORD low, DWORD high)
{
    TapiState& state = GetTapiState();
    DWORD version = 0;
    LINEEXTENSIONID extension{};
    if (!Check(tapi32::lineNegotiateAPIVersion(state.hLineApp, device, low, high, &version, &extension),
               __LINE__))
        return 0;
    return version;
}

} // namespace

// Both ends of the range are the same version, so a device that cannot work with exactly that one
// gives 0.
DWORD NegotiateApiVersion(DWORD device)
{
    return Negotiate(device, kTapiApiVersion, kTapiApiVersion) == kTapiApiVersion ? kTapiApiVersion : 0;
}

// Accepts a range and returns the version agreed on, which may differ from one device to the next;
// 0 if there is none.
DWORD NegotiateApiVersionForList(DWORD device)
{
    return Negotiate(device, TAPI_VERSION_1_3, TAPI_VERSION_1_4);
}

// The address is stored in the same block, right behind the fixed part. For "123" the block is at
// least sizeof(LINECALLPARAMS) + 4 bytes, the size field 4 with the terminator, and the offset
// sizeof(LINECALLPARAMS). NULL is taken as an empty address. Fields not set here are zero, as the
// block comes cleared.
LPLINECALLPARAMS CreateCallParams(LPLINECALLPARAMS block, LPCSTR displayableAddress)
{
    const char* address = displayableAddress ? displayableAddress : "";
    const size_t length = std::strlen(address);
    auto* params = static_cast<LPLINECALLPARAMS>(
        CheckAndReAllocBuffer(block, sizeof(LINECALLPARAMS) + length + 1, "LINECALLPARAMS"));
    if (!params)
        return nullptr;
    params->dwBearerMode = LINEBEARERMODE_VOICE;
    // Declares a modem call over an ordinary voice-grade line.
    params->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
    params->dwCallParamFlags = LINECALLPARAMFLAGS_IDLE;
    params->dwAddressMode = LINEADDRESSMODE_ADDRESSID;
    params->dwAddressID = 0;
    params->dwDisplayableAddressSize = DWORD(length + 1);
    params->dwDisplayableAddressOffset = sizeof(LINECALLPARAMS);
    std::memcpy(reinterpret_cast<BYTE*>(params) + sizeof(LINECALLPARAMS), address, length + 1);
    return params;
}

void TapiWarningBox(LPCSTR text)
{
    TapiState& state = GetTapiState();
    CString message = text;
    if (state.hCall)
        message += "\nClosing existing call.";
    // Logged before the box, which holds the caller until the user closes it.
    TapiDiagnostic((CString(text) + "\r\n").GetString());
    MessageBox(state.hwndOwner, message, "Warning", MB_OK);
}

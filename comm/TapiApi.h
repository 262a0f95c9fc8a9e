#pragma once
// TAPI for the program: the 22 line functions bound by name from "TAPI32.DLL" on first use (each
// answers LINEERR_OPERATIONUNAVAIL when it cannot be bound), and the one call-control state of the
// program: the line application, at most one open line and one call, the callback that follows the
// call, the waits for replies and call states, and the texts for errors, states and disconnects.
#include "platform/base/CString.h"
#include "platform/tapi/Tapi.h"

// A bound function: not yet looked up, bound, or unavailable for the rest of the run.
struct TapiProcSlot {
    enum State { Unbound, Bound, Unavailable } state = Unbound;
    FARPROC proc = nullptr;
};
// 0 once the slot is bound, LINEERR_OPERATIONUNAVAIL when the library or the function is missing.
LONG LoadTapiProc(const char* name, TapiProcSlot& slot);

// A line function bound by name on first use, of the type the layer declares it with: a call
// answers LINEERR_OPERATIONUNAVAIL while the function cannot be bound.
template <class Signature> class TapiBoundFunction;
template <class... Args> class TapiBoundFunction<LONG(Args...)> {
public:
    explicit constexpr TapiBoundFunction(const char* name) : m_name(name) {}
    LONG operator()(Args... args) const
    {
        if (LoadTapiProc(m_name, m_slot) != 0)
            return LINEERR_OPERATIONUNAVAIL;
        return reinterpret_cast<LONG (*)(Args...)>(m_slot.proc)(args...);
    }

private:
    const char* m_name;
    mutable TapiProcSlot m_slot;
};

// The bound functions, under their published names.
#define TAPI32_BOUND(name)                                                                                   \
    inline TapiBoundFunction<decltype(::name)> name                                                          \
    {                                                                                                        \
#name                                                                                                \
    }
namespace tapi32 {
TAPI32_BOUND(lineClose);
TAPI32_BOUND(lineConfigDialogEdit);
TAPI32_BOUND(lineDeallocateCall);
TAPI32_BOUND(lineDial);
TAPI32_BOUND(lineDrop);
TAPI32_BOUND(lineGetAddressCaps);
TAPI32_BOUND(lineGetAddressStatus);
TAPI32_BOUND(lineGetCallStatus);
TAPI32_BOUND(lineGetCountry);
TAPI32_BOUND(lineGetDevCaps);
TAPI32_BOUND(lineGetDevConfig);
TAPI32_BOUND(lineGetID);
TAPI32_BOUND(lineGetTranslateCaps);
TAPI32_BOUND(lineInitialize);
TAPI32_BOUND(lineMakeCall);
TAPI32_BOUND(lineNegotiateAPIVersion);
TAPI32_BOUND(lineOpen);
TAPI32_BOUND(lineSetDevConfig);
TAPI32_BOUND(lineSetStatusMessages);
TAPI32_BOUND(lineShutdown);
TAPI32_BOUND(lineTranslateAddress);
TAPI32_BOUND(lineTranslateDialog);
} // namespace tapi32
#undef TAPI32_BOUND

struct TapiState {
    HLINEAPP hLineApp = 0;
    DWORD dwNumDevs = 0;
    HWND hwndOwner = nullptr;
    BOOL bInitializing = FALSE;
    BOOL bShuttingDown = FALSE;
    BOOL bStoppingCall = FALSE;
    BOOL bCallInProgress = FALSE;
    HCALL hCall = 0;
    HLINE hLine = 0;
    DWORD dwDeviceID = 0;
    DWORD dwAPIVersion = 0;
    DWORD dwCallState = 0;
    BOOL bConnected = FALSE;
    HANDLE hComm = nullptr; // the data handle; nullptr when none
    BOOL bDropIdle = TRUE;
    LONG lAwaitedRequest = 0;
    BOOL bReplyReceived = FALSE;
    LONG lReplyResult = LINEERR_OPERATIONFAILED;
    BOOL bReplyWaitEnded = FALSE;
    BOOL bStateChanged = FALSE;
    BOOL bStateWaitEnded = FALSE;
};
TapiState& GetTapiState();
CString& TapiErrorText();
CString& TapiStatusText();
CString& TapiDisconnectReason();

constexpr DWORD kTapiApiVersion = TAPI_VERSION_1_4;
// How long a reply or a call state is waited for. A provider that never answers must not hold the
// user-interface thread for ever.
constexpr DWORD kTapiReplyTimeoutMs = 30000;
constexpr DWORD kTapiCallStateTimeoutMs = 30000;
// The pause before initialisation is tried again after LINEERR_REINIT.
constexpr DWORD kTapiReinitPauseMs = 5000;

BOOL TapiInitialize(HWND mainWindow);
BOOL TapiShutdown();
BOOL TapiDropCall();
// The reply's result; 1 when the wait was ended or the call went away; LINEERR_OPERATIONFAILED when
// no reply came within kTapiReplyTimeoutMs.
LONG WaitForReply(LONG request);
// 0 reached, 1 ended or the call went away, 2 timed out.
int WaitForCallState(DWORD state);
void lineCallbackFunc(DWORD hDevice, DWORD dwMessage, DWORD dwCallbackInstance, DWORD dwParam1,
                      DWORD dwParam2, DWORD dwParam3);
BOOL TapiErrorMessage(LONG result);
// Blocks whose first field is the total size, allocated with malloc and freed with free.
void* CheckAndReAllocBuffer(void* block, size_t size, const char* name);
LPLINEDEVCAPS TapiGetDevCaps(LPLINEDEVCAPS block, DWORD device, DWORD version);
LPLINEADDRESSCAPS TapiGetAddressCaps(LPLINEADDRESSCAPS block, DWORD device, DWORD address, DWORD version,
                                     DWORD extVersion);
LPLINEADDRESSSTATUS TapiGetAddressStatus(LPLINEADDRESSSTATUS block, HLINE line, DWORD address);
LPLINECALLSTATUS TapiGetCallStatus(LPLINECALLSTATUS block, HCALL call);
LPLINETRANSLATEOUTPUT TapiTranslateOutput(LPLINETRANSLATEOUTPUT block, DWORD device, DWORD version,
                                          LPCSTR address);
DWORD NegotiateApiVersion(DWORD device);
DWORD NegotiateApiVersionForList(DWORD device);
LPLINECALLPARAMS CreateCallParams(LPLINECALLPARAMS block, LPCSTR displayableAddress);
void TapiWarningBox(LPCSTR text);
// The debugger-output lines of the unit.
void TapiDiagnostic(const char* text);
void TapiLineErrorDiagnostic(const char* prefix, LONG code, int line);

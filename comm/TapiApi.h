#pragma once
// TAPI for the program: the 22 line functions bound by name from "TAPI32.DLL" on first use (each
// answers LINEERR_OPERATIONUNAVAIL when it cannot be bound), and the one call-control state of the
// program: the line application, at most one open line and one call, the callback that follows the
// call, the waits for replies and call states, and the texts for errors, states and disconnects.
#include "platform/base/CString.h"
#include "platform/tapi/Tapi.h"

// The bound functions, under their published names.
namespace tapi32 {
LONG lineClose(HLINE hLine);
LONG lineConfigDialogEdit(DWORD dwDeviceID, HWND hwndOwner, LPCSTR lpszDeviceClass, LPVOID lpDeviceConfigIn,
                          DWORD dwSize, LPVARSTRING lpDeviceConfigOut);
LONG lineDeallocateCall(HCALL hCall);
LONG lineDial(HCALL hCall, LPCSTR lpszDestAddress, DWORD dwCountryCode);
LONG lineDrop(HCALL hCall, LPCSTR lpsUserUserInfo, DWORD dwSize);
LONG lineGetAddressCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAddressID, DWORD dwAPIVersion,
                        DWORD dwExtVersion, LPLINEADDRESSCAPS lpAddressCaps);
LONG lineGetAddressStatus(HLINE hLine, DWORD dwAddressID, LPLINEADDRESSSTATUS lpAddressStatus);
LONG lineGetCallStatus(HCALL hCall, LPLINECALLSTATUS lpCallStatus);
LONG lineGetCountry(DWORD dwCountryID, DWORD dwAPIVersion, LPLINECOUNTRYLIST lpLineCountryList);
LONG lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                    LPLINEDEVCAPS lpLineDevCaps);
LONG lineGetDevConfig(DWORD dwDeviceID, LPVARSTRING lpDeviceConfig, LPCSTR lpszDeviceClass);
LONG lineGetID(HLINE hLine, DWORD dwAddressID, HCALL hCall, DWORD dwSelect, LPVARSTRING lpDeviceID,
               LPCSTR lpszDeviceClass);
LONG lineGetTranslateCaps(HLINEAPP hLineApp, DWORD dwAPIVersion, LPLINETRANSLATECAPS lpTranslateCaps);
LONG lineInitialize(LPHLINEAPP lphLineApp, HINSTANCE hInstance, LINECALLBACK lpfnCallback, LPCSTR lpszAppName,
                    LPDWORD lpdwNumDevs);
LONG lineMakeCall(HLINE hLine, LPHCALL lphCall, LPCSTR lpszDestAddress, DWORD dwCountryCode,
                  const LINECALLPARAMS* lpCallParams);
LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                             DWORD dwAPIHighVersion, LPDWORD lpdwAPIVersion, LPLINEEXTENSIONID lpExtensionID);
LONG lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, LPHLINE lphLine, DWORD dwAPIVersion, DWORD dwExtVersion,
              DWORD dwCallbackInstance, DWORD dwPrivileges, DWORD dwMediaModes,
              const LINECALLPARAMS* lpCallParams);
LONG lineSetDevConfig(DWORD dwDeviceID, LPCVOID lpDeviceConfig, DWORD dwSize, LPCSTR lpszDeviceClass);
LONG lineSetStatusMessages(HLINE hLine, DWORD dwLineStates, DWORD dwAddressStates);
LONG lineShutdown(HLINEAPP hLineApp);
LONG lineTranslateAddress(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, LPCSTR lpszAddressIn,
                          DWORD dwCard, DWORD dwTranslateOptions, LPLINETRANSLATEOUTPUT lpTranslateOutput);
LONG lineTranslateDialog(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, HWND hwndOwner,
                         LPCSTR lpszAddressIn);
} // namespace tapi32

// A bound function: not yet looked up, bound, or unavailable for the rest of the run.
struct TapiProcSlot {
    enum State { Unbound, Bound, Unavailable } state = Unbound;
    FARPROC proc = nullptr;
};
// 0 once the slot is bound, LINEERR_OPERATIONUNAVAIL when the library or the function is missing.
LONG LoadTapiProc(const char* name, TapiProcSlot& slot);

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

/*
 * Declares the line-device part of TAPI as constants, size-prefixed structures and free functions,
 * with no state of its own. A caller goes from lineInitialize through lineNegotiateAPIVersion and
 * lineOpen to lineMakeCall, each step needing the handle or version that an earlier one gave. It
 * unwinds with lineDrop, lineDeallocateCall, lineClose and lineShutdown. Progress arrives at the
 * LINECALLBACK as LINE_CALLSTATE and LINE_REPLY, so the calling thread has to keep its message
 * loop running while a call is set up. TapiModule offers the same functions by export name to
 * callers that load the library at run time.
 */
#pragma once
// The Telephony API (version 1.4) as this platform offers it: a provider of our own over the modems
// listed in the per-user profile, each a COM port (platform/serial/) with its init string. A call
// is an AT dialogue on the port; once the modem reports CONNECT, lineGetID("comm/datamodem") hands
// the port handle over to the caller for the data. Callbacks and replies come through the message
// loop, never from inside the call that caused them.
//
// Profile: section "Modems", keys "Modem1", "Modem2", ... with the line names; section
// "Modem <name>", keys "Port" (COMn), "Init" (the init string, empty for none) and "Rate" (0 or
// missing: the port's rate). Section "Dialing", keys "AreaCode" (the caller's area code, without
// the leading 0), "PulseDial" (1: pulse dialling) and "OutsideLine" (a prefix dialled first).
#include "platform/os/DynamicLibrary.h"
#include "platform/win/WinUser.h"

using HLINEAPP = DWORD;
using HLINE = DWORD;
using HCALL = DWORD;
using LPHLINEAPP = HLINEAPP*;
using LPHLINE = HLINE*;
using LPHCALL = HCALL*;

// Every parameter a 32-bit value, as in version 1.4 (a data handle travels in a VARSTRING).
using LINECALLBACK = void (*)(DWORD hDevice, DWORD dwMessage, DWORD dwCallbackInstance, DWORD dwParam1,
                              DWORD dwParam2, DWORD dwParam3);

constexpr DWORD TAPI_VERSION_1_3 = 0x00010003;
constexpr DWORD TAPI_VERSION_1_4 = 0x00010004;

// ---- Error results ----
constexpr LONG LINEERR_ALLOCATED = LONG(0x80000001);
// Error values have the top bit set and are therefore negative as LONG: 0x80000002 is -2147483646.
// Zero means success, and a positive result of an asynchronous function is a request id, so test
// for failure with < 0 and not with != 0.
constexpr LONG LINEERR_BADDEVICEID = LONG(0x80000002);
constexpr LONG LINEERR_CALLUNAVAIL = LONG(0x80000005);
// This and the next three errors answer a dial string with a control character the line cannot
// carry out: $ for billing, W for dial tone, ? for a prompt, @ for quiet. The
// LINEDEVCAPFLAGS_DIAL... bits tell beforehand which of billing, quiet and dial tone the line
// supports.
constexpr LONG LINEERR_DIALBILLING = LONG(0x80000008);
constexpr LONG LINEERR_DIALDIALTONE = LONG(0x80000009);
constexpr LONG LINEERR_DIALPROMPT = LONG(0x8000000A);
constexpr LONG LINEERR_DIALQUIET = LONG(0x8000000B);
constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = LONG(0x8000000C);
constexpr LONG LINEERR_INIFILECORRUPT = LONG(0x8000000E);
constexpr LONG LINEERR_INUSE = LONG(0x8000000F);
constexpr LONG LINEERR_INVALADDRESS = LONG(0x80000010);
constexpr LONG LINEERR_INVALADDRESSID = LONG(0x80000011);
constexpr LONG LINEERR_INVALAPPHANDLE = LONG(0x80000014);
constexpr LONG LINEERR_INVALCALLHANDLE = LONG(0x80000018);
constexpr LONG LINEERR_INVALCALLSTATE = LONG(0x8000001C);
constexpr LONG LINEERR_INVALCARD = LONG(0x8000001E);
constexpr LONG LINEERR_INVALCOUNTRYCODE = LONG(0x80000020);
constexpr LONG LINEERR_INVALDEVICECLASS = LONG(0x80000021);
constexpr LONG LINEERR_INVALLINEHANDLE = LONG(0x8000002B);
constexpr LONG LINEERR_INVALLOCATION = LONG(0x8000002D);
constexpr LONG LINEERR_INVALPARAM = LONG(0x80000032);
constexpr LONG LINEERR_INVALPOINTER = LONG(0x80000035);
constexpr LONG LINEERR_INVALPRIVSELECT = LONG(0x80000036);
constexpr LONG LINEERR_NODEVICE = LONG(0x80000042);
constexpr LONG LINEERR_NODRIVER = LONG(0x80000043);
constexpr LONG LINEERR_NOMEM = LONG(0x80000044);
constexpr LONG LINEERR_OPERATIONFAILED = LONG(0x80000048);
constexpr LONG LINEERR_OPERATIONUNAVAIL = LONG(0x80000049);
constexpr LONG LINEERR_RESOURCEUNAVAIL = LONG(0x8000004B);
// Means that dwTotalSize does not even cover the fixed part. A buffer too small only for the
// variable data is no error; the call succeeds and dwNeededSize comes out larger than dwTotalSize.
constexpr LONG LINEERR_STRUCTURETOOSMALL = LONG(0x8000004D);
constexpr LONG LINEERR_UNINITIALIZED = LONG(0x80000050);
// lineInitialize is refused with this while a reinitialisation is pending; it works again once the
// applications still using the API have shut down.
constexpr LONG LINEERR_REINIT = LONG(0x80000052);
constexpr LONG LINEERR_NOMULTIPLEINSTANCE = LONG(0x80000056);

// ---- Messages of the callback ----
constexpr DWORD LINE_CALLSTATE = 2;
// The line was closed from the other side: its handle, and those of its calls, must not be used
// afterwards.
constexpr DWORD LINE_CLOSE = 3;
constexpr DWORD LINE_LINEDEVSTATE = 8;
// Completes an asynchronous function: dwParam1 is the request id it returned, dwParam2 zero or a
// LINEERR_ value. Match on the id, since several requests can be pending at once.
constexpr DWORD LINE_REPLY = 12;
// Announces a device added after lineInitialize, with the new device id in dwParam1, so the device
// count obtained there is then out of date.
constexpr DWORD LINE_CREATE = 19;

// ---- Flags and modes ----
constexpr DWORD LINEBEARERMODE_VOICE = 0x00000001;
constexpr DWORD LINEMEDIAMODE_DATAMODEM = 0x00000010;
constexpr DWORD LINEFEATURE_MAKECALL = 0x00000008;
constexpr DWORD LINEADDRFEATURE_MAKECALL = 0x00000002;
// The address accepts a number in pieces: a dial string ending in a semicolon leaves dialling
// open, and lineDial supplies the rest.
constexpr DWORD LINEADDRCAPFLAGS_PARTIALDIAL = 0x00010000;
constexpr DWORD LINECALLFEATURE_DIAL = 0x00000040;
constexpr DWORD LINECALLFEATURE_DROP = 0x00000100;
constexpr DWORD LINEDEVCAPFLAGS_DIALBILLING = 0x00000040;
constexpr DWORD LINEDEVCAPFLAGS_DIALQUIET = 0x00000080;
constexpr DWORD LINEDEVCAPFLAGS_DIALDIALTONE = 0x00000100;
// The privileges asked for in lineOpen. NONE is enough for a program that only places calls,
// because it becomes owner of the calls it makes itself; MONITOR can watch a call but not change
// it.
constexpr DWORD LINECALLPRIVILEGE_NONE = 0x00000001;
constexpr DWORD LINECALLPRIVILEGE_MONITOR = 0x00000002;
constexpr DWORD LINECALLPRIVILEGE_OWNER = 0x00000004;
constexpr DWORD LINECALLPARAMFLAGS_IDLE = 0x00000002;
constexpr DWORD LINEADDRESSMODE_ADDRESSID = 0x00000001;
// Tells lineGetID which of its three arguments, line, address or call, identifies the device; the
// ones not selected are ignored.
constexpr DWORD LINECALLSELECT_LINE = 0x00000001;
constexpr DWORD LINECALLSELECT_ADDRESS = 0x00000002;
constexpr DWORD LINECALLSELECT_CALL = 0x00000004;
constexpr DWORD STRINGFORMAT_ASCII = 0x00000001;
constexpr DWORD STRINGFORMAT_BINARY = 0x00000004;
// Without this bit lineTranslateAddress ignores dwCard and uses the preferred card of the current
// location.
constexpr DWORD LINETRANSLATEOPTION_CARDOVERRIDE = 0x00000001;
constexpr DWORD LINETRANSLATEOPTION_CANCELCALLWAITING = 0x00000002;
constexpr DWORD LINELOCATIONOPTION_PULSEDIAL = 0x00000001;

// Each state is a bit of its own. A call is in one state at a time, while dwCallStates in
// LINEADDRESSCAPS combines the possible ones into a mask. DISCONNECTED is not yet the end: the
// call still has to reach IDLE, normally through lineDrop, before it is deallocated.
constexpr DWORD LINECALLSTATE_IDLE = 0x00000001;
constexpr DWORD LINECALLSTATE_DIALTONE = 0x00000008;
constexpr DWORD LINECALLSTATE_DIALING = 0x00000010;
constexpr DWORD LINECALLSTATE_RINGBACK = 0x00000020;
constexpr DWORD LINECALLSTATE_BUSY = 0x00000040;
constexpr DWORD LINECALLSTATE_SPECIALINFO = 0x00000080;
constexpr DWORD LINECALLSTATE_CONNECTED = 0x00000100;
constexpr DWORD LINECALLSTATE_PROCEEDING = 0x00000200;
constexpr DWORD LINECALLSTATE_DISCONNECTED = 0x00004000;

// The busy and disconnect modes share their numbers, so look at the call state before the mode: 1
// means a busy station with LINECALLSTATE_BUSY, but a normal hang-up with
// LINECALLSTATE_DISCONNECTED.
constexpr DWORD LINEBUSYMODE_STATION = 0x00000001;
constexpr DWORD LINEBUSYMODE_UNKNOWN = 0x00000004;

constexpr DWORD LINEDISCONNECTMODE_NORMAL = 0x00000001;
constexpr DWORD LINEDISCONNECTMODE_UNKNOWN = 0x00000002;
constexpr DWORD LINEDISCONNECTMODE_REJECT = 0x00000004;
constexpr DWORD LINEDISCONNECTMODE_PICKUP = 0x00000008;
constexpr DWORD LINEDISCONNECTMODE_FORWARDED = 0x00000010;
constexpr DWORD LINEDISCONNECTMODE_BUSY = 0x00000020;
constexpr DWORD LINEDISCONNECTMODE_NOANSWER = 0x00000040;
constexpr DWORD LINEDISCONNECTMODE_BADADDRESS = 0x00000080;
constexpr DWORD LINEDISCONNECTMODE_UNREACHABLE = 0x00000100;
constexpr DWORD LINEDISCONNECTMODE_CONGESTION = 0x00000200;
constexpr DWORD LINEDISCONNECTMODE_INCOMPATIBLE = 0x00000400;
constexpr DWORD LINEDISCONNECTMODE_UNAVAIL = 0x00000800;
constexpr DWORD LINEDISCONNECTMODE_NODIALTONE = 0x00001000;

// These bits serve twice: combined as the dwLineStates mask of lineSetStatusMessages, and singly
// as dwParam1 of LINE_LINEDEVSTATE.
constexpr DWORD LINEDEVSTATE_RINGING = 0x00000002;
constexpr DWORD LINEDEVSTATE_DISCONNECTED = 0x00000008;
constexpr DWORD LINEDEVSTATE_OUTOFSERVICE = 0x00000080;
constexpr DWORD LINEDEVSTATE_MAINTENANCE = 0x00000100;
constexpr DWORD LINEDEVSTATE_REINIT = 0x00040000;
constexpr DWORD LINEDEVSTATE_TRANSLATECHANGE = 0x00400000;
constexpr DWORD LINEDEVSTATE_REMOVED = 0x01000000;

// ---- Structures: a fixed part whose first field is the total size, then variable data ----
struct LINEEXTENSIONID {
    DWORD dwExtensionID0, dwExtensionID1, dwExtensionID2, dwExtensionID3;
};
using LPLINEEXTENSIONID = LINEEXTENSIONID*;

// Times are in milliseconds, dwDialSpeed being the gap between digits. In LINECALLPARAMS a zero
// picks the default for that value.
struct LINEDIALPARAMS {
    DWORD dwDialPause, dwDialSpeed, dwDigitDuration, dwWaitForDialtone;
};

// Offsets in these structures count bytes from the start of the structure. The fixed part here is
// six DWORDs, 24 bytes, so 8 bytes of data stored right behind it have dwStringOffset 24 and need
// a total size of 32.
struct VARSTRING {
    // The caller sets dwTotalSize before the call, and the function fills in the other two. If
    // dwNeededSize is larger than dwTotalSize, allocate that much, set dwTotalSize again and
    // repeat the call.
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwStringFormat, dwStringSize, dwStringOffset;
};
using LPVARSTRING = VARSTRING*;

// The fixed part is 60 DWORDs, 240 bytes; the line name and other strings lie behind it. A size of
// zero means that the item is absent, and its offset is then not to be followed.
struct LINEDEVCAPS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwProviderInfoSize, dwProviderInfoOffset;
    DWORD dwSwitchInfoSize, dwSwitchInfoOffset;
    // Identifies the device lastingly, and is thus the value to store in settings. The device id
    // passed to the functions is only an index from 0 to the device count less one.
    DWORD dwPermanentLineID;
    DWORD dwLineNameSize, dwLineNameOffset;
    // Valid address ids run from 0 to dwNumAddresses - 1. dwMediaModes is a mask, so test the
    // LINEMEDIAMODE_DATAMODEM bit and do not compare for equality.
    DWORD dwStringFormat, dwAddressModes, dwNumAddresses, dwBearerModes, dwMaxRate, dwMediaModes;
    DWORD dwGenerateToneModes, dwGenerateToneMaxNumFreq, dwGenerateDigitModes;
    DWORD dwMonitorToneMaxNumFreq, dwMonitorToneMaxNumEntries, dwMonitorDigitModes;
    DWORD dwGatherDigitsMinTimeout, dwGatherDigitsMaxTimeout;
    DWORD dwMedCtlDigitMaxListSize, dwMedCtlMediaMaxListSize, dwMedCtlToneMaxListSize;
    DWORD dwMedCtlCallStateMaxListSize;
    DWORD dwDevCapFlags, dwMaxNumActiveCalls, dwAnswerMode, dwRingModes, dwLineStates;
    DWORD dwUUIAcceptSize, dwUUIAnswerSize, dwUUIMakeCallSize, dwUUIDropSize, dwUUISendUserUserInfoSize;
    DWORD dwUUICallInfoSize;
    LINEDIALPARAMS MinDialParams, MaxDialParams, DefaultDialParams;
    DWORD dwNumTerminals, dwTerminalCapsSize, dwTerminalCapsOffset, dwTerminalTextEntrySize;
    DWORD dwTerminalTextSize, dwTerminalTextOffset;
    DWORD dwDevSpecificSize, dwDevSpecificOffset;
    DWORD dwLineFeatures;
};
using LPLINEDEVCAPS = LINEDEVCAPS*;

// Describes what an address can do in principle; LINEADDRESSSTATUS tells what it can do at the
// moment.
struct LINEADDRESSCAPS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwLineDeviceID;
    DWORD dwAddressSize, dwAddressOffset;
    DWORD dwDevSpecificSize, dwDevSpecificOffset;
    DWORD dwAddressSharing, dwAddressStates, dwCallInfoStates, dwCallerIDFlags, dwCalledIDFlags;
    DWORD dwConnectedIDFlags, dwRedirectionIDFlags, dwRedirectingIDFlags, dwCallStates;
    DWORD dwDialToneModes, dwBusyModes, dwSpecialInfo, dwDisconnectModes;
    DWORD dwMaxNumActiveCalls, dwMaxNumOnHoldCalls, dwMaxNumOnHoldPendingCalls, dwMaxNumConference;
    DWORD dwMaxNumTransConf, dwAddrCapFlags, dwCallFeatures;
    DWORD dwRemoveFromConfCaps, dwRemoveFromConfState, dwTransferModes, dwParkModes, dwForwardModes;
    DWORD dwMaxForwardEntries, dwMaxSpecificEntries, dwMinFwdNumRings, dwMaxFwdNumRings;
    DWORD dwMaxCallCompletions, dwCallCompletionConds, dwCallCompletionModes;
    DWORD dwNumCompletionMessages, dwCompletionMsgTextEntrySize;
    DWORD dwCompletionMsgTextSize, dwCompletionMsgTextOffset;
    DWORD dwAddressFeatures;
};
using LPLINEADDRESSCAPS = LINEADDRESSCAPS*;

struct LINEADDRESSSTATUS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwNumInUse, dwNumActiveCalls, dwNumOnHoldCalls, dwNumOnHoldPendCalls;
    // Changes with the calls in progress: LINEADDRFEATURE_MAKECALL is set only while a new call
    // could be placed.
    DWORD dwAddressFeatures;
    DWORD dwNumRingsNoAnswer, dwForwardNumEntries, dwForwardSize, dwForwardOffset;
    DWORD dwTerminalModesSize, dwTerminalModesOffset;
    DWORD dwDevSpecificSize, dwDevSpecificOffset;
};
using LPLINEADDRESSSTATUS = LINEADDRESSSTATUS*;

struct LINECALLSTATUS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    // dwCallStateMode has a meaning only together with dwCallState, and dwCallFeatures lists the
    // operations allowed in that state.
    DWORD dwCallState, dwCallStateMode, dwCallPrivilege, dwCallFeatures;
    DWORD dwDevSpecificSize, dwDevSpecificOffset;
};
using LPLINECALLSTATUS = LINECALLSTATUS*;

// Pure input, which is why dwTotalSize has no needed and used sizes beside it. Clear the whole
// structure first, so that unused size and offset pairs read as absent.
struct LINECALLPARAMS {
    DWORD dwTotalSize;
    DWORD dwBearerMode, dwMinRate, dwMaxRate, dwMediaMode, dwCallParamFlags, dwAddressMode, dwAddressID;
    LINEDIALPARAMS DialParams;
    DWORD dwOrigAddressSize, dwOrigAddressOffset;
    DWORD dwDisplayableAddressSize, dwDisplayableAddressOffset;
    DWORD dwCalledPartySize, dwCalledPartyOffset;
    DWORD dwCommentSize, dwCommentOffset;
    DWORD dwUserUserInfoSize, dwUserUserInfoOffset;
    DWORD dwHighLevelCompSize, dwHighLevelCompOffset;
    DWORD dwLowLevelCompSize, dwLowLevelCompOffset;
    DWORD dwDevSpecificSize, dwDevSpecificOffset;
};
using LPLINECALLPARAMS = LINECALLPARAMS*;
// 1 + 7 + 4 + 16 DWORDs are 28, or 112 bytes. Callers state this size in dwTotalSize, so an added
// field would put their variable data at the wrong place.
static_assert(sizeof(LINECALLPARAMS) == 112, "the version 1.4 layout");

// The dialable string goes to lineMakeCall; the displayable one is meant for the user and is not
// fit for dialling.
struct LINETRANSLATEOUTPUT {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwDialableStringSize, dwDialableStringOffset;
    DWORD dwDisplayableStringSize, dwDisplayableStringOffset;
    DWORD dwCurrentCountry, dwDestCountry, dwTranslateResults;
};
using LPLINETRANSLATEOUTPUT = LINETRANSLATEOUTPUT*;

struct LINECOUNTRYLIST {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwNumCountries, dwCountryListSize, dwCountryListOffset;
};
using LPLINECOUNTRYLIST = LINECOUNTRYLIST*;

// Entries of 44 bytes stand in a row from dwCountryListOffset, but their string offsets count from
// the start of the LINECOUNTRYLIST, not of the entry. Use dwCountryID as the key, since several
// countries share one dialling code.
struct LINECOUNTRYENTRY {
    DWORD dwCountryID, dwCountryCode, dwNextCountryID;
    DWORD dwCountryNameSize, dwCountryNameOffset;
    DWORD dwSameAreaRuleSize, dwSameAreaRuleOffset;
    DWORD dwLongDistanceRuleSize, dwLongDistanceRuleOffset;
    DWORD dwInternationalRuleSize, dwInternationalRuleOffset;
};

struct LINETRANSLATECAPS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwNumLocations, dwLocationListSize, dwLocationListOffset;
    DWORD dwCurrentLocationID;
    DWORD dwNumCards, dwCardListSize, dwCardListOffset;
    DWORD dwCurrentPreferredCardID;
};
using LPLINETRANSLATECAPS = LINETRANSLATECAPS*;
static_assert(sizeof(LINETRANSLATECAPS) == 44, "the version 1.4 layout");

// Entries of 68 bytes, with string offsets counted from the start of the LINETRANSLATECAPS. Find
// the current location by comparing dwPermanentLocationID with dwCurrentLocationID, which is an id
// and not an index.
struct LINELOCATIONENTRY {
    DWORD dwPermanentLocationID;
    DWORD dwLocationNameSize, dwLocationNameOffset;
    DWORD dwCountryCode;
    DWORD dwCityCodeSize, dwCityCodeOffset;
    DWORD dwPreferredCardID;
    DWORD dwLocalAccessCodeSize, dwLocalAccessCodeOffset;
    DWORD dwLongDistanceAccessCodeSize, dwLongDistanceAccessCodeOffset;
    DWORD dwTollPrefixListSize, dwTollPrefixListOffset;
    DWORD dwCountryID, dwOptions;
    DWORD dwCancelCallWaitingSize, dwCancelCallWaitingOffset;
};

// ---- The 22 line functions ----
LONG lineClose(HLINE hLine);
// Edits only the configuration passed in and returns the result in lpDeviceConfigOut; it takes
// effect once given to lineSetDevConfig.
LONG lineConfigDialogEdit(DWORD dwDeviceID, HWND hwndOwner, LPCSTR lpszDeviceClass, LPVOID lpDeviceConfigIn,
                          DWORD dwSize, LPVARSTRING lpDeviceConfigOut);
// Releases the handle without hanging up, so the sole owner has to bring the call to idle first.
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
// The returned data is opaque: keep it whole and give it back unchanged to lineSetDevConfig with
// the same device class.
LONG lineGetDevConfig(DWORD dwDeviceID, LPVARSTRING lpDeviceConfig, LPCSTR lpszDeviceClass);
LONG lineGetID(HLINE hLine, DWORD dwAddressID, HCALL hCall, DWORD dwSelect, LPVARSTRING lpDeviceID,
               LPCSTR lpszDeviceClass);
LONG lineGetTranslateCaps(HLINEAPP hLineApp, DWORD dwAPIVersion, LPLINETRANSLATECAPS lpTranslateCaps);
LONG lineInitialize(LPHLINEAPP lphLineApp, HINSTANCE hInstance, LINECALLBACK lpfnCallback, LPCSTR lpszAppName,
                    LPDWORD lpdwNumDevs);
// The handle in *lphCall counts only after a successful LINE_REPLY, so the variable has to outlive
// this function's return.
LONG lineMakeCall(HLINE hLine, LPHCALL lphCall, LPCSTR lpszDestAddress, DWORD dwCountryCode,
                  const LINECALLPARAMS* lpCallParams);
LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                             DWORD dwAPIHighVersion, LPDWORD lpdwAPIVersion, LPLINEEXTENSIONID lpExtensionID);
// dwCallbackInstance comes back with each message of this line. It has 32 bits, so where pointers
// are wider pass an index or id, not an object's address.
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

// "TAPI32.DLL" with the 22 functions under their export names.
const BuiltInModule& TapiModule();

// The controls of the two property dialogs ("モデムの設定", "ダイヤルのプロパティ").
constexpr WORD IDC_TAPI_PORT = 100;
// The ids run from 100 to 104 across both dialogs without a repeat, so one id never stands for two
// controls.
constexpr WORD IDC_TAPI_INIT = 101;
constexpr WORD IDC_TAPI_AREA = 102;
constexpr WORD IDC_TAPI_PULSE = 103;
constexpr WORD IDC_TAPI_OUTSIDE = 104;

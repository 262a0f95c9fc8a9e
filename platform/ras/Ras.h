#pragma once
// Dial-up networking as this platform offers it: the entries are listed in the per-user profile,
// and an entry connects and hangs up by running the commands configured for it. The user name, the
// password and the number reach the connect command on its standard input, one line each, never in
// its arguments or environment. Progress is posted to the caller's window as the registered message
// "RasDialEvent" (wParam the connection state, lParam the error).
//
// Profile: section "DialUp", keys "Entry1", "Entry2", ... with the entry names; section
// "DialUp <name>", keys "Connect" and "HangUp" with the command lines. The connect command ends with
// status 0 once connected; a status n from 1 to 150 reports the dial-up error 600 + n, any other
// failure error 651.
#include "platform/os/DynamicLibrary.h"

using HRASCONN = void*;

constexpr DWORD RAS_ERROR_INVALID_HANDLE = 6;
constexpr DWORD RAS_ERROR_BUFFER_TOO_SMALL = 603;
constexpr DWORD RAS_ERROR_INVALID_SIZE = 632;
constexpr DWORD RAS_ERROR_PORT_NOT_AVAILABLE = 633;
constexpr DWORD RAS_ERROR_CANNOT_OPEN_PHONEBOOK = 621;
constexpr DWORD RAS_ERROR_CANNOT_FIND_PHONEBOOK_ENTRY = 623;
constexpr DWORD RAS_ERROR_FROM_DEVICE = 651;

enum : UINT {
    RASCS_OpenPort = 0,
    RASCS_PortOpened = 1,
    RASCS_ConnectDevice = 2,
    RASCS_DeviceConnected = 3,
    RASCS_AllDevicesConnected = 4,
    RASCS_Authenticate = 5,
    RASCS_AuthNotify = 6,
    RASCS_AuthRetry = 7,
    RASCS_AuthCallback = 8,
    RASCS_AuthChangePassword = 9,
    RASCS_AuthProject = 10,
    RASCS_AuthLinkSpeed = 11,
    RASCS_AuthAck = 12,
    RASCS_ReAuthenticate = 13,
    RASCS_Authenticated = 14,
    RASCS_PrepareForCallback = 15,
    RASCS_WaitForModemReset = 16,
    RASCS_WaitForCallback = 17,
    RASCS_Projected = 18,
    RASCS_StartAuthentication = 19,
    RASCS_CallbackComplete = 20,
    RASCS_LogonNetwork = 21,
    RASCS_Interactive = 0x1000,
    RASCS_RetryAuthentication = 0x1001,
    RASCS_CallbackSetByCaller = 0x1002,
    RASCS_PasswordExpired = 0x1003,
    RASCS_Connected = 0x2000,
    RASCS_Disconnected = 0x2001,
};

// The dial parameters in their Windows 95 layout, 1052 bytes.
struct RASDIALPARAMS {
    DWORD dwSize;
    char szEntryName[257];
    char szPhoneNumber[129];
    char szCallbackNumber[129];
    char szUserName[257];
    char szPassword[257];
    char szDomain[16];
};
static_assert(sizeof(RASDIALPARAMS) == 1052, "the Windows 95 layout");

struct RASCONNSTATUS {
    DWORD dwSize;
    UINT rasconnstate;
    DWORD dwError;
    char szDeviceType[17];
    char szDeviceName[33];
};

// An entry record of RasEnumEntries: a size field and a name, 264 bytes.
struct RASENTRYNAME {
    DWORD dwSize;
    char szEntryName[257];
};
static_assert(sizeof(RASENTRYNAME) == 264, "the entry record");

// notifierType 0xFFFFFFFF: notifier is the window that gets the progress messages.
DWORD RasDialA(void* extensions, const char* phonebook, RASDIALPARAMS* params, DWORD notifierType,
               void* notifier, HRASCONN* connection);
DWORD RasHangUpA(HRASCONN connection);
DWORD RasGetConnectStatusA(HRASCONN connection, RASCONNSTATUS* status);
DWORD RasEnumEntriesA(const char* reserved, const char* phonebook, RASENTRYNAME* entries, DWORD* bytes,
                      DWORD* count);
DWORD RasEditPhonebookEntryA(void* hwnd, const char* phonebook, const char* entry);
DWORD RasCreatePhonebookEntryA(void* hwnd, const char* phonebook);

// "rasapi32.dll" with the six functions under their export names.
const BuiltInModule& RasModule();

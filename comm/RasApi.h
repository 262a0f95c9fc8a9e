#pragma once
// Dial-up networking, bound at start-up when the system offers it: six functions of program
// lifetime, each nullptr while unbound. Every user checks for that.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/ras/Ras.h"

class CWnd;

constexpr UINT WM_RASDIALEVENT = 0xCCCD;

using PFN_RASDIAL = DWORD (*)(void* extensions, const char* phonebook, RASDIALPARAMS* params,
                              DWORD notifierType, void* notifier, HRASCONN* connection);
using PFN_RASHANGUP = DWORD (*)(HRASCONN connection);
using PFN_RASGETCONNECTSTATUS = DWORD (*)(HRASCONN connection, RASCONNSTATUS* status);
using PFN_RASENUMENTRIES = DWORD (*)(const char* reserved, const char* phonebook, RASENTRYNAME* entries,
                                     DWORD* bytes, DWORD* count);
using PFN_RASEDITPHONEBOOKENTRY = DWORD (*)(void* hwnd, const char* phonebook, const char* entry);
using PFN_RASCREATEPHONEBOOKENTRY = DWORD (*)(void* hwnd, const char* phonebook);

struct RasApi {
    PFN_RASDIAL RasDial = nullptr;
    PFN_RASHANGUP RasHangUp = nullptr;
    PFN_RASGETCONNECTSTATUS RasGetConnectStatus = nullptr;
    PFN_RASENUMENTRIES RasEnumEntries = nullptr;
    PFN_RASEDITPHONEBOOKENTRY RasEditPhonebookEntry = nullptr;
    PFN_RASCREATEPHONEBOOKENTRY RasCreatePhonebookEntry = nullptr;
};
// The bound functions.
RasApi& GetRasApi();

// Binds what the system offers, once, at start-up.
void LoadRasApi();
void GetRasEntryNames(CStringArray& names);
// An existing entry (entry given) or a new one; message 10432 when dial-up networking cannot.
void EditRasEntry(CWnd* parent, const char* entry);

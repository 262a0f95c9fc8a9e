/*
 * Looks up the RAS functions in rasapi32.dll at run time, so the program also starts where the
 * library is absent. LoadRasApi fills the table that GetRasApi holds, and the two helpers after it
 * test a pointer there before the call. Until LoadRasApi has run, the name list comes back empty
 * and editing ends in message 10432.
 */
#include "comm/RasApi.h"

#include "platform/base/MessageBox.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"

#include <vector>

RasApi& GetRasApi()
{
    static RasApi api;
    return api;
}

void LoadRasApi()
{
    // Not released afterwards: the pointers stored below are valid while the library stays loaded.
    HMODULE library = LoadLibrary("rasapi32.dll");
    if (!library)
        return;
    RasApi& api = GetRasApi();
    api.RasDial = reinterpret_cast<PFN_RASDIAL>(GetProcAddress(library, "RasDialA"));
    api.RasHangUp = reinterpret_cast<PFN_RASHANGUP>(GetProcAddress(library, "RasHangUpA"));
    api.RasGetConnectStatus =
        reinterpret_cast<PFN_RASGETCONNECTSTATUS>(GetProcAddress(library, "RasGetConnectStatusA"));
    api.RasEnumEntries = reinterpret_cast<PFN_RASENUMENTRIES>(GetProcAddress(library, "RasEnumEntriesA"));
    api.RasEditPhonebookEntry =
        reinterpret_cast<PFN_RASEDITPHONEBOOKENTRY>(GetProcAddress(library, "RasEditPhonebookEntryA"));
    api.RasCreatePhonebookEntry =
        reinterpret_cast<PFN_RASCREATEPHONEBOOKENTRY>(GetProcAddress(library, "RasCreatePhonebookEntryA"));
}

void GetRasEntryNames(CStringArray& names)
{
    names.RemoveAll();
    RasApi& api = GetRasApi();
    if (!api.RasEnumEntries)
        return;
    // The first call has room for one entry and serves to learn the size, so a buffer reported as
    // too small is an expected answer.
    std::vector<RASENTRYNAME> entries(1);
    entries[0].dwSize = sizeof(RASENTRYNAME);
    DWORD bytes = sizeof(RASENTRYNAME);
    DWORD count = 0;
    DWORD result = api.RasEnumEntries(nullptr, nullptr, entries.data(), &bytes, &count);
    if (result != 0 && result != RAS_ERROR_BUFFER_TOO_SMALL)
        return;
    // Rounded up to whole entries: if an entry took 100 bytes, 250 bytes would give 3. At least
    // one is kept, because entries[0] is used next even when no bytes are asked for.
    entries.assign(std::max<size_t>(1, (bytes + sizeof(RASENTRYNAME) - 1) / sizeof(RASENTRYNAME)),
                   RASENTRYNAME{});
    entries[0].dwSize = sizeof(RASENTRYNAME);
    bytes = DWORD(entries.size() * sizeof(RASENTRYNAME));
    if (api.RasEnumEntries(nullptr, nullptr, entries.data(), &bytes, &count) != 0)
        return;
    for (DWORD i = 0; i < count && i < entries.size(); ++i) {
        entries[i].szEntryName[sizeof entries[i].szEntryName - 1] = '\0';
        names.Add(entries[i].szEntryName);
    }
}

void EditRasEntry(CWnd* parent, const char* entry)
{
    RasApi& api = GetRasApi();
    void* hwnd = parent ? parent->GetSafeHwnd() : nullptr;
    // Starts as a failure, so that an unbound function ends in the message too.
    DWORD result = 1;
    if (entry && api.RasEditPhonebookEntry)
        result = api.RasEditPhonebookEntry(hwnd, nullptr, CString(entry).GetString());
    else if (!entry && api.RasCreatePhonebookEntry)
        result = api.RasCreatePhonebookEntry(hwnd, nullptr);
    if (result != 0)
        AfxMessageBox(IDS_10432, MB_OK);
}

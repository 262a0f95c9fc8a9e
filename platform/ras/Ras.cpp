#include "platform/ras/Ras.h"

#include "platform/base/CodePage.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/Profile.h"
#include "platform/win/Readiness.h"
#include "platform/win/WinUser.h"

#include <cstring>
#include <map>
#include <memory>
#include <poll.h>

namespace {

constexpr DWORD kWindowNotifier = 0xFFFFFFFF;

struct Connection {
    std::string entry;
    HWND notify = nullptr;
    UINT state = RASCS_OpenPort;
    DWORD error = 0;
    CChildProcess connect;
    CChildProcess hangUp;
    bool hangingUp = false;
};

std::map<HRASCONN, std::unique_ptr<Connection>>& Connections()
{
    static std::map<HRASCONN, std::unique_ptr<Connection>> connections;
    return connections;
}

std::vector<std::string> EntryNames()
{
    std::vector<std::string> names;
    for (int i = 1;; ++i) {
        const CString name = ProfileGetString("DialUp", ("Entry" + std::to_string(i)).c_str(), "");
        if (name.IsEmpty())
            return names;
        names.emplace_back(name.GetString());
    }
}

bool HasEntry(const std::string& entry)
{
    for (const std::string& name : EntryNames())
        if (name == entry)
            return true;
    return false;
}

std::vector<std::string> CommandOf(const std::string& entry, const char* key)
{
    const CString line = ProfileGetString(("DialUp " + entry).c_str(), key, "");
    std::vector<std::string> args = SplitCommandLine(line.GetString());
    for (std::string& arg : args)
        arg = Cp932ToUtf8(arg); // names on this system are UTF-8
    return args;
}

void Tell(Connection& connection, UINT state, DWORD error)
{
    connection.state = state;
    connection.error = error;
    static const UINT message = RegisterWindowMessage("RasDialEvent");
    if (connection.notify && IsWindow(connection.notify))
        PostMessage(connection.notify, message, WPARAM(state), LPARAM(error));
}

DWORD ErrorOfExit(int status)
{
    if (status == 127)
        return RAS_ERROR_PORT_NOT_AVAILABLE;
    if (status >= 1 && status <= 150)
        return DWORD(600 + status);
    return RAS_ERROR_FROM_DEVICE;
}

void ConnectEnded(HRASCONN handle)
{
    auto found = Connections().find(handle);
    if (found == Connections().end())
        return;
    Connection& connection = *found->second;
    UnwatchDescriptor(connection.connect.EndDescriptor());
    int status = 0;
    connection.connect.Finished(&status);
    if (connection.hangingUp)
        return;
    if (status == 0)
        Tell(connection, RASCS_Connected, 0);
    else
        Tell(connection, RASCS_ConnectDevice, ErrorOfExit(status));
}

// A connection whose hang-up is over is gone: its handle is no longer valid.
Connection* Live(HRASCONN handle)
{
    auto found = Connections().find(handle);
    if (found == Connections().end())
        return nullptr;
    Connection& connection = *found->second;
    if (connection.hangingUp && connection.hangUp.Finished()) {
        Connections().erase(found);
        return nullptr;
    }
    return &connection;
}

void CopyName(char* target, size_t size, const std::string& name)
{
    std::memset(target, 0, size);
    std::strncpy(target, name.c_str(), size - 1);
}

} // namespace

DWORD RasDialA(void*, const char*, RASDIALPARAMS* params, DWORD notifierType, void* notifier,
               HRASCONN* lphConnection)
{
    if (!params || !lphConnection || params->dwSize != sizeof(RASDIALPARAMS))
        return RAS_ERROR_INVALID_SIZE;
    *lphConnection = nullptr;
    params->szEntryName[sizeof params->szEntryName - 1] = '\0';
    const std::string entry = params->szEntryName;
    if (!HasEntry(entry))
        return RAS_ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    const std::vector<std::string> command = CommandOf(entry, "Connect");
    if (command.empty())
        return RAS_ERROR_PORT_NOT_AVAILABLE;
    auto record = std::make_unique<Connection>();
    record->entry = entry;
    record->notify = notifierType == kWindowNotifier ? static_cast<HWND>(notifier) : nullptr;
    params->szUserName[sizeof params->szUserName - 1] = '\0';
    params->szPassword[sizeof params->szPassword - 1] = '\0';
    params->szPhoneNumber[sizeof params->szPhoneNumber - 1] = '\0';
    std::string input =
        std::string(params->szUserName) + "\n" + params->szPassword + "\n" + params->szPhoneNumber + "\n";
    const bool started = record->connect.Start(command, input);
    std::fill(input.begin(), input.end(), '\0');
    if (!started)
        return RAS_ERROR_PORT_NOT_AVAILABLE;
    HRASCONN handle = record.get();
    Connection& connection = *record;
    Connections()[handle] = std::move(record);
    *lphConnection = handle;
    Tell(connection, RASCS_OpenPort, 0);
    Tell(connection, RASCS_PortOpened, 0);
    Tell(connection, RASCS_ConnectDevice, 0);
    WatchDescriptor(connection.connect.EndDescriptor(), POLLIN,
                    [handle](int, short) { ConnectEnded(handle); });
    return 0;
}

DWORD RasHangUpA(HRASCONN handle)
{
    Connection* connection = Live(handle);
    if (!connection)
        return RAS_ERROR_INVALID_HANDLE;
    if (connection->hangingUp)
        return 0;
    connection->hangingUp = true;
    if (connection->connect.IsRunning()) {
        UnwatchDescriptor(connection->connect.EndDescriptor());
        connection->connect.Terminate(); // still dialling
    }
    const std::vector<std::string> command = CommandOf(connection->entry, "HangUp");
    if (command.empty() || !connection->hangUp.Start(command, ""))
        Connections().erase(handle); // nothing to wait for
    return 0;
}

DWORD RasGetConnectStatusA(HRASCONN handle, RASCONNSTATUS* status)
{
    Connection* connection = Live(handle);
    if (!connection)
        return RAS_ERROR_INVALID_HANDLE;
    if (!status)
        return RAS_ERROR_INVALID_SIZE;
    status->rasconnstate = connection->hangingUp ? UINT(RASCS_Disconnected) : connection->state;
    status->dwError = connection->error;
    CopyName(status->szDeviceType, sizeof status->szDeviceType, "modem");
    CopyName(status->szDeviceName, sizeof status->szDeviceName, connection->entry);
    return 0;
}

DWORD RasEnumEntriesA(const char*, const char*, RASENTRYNAME* entries, DWORD* bytes, DWORD* count)
{
    if (!bytes || !count || (entries && entries[0].dwSize != sizeof(RASENTRYNAME)))
        return RAS_ERROR_INVALID_SIZE;
    const std::vector<std::string> names = EntryNames();
    const DWORD needed = DWORD(names.size() * sizeof(RASENTRYNAME));
    *count = DWORD(names.size());
    if (!entries || *bytes < needed) {
        *bytes = needed;
        return RAS_ERROR_BUFFER_TOO_SMALL;
    }
    *bytes = needed;
    for (size_t i = 0; i < names.size(); ++i) {
        entries[i].dwSize = sizeof(RASENTRYNAME);
        CopyName(entries[i].szEntryName, sizeof entries[i].szEntryName, names[i]);
    }
    return 0;
}

DWORD RasEditPhonebookEntryA(void*, const char*, const char* entry)
{
    // The entries are edited in the profile; an entry it does not list cannot be opened.
    return entry && HasEntry(entry) ? RAS_ERROR_CANNOT_OPEN_PHONEBOOK : RAS_ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

DWORD RasCreatePhonebookEntryA(void*, const char*)
{
    return RAS_ERROR_CANNOT_OPEN_PHONEBOOK;
}

const BuiltInModule& RasModule()
{
    static const BuiltInModule module{
        "rasapi32.dll",
        {
            {"RasDialA", reinterpret_cast<FARPROC>(&RasDialA)},
            {"RasHangUpA", reinterpret_cast<FARPROC>(&RasHangUpA)},
            {"RasGetConnectStatusA", reinterpret_cast<FARPROC>(&RasGetConnectStatusA)},
            {"RasEnumEntriesA", reinterpret_cast<FARPROC>(&RasEnumEntriesA)},
            {"RasEditPhonebookEntryA", reinterpret_cast<FARPROC>(&RasEditPhonebookEntryA)},
            {"RasCreatePhonebookEntryA", reinterpret_cast<FARPROC>(&RasCreatePhonebookEntryA)},
        }};
    return module;
}

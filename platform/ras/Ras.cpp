/*
 * Offers the RAS dial-up calls on top of commands the user configures. Entry names come from the
 * profile's "DialUp" section, and each entry's Connect and HangUp command lines from a section of
 * its own. RasDialA starts the connect command, records the connection under its handle and
 * watches for the command's end, which ConnectEnded turns into a final state and a posted message.
 * RasHangUpA starts the hang-up command, and the record goes when a later call finds that command
 * finished. The module table at the end makes these functions available by name.
 */
#include "platform/ras/Ras.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/Profile.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogTemplateBuilder.h"
#include "platform/win/Readiness.h"
#include "platform/win/WinUser.h"

#include <cstring>
#include <map>
#include <memory>
#include <poll.h>

namespace {

// The notifier type that says the notifier is a window handle. With another type no messages are
// sent, and the caller has to ask for the state.
constexpr DWORD kWindowNotifier = 0xFFFFFFFF;

// One dialled connection, whose address serves as its handle. It must therefore stay at one place
// in memory, which the unique_ptr in the map provides.
struct Connection {
    std::string entry;
    HWND notify = nullptr;
    UINT state = RASCS_OpenPort;
    DWORD error = 0;
    CChildProcess connect;
    CChildProcess hangUp;
    // Set once by RasHangUpA and never cleared. From then on the connect command's end is not
    // reported and the status reads as disconnected.
    bool hangingUp = false;
};

std::map<HRASCONN, std::unique_ptr<Connection>>& Connections()
{
    static std::map<HRASCONN, std::unique_ptr<Connection>> connections;
    return connections;
}

// Reads Entry1, Entry2 and so on until one is missing or empty, so a gap ends the list: with
// Entry1, Entry2 and Entry4 only two names are found.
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

// An absent or empty line is expected to give no arguments, which callers take as no command
// configured.
std::vector<std::string> CommandOf(const std::string& entry, const char* key)
{
    const CString line = ProfileGetString(("DialUp " + entry).c_str(), key, "");
    std::vector<std::string> args = SplitCommandLine(line.GetString());
    for (std::string& arg : args)
        arg = Cp932ToUtf8(arg); // names on this system are UTF-8
    return args;
}

// The state is stored before the message is posted, so a window that asks for the status while
// handling the message sees this state or a later one.
void Tell(Connection& connection, UINT state, DWORD error)
{
    connection.state = state;
    connection.error = error;
    static const UINT message = RegisterWindowMessage("RasDialEvent");
    // The window may have closed since the dialling began, so it is checked at each message.
    if (connection.notify && IsWindow(connection.notify))
        PostMessage(connection.notify, message, WPARAM(state), LPARAM(error));
}

// Turns a failed command's exit status into a RAS error: 1 to 150 become 601 to 750, so a command
// exits with 91 to report 691. The test for 127, the shell's status for a command not found, must
// come first because 127 lies in that range.
DWORD ErrorOfExit(int status)
{
    if (status == 127)
        return RAS_ERROR_PORT_NOT_AVAILABLE;
    if (status >= 1 && status <= 150)
        return DWORD(600 + status);
    return RAS_ERROR_FROM_DEVICE;
}

// Runs when the connect command's end descriptor becomes readable. It gets the handle and not a
// reference, so a connection erased in the meantime is simply not found.
void ConnectEnded(HRASCONN handle)
{
    auto found = Connections().find(handle);
    if (found == Connections().end())
        return;
    Connection& connection = *found->second;
    // The end is reported once, so the watch goes before anything else, also when the connection
    // is already hanging up.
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
    // Nothing watches the hang-up command, so its end is noticed here, at the next call that uses
    // the handle. Erasing destroys the record, so a pointer from an earlier call must not be kept.
    if (connection.hangingUp && connection.hangUp.Finished()) {
        Connections().erase(found);
        return nullptr;
    }
    return &connection;
}

// Cuts the name to size - 1 bytes. strncpy writes no terminator when the name fills that length,
// and the cleared last byte supplies it.
void CopyName(char* target, size_t size, const std::string& name)
{
    std::memset(target, 0, size);
    std::strncpy(target, name.c_str(), size - 1);
}

// ---- The entry editor: the profile entry of one connection ----

enum : WORD { kNameId = 100, kConnectId = 101, kHangUpId = 102 };

struct EntryDialog {
    std::string original; // empty for a new entry
};

std::string ItemText(HWND dialog, int id)
{
    char text[1024] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Writes one entry and the numbered list of names. A rename deletes the old section and puts the
// new name in the old one's place, so the order stays. A new entry under a name already listed is
// not added again; it replaces that entry's commands.
void SaveEntry(const EntryDialog& state, const std::string& name, const std::string& connect,
               const std::string& hangUp)
{
    std::vector<std::string> names = EntryNames();
    if (!state.original.empty() && state.original != name) {
        ProfileWriteString(("DialUp " + state.original).c_str(), nullptr, nullptr);
        for (std::string& listed : names)
            if (listed == state.original)
                listed = name;
    } else if (state.original.empty() && !HasEntry(name)) {
        names.push_back(name);
    }
    // The whole list is written again from Entry1. It never gets shorter here, so no old number is
    // left over at its end.
    for (size_t i = 0; i < names.size(); ++i)
        ProfileWriteString("DialUp", ("Entry" + std::to_string(i + 1)).c_str(), names[i].c_str());
    const std::string section = "DialUp " + name;
    ProfileWriteString(section.c_str(), "Connect", connect.c_str());
    ProfileWriteString(section.c_str(), "HangUp", hangUp.c_str());
}

INT_PTR CALLBACK EntryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is null until WM_INITDIALOG stores it, so the messages that come before must not
    // use it.
    auto* state = reinterpret_cast<EntryDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<EntryDialog*>(lParam);
        const std::string section = "DialUp " + state->original;
        SetDlgItemText(dialog, kNameId, state->original.c_str());
        // A new entry has no section to read, so its command fields stay empty.
        if (!state->original.empty()) {
            SetDlgItemText(dialog, kConnectId, ProfileGetString(section.c_str(), "Connect", ""));
            SetDlgItemText(dialog, kHangUpId, ProfileGetString(section.c_str(), "HangUp", ""));
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The connect command must hold at least one word, because RasDialA cannot dial
            // without it. The hang-up command may be empty.
            const std::string name = ItemText(dialog, kNameId);
            // A name must make a profile section and an entry of its own.
            if (name.empty() || name.find_first_of("[]\r\n") != std::string::npos ||
                SplitCommandLine(ItemText(dialog, kConnectId)).empty()) {
                MessageBeep(MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dialog, name.empty() ? kNameId : kConnectId));
                return TRUE;
            }
            SaveEntry(*state, name, ItemText(dialog, kConnectId), ItemText(dialog, kHangUpId));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void EditEntryDialog(HWND owner, const std::string& entry)
{
    CDialogTemplateBuilder dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "ダイヤルアップ接続", 0,
                                  0, 260, 96, 9, "ＭＳ Ｐゴシック");
    // The labels are split after \x1e because a hex escape takes in every hex digit that follows:
    // written together, "\x1e" and "C" would be read as one larger number.
    dialog
        .Item("STATIC",
              "接続名(\x1e"
              "N):",
              WORD(-1), SS_LEFT, 7, 9, 60, 8)
        .Item("EDIT", "", kNameId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 7, 183, 12)
        .Item("STATIC",
              "接続コマンド(\x1e"
              "C):",
              WORD(-1), SS_LEFT, 7, 27, 60, 8)
        .Item("EDIT", "", kConnectId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 25, 183, 12)
        .Item("STATIC",
              "切断コマンド(\x1e"
              "H):",
              WORD(-1), SS_LEFT, 7, 45, 60, 8)
        .Item("EDIT", "", kHangUpId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 43, 183, 12)
        .Item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 146, 74, 50, 14)
        .Item("BUTTON", "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 203, 74, 50, 14);
    // The dialog is modal, so this local state outlives each use that the dialog procedure makes
    // of its address.
    EntryDialog state{entry};
    DialogBoxIndirectParam(nullptr, dialog.Get(), owner, EntryDialogProc, reinterpret_cast<LPARAM>(&state));
}

} // namespace

// Checks the caller's structure and the entry, starts the connect command and returns without
// waiting for it. A return of 0 means only that the command has started; success or failure of the
// connection comes later through ConnectEnded.
DWORD RasDialA(void*, const char*, RASDIALPARAMS* params, DWORD notifierType, void* notifier,
               HRASCONN* lphConnection)
{
    if (!params || !lphConnection || params->dwSize != sizeof(RASDIALPARAMS))
        return RAS_ERROR_INVALID_SIZE;
    *lphConnection = nullptr;
    // The caller's arrays need not be terminated, so the last byte of each is set in place before
    // it is read as a string.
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
    // The command gets three lines: user name, password and telephone number. An empty field still
    // gives its line, so the positions hold.
    std::string input =
        std::string(params->szUserName) + "\n" + params->szPassword + "\n" + params->szPhoneNumber + "\n";
    const bool started = record->connect.Start(command, input);
    // This copy holds the password, so it is overwritten whether or not the start succeeded.
    std::fill(input.begin(), input.end(), '\0');
    if (!started)
        return RAS_ERROR_PORT_NOT_AVAILABLE;
    // The handle and the reference are taken before the move, which leaves record empty. Both stay
    // valid because the object itself does not move.
    HRASCONN handle = record.get();
    Connection& connection = *record;
    Connections()[handle] = std::move(record);
    *lphConnection = handle;
    // The command reports no steps of its own, so these three states are sent at once, and
    // ConnectDevice stands until it ends.
    Tell(connection, RASCS_OpenPort, 0);
    Tell(connection, RASCS_PortOpened, 0);
    Tell(connection, RASCS_ConnectDevice, 0);
    // The watch comes after the record is in the map, since ConnectEnded looks it up there by the
    // handle.
    WatchDescriptor(connection.connect.EndDescriptor(), POLLIN,
                    [handle](int, short) { ConnectEnded(handle); });
    return 0;
}

// Ends a connection in any state. A second call during the hang-up returns 0 and starts nothing;
// once the hang-up command has finished, the handle is invalid.
DWORD RasHangUpA(HRASCONN handle)
{
    Connection* connection = Live(handle);
    if (!connection)
        return RAS_ERROR_INVALID_HANDLE;
    if (connection->hangingUp)
        return 0;
    connection->hangingUp = true;
    // A connect command still running is unwatched before it is stopped, so that its end does not
    // arrive as a failed dial. One that has already ended needs neither step.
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
    // The stored state is left as it was; Disconnected is what the caller sees only while the
    // hang-up command runs. After that Live finds no connection and the answer is an invalid
    // handle, which also tells a polling caller that the line is down.
    status->rasconnstate = connection->hangingUp ? UINT(RASCS_Disconnected) : connection->state;
    status->dwError = connection->error;
    CopyName(status->szDeviceType, sizeof status->szDeviceType, "modem");
    CopyName(status->szDeviceName, sizeof status->szDeviceName, connection->entry);
    return 0;
}

// Made to be called twice: with no array, or one too small, it gives the needed bytes and the
// count and fails. For three entries that is 3 * sizeof(RASENTRYNAME), and a second call with that
// much room fills the array.
DWORD RasEnumEntriesA(const char*, const char*, RASENTRYNAME* entries, DWORD* bytes, DWORD* count)
{
    // Only the first element's dwSize is read, as the caller's sign of the structure it was built
    // with; the loop below sets it in each element it fills.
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

// Returns 0 once the dialog has closed, whether the user saved or cancelled.
DWORD RasEditPhonebookEntryA(void* hwnd, const char*, const char* entry)
{
    if (!entry || !HasEntry(entry))
        return RAS_ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    EditEntryDialog(static_cast<HWND>(hwnd), entry);
    return 0;
}

// The empty name marks a new entry for SaveEntry. Here too cancelling gives 0, so a caller learns
// of a new entry only by listing them again.
DWORD RasCreatePhonebookEntryA(void* hwnd, const char*)
{
    EditEntryDialog(static_cast<HWND>(hwnd), "");
    return 0;
}

// The table is a local static, built at the first call, so it is ready for the registrar below
// whatever the order of static initialisation.
const BuiltInModule& RasModule()
{
    // The functions are stored under one common pointer type, so whoever looks one up by name must
    // cast it back to its true signature before calling it.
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

namespace {
// Constructed for its effect at static initialisation; nothing refers to it by name, but without
// it the table would not be handed over.
const CBuiltInModuleRegistrar kRegistrar(RasModule());
} // namespace

// Accelerator tables: lists of (flags, key, command), matched against the keys taken from the
// queue.
#include "platform/win/WinUser.h"

#include "platform/base/Resources.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Owns the tables. A HACCEL is only a key into this map and must not be dereferenced.
struct AccelTable {
    std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
    // Handles start above zero and rise by 4 (0x20000, 0x20004, ...), so they differ from null and
    // a destroyed one is not given out again.
    UINT_PTR next = 0x20000;
};

AccelTable& Tables()
{
    static AccelTable tables;
    return tables;
}

std::vector<ACCEL>* FindTable(HACCEL accel)
{
    // The pointer returned stays good when other tables are added, but not after this one is
    // erased.
    auto it = Tables().tables.find(accel);
    return it == Tables().tables.end() ? nullptr : &it->second;
}

constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

bool Down(int vk)
{
    // The top bit of the SHORT means pressed, hence the test for negative. The state belongs to
    // the last message taken from the queue, not to the keyboard at this instant.
    return GetKeyState(vk) < 0;
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    bool alt = Down(VK_MENU);
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        if (entry.key != WORD(msg.wParam))
            return false;
        // Modifiers must match exactly, the absent ones too: an entry for Ctrl+S does not fire on
        // Ctrl+Shift+S.
        return bool(entry.fVirt & FSHIFT) == Down(VK_SHIFT) &&
               bool(entry.fVirt & FCONTROL) == Down(VK_CONTROL) && bool(entry.fVirt & FALT) == alt;
    }
    // A character entry: Shift and Ctrl are already in the character.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return entry.key == WORD(msg.wParam & 0xFF) && bool(entry.fVirt & FALT) == alt;
}

} // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    AccelTable& tables = Tables();
    HACCEL handle = reinterpret_cast<HACCEL>(tables.next);
    tables.next += 4;
    std::vector<ACCEL> table(entries, entries + count);
    for (ACCEL& entry : table)
        entry.fVirt &= kKnownFlags;
    tables.tables.emplace(handle, std::move(table));
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL accel)
{
    return Tables().tables.erase(accel) ? TRUE : FALSE;
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR tableName)
{
    const ResourceEntry* resource = FindResourceEntry(RT_ACCELERATOR, tableName);
    if (!resource)
        return nullptr;
    // Entries of 8 bytes: flags, key, command, padding; 0x80 in the flags marks the last one.
    std::vector<ACCEL> entries;
    const BYTE* data = resource->data;
    for (DWORD offset = 0;; offset += 8) {
        // The first test keeps the unsigned subtraction from wrapping. With 20 bytes and no end
        // mark, the entries at 0 and 8 are read, then only 4 bytes are left at 16 and the load
        // fails.
        if (offset >= resource->size || resource->size - offset < 8)
            return nullptr; // the last entry is missing
        WORD flags = WORD(data[offset] | (data[offset + 1] << 8));
        ACCEL entry;
        entry.fVirt = BYTE(flags & kKnownFlags);
        entry.key = WORD(data[offset + 2] | (data[offset + 3] << 8));
        entry.cmd = WORD(data[offset + 4] | (data[offset + 5] << 8));
        entries.push_back(entry);
        // Tests the raw flags, because the mask has already removed 0x80 from entry.fVirt.
        if (flags & 0x80)
            break;
    }
    return CreateAcceleratorTable(entries.data(), int(entries.size()));
}

int CopyAcceleratorTable(HACCEL accel, LPACCEL entries, int count)
{
    std::vector<ACCEL>* table = FindTable(accel);
    if (!table)
        return 0;
    // A null buffer asks for the number of entries, so a caller can size its array first.
    if (!entries)
        return int(table->size());
    int copied = std::min(count, int(table->size()));
    for (int i = 0; i < copied; ++i)
        entries[i] = (*table)[size_t(i)];
    return copied;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg)
{
    std::vector<ACCEL>* table = FindTable(accel);
    if (!table || !msg || !IsWindow(hwnd))
        return 0;
    const ACCEL* found = nullptr;
    for (const ACCEL& entry : *table)
        if (Matches(entry, *msg)) {
            found = &entry;
            break;
        }
    if (!found)
        return 0;
    // Copied out before any message is sent, as a handler may destroy the table that found points
    // into.
    UINT command = found->cmd;
    HMENU menu = GetMenu(hwnd);
    UINT state = menu ? GetMenuState(menu, command, MF_BYCOMMAND) : UINT(-1);
    // A command found in no menu skips this block and is sent without a check.
    if (state != UINT(-1)) {
        // The menu is brought up to date first; a disabled item refuses its accelerator.
        SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        // Only the first popup holding the command is initialised, with its position in the low
        // word of lParam.
        for (int i = 0, count = GetMenuItemCount(menu); i < count; ++i) {
            HMENU popup = GetSubMenu(menu, i);
            if (popup && GetMenuState(popup, command, MF_BYCOMMAND) != UINT(-1)) {
                SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                            MAKELPARAM(WORD(i), FALSE));
                break;
            }
        }
        // The handlers may have replaced the menu or changed the item, so both are read again.
        menu = GetMenu(hwnd);
        state = menu ? GetMenuState(menu, command, MF_BYCOMMAND) : UINT(-1);
        // Returning 1 without a command still marks the key as used, which keeps the caller from
        // translating it into ordinary input.
        if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)))
            return 1;
    }
    // The 1 in the high word tells the window that an accelerator, not a menu choice, sent the
    // command.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(WORD(command), 1), 0);
    return 1;
}

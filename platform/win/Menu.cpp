// Menus as the layer keeps them: a table of handles, each menu a list of items. An item's pop-up
// belongs to the menu that holds it and is destroyed with it.
#include "platform/win/Menu.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include "platform/base/Resources.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Keeps menus in one table from handle to record and serves the Win32 menu calls from it. Items
// name their pop-ups by handle, so walking a menu tree means looking up one handle after another:
// Locate does so for the calls that read or edit an item, PathTo for the way to a command.
// Resource templates are turned into menus through the same create and append calls a program
// uses. Opening a pop-up goes through RunPopup, which informs the owner, dispatches waiting
// messages and then asks the installed handler which command was chosen.
struct MenuItem {
    UINT flags = 0; // MF_ state and type bits, MF_BYPOSITION never
    // Stays 0 for a pop-up, which is found by its handle instead.
    UINT id = 0;
    // Handle of the nested menu, or null for a command or separator. DestroyMenu on the holding
    // menu destroys it as well.
    HMENU popup = nullptr;
    std::string text;
};

struct MenuRecord {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

struct MenuTable {
    // Each record is allocated separately, so a MenuRecord pointer stays good while other menus
    // are created or destroyed, and ends with its own menu.
    std::unordered_map<HMENU, std::unique_ptr<MenuRecord>> menus;
    // Handles are plain numbers: 0x10000, then 0x10004 and so on. They are not given out again
    // after DestroyMenu, so a stale handle finds nothing rather than a newer menu. They also start
    // above the range of 16-bit command ids, which Locate compares in the same search.
    UINT_PTR next = 0x10000;
};

MenuTable& Table()
{
    static MenuTable table;
    return table;
}

// Returns null for an unknown or destroyed handle; the public calls turn that into their failure
// result.
MenuRecord* FindMenu(HMENU menu)
{
    auto it = Table().menus.find(menu);
    return it == Table().menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup)
{
    MenuTable& table = Table();
    HMENU handle = reinterpret_cast<HMENU>(table.next);
    table.next += 4;
    auto record = std::make_unique<MenuRecord>();
    record->isPopup = popup;
    table.menus.emplace(handle, std::move(record));
    return handle;
}

// Together with kTypeBits, the flags an item may keep. Bits that only say how to find an item,
// such as MF_BYPOSITION, are dropped by this mask.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_POPUP | MF_MENUBARBREAK |
                           MF_MENUBREAK | MF_HELP | MFT_RADIOCHECK;

// The item an id names: by position in this menu, or by command in it or any of its pop-ups.
struct ItemRef {
    MenuRecord* menu = nullptr;
    HMENU handle = nullptr;
    size_t index = 0;
    // Looked up anew from the index on each call. The reference is only good until items are
    // inserted into or erased from that menu.
    MenuItem* item() const { return &menu->items[index]; }
};

bool Locate(HMENU handle, UINT id, UINT flags, ItemRef& ref, int depth = 0)
{
    MenuRecord* menu = FindMenu(handle);
    // The depth limit ends the search if a menu has been made to contain itself.
    if (!menu || depth > 32)
        return false;
    // A position counts in this menu only and does not reach into pop-ups. UINT(-1) is past the
    // end and fails here.
    if (flags & MF_BYPOSITION) {
        if (id >= menu->items.size())
            return false;
        ref = {menu, handle, id};
        return true;
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.popup) {
            // A pop-up is searched at its place in the order, before the items after it, so with
            // duplicate ids the first one on this walk wins.
            if (Locate(item.popup, id, flags, ref, depth + 1))
                return true;
            // Compared only when nothing inside the pop-up matched: a pop-up item has no command
            // id and can be named by its handle instead.
            if (reinterpret_cast<UINT_PTR>(item.popup) == id) {
                ref = {menu, handle, i};
                return true;
            }
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            // Separators are excluded, so looking for command 0 does not stop at one.
            ref = {menu, handle, i};
            return true;
        }
    }
    return false;
}

// Builds an item without touching the target menu, so a caller can give up on false with the menu
// unchanged.
bool MakeItem(UINT flags, UINT_PTR newItem, LPCSTR text, MenuItem& item)
{
    item.flags = flags & (kStateBits | kTypeBits);
    if (flags & MF_POPUP) {
        HMENU popup = reinterpret_cast<HMENU>(newItem);
        MenuRecord* record = FindMenu(popup);
        // A pop-up handle must name an existing menu, otherwise the item is refused.
        if (!record)
            return false;
        record->isPopup = true;
        item.popup = popup;
        item.id = 0;
    } else {
        item.id = UINT(newItem);
    }
    // Text is kept only for string items; for the other types the pointer may not be a string at
    // all. A null pointer leaves the text empty.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        item.text = text;
    return true;
}

// The "previous state" answers of EnableMenuItem and CheckMenuItem.
constexpr UINT kNoItem = UINT(-1);

PopupMenuHandler& Handler()
{
    static PopupMenuHandler handler;
    return handler;
}

// ---- Templates ----

class TemplateReader {
public:
    // Borrows the bytes without copying them, so they must outlive the reader.
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    HMENU Read()
    {
        WORD version = 0, header = 0;
        // Accepts only templates of version 0, and steps over as many extra header bytes as the
        // second word states.
        if (!Word(version) || !Word(header) || version != 0 || !Skip(header))
            return nullptr;
        HMENU menu = CreateMenu();
        if (!Level(menu, 0)) {
            // Pop-ups read so far are already attached, so destroying the outer menu frees them
            // too.
            DestroyMenu(menu);
            return nullptr;
        }
        return menu;
    }

private:
    bool Word(WORD& value)
    {
        // Subtracts instead of adding to m_pos, which cannot overflow because m_pos never passes
        // m_size.
        if (m_size - m_pos < 2)
            return false;
        // Put together from bytes, low byte first, so the data needs no alignment: 0x10 0x00 reads
        // as 0x0010, the value of MF_POPUP.
        value = WORD(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool Skip(size_t count)
    {
        if (m_size - m_pos < count)
            return false;
        m_pos += count;
        return true;
    }
    bool Text(std::string& text)
    {
        std::u16string units;
        for (;;) {
            WORD unit = 0;
            // A string that reaches the end of the data without its zero unit makes the whole
            // template fail.
            if (!Word(unit))
                return false;
            if (unit == 0)
                break;
            units.push_back(char16_t(unit));
        }
        text = Utf16ToCp932(units);
        return true;
    }
    // Reads the items of one menu up to the one marked MF_END and calls itself for pop-ups. The
    // depth limit bounds the recursion on malformed data.
    bool Level(HMENU menu, int depth)
    {
        if (depth > 16)
            return false;
        for (;;) {
            WORD flags = 0, id = 0;
            if (!Word(flags))
                return false;
            // A pop-up entry has no id word; reading one would shift everything after it.
            if (!(flags & MF_POPUP) && !Word(id))
                return false;
            std::string text;
            if (!Text(text))
                return false;
            // MF_END has the same value as MF_HILITE, so leaving it in would store the last item
            // of each menu as highlighted.
            UINT itemFlags = flags & ~(MF_END | MF_BYPOSITION);
            if (flags & MF_POPUP) {
                HMENU popup = CreatePopupMenu();
                // The empty pop-up is attached before it is filled, so a failure deeper down is
                // cleaned up through the outer menu. Only when the append itself fails does it
                // still have to be destroyed here.
                if (!AppendMenu(menu, itemFlags, reinterpret_cast<UINT_PTR>(popup), text.c_str())) {
                    DestroyMenu(popup);
                    return false;
                }
                if (!Level(popup, depth + 1))
                    return false;
            } else {
                // The compiler writes a separator as an item without id or text.
                if (id == 0 && text.empty())
                    itemFlags |= MF_SEPARATOR;
                AppendMenu(menu, itemFlags, id, text.c_str());
            }
            // Tests the flags as read, since the copy stored with the item has lost the mark. For
            // a pop-up this comes after its contents, which lie between it and the next item of
            // this level.
            if (flags & MF_END)
                return true;
        }
    }

    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The pop-ups from menu down to the one that holds the enabled command id.
bool PathTo(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path, int depth = 0)
{
    MenuRecord* record = FindMenu(menu);
    if (!record || depth > 32)
        return false;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        if (item.popup) {
            // Entered before the descent and taken off again if the command is not inside. A
            // command directly in the starting menu leaves the path empty; one inside its second
            // item's pop-up gives that pop-up with index 1.
            path.emplace_back(item.popup, int(i));
            if (PathTo(item.popup, id, path, depth + 1))
                return true;
            path.pop_back();
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            return true;
        }
    }
    return false;
}

// The menu loop of one pop-up: the owner initialises it, the loop dispatches what is ready, the
// handler chooses. Returns the chosen command, 0 when dismissed or the item cannot be chosen.
UINT RunPopup(HMENU menu, UINT flags, HWND owner, bool fromMenuBar, int barPosition, POINT pt = POINT{})
{
    // TPM_NONOTIFY silences the menu messages to the owner, but the handler is still asked.
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessage(owner, WM_ENTERMENULOOP, fromMenuBar ? FALSE : TRUE, 0);
        if (fromMenuBar)
            SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(owner)), 0);
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(WORD(fromMenuBar ? barPosition : 0), FALSE));
    }
    // While the menu is open, what is ready still runs.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posted again so that the program's own message loop also sees the quit; this loop
            // ends without taking further messages.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    PopupMenuRequest request;
    request.menu = menu;
    request.owner = owner;
    request.fromMenuBar = fromMenuBar;
    request.barPosition = barPosition;
    request.pt = pt;
    // Read after the owner has had its chance to fill the menu. A menu destroyed in the meantime
    // counts -1 and is skipped as well.
    if (GetMenuItemCount(menu) > 0) {
        request.firstItemId = GetMenuItemID(menu, 0);
        char text[256];
        GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
        request.firstText = text;
    }
    // Without a handler the pop-up counts as dismissed.
    UINT chosen = Handler() ? Handler()(request) : 0;
    if (chosen != 0) {
        // Reaching an item in a nested pop-up opens each pop-up on the way.
        std::vector<std::pair<HMENU, int>> path;
        // An id that is nowhere in this pop-up is treated as no choice.
        if (!PathTo(menu, chosen, path)) {
            chosen = 0;
        } else {
            if (notify)
                for (const auto& [popup, index] : path)
                    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                                MAKELPARAM(WORD(index), FALSE));
            // Checked after the nested pop-ups are initialised, so items the owner greys at that
            // moment are refused. If the owner removed the item, GetMenuState returns UINT(-1),
            // whose set bits refuse it too.
            if (GetMenuState(menu, chosen, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))
                chosen = 0;
        }
    }
    if (notify)
        SendMessage(owner, WM_EXITMENULOOP, fromMenuBar ? FALSE : TRUE, 0);
    return chosen;
}

bool MnemonicAt(const std::string& text, char key)
{
    // Folds only A to Z, whatever the locale.
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
    while (*p) {
        // A double-byte character is skipped whole, so its second byte is not examined as a
        // character of its own.
        if (_ismbblead(*p) && p[1]) {
            p += 2;
            continue;
        }
        if ((*p == 0x1E || *p == '&') && p[1]) {
            // A doubled ampersand stands for a literal one: in "R&&D &Copy" the key d finds
            // nothing, and c matches.
            if (*p == '&' && p[1] == '&') {
                p += 2;
                continue;
            }
            if (lower(p[1]) == lower((unsigned char)key))
                return true;
        } else if (*p == 0x1F && p[1] && p[1] == (unsigned char)key) {
            // After 0x1F the byte must equal the key exactly, with no folding of case.
            return true;
        }
        ++p;
    }
    return false;
}

} // namespace

// ---- Handles ----

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL IsMenu(HMENU menu)
{
    return FindMenu(menu) != nullptr;
}

BOOL DestroyMenu(HMENU menu)
{
    auto it = Table().menus.find(menu);
    if (it == Table().menus.end())
        return FALSE;
    // Taken out of the table before the pop-ups are destroyed: the nested calls erase entries
    // themselves, and a menu that contains itself is no longer found, which ends the recursion.
    std::unique_ptr<MenuRecord> record = std::move(it->second);
    Table().menus.erase(it);
    for (const MenuItem& item : record->items)
        if (item.popup)
            DestroyMenu(item.popup);
    AfxMenuHandleDestroyed(menu);
    return TRUE;
}

HMENU LoadMenuIndirect(const void* menuTemplate)
{
    if (!menuTemplate)
        return nullptr;
    // The caller vouches for the template's extent, as Win32 has it.
    return TemplateReader(static_cast<const BYTE*>(menuTemplate), size_t(-1) / 2).Read();
}

// Builds a new menu on each call, which the caller has to destroy or attach. The size of the
// resource limits the reading.
HMENU LoadMenu(HINSTANCE, LPCSTR menuName)
{
    const ResourceEntry* entry = FindResourceEntry(RT_MENU, menuName);
    if (!entry)
        return nullptr;
    return TemplateReader(entry->data, entry->size).Read();
}

// ---- Items ----

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR newText)
{
    MenuRecord* record = FindMenu(menu);
    MenuItem item;
    // On failure a pop-up passed in still belongs to the caller; after success it goes with this
    // menu.
    if (!record || !MakeItem(flags, newItem, newText, item))
        return FALSE;
    record->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR newText)
{
    MenuRecord* record = FindMenu(menu);
    if (!record)
        return FALSE;
    ItemRef ref;
    // Locate would reject a position past the end, so appending is handled before it is asked.
    if ((flags & MF_BYPOSITION) && position >= record->items.size()) {
        ref = {record, menu, record->items.size()}; // (UINT)-1 and beyond: at the end
    } else if (!Locate(menu, position, flags, ref)) {
        return FALSE;
    }
    MenuItem item;
    if (!MakeItem(flags, newItem, newText, item))
        return FALSE;
    // The new item goes before the one found, and for a command id that may be inside a nested
    // pop-up rather than in the menu passed in.
    ref.menu->items.insert(ref.menu->items.begin() + std::ptrdiff_t(ref.index), std::move(item));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR newText)
{
    ItemRef ref;
    MenuItem item;
    // The new item is complete before anything is replaced, so a bad pop-up handle leaves the old
    // item as it was.
    if (!Locate(menu, position, flags, ref) || !MakeItem(flags, newItem, newText, item))
        return FALSE;
    HMENU old = ref.item()->popup;
    *ref.item() = std::move(item);
    // Passing the same pop-up again, for instance to change its text, must not destroy it.
    if (old && old != ref.item()->popup)
        DestroyMenu(old); // may move the item vector: ref is not used after this
    return TRUE;
}

static BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroy)
{
    ItemRef ref;
    if (!Locate(menu, position, flags, ref))
        return FALSE;
    // Read before the erase, which ends the item. The pop-up is destroyed only afterwards, when
    // this menu no longer refers to it.
    HMENU popup = ref.item()->popup;
    ref.menu->items.erase(ref.menu->items.begin() + std::ptrdiff_t(ref.index));
    if (destroy && popup)
        DestroyMenu(popup);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    // The pop-up lives on after its item is gone, and the caller has to destroy it or attach it
    // elsewhere.
    return RemoveItem(menu, position, flags, false);
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* record = FindMenu(menu);
    return record ? int(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuRecord* record = FindMenu(menu);
    // UINT(-1) serves both for a bad position and for a pop-up, while a separator gives 0.
    if (!record || position < 0 || size_t(position) >= record->items.size())
        return UINT(-1);
    const MenuItem& item = record->items[size_t(position)];
    if (item.popup)
        return UINT(-1);
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuRecord* record = FindMenu(menu);
    if (!record || position < 0 || size_t(position) >= record->items.size())
        return nullptr;
    return record->items[size_t(position)].popup;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    ItemRef ref;
    if (!Locate(menu, id, flags, ref))
        return UINT(-1);
    const MenuItem& item = *ref.item();
    UINT state = item.flags;
    if (item.popup) {
        MenuRecord* popup = FindMenu(item.popup);
        // For a pop-up the item count goes above the low byte of flags: three items under a greyed
        // pop-up give 0x0311. The grey and disabled bits stay readable that way.
        state = (state & 0xFF) | (UINT(popup ? popup->items.size() : 0) << 8);
    }
    return state;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags)
{
    ItemRef ref;
    if (!Locate(menu, id, flags, ref)) {
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    const std::string& text = ref.item()->text;
    // A null buffer asks for the length in bytes, without the terminator.
    if (!buffer)
        return int(text.size());
    if (maxCount <= 0)
        return 0;
    size_t count = 0;
    while (count < text.size()) {
        // Cuts only between whole characters and leaves room for the terminator. With maxCount 4
        // and two double-byte characters, the first takes 2 bytes and the second would need 4 of
        // the 3 available, so 2 are copied.
        size_t step = (_ismbblead((unsigned char)text[count]) && count + 1 < text.size()) ? 2 : 1;
        if (count + step > size_t(maxCount - 1))
            break;
        count += step;
    }
    text.copy(buffer, count);
    buffer[count] = '\0';
    return int(count);
}

UINT EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    ItemRef ref;
    if (!Locate(menu, id, enable, ref))
        return kNoItem;
    MenuItem& item = *ref.item();
    UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
    // The same argument says how to find the item and what to set. MF_ENABLED is 0, so clearing
    // both bits enables the item.
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    ItemRef ref;
    if (!Locate(menu, id, check, ref))
        return kNoItem;
    MenuItem& item = *ref.item();
    UINT previous = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    ItemRef firstRef, lastRef, checkRef;
    // The ids may lie in nested pop-ups, but all three must be found in the same menu, since the
    // range is walked by index.
    if (!Locate(menu, first, flags, firstRef) || !Locate(menu, last, flags, lastRef) ||
        !Locate(menu, check, flags, checkRef) || firstRef.menu != lastRef.menu ||
        checkRef.menu != firstRef.menu)
        return FALSE;
    // The ends may be given in either order.
    size_t from = std::min(firstRef.index, lastRef.index);
    size_t to = std::max(firstRef.index, lastRef.index);
    if (checkRef.index < from || checkRef.index > to)
        return FALSE;
    // With a range of positions 2 to 4 and 3 to be checked, 2 and 4 lose their mark and 3 gets the
    // radio mark. Pop-ups and separators in between are left alone.
    for (size_t i = from; i <= to; ++i) {
        MenuItem& item = firstRef.menu->items[i];
        if (item.popup || (item.flags & MF_SEPARATOR))
            continue;
        if (i == checkRef.index)
            item.flags |= MF_CHECKED | MFT_RADIOCHECK;
        else
            item.flags &= ~MF_CHECKED;
    }
    return TRUE;
}

// ---- Pop-up menus ----

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    // Hands the former handler back, so a caller can put it in place again later.
    PopupMenuHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT)
{
    if (!FindMenu(menu) || !IsWindow(owner))
        return FALSE;
    UINT chosen = RunPopup(menu, flags, owner, false, 0, POINT{x, y});
    // With TPM_RETURNCMD the id is the result and no WM_COMMAND is posted; 0 then means dismissed.
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    // Posted rather than sent, so the command runs from the message queue after this call.
    if (chosen)
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
    return TRUE;
}

// The first match wins. The result is the command id, UINT(-1) for a pop-up or 0 for no match;
// position is written only on a match.
UINT FindMenuMnemonic(HMENU menu, char key, int* position)
{
    MenuRecord* record = FindMenu(menu);
    if (!record)
        return 0;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        if (item.flags & MF_SEPARATOR)
            continue;
        if (MnemonicAt(item.text, key)) {
            if (position)
                *position = int(i);
            return item.popup ? UINT(-1) : item.id;
        }
    }
    return 0;
}

BOOL OpenMenuBarPopup(HWND hwnd, int position)
{
    HMENU bar = GetMenu(hwnd);
    HMENU popup = GetSubMenu(bar, position);
    if (!popup)
        return FALSE;
    if (GetMenuState(bar, UINT(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
        return FALSE;
    // Flags of 0 let the owner receive the menu messages. The function returns TRUE even if
    // nothing was chosen, because the pop-up did open.
    UINT chosen = RunPopup(popup, 0, hwnd, true, position);
    if (chosen)
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
    return TRUE;
}

BOOL MenuBarKey(HWND hwnd, char key)
{
    int position = -1;
    HMENU bar = GetMenu(hwnd);
    UINT id = FindMenuMnemonic(bar, key, &position);
    // Tests the preset position and not the id, since an id of 0 could also come from a matching
    // item.
    if (position < 0)
        return FALSE;
    if (id != UINT(-1)) {
        // A command on the bar itself.
        if (GetMenuState(bar, UINT(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
            return FALSE;
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
        return TRUE;
    }
    return OpenMenuBarPopup(hwnd, position);
}

// The process's clipboard: formats with global memory handles it owns, the owning window, and
// the registered format names.
#include "platform/win/Clipboard.h"

#include "platform/base/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Holds one clipboard per process as a list of format and handle pairs, with at most one pair for
// a format. A session runs from OpenClipboard to CloseClipboard: EmptyClipboard makes the opening
// window the owner, SetClipboardData hands over handles, and closing publishes the text if
// something changed. Opening works the other way and takes in foreign text from the backend.
// Stored handles belong to the list and are freed when replaced, emptied or reset.
constexpr UINT kFirstRegisteredFormat = 0xC000;

struct Entry {
    UINT format;
    HANDLE data;
};

struct Clipboard {
    bool open = false;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    // Set by EmptyClipboard and SetClipboardData, but left false when foreign text is taken in, so
    // that text is not published back to where it came from.
    bool changed = false;
    std::vector<Entry> entries;          // in the order set
    std::vector<std::string> registered; // format kFirstRegisteredFormat + index
    IClipboardBackend* backend = nullptr;
};

Clipboard& TheClipboard()
{
    static Clipboard clipboard;
    return clipboard;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const char* b)
{
    size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

void FreeAll(Clipboard& clipboard)
{
    for (Entry& entry : clipboard.entries)
        GlobalFree(entry.data);
    clipboard.entries.clear();
}

Entry* FindEntry(Clipboard& clipboard, UINT format)
{
    for (Entry& entry : clipboard.entries)
        if (entry.format == format)
            return &entry;
    return nullptr;
}

// CF_TEXT's bytes up to the terminator, never past the block.
std::optional<std::string> TextOf(HANDLE data)
{
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    if (!bytes)
        return std::nullopt;
    size_t size = GlobalSize(data);
    // A block without a terminator yields all its bytes; one that holds "ab", a zero and "xyz"
    // yields "ab".
    const void* end = std::memchr(bytes, '\0', size);
    std::string text(bytes, end ? static_cast<const char*>(end) - bytes : size);
    GlobalUnlock(data);
    return text;
}

HANDLE TextHandle(const std::string& text)
{
    // The extra byte holds the terminator, so empty text still gets a one-byte block.
    HANDLE data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!data)
        return nullptr;
    char* bytes = static_cast<char*>(GlobalLock(data));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    return data;
}

} // namespace

IClipboardBackend* SetClipboardBackend(IClipboardBackend* backend)
{
    IClipboardBackend* previous = TheClipboard().backend;
    TheClipboard().backend = backend;
    return previous;
}

void ResetClipboard()
{
    Clipboard& clipboard = TheClipboard();
    FreeAll(clipboard);
    clipboard.open = false;
    clipboard.openWindow = nullptr;
    clipboard.owner = nullptr;
    clipboard.changed = false;
}

BOOL OpenClipboard(HWND newOwner)
{
    Clipboard& clipboard = TheClipboard();
    // There is no nesting: a second open fails even for the same window. A null owner is accepted.
    if (clipboard.open || (newOwner && !IsWindow(newOwner)))
        return FALSE;
    clipboard.open = true;
    clipboard.openWindow = newOwner;
    clipboard.changed = false;
    if (clipboard.backend) {
        if (std::optional<std::string> foreign = clipboard.backend->TakeForeignText()) {
            // Another program's text: nobody here owns it, so no WM_DESTROYCLIPBOARD.
            HANDLE data = TextHandle(*foreign);
            // The new block is made before the old contents are freed, so a failed allocation
            // leaves the clipboard as it was.
            if (data) {
                FreeAll(clipboard);
                clipboard.owner = nullptr;
                clipboard.entries.push_back(Entry{CF_TEXT, data});
            }
        }
    }
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return FALSE;
    clipboard.open = false;
    clipboard.openWindow = nullptr;
    if (clipboard.changed && clipboard.backend) {
        Entry* text = FindEntry(clipboard, CF_TEXT);
        // Without a CF_TEXT entry the backend gets nullopt, also when the change was to some other
        // format.
        clipboard.backend->Publish(text ? TextOf(text->data) : std::nullopt);
    }
    clipboard.changed = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return FALSE;
    HWND previous = GetClipboardOwner();
    // Sent before FreeAll, so the old owner is told while the data still exists.
    if (previous)
        SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll(clipboard);
    clipboard.owner = clipboard.openWindow;
    clipboard.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& clipboard = TheClipboard();
    // Rendering on request is not offered: data must come with the call.
    if (!clipboard.open || format == 0 || !data)
        return nullptr;
    if (Entry* entry = FindEntry(clipboard, format)) {
        // Setting the same handle again must not free it, or the entry would keep a dead handle.
        if (entry->data != data)
            GlobalFree(entry->data);
        entry->data = data;
    } else {
        clipboard.entries.push_back(Entry{format, data});
    }
    clipboard.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return nullptr;
    Entry* entry = FindEntry(clipboard, format);
    // The clipboard still owns the handle: the caller reads it and must not free it.
    return entry ? entry->data : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return FindEntry(TheClipboard(), format) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    return int(TheClipboard().entries.size());
}

UINT EnumClipboardFormats(UINT format)
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return 0;
    std::vector<Entry>& entries = clipboard.entries;
    if (format == 0)
        return entries.empty() ? 0 : entries.front().format;
    // Walks in the order set: with formats 1 and 0xC000 stored, 0 gives 1, 1 gives 0xC000, and
    // 0xC000 gives 0. Comparing i + 1 with the size avoids the unsigned wrap that size - 1 would
    // have on an empty list.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].format == format)
            return entries[i + 1].format;
    return 0;
}

UINT RegisterClipboardFormat(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    std::vector<std::string>& registered = TheClipboard().registered;
    for (size_t i = 0; i < registered.size(); ++i)
        if (SameName(registered[i], name))
            return kFirstRegisteredFormat + UINT(i);
    // The last index handed out is 0x3FFE, which makes format 0xFFFE. Names are never removed, so
    // a format number keeps its meaning.
    if (registered.size() >= 0x3FFF)
        return 0;
    registered.emplace_back(name);
    return kFirstRegisteredFormat + UINT(registered.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int maxCount)
{
    std::vector<std::string>& registered = TheClipboard().registered;
    if (!buffer || maxCount <= 0 || format < kFirstRegisteredFormat ||
        format - kFirstRegisteredFormat >= registered.size())
        return 0;
    const std::string& name = registered[format - kFirstRegisteredFormat];
    // One place is kept for the terminator: "Sample" with maxCount 4 gives "Sam" and returns 3.
    size_t count = std::min(name.size(), size_t(maxCount - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return int(count);
}

HWND GetClipboardOwner()
{
    Clipboard& clipboard = TheClipboard();
    // A destroyed owner is forgotten here, which keeps EmptyClipboard from sending to a dead
    // window.
    if (clipboard.owner && !IsWindow(clipboard.owner))
        clipboard.owner = nullptr;
    return clipboard.owner;
}

HWND GetOpenClipboardWindow()
{
    Clipboard& clipboard = TheClipboard();
    return clipboard.open && IsWindow(clipboard.openWindow) ? clipboard.openWindow : nullptr;
}

// The window table: handles, classes, creation and destruction, the tree, window longs and text.
#include "platform/win/WindowTable.h"

#include "platform/base/CString.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowBackend.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace wintable;

namespace {

// A handle is the slot's index (offset so that no handle equals HWND_BOTTOM or HWND_BROADCAST)
// under the slot's generation, which grows with every window the slot holds.
static_assert(sizeof(UINT_PTR) == 8, "handles keep the generation in the upper bits");
// Slot 0 in its first generation gives (1 << 20) | (0 + 16) = 0x100010. Slot 3 in its second gives
// 0x200013.
constexpr UINT_PTR kIndexBits = 20;
constexpr UINT_PTR kIndexOffset = 16;
// The last index is 1048559. Adding the offset gives 0xFFFFF, the largest value that fits in 20
// bits, so an index can't spill into the generation.
constexpr size_t kMaxSlots = (size_t(1) << kIndexBits) - kIndexOffset;

// A slot outlives its windows. Resetting the record frees the slot, while the generation stays
// behind so that old handles to it no longer match.
struct Slot {
    DWORD generation = 0;
    std::unique_ptr<WindowRecord> record;
};

// Records live on the heap, so a WindowRecord pointer stays valid when this vector grows. It dies
// with its window, which is why code looks a handle up again after sending a message.
std::vector<Slot> g_slots;
std::vector<size_t> g_freeSlots;
// Windows hold raw pointers to these records. The unique_ptr keeps each address fixed while the
// vector grows, and liveWindows keeps a class in use from being removed.
std::vector<std::unique_ptr<WindowClassRecord>> g_classes;
std::vector<std::string> g_atoms; // atom 0xC000 + index
CreateWindowHook g_createHook = nullptr;
int g_cascade = 0;

HWND MakeHandle(size_t index, DWORD generation)
{
    return reinterpret_cast<HWND>((UINT_PTR(generation) << kIndexBits) | (index + kIndexOffset));
}

bool EqualNoCase(const char* a, const char* b)
{
    return CString(a).CompareNoCase(b) == 0; // folds only single-byte letters, never trail bytes
}

// A class name may be a small integer in place of a pointer. This must be checked before the name
// is read as text, because such a value points at no string.
bool IsAtomName(LPCSTR name)
{
    return reinterpret_cast<UINT_PTR>(name) < 0x10000;
}

// Looks only at classes that are already registered and has no side effects, unlike FindClass.
WindowClassRecord* FindRegisteredClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    for (auto& windowClass : g_classes) {
        bool match = IsAtomName(name) ? windowClass->atom == ATOM(UINT_PTR(name))
                                      : EqualNoCase(windowClass->name.c_str(), name);
        if (match)
            return windowClass.get();
    }
    return nullptr;
}

// The standard controls register on first use, by name or dialog-template ordinal.
WindowClassRecord* FindClass(LPCSTR name)
{
    if (WindowClassRecord* windowClass = FindRegisteredClass(name))
        return windowClass;
    // Either call may add to g_classes. The name that comes back is looked up again, since the
    // caller may have passed an ordinal and not a name.
    LPCSTR standard = wintable::EnsureStandardControlClass(name);
    if (!standard)
        standard = wintable::EnsureCommonControlClass(name);
    return standard ? FindRegisteredClass(standard) : nullptr;
}

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0; // the desktop stays
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Reuses the slot freed last before growing the table, and returns null once all indices are in
// use. The record starts out blank apart from its handle, so the caller must set the class,
// procedure and parent.
WindowRecord* Allocate()
{
    size_t index;
    if (!g_freeSlots.empty()) {
        index = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        if (g_slots.size() >= kMaxSlots)
            return nullptr;
        index = g_slots.size();
        g_slots.emplace_back();
    }
    Slot& slot = g_slots[index];
    // Incremented before use, so the first window gets generation 1 and a value whose upper bits
    // are zero never names a live window. On reuse it makes handles to the previous window stale.
    ++slot.generation;
    slot.record = std::make_unique<WindowRecord>();
    slot.record->hwnd = MakeHandle(index, slot.generation);
    return slot.record.get();
}

// The end of a window: its children first, then WM_NCDESTROY, then the handle dies.
void FreeWindow(HWND hwnd)
{
    // ChildrenOf returns a copy, which is needed because each FreeWindow call erases the child
    // from this window's own list. A child may also vanish while a sibling is being freed, so each
    // is checked first.
    for (HWND child : ChildrenOf(hwnd))
        if (Find(child))
            FreeWindow(child);
    if (!Find(hwnd))
        return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The WM_NCDESTROY handler can run any code, including code that frees this window, so the
    // record is fetched only after the message.
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    // Children created while the window was going away go with it.
    for (HWND child : ChildrenOf(hwnd))
        if (Find(child))
            FreeWindow(child);
    CurrentWindowBackend().WindowDestroyed(hwnd);
    // Unlinks the window while its record still exists, so that the parent never lists a dead
    // handle.
    if (WindowRecord* parent = Find(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    // DestroyWindow takes owned windows down beforehand, but a window that fails WM_NCCREATE comes
    // straight here. Clearing the link keeps any window it owns from naming a dead owner.
    for (HWND topLevel : Desktop().children)
        if (WindowRecord* other = Find(topLevel); other && other->owner == hwnd)
            other->owner = nullptr;
    DiscardWindowMessages(hwnd);
    ForgetFocus(hwnd);
    if (window->windowClass)
        --window->windowClass->liveWindows;
    UINT_PTR value = reinterpret_cast<UINT_PTR>(hwnd);
    // Reverses MakeHandle: for 0x200013 the low 20 bits are 0x13 = 19, and 19 - 16 gives slot 3.
    size_t index = (value & ((UINT_PTR(1) << kIndexBits) - 1)) - kIndexOffset;
    // From here on Find fails for this handle. The record must go before the index is offered for
    // reuse, and the name window is dangling afterwards.
    g_slots[index].record.reset();
    g_freeSlots.push_back(index);
}

// WM_DESTROY to the window, then to each child, parents before children.
void SendDestroy(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window || window->destroySent)
        return;
    // Both marks are set before the message. The stage makes DestroyWindow refuse this window if a
    // handler calls it, and destroySent stops a second WM_DESTROY.
    window->stage = WindowStage::Destroying;
    window->destroySent = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd))
        SendDestroy(child);
}

// WM_PARENTNOTIFY up the chain of parents, as far as windows let it pass.
void NotifyParents(HWND hwnd, UINT event)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    // The event goes in the low word and the control's id in the high word: WM_CREATE (1) from a
    // control with id 5 gives 0x00050001. Every ancestor gets this same value and the handle of
    // the original window.
    WPARAM wParam = MAKEWPARAM(WORD(event), WORD(window->idOrMenu));
    HWND current = hwnd;
    for (;;) {
        // Looked up afresh on each step, because the handler one level down may have destroyed
        // windows. The climb ends at a window that is not a child, at one with
        // WS_EX_NOPARENTNOTIFY, or below the desktop.
        WindowRecord* record = Find(current);
        if (!record || !(record->style & WS_CHILD) || (record->exStyle & WS_EX_NOPARENTNOTIFY))
            break;
        HWND parent = record->parent;
        if (!Find(parent) || parent == Desktop().hwnd)
            break;
        SendMessage(parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(hwnd));
        current = parent;
    }
}

// Lists each child directly before its own descendants, so out is in depth-first order.
void CollectDescendants(HWND hwnd, std::vector<HWND>& out)
{
    for (HWND child : ChildrenOf(hwnd)) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

} // namespace

// ---- The table ----

WindowRecord* wintable::Find(HWND hwnd)
{
    UINT_PTR value = reinterpret_cast<UINT_PTR>(hwnd);
    UINT_PTR low = value & ((UINT_PTR(1) << kIndexBits) - 1);
    // Rejects null and the small special values such as HWND_BOTTOM before the subtraction could
    // wrap around.
    if (low < kIndexOffset)
        return nullptr;
    size_t index = low - kIndexOffset;
    // The first lookup in the process creates the desktop. Desktop fills slot 0 without calling
    // Find, so this doesn't recurse.
    if (g_slots.empty())
        Desktop();
    if (index >= g_slots.size())
        return nullptr;
    Slot& slot = g_slots[index];
    // The slot must be occupied and hold the same generation. After slot 3 is reused, 0x200013
    // fails here while 0x300013 succeeds.
    if (!slot.record || UINT_PTR(slot.generation) != (value >> kIndexBits))
        return nullptr;
    return slot.record.get();
}

// Creates the desktop on first use and returns its record. It always has slot 0, because
// CreateWindowEx calls this before it allocates, and DestroyWindow refuses the desktop, so the
// slot is never given up.
WindowRecord& wintable::Desktop()
{
    if (g_slots.empty()) {
        WNDCLASS wc;
        wc.lpfnWndProc = DesktopProc;
        wc.lpszClassName = "#32769";
        // The class must exist before FindClass below, whose result is used without a null check.
        RegisterClass(&wc);
        WindowRecord* desktop = Allocate();
        desktop->windowClass = FindClass("#32769");
        desktop->windowClass->liveWindows++;
        desktop->proc = DesktopProc;
        desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        desktop->stage = WindowStage::Alive;
    }
    WindowRecord& desktop = *g_slots[0].record;
    const DisplayMetrics& display = GetDisplayMetrics();
    // Refreshed on every call, so the desktop follows a change of screen size without being told.
    desktop.rect = RECT{0, 0, display.screenWidth, display.screenHeight};
    desktop.normalRect = desktop.rect;
    return desktop;
}

// The desktop has no parent and so doesn't count as top-level itself.
bool wintable::IsTopLevel(const WindowRecord& window)
{
    return window.parent && window.parent == Desktop().hwnd;
}

// Returns a copy, so callers can send messages or destroy windows while they walk it. Handles in
// it can go stale, so check each with Find. An unknown window gives an empty list.
std::vector<HWND> wintable::ChildrenOf(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window ? window->children : std::vector<HWND>();
}

// Returns the existing atom when the name is known in any letter case. Atoms outlive
// UnregisterClass, so a class registered again under the same name gets the same atom.
ATOM wintable::AddAtomNoCase(const char* name)
{
    for (size_t i = 0; i < g_atoms.size(); ++i)
        if (EqualNoCase(g_atoms[i].c_str(), name))
            return ATOM(0xC000 + i);
    // 0xC000 + 0x4000 is 0x10000, one past what an ATOM can hold. A full table returns 0, which
    // RegisterClass reports as failure.
    if (g_atoms.size() >= 0x4000)
        return 0;
    g_atoms.emplace_back(name);
    return ATOM(0xC000 + g_atoms.size() - 1);
}

void wintable::NotifyChanged(HWND hwnd, UINT changes)
{
    if (Find(hwnd))
        CurrentWindowBackend().WindowChanged(hwnd, changes);
}

// There is one hook at a time. The previous one is returned so that the caller can put it back,
// and null turns the hook off.
CreateWindowHook wintable::SetCreateWindowHook(CreateWindowHook hook)
{
    CreateWindowHook previous = g_createHook;
    g_createHook = hook;
    return previous;
}

// ---- Classes ----

ATOM RegisterClass(const WNDCLASS* wndClass)
{
    // The tests run in this order because the name may only be read once it is known to be neither
    // null nor an atom. A duplicate in any letter case fails, but a standard control's name counts
    // as taken only once that control has been registered.
    if (!wndClass || !wndClass->lpszClassName || IsAtomName(wndClass->lpszClassName) ||
        !*wndClass->lpszClassName || !wndClass->lpfnWndProc || FindRegisteredClass(wndClass->lpszClassName))
        return 0;
    ATOM atom = AddAtomNoCase(wndClass->lpszClassName);
    if (!atom)
        return 0;
    auto record = std::make_unique<WindowClassRecord>();
    record->name = wndClass->lpszClassName;
    record->atom = atom;
    record->wc = *wndClass;
    // CreateWindowEx converts this to size_t, where a negative count would become enormous.
    record->wc.cbWndExtra = std::max(0, wndClass->cbWndExtra);
    // The copied structure still points at the caller's strings, which may be temporary. The name,
    // and below it a menu name that is text, are redirected to the record's own copies.
    record->wc.lpszClassName = record->name.c_str();
    if (wndClass->lpszMenuName && !IsAtomName(wndClass->lpszMenuName)) {
        record->menuName = wndClass->lpszMenuName;
        record->wc.lpszMenuName = record->menuName.c_str();
    }
    g_classes.push_back(std::move(record));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    WindowClassRecord* windowClass = FindRegisteredClass(className);
    // Windows keep a raw pointer to their class, so it can't go while any of them lives. A
    // standard control that was never used isn't found here, since this lookup doesn't register
    // it.
    if (!windowClass || windowClass->liveWindows > 0)
        return FALSE;
    std::erase_if(g_classes, [windowClass](const auto& record) { return record.get() == windowClass; });
    return TRUE;
}

// Asking about a standard control registers it. The strings in the result belong to the class
// record and last only until the class is unregistered.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wndClass)
{
    WindowClassRecord* windowClass = FindClass(className);
    if (!windowClass || !wndClass)
        return FALSE;
    *wndClass = windowClass->wc;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !buffer || maxCount <= 0)
        return 0;
    const std::string& name = window->windowClass->name;
    // Leaves room for the terminator: "Button" with maxCount 4 yields "But" and returns 3.
    int count = std::min(int(name.size()), maxCount - 1);
    std::memcpy(buffer, name.data(), size_t(count));
    buffer[count] = '\0';
    return count;
}

// ---- Creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowClassRecord* windowClass = FindClass(className);
    if (!windowClass)
        return nullptr;
    // Also makes sure that the desktop exists before Allocate runs, so that it gets slot 0.
    HWND parentHandle = Desktop().hwnd;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        if (!Find(parent) || parent == Desktop().hwnd)
            return nullptr;
        parentHandle = parent;
    } else if (parent) {
        if (!Find(parent))
            return nullptr;
        // If a button inside a dialog is passed as parent, the dialog becomes the owner. The
        // desktop has no ancestor, so naming it gives no owner.
        owner = GetAncestor(parent, GA_ROOT); // an owner is always a top-level window
        if (owner == Desktop().hwnd)
            owner = nullptr;
    }
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have a caption
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the two caption tests cover WS_DLGFRAME
    // with or without a border. WS_BORDER alone gets no raised edge.
    if ((style & WS_CAPTION) == WS_DLGFRAME || (style & WS_THICKFRAME) || (exStyle & WS_EX_DLGMODALFRAME) ||
        ((style & WS_CAPTION) == WS_CAPTION))
        exStyle |= WS_EX_WINDOWEDGE;
    else
        exStyle &= ~WS_EX_WINDOWEDGE;

    const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    const DisplayMetrics& display = GetDisplayMetrics();
    // A default x overrides y too. Overlapped windows step 26 pixels down and right, from 0 to
    // 182, and then start again at 0. Others go to the origin.
    if (x == CW_USEDEFAULT) {
        if (overlapped) {
            x = y = 26 * (g_cascade++ % 8);
        } else {
            x = y = 0;
        }
    }
    // A default width overrides the height as well. On a 1024 by 768 screen an overlapped window
    // becomes 768 by 576.
    if (width == CW_USEDEFAULT) {
        if (overlapped) {
            width = display.screenWidth * 3 / 4;
            height = display.screenHeight * 3 / 4;
        } else {
            width = height = 0;
        }
    }

    // Comes after every check of the arguments, so those early returns leave nothing to undo.
    WindowRecord* window = Allocate();
    if (!window)
        return nullptr;
    HWND hwnd = window->hwnd;
    window->windowClass = windowClass;
    // Counted before any handler runs, so the class can't be unregistered during creation.
    // FreeWindow takes the count back.
    ++windowClass->liveWindows;
    window->proc = windowClass->wc.lpfnWndProc;
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE); // shown and sized after WM_CREATE
    window->exStyle = exStyle;
    window->parent = parentHandle;
    window->owner = owner;
    window->idOrMenu = reinterpret_cast<UINT_PTR>(menu);
    window->instance = instance;
    window->extra.assign(size_t(windowClass->wc.cbWndExtra), 0);

    // Carries the full style, including the visible, minimize and maximize bits that the record
    // doesn't have yet, so handlers can see how the window will be shown.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // The front of the list is the top of the z-order, so a new top-level window appears above the
    // others while a new child goes to the bottom.
    WindowRecord& parentRecord = *Find(parentHandle);
    if (style & WS_CHILD)
        parentRecord.children.push_back(hwnd); // controls keep their creation order (the tab order)
    else
        parentRecord.children.insert(parentRecord.children.begin(), hwnd);

    window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    window->normalRect = window->rect;
    // The window is linked and has a rectangle by now, so the backend and the hook can look it up.
    // Both hear of it before WM_NCCREATE.
    CurrentWindowBackend().WindowCreated(hwnd);
    if (g_createHook)
        g_createHook(hwnd);
    if ((style & WS_THICKFRAME) || overlapped) {
        MINMAXINFO info;
        // A true result is taken to mean that the window still exists, as the lookup below isn't
        // checked.
        if (!QueryMinMaxInfo(hwnd, info))
            return nullptr;
        // std::clamp requires its lower bound not to exceed the upper one, so the maximum wins a
        // conflict: with minimum 120 and maximum 100, a width of 300 becomes 100.
        width = std::clamp<int>(width, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                                info.ptMaxTrackSize.x);
        height = std::clamp<int>(height, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
                                 info.ptMaxTrackSize.y);
        window = Find(hwnd);
        window->rect = RECT{x, y, x + width, y + height};
        window->normalRect = window->rect;
        CurrentWindowBackend().WindowChanged(hwnd, kWindowGeometry);
    }
    // Filled in only now, so WM_NCCREATE and WM_CREATE report the size after the limits are
    // applied.
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;

    // A refusal here skips WM_DESTROY: the window gets only WM_NCDESTROY, from FreeWindow. The
    // Destroying stage makes a DestroyWindow call from that handler do nothing.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Find(hwnd)) {
            Find(hwnd)->stage = WindowStage::Destroying;
            FreeWindow(hwnd);
        }
        return nullptr;
    }
    if (!Find(hwnd))
        return nullptr;
    // A refusal at this point runs the whole destruction, WM_DESTROY included. If the handler has
    // already destroyed the window, the call just returns FALSE.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // WM_CREATE may have returned success after destroying the window or while its destruction is
    // under way. Setting Alive then would undo the Destroying mark.
    window = Find(hwnd);
    if (!window || window->stage == WindowStage::Destroying)
        return nullptr;
    window->stage = WindowStage::Alive;
    SendSizeAndMove(hwnd);
    if (!Find(hwnd))
        return nullptr;
    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        Find(hwnd)->style |= style & (WS_MINIMIZE | WS_MAXIMIZE);
        ApplyInitialMinMax(hwnd);
    }
    NotifyParents(hwnd, WM_CREATE);
    if (!Find(hwnd))
        return nullptr;
    if (style & WS_VISIBLE) {
        // Read from the record and not from the style argument, since handlers may have changed it
        // since. Minimized wins if both bits are set.
        DWORD now = Find(hwnd)->style;
        ShowWindow(hwnd, (now & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (now & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                               : SW_SHOW);
    }
    // Showing the window runs handlers too, so a handle is returned only if the window survived
    // them.
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window || hwnd == Desktop().hwnd || window->stage == WindowStage::Destroying)
        return FALSE;
    window->stage = WindowStage::Destroying; // a handler that destroys it again changes nothing
    const bool child = (window->style & WS_CHILD) != 0;
    // Parents are told first, while the window and its id can still be looked up.
    if (child)
        NotifyParents(hwnd, WM_DESTROY);

    // Collected before anything is destroyed, because each DestroyWindow call changes the
    // desktop's list. Owned windows go completely before their owner gets WM_DESTROY.
    std::vector<HWND> owned;
    for (HWND topLevel : Desktop().children)
        if (WindowRecord* other = Find(topLevel); other && other->owner == hwnd)
            owned.push_back(topLevel);
    for (HWND popup : owned)
        DestroyWindow(popup);

    if (Find(hwnd) && IsWindowVisible(hwnd)) {
        // Only a child hears WM_SHOWWINDOW while it is destroyed.
        if (child)
            ShowWindow(hwnd, SW_HIDE);
        else
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    if (!Find(hwnd))
        return TRUE;
    // Focus moves away while the window still exists and before it hears WM_DESTROY.
    FocusLeaving(hwnd);
    if (!Find(hwnd))
        return TRUE;
    // WM_DESTROY runs from the top down and WM_NCDESTROY from the bottom up. A dialog with one
    // button gives WM_DESTROY to the dialog, then the button, and WM_NCDESTROY to the button, then
    // the dialog.
    SendDestroy(hwnd);
    if (Find(hwnd))
        FreeWindow(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return Find(hwnd) != nullptr;
}

HWND GetDesktopWindow()
{
    return Desktop().hwnd;
}

// ---- The tree ----

HWND GetParent(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return nullptr;
    // An overlapped window returns null even if it has an owner. GetWindow with GW_OWNER reports
    // that owner.
    if (window->style & WS_CHILD)
        return window->parent;
    if (window->style & WS_POPUP)
        return window->owner;
    return nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    WindowRecord* window = Find(hwnd);
    if (!newParent)
        newParent = Desktop().hwnd;
    WindowRecord* parent = Find(newParent);
    // The IsChild test keeps a window from moving below its own descendant, which would close the
    // tree into a loop.
    if (!window || !parent || hwnd == Desktop().hwnd || hwnd == newParent || IsChild(hwnd, newParent))
        return nullptr;
    HWND oldParent = window->parent;
    if (oldParent == newParent)
        return oldParent;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (wasVisible)
        ShowWindow(hwnd, SW_HIDE);
    // Hiding the window ran handlers, so both records are fetched again before the lists are
    // changed.
    window = Find(hwnd);
    parent = Find(newParent);
    if (!window || !parent)
        return nullptr;
    if (WindowRecord* old = Find(oldParent)) {
        auto& siblings = old->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    window->parent = newParent;
    // The window goes on top of its new siblings. WS_CHILD and WS_POPUP are left alone, so a
    // caller who turns a child into a popup must change the style separately.
    parent->children.insert(parent->children.begin(), hwnd);
    NotifyChanged(hwnd, kWindowParent | kWindowZOrder);
    if (wasVisible)
        ShowWindow(hwnd, SW_SHOW);
    return oldParent;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    WindowRecord* window = Find(hwnd);
    if (!window || hwnd == Desktop().hwnd)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return window->parent;
    case GA_ROOT:
        // Stops just below the desktop. The parent lookup isn't checked, because FreeWindow frees
        // children before their parent.
        while (window->parent && window->parent != Desktop().hwnd)
            window = Find(window->parent);
        return window->hwnd;
    case GA_ROOTOWNER: {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        // Alternative to GA_ROOT that goes on through the owners: for a button in a popup owned by
        // a main window, the root is the popup and the result is the main window.
        while (Find(root)) {
            HWND owner = GetParent(root);
            if (!owner)
                break;
            root = owner;
        }
        return root;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return nullptr;
    if (cmd == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (cmd == GW_OWNER)
        return window->owner;
    if (cmd == GW_ENABLEDPOPUP) {
        // Takes the topmost popup that is owned, visible and enabled, and falls back to the window
        // itself if there is none.
        for (HWND topLevel : Desktop().children) {
            WindowRecord* other = Find(topLevel);
            if (other && other->owner == hwnd && (other->style & WS_POPUP) && (other->style & WS_VISIBLE) &&
                !(other->style & WS_DISABLED))
                return topLevel;
        }
        return hwnd;
    }
    WindowRecord* parent = Find(window->parent);
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children;
    // Next means lower in the z-order and previous means higher. Either end of the list gives
    // null.
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return at == siblings.begin() || at == siblings.end() ? nullptr : *(at - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    return GetWindow(hwnd ? hwnd : Desktop().hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!Find(parent))
        return FALSE;
    // Follows parents only through WS_CHILD windows, so an owned popup is not a child of its
    // owner, and no window is a child of itself.
    while (window && (window->style & WS_CHILD)) {
        if (window->parent == parent)
            return TRUE;
        window = Find(window->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    if (!callback)
        return FALSE;
    std::vector<HWND> all;
    // The list is complete before the first callback. Windows created by a callback aren't
    // visited, and those destroyed by one are skipped. A null parent covers every window below the
    // desktop.
    CollectDescendants(parent ? parent : Desktop().hwnd, all);
    for (HWND hwnd : all)
        if (Find(hwnd) && !callback(hwnd, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    if (!callback)
        return FALSE;
    // Walks from top to bottom over a copy, so the callback may create, destroy or reorder
    // windows.
    for (HWND hwnd : ChildrenOf(Desktop().hwnd))
        if (Find(hwnd) && !callback(hwnd, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    WindowClassRecord* windowClass = nullptr;
    if (className) {
        windowClass = FindClass(className);
        if (!windowClass)
            return nullptr;
    }
    // Returns the topmost match, and a null class or title matches anything. The title is compared
    // with the stored text, without sending WM_GETTEXT.
    for (HWND hwnd : Desktop().children) {
        WindowRecord* window = Find(hwnd);
        if (!window || (windowClass && window->windowClass != windowClass))
            continue;
        if (windowName && !EqualNoCase(window->text.c_str(), windowName))
            continue;
        return hwnd;
    }
    return nullptr;
}

// ---- Window longs ----

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return 0;
    if (index >= 0) {
        LONG_PTR value = 0;
        // All 8 bytes must fit: with 8 extra bytes index 0 works, while index 4 would need 12 and
        // gives 0. Copying with memcpy allows offsets that aren't aligned.
        if (size_t(index) + sizeof(value) <= window->extra.size())
            std::memcpy(&value, window->extra.data() + index, sizeof(value));
        return value;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_ID:
        return LONG_PTR(window->idOrMenu);
    case GWL_STYLE:
        return LONG_PTR(window->style);
    case GWL_EXSTYLE:
        return LONG_PTR(window->exStyle);
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return 0;
    // Taken before anything changes, since the previous value is the result, even when an
    // out-of-range index stores nothing.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    if (index >= 0) {
        if (size_t(index) + sizeof(value) <= window->extra.size())
            std::memcpy(window->extra.data() + index, &value, sizeof(value));
        return old;
    }
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT change{DWORD(old), DWORD(value)};
        // The handler may edit styleNew, so the style is stored from the structure and not from
        // value. It may also destroy the window, hence the new lookup.
        SendMessage(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&change));
        window = Find(hwnd);
        if (!window)
            return 0;
        UINT changes = kWindowStyle;
        if (index == GWL_STYLE) {
            window->style = change.styleNew;
            // Changing WS_VISIBLE this way informs the backend but doesn't go through ShowWindow.
            if ((change.styleOld ^ change.styleNew) & WS_VISIBLE)
                changes |= kWindowVisibility;
        } else {
            window->exStyle = change.styleNew;
        }
        NotifyChanged(hwnd, changes);
        SendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
        break;
    }
    case GWLP_WNDPROC:
        window->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        window->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        if (!(window->style & WS_CHILD)) {
            HWND owner = reinterpret_cast<HWND>(value);
            // Follows the rule of CreateWindowEx that an owner is top-level. An unknown handle or
            // the desktop clears the owner, and a child window ignores the request.
            window->owner = Find(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
        }
        break;
    case GWLP_ID:
        window->idOrMenu = UINT_PTR(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    default:
        return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return 0;
    if (index >= 0) {
        LONG value = 0;
        // Only 4 bytes are needed here, so with 8 extra bytes the indices 0 to 4 are valid.
        if (size_t(index) + sizeof(value) <= window->extra.size())
            std::memcpy(&value, window->extra.data() + index, sizeof(value));
        return value;
    }
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT)
        return 0; // pointers: only through GetWindowLongPtr
    // Keeps the low 32 bits, so user data that holds a pointer must be read with GetWindowLongPtr.
    return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return 0;
    if (index >= 0) {
        LONG old = GetWindowLong(hwnd, index);
        if (size_t(index) + sizeof(value) <= window->extra.size())
            std::memcpy(window->extra.data() + index, &value, sizeof(value));
        return old;
    }
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT)
        return 0;
    // Styles are bit masks and are widened with zeros: WS_POPUP stays 0x80000000. Ids and user
    // data keep their sign, so a stored -1 reads back as -1 at either width.
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? LONG_PTR(DWORD(value)) : LONG_PTR(value);
    return LONG(SetWindowLongPtr(hwnd, index, wide));
}

// ---- Text ----

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!Find(hwnd))
        return FALSE;
    // The window procedure stores the text and supplies the result, so a control can treat its
    // text in its own way.
    return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Emptied first, so the caller has a valid string even when the window is unknown or its
    // handler writes nothing.
    buffer[0] = '\0';
    if (!Find(hwnd))
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// Asks the window and not the record, so the answer comes from the same procedure that handles
// WM_GETTEXT.
int GetWindowTextLength(HWND hwnd)
{
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

/*
 * Binds C++ objects to window handles and routes window messages to them. One map holds the
 * objects attached at creation or by subclassing, another the temporary ones that FromHandle makes
 * for windows without an attached object. AfxWndProc finds the attached object and calls its
 * WindowProc, which tries the message map and otherwise falls back to the window's earlier
 * procedure. Commands, notifications and colour requests are offered to the child control they
 * came from before the parent handles them, using the message saved in the shared thread state.
 * WM_NCDESTROY ends the binding, after which the object may delete itself.
 */
#include "platform/win/CWnd.h"

#include "platform/base/FormatArgs.h"
#include "platform/win/AfxCmnCtrls.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CWinThread.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WindowTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <strings.h>
#include <unordered_map>

namespace {

// A plain global, so every caller of AfxGetThreadState shares the same pending object, last sent
// message and lockout window.
AFX_THREAD_STATE g_threadState;
// Does not own its objects: Attach adds an entry and Detach removes it, so an object must be
// detached before its memory goes.
std::unordered_map<HWND, CWnd*> g_permanent;
// Owns its objects, which live until DeleteTempMap. A window attached later may still have an
// entry here, but Permanent is asked first.
std::map<HWND, std::unique_ptr<CWnd>> g_temporary;

const char kDefaultClass[] = "AfxWnd";

// The hook CreateWindowEx calls for each new window: the object waiting to be attached takes it, and
// its messages go through AfxWndProc from the first one on.
void AttachCreatingWindow(HWND hwnd)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    CWnd* wnd = state->m_pWndInit;
    if (!wnd)
        return;
    // Cleared before anything else runs, so a window created from within PreSubclassWindow or a
    // later message does not take the same object. The null also tells AfxUnhookWindowCreate that
    // the object was taken.
    state->m_pWndInit = nullptr;
    wnd->Attach(hwnd);
    wnd->PreSubclassWindow();
    WNDPROC* super = wnd->GetSuperWndProcAddr();
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A class registered with AfxWndProc itself has no earlier procedure. Storing AfxWndProc as
    // the super procedure would send DefWindowProc straight back to this object without end.
    if (previous != &AfxWndProc)
        *super = previous;
}

// What OnCommand asks before it runs a menu or accelerator command: is the command enabled now?
class CTestCmdUI : public CCmdUI {
public:
    // Only records the answer; there is no menu item or button behind this object, which is why
    // the other setters do nothing.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}

    // Starts TRUE, so a command without an update handler counts as enabled and runs.
    BOOL m_bEnabled = TRUE;
};

void RegisterDefaultClass()
{
    WNDCLASS wc;
    if (GetClassInfo(nullptr, kDefaultClass, &wc))
        return;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = kDefaultClass;
    RegisterClass(&wc);
}

CWnd* Permanent(HWND hwnd)
{
    auto found = g_permanent.find(hwnd);
    return found == g_permanent.end() ? nullptr : found->second;
}

// A direct child with the id first (one of its own children with the same id before it), then the
// children's descendants in Z order.
CWnd* DescendantWindow(HWND hwnd, int id, BOOL onlyPermanent)
{
    if (HWND child = ::GetDlgItem(hwnd, id)) {
        if (::GetTopWindow(child))
            if (CWnd* found = DescendantWindow(child, id, onlyPermanent))
                return found;
        // With onlyPermanent a child that has the id but no attached object is passed over, and
        // the search goes on below. Without it FromHandle supplies an object for the match.
        if (CWnd* found = onlyPermanent ? CWnd::FromHandlePermanent(child) : CWnd::FromHandle(child))
            return found;
    }
    for (HWND child : wintable::ChildrenOf(hwnd))
        if (CWnd* found = DescendantWindow(child, id, onlyPermanent))
            return found;
    return nullptr;
}

CString TextOf(HWND hwnd)
{
    int length = ::GetWindowTextLength(hwnd);
    // One more than the length, for the terminator: "abc" needs 4 characters, and copied is then
    // 3. The clamp keeps a negative length from becoming a huge size.
    std::string buffer(size_t(std::max(length, 0)) + 1, '\0');
    int copied = ::GetWindowText(hwnd, buffer.data(), int(buffer.size()));
    return CString(buffer.data(), copied);
}

} // namespace

AFX_THREAD_STATE* AfxGetThreadState()
{
    return &g_threadState;
}

// ---- The window procedure ----

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // Handlers send further messages, which come through here again and overwrite m_lastSentMsg.
    // The earlier value is put back on the way out, so a parent that sets a child's text while
    // handling WM_COMMAND still finds its WM_COMMAND there for Default or a reflection.
    MSG previous = state->m_lastSentMsg;
    state->m_lastSentMsg = MSG{hWnd, message, wParam, lParam, 0, POINT{}};
    // A destructor does the restoring, so it happens on an exception too. It touches only the
    // global state, never pWnd, which the handler may have deleted.
    struct Restore {
        AFX_THREAD_STATE* state;
        MSG previous;
        ~Restore() { state->m_lastSentMsg = previous; }
    } restore{state, previous};
    return pWnd->WindowProc(message, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    // The hook can stay installed between creations, because it does nothing while m_pWndInit is
    // null. Each call must be paired with AfxUnhookWindowCreate right after the window is created.
    wintable::SetCreateWindowHook(&AttachCreatingWindow);
    AfxGetThreadState()->m_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // Still set means the hook never ran. Clearing it keeps the next unrelated window from being
    // attached to this object.
    if (state->m_pWndInit) {
        state->m_pWndInit = nullptr;
        return FALSE; // no window was created to take it
    }
    return TRUE;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The names live as long as the program: a class is registered once under each.
    static std::map<std::string, std::string> names;
    // The name is built from all the arguments, so equal arguments give the same class and
    // different ones never share it. A style of 3 gives a name that begins "Afx:0:3:".
    std::string name = FormatToStdString("Afx:%x:%x:%p:%p:%p", 0u, nClassStyle, static_cast<void*>(hCursor),
                                         static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // emplace leaves an existing entry alone, and map nodes do not move, so the returned pointer
    // stays valid as more names are added.
    auto [entry, added] = names.emplace(name, name);
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, entry->second.c_str(), &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = entry->second.c_str();
        RegisterClass(&wc);
    }
    return entry->second.c_str();
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASS existing;
    // A null pointer answers FALSE; a class that is already registered answers TRUE and keeps its
    // existing definition.
    if (!lpWndClass || GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return lpWndClass != nullptr;
    return RegisterClass(lpWndClass) != 0;
}

void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew)
{
    const char* text = lpszNew ? lpszNew : "";
    // Compared first, so setting the same text again leaves the control untouched and sends it
    // nothing.
    if (TextOf(hWndCtrl) != CString(text))
        ::SetWindowText(hWndCtrl, text);
}

// ---- CWnd ----

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
// wndTop keeps a null handle, which is HWND_TOP, so it needs no case in the constructor. The
// others are recognised there by address, so a copy or another CWnd does not become a marker by
// construction.
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

// Only these messages reach a handler of CWnd itself. The other On... methods below run when a
// derived class maps their message; unmapped messages go directly to DefWindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CWnd::CWnd()
{
    // The insert-after markers carry the handles SetWindowPos takes for them.
    if (this == &wndBottom)
        m_hWnd = HWND_BOTTOM;
    else if (this == &wndTopMost)
        m_hWnd = HWND_TOPMOST;
    else if (this == &wndNoTopMost)
        m_hWnd = HWND_NOTOPMOST;
}

CWnd::~CWnd()
{
    // Only an attached object owns its window; the markers and temporary objects own nothing (and
    // the markers go at exit, after the window table).
    if (!m_hWnd || Permanent(m_hWnd) != this)
        return;
    // Virtual calls made from here end at CWnd's own versions, so a derived PostNcDestroy that
    // deletes the object is not run a second time.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
    // Reached when WM_NCDESTROY did not detach the object, for example because the window was
    // already gone. Without this the map would keep a pointer to freed memory.
    if (m_hWnd && Permanent(m_hWnd) == this)
        Detach();
}

namespace {

// A temporary object of the control's own class, so that the class library's idiom of casting
// GetDlgItem's answer to the control class names an object of that class.
std::unique_ptr<CWnd> NewTemporaryFor(HWND hWnd)
{
    char name[32] = {};
    ::GetClassName(hWnd, name, int(sizeof name));
    // Window class names ignore case, so "Edit" and "EDIT" give the same kind of object. A name
    // that matches none of these, including one cut short by the buffer, gets a plain CWnd.
    const auto is = [&name](const char* className) { return strcasecmp(name, className) == 0; };
    if (is("COMBOBOX"))
        return std::make_unique<CComboBox>();
    if (is("EDIT"))
        return std::make_unique<CEdit>();
    if (is("BUTTON"))
        return std::make_unique<CButton>();
    if (is("LISTBOX"))
        return std::make_unique<CListBox>();
    if (is("STATIC"))
        return std::make_unique<CStatic>();
    if (is("SCROLLBAR"))
        return std::make_unique<CScrollBar>();
    if (is(WC_TABCONTROL))
        return std::make_unique<CTabCtrl>();
    if (is(WC_LISTVIEW))
        return std::make_unique<CListCtrl>();
    return std::make_unique<CWnd>();
}

} // namespace

// Returns the attached object when there is one, otherwise the temporary one for the handle, made
// on first use. A temporary pointer is good only until the next DeleteTempMap, so callers should
// keep the handle instead of the pointer.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* wnd = Permanent(hWnd))
        return wnd;
    // Indexing adds an empty entry for a new handle, which the block below fills; later calls
    // return the same object until the map is emptied.
    auto& temporary = g_temporary[hWnd];
    if (!temporary) {
        temporary = NewTemporaryFor(hWnd);
        temporary->m_hWnd = hWnd;
    }
    return temporary.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? Permanent(hWnd) : nullptr;
}

void CWnd::DeleteTempMap()
{
    std::map<HWND, std::unique_ptr<CWnd>> doomed;
    // Swapped out first, so the shared map is already empty and usable while the old objects are
    // being destroyed at the end of this function.
    doomed.swap(g_temporary);
    for (auto& [hwnd, wnd] : doomed)
        wnd->m_hWnd = nullptr; // a temporary object never destroys the window it stood for
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Keeps the relation one to one: an object that already has a window, or a window that already
    // has an object, is refused and nothing changes.
    if (!hWndNew || m_hWnd || Permanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    g_permanent[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    // The comparison matters for a temporary object, which has the same handle as a possible
    // attached one and must not remove that one's entry.
    if (hwnd && Permanent(hwnd) == this)
        g_permanent.erase(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attach comes before the procedure is replaced, because AfxWndProc looks the object up in the
    // permanent map from its first message on.
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC* super = GetSuperWndProcAddr();
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // An earlier procedure that is already stored is kept. AfxWndProc is never stored, since
    // calling it as the super procedure would loop.
    if (!*super && previous != &AfxWndProc)
        *super = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    HWND control = ::GetDlgItem(pParent->m_hWnd, int(nID));
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    WNDPROC* super = GetSuperWndProcAddr();
    // The window's own procedure goes back in before Detach clears m_hWnd. Emptying the slot lets
    // a later SubclassWindow store a new procedure.
    if (m_hWnd && *super) {
        SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
        *super = nullptr;
    }
    return Detach();
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // A child window: pop-up and top-level windows are made with CreateEx.
    if (!pParentWnd || (dwStyle & WS_POPUP))
        return FALSE;
    // For a child window the menu argument carries the control id. The rectangle is given as
    // edges, so left 10 and right 110 become a width of 100.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->m_hWnd,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)), pContext);
}

// Lets PreCreateWindow adjust the parameters, then creates the window with this object waiting in
// the hook, so that even the messages sent during creation reach it. After FALSE the object may
// already have been deleted by its PostNcDestroy, so a caller must not use one that deletes itself
// there.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = LONG(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // When the hook did take the object but creation failed afterwards, WM_NCDESTROY has already
    // run PostNcDestroy, and a second call here could delete the object twice.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // no window ever took the object, so no WM_NCDESTROY will clean it up
    // Tests the local handle instead of m_hWnd, because this may no longer exist.
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)), lpParam);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hwnd = m_hWnd;
    // Read before the window goes, since afterwards a self-deleting object can no longer be asked.
    const bool permanent = Permanent(hwnd) == this;
    BOOL result = ::DestroyWindow(hwnd);
    // A permanent object was detached by OnNcDestroy (and may be gone); any other lets go here.
    if (!permanent)
        Detach();
    return result;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Only a missing class is filled in. An override that sets its own class before calling this
    // keeps it, and one that returns FALSE stops the creation.
    if (!cs.lpszClass) {
        RegisterDefaultClass();
        cs.lpszClass = kDefaultClass;
    }
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// ---- Messages ----

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers the message to the attached objects from its window upwards and stops at the first that
// takes it. For an edit in a dialog the order is edit, dialog, then the windows above. A message
// without a window gives FALSE at once.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd))
            if (wnd->PreTranslateMessage(pMsg))
                return TRUE;
        // Tested after the window's own turn, so hWndStop itself is still asked. A null hWndStop
        // lets the walk run to the top.
        if (hwnd == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    // Handles, not objects: a window that dies on the way ends nothing but its own branch.
    for (HWND child : wintable::ChildrenOf(hWnd)) {
        // The handler of an earlier sibling may have destroyed this child since the list was
        // taken.
        if (!::IsWindow(child))
            continue;
        // Attached objects are called directly, without going through the window's procedure.
        // Other windows are skipped, but their children are still visited when bDeep is set.
        if (bOnlyPerm) {
            if (CWnd* wnd = FromHandlePermanent(child))
                AfxCallWndProc(wnd, child, message, wParam, lParam);
        } else {
            ::SendMessage(child, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// Points into the shared state, so the contents are those of the message being handled and change
// once it returns. Copy the structure to keep it. The time and cursor position are zero, as
// AfxCallWndProc fills them.
const MSG* CWnd::GetCurrentMessage()
{
    return &AfxGetThreadState()->m_lastSentMsg;
}

// ---- Styles and ids ----

DWORD CWnd::GetStyle() const
{
    return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return DWORD(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetStyle();
    // Removal comes before addition, so a bit named in both ends up set. Style 5 with 4 removed
    // and 2 added gives 3.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    // FALSE means that nothing had to change, not that the call failed.
    if (style == newStyle)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(newStyle));
    // Any nFlags, such as SWP_FRAMECHANGED, are applied without moving, sizing, restacking or
    // activating the window. With 0 only the stored style changes, and the frame is not
    // recalculated here.
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetExStyle();
    // Same order as in ModifyStyle: a bit in both masks ends up set.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, LONG(newStyle));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // The answer is the previous id, as SetWindowLongPtr returns the value it replaced.
    return int(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID));
}

// GetParentFrame and GetTopLevelFrame cast to CFrameWnd on the strength of this answer, so only a
// class derived from CFrameWnd may return TRUE.
BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

// ---- The tree ----

CWnd* CWnd::GetParent() const
{
    // For a pop-up window the system's GetParent answers the owner, so climbing with this method
    // can leave the window's own top-level tree.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    // Returns the former parent, not the new one.
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const
{
    // An owner set with SetOwner wins over the parent. It is stored as a handle, so a deleted
    // owner object leaves no dangling pointer in this one.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_hWnd)
        return nullptr;
    HWND top = m_hWnd;
    // Climbs only while the window has WS_CHILD, so it stops at a pop-up and never crosses to its
    // owner. A button in a dialog owned by the main frame gives the dialog here, and the main
    // frame from GetTopLevelOwner.
    for (HWND parent; (::GetWindowLong(top, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(top));)
        top = parent;
    return FromHandle(top);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (!m_hWnd)
        return nullptr;
    HWND top = m_hWnd;
    for (HWND owner; (owner = ::GetParent(top));)
        top = owner;
    return FromHandle(top);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // Starts at the parent, so a frame asked for its parent frame does not answer itself.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (parent->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(parent); // a frame is a CWnd first
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // Starts with this window when it is a frame, then climbs from frame to frame until none lies
    // above. A frame within the main frame therefore gives the main frame, and the main frame
    // gives itself.
    const CWnd* frame = IsFrameWnd() ? this : reinterpret_cast<const CWnd*>(GetParentFrame());
    while (frame) {
        const CWnd* above = reinterpret_cast<const CWnd*>(frame->GetParentFrame());
        if (!above)
            break;
        frame = above;
    }
    return reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(frame));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetNextWindow(m_hWnd, nFlag));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    // Fills in the raw handle and makes no temporary object; a missing item stores null.
    if (phWnd)
        *phWnd = ::GetDlgItem(m_hWnd, nID);
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    return DescendantWindow(m_hWnd, nID, bOnlyPerm);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

// ---- Focus and activation ----

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

// ---- State and geometry ----

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null pWndInsertAfter is HWND_TOP and so brings the window to the top of the Z order,
    // unless nFlags has SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    const DWORD style = GetStyle();
    const bool child = (style & WS_CHILD) != 0;
    HWND parent = ::GetParent(m_hWnd);
    // Without an alternate, a child is centred on its parent and any other window on its owner.
    // ::GetParent would not tell parent and owner apart here.
    HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : child ? parent : ::GetWindow(m_hWnd, GW_OWNER);
    RECT self;
    GetWindowRect(&self);
    const DisplayMetrics& display = GetDisplayMetrics();
    // The whole screen stays the area for a top-level window with no centre window, or with one
    // that is hidden or minimised.
    RECT area{0, 0, display.screenWidth, display.screenHeight};
    if (child) {
        // In the parent's client coordinates, where a child is placed.
        ::GetClientRect(parent, &area);
        // Another centre window is measured on the screen, then moved into the parent's client
        // coordinates so that both rectangles share one origin.
        if (center && center != parent) {
            ::GetWindowRect(center, &area);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&area), 2);
        }
    } else if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
        ::GetWindowRect(center, &area);
    }
    const int width = self.right - self.left, height = self.bottom - self.top;
    // An area from 100 to 500 has its middle at 300; a window 201 wide then starts at 300 - 100 =
    // 200, the odd pixel being dropped.
    int x = (area.left + area.right) / 2 - width / 2;
    int y = (area.top + area.bottom) / 2 - height / 2;
    if (!child) {
        // The outer maximum wins when the window is larger than the screen: width 1000 on a screen
        // of 800 gives the limit -200, which becomes 0, so the top left corner stays visible. A
        // child is not clamped.
        x = std::max(0, std::min(x, display.screenWidth - width));
        y = std::max(0, std::min(y, display.screenHeight - height));
    }
    // The size of -1 by -1 is ignored because of SWP_NOSIZE.
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

// A RECT is two points in a row, so it is mapped as an array of 2. The null window stands for the
// screen. The other rectangle overloads work the same way.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Grows a client rectangle to the window rectangle its styles need, in place. No menu is counted,
// so a window with a menu bar needs that height added by the caller. adjustBorder leaves the
// sunken client edge out of the sum.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD exStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

// ---- Text and font ----

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = TextOf(m_hWnd);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // Only the handle is passed on and the window does not take ownership, so the font must
    // outlive its use there. A null pFont selects the system's default font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

// ---- Dialog items ----

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    return int(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND item = ::GetDlgItem(m_hWnd, nID);
    // A missing item gives an empty string and length 0, just as an item without text does; the
    // result does not tell the two apart.
    rString = item ? TextOf(item) : CString();
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Tries each id from first to last, both included, and returns the first one checked. 0 means
// none, so the range should not contain an id 0.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

// ---- Timers and painting ----

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    // The DC object comes from the handle map and may be temporary, so use it only until EndPaint
    // and do not store the pointer. GetDC and GetWindowDC have the same limit, with ReleaseDC as
    // their end.
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
    ::EndPaint(m_hWnd, lpPaint);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

// ---- The modal loop ----

int CWnd::RunModalLoop(DWORD dwFlags)
{
    // Pumps the thread's queue in place until EndModalLoop clears WF_CONTINUEMODAL, then returns
    // the result stored there. Like the thread's own loop it alternates idle work with messages,
    // but keeps its own idle flag and count, so the outer loop's values are not disturbed.
    BOOL idle = TRUE;
    LONG idleCount = 0;
    // Set only when the window is still hidden; each place that shows it clears this, so it is
    // shown once.
    BOOL showIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(m_hWnd);
    HWND self = m_hWnd;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    CWinThread* thread = AfxGetThread();
    // The thread's own message buffer, which PumpMessage fills; the checks after PumpMessage read
    // the message from here. A loop nested inside a handler writes to the same buffer.
    MSG* msg = &thread->m_msgCur;
    for (;;) {
        // Idle: no OnIdle in a modal loop; the window hears WM_KICKIDLE until it has nothing to do.
        while (idle && !::PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showIdle = FALSE;
            }
            // The count is 0 only on the first pass after it was reset, so the parent gets one
            // WM_ENTERIDLE per idle period and not one per WM_KICKIDLE.
            if (!(dwFlags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessage(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(self));
            // A nonzero answer asks for another turn with a higher count, as TRUE does from
            // OnIdle. Zero ends idle work, and PumpMessage then waits for a message.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessage(self, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = FALSE;
        }
        do {
            // Checked before pumping as well, so a loop ended during idle work does not handle
            // another message first.
            if (!ContinueModal())
                goto ExitModal;
            if (!thread->PumpMessage()) {
                // PumpMessage has taken WM_QUIT off the queue. It is posted again so that the loop
                // around this one ends too; -1 tells the caller that no result was chosen.
                AfxPostQuitMessage(0);
                return -1;
            }
            // A queue that never runs empty would keep the window hidden, so these messages show
            // it without waiting for idle time.
            if (showIdle && (msg->message == WM_SYSTIMER || msg->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showIdle = FALSE;
            }
            if (!ContinueModal())
                goto ExitModal;
            // Shares the thread's memory of the last mouse position, so a repeated move at the
            // same place does not restart idle work here either.
            if (thread->IsIdleMessage(msg)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    // Clearing the flag first means that a second call only replaces the result and posts nothing
    // more. The loop itself is left later, when RunModalLoop next tests ContinueModal.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL); // wakes the loop if it waits
    }
}

// ---- Dispatch ----

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // FALSE from OnWndMsg means that nobody took the message. In that case result is not used, and
    // the earlier window procedure decides the answer.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        result = 1;
    } else if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // A notification without a header or sender cannot be routed, and one that no handler
        // takes also goes on to the default procedure.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &result))
            return FALSE;
    } else {
        AFX_MSGCALL call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        // The seven colour messages are consecutive and share one map entry, with the offset
        // telling the kind: WM_CTLCOLORSTATIC, 0x0138 less 0x0132, gives 6. Only this copy is
        // renamed; m_lastSentMsg keeps the original number, which ReflectChildNotify needs.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            call.message = WM_CTLCOLOR;
            call.nCode = int(message - WM_CTLCOLORMSGBOX);
        }
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(call.message);
        if (!entry)
            return FALSE;
        // The handler's answer goes into a local, and only pResult is touched afterwards, so no
        // member may be read from here on.
        result = entry->pfn(this, call); // the handler may have deleted this
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC super = *GetSuperWndProcAddr();
    // An empty slot means that no earlier procedure was stored, so the system's default procedure
    // takes the message.
    if (!super)
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    return ::CallWindowProc(super, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // A menu or accelerator command: not run while its update handler disables it.
        if (id == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = id;
        // Runs the same update handler that greys the menu item, so an accelerator cannot start a
        // command that the menu shows as disabled.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE counts as handled, which keeps the disabled command from going on to the default
        // procedure.
        if (!state.m_bEnabled)
            return TRUE;
        // Menus and accelerators arrive with different high words; replacing them with CN_COMMAND
        // lets one handler serve both.
        code = CN_COMMAND;
    } else {
        // While this window is locked out, control notifications are swallowed as handled, before
        // the control or any handler sees them.
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        if (ReflectLastMsg(control))
            return TRUE; // the control took its own notification
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    // The id is read from the sending control; the one in wParam is not used.
    UINT id = UINT(::GetDlgCtrlID(control));
    int code = int(header->code);
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(control, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // The message number in the high word keeps notification codes apart from command codes. Code
    // -2 becomes 0xFFFE in the low word, and with WM_NOTIFY as 0x004E the key is 0x004EFFFE.
    return OnCmdMsg(id, int(MAKELONG(WORD(code), WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_COMMAND: {
        int code = HIWORD(wParam);
        // Names the base class, so an override that routes commands elsewhere is bypassed and only
        // this object's handlers are searched. Id 0 stands for the control itself.
        if (CCmdTarget::OnCmdMsg(0, int(MAKELONG(WORD(code), WM_REFLECT_BASE + WM_COMMAND)), nullptr,
                                 nullptr)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        // A handler writes its result through the pointer in notify, so it must have somewhere to
        // write even when the caller wants no result.
        LRESULT ignored = 0;
        AFX_NOTIFY notify{pResult ? pResult : &ignored, header};
        return CCmdTarget::OnCmdMsg(0, int(MAKELONG(WORD(header->code), WM_REFLECT_BASE + WM_NOTIFY)),
                                    &notify, nullptr);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // Searched directly instead of through OnWndMsg, because a handler that returns a null
        // brush must count as not handled.
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR);
        if (!entry)
            return FALSE;
        AFX_MSGCALL call;
        call.message = WM_REFLECT_BASE + WM_CTLCOLOR;
        call.wParam = wParam;
        call.nCode = int(message - WM_CTLCOLORMSGBOX);
        LRESULT brush = entry->pfn(this, call);
        if (!brush)
            return FALSE; // the parent's colours then
        if (pResult)
            *pResult = brush;
        return TRUE;
    }
    default: {
        // Any other message: reflected through the map as WM_REFLECT_BASE + message.
        if (message >= WM_REFLECT_BASE)
            return FALSE;
        // Messages already at or above WM_REFLECT_BASE were refused above, so a reflected message
        // is never reflected again.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    }
    }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Only an attached child can have handlers of its own, so no temporary object is made and a
    // plain control answers FALSE.
    CWnd* child = FromHandlePermanent(hWndChild);
    return child ? child->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Takes the message its parent is handling at this moment, so it must be called from within
    // that handling. AfxCallWndProc makes this hold even after nested sends.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

LRESULT CWnd::Default()
{
    // Repeats the message with the parameters it arrived with. A handler that changes its
    // arguments and then calls the base class does not change what the default procedure receives.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// ---- Default handlers ----

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // This and the plain handlers below ignore their arguments and pass the current message on
    // through Default. An answer of -1 to WM_CREATE stops the creation.
    return int(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // The main window goes: the program ends.
    if (CWinThread* thread = AfxGetThread()) {
        // The pointers are cleared as well, so that code running after the window has gone does
        // not reach it through the thread.
        if (thread->m_pMainWnd == this) {
            AfxPostQuitMessage(0);
            thread->m_pMainWnd = nullptr;
        }
        if (thread->m_pActiveWnd == this)
            thread->m_pActiveWnd = nullptr;
    }
    // Kept in a local, because the procedure is still read and written after Default has run.
    HWND hwnd = m_hWnd;
    LONG_PTR proc = ::GetWindowLongPtr(hwnd, GWLP_WNDPROC);
    Default();
    // The earlier procedure goes back only if default processing left the current one alone; a
    // procedure that someone else installed meanwhile is not overwritten. Later messages to the
    // window then no longer pass through this object.
    if (::GetWindowLongPtr(hwnd, GWLP_WNDPROC) == proc && *GetSuperWndProcAddr())
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*GetSuperWndProcAddr()));
    // Detach must come before PostNcDestroy, where a derived class may delete the object. Nothing
    // may touch this after that call.
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose()
{
    // The system's default procedure answers WM_CLOSE by destroying the window, so an override
    // that wants to keep it open must not call the base version.
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // The nonzero or zero answer tells the system whether the background was erased, so it has to
    // be passed back.
    return BOOL(Default());
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return BOOL(Default());
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A scroll-bar control may handle its own notification.
    if (pScrollBar && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // As for the vertical bar: a scroll bar belonging to the window itself comes as null and goes
    // directly to Default.
    if (pScrollBar && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return int(Default());
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    // The control may choose its own colours (ON_WM_CTLCOLOR_REFLECT).
    LRESULT result = 0;
    // A control that has no colour handler, or whose handler gives a null brush, answers FALSE,
    // and the default colours apply.
    if (pWnd && pWnd->SendChildNotifyLastMsg(&result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    // The system menu's moving, sizing and closing are done by the default procedure, so an
    // override must pass on the commands it does not handle itself.
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

BOOL CWnd::OnQueryEndSession()
{
    // Zero objects to the end of the session, so the default answer is returned unchanged.
    return BOOL(Default());
}

UINT CWnd::OnGetDlgCode()
{
    return UINT(Default());
}

void CWnd::OnCancelMode()
{
    Default();
}

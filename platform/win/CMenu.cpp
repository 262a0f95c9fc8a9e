/*
 * Wraps menu handles in CMenu objects and keeps two maps from handle to object: one for the CMenu
 * that owns a menu, one for temporaries that merely name it. Creating and loading go through
 * Attach, which fills the first map; FromHandle looks there before it falls back on the second.
 * Detach takes an object out of the map again, and destruction passes through it.
 * AfxUpdateMenuPopup uses these lookups to walk a pop-up and let a command target update its
 * items.
 */
#include "platform/win/CMenu.h"

#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CWnd.h"
#include "platform/win/Menu.h"

#include <memory>
#include <unordered_map>

namespace {

// The map does not own its objects. Being static inside the function, it exists from the first
// call on, whatever order the program's globals are built in.
std::unordered_map<HMENU, CMenu*>& PermanentMap()
{
    static std::unordered_map<HMENU, CMenu*> map;
    return map;
}

// A temporary object only names a menu someone else owns: it goes without destroying it (also at
// the program's end, when the menus themselves may be gone already).
struct TemporaryMenuDeleter {
    void operator()(CMenu* menu) const
    {
        // With the handle cleared, the destructor's DestroyMenu finds nothing to destroy.
        menu->m_hMenu = nullptr;
        delete menu;
    }
};
using TemporaryMenu = std::unique_ptr<CMenu, TemporaryMenuDeleter>;

std::unordered_map<HMENU, TemporaryMenu>& TemporaryMap()
{
    static std::unordered_map<HMENU, TemporaryMenu> map;
    return map;
}

} // namespace

// Keeps both maps in step with a menu's end. The permanent CMenu belongs to its creator, so it is
// only emptied, which also stops its destructor from destroying the handle again; a temporary is
// deleted. A leftover entry would answer for a later menu that got the same handle value.
void AfxMenuHandleDestroyed(HMENU menu)
{
    auto permanent = PermanentMap().find(menu);
    if (permanent != PermanentMap().end()) {
        permanent->second->m_hMenu = nullptr;
        PermanentMap().erase(permanent);
    }
    auto temporary = TemporaryMap().find(menu);
    if (temporary != TemporaryMap().end()) {
        TemporaryMap().erase(temporary);
    }
}

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu || !::IsMenu(hMenu))
        return FALSE;
    // A temporary object of the handle gives way to the permanent one.
    auto temporary = TemporaryMap().find(hMenu);
    // This deletes the temporary, so pointers FromHandle returned for this handle earlier end
    // here.
    if (temporary != TemporaryMap().end())
        TemporaryMap().erase(temporary);
    m_hMenu = hMenu;
    PermanentMap()[hMenu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu) {
        auto it = PermanentMap().find(hMenu);
        // Attach overwrites the entry when another CMenu takes the same handle; that newer entry
        // has to survive this object's Detach.
        if (it != PermanentMap().end() && it->second == this)
            PermanentMap().erase(it);
    }
    m_hMenu = nullptr;
    return hMenu;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    auto it = PermanentMap().find(hMenu);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    if (CMenu* permanent = FromHandlePermanent(hMenu))
        return permanent;
    if (!::IsMenu(hMenu))
        return nullptr;
    // The lookup makes an empty slot for a new handle, which is filled once; later calls return
    // the same object. The map keeps ownership, so callers must not delete it.
    TemporaryMenu& slot = TemporaryMap()[hMenu];
    if (!slot) {
        slot.reset(new CMenu);
        slot->m_hMenu = hMenu;
    }
    return slot.get();
}

// A failed creation yields a null handle, which Attach rejects through IsMenu, so the caller sees
// FALSE. The same holds for the loading functions. Call it on an empty CMenu, since Attach refuses
// a second handle.
BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(WORD(nIDResource)));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirect(lpMenuTemplate));
}

// Detach runs first, so the object is empty and out of the permanent map before the handle dies.
// To keep the menu alive beyond the CMenu, call Detach before this or the destructor runs.
BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

// Unlike DeleteMenu, this leaves a removed item's pop-up menu alive, for the caller to reuse or
// destroy.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::GetMenuItemCount() const
{
    return UINT(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call, without a buffer, only measures. The extra character holds the terminator: a
    // text of 4 characters needs a buffer of 5.
    int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    LPTSTR buffer = rString.GetBuffer(length + 1);
    int copied = ::GetMenuString(m_hMenu, nIDItem, buffer, length + 1, nFlags);
    rString.ReleaseBuffer(copied);
    return copied;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return UINT(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}

void AfxUpdateMenuPopup(CCmdTarget* target, CMenu* popup, BOOL autoMenuEnable)
{
    if (!target || !popup)
        return;
    // One CCmdUI serves the whole walk, and its m_nIndex is the loop counter itself, so a handler
    // sees the position of the item it updates.
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == UINT(-1)) {
            // A pop-up item stands for its first item; it is never disabled for want of a handler.
            state.m_pSubMenu = popup->GetSubMenu(int(state.m_nIndex));
            // Skipped when the pop-up is empty or starts with a separator or another pop-up: there
            // is no command ID to offer the target.
            if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(target, FALSE);
        } else {
            // System commands are left alone.
            state.m_pSubMenu = nullptr;
            // Identifiers from 0xF000 up are still offered to the target; only the automatic
            // disabling is withheld.
            state.DoUpdate(target, autoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have removed or added items.
        UINT count = popup->GetMenuItemCount();
        // Step back by the number of items removed, so that none is passed over. If the handler at
        // index 2 of 5 deletes its own item, the index falls to 1 and the loop's step returns it
        // to 2, where the following item now sits.
        if (count < state.m_nIndexMax) {
            // Unsigned: an index before the first wraps and the loop's step brings it to 0.
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count && popup->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

/*
 * Finds handlers for commands and window messages by walking message maps from the object's class
 * up to the root; the first matching entry wins. CCmdUI::DoUpdate sends its update code along the
 * same route, and the handler it reaches calls back into Enable, SetCheck, SetRadio or SetText for
 * the menu item or control. CCmdTarget's wait cursor calls and CWaitCursor share one count, so
 * they nest across objects and each begin needs an end.
 */
#include "platform/win/CCmdTarget.h"

#include "platform/win/CMenu.h"
#include "platform/win/CWnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id)
{
    for (const AFX_MSGMAP_ENTRY* entry = entries; entry && entry->pfn; ++entry)
        if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
            return entry;
    return nullptr;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // Registered messages start at 0xC000; below that an entry holds the number itself.
        // ON_MESSAGE entries carry code 0 and id 0, hence the zeros.
        if (message < 0xC000) {
            if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, 0, 0))
                return entry;
            continue;
        }
        // The number is read through the address in nSig at each lookup, so the variable may be
        // filled after the table is built. AfxSig_handler must be ruled out first, since it is no
        // address.
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry)
            if (entry->nMessage == 0xC000 && entry->nSig != AfxSig_handler &&
                *reinterpret_cast<const UINT*>(entry->nSig) == message)
                return entry;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message and the code come packed: MAKELONG(code, WM_NOTIFY), a plain code for WM_COMMAND.
    UINT message = 0;
    // CN_UPDATE_COMMAND_UI is -1, and splitting it would give message 0xFFFF and miss the
    // WM_COMMAND entries. A packed 0x004EFFFE splits into 0x004E (WM_NOTIFY) and code 0xFFFE.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(DWORD(nCode));
        nCode = LOWORD(DWORD(nCode));
    }
    if (message == 0)
        message = WM_COMMAND;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, UINT(nCode), nID);
        if (!entry)
            continue;
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pmf = entry->pfn;
            return TRUE;
        }
        AFX_MSGCALL call;
        call.message = message;
        call.nID = nID;
        call.nCode = nCode;
        call.pExtra = pExtra;
        // A handler that returns FALSE also ends the search: the base maps are not tried, and the
        // caller routes on.
        return BOOL(entry->pfn(this, call));
    }
    return FALSE;
}

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        // A pop-up item is updated for its first item; its own state is left alone.
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // The focus leaves a control before it is disabled.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            CWnd* parent = m_pOther->GetParent();
            CWnd* next = parent ? parent->GetNextDlgTabItem(m_pOther) : nullptr;
            // GetNextDlgTabItem gives back the same control when there is no other tab stop.
            if (next && next != m_pOther)
                next->SetFocus();
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even when a pop-up item was skipped, so that DoUpdate takes the state as decided and
    // leaves out its default. An override has to set it too.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    // Only buttons can be checked.
    if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, WPARAM(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        if (bOn)
            m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        else
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // The item keeps its id and state; only the text changes.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // MF_POPUP has to go in particular: with it ModifyMenu would read m_nID as a menu handle.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
        return;
    }
    if (m_pOther)
        AfxSetWindowText(m_pOther->m_hWnd, lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return FALSE;
    m_bEnableChanged = FALSE;
    BOOL result = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // With info passed, OnCmdMsg reports the handler without calling it, so updating an item
        // does not run its command.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        BOOL handler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(handler);
    }
    return result;
}

// ---- The wait cursor ----

namespace {

int g_waitCount = 0;

void BeginWait()
{
    ++g_waitCount;
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void EndWait()
{
    // From 2 the count drops to 1 and the hourglass stays; from 1 it drops to 0 and the arrow
    // returns. An end without a begin leaves 0 and sets the arrow.
    if (g_waitCount > 0 && --g_waitCount > 0)
        return;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void RestoreWait()
{
    if (g_waitCount > 0)
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

} // namespace

void CCmdTarget::BeginWaitCursor()
{
    BeginWait();
}

void CCmdTarget::EndWaitCursor()
{
    EndWait();
}

void CCmdTarget::RestoreWaitCursor()
{
    RestoreWait();
}

CWaitCursor::CWaitCursor()
{
    BeginWait();
}

CWaitCursor::~CWaitCursor()
{
    EndWait();
}

void CWaitCursor::Restore()
{
    RestoreWait();
}

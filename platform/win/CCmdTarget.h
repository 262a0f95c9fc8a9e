#pragma once
// The class library's command targets: message maps, each a static table chained to the table of
// the base class, and command routing through OnCmdMsg. A class that routes further (a frame to its
// active view, a view to its document, a dialog to its owner) overrides OnCmdMsg and asks the next
// target's OnCmdMsg in turn. CCmdUI is what update handlers enable, check and label a command's
// user-interface item through.
//
// Handlers are named as the class library has them: ON_COMMAND(ID_FILE_OPEN, OnFileOpen) with the
// plain member name. Each entry checks the member's exact signature at compile time.
#include "platform/base/CObject.h"
#include "platform/win/WinUser.h"

#ifndef afx_msg
#define afx_msg
#endif

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

// One call through a message map: a window message (message, wParam, lParam; nCode for the control
// type of WM_CTLCOLOR), or a command that OnCmdMsg routes (nID, nCode, pExtra).
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    int nCode = 0;
    void* pExtra = nullptr;
};

// An entry's handler: it cracks the call into the member function's arguments and calls it. It
// returns a window message's result, or for a command whether the command was handled.
using AFX_PMSG = LRESULT (*)(CCmdTarget* target, const AFX_MSGCALL& call);

enum : UINT_PTR {
    AfxSig_end = 0,     // the entry that ends a table
    AfxSig_handler = 1, // every other entry but a registered message's, which holds the number's address
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // the window message; 0xC000 for a registered one
    UINT nCode;    // the control notification or WM_NOTIFY code
    UINT nID;      // the control or command id, or the first of a range
    UINT nLastID;  // the last of the range
    UINT_PTR nSig; // AfxSig_*, or the address of the UINT that holds a registered message's number
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // nullptr for the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The arguments of a WM_NOTIFY handler (pExtra of OnCmdMsg).
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Who would handle a command: OnCmdMsg fills it in instead of calling the handler.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// A notification a parent reflects back to the control that sent it arrives as this plus the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// Commands of menus, accelerators and toolbars; control ids lie below.
constexpr bool IS_COMMAND_ID(UINT id)
{
    return (id & 0x8000) != 0;
}

// The entry of the table for the message, notification code and id; nullptr when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code,
                                            UINT id);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // The hourglass while the program works (nested calls count), the arrow again at the last end;
    // Restore puts the hourglass back after something else changed the cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Looks nID up in this object's table and its bases'. For a handler found: with pHandlerInfo,
    // tells who would handle it and returns TRUE; otherwise calls it. nCode is CN_COMMAND,
    // CN_UPDATE_COMMAND_UI (pExtra: the CCmdUI), a control notification, or MAKELONG(code, WM_NOTIFY)
    // (pExtra: the AFX_NOTIFY). FALSE when this object does not handle it, so routing goes on.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The entry of a window message (registered messages included) in the chain of tables.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
};

// The update of one command's user-interface item. Enable, SetCheck, SetRadio and SetText act on
// m_pOther, a control; menus, toolbars and status bars update their items through CCmdUI subclasses
// that override them.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Called by an update handler that wants the next target to decide.
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks pTarget (which routes on) to update the item; with bDisableIfNoHndler an item that no
    // update handler enabled or disabled is enabled exactly when some target handles the command.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr; // the menu of a menu item
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr; // the control, toolbar or status bar otherwise
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
};

// ---- Declaring and defining message maps ----

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY messageEntries_[] = {

#define END_MESSAGE_MAP()                                                                                    \
            {0, 0, 0, 0, AfxSig_end, nullptr}};                                                              \
        static const AFX_MSGMAP messageMap_ = {&TheBaseClass::GetThisMessageMap, &messageEntries_[0]};       \
        return &messageMap_;                                                                                 \
    }

// One entry. The handler's address is taken as exactly `type` (a pointer to a member of ThisClass,
// which may be declared in a base), so a handler of the wrong signature does not compile. `call`
// runs with self_ (the object), pmf_ (the member) and msg_ (the AFX_MSGCALL).
#define QVX_MAP_ENTRY(message, code, id, lastId, sig, type, member, call)                                    \
    {UINT(message), UINT(code), UINT(id), UINT(lastId), UINT_PTR(sig),                                       \
     [](CCmdTarget* target_, [[maybe_unused]] const AFX_MSGCALL& msg_) -> LRESULT {                          \
         using Member_ = type;                                                                               \
         Member_ pmf_ = &ThisClass::member;                                                                  \
         [[maybe_unused]] ThisClass* self_ = static_cast<ThisClass*>(target_);                               \
         call;                                                                                               \
     }},
// clang-format on

// Calls an update handler; the item stays with this target unless the handler called ContinueRouting.
template <class T, class P> LRESULT AfxCallUpdateHandler(T* self, P pmf, const AFX_MSGCALL& msg)
{
    CCmdUI* cmdUI = static_cast<CCmdUI*>(msg.pExtra);
    cmdUI->m_bContinueRouting = FALSE;
    (self->*pmf)(cmdUI);
    BOOL handled = !cmdUI->m_bContinueRouting;
    cmdUI->m_bContinueRouting = FALSE;
    return handled;
}

template <class T, class P> LRESULT AfxCallNotifyHandler(T* self, P pmf, const AFX_MSGCALL& msg)
{
    const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(msg.pExtra);
    (self->*pmf)(notify->pNMHDR, notify->pResult);
    return TRUE;
}

template <class T, class P> LRESULT AfxCallNotifyRangeHandler(T* self, P pmf, const AFX_MSGCALL& msg)
{
    const AFX_NOTIFY* notify = static_cast<const AFX_NOTIFY*>(msg.pExtra);
    return (self->*pmf)(msg.nID, notify->pNMHDR, notify->pResult);
}

// ---- Commands ----

#define ON_COMMAND(id, memberFxn)                                                                            \
    QVX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, WORD(id), WORD(id), AfxSig_handler, void (ThisClass::*)(),         \
                  memberFxn, (self_->*pmf_)();                                                               \
                  return TRUE)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    QVX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, WORD(id), WORD(idLast), AfxSig_handler, void (ThisClass::*)(UINT), \
                  memberFxn, (self_->*pmf_)(msg_.nID);                                                       \
                  return TRUE)
// The handler returns FALSE to let the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    QVX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, WORD(id), WORD(id), AfxSig_handler, BOOL (ThisClass::*)(UINT),     \
                  memberFxn, return (self_->*pmf_)(msg_.nID))
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    QVX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, WORD(id), WORD(idLast), AfxSig_handler, BOOL (ThisClass::*)(UINT), \
                  memberFxn, return (self_->*pmf_)(msg_.nID))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    QVX_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, WORD(id), WORD(id), AfxSig_handler,                      \
                  void (ThisClass::*)(CCmdUI*), memberFxn, return AfxCallUpdateHandler(self_, pmf_, msg_))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    QVX_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, WORD(id), WORD(idLast), AfxSig_handler,                  \
                  void (ThisClass::*)(CCmdUI*), memberFxn, return AfxCallUpdateHandler(self_, pmf_, msg_))

// ---- Control notifications (WM_COMMAND from a child control) ----

#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    QVX_MAP_ENTRY(WM_COMMAND, WORD(wNotifyCode), WORD(id), WORD(id), AfxSig_handler, void (ThisClass::*)(),  \
                  memberFxn, (self_->*pmf_)();                                                               \
                  return TRUE)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    QVX_MAP_ENTRY(WM_COMMAND, WORD(wNotifyCode), WORD(id), WORD(idLast), AfxSig_handler,                     \
                  void (ThisClass::*)(UINT), memberFxn, (self_->*pmf_)(msg_.nID);                            \
                  return TRUE)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)

// ---- WM_NOTIFY ----

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    QVX_MAP_ENTRY(WM_NOTIFY, WORD(int(wNotifyCode)), WORD(id), WORD(id), AfxSig_handler,                     \
                  void (ThisClass::*)(NMHDR*, LRESULT*), memberFxn,                                          \
                  return AfxCallNotifyHandler(self_, pmf_, msg_))
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    QVX_MAP_ENTRY(WM_NOTIFY, WORD(int(wNotifyCode)), WORD(id), WORD(idLast), AfxSig_handler,                 \
                  void (ThisClass::*)(UINT, NMHDR*, LRESULT*), memberFxn,                                    \
                  AfxCallNotifyRangeHandler(self_, pmf_, msg_);                                              \
                  return TRUE)
// The handler returns FALSE to let the notification go on to the next target.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    QVX_MAP_ENTRY(WM_NOTIFY, WORD(int(wNotifyCode)), WORD(id), WORD(id), AfxSig_handler,                     \
                  BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*), memberFxn,                                    \
                  return AfxCallNotifyRangeHandler(self_, pmf_, msg_))

// ---- Reflected notifications, handled by the control that sent them ----

#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    QVX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, WORD(wNotifyCode), 0, 0, AfxSig_handler,                     \
                  void(ThisClass::*)(), memberFxn, (self_->*pmf_)();                                         \
                  return TRUE)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    QVX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, WORD(int(wNotifyCode)), 0, 0, AfxSig_handler,                 \
                  void(ThisClass::*)(NMHDR*, LRESULT*), memberFxn,                                           \
                  return AfxCallNotifyHandler(self_, pmf_, msg_))

// ---- Any message ----

#define ON_MESSAGE(message, memberFxn)                                                                       \
    QVX_MAP_ENTRY(message, 0, 0, 0, AfxSig_handler, LRESULT (ThisClass::*)(WPARAM, LPARAM), memberFxn,       \
                  return (self_->*pmf_)(msg_.wParam, msg_.lParam))
// nMessageVariable: the UINT that holds the number RegisterWindowMessage gave.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    QVX_MAP_ENTRY(0xC000, 0, 0, 0, reinterpret_cast<UINT_PTR>(&nMessageVariable),                            \
                  LRESULT (ThisClass::*)(WPARAM, LPARAM), memberFxn,                                         \
                  return (self_->*pmf_)(msg_.wParam, msg_.lParam))
// Messages posted to the thread (no window), in the map of a CWinThread or CWinApp.
#define ON_THREAD_MESSAGE(message, memberFxn)                                                                \
    QVX_MAP_ENTRY(message, 0, 0, 0, AfxSig_handler, void (ThisClass::*)(WPARAM, LPARAM), memberFxn,          \
                  (self_->*pmf_)(msg_.wParam, msg_.lParam);                                                  \
                  return 0)
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)                                            \
    QVX_MAP_ENTRY(0xC000, 0, 0, 0, reinterpret_cast<UINT_PTR>(&nMessageVariable),                            \
                  void (ThisClass::*)(WPARAM, LPARAM), memberFxn, (self_->*pmf_)(msg_.wParam, msg_.lParam);  \
                  return 0)

// The hourglass for the life of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

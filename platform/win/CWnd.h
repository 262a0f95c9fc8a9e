#pragma once
// The class library's window object. A CWnd is attached to a window handle (a permanent map finds
// it again); AfxWndProc, the window procedure of every window that has one, hands each message to
// WindowProc, OnWndMsg and the message map, and the rest to the window class's own procedure.
// Also: creation through CreateWindowEx with the object attached before the window's first
// message, the wrappers of the window functions, and the modal loop.
#include "platform/base/CString.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "platform/win/CRect.h"
#include "platform/win/WinUser.h"

class CFrameWnd;
class CScrollBar;
struct CCreateContext;

// RunModalLoop
constexpr DWORD MLF_NOIDLEMSG = 0x0001;  // no WM_ENTERIDLE to the parent
constexpr DWORD MLF_NOKICKIDLE = 0x0002; // no WM_KICKIDLE to the window
constexpr DWORD MLF_SHOWONIDLE = 0x0004; // show the window when the loop first goes idle
// CWnd::m_nFlags
constexpr UINT WF_TOOLTIPS = 0x0001;
constexpr UINT WF_TEMPHIDE = 0x0002;
constexpr UINT WF_STAYDISABLED = 0x0004;
constexpr UINT WF_MODALLOOP = 0x0008;
constexpr UINT WF_CONTINUEMODAL = 0x0010;

// The state the class library keeps for the thread.
struct AFX_THREAD_STATE {
    MSG m_lastSentMsg;                     // the message being handled, for Default
    HWND m_hLockoutNotifyWindow = nullptr; // control notifications to this window are ignored
    CWnd* m_pWndInit = nullptr;            // the object to attach to the next window created
};
AFX_THREAD_STATE* AfxGetThreadState();

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    // A window still attached is destroyed; the handlers of derived classes no longer run then.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // For SetWindowPos's pWndInsertAfter.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // ---- Handles and objects ----
    // The attached object, or a temporary one that the idle time deletes; nullptr for nullptr.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    static void DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through this object, the window's own procedure
    // becoming what DefWindowProc calls.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- Creation and destruction ----
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    // After WM_NCDESTROY, when the object is detached. Classes that live on the heap on their own
    // (frames, views) delete themselves here; CWnd does nothing.
    virtual void PostNcDestroy();

    // ---- Messages ----
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // PreTranslateMessage of every object from the message's window up to hWndStop.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends to every child (bDeep: every descendant, parents before children); bOnlyPerm: only to
    // windows that have an object, calling it directly.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    static void SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                         BOOL bOnlyPerm);
    // The message being handled now.
    static const MSG* GetCurrentMessage();

    // ---- Styles and ids ----
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // nFlags: SWP_* flags; with any, SetWindowPos applies them (and the frame change).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    virtual BOOL IsFrameWnd() const;

    // ---- The tree ----
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    // The nearest ancestor that is a frame (IsFrameWnd); nullptr when none.
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopWindow() const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    // The descendant with the id at any depth, children first.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    static CWnd* GetDesktopWindow();
    static CWnd* FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);

    // ---- Focus and activation ----
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetForegroundWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetCapture();
    CWnd* SetCapture();

    // ---- State and geometry ----
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    // Over the owner (the parent of a child), or the screen when the owner is hidden or minimised.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
    // The window rectangle around a client rectangle (adjustBorder leaves out the client edge).
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void DrawMenuBar();
    // Lays out the control bars among the children with ids nIDFirst..nIDLast (WM_SIZEPARENT, in
    // z order) within lpRectClient (the client area when nullptr), then moves the child nIDLeftOver
    // into what they leave (reposExtra: less lpRectParam's edges). reposQuery moves nothing and puts
    // what would be left in lpRectParam. (CControlBar.cpp)
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    // ---- Text and font ----
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // ---- Dialog items ----
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs each child control's update handler through pTarget's routing (this window's own map
    // first); with bDisableIfNoHndler a push button no target handles is disabled. (CDialogBar.cpp)
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // ---- Timers and painting ----
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // ---- Caret (Caret.cpp) ----
    void CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
    void ShowCaret() { ::ShowCaret(m_hWnd); }
    void HideCaret() { ::HideCaret(m_hWnd); }
    static void SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
    static CPoint GetCaretPos()
    {
        CPoint point(0, 0);
        ::GetCaretPos(&point);
        return point;
    }

    // ---- The modal loop ----
    // Runs the message loop until EndModalLoop: posted messages, input, timers and watched
    // descriptors are dispatched; while nothing waits, WM_KICKIDLE goes to this window (instead of
    // the application's OnIdle) until it answers 0. -1 when WM_QUIT ended it (posted again).
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // ---- Dispatch ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Menu and accelerator commands (refused while their update handler disables them) and control
    // notifications (offered first to the control as a reflected message) go to OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification the parent reflects to this control; TRUE when the control took it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    // Where the procedure that DefWindowProc calls is kept.
    virtual WNDPROC* GetSuperWndProcAddr();
    // The default processing of the message being handled.
    LRESULT Default();

protected:
    WNDPROC m_pfnSuper = nullptr;
    HWND m_hWndOwner = nullptr;
    UINT m_nFlags = 0;
    int m_nModalResult = 0;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg BOOL OnQueryEndSession();
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnCancelMode();

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
};

// The window procedure of every window that has a CWnd, and the call it makes.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The object that the next window created is attached to, before its first message (CreateEx and
// dialog creation use it). AfxUnhookWindowCreate is FALSE when no window took the object.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
// A class of the class library's named after its attributes, registered on first use.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// Registers the class unless one of that name exists.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// Sets the text only when it differs, so an unchanged control is not repainted.
void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew);

// ---- Window-message map entries: the handlers as the class library declares them ----

#define QVX_WM_ENTRY(message, type, member, call)                                                            \
    QVX_MAP_ENTRY(message, 0, 0, 0, AfxSig_handler, type, member, call)

template <class T, class P> LRESULT AfxCrackKey(T* self, P pmf, const AFX_MSGCALL& msg)
{
    (self->*pmf)(UINT(msg.wParam), LOWORD(DWORD(msg.lParam)), HIWORD(DWORD(msg.lParam)));
    return 0;
}
template <class T, class P> LRESULT AfxCrackMouse(T* self, P pmf, const AFX_MSGCALL& msg)
{
    (self->*pmf)(UINT(msg.wParam), CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
    return 0;
}
template <class T, class P> LRESULT AfxCrackScroll(T* self, P pmf, const AFX_MSGCALL& msg)
{
    // A scroll-bar control is a CScrollBar; the class library casts as plainly.
    (self->*pmf)(LOWORD(msg.wParam), HIWORD(msg.wParam),
                 (CScrollBar*)CWnd::FromHandle(reinterpret_cast<HWND>(msg.lParam)));
    return 0;
}
template <class T, class M>
LRESULT AfxCrackInitMenuPopup(T* self, void (T::*pmf)(M*, UINT, BOOL), const AFX_MSGCALL& msg)
{
    (self->*pmf)(M::FromHandle(reinterpret_cast<HMENU>(msg.wParam)), LOWORD(DWORD(msg.lParam)),
                 HIWORD(DWORD(msg.lParam)));
    return 0;
}
inline CWnd* AfxWndOfParam(UINT_PTR value)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(value));
}

#define ON_WM_CREATE()                                                                                       \
    QVX_WM_ENTRY(WM_CREATE, int (ThisClass::*)(LPCREATESTRUCT), OnCreate,                                    \
                 return (self_->*pmf_)(reinterpret_cast<LPCREATESTRUCT>(msg_.lParam)))
#define ON_WM_DESTROY() QVX_WM_ENTRY(WM_DESTROY, void (ThisClass::*)(), OnDestroy, (self_->*pmf_)(); return 0)
#define ON_WM_NCDESTROY()                                                                                    \
    QVX_WM_ENTRY(WM_NCDESTROY, void (ThisClass::*)(), OnNcDestroy, (self_->*pmf_)(); return 0)
#define ON_WM_CLOSE() QVX_WM_ENTRY(WM_CLOSE, void (ThisClass::*)(), OnClose, (self_->*pmf_)(); return 0)
#define ON_WM_TIMER()                                                                                        \
    QVX_WM_ENTRY(WM_TIMER, void (ThisClass::*)(UINT_PTR), OnTimer, (self_->*pmf_)(UINT_PTR(msg_.wParam));    \
                 return 0)
#define ON_WM_PAINT() QVX_WM_ENTRY(WM_PAINT, void (ThisClass::*)(), OnPaint, (self_->*pmf_)(); return 0)
#define ON_WM_ERASEBKGND()                                                                                   \
    QVX_WM_ENTRY(WM_ERASEBKGND, BOOL (ThisClass::*)(CDC*), OnEraseBkgnd,                                     \
                 return (self_->*pmf_)(CDC::FromHandle(reinterpret_cast<HDC>(msg_.wParam))))
#define ON_WM_SIZE()                                                                                         \
    QVX_WM_ENTRY(WM_SIZE, void (ThisClass::*)(UINT, int, int), OnSize,                                       \
                 (self_->*pmf_)(UINT(msg_.wParam), LOWORD(DWORD(msg_.lParam)), HIWORD(DWORD(msg_.lParam)));  \
                 return 0)
#define ON_WM_MOVE()                                                                                         \
    QVX_WM_ENTRY(WM_MOVE, void (ThisClass::*)(int, int), OnMove,                                             \
                 (self_->*pmf_)(GET_X_LPARAM(msg_.lParam), GET_Y_LPARAM(msg_.lParam));                       \
                 return 0)
#define ON_WM_SETFOCUS()                                                                                     \
    QVX_WM_ENTRY(WM_SETFOCUS, void (ThisClass::*)(CWnd*), OnSetFocus,                                        \
                 (self_->*pmf_)(AfxWndOfParam(msg_.wParam));                                                 \
                 return 0)
#define ON_WM_KILLFOCUS()                                                                                    \
    QVX_WM_ENTRY(WM_KILLFOCUS, void (ThisClass::*)(CWnd*), OnKillFocus,                                      \
                 (self_->*pmf_)(AfxWndOfParam(msg_.wParam));                                                 \
                 return 0)
#define ON_WM_CHAR()                                                                                         \
    QVX_WM_ENTRY(WM_CHAR, void (ThisClass::*)(UINT, UINT, UINT), OnChar,                                     \
                 return AfxCrackKey(self_, pmf_, msg_))
#define ON_WM_KEYDOWN()                                                                                      \
    QVX_WM_ENTRY(WM_KEYDOWN, void (ThisClass::*)(UINT, UINT, UINT), OnKeyDown,                               \
                 return AfxCrackKey(self_, pmf_, msg_))
#define ON_WM_KEYUP()                                                                                        \
    QVX_WM_ENTRY(WM_KEYUP, void (ThisClass::*)(UINT, UINT, UINT), OnKeyUp,                                   \
                 return AfxCrackKey(self_, pmf_, msg_))
#define ON_WM_SYSKEYDOWN()                                                                                   \
    QVX_WM_ENTRY(WM_SYSKEYDOWN, void (ThisClass::*)(UINT, UINT, UINT), OnSysKeyDown,                         \
                 return AfxCrackKey(self_, pmf_, msg_))
#define ON_WM_SYSKEYUP()                                                                                     \
    QVX_WM_ENTRY(WM_SYSKEYUP, void (ThisClass::*)(UINT, UINT, UINT), OnSysKeyUp,                             \
                 return AfxCrackKey(self_, pmf_, msg_))
#define ON_WM_SYSCHAR()                                                                                      \
    QVX_WM_ENTRY(WM_SYSCHAR, void (ThisClass::*)(UINT, UINT, UINT), OnSysChar,                               \
                 return AfxCrackKey(self_, pmf_, msg_))
#define ON_WM_LBUTTONDOWN()                                                                                  \
    QVX_WM_ENTRY(WM_LBUTTONDOWN, void (ThisClass::*)(UINT, CPoint), OnLButtonDown,                           \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_LBUTTONUP()                                                                                    \
    QVX_WM_ENTRY(WM_LBUTTONUP, void (ThisClass::*)(UINT, CPoint), OnLButtonUp,                               \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    QVX_WM_ENTRY(WM_LBUTTONDBLCLK, void (ThisClass::*)(UINT, CPoint), OnLButtonDblClk,                       \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_RBUTTONDOWN()                                                                                  \
    QVX_WM_ENTRY(WM_RBUTTONDOWN, void (ThisClass::*)(UINT, CPoint), OnRButtonDown,                           \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_RBUTTONUP()                                                                                    \
    QVX_WM_ENTRY(WM_RBUTTONUP, void (ThisClass::*)(UINT, CPoint), OnRButtonUp,                               \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_RBUTTONDBLCLK()                                                                                \
    QVX_WM_ENTRY(WM_RBUTTONDBLCLK, void (ThisClass::*)(UINT, CPoint), OnRButtonDblClk,                       \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_MOUSEMOVE()                                                                                    \
    QVX_WM_ENTRY(WM_MOUSEMOVE, void (ThisClass::*)(UINT, CPoint), OnMouseMove,                               \
                 return AfxCrackMouse(self_, pmf_, msg_))
#define ON_WM_MOUSEWHEEL()                                                                                   \
    QVX_WM_ENTRY(WM_MOUSEWHEEL, BOOL (ThisClass::*)(UINT, short, CPoint), OnMouseWheel,                      \
                 return (self_->*pmf_)(LOWORD(msg_.wParam), short(HIWORD(msg_.wParam)),                      \
                                       CPoint(GET_X_LPARAM(msg_.lParam), GET_Y_LPARAM(msg_.lParam))))
#define ON_WM_VSCROLL()                                                                                      \
    QVX_WM_ENTRY(WM_VSCROLL, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnVScroll,                        \
                 return AfxCrackScroll(self_, pmf_, msg_))
#define ON_WM_HSCROLL()                                                                                      \
    QVX_WM_ENTRY(WM_HSCROLL, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnHScroll,                        \
                 return AfxCrackScroll(self_, pmf_, msg_))
#define ON_WM_SHOWWINDOW()                                                                                   \
    QVX_WM_ENTRY(WM_SHOWWINDOW, void (ThisClass::*)(BOOL, UINT), OnShowWindow,                               \
                 (self_->*pmf_)(BOOL(msg_.wParam), UINT(msg_.lParam));                                       \
                 return 0)
#define ON_WM_ACTIVATE()                                                                                     \
    QVX_WM_ENTRY(                                                                                            \
        WM_ACTIVATE, void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate,                                     \
        (self_->*pmf_)(LOWORD(msg_.wParam), AfxWndOfParam(UINT_PTR(msg_.lParam)), HIWORD(msg_.wParam));      \
        return 0)
#define ON_WM_MOUSEACTIVATE()                                                                                \
    QVX_WM_ENTRY(WM_MOUSEACTIVATE, int (ThisClass::*)(CWnd*, UINT, UINT), OnMouseActivate,                   \
                 return (self_->*pmf_)(AfxWndOfParam(msg_.wParam), LOWORD(DWORD(msg_.lParam)),               \
                                       HIWORD(DWORD(msg_.lParam))))
#define ON_WM_ENABLE()                                                                                       \
    QVX_WM_ENTRY(WM_ENABLE, void (ThisClass::*)(BOOL), OnEnable, (self_->*pmf_)(BOOL(msg_.wParam)); return 0)
// The WM_CTLCOLOR* messages arrive here with the control type in nCtlColor.
#define ON_WM_CTLCOLOR()                                                                                     \
    QVX_WM_ENTRY(WM_CTLCOLOR, HBRUSH (ThisClass::*)(CDC*, CWnd*, UINT), OnCtlColor,                          \
                 return reinterpret_cast<LRESULT>(                                                           \
                     (self_->*pmf_)(CDC::FromHandle(reinterpret_cast<HDC>(msg_.wParam)),                     \
                                    AfxWndOfParam(UINT_PTR(msg_.lParam)), UINT(msg_.nCode))))
// A control that chooses its own colours; nullptr lets the parent choose.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    QVX_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, HBRUSH(ThisClass::*)(CDC*, UINT), CtlColor,                  \
                 return reinterpret_cast<LRESULT>(                                                           \
                     (self_->*pmf_)(CDC::FromHandle(reinterpret_cast<HDC>(msg_.wParam)), UINT(msg_.nCode))))
#define ON_WM_CONTEXTMENU()                                                                                  \
    QVX_WM_ENTRY(WM_CONTEXTMENU, void (ThisClass::*)(CWnd*, CPoint), OnContextMenu,                          \
                 (self_->*pmf_)(AfxWndOfParam(msg_.wParam),                                                  \
                                CPoint(GET_X_LPARAM(msg_.lParam), GET_Y_LPARAM(msg_.lParam)));               \
                 return 0)
#define ON_WM_INITMENUPOPUP()                                                                                \
    QVX_WM_ENTRY(WM_INITMENUPOPUP, void (ThisClass::*)(CMenu*, UINT, BOOL), OnInitMenuPopup,                 \
                 return AfxCrackInitMenuPopup(self_, pmf_, msg_))
#define ON_WM_GETMINMAXINFO()                                                                                \
    QVX_WM_ENTRY(WM_GETMINMAXINFO, void (ThisClass::*)(MINMAXINFO*), OnGetMinMaxInfo,                        \
                 (self_->*pmf_)(reinterpret_cast<MINMAXINFO*>(msg_.lParam));                                 \
                 return 0)
#define ON_WM_SYSCOMMAND()                                                                                   \
    QVX_WM_ENTRY(WM_SYSCOMMAND, void (ThisClass::*)(UINT, LPARAM), OnSysCommand,                             \
                 (self_->*pmf_)(UINT(msg_.wParam), msg_.lParam);                                             \
                 return 0)
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    QVX_WM_ENTRY(WM_WINDOWPOSCHANGING, void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanging,                 \
                 (self_->*pmf_)(reinterpret_cast<WINDOWPOS*>(msg_.lParam));                                  \
                 return 0)
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    QVX_WM_ENTRY(WM_WINDOWPOSCHANGED, void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanged,                   \
                 (self_->*pmf_)(reinterpret_cast<WINDOWPOS*>(msg_.lParam));                                  \
                 return 0)
#define ON_WM_QUERYENDSESSION()                                                                              \
    QVX_WM_ENTRY(WM_QUERYENDSESSION, BOOL (ThisClass::*)(), OnQueryEndSession, return (self_->*pmf_)())
#define ON_WM_GETDLGCODE()                                                                                   \
    QVX_WM_ENTRY(WM_GETDLGCODE, UINT (ThisClass::*)(), OnGetDlgCode, return (self_->*pmf_)())
#define ON_WM_CANCELMODE()                                                                                   \
    QVX_WM_ENTRY(WM_CANCELMODE, void (ThisClass::*)(), OnCancelMode, (self_->*pmf_)(); return 0)

/*
 * Wraps four common controls as CWnd classes whose members turn typed arguments into a message and
 * cast the LRESULT back. The objects declare no data of their own: positions, items and selections
 * live in the control, so each getter asks the window again. That makes an existing window a
 * precondition, through Create or a handle in m_hWnd. Calls pass through the class's own Send,
 * which blocks until the control has answered. Where a class has several overloads of one name,
 * the convenient ones build the structure that the plainest one sends.
 */
#pragma once
// The class library's wrappers of the common controls: thin members over the control messages.
#include "platform/base/CString.h"
#include "platform/win/CWnd.h"
#include "platform/win/CommCtrl.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Both limits travel in one LPARAM, the lower in the low word, so they must fit in 16 bits;
    // SetRange32 takes larger ones.
    void SetRange(short nLower, short nUpper)
    {
        Send(PBM_SETRANGE, 0, MAKELPARAM(WORD(nLower), WORD(nUpper)));
    }
    void SetRange32(int nLower, int nUpper) { Send(PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper)); }
    void GetRange(int& nLower, int& nUpper) const;
    // Returns the position before the change, as do OffsetPos and StepIt.
    int SetPos(int nPos) { return int(Send(PBM_SETPOS, WPARAM(nPos), 0)); }
    int GetPos() const { return int(Send(PBM_GETPOS, 0, 0)); }
    int OffsetPos(int nPos) { return int(Send(PBM_DELTAPOS, WPARAM(nPos), 0)); }
    int SetStep(int nStep) { return int(Send(PBM_SETSTEP, WPARAM(nStep), 0)); }
    int StepIt() { return int(Send(PBM_STEPIT, 0, 0)); }

protected:
    // Const because it only reads m_hWnd, which lets the const getters use it; constness says
    // nothing about the control's own state.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The words are the other way round from the progress bar: the upper limit goes in the low
    // word. A range of 0 to 100 is sent as low word 100, high word 0.
    void SetRange(int nLower, int nUpper) { Send(UDM_SETRANGE, 0, MAKELPARAM(WORD(nUpper), WORD(nLower))); }
    void SetRange32(int nLower, int nUpper) { Send(UDM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper)); }
    // Packed as SetRange sends it: LOWORD is the upper limit, HIWORD the lower, each to be read as
    // a signed 16-bit number.
    DWORD GetRange() const { return DWORD(Send(UDM_GETRANGE, 0, 0)); }
    void GetRange(int& nLower, int& nUpper) const;
    void GetRange32(int& nLower, int& nUpper) const { GetRange(nLower, nUpper); }
    // Only the low 16 bits of nPos are sent, so positions must stay within a short.
    int SetPos(int nPos) { return int(Send(UDM_SETPOS, 0, MAKELPARAM(WORD(nPos), 0))); }
    // The position in the low word, nonzero in the high word when the buddy's text is no number.
    int GetPos() const { return int(Send(UDM_GETPOS, 0, 0)); }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetItemCount() const { return int(Send(TCM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const
    {
        return BOOL(Send(TCM_GETITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return BOOL(Send(TCM_SETITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    BOOL InsertItem(int nItem, TCITEM* pTabCtrlItem)
    {
        // The message answers with the new tab's index, or -1 on failure. The comparison turns
        // that into success or failure; a plain cast would report the first tab, index 0, as
        // failed.
        return BOOL(Send(TCM_INSERTITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)) >= 0);
    }
    BOOL InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem) { return BOOL(Send(TCM_DELETEITEM, WPARAM(nItem), 0)); }
    BOOL DeleteAllItems() { return BOOL(Send(TCM_DELETEALLITEMS, 0, 0)); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return BOOL(Send(TCM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect)));
    }
    int GetCurSel() const { return int(Send(TCM_GETCURSEL, 0, 0)); }
    // Returns the tab selected before, or -1 if there was none. The change is made without a
    // TCN_SELCHANGE to the parent, so the caller must switch pages itself.
    int SetCurSel(int nItem) { return int(Send(TCM_SETCURSEL, WPARAM(nItem), 0)); }
    // Converts the rectangle in place: TRUE goes from a display area to the window that would hold
    // it, FALSE from the window to its display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect)
    {
        Send(TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
    }

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    // Returns the new column's index or -1. The mask in pColumn decides which of its fields count.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return int(Send(LVM_INSERTCOLUMN, WPARAM(nCol), reinterpret_cast<LPARAM>(pColumn)));
    }
    BOOL DeleteColumn(int nCol) { return BOOL(Send(LVM_DELETECOLUMN, WPARAM(nCol), 0)); }
    int GetColumnWidth(int nCol) const { return int(Send(LVM_GETCOLUMNWIDTH, WPARAM(nCol), 0)); }
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return BOOL(Send(LVM_SETCOLUMNWIDTH, WPARAM(nCol), MAKELPARAM(WORD(cx), 0)));
    }
    // The position comes from pItem->iItem, not from a parameter. The result is the actual index,
    // which can differ from it in a sorted list, so use the result for later calls.
    int InsertItem(const LVITEM* pItem)
    {
        return int(Send(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    BOOL DeleteItem(int nItem) { return BOOL(Send(LVM_DELETEITEM, WPARAM(nItem), 0)); }
    BOOL DeleteAllItems() { return BOOL(Send(LVM_DELETEALLITEMS, 0, 0)); }
    // The caller sets mask, iItem and iSubItem first; for text it also supplies pszText and
    // cchTextMax.
    BOOL GetItem(LVITEM* pItem) const { return BOOL(Send(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(const LVITEM* pItem) { return BOOL(Send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // Bits outside nMask are not meaningful in the result.
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return UINT(Send(LVM_GETITEMSTATE, WPARAM(nItem), LPARAM(nMask)));
    }
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // The search starts after nItem, so -1 includes the first row. To walk the selection, pass -1
    // with LVNI_SELECTED, then each result in turn until -1 comes back.
    int GetNextItem(int nItem, int nFlags) const
    {
        return int(Send(LVM_GETNEXTITEM, WPARAM(nItem), MAKELPARAM(WORD(nFlags), 0)));
    }
    int GetItemCount() const { return int(Send(LVM_GETITEMCOUNT, 0, 0)); }
    UINT GetSelectedCount() const { return UINT(Send(LVM_GETSELECTEDCOUNT, 0, 0)); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return BOOL(Send(LVM_ENSUREVISIBLE, WPARAM(nItem), bPartialOK));
    }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    {
        return int(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    // Wraps the structure overload for a point in client coordinates. Returns -1 when no item is
    // there; the flags then still tell where the point lies.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const
    {
        LVHITTESTINFO info;
        info.pt = pt;
        const int item = HitTest(&info);
        if (pFlags)
            *pFlags = info.flags;
        return item;
    }
    BOOL Scroll(CSize size) { return BOOL(Send(LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy))); }
    int GetTopIndex() const { return int(Send(LVM_GETTOPINDEX, 0, 0)); }
    int GetCountPerPage() const { return int(Send(LVM_GETCOUNTPERPAGE, 0, 0)); }
    // nStart itself is left out of the search, so the default -1 covers the list from its first
    // item.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
    {
        return int(Send(LVM_FINDITEM, WPARAM(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
    }
    // The zero wParam means no mask, so dwNewStyle replaces the whole set. To add one style,
    // combine it with GetExtendedStyle first. Returns the previous styles.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return DWORD(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwNewStyle)));
    }
    DWORD GetExtendedStyle() const { return DWORD(Send(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

/*
 * Wraps the classic window controls as CWnd classes that translate typed calls into messages. The
 * wrappers declare no data members, so what a getter returns is the control's state at that
 * moment, and the window must exist before any of them is useful. The scroll bar is the exception
 * in its route: it calls the scroll functions with SB_CTL instead of sending messages. Text, item
 * and selection errors come back as the control's negative codes, mostly unconverted. The CString
 * overloads first ask for the length, then fetch the text into a buffer of that size.
 */
#pragma once
// The class library's wrappers of the standard controls: thin members over the control messages.
#include "platform/win/CWnd.h"
#include "platform/win/Controls.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id suits labels that are not looked up by id; give a distinct one to a label
    // that GetDlgItem must find.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // Returns the icon shown before, which the caller must still dispose of if it owns it.
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(Send(STM_SETICON, WPARAM(hIcon), 0)); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(Send(STM_GETICON, 0, 0)); }
    // Returns the previous bitmap, under the same rule as SetIcon.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(Send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(Send(STM_GETIMAGE, IMAGE_BITMAP, 0)); }

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Combines the check state with the pushed and focus bits, so test single bits instead of
    // comparing the whole value.
    UINT GetState() const { return UINT(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
    // Changes only the pushed look; no click is reported to the parent.
    void SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, bHighlight, 0); }
    int GetCheck() const { return int(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
    // Sets this button alone and sends no BN_CLICKED. For a radio button the rest of the group
    // stays as it is; clearing the others belongs to a click.
    void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, WPARAM(nCheck), 0); }
    // Keeps the low byte, which holds flags such as BS_LEFTTEXT beside the button type; mask with
    // BS_TYPEMASK to compare types.
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFF); }
    // The button swaps only its type bits; other style flags in nStyle are dropped.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE)
    {
        ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, bRedraw);
    }
    // Acts like a user's click, including the BN_CLICKED; a disabled button or a group box ignores
    // it.
    void Click() { ::SendMessage(m_hWnd, BM_CLICK, 0, 0); }
    // For BS_OWNERDRAW: the parent's WM_DRAWITEM comes back here through reflection by the owner.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const { return BOOL(Send(EM_CANUNDO, 0, 0)); }
    BOOL Undo() { return BOOL(Send(EM_UNDO, 0, 0)); }
    void EmptyUndoBuffer() { Send(EM_EMPTYUNDOBUFFER, 0, 0); }
    int GetLineCount() const { return int(Send(EM_GETLINECOUNT, 0, 0)); }
    BOOL GetModify() const { return BOOL(Send(EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL bModified = TRUE) { Send(EM_SETMODIFY, bModified, 0); }
    // Start in the low word, end in the high word: a selection from 3 to 8 gives 0x00080003.
    // Positions beyond 65535 need the two-reference overload.
    DWORD GetSel() const { return DWORD(Send(EM_GETSEL, 0, 0)); }
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Takes the packed form GetSel() returns, so a selection saved that way can be restored.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE)
    {
        SetSel(LOWORD(dwSelection), HIWORD(dwSelection), bNoScroll);
    }
    // 0 and -1 select the whole text; a start of -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // With an empty selection the text is inserted at the caret. By default the change cannot be
    // undone.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        Send(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    // Limits what the user can type, not what the program sets; 0 asks for the control's largest
    // limit.
    void LimitText(int nChars = 0) { Send(EM_LIMITTEXT, WPARAM(nChars), 0); }
    void SetLimitText(UINT nMax) { Send(EM_SETLIMITTEXT, nMax, 0); }
    UINT GetLimitText() const { return UINT(Send(EM_GETLIMITTEXT, 0, 0)); }
    // Returns the character index at which a line begins; -1 means the line with the caret.
    int LineIndex(int nLine = -1) const { return int(Send(EM_LINEINDEX, WPARAM(nLine), 0)); }
    int LineLength(int nLine = -1) const { return int(Send(EM_LINELENGTH, WPARAM(nLine), 0)); }
    int LineFromChar(int nIndex = -1) const { return int(Send(EM_LINEFROMCHAR, WPARAM(nIndex), 0)); }
    // Copies line nIndex without a terminating zero; returns the bytes copied.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const;
    // Passes the capacity in the buffer's first WORD, as the message expects; the overload above
    // leaves that to the caller. The result has no terminating zero here either.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return BOOL(Send(EM_SETREADONLY, bReadOnly, 0)); }
    // The BYTE cast prevents sign extension: a signed char 0x95 would otherwise arrive as a huge
    // value instead of 0x95. 0 shows the text plainly.
    void SetPasswordChar(TCHAR ch) { Send(EM_SETPASSWORDCHAR, WPARAM(BYTE(ch)), 0); }

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return int(Send(LB_GETCOUNT, 0, 0)); }
    // For a single-selection list, -1 when nothing is selected. Multiple-selection lists use
    // GetSelCount and GetSelItems.
    int GetCurSel() const { return int(Send(LB_GETCURSEL, 0, 0)); }
    int SetCurSel(int nSelect) { return int(Send(LB_SETCURSEL, WPARAM(nSelect), 0)); }
    int GetSel(int nIndex) const { return int(Send(LB_GETSEL, WPARAM(nIndex), 0)); }
    // For multiple-selection lists. The flag is in wParam and the index in lParam, the reverse of
    // the neighbouring messages; index -1 applies to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return int(Send(LB_SETSEL, bSelect, nIndex)); }
    int GetSelCount() const { return int(Send(LB_GETSELCOUNT, 0, 0)); }
    // rgIndex must have room for nMaxItems ints; the result is how many were written.
    int GetSelItems(int nMaxItems, int* rgIndex) const
    {
        return int(Send(LB_GETSELITEMS, WPARAM(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
    }
    int GetTopIndex() const { return int(Send(LB_GETTOPINDEX, 0, 0)); }
    int GetCaretIndex() const { return int(Send(LB_GETCARETINDEX, 0, 0)); }
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    {
        return int(Send(LB_SETCARETINDEX, WPARAM(nIndex), MAKELONG(bScroll, 0)));
    }
    int SetTopIndex(int nIndex) { return int(Send(LB_SETTOPINDEX, WPARAM(nIndex), 0)); }
    // An error comes back as -1 converted to DWORD_PTR, which looks the same as a stored -1.
    DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(Send(LB_GETITEMDATA, WPARAM(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return int(Send(LB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
    }
    // The same slot as GetItemData, so an item holds either a number or a pointer. The list does
    // not free what it points to.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData)
    {
        return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
    }
    // The caller provides GetTextLen(nIndex) + 1 characters, the extra one for the terminator. The
    // CString overload does this itself.
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    {
        return int(Send(LB_GETTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return int(Send(LB_GETTEXTLEN, WPARAM(nIndex), 0)); }
    BOOL SetTabStops(int nTabStops, int* rgTabStops)
    {
        return BOOL(Send(LB_SETTABSTOPS, WPARAM(nTabStops), reinterpret_cast<LPARAM>(rgTabStops)));
    }
    // The pixel width the rows may scroll through horizontally (with WS_HSCROLL).
    void SetHorizontalExtent(int cxExtent) { Send(LB_SETHORIZONTALEXTENT, WPARAM(cxExtent), 0); }
    int GetHorizontalExtent() const { return int(Send(LB_GETHORIZONTALEXTENT, 0, 0)); }
    // Returns the index the item really got, which in a sorted list need not be the last; use it
    // for SetItemData.
    int AddString(LPCTSTR lpszItem) { return int(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
    // Later items move down by one index, so delete several from the highest index to the lowest.
    int DeleteString(UINT nIndex) { return int(Send(LB_DELETESTRING, nIndex, 0)); }
    // Puts the item exactly at nIndex even in a sorted list; -1 appends it.
    int InsertString(int nIndex, LPCTSTR lpszItem)
    {
        return int(Send(LB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
    }
    void ResetContent() { Send(LB_RESETCONTENT, 0, 0); }
    // Matches a prefix, starting after nStartAfter and wrapping round to the top; -1 searches from
    // the first item. FindStringExact compares the whole text.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    {
        return int(Send(LB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return int(Send(LB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    {
        return int(Send(LB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return int(Send(CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return int(Send(CB_GETCURSEL, 0, 0)); }
    // -1 clears the selection. The parent gets no CBN_SELCHANGE, so the caller must do whatever
    // its handler would have done.
    int SetCurSel(int nSelect) { return int(Send(CB_SETCURSEL, WPARAM(nSelect), 0)); }
    DWORD GetEditSel() const { return DWORD(Send(CB_GETEDITSEL, 0, 0)); }
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        // Both positions share one LPARAM, start in the low word, matching what GetEditSel
        // returns. An end of -1 becomes 0xFFFF, which selects to the end of the text.
        return BOOL(Send(CB_SETEDITSEL, 0, MAKELONG(WORD(nStartChar), WORD(nEndChar))));
    }
    BOOL LimitText(int nMaxChars) { return BOOL(Send(CB_LIMITTEXT, WPARAM(nMaxChars), 0)); }
    DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(Send(CB_GETITEMDATA, WPARAM(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return int(Send(CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
    }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData)
    {
        return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
    }
    // Same buffer rule as the list box: GetLBTextLen(nIndex) + 1 characters.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return int(Send(CB_GETLBTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszText)));
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return int(Send(CB_GETLBTEXTLEN, WPARAM(nIndex), 0)); }
    void ShowDropDown(BOOL bShowIt = TRUE) { Send(CB_SHOWDROPDOWN, bShowIt, 0); }
    BOOL GetDroppedState() const { return BOOL(Send(CB_GETDROPPEDSTATE, 0, 0)); }
    int AddString(LPCTSTR lpszString)
    {
        return int(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
    }
    int DeleteString(UINT nIndex) { return int(Send(CB_DELETESTRING, nIndex, 0)); }
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return int(Send(CB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszString)));
    }
    void ResetContent() { Send(CB_RESETCONTENT, 0, 0); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return int(Send(CB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return int(Send(CB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    // Unlike FindString it also makes the match current; when nothing matches, the selection stays
    // and the result is negative.
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return int(Send(CB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }

protected:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
};

// SB_CTL tells the scroll functions that m_hWnd is itself the scroll bar, not a window with bars
// at its edges.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const
    {
        ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
    }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
    }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
        // The function returns the scroll position, which may rightly be 0, so it is not passed on
        // as a success flag.
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL)
    {
        // Overwrites the mask in the caller's structure; cbSize remains as the caller set it.
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
    }
};

// The control wrappers' members that do more than send one message.
#include "platform/win/AfxControls.h"

#include <algorithm>
#include <cstring>
#include <string>

// Pairs with DECLARE_DYNAMIC in each class; the second argument must name the direct base, or
// run-time type checks follow the wrong chain.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // The message writes DWORDs through both pointers, so positions above 65535 survive, which the
    // packed return value could not carry.
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = int(start);
    nEndChar = int(end);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    Send(EM_SETSEL, WPARAM(nStartChar), LPARAM(nEndChar));
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const
{
    return int(Send(EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // The buffer must hold at least the size word written below; with less, nothing is copied.
    if (!lpszBuffer || nMaxLength < int(sizeof(WORD)))
        return 0;
    // EM_GETLINE reads the buffer's capacity from its first WORD, so it goes in before the call,
    // and the line then overwrites it. A capacity of 70000 is cut to 65535, the most a WORD holds.
    const WORD room = WORD(std::min(nMaxLength, 0xFFFF));
    std::memcpy(lpszBuffer, &room, sizeof(room));
    return GetLine(nIndex, lpszBuffer);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    const int length = GetTextLen(nIndex);
    // A bad index gives a negative length; the string is emptied so that no old text remains.
    if (length < 0) {
        rString.Empty();
        return;
    }
    // One byte more than the length, for the terminating zero the control adds.
    std::string buffer(size_t(length) + 1, '\0');
    GetText(nIndex, buffer.data());
    rString = buffer.c_str();
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int length = GetLBTextLen(nIndex);
    if (length < 0) {
        rString.Empty();
        return;
    }
    // Sized and copied as in CListBox::GetText, with the same extra byte for the terminator.
    std::string buffer(size_t(length) + 1, '\0');
    GetLBText(nIndex, buffer.data());
    rString = buffer.c_str();
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

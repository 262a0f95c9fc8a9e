#pragma once
// The common controls of the window layer: progress bar, up-down, tab control and the list view in
// report mode. Their classes are registered on first use by name, like the standard controls.
#include "platform/win/WinUser.h"

constexpr LPCSTR PROGRESS_CLASS = "msctls_progress32";
constexpr LPCSTR UPDOWN_CLASS = "msctls_updown32";
constexpr LPCSTR WC_TABCONTROL = "SysTabControl32";
constexpr LPCSTR WC_LISTVIEW = "SysListView32";

// ---- Notification codes (WM_NOTIFY, NMHDR::code) ----
constexpr UINT NM_FIRST = 0U;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT LVN_FIRST = 0U - 100;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT TCN_FIRST = 0U - 550;
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
constexpr UINT UDN_FIRST = 0U - 721;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

// ---- Progress bar ----
enum : UINT {
    PBM_SETRANGE = WM_USER + 1,
    PBM_SETPOS = WM_USER + 2,
    PBM_DELTAPOS = WM_USER + 3,
    PBM_SETSTEP = WM_USER + 4,
    PBM_STEPIT = WM_USER + 5,
    PBM_SETRANGE32 = WM_USER + 6,
    PBM_GETRANGE = WM_USER + 7,
    PBM_GETPOS = WM_USER + 8,
};
struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};
using PPBRANGE = PBRANGE*;

// ---- Up-down ----
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
enum : UINT {
    UDM_SETRANGE = WM_USER + 101, // lParam MAKELONG(upper, lower)
    UDM_GETRANGE = WM_USER + 102, // returns MAKELONG(upper, lower)
    UDM_SETPOS = WM_USER + 103,   // lParam MAKELONG(pos, 0)
    UDM_GETPOS = WM_USER + 104,   // returns MAKELONG(pos, error)
    UDM_SETBUDDY = WM_USER + 105,
    UDM_GETBUDDY = WM_USER + 106,
    UDM_SETRANGE32 = WM_USER + 111, // wParam lower, lParam upper
    UDM_GETRANGE32 = WM_USER + 112, // wParam int* lower, lParam int* upper
    UDM_SETPOS32 = WM_USER + 113,
    UDM_GETPOS32 = WM_USER + 114, // lParam BOOL* error
};
constexpr int UD_MAXVAL = 0x7fff;
constexpr int UD_MINVAL = -UD_MAXVAL;
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;   // the position before the change
    int iDelta = 0; // the proposed change
};
using LPNMUPDOWN = NMUPDOWN*;

// ---- Tab control ----
constexpr DWORD TCS_TABS = 0x0000;
constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;
enum : UINT {
    TCIF_TEXT = 0x0001,
    TCIF_IMAGE = 0x0002,
    TCIF_PARAM = 0x0008,
};
enum : UINT {
    TCM_FIRST = 0x1300,
    TCM_GETITEMCOUNT = TCM_FIRST + 4,
    TCM_GETITEM = TCM_FIRST + 5,
    TCM_SETITEM = TCM_FIRST + 6,
    TCM_INSERTITEM = TCM_FIRST + 7,
    TCM_DELETEITEM = TCM_FIRST + 8,
    TCM_DELETEALLITEMS = TCM_FIRST + 9,
    TCM_GETITEMRECT = TCM_FIRST + 10,
    TCM_GETCURSEL = TCM_FIRST + 11,
    TCM_SETCURSEL = TCM_FIRST + 12,
    TCM_ADJUSTRECT = TCM_FIRST + 40,
};
struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};
using LPTCITEM = TCITEM*;

// ---- List view ----
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
enum : UINT {
    LVIF_TEXT = 0x0001,
    LVIF_IMAGE = 0x0002,
    LVIF_PARAM = 0x0004,
    LVIF_STATE = 0x0008,
};
enum : UINT {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
};
enum : UINT {
    LVNI_ALL = 0x0000,
    LVNI_FOCUSED = 0x0001,
    LVNI_SELECTED = 0x0002,
};
enum : UINT {
    LVFI_PARAM = 0x0001,
    LVFI_STRING = 0x0002,
    LVFI_PARTIAL = 0x0008,
};
enum : UINT {
    LVCF_FMT = 0x0001,
    LVCF_WIDTH = 0x0002,
    LVCF_TEXT = 0x0004,
    LVCF_SUBITEM = 0x0008,
};
enum : int {
    LVCFMT_LEFT = 0,
    LVCFMT_RIGHT = 1,
    LVCFMT_CENTER = 2,
};
enum : UINT {
    LVM_FIRST = 0x1000,
    LVM_GETITEMCOUNT = LVM_FIRST + 4,
    LVM_GETITEM = LVM_FIRST + 5,
    LVM_SETITEM = LVM_FIRST + 6,
    LVM_INSERTITEM = LVM_FIRST + 7,
    LVM_DELETEITEM = LVM_FIRST + 8,
    LVM_DELETEALLITEMS = LVM_FIRST + 9,
    LVM_GETNEXTITEM = LVM_FIRST + 12,
    LVM_FINDITEM = LVM_FIRST + 13,
    LVM_HITTEST = LVM_FIRST + 18,
    LVM_ENSUREVISIBLE = LVM_FIRST + 19,
    LVM_SCROLL = LVM_FIRST + 20, // wParam dx, lParam dy in pixels; report mode scrolls whole rows
    LVM_GETCOLUMN = LVM_FIRST + 25,
    LVM_SETCOLUMN = LVM_FIRST + 26,
    LVM_INSERTCOLUMN = LVM_FIRST + 27,
    LVM_DELETECOLUMN = LVM_FIRST + 28,
    LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
    LVM_SETCOLUMNWIDTH = LVM_FIRST + 30,
    LVM_GETTOPINDEX = LVM_FIRST + 39,
    LVM_GETCOUNTPERPAGE = LVM_FIRST + 40,
    LVM_SETITEMSTATE = LVM_FIRST + 43,
    LVM_GETITEMSTATE = LVM_FIRST + 44,
    LVM_GETITEMTEXT = LVM_FIRST + 45,
    LVM_SETITEMTEXT = LVM_FIRST + 46,
    LVM_GETSELECTEDCOUNT = LVM_FIRST + 50,
    LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54, // wParam mask (0: all), lParam styles
    LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55,
};
struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
using LPLVITEM = LVITEM*;
struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
using LPLVCOLUMN = LVCOLUMN*;
struct LVFINDINFO {
    UINT flags = 0;
    LPCSTR psz = nullptr;
    LPARAM lParam = 0;
    POINT pt{0, 0};
    UINT vkDirection = 0;
};
// LVM_HITTEST's answer: the item under pt (client coordinates), or -1 with where pt lies.
enum : UINT {
    LVHT_NOWHERE = 0x0001,
    LVHT_ONITEMICON = 0x0002,
    LVHT_ONITEMLABEL = 0x0004,
    LVHT_ONITEMSTATEICON = 0x0008,
    LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON,
    LVHT_ABOVE = 0x0008,
    LVHT_BELOW = 0x0010,
    LVHT_TORIGHT = 0x0020,
    LVHT_TOLEFT = 0x0040,
};
struct LVHITTESTINFO {
    POINT pt{0, 0};
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{0, 0};
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
// NM_CLICK and NM_DBLCLK of a list view carry the item under the pointer (-1 for none).
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{0, 0};
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

namespace wintable {
// Registers the common control class of this name when it is one and not yet registered; returns
// its name, nullptr for any other class.
LPCSTR EnsureCommonControlClass(LPCSTR className);
} // namespace wintable

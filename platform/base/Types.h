/*
 * Supplies the scalar aliases, handles, bit-packing helpers and small geometry structs with which
 * Win32-style code compiles on another platform. The MAKE functions and RGB pack values low part
 * first, and the LO, HI and Get functions take them apart again. Text aliases are plain char,
 * while WCHAR is a 16-bit unit.
 */
#pragma once
// Win32 scalar types at their Win32 widths: LONG and DWORD are 32 bits even where long is 64.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using CHAR = char;
using TCHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPWORD = WORD*;
using LPLONG = LONG*;
using PBYTE = BYTE*;

// A kernel object's handle (a communications port, a file search). The calls that open one return
// INVALID_HANDLE_VALUE when they fail.
using HANDLE = void*;
#ifndef INVALID_HANDLE_VALUE
// All bits set, not null, so a failed open must be tested against this value.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#endif
constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// A module handle; the window system's header declares the same aliases.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(WORD) == 2);

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr WORD MAKEWORD(BYTE low, BYTE high)
{
    return WORD(low | (WORD(high) << 8));
}
constexpr LONG MAKELONG(WORD low, WORD high)
{
    // The cast to DWORD comes before the shift because a WORD would promote to signed int. The
    // result can be negative: MAKELONG(0, 0x8000) is -2147483648.
    return LONG(DWORD(low) | (DWORD(high) << 16));
}
constexpr WORD LOWORD(DWORD_PTR v)
{
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR v)
{
    // Bits 16 to 31 only; the upper half of a 64-bit value is dropped.
    return WORD((DWORD(v) >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD_PTR v)
{
    return BYTE(v & 0xFF);
}
constexpr BYTE HIBYTE(DWORD_PTR v)
{
    return BYTE((v >> 8) & 0xFF);
}

constexpr COLORREF RGB(int r, int g, int b)
{
    // Red sits in the lowest byte: RGB(1, 2, 3) is 0x030201. Channels wrap instead of clamping, so
    // 256 becomes 0.
    return COLORREF(BYTE(r) | (WORD(BYTE(g)) << 8) | (DWORD(BYTE(b)) << 16));
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return BYTE((c >> 16) & 0xFF);
}

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
// Nothing here orders the edges; right may be less than left.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Needs a true array: given a pointer, it divides the pointer's size by the element's.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))

#pragma once
// Win32 global memory blocks: a handle that is locked to reach its bytes. Texts that go to the
// clipboard or an edit control travel in them.
#include "platform/base/Types.h"

using HGLOBAL = void*;
using SIZE_T = std::size_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
// Clipboard blocks are allocated shareable; one address space shares everything, so it is a
// moveable block like any other.
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// nullptr when the memory cannot be had (also for sizes beyond 2 GB, which Win32 never gives).
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's bytes; each lock counts until GlobalUnlock. nullptr for a null handle.
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block is still locked after this call.
BOOL GlobalUnlock(HGLOBAL block);
// The size asked for at allocation; 0 for a null handle.
SIZE_T GlobalSize(HGLOBAL block);
// nullptr on success, as Win32 has it.
HGLOBAL GlobalFree(HGLOBAL block);

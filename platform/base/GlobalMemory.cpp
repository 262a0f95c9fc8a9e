/*
 * Builds Win32 global memory on malloc: the handle is the address of a header, and the bytes lie
 * at a fixed offset behind it. Blocks never move, so locking only counts and returns that address,
 * and freeing ignores the count.
 */
#include "platform/base/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
constexpr SIZE_T kMaxBlockSize = 0x7FFFFFFF;

// The handle points at this header; the bytes follow it.
struct GlobalBlock {
    SIZE_T size;
    UINT flags;
    UINT locks;
};
// Rounds up to the strictest standard alignment, so the bytes suit any ordinary type: 20 bytes at
// alignment 16 would become 32.
constexpr SIZE_T kHeaderSize = (sizeof(GlobalBlock) + alignof(std::max_align_t) - 1) /
                               alignof(std::max_align_t) * alignof(std::max_align_t);

GlobalBlock* AsBlock(HGLOBAL handle)
{
    return static_cast<GlobalBlock*>(handle);
}
BYTE* BytesOf(GlobalBlock* block)
{
    return reinterpret_cast<BYTE*>(block) + kHeaderSize;
}
} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (bytes > kMaxBlockSize)
        return nullptr;
    // An empty block still gets one byte, while its recorded size stays 0.
    void* memory = std::malloc(kHeaderSize + (bytes ? bytes : 1));
    if (!memory)
        return nullptr;
    GlobalBlock* block = new (memory) GlobalBlock{bytes, flags, 0};
    if (flags & GMEM_ZEROINIT)
        std::memset(BytesOf(block), 0, bytes);
    return block;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    if (!handle)
        return nullptr;
    GlobalBlock* block = AsBlock(handle);
    ++block->locks;
    return BytesOf(block);
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    if (!handle)
        return FALSE;
    GlobalBlock* block = AsBlock(handle);
    // A surplus unlock leaves the count at 0 instead of wrapping.
    if (block->locks > 0)
        --block->locks;
    return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL handle)
{
    return handle ? AsBlock(handle)->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    if (handle) {
        AsBlock(handle)->~GlobalBlock();
        std::free(handle);
    }
    return nullptr;
}

// Global memory blocks: zero-initialised when asked, locked to reach the bytes, sizes as asked.
#include "platform/base/GlobalMemory.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// GlobalAlloc gives a handle, and GlobalLock turns it into a pointer to the bytes, so each access
// below sits between a lock and an unlock.
TEST(GlobalMemoryTest, MoveableZeroedBlock)
{
    // GHND combines GMEM_MOVEABLE with GMEM_ZEROINIT; the second flag is what entitles the loop
    // below to expect zeros.
    HGLOBAL block = GlobalAlloc(GHND, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 100u);
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // Five bytes take the terminator along, which the string comparison further down relies on.
    std::memcpy(bytes, "text", 5);
    // FALSE is no failure here: it says the lock count has come down to zero.
    EXPECT_FALSE(GlobalUnlock(block));

    // Locks count; the bytes stay where they were written.
    char* first = static_cast<char*>(GlobalLock(block));
    char* second = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "text");
    // Two locks are outstanding: the first unlock leaves one and returns TRUE, the second leaves
    // none and returns FALSE.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, FailuresAndNullHandles)
{
    EXPECT_EQ(GlobalAlloc(GHND, SIZE_T(0x80000000u)), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_FALSE(GlobalUnlock(nullptr));
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);

    // A request for no bytes still yields a real, lockable handle, so null keeps its one meaning
    // of failure.
    HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);
}

TEST(GlobalMemoryTest, ShareableBlockBehavesAsMoveable)
{
    struct Case {
        UINT flags;
        bool zeroed;
    } cases[] = {
        {GMEM_MOVEABLE | GMEM_DDESHARE, false},
        {GMEM_DDESHARE, false},
        {GHND | GMEM_DDESHARE, true},
    };
    for (const Case& c : cases) {
        HGLOBAL block = GlobalAlloc(c.flags, 16);
        ASSERT_NE(block, nullptr) << c.flags;
        EXPECT_EQ(GlobalSize(block), 16u);
        BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        // Without GMEM_ZEROINIT the initial contents are unspecified, so they are checked for the
        // GHND row alone.
        if (c.zeroed) {
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(bytes[i], 0) << i;
        }
        std::memcpy(bytes, "clip", 5);
        EXPECT_FALSE(GlobalUnlock(block));
        EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "clip");
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

} // namespace

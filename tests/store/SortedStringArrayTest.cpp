/*
 * Checks that the array sorts strings by byte value and drops repeats.
 */
#include "store/SortedStringArray.h"

#include <gtest/gtest.h>

TEST(SortedStringArrayTest, KeepsEachStringOnceInByteOrder)
{
    CSortedStringArray array;
    EXPECT_EQ(array.AddUnique("B"), 0);
    EXPECT_EQ(array.AddUnique("A"), 0);
    EXPECT_EQ(array.AddUnique("B"), 1);
    // Bytes compare unsigned: a double-byte character sorts after every ASCII letter.
    EXPECT_EQ(array.AddUnique("日本"), 0);
    // A new string gives 0 wherever it lands, here between B and 日本; the repeated B above gave 1.
    EXPECT_EQ(array.AddUnique("a"), 0);
    ASSERT_EQ(array.GetSize(), 4);
    EXPECT_EQ(*array.GetAt(0), "A");
    EXPECT_EQ(*array.GetAt(1), "B");
    EXPECT_EQ(*array.GetAt(2), "a");
    EXPECT_EQ(*array.GetAt(3), "日本");
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.AddUnique("A"), 0);
}

// Free space of the file system under a program path: CP932 names, "\" separators, any case.
#include "platform/os/DiskSpace.h"

#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// A u8 literal has its own character type, char8_t, which std::string does not take. The cast
// leaves the bytes as UTF-8, the spelling on the disk, while the paths asked for below are CP932.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

class DiskSpaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // "表" is 95 5C: its trail byte must not be taken for a separator.
        ASSERT_TRUE(m_temp.MakeFolder(Utf8(u8"データ")));
        ASSERT_TRUE(m_temp.MakeFolder(Utf8(u8"データ/表")));
        ASSERT_TRUE(m_temp.MakeFolder("data"));
    }

    CTestFolder m_temp;
    // Set from m_temp, so it has to be declared after it.
    std::string m_root = m_temp.Root();
};

TEST_F(DiskSpaceTest, ProgramPathsReachTheirFolder)
{
    struct Case {
        std::string path;
        BOOL expected;
    } cases[] = {
        {m_root, TRUE},
        {m_root + "\\data\\", TRUE},
        {m_root + "/DATA", TRUE}, // the disk spells it "data"
        {m_root + "\\データ\\表", TRUE},
        {m_root + "/missing/folder", FALSE},
    };
    for (const Case& c : cases) {
        ULONGLONG available = 0, total = 0, totalFree = 0;
        EXPECT_EQ(GetDiskFreeSpaceEx(c.path.c_str(), &available, &total, &totalFree), c.expected) << c.path;
        if (c.expected) {
            EXPECT_GT(total, 0u);
            EXPECT_LE(totalFree, total);
            EXPECT_LE(available, totalFree); // the superuser's reserve is not the caller's
        }
    }
}

TEST_F(DiskSpaceTest, AnyOutputMayBeLeftOut)
{
    ULONGLONG available = 0, again = 0;
    EXPECT_TRUE(GetDiskFreeSpaceEx(m_root.c_str(), &available, nullptr, nullptr));
    EXPECT_TRUE(GetDiskFreeSpaceEx(m_root.c_str(), nullptr, nullptr, nullptr));
    EXPECT_TRUE(GetDiskFreeSpaceEx(nullptr, nullptr, &again, nullptr)); // the current folder
    // The third parameter is the total size, which is above zero even on a full disk.
    EXPECT_GT(again, 0u);
}

TEST_F(DiskSpaceTest, ASeamAnswersInPlaceOfTheFileSystemUntilItIsTakenAway)
{
    std::string asked;
    // The seam stays set between calls and the lambda refers to the local asked, so it has to be
    // replaced before the test ends.
    SetDiskSpaceSeam([&](const char* path, ULONGLONG* available, ULONGLONG*, ULONGLONG*) {
        asked = path ? path : "";
        if (available)
            *available = 5366611;
        return TRUE;
    });
    ULONGLONG available = 0;
    EXPECT_TRUE(GetDiskFreeSpaceEx("data", &available, nullptr, nullptr));
    EXPECT_EQ(available, 5366611u);
    EXPECT_EQ(asked, "data");
    SetDiskSpaceSeam([](const char*, ULONGLONG*, ULONGLONG*, ULONGLONG*) { return FALSE; });
    EXPECT_FALSE(GetDiskFreeSpaceEx(m_root.c_str(), &available, nullptr, nullptr));
    // An empty function gives the question back to the file system: the path refused just above is
    // answered again. Left in place, the seam would answer for later tests in the same process
    // too.
    SetDiskSpaceSeam({});
    EXPECT_TRUE(GetDiskFreeSpaceEx(m_root.c_str(), &available, nullptr, nullptr));
}

} // namespace

// The path helpers over "/" and "\" forms, mixed case and double-byte characters whose second
// byte is 0x5C ("表" is 95 5C) or an ASCII letter ("ア" 83 41, "ヂ" 83 61).
#include "core/PathUtils.h"
#include "tests/support/TestDataServiceHost.h"
#include "platform/os/DiskSpace.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

struct PathPair {
    const char* folder;
    const char* name;
    const char* expected;
};

TEST(PathUtilsTest, MakePathAddsOneSeparator)
{
    // A separator is added only where the folder does not end in one, and the added one is "/"
    // even in a "\" path. An empty folder gets one too. The 5C that ends 表 is half a character and
    // does not count, while a "\" after it does.
    const PathPair cases[] = {
        {"/data/", "X.DAT", "/data/X.DAT"},
        {"/data", "X.DAT", "/data/X.DAT"},
        {"C:\\DATA\\", "X.DAT", "C:\\DATA\\X.DAT"},
        {"C:\\DATA", "X.DAT", "C:\\DATA/X.DAT"},
        {"", "X.DAT", "/X.DAT"},
        {"/data/表", "X.DAT", "/data/表/X.DAT"},
        {"/data/表\\", "X.DAT", "/data/表\\X.DAT"},
        {"/data", "MAIL/MAIL.MIX", "/data/MAIL/MAIL.MIX"},
    };
    for (const PathPair& c : cases)
        EXPECT_EQ(MakePath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(PathUtilsTest, MakePathIfRelativeKeepsPaths)
{
    // A name with a drive colon or either separator is returned unchanged; a bare name goes under
    // the folder. 表.TXT counts as bare although it contains the byte 5C.
    const PathPair cases[] = {
        {"/up", "D:X.TXT", "D:X.TXT"},     {"/up", "SUB\\X.TXT", "SUB\\X.TXT"},
        {"/up", "SUB/X.TXT", "SUB/X.TXT"}, {"/up", "/home/u/X.TXT", "/home/u/X.TXT"},
        {"/up", "X.TXT", "/up/X.TXT"},     {"/up/", "表.TXT", "/up/表.TXT"},
        {"/up", "表", "/up/表"},
    };
    for (const PathPair& c : cases)
        EXPECT_EQ(MakePathIfRelative(c.folder, c.name), c.expected) << c.name;
}

TEST(PathUtilsTest, RemoveTrailingBackslashSkipsTrailBytes)
{
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\DATA\\", "C:\\DATA"}, {"/data/", "/data"}, {"/data", "/data"},
        {"C:\\表", "C:\\表"},       {"/表/", "/表"},     {"", ""},
    };
    for (const Case& c : cases) {
        // The old text in the result shows that an empty path overwrites the output as well.
        CString result("old");
        RemoveTrailingBackslash(result, c.path);
        EXPECT_EQ(result, c.expected) << c.path;
    }
    CString same("/data/");
    // Source and result are the same string here, so the path must not be lost before it has been
    // read.
    RemoveTrailingBackslash(same, same);
    EXPECT_EQ(same, "/data");
}

// For the prefix test folder is the prefix looked for; for the equality test it is simply the
// second path.
struct CompareCase {
    const char* text;
    const char* folder;
    BOOL expected;
};

TEST(PathUtilsTest, IsPathPrefixNeedsASeparatorAfterTheFolder)
{
    // Case is ignored and "/" equals "\", but a separator must follow the folder, so neither OLDER
    // nor the folder itself lies below it. ア and ヂ differ in the second byte just as A and a do,
    // so case folding has to skip second bytes.
    const CompareCase cases[] = {
        {"c:\\old\\a.txt", "C:\\OLD", TRUE},
        {"C:\\OLDER\\a.txt", "C:\\OLD", FALSE},
        {"/Home/Q/a", "/home/q", TRUE},
        {"/home/q\\a", "/home/q", TRUE},
        {"\\home\\q/a", "/home/q", TRUE},
        {"/home/q", "/home/q", FALSE},
        {"/home", "/home/q", FALSE},
        {"/data/表\\x", "/data/表", TRUE},
        {"/ア/x", "/ヂ", FALSE},
        {"/ア/x", "/ア", TRUE},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(IsPathPrefix(c.text, c.folder), c.expected) << c.text << " / " << c.folder;
}

TEST(PathUtilsTest, ComparePathsNoCaseNeedsBothToEnd)
{
    // A separator at the end of one path only makes the two differ, whichever side has it.
    const CompareCase cases[] = {
        {"/Home/Q", "/home/q", TRUE},
        {"C:\\DATA", "c:/data", TRUE},
        {"/home/q", "/home/q/", FALSE},
        {"/home/q/", "/home/q", FALSE},
        {"/ア", "/ヂ", FALSE},
        {"/表", "/表", TRUE},
        {"", "", TRUE},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(ComparePathsNoCase(c.text, c.folder), c.expected) << c.text << " / " << c.folder;
}

TEST(PathUtilsTest, ReplacePathPrefixRewritesEveryPathInTheText)
{
    // Both folders may come with or without a separator at the end, and the separator in the text
    // is kept: "/OLD/a /old\b" becomes "/new/a /new\b". A match must start a path and be followed
    // by a separator, so a bare /old stays. An empty old folder changes nothing.
    struct Case {
        const char* text;
        const char* oldFolder;
        const char* newFolder;
        const char* expected;
    } cases[] = {
        {"c:\\old\\a.txt", "C:\\OLD\\", "D:\\NEW", "D:\\NEW\\a.txt"},
        {"C:\\OLDER\\a.txt", "C:\\OLD\\", "D:\\NEW", "C:\\OLDER\\a.txt"},
        {"/OLD/a /old\\b", "/old/", "/new/", "/new/a /new\\b"},
        {"MIME \"/old/x\",\"/Old/y\"", "/old", "/home/u/new", "MIME \"/home/u/new/x\",\"/home/u/new/y\""},
        {"/old/表/x", "/old", "/新", "/新/表/x"},
        {"/old", "/old", "/new", "/old"},
        // A folder of the same name inside an unrelated path stays.
        {"/mnt/old/x", "/old", "/new", "/mnt/old/x"},
        {"/old/x", "", "/new", "/old/x"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        ReplacePathPrefix(text, c.oldFolder, c.newFolder);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(PathUtilsTest, DiskFreeBytesOfTheDataFolder)
{
    CTestFolder folder;
    // GetDiskFreeBytes takes no argument; the test steers it through this object's data folder.
    CTestDataServiceHost app;
    app.m_strDataFolder = folder.Root().c_str();
    ULONGLONG expected = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(folder.Root().c_str(), &expected, nullptr, nullptr));
    const double free = GetDiskFreeBytes();
    EXPECT_GT(free, 0.0);
    // Other programs write meanwhile; the value is the same file system's.
    EXPECT_NEAR(free, double(expected), 256.0 * 1048576);

    // A missing folder gives 0.0, the same value as a full disk.
    app.m_strDataFolder = folder.Path("missing/folder").c_str();
    EXPECT_EQ(GetDiskFreeBytes(), 0.0);
}

} // namespace

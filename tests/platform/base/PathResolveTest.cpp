// Program paths (CP932, either separator, any ASCII case) against a case-sensitive disk.
#include "platform/base/PathResolve.h"

#include "platform/base/CFile.h"
#include "tests/support/TestFolder.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

class PathResolveTest : public testing::Test {
protected:
    // Creates a file or (with a trailing "/") a folder under the root; name is the disk's UTF-8.
    void Make(const std::string& name)
    {
        if (name.back() == '/')
            ASSERT_TRUE(m_folder.MakeFolder(name, 0777)) << name;
        else
            m_folder.Write(name, "");
    }

    CTestFolder m_folder;
    std::string m_root = m_folder.Root();
};

TEST(PathResolveTextTest, SeparatorsTurnIntoSlashesButTrailBytesStay)
{
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"a\\b/c\\", "a/b/c/"},  {"表\\ソ", "表/ソ"}, // 95 5C and 83 5C keep their trail byte
        {"\\\\x", "//x"},        {"\x95", "\x95"},    // a lead byte at the end is left alone
        {"\x95\\\\", "\x95\\/"},                      // ... but a lead byte swallows the byte after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeSeparators(c.path), c.expected) << c.path;
    EXPECT_EQ(PathFileName("dir\\sub/表"), "表");
    EXPECT_EQ(PathFileName("ソ"), "ソ");
    EXPECT_EQ(PathFileName("dir/"), "");
    EXPECT_TRUE(EqualsNoCaseAscii("Setting.DAT", "SETTING.dat"));
    EXPECT_FALSE(EqualsNoCaseAscii(U8(u8"Ａ"), U8(u8"ａ"))); // only ASCII letters fold
}

TEST_F(PathResolveTest, ComponentsMatchIgnoringAsciiCase)
{
    Make("Mail/");
    Make("Mail/MAIL.MIX");
    Make("Mail/sub/");
    Make("Mail/sub/x.txt");
    Make(U8(u8"表/"));
    Make(U8(u8"表/Data.TXT"));
    Make(U8(u8"ア.txt")); // 83 41 in CP932: a trail byte that looks like "A"
    Make("dup.txt");
    Make("DUP.TXT");
    Make("Dup.Txt");
    struct Case {
        std::string path; // CP932, relative to the root
        std::string expected;
    } cases[] = {
        {"MAIL/MAIL.MIX", "Mail/MAIL.MIX"},
        {"mail\\mail.mix", "Mail/MAIL.MIX"},
        {"MAIL\\SUB\\X.TXT", "Mail/sub/x.txt"},
        {"Mail/./Sub/../sub//X.txt", "Mail/sub/x.txt"}, // folded before the look-up
        {"表\\data.txt", U8(u8"表/Data.TXT")},
        {"ャ.txt", U8(u8"ャ.txt")}, // 83 61 is no lower-case "ア"
        {"dup.txt", "dup.txt"},     // an exact spelling wins
        {"Dup.Txt", "Dup.Txt"},
        {"dUP.txt", "DUP.TXT"},                             // else the first in byte order
        {"mail/new.dat", "Mail/new.dat"},                   // a missing name keeps its spelling
        {"mail/NoSuch/Sub/X.TXT", "Mail/NoSuch/Sub/X.TXT"}, // ... and so does everything below it
        {"MAIL/", "Mail/"},
        {"mail/mail.mix/x", "Mail/MAIL.MIX/x"}, // a file is no folder: the rest stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(m_root + "/" + c.path), m_root + "/" + c.expected) << c.path;
}

TEST_F(PathResolveTest, RelativePathsResolveAgainstTheCurrentFolder)
{
    Make("Data/");
    Make("Data/SETTING.DAT");
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(m_root.c_str()), 0);
    EXPECT_EQ(ResolvePath("data\\setting.dat"), "Data/SETTING.DAT");
    EXPECT_EQ(ResolvePath("."), ".");
    EXPECT_EQ(ResolvePath("data/../DATA"), "Data");
    EXPECT_EQ(ResolvePath("../x"), "../x");
    EXPECT_EQ(ResolvePath(""), "");
    EXPECT_EQ(FullPath("data\\.\\Setting.dat"), m_root + "/data/Setting.dat"); // the program's spelling
    EXPECT_EQ(FullPath("a/../../b"), std::filesystem::path(m_root).parent_path().string() + "/b");
    EXPECT_EQ(::chdir(saved), 0);
    std::free(saved);
    EXPECT_EQ(FullPath("/x/y/../z/"), "/x/z");
    EXPECT_EQ(FullPath("\\..\\.."), "/");
}

TEST_F(PathResolveTest, StatusAndErrorCodes)
{
    Make("dir/");
    Make("dir/file");
    FileStat st;
    ASSERT_TRUE(StatSystemPath(m_root + "/dir", st));
    EXPECT_TRUE(st.isDirectory);
    ASSERT_TRUE(StatSystemPath(m_root + "/dir/file", st));
    EXPECT_FALSE(st.isDirectory);
    EXPECT_FALSE(st.readOnly);
    EXPECT_EQ(st.size, 0);
    ASSERT_EQ(::chmod((m_root + "/dir/file").c_str(), 0444), 0);
    ASSERT_TRUE(StatSystemPath(m_root + "/dir/file", st));
    EXPECT_TRUE(st.readOnly);
    EXPECT_FALSE(StatSystemPath(m_root + "/none", st));

    EXPECT_EQ(Win32ErrorFromErrno(ENOENT, m_root + "/dir/none"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Win32ErrorFromErrno(ENOENT, m_root + "/none/none"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(Win32ErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Win32ErrorFromErrno(EEXIST), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(Win32ErrorFromErrno(EIO), DWORD(EIO) + 0x20000000);
}

} // namespace

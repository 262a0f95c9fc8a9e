// Directory search as Win32 matches it: wildcards, ASCII case ignored, names in CP932.
#include "platform/base/FindFile.h"

#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Plain literals in these tests hold CP932 bytes, so a name that has to be UTF-8 is written as a
// u8 literal and passed through here.
const char* U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

TEST(FindFileTest, PatternMatching)
{
    // The pattern has to cover the whole name: "*.DAT" refuses "MAIL.DAT.BAK" because text is left
    // over. "?" takes exactly one character, so "?.DAT" refuses ".DAT". For "a*b*c" against
    // "aXbYbZc" the first star can take "X" and the second "YbZ"; without the final "c" no
    // division fits.
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "A.DAT", true},
        {"*.*", ".", true},
        {"*", "A.DAT", true},
        {"*", "", true},
        {"?.DAT", "A.DAT", true},
        {"?.DAT", "AB.DAT", false},
        {"?.DAT", ".DAT", false},
        {"*.dat", "MAIL.DAT", true},
        {"*.DAT", "MAIL.DAT.BAK", false},
        {"*.DAT", "MAILDAT", false},
        {"M*L.*", "MAIL", true}, // ".*" at the end also takes no extension at all
        {"M*L.*", "MAIL.MIX", true},
        {"M*L.*", "MAILX", false},
        {"A.*", "AB", false},
        {"a*b*c", "aXbYbZc", true}, // backtracking over several stars
        {"a*b*c", "aXbYbZ", false},
        {"ROOM*.DAT", "room12.dat", true},
        {"?", "表", true}, // a double-byte character is one character
        {"??", "表", false},
        {"表*", "表示.TXT", true},
        {"*示.TXT", "表示.txt", true},
        {"\x83\x41", "\x83\x61", false}, // "ア" is no "a"-folded twin of 83 61
        {"*\\", "\x95\\", false},        // the trail byte 5C of "表" is no backslash
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFindPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

class FindFileFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("Mail", 0777));
        // The names mix upper and lower case so that the patterns can differ from them. Every file
        // is five bytes long, which the size check in FindDataDescribesTheEntry relies on.
        for (const char* name : {"Mail/A.DAT", "Mail/ab.dat", "Mail/README", U8(u8"Mail/表示.txt")})
            m_folder.Write(name, "12345");
        ASSERT_TRUE(m_folder.MakeFolder("Mail/Sub", 0777));
    }

    // Every name the search returns, in its order; empty when FindFirstFile fails.
    std::vector<std::string> List(const std::string& pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFile has already filled in the first entry, so it is taken before FindNextFile
        // is asked for another.
        do
            names.push_back(data.cFileName);
        while (FindNextFile(find, &data));
        // A false result from FindNextFile can mean the end or a failure, and only the last error
        // tells which. It is read before FindClose so that no other call comes between.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    CTestFolder m_folder;
    // Members are initialised in the order of declaration, so this one must stay below m_folder.
    std::string m_root = m_folder.Root();
};

TEST_F(FindFileFolderTest, ListsMatchingEntriesInCp932)
{
    using Names = std::vector<std::string>;
    // The order counts too, since whole vectors are compared. It ignores case: "ab.dat" comes
    // before "README", although by byte value 'R' (0x52) would precede 'a' (0x61). Names come back
    // as spelled on disk, whatever the case of the pattern.
    struct Case {
        const char* pattern;
        Names expected;
    } cases[] = {
        {"/MAIL/*.*", {".", "..", "A.DAT", "ab.dat", "README", "Sub", "表示.txt"}},
        {"\\mail\\*.DAT", {"A.DAT", "ab.dat"}},
        {"/Mail/?.dat", {"A.DAT"}},
        {"/mail/表*", {"表示.txt"}},
        {"/mail/readme", {"README"}},
        {"/mail/SUB", {"Sub"}},
        {"/mail/sub/*", {".", ".."}},
        {"/mail/*.none", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(m_root + c.pattern), c.expected) << c.pattern;
}

TEST_F(FindFileFolderTest, FindDataDescribesTheEntry)
{
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((m_root + "/mail/a.dat").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "A.DAT");
    EXPECT_STREQ(data.cAlternateFileName, "");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    struct stat st;
    ASSERT_EQ(::stat((m_root + "/Mail/A.DAT").c_str(), &st), 0);
    // The file time is a 64-bit count of 100 ns ticks since 1601, split into two halves. Dividing
    // by 10000000 gives seconds, and subtracting the 11644473600 seconds between 1601 and 1970
    // gives Unix time.
    std::uint64_t ticks =
        (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(ticks / 10000000 - 11644473600ULL, std::uint64_t(st.st_mtime));
    // A pattern without wildcards names one entry, so there is no second one.
    EXPECT_FALSE(FindNextFile(find, &data));
    EXPECT_TRUE(FindClose(find));

    find = FindFirstFile((m_root + "/MAIL/sub").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFileFolderTest, FailuresSayWhy)
{
    WIN32_FIND_DATA data;
    // Here the folder exists and nothing in it matches; below, the folder itself is missing, which
    // is a different error.
    EXPECT_EQ(FindFirstFile((m_root + "/Mail/*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile((m_root + "/NoSuch/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // With nothing after the last separator there is no name to search for, so the call fails even
    // though the folder exists.
    EXPECT_EQ(FindFirstFile((m_root + "/Mail/").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FindFileFolderTest, RelativePatternsSearchTheCurrentFolder)
{
    // With a null buffer getcwd allocates one, which is freed at the end. The current folder
    // belongs to the whole process and is put back so that later tests are not affected.
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir((m_root + "/Mail").c_str()), 0);
    EXPECT_EQ(List("*.dat"), (std::vector<std::string>{"A.DAT", "ab.dat"}));
    EXPECT_EQ(List("..\\mail\\R*"), (std::vector<std::string>{"README"}));
    EXPECT_EQ(::chdir(saved), 0);
    std::free(saved);
}

TEST_F(FindFileFolderTest, EntriesRemovedDuringTheSearchAreSkipped)
{
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((m_root + "/Mail/*.dat").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "A.DAT");
    // The search is already open and ab.dat would have been its next match.
    ASSERT_EQ(::unlink((m_root + "/Mail/ab.dat").c_str()), 0);
    EXPECT_FALSE(FindNextFile(find, &data));
    EXPECT_TRUE(FindClose(find));
}

} // namespace

TEST_F(FindFileFolderTest, AttributeDataGivesSizesBeyond4GBWithoutASearch)
{
    // The size needs more than 32 bits: 0x123456789 splits into a high part of 1 and a low part of
    // 0x23456789.
    ASSERT_EQ(::truncate((m_root + "/Mail/A.DAT").c_str(), 0x123456789LL), 0); // sparse
    // The star is part of this file's name, and the query below must take it literally and not as
    // a wildcard.
    m_folder.Write("Mail/a*b", "123");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesEx((m_root + "\\mail\\a.dat").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 0x23456789u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(GetFileAttributesEx((m_root + "/Mail/a*b").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_FALSE(GetFileAttributesEx((m_root + "/Mail/none").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

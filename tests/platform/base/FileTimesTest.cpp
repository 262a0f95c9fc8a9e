// A file's times set by path, and two paths told to be one file or two.
#include "platform/base/FileTimes.h"
#include "platform/base/CFile.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Asks the system directly, so the result does not depend on the platform layer under test. The
// path must therefore be spelled as it is on disk. When stat fails the test is marked as failed
// and the zeroed structure gives 0.
time_t ModifiedTime(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mtime;
}

time_t AccessedTime(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_atime;
}

TEST(FileTimesTest, LastWriteTimeIsSetThroughTheProgramsSpelling)
{
    CTestFolder folder;
    folder.Write("NEW.NE$", "x");
    const CTime stamp(2024, 3, 5, 10, 20, 30);
    // The program's spelling: another case, "\" as the separator.
    const std::string path = folder.Root() + "\\new.ne$";
    EXPECT_TRUE(SetFileTime(path.c_str(), &stamp, nullptr, &stamp));
    EXPECT_EQ(ModifiedTime(folder.Path("NEW.NE$")), time_t(stamp.GetTime()));
    // Reads the time a second way, through CFile, to see that both sides convert it alike.
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(folder.Path("NEW.NE$").c_str(), status));
    EXPECT_EQ(status.m_mtime, stamp);
}

TEST(FileTimesTest, NullTimesAreLeftAlone)
{
    CTestFolder folder;
    folder.Write("A.TXT", "x");
    // The two times differ, so an access time that was kept can be told from one overwritten by
    // the second call.
    const CTime first(2020, 1, 2, 3, 4, 5);
    const CTime second(2021, 6, 7, 8, 9, 10);
    ASSERT_TRUE(SetFileTime(folder.Path("A.TXT").c_str(), nullptr, &first, &first));
    EXPECT_TRUE(SetFileTime(folder.Path("A.TXT").c_str(), nullptr, nullptr, &second));
    EXPECT_EQ(AccessedTime(folder.Path("A.TXT")), time_t(first.GetTime()));
    EXPECT_EQ(ModifiedTime(folder.Path("A.TXT")), time_t(second.GetTime()));
}

TEST(FileTimesTest, MissingFileFails)
{
    CTestFolder folder;
    const CTime stamp(2024, 3, 5, 10, 20, 30);
    // A missing file in an existing folder and a missing folder must give different errors, as
    // callers can tell them apart only through GetLastError.
    EXPECT_FALSE(SetFileTime(folder.Path("NONE.TXT").c_str(), &stamp, nullptr, &stamp));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetFileTime(folder.Path("NOFOLDER/NONE.TXT").c_str(), &stamp, nullptr, &stamp));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FileTimesTest, SameFileThroughCaseLinksAndDots)
{
    CTestFolder folder;
    folder.Write("WHATSNEW.OUT", "x");
    // It has the same content as WHATSNEW.OUT, so a comparison by content or size would wrongly
    // call the two files one.
    folder.Write("OTHER.OUT", "x");
    // The folder has to exist for the path through SUB/.. to resolve.
    ASSERT_EQ(mkdir(folder.Path("SUB").c_str(), 0755), 0);
    ASSERT_EQ(symlink(folder.Path("WHATSNEW.OUT").c_str(), folder.Path("LINK.OUT").c_str()), 0);
    const std::string journal = folder.Path("WHATSNEW.OUT");
    struct Case {
        std::string other;
        BOOL same;
    } cases[] = {
        {folder.Root() + "\\whatsnew.out", TRUE},
        {folder.Root() + "/SUB/../WHATSNEW.OUT", TRUE},
        {folder.Path("LINK.OUT"), TRUE},
        {folder.Path("OTHER.OUT"), FALSE},
        {folder.Path("MISSING.OUT"), FALSE},
    };
    // A path that leads to no file counts as a different file and not as an error.
    for (const Case& c : cases)
        EXPECT_EQ(IsSameFile(journal.c_str(), c.other.c_str()), c.same) << c.other;
}

} // namespace

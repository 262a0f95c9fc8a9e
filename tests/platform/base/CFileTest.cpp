// CFile on descriptors and the Win32 file functions, with the program's path spellings.
#include "platform/base/CFile.h"

#include "tests/support/TestFolder.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Program paths here are CP932 and names on the disk are UTF-8, so the same Japanese name has
// different bytes on each side. A u8 literal gives the disk's bytes whatever the encoding of plain
// literals; the cast changes just the pointer type, since C++20's char8_t does not convert to char
// by itself.
const char* U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Each test drives CFile with paths from P and sets up or checks the result with the helpers that
// go round the layer, so an error in the path mapping cannot hide itself by acting on both sides.
// GoogleTest builds a new fixture object for each test, and with it a new m_folder.
class CFileTest : public testing::Test {
protected:
    // The program's path of a name under the root (CP932, any separators).
    std::string P(const std::string& name) const { return m_folder.Path(name); }

    // Disk access that bypasses the layer; names are UTF-8.
    void WriteDisk(const std::string& name, const std::string& bytes) { m_folder.Write(name, bytes); }
    // A missing file gives a marker instead of "", which is what an empty file gives; OpenFlags
    // needs to tell the two apart.
    std::string ReadDisk(const std::string& name)
    {
        return m_folder.Exists(name) ? m_folder.Read(name) : "<missing>";
    }
    // ASSERT_TRUE leaves just this helper when it fails: the failure is recorded, but the calling
    // test runs on.
    void MakeFolder(const std::string& name) { ASSERT_TRUE(m_folder.MakeFolder(name, 0777)) << name; }
    // The names in a folder of the disk, sorted.
    std::string ListDisk(const std::string& name = "")
    {
        std::string out;
        // The blank goes in front of each name but the first, so an empty folder gives "" and two
        // files give "b.txt c.txt".
        for (const std::string& n : m_folder.Names(name))
            out += (out.empty() ? "" : " ") + n;
        return out;
    }

    CTestFolder m_folder;
    // Members are initialised in the order of their declaration, so m_folder has to stay above
    // this line for Root() to be called on a finished object.
    std::string m_root = m_folder.Root();
};

TEST_F(CFileTest, OpensThroughEverySpellingOfThePath)
{
    MakeFolder("sub");
    WriteDisk("sub/file.txt", "content");
    MakeFolder(U8(u8"表"));
    WriteDisk(U8(u8"表/ソ.TXT"), "kanji");
    // The Japanese names test the splitting of paths: "表" is 95 5C and "ソ" is 83 5C, so "表\ソ.txt"
    // holds three 5C bytes of which one is a separator. Splitting byte by byte would cut both
    // names in half. The other rows vary letter case, separators and "..".
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"sub/file.txt", "content"},           {"Sub\\File.TXT", "content"}, {"SUB/FILE.TXT", "content"},
        {"sub\\..\\SUB\\file.txt", "content"}, {"表\\ソ.txt", "kanji"},      {"表/ソ.TxT", "kanji"},
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.Open(P(c.path).c_str(), CFile::modeRead | CFile::shareDenyNone)) << c.path;
        // The longest content has 7 bytes, so the zeros left in the 16-byte buffer terminate the
        // string compared below.
        char buffer[16] = {};
        // More is asked for than the file holds, and Read answers with the count it got: 7 for
        // "content", 5 for "kanji".
        EXPECT_EQ(file.Read(buffer, sizeof buffer), std::strlen(c.expected));
        EXPECT_STREQ(buffer, c.expected) << c.path;
        file.Close();
    }
}

TEST_F(CFileTest, CreatingANameThatExistsInAnotherCaseReusesTheFile)
{
    WriteDisk("SETTING.DAT", "old contents");
    {
        // modeCreate without modeNoTruncate empties the file it finds; otherwise the three bytes
        // would leave "new contents". The block ends the object's life, which closes the file
        // before the disk is looked at.
        CFile file(P("setting.dat").c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("new", 3);
    }
    EXPECT_EQ(ListDisk(), "SETTING.DAT");
    EXPECT_EQ(ReadDisk("SETTING.DAT"), "new");

    // A missing name keeps the program's spelling, Japanese included.
    MakeFolder("Mail");
    // The folder part is matched to the existing "Mail" whatever its case, while the last name,
    // which does not exist yet, is created as spelled. Both files are still open when the folder
    // is listed, so opening alone must create them.
    CFile file(P("MAIL\\New.Mix").c_str(), CFile::modeCreate | CFile::modeWrite);
    CFile kanji(P("mail\\表示.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(ListDisk("Mail"), std::string("New.Mix ") + U8(u8"表示.txt"));
    // The object keeps the caller's spelling in CP932, although the name on the disk is UTF-8.
    EXPECT_STREQ(kanji.GetFileName(), "表示.txt");
    // The path keeps the caller's "MAIL" and not the disk's "Mail", but the backslash has become
    // "/".
    EXPECT_STREQ(file.GetFilePath(), (m_root + "/MAIL/New.Mix").c_str());
}

TEST_F(CFileTest, OpenFlags)
{
    struct Case {
        const char* name;
        UINT flags;
        bool opens;
        const char* after; // the file's bytes after opening
    } cases[] = {
        {"data", CFile::modeRead, true, "0123456789"},
        {"data", CFile::modeReadWrite | CFile::shareExclusive, true, "0123456789"},
        {"data", CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate, true, "0123456789"},
        {"DATA", CFile::modeWrite | CFile::modeCreate, true, ""},
        {"none", CFile::modeRead, false, "<missing>"},
        {"none", CFile::modeWrite, false, "<missing>"},
        {"made", CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate, true, ""},
    };
    for (const Case& c : cases) {
        // Written anew for every row because the "DATA" row empties it. "none" and "made" are not
        // touched here, so the first stays missing and the second comes into being through the
        // last row's modeCreate.
        WriteDisk("data", "0123456789");
        CFile file;
        CFileException error;
        EXPECT_EQ(file.Open(P(c.name).c_str(), c.flags, &error), BOOL(c.opens)) << c.name << " " << c.flags;
        EXPECT_EQ(file.IsOpen(), BOOL(c.opens));
        // ReadDisk wants the name as it is on the disk, so the "DATA" row looks at "data". The
        // std::string makes this a comparison of text; two char pointers would compare addresses.
        // The file is still open, so truncation has to happen in Open itself.
        EXPECT_EQ(ReadDisk(c.name == std::string("DATA") ? "data" : c.name), c.after) << c.name;
    }
    // Descriptors are not inherited by programs the process starts.
    CFile file(P("data").c_str(), CFile::modeRead | CFile::modeNoInherit);
    // m_hFile is a plain descriptor, so fcntl can read its flags; FD_CLOEXEC is the one that makes
    // exec close it.
    EXPECT_NE(::fcntl(file.m_hFile, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(CFileTest, FailedOpensReportTheCause)
{
    MakeFolder("dir");
    // A missing file and a missing folder both give ENOENT, and only the last error separates
    // them: file not found against path not found. The "dir" rows need a check of their own in the
    // layer, because POSIX open accepts a directory for reading and refuses it just for writing.
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        int osError;
        DWORD lastError;
    } cases[] = {
        {"none.dat", CFile::modeRead, CFileException::fileNotFound, ENOENT, ERROR_FILE_NOT_FOUND},
        {"nosuch\\x.dat", CFile::modeCreate | CFile::modeWrite, CFileException::OsErrorToException(ENOENT),
         ENOENT, ERROR_PATH_NOT_FOUND},
        {"dir", CFile::modeRead, CFileException::accessDenied, EISDIR, ERROR_ACCESS_DENIED},
        {"dir", CFile::modeReadWrite, CFileException::accessDenied, EISDIR, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(P(c.path).c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, c.osError) << c.path;
        EXPECT_STREQ(error.m_strFileName, P(c.path).c_str());
        // Read after the other checks, so Open must leave the code in place and P and the
        // comparisons above must not disturb it.
        EXPECT_EQ(GetLastError(), c.lastError) << c.path;
    }
    // A constructor has no result to return, so the same failure arrives as an exception with the
    // same cause and errno.
    try {
        CFile file(P("none.dat").c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ENOENT);
    }
}

TEST_F(CFileTest, ReadWriteSeekAndLength)
{
    CFile file(P("f").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetLength(), 11u);
    // Relative to the position after the write: 11 - 5 = 6, the "w" of "world".
    EXPECT_EQ(file.Seek(-5, CFile::current), 6);
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u); // fewer bytes only at the end
    EXPECT_STREQ(buffer, "world");
    // Reading at the end is not an error: it gives 0 and does not throw.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2);
    EXPECT_EQ(file.Seek(-1, CFile::end), 10);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 11u);
    // The position moves to the new end, as the class library's SetLength does.
    file.SetLength(4);
    EXPECT_EQ(file.GetPosition(), 4u);
    // Lands at position 4 and makes the file "hell!", 5 bytes long; growing it to 8 then adds
    // three zero bytes.
    file.Write("!", 1);
    file.SetLength(8);
    EXPECT_EQ(file.GetLength(), 8u);
    file.Flush();
    // The length is passed because the literal contains zero bytes, at which a plain conversion
    // would stop.
    EXPECT_EQ(ReadDisk("f"), std::string("hell!\0\0\0", 8));
    // A target in front of the file's start raises instead of being clamped to 0.
    EXPECT_THROW(file.Seek(-100, CFile::begin), CFileException);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    file.Close(); // closing again does nothing
    // Abort on a closed file must be as harmless as Close; an exception here would fail the test.
    file.Abort();
}

TEST_F(CFileTest, ReadingAndWritingAgainstTheAccessRaise)
{
    WriteDisk("f", "abc");
    CFile reader(P("f").c_str(), CFile::modeRead);
    // The refusal comes from the descriptor's access mode, which write reports as EBADF. The
    // exception also names the file, in the spelling it was opened with.
    try {
        reader.Write("x", 1);
        FAIL() << "wrote to a read-only handle";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_lOsError, EBADF);
        EXPECT_STREQ(e.m_strFileName, P("f").c_str());
    }
    CFile writer(P("f").c_str(), CFile::modeWrite);
    char buffer[4];
    EXPECT_THROW(writer.Read(buffer, sizeof buffer), CFileException);
    // modeWrite without modeCreate does not truncate, so the bytes outlive the opening of writer
    // as well as the refused write.
    EXPECT_EQ(ReadDisk("f"), "abc");
}

TEST_F(CFileTest, FullDiskRaisesDiskFull)
{
    // /dev/full is a Linux device that can be opened for writing but answers each write with
    // ENOSPC; systems without it skip the test.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    CFile full("/dev/full", CFile::modeWrite);
    try {
        // CFile hands the bytes on at once, so the error comes out of Write. CStdioFile buffers,
        // and its test expects the same error from Close.
        full.Write("x", 1);
        FAIL() << "wrote to /dev/full";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_lOsError, ENOSPC);
    }
}

// Both handles belong to one process. Classic POSIX record locks are owned by the process and
// would not conflict here, so the locks have to belong to the open file.
TEST_F(CFileTest, LocksConflictBetweenHandles)
{
    WriteDisk("f", "0123456789");
    CFile a(P("f").c_str(), CFile::modeReadWrite);
    CFile b(P("f").c_str(), CFile::modeReadWrite);
    a.LockRange(0, 4);
    try {
        // The arguments are position and count: a holds bytes 0 to 3 and this asks for 2 to 5, so
        // they overlap in 2 and 3.
        b.LockRange(2, 4);
        FAIL() << "took a locked range";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::lockViolation);
    }
    // Bytes 4 to 7 touch a's range without overlapping it, so b gets them while a still holds its
    // lock.
    b.LockRange(4, 4);
    a.UnlockRange(0, 4);
    b.LockRange(0, 4);
}

TEST_F(CFileTest, Status)
{
    WriteDisk("Data.TXT", "12345");
    MakeFolder("Dir");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(P("data.txt").c_str(), status));
    EXPECT_EQ(status.m_size, 5);
    EXPECT_EQ(status.m_attribute, CFile::normal);
    EXPECT_STREQ(status.m_szFullName, P("data.txt").c_str()); // the program's spelling, made absolute
    struct stat st;
    // stat goes straight to the disk, so this path needs the exact case, unlike the one given to
    // GetStatus.
    ASSERT_EQ(::stat(P("Data.TXT").c_str(), &st), 0);
    EXPECT_EQ(status.m_mtime.GetTime(), st.st_mtime);
    EXPECT_EQ(status.m_atime.GetTime(), st.st_atime);

    // A trailing separator is accepted and does not appear in the full name, which otherwise keeps
    // the caller's "DIR".
    ASSERT_TRUE(CFile::GetStatus(P("DIR\\").c_str(), status));
    EXPECT_EQ(status.m_attribute & CFile::directory, CFile::directory);
    EXPECT_STREQ(status.m_szFullName, P("DIR").c_str());
    EXPECT_FALSE(CFile::GetStatus(P("none").c_str(), status));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A name of 300 bytes is longer than common file systems allow (255); the answer is FALSE, not
    // an exception.
    EXPECT_FALSE(CFile::GetStatus((std::string("/") + std::string(300, 'x')).c_str(), status));

    // Without any write permission bit the file counts as read-only, and the attribute is then
    // exactly that value.
    ASSERT_EQ(::chmod(P("Data.TXT").c_str(), 0444), 0);
    ASSERT_TRUE(CFile::GetStatus(P("DATA.txt").c_str(), status));
    EXPECT_EQ(status.m_attribute, CFile::readOnly);

    // Relative names are taken from the current folder; the open file knows its full path.
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(m_root.c_str()), 0);
    // "dir/.." cancels out in the full name, and the last part keeps the spelling given here.
    ASSERT_TRUE(CFile::GetStatus("dir/../Data.txt", status));
    EXPECT_STREQ(status.m_szFullName, P("Data.txt").c_str());
    CFile file("./data.txt", CFile::modeRead);
    // Leaving the folder before asking the open file shows that its full path was fixed when it
    // was opened; worked out now, "./data.txt" would point into another folder.
    EXPECT_EQ(::chdir(saved), 0);
    std::free(saved);
    CFileStatus open;
    ASSERT_TRUE(file.GetStatus(open));
    EXPECT_EQ(open.m_size, 5);
    EXPECT_STREQ(open.m_szFullName, P("data.txt").c_str());
    EXPECT_EQ(open.m_mtime, status.m_mtime);
}

TEST_F(CFileTest, RenameAndRemove)
{
    WriteDisk("a.txt", "a");
    WriteDisk("b.txt", "b");
    // The old name is found in any case, the new one is stored as spelled.
    CFile::Rename(P("A.TXT").c_str(), P("c.txt").c_str());
    EXPECT_EQ(ListDisk(), "b.txt c.txt");
    // As Win32's MoveFile, a rename never replaces a file.
    try {
        // "B.TXT" collides with "b.txt" by the case-blind match. POSIX rename would not see that,
        // and it replaces an existing target silently, so the layer must look for one first.
        CFile::Rename(P("c.txt").c_str(), P("B.TXT").c_str());
        FAIL() << "renamed over a file";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_lOsError, EEXIST);
        // Of the two names, the exception carries the old one.
        EXPECT_STREQ(e.m_strFileName, P("c.txt").c_str());
    }
    EXPECT_EQ(ReadDisk("b.txt"), "b");
    // A new spelling of the same name changes the name on disk.
    CFile::Rename(P("c.txt").c_str(), P("C.Txt").c_str());
    // The names sort by byte value, so the capital "C" comes before "b".
    EXPECT_EQ(ListDisk(), "C.Txt b.txt");
    // The file already bears this name: renaming succeeds and changes nothing.
    CFile::Rename(P("c.txt").c_str(), P("C.Txt").c_str());
    EXPECT_EQ(ListDisk(), "C.Txt b.txt");

    CFile::Remove(P("C.TXT").c_str());
    EXPECT_EQ(ListDisk(), "b.txt");
    try {
        CFile::Remove(P("c.txt").c_str());
        FAIL() << "removed a missing file";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ENOENT);
    }
    EXPECT_THROW(CFile::Rename(P("none").c_str(), P("other").c_str()), CFileException);
}

// One scenario, step by step: each call's result and, when it fails, the Win32 code it leaves.
TEST_F(CFileTest, Win32FileFunctions)
{
    WriteDisk("Src.dat", "source");
    // The order matters, since each step works on what the earlier ones left: the copy exists
    // before it is copied over, and the folder can go only after both files in it are deleted. The
    // lambdas run in the loop below, not while the table is built. An existing target gives
    // ERROR_FILE_EXISTS from CopyFile but ERROR_ALREADY_EXISTS from MoveFile.
    struct Step {
        const char* what;
        std::function<BOOL()> call;
        DWORD lastError; // 0: the call succeeds
    } steps[] = {
        {"create folder", [&] { return CreateDirectory(P("Folder").c_str()); }, 0},
        {"create it again", [&] { return CreateDirectory(P("FOLDER").c_str()); }, ERROR_ALREADY_EXISTS},
        {"create in a missing folder", [&] { return CreateDirectory(P("none\\x").c_str()); },
         ERROR_PATH_NOT_FOUND},
        {"copy", [&] { return CopyFile(P("src.dat").c_str(), P("folder\\Copy.dat").c_str(), TRUE); }, 0},
        {"copy, fail if exists",
         [&] { return CopyFile(P("SRC.DAT").c_str(), P("FOLDER/copy.DAT").c_str(), TRUE); },
         ERROR_FILE_EXISTS},
        {"copy over", [&] { return CopyFile(P("SRC.DAT").c_str(), P("FOLDER/copy.DAT").c_str(), FALSE); }, 0},
        {"copy onto itself", [&] { return CopyFile(P("src.dat").c_str(), P("SRC.dat").c_str(), FALSE); },
         ERROR_SHARING_VIOLATION},
        {"copy a missing file", [&] { return CopyFile(P("none").c_str(), P("x").c_str(), FALSE); },
         ERROR_FILE_NOT_FOUND},
        {"move onto a file", [&] { return MoveFile(P("src.dat").c_str(), P("folder/copy.dat").c_str()); },
         ERROR_ALREADY_EXISTS},
        {"move", [&] { return MoveFile(P("src.dat").c_str(), P("folder/Moved.dat").c_str()); }, 0},
        {"remove a full folder", [&] { return RemoveDirectory(P("folder").c_str()); }, ERROR_DIR_NOT_EMPTY},
        {"delete", [&] { return DeleteFile(P("folder/copy.dat").c_str()); }, 0},
        {"delete again", [&] { return DeleteFile(P("folder/copy.dat").c_str()); }, ERROR_FILE_NOT_FOUND},
        {"delete in a missing folder", [&] { return DeleteFile(P("nofolder/copy.dat").c_str()); },
         ERROR_PATH_NOT_FOUND},
        {"delete a folder", [&] { return DeleteFile(P("folder").c_str()); }, ERROR_ACCESS_DENIED},
        {"set a missing current folder", [&] { return SetCurrentDirectory(P("none").c_str()); },
         ERROR_FILE_NOT_FOUND},
        {"delete the moved file", [&] { return DeleteFile(P("FOLDER/MOVED.DAT").c_str()); }, 0},
        {"remove the folder", [&] { return RemoveDirectory(P("folder").c_str()); }, 0},
        {"remove it again", [&] { return RemoveDirectory(P("folder").c_str()); }, ERROR_FILE_NOT_FOUND},
    };
    for (const Step& step : steps) {
        // Cleared so that a code left by an earlier step cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(step.call(), BOOL(step.lastError == 0)) << step.what;
        if (step.lastError != 0) {
            EXPECT_EQ(GetLastError(), step.lastError) << step.what;
        }
    }
    // "Src.dat" was moved into the folder and deleted there, and the folder was removed, so
    // nothing remains.
    EXPECT_EQ(ListDisk(), "");
    EXPECT_EQ(GetFileAttributes(P("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(CFileTest, CopyKeepsContentAndTimeOfLastWrite)
{
    // 7 is odd, so i * 7 runs through all 256 byte values, zero included, before it repeats; a
    // copy that treated the data as text would not match.
    std::string big(100000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    WriteDisk("big", big);
    // The first entry is the access time, the second the time of last write. The value lies far in
    // the past, so a copy stamped with the present could not match it.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, P("big").c_str(), times, 0), 0);
    ASSERT_TRUE(CopyFile(P("BIG").c_str(), P("copy").c_str(), FALSE));
    EXPECT_EQ(ReadDisk("copy"), big);
    struct stat st;
    ASSERT_EQ(::stat(P("copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
}

TEST_F(CFileTest, AttributesAndCurrentFolder)
{
    WriteDisk("file", "x");
    MakeFolder(U8(u8"表示"));
    EXPECT_EQ(GetFileAttributes(P("FILE").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(P("表示").c_str()), FILE_ATTRIBUTE_DIRECTORY);

    // The current folder belongs to the whole process, so it is remembered here and set back at
    // the end of the test.
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_TRUE(SetCurrentDirectory(P("表示\\").c_str()));
    const std::string expected = P("表示"); // CP932, as the program reads it
    EXPECT_EQ(GetCurrentDirectoryString(), CString(expected.c_str()));
    char buffer[_MAX_PATH];
    // On success the result is the length without the terminator; the call with a small buffer
    // below gives one more.
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), DWORD(expected.size()));
    EXPECT_STREQ(buffer, expected.c_str());
    // Too small a buffer: the size it needs, terminator included, and nothing written.
    char small[4] = "abc";
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), DWORD(expected.size() + 1));
    EXPECT_STREQ(small, "abc");
    EXPECT_TRUE(SetCurrentDirectory(".."));
    EXPECT_EQ(GetCurrentDirectoryString(), CString(m_root.c_str()));
    EXPECT_EQ(::chdir(saved), 0);
    std::free(saved);
}

} // namespace

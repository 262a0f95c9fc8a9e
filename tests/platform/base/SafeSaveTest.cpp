// Saving over a file: the new contents replace the old in one step, the old ones become the backup
// only after that, and a write, a flush or a rename that fails leaves both generations as they were.
#include "platform/base/SafeSave.h"

#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace {

class SafeSaveTest : public testing::Test {
protected:
    std::string P(const std::string& name) const { return m_folder.Path(name); }

    // Saves text over DATA.DAT through the temporary DATA.$$$ in writes of chunk bytes.
    BOOL Save(CFile& file, const std::string& text, const char* backup = "DATA.OLD", size_t chunk = 4096,
              UINT openFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)
    {
        // The string is a local because only its c_str() goes to SafeSaveFile, so it has to
        // outlive the call. A null backup stays a null pointer there and does not become an empty
        // path.
        const std::string backupPath = backup ? P(backup) : std::string();
        return SafeSaveFile(
            file, P("DATA.DAT").c_str(), P("DATA.$$$").c_str(), openFlags,
            [&] {
                // Each pass is one Write of at most chunk bytes, so 10000 bytes at 4096 go out as
                // 4096, 4096 and 1808. An empty text makes no Write at all, and the temporary file
                // is committed with whatever the open left in it.
                for (size_t at = 0; at < text.size(); at += chunk)
                    file.Write(text.data() + at, UINT(std::min(chunk, text.size() - at)));
            },
            backup ? backupPath.c_str() : nullptr, &m_error);
    }
    BOOL Save(const std::string& text, const char* backup = "DATA.OLD", size_t chunk = 4096)
    {
        CFile file;
        return Save(file, text, backup, chunk);
    }

    CTestFolder m_folder;
    CFileException m_error;
};

TEST_F(SafeSaveTest, TheNewContentsReplaceTheFileAndTheOldOnesBecomeTheBackup)
{
    m_folder.Write("DATA.DAT", "second");
    m_folder.Write("DATA.OLD", "first");
    EXPECT_TRUE(Save("third"));
    EXPECT_EQ(m_folder.Read("DATA.DAT"), "third");
    EXPECT_EQ(m_folder.Read("DATA.OLD"), "second");
    EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"DATA.DAT", "DATA.OLD"}));

    // Without a backup path the backup is left alone; a missing file is simply created.
    EXPECT_TRUE(Save("fourth", nullptr));
    // Still "second": the contents replaced by this save, "third", were dropped and not moved into
    // the backup.
    EXPECT_EQ(m_folder.Read("DATA.OLD"), "second");
    std::filesystem::remove(P("DATA.DAT"));
    EXPECT_TRUE(Save("fifth", nullptr));
    EXPECT_EQ(m_folder.Read("DATA.DAT"), "fifth");
}

TEST_F(SafeSaveTest, TheFileIsFoundIgnoringCaseAndThroughBackslashes)
{
    m_folder.MakeFolder("sub");
    m_folder.Write("sub/data.dat", "old");
    CFile file;
    EXPECT_TRUE(SafeSaveFile(
        file, (P("SUB") + "\\DATA.DAT").c_str(), (P("SUB") + "\\DATA.$$$").c_str(),
        CFile::modeCreate | CFile::modeWrite, [&] { file.Write("new", 3); },
        (P("SUB") + "\\DATA.OLD").c_str()));
    // The replaced file keeps the spelling it had on the disk, data.dat, while the backup is new
    // and takes the spelling of the call.
    EXPECT_EQ(m_folder.Names("sub"), (std::set<std::string>{"data.dat", "DATA.OLD"}));
    EXPECT_EQ(m_folder.Read("sub/data.dat"), "new");
    EXPECT_EQ(m_folder.Read("sub/DATA.OLD"), "old");
}

TEST_F(SafeSaveTest, AStreamFileInTextModeIsSavedWhole)
{
    CStdioFile file;
    const std::string path = P("DATA.DAT");
    EXPECT_TRUE(SafeSaveFile(file, path.c_str(), P("DATA.$$$").c_str(),
                             CFile::modeCreate | CFile::modeWrite | CFile::typeText,
                             [&] { file.WriteString("a\nb\n"); }));
    // Text mode turns each line feed into CR LF, so four characters become six bytes. All six must
    // have left the stream's buffer before the rename, or the new file would be cut short.
    EXPECT_EQ(m_folder.Read("DATA.DAT"), "a\r\nb\r\n");
}

TEST_F(SafeSaveTest, ATemporaryFileWrittenBeforeIsCommitted)
{
    m_folder.Write("DATA.DAT", "old");
    m_folder.Write("DATA.$$$", "written before");
    CFile file;
    // Opening without modeCreate does not truncate, and the empty text writes nothing, so the
    // bytes already in DATA.$$$ are what the save commits. With the default flags DATA.DAT would
    // end up empty.
    EXPECT_TRUE(Save(file, "", "DATA.OLD", 4096, CFile::modeWrite));
    EXPECT_EQ(m_folder.Read("DATA.DAT"), "written before");
    EXPECT_EQ(m_folder.Read("DATA.OLD"), "old");
    EXPECT_FALSE(m_folder.Exists("DATA.$$$"));
}

TEST_F(SafeSaveTest, AFailedWriteFlushOrRenameLeavesBothGenerations)
{
    const std::string big(10000, 'x'); // three writes of 4096 bytes at most
    struct Case {
        const char* what;
        // Counted from 1; 0 lets every write through, so that the save gets as far as the flush or
        // the rename.
        int failingWrite;
        BOOL failFlush;
        BOOL failRename;
        int cause;
        const char* named; // what the error names
    } cases[] = {
        {"the first write", 1, FALSE, FALSE, CFileException::diskFull, "DATA.$$$"},
        {"the third write", 3, FALSE, FALSE, CFileException::diskFull, "DATA.$$$"},
        {"the flush", 0, TRUE, FALSE, CFileException::generic, "DATA.$$$"},
        {"the rename", 0, FALSE, TRUE, CFileException::generic, "DATA.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both generations are written anew in each round, because the successful save at its end
        // leaves "next" and "current" behind.
        m_folder.Write("DATA.DAT", "current");
        m_folder.Write("DATA.OLD", "previous");
        // The faults are not passed to Save: setting them on this object is enough to reach the
        // file calls made below, and its scope ends with the round.
        CFileFaults faults;
        faults.m_nFailingWrite = c.failingWrite;
        faults.m_bFailFlush = c.failFlush;
        faults.m_bFailRename = c.failRename;
        m_error = CFileException();
        EXPECT_FALSE(Save(big));
        EXPECT_EQ(m_folder.Read("DATA.DAT"), "current");
        EXPECT_EQ(m_folder.Read("DATA.OLD"), "previous");
        EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"DATA.DAT", "DATA.OLD"}));
        EXPECT_EQ(m_error.m_cause, c.cause);
        EXPECT_EQ(m_error.m_strFileName, CString(P(c.named).c_str()));
        // Each fault fires once: the next save goes through.
        EXPECT_TRUE(Save("next"));
        EXPECT_EQ(m_folder.Read("DATA.OLD"), "current");
    }
}

TEST_F(SafeSaveTest, ATemporaryFileThatCannotBeCreatedLeavesTheFile)
{
    m_folder.Write("DATA.DAT", "current");
    // A folder of that name makes the create fail for any user, where a permission bit would not
    // stop the superuser.
    m_folder.MakeFolder("DATA.$$$");
    EXPECT_FALSE(Save("new"));
    EXPECT_EQ(m_folder.Read("DATA.DAT"), "current");
    EXPECT_EQ(m_error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(m_error.m_strFileName, CString(P("DATA.$$$").c_str()));
}

TEST_F(SafeSaveTest, AnotherExceptionReachesTheCallerAfterTheCleanUp)
{
    m_folder.Write("DATA.DAT", "current");
    CFile file;
    // The callback throws something other than a CFileException, so it must come through as itself
    // and not be turned into a FALSE result. By then four bytes have been written to the temporary
    // file.
    EXPECT_THROW(SafeSaveFile(
                     file, P("DATA.DAT").c_str(), P("DATA.$$$").c_str(), CFile::modeCreate | CFile::modeWrite,
                     [&] {
                         file.Write("part", 4);
                         AfxThrowArchiveException(CArchiveException::generic);
                     },
                     P("DATA.OLD").c_str()),
                 CArchiveException);
    EXPECT_FALSE(file.IsOpen());
    // There is no DATA.$$$ with the partial bytes, and no DATA.OLD, since the save never got as
    // far as replacing the file.
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"DATA.DAT"});
    EXPECT_EQ(m_folder.Read("DATA.DAT"), "current");
}

TEST_F(SafeSaveTest, WriteThroughMovesReachTheDiskAndTheFaultsReachMoves)
{
    m_folder.Write("A", "a");
    EXPECT_TRUE(
        MoveFileEx(P("A").c_str(), P("B").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(m_folder.Read("B"), "a");
    CFileFaults faults;
    faults.m_bFailRename = TRUE;
    EXPECT_FALSE(MoveFileEx(P("B").c_str(), P("C").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"B"});
    // The one fault was spent on the move above, so this rename succeeds although faults is still
    // in scope.
    EXPECT_TRUE(MoveFile(P("B").c_str(), P("C").c_str()));
}

} // namespace

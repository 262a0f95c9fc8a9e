// Data files: the archive written through the temporary file, the ".OLD" generation, the questions
// when a file is missing or empty, damaged archives and interrupted saves.
#include "core/DataFile.h"

#include "tests/support/TestDataServiceHost.h"
#include "tests/support/DiskFaults.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FilePermissions.h"
#include "platform/base/SafeSave.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/TestFolder.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A list of strings stored as a version word, a count and the strings.
class CDataFileTestList : public CObject {
    DECLARE_DYNCREATE(CDataFileTestList)
public:
    // The runtime class makes its objects through this constructor, so it has to stay although the
    // tests mostly pass items.
    CDataFileTestList() = default;
    explicit CDataFileTestList(std::vector<std::string> items) : m_items(std::move(items)) {}

    // Loading appends to m_items and doesn't clear it. The tests rely on that: an object that held
    // "before" shows afterwards whether anything was added to it.
    void Serialize(CArchive& ar) override
    {
        // Noted during the call because the pane shows the ready text again once the save or load
        // is over. The cast needs the host to be the one made in SetUp.
        s_paneDuringSerialize = static_cast<CTestDataServiceHost*>(GetDataServiceHost())->m_pane.str();
        if (ar.IsStoring()) {
            ar << WORD(1);
            ar.WriteCount(DWORD(m_items.size()));
            for (size_t i = 0; i < m_items.size(); ++i) {
                // Throws in place of writing the string with this index: at 1 the first string is
                // already in the archive when the error comes. -1 matches no index and turns this
                // off.
                if (int(i) == s_failAfter)
                    AfxThrowFileException(CFileException::diskFull);
                ar << CString(m_items[i].c_str());
            }
        } else {
            WORD version = 0;
            ar >> version;
            const DWORD count = ar.ReadCount();
            for (DWORD i = 0; i < count; ++i) {
                CString item;
                ar >> item;
                m_items.push_back(item.str());
            }
        }
    }

    std::vector<std::string> m_items;
    // Static, because a load may serialize an object made from the runtime class and not the one
    // the test holds. The value therefore outlives a test, and SetUp puts it back to -1.
    static inline int s_failAfter = -1;
    static inline std::string s_paneDuringSerialize;
};
IMPLEMENT_DYNCREATE(CDataFileTestList, CObject)

// A class without a runtime class of its own: its runtime class makes the base, which reads
// another layout, so it must be loaded directly.
class CDataFileTestWord : public CDataFileTestList {
public:
    // Neither version nor count: the four bytes are the value. Read by the base's Serialize, they
    // would be taken for a version and a count.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    DWORD m_value = 0;
};


// The stored form of a CDataFileTestList (strings shorter than 255 bytes).
std::string ListBytes(const std::vector<std::string>& items)
{
    // Two words with the low byte first, version 1 and the count, then a length byte before each
    // string: {"abc"} gives 01 00 01 00 03 61 62 63. The count has a single byte here, so lists
    // must stay below 256 items.
    std::string bytes{'\x01', '\x00', char(items.size()), '\x00'};
    for (const std::string& item : items)
        bytes += char(item.size()) + item;
    return bytes;
}

class DataFileTest : public ::testing::Test {
protected:
    // With the host's data folder set to the test folder, the tests can pass bare file names and
    // find the files through m_folder.
    void SetUp() override
    {
        m_app = std::make_unique<CTestDataServiceHost>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        CDataFileTestList::s_failAfter = -1;
    }
    // Ends the host while the folder and the box responder, which are members, still exist.
    void TearDown() override { m_app.reset(); }

    // The 1 stores and a 0 loads. Exceptions from Serialize pass through to the test.
    BOOL Save(const char* name, std::vector<std::string> items, UINT contentId = 0)
    {
        CDataFileTestList list(std::move(items));
        return SerializeDataFile(name, 1, &list, contentId);
    }

    CTestFolder m_folder;
    std::unique_ptr<CTestDataServiceHost> m_app;
    CMessageBoxResponder m_boxes; // no rules: any box fails the test
};

TEST_F(DataFileTest, WritesTheArchiveAndReadsItBack)
{
    EXPECT_TRUE(Save("FORUMDB.DAT", {"abc", "日本"}));
    EXPECT_EQ(m_folder.Read("FORUMDB.DAT"), ListBytes({"abc", "日本"}));
    // No backup, since there was no earlier file, and no temporary file left over.
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"FORUMDB.DAT"});

    CDataFileTestList loaded;
    EXPECT_TRUE(SerializeDataFile("FORUMDB.DAT", 0, &loaded, IDS_10166));
    EXPECT_EQ(loaded.m_items, (std::vector<std::string>{"abc", "日本"}));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(DataFileTest, KeepsOneEarlierGeneration)
{
    // The backup takes the name up to its last "." (in the name itself, not a folder).
    struct Case {
        const char* name;
        const char* backup;
    } cases[] = {
        {"TODOLST2.DAT", "TODOLST2.OLD"},
        {"A.B.DAT", "A.B.OLD"},
        {"NODOT", "NODOT.OLD"},
    };
    // The first save has nothing to back up, the second moves "first" into the backup, and the
    // third replaces that with "second". "first" is then gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Save(c.name, {"first"}));
        EXPECT_FALSE(m_folder.Exists(c.backup));
        EXPECT_TRUE(Save(c.name, {"second"}));
        EXPECT_EQ(m_folder.Read(c.backup), ListBytes({"first"}));
        EXPECT_TRUE(Save(c.name, {"third"}));
        EXPECT_EQ(m_folder.Read(c.backup), ListBytes({"second"}));
        EXPECT_EQ(m_folder.Read(c.name), ListBytes({"third"}));
    }
    // Three files with a backup for each; a leftover temporary file would raise the count.
    EXPECT_EQ(m_folder.Names().size(), 6u);
}

TEST_F(DataFileTest, AnEmptyFileDoesNotReplaceTheBackup)
{
    // An empty file holds nothing worth keeping. Moved into the backup it would wipe out the last
    // good data, so the save replaces it and leaves the backup as it was.
    m_folder.Write("DONELIST.DAT", "");
    m_folder.Write("DONELIST.OLD", ListBytes({"kept"}));
    EXPECT_TRUE(Save("DONELIST.DAT", {"new"}));
    EXPECT_EQ(m_folder.Read("DONELIST.OLD"), ListBytes({"kept"}));
    EXPECT_EQ(m_folder.Read("DONELIST.DAT"), ListBytes({"new"}));
}

TEST_F(DataFileTest, OffersTheBackupWhenTheFileIsMissingOrEmpty)
{
    const char* const kMissing = nullptr;
    // A null pointer stands for a file that isn't there and "" for one of no length. An empty
    // backup counts as none: nothing is offered, and an empty current file is then reported as
    // damaged with a plain OK box.
    struct Case {
        const char* current; // bytes, or missing
        const char* backup;
        UINT message; // 0: no box
        int answer;
        BOOL result;
        std::vector<std::string> items; // what the object holds afterwards
    } cases[] = {
        {kMissing, kMissing, 0, 0, FALSE, {"before"}},
        {kMissing, "", 0, 0, FALSE, {"before"}},
        {kMissing, "old", IDS_10186, IDYES, TRUE, {"before", "old"}},
        {kMissing, "old", IDS_10186, IDNO, FALSE, {"before"}},
        {"", "old", IDS_10188, IDYES, TRUE, {"before", "old"}},
        {"", "old", IDS_10188, IDNO, FALSE, {"before"}},
        {"", kMissing, IDS_10187, IDOK, FALSE, {"before"}},
        {"", "", IDS_10187, IDOK, FALSE, {"before"}},
        {"cur", "old", 0, 0, TRUE, {"before", "cur"}},
    };
    const std::string path = m_folder.Path("MODEM.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.current ? c.current : "<missing>") << " / "
                                          << (c.backup ? c.backup : "<missing>") << " / " << c.answer);
        // remove reports no error for a file that isn't there, so each case can start from an
        // empty pair of names.
        std::filesystem::remove(path);
        std::filesystem::remove(m_folder.Path("MODEM.OLD"));
        if (c.current)
            m_folder.Write("MODEM.DAT", *c.current ? ListBytes({c.current}) : "");
        if (c.backup)
            m_folder.Write("MODEM.OLD", *c.backup ? ListBytes({c.backup}) : "");
        // A responder of its own for each case, so the list of shown boxes starts empty and an
        // answer set for one case can't serve another.
        CMessageBoxResponder boxes;
        if (c.message)
            boxes.OnMessage(c.message, c.answer);
        CDataFileTestList list({"before"});
        EXPECT_EQ(SerializeDataFile("MODEM.DAT", 0, &list, IDS_10176), c.result);
        EXPECT_EQ(list.m_items, c.items);
        ASSERT_EQ(boxes.Shown().size(), c.message ? 1u : 0u);
        if (c.message) {
            const MessageBoxRequest& box = boxes.Shown()[0];
            EXPECT_EQ(box.helpId, c.message);
            // The mask keeps the button bits of the box type and drops the icon bits, which this
            // check leaves open.
            EXPECT_EQ(box.type & MB_TYPEMASK, c.message == IDS_10187 ? MB_OK : MB_YESNO);
            EXPECT_EQ(box.text, BuildDataFileMessage(c.message, path.c_str(), IDS_10176));
        }
        // The backup is read where it lies; the empty file stays until the next save.
        if (c.current && !*c.current) {
            EXPECT_EQ(m_folder.Read("MODEM.DAT"), "");
        }
    }
}

TEST_F(DataFileTest, MessagesNameTheFileAndWhatItHolds)
{
    EXPECT_EQ(BuildDataFileMessage(IDS_10186, "/d/MODEM.DAT", IDS_10176),
              "設定ファイルが見つかりません。ひとつ前のバックアップを使いますか？\r\nファイル名: "
              "/d/MODEM.DAT\r\n内容: モデム設定");
    // With content id 0 the line about the content is left out, along with the line break before
    // it.
    EXPECT_EQ(BuildDataFileMessage(IDS_10187, "/d/SETTING.DAT", 0),
              "設定ファイルが壊れています。\r\nファイル名: /d/SETTING.DAT");
}

TEST_F(DataFileTest, AnInterruptedSaveLeavesBothGenerations)
{
    m_folder.Write("HPDB.DAT", ListBytes({"current"}));
    m_folder.Write("HPDB.OLD", ListBytes({"previous"}));
    // The error comes at the second string, with the archive partly written. That part went to the
    // temporary file, so neither generation is touched, and the temporary file is removed on the
    // way out.
    CDataFileTestList::s_failAfter = 1;
    EXPECT_THROW(Save("HPDB.DAT", {"a", "b", "c"}), CFileException);
    EXPECT_EQ(m_folder.Read("HPDB.DAT"), ListBytes({"current"}));
    EXPECT_EQ(m_folder.Read("HPDB.OLD"), ListBytes({"previous"}));
    EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"HPDB.DAT", "HPDB.OLD"}));
    EXPECT_TRUE(m_boxes.Shown().empty());
    // The ready text must come back on the exception path too, or the pane would go on saying that
    // a file is being written.
    EXPECT_EQ(m_app->m_pane, "レディ");
}

TEST_F(DataFileTest, AFileThatCannotBeCreatedIsReported)
{
    m_folder.Write("CLIP.DAT", ListBytes({"current"}));
    m_folder.Write("CLIP.OLD", ListBytes({"previous"}));
    // A folder that already bears the temporary file's name makes creating that file fail. The
    // message names the data file, not the temporary one.
    std::filesystem::create_directory(m_folder.Path("CLIP.DAT.$$$"));
    m_boxes.OnMessage(IDS_10123, IDOK);
    EXPECT_FALSE(Save("CLIP.DAT", {"new"}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              CString("ファイルがオープンできません。\r\n") + m_folder.Path("CLIP.DAT").c_str());
    EXPECT_EQ(m_boxes.Shown()[0].helpId, UINT(IDS_10123));
    EXPECT_EQ(m_folder.Read("CLIP.DAT"), ListBytes({"current"}));
    EXPECT_EQ(m_folder.Read("CLIP.OLD"), ListBytes({"previous"}));
}

TEST_F(DataFileTest, AFailingDiskIsReportedAndLeavesBothGenerations)
{
    // Some 5000 bytes: the archive's buffer size makes two writes of them.
    const std::vector<std::string> items(50, std::string(99, 'n'));
    // A string takes 100 bytes with its length byte, so the archive has 4 + 50 * 100 = 5004 bytes.
    for (const CDiskFault& c : kDiskFaults) {
        SCOPED_TRACE(c.what);
        m_folder.Write("HPDB.DAT", ListBytes({"current"}));
        m_folder.Write("HPDB.OLD", ListBytes({"previous"}));
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10123, IDOK);
        // Starts after both generations are written, so the faults meet the save and not the
        // preparation, and ends with this round of the loop.
        CDiskFaultScope faults(c);
        // A failing disk gives FALSE and one box, unlike an exception thrown by the object's own
        // Serialize, which reaches the caller without a box.
        EXPECT_FALSE(Save("HPDB.DAT", items));
        EXPECT_EQ(m_folder.Read("HPDB.DAT"), ListBytes({"current"}));
        EXPECT_EQ(m_folder.Read("HPDB.OLD"), ListBytes({"previous"}));
        EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"HPDB.DAT", "HPDB.OLD"}));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  CString("ファイルがオープンできません。\r\n") + m_folder.Path("HPDB.DAT").c_str());
        EXPECT_EQ(m_app->m_pane, "レディ");
    }
}

TEST_F(DataFileTest, ACommittedTemporaryFileKeepsTheSaveRules)
{
    m_folder.Write("SETTING.DAT", "current");
    // For data not written through an archive: prepare, write the temporary file, then commit.
    // Commit turns the current file into the backup and gives the temporary file its name.
    CDataFileSave save("SETTING.DAT");
    ASSERT_TRUE(save.PrepareTempFile());
    m_folder.Write("SETTING.DAT.$$$", "new");
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(m_folder.Read("SETTING.DAT"), "new");
    EXPECT_EQ(m_folder.Read("SETTING.OLD"), "current");
    EXPECT_TRUE(IsFilePrivate(m_folder.Path("SETTING.DAT").c_str()));
    EXPECT_TRUE(IsFilePrivate(m_folder.Path("SETTING.OLD").c_str()));
    EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"SETTING.DAT", "SETTING.OLD"}));
}

TEST_F(DataFileTest, ADamagedArchiveIsReportedAndKeepsItsBackup)
{
    // The count promises three strings; one follows.
    const std::string damaged = std::string("\x01\x00\x03\x00\x03"
                                            "abc",
                                            8);
    // The length 8 is given because the bytes contain zeros, at which a plain literal would end.
    // The literal is split because "abc" would otherwise be read as more hex digits of \x03.
    m_folder.Write("UNREAD.DAT", damaged);
    m_folder.Write("UNREAD.OLD", ListBytes({"good"}));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CDataFileTestList list({"before"});
    // The archive ends where the second string should begin. The load shows its box first and then
    // still throws, so the caller has to expect both.
    EXPECT_THROW(SerializeDataFile("UNREAD.DAT", 0, &list, IDS_10180), CArchiveException);
    EXPECT_EQ(list.m_items, std::vector<std::string>{"before"}); // not half loaded
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              BuildDataFileMessage(IDS_10115, m_folder.Path("UNREAD.DAT").c_str(), IDS_10180));
    EXPECT_TRUE(IsDataFileDamaged(m_folder.Path("UNREAD.DAT").c_str()));
    EXPECT_EQ(m_app->m_pane, "レディ");

    // The saves of this run replace the file but leave the last good data in the backup.
    EXPECT_TRUE(Save("UNREAD.DAT", {"new"}));
    // Two saves are needed to prove this. The first must not move the damaged bytes into the
    // backup, and the second must not move "new" there, although by then the file is sound again.
    EXPECT_TRUE(Save("UNREAD.DAT", {"newer"}));
    EXPECT_EQ(m_folder.Read("UNREAD.DAT"), ListBytes({"newer"}));
    EXPECT_EQ(m_folder.Read("UNREAD.OLD"), ListBytes({"good"}));
}

TEST_F(DataFileTest, AnArchiveErrorWhileSavingShowsNothing)
{
    class CFailingList : public CDataFileTestList {
    public:
        void Serialize(CArchive&) override { AfxThrowArchiveException(CArchiveException::generic); }
    } list;
    m_folder.Write("FOUND.DAT", ListBytes({"current"}));
    // The same exception brings up a box when loading; on a save it just passes to the caller. The
    // list below shows that no backup was made and no temporary file stayed.
    EXPECT_THROW(SerializeDataFile("FOUND.DAT", 1, &list, IDS_10182), CArchiveException);
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(m_folder.Names(), std::set<std::string>{"FOUND.DAT"});
}

TEST_F(DataFileTest, LoadsAClassWithoutDynamicCreationDirectly)
{
    // The low word comes first: 01 00 05 00 gives 0x00050001. As a CDataFileTestList the same
    // bytes would promise five strings and hold none.
    m_folder.Write("WORD.DAT", std::string("\x01\x00\x05\x00", 4));
    CDataFileTestWord word;
    EXPECT_TRUE(SerializeDataFile("WORD.DAT", 0, &word, 0));
    EXPECT_EQ(word.m_value, 0x00050001u);
}

TEST_F(DataFileTest, ShowsProgressInTheStatusPane)
{
    EXPECT_TRUE(Save("ICONARRY.DAT", {"x"}));
    const std::string path = m_folder.Path("ICONARRY.DAT");
    EXPECT_EQ(CDataFileTestList::s_paneDuringSerialize, CString("書き込み中(").str() + path + ")...");
    CDataFileTestList list;
    EXPECT_TRUE(SerializeDataFile("ICONARRY.DAT", 0, &list, IDS_10184));
    EXPECT_EQ(CDataFileTestList::s_paneDuringSerialize, CString("読み込み中(").str() + path + ")...");
    EXPECT_EQ(m_app->m_pane, "レディ");
    EXPECT_EQ(m_app->m_strStatusText, "レディ");
}

TEST_F(DataFileTest, FilesThatHoldPasswordsAreOwnerOnly)
{
    for (const char* name : {"HPDB.DAT", "KIOSADB.DAT", "ACCESSM2.DAT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Save(name, {"a"}));
        // The second save creates the backup, which holds the same kind of data and must be as
        // private as the file itself.
        EXPECT_TRUE(Save(name, {"b"}));
        EXPECT_TRUE(IsFilePrivate(m_folder.Path(name).c_str()));
        EXPECT_TRUE(
            IsFilePrivate(m_folder.Path(std::string(name, std::string(name).find('.')) + ".OLD").c_str()));
    }
}

} // namespace

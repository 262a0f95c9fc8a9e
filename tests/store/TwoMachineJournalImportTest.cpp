// The second machine's replay of the journal: each record kind, the name translations, the end of
// the import, and journals that are damaged or hostile.
#include "store/TwoMachineJournalImport.h"
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "core/Conversions.h"
#include "core/InternalNotification.h"
#include "mail/MailDB.h"
#include "platform/base/CodePage.h"
#include "platform/base/SafeSave.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/KiosaList.h"
#include "store/LastRoomData.h"
#include "store/RoomNameList.h"
#include "tests/store/TwoMachineJournalSupport.h"
#include "tests/support/TestFolder.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The tests build journals by hand, replay them with ImportTwoMachineJournal into a DATA folder
// under a temporary folder, and check what the import left behind. F, End and Record make the
// journal's bytes; Import writes them to JOURNAL.OUT and ImportFile runs the replay with scripted
// answers to its message boxes, returning the boxes shown. A test puts earlier state into m_app's
// lists before importing, then compares files, lists, posted notifications and message IDs. A
// replay that reaches its end shows IDS_10287, and one that stops shows IDS_10286 or IDS_10123
// instead.
const std::string kMark = "\x05";
// The stamp is year, month, day, hour, minute and second without separators. kStampTime is the
// same moment as a CTime, so the two must be changed together.
const std::string kStamp = "20240305102030";
const CTime kStampTime(2024, 3, 5, 10, 20, 30);

// Builds a C record, which closes a file copy and carries the time to give the file. The mark
// stays a separate string because "\x05C" in one literal would be read as a single, longer hex
// escape.
std::string End(const std::string& stamp = kStamp)
{
    return kMark + "C" + stamp + "\\";
}

// Builds an F record: mode A appends and C creates, and a second mark ends the name. The data has
// no length field and runs to the next mark, so with withEnd false it is ended by whatever record
// follows, or by the end of the journal.
std::string F(const std::string& mode, const std::string& name, const std::string& data, bool withEnd = true)
{
    return kMark + "F" + mode + name + kMark + data + (withEnd ? End() : "");
}

// Ends each field with a backslash and escapes nothing, so a test can put separators or control
// bytes inside a field. Record('R', {"MAIL", "QVX00001"}) gives the mark followed by
// RMAIL\QVX00001\.
std::string Record(char letter, std::initializer_list<std::string> fields)
{
    std::string record = kMark + letter;
    for (const std::string& field : fields)
        record += field + "\\";
    return record;
}

// Gives 0 for a file that can't be read, which never equals kStampTime. A check that the time
// differs also passes for a missing file, so the file's presence has to be settled separately.
time_t ModifiedTime(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// DATA is a subfolder so that the journal can lie outside it, and so that a file written one level
// too high still lands where m_data can list it.
class JournalImportTest : public ::testing::Test {
protected:
    // Journaling is off, so the replay is not journaled again. The done list starts at 1 March
    // 2024, between the two reset stamps that DoneListResetOnlyWhenLater uses.
    JournalImportTest()
    {
        m_data.MakeFolder("DATA");
        UseJournalFolder(m_app, m_data.Path("DATA"), FALSE, CTime(2024, 3, 1, 0, 0, 0));
    }

    std::string Data(const std::string& name) const { return m_data.Read("DATA/" + name); }
    std::string DataPath(const std::string& name) const { return m_data.Path("DATA/" + name); }

    // Imports bytes from JOURNAL.OUT beside the data folder; the question at the end is answered.
    std::vector<MessageBoxRequest> Import(const std::string& bytes, int deleteAnswer = IDNO)
    {
        m_data.Write("JOURNAL.OUT", bytes);
        return ImportFile(m_data.Path("JOURNAL.OUT"), deleteAnswer);
    }

    // All three messages get a standing answer, so an unexpected box does not fail here; the test
    // must compare the returned list. The default answer No keeps the journal on disk for later
    // checks.
    std::vector<MessageBoxRequest> ImportFile(const std::string& path, int deleteAnswer = IDNO)
    {
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10287, deleteAnswer, CMessageBoxResponder::Repeat::Always);
        boxes.OnMessage(IDS_10286, IDOK, CMessageBoxResponder::Repeat::Always);
        boxes.OnMessage(IDS_10123, IDOK, CMessageBoxResponder::Repeat::Always);
        ImportTwoMachineJournal(path.c_str());
        return boxes.Shown();
    }

    // Walks the list from its head without removing anything, so after a second import the result
    // still holds the codes posted by the first.
    std::vector<WPARAM> Notifications() const
    {
        std::vector<WPARAM> codes;
        for (POSITION pos = m_app.m_Notifications.GetHeadPosition(); pos;)
            codes.push_back(static_cast<CNotificationRecord*>(m_app.m_Notifications.GetNext(pos))->m_wParam);
        return codes;
    }

    // Keeps the order shown, so one comparison with a vector checks which boxes came up, how many
    // and in what order.
    static std::vector<UINT> Ids(const std::vector<MessageBoxRequest>& shown)
    {
        std::vector<UINT> ids;
        for (const MessageBoxRequest& box : shown)
            ids.push_back(box.messageId);
        return ids;
    }

    // Declared before m_app, so it is destroyed after it and the folder outlives the application
    // object.
    CTestFolder m_data;
    CQuilvexApp m_app;
};

// The C record's stamp becomes the file's modification time, in place of the moment of the replay.
// The old text must stay in front of the journal's data.
TEST_F(JournalImportTest, AppendedCaptureTakesTheEndRecordsTime)
{
    m_data.MakeFolder("DATA/NEW");
    m_data.Write("DATA/NEW/NEW.NE$", "before\r\n");
    const auto shown = Import(F("A", "NEW\\NEW.NE$", "line 1\r\nline 2\r\n"));
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10287});
    EXPECT_EQ(Data("NEW/NEW.NE$"), "before\r\nline 1\r\nline 2\r\n");
    EXPECT_EQ(ModifiedTime(DataPath("NEW/NEW.NE$")), time_t(kStampTime.GetTime()));
    EXPECT_TRUE(m_data.Exists("JOURNAL.OUT")); // answered No
}

// Mode C replaces what FX.NE$ held, and the import makes the LIB folder itself when the record
// names one that does not exist.
TEST_F(JournalImportTest, CreatedFileInAFolderThatIsMissingHere)
{
    m_data.MakeFolder("DATA/FX");
    m_data.Write("DATA/FX/FX.NE$", "old");
    Import(F("C", "FX\\FX.NE$", "new") + F("C", "LIB\\LIB.NE$", "lib"));
    EXPECT_EQ(Data("FX/FX.NE$"), "new");
    EXPECT_EQ(Data("LIB/LIB.NE$"), "lib");
}

// "ソ" is 0x83 0x5C: the folder is the part before the first separator that is a character of its own.
TEST_F(JournalImportTest, FolderSplitKeepsDoubleByteCharacters)
{
    // The first name starts with the bytes 83 5C 83 74 83 67 5C. A split at the first 5C byte
    // would leave a folder named by the single byte 83, while the right split is at the last one
    // shown. The second name ends its folder with a slash, so both separators count. The journal
    // holds code page 932 and the names on disk are UTF-8, hence the conversion.
    Import(F("C", "ソフト\\A.TXT", "x") + F("C", "表/B.TXT", "y"));
    EXPECT_EQ(m_data.Read("DATA/" + Cp932ToUtf8("ソフト") + "/A.TXT"), "x");
    EXPECT_EQ(m_data.Read("DATA/" + Cp932ToUtf8("表") + "/B.TXT"), "y");
}

TEST_F(JournalImportTest, DataEndAtTheRecordMarkAndMissingEndRecords)
{
    // A 0x05 inside the data ends the copy; what follows is read as records.
    const std::string journal = F("C", "A.TXT", "abc", false) + Record('R', {"MAIL", "QVX00001"}) +
                                F("C", "B.TXT", "def", false);
    // The first copy is ended by the mark of the R record and the second by the end of the
    // journal. Neither counts as damage, so only the closing question appears.
    const auto shown = Import(journal);
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10287});
    EXPECT_EQ(Data("A.TXT"), "abc");
    EXPECT_EQ(Data("B.TXT"), "def");
    // Without a C record no time is set, and the file keeps the time at which it was written.
    EXPECT_NE(ModifiedTime(DataPath("B.TXT")), time_t(kStampTime.GetTime()));
    EXPECT_TRUE(m_app.m_pDoneList->Find(CDoneItem("MAIL", "QVX00001")));
}

TEST_F(JournalImportTest, EndStampThatDoesNotParseSetsNoTime)
{
    // The first stamp has month 13 and day 99, and the second has a letter as its last digit. The
    // third is a valid date and serves as the control: its time must reach the file. A bad stamp
    // in a C record does not stop the import, unlike a short stamp in a T record.
    for (const char* stamp : {"20241399000000", "2024030510203x", "19870101000000"}) {
        SCOPED_TRACE(stamp);
        m_data.Write("DATA/A.TXT", "");
        // "FAA.TXT" reads as the letter F, the mode A and the name A.TXT.
        const auto shown = Import(kMark + "FAA.TXT" + kMark + "x" + End(stamp));
        EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10287});
        if (std::string(stamp) == "19870101000000")
            EXPECT_EQ(ModifiedTime(DataPath("A.TXT")), time_t(CTime(1987, 1, 1, 0, 0, 0).GetTime()));
        else
            EXPECT_NE(ModifiedTime(DataPath("A.TXT")), time_t(CTime(1987, 1, 1, 0, 0, 0).GetTime()));
    }
}

// Each machine numbers its own log files, so an H or S record ties the journal's name to the local
// one. Here CLIP0003 becomes CLIP0007, matched by user ID and holder name, and B0000002 becomes
// B0000009, matched by title. The F, T and R records that follow must use the local name, so the H
// or S record has to come before them.
TEST_F(JournalImportTest, HolderAndLogNamesBecomeThisMachines)
{
    auto* holder = new CClipData("QVX00001", "経済");
    holder->m_strFileName = "CLIP0007";
    m_app.m_pClipList->Add(holder);
    m_app.m_pBBSList->AddTail(new CBBSData("\tA\tB", "B0000009"));
    const std::string journal = Record('H', {"QVX00001", "CLIP0003", "経済"}) + F("A", "CLIP\\CLIP0003.NE$", "clip") +
                                Record('T', {"CLIP", "CLIP0003", kStamp}) + Record('R', {"CLIP", "CLIP0003"}) +
                                kMark + "SB0000002\\\tA\tB" + kMark + F("C", "BBS\\B0000002.NE$", "bbs") +
                                Record('T', {"BBS", "B0000002", kStamp}) + Record('R', {"BBS", "B0000002"});
    Import(journal);
    EXPECT_EQ(Data("CLIP/CLIP0007.NE$"), "clip");
    EXPECT_FALSE(m_data.Exists("DATA/CLIP/CLIP0003.NE$"));
    EXPECT_EQ(Data("BBS/B0000009.NE$"), "bbs");
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("CLIP", "CLIP0007")->m_LastWalkTime, kStampTime);
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("BBS", "B0000009")->m_LastWalkTime, kStampTime);
    EXPECT_TRUE(m_app.m_pDoneList->Find(CDoneItem("CLIP", "CLIP0007")));
    EXPECT_TRUE(m_app.m_pDoneList->Find(CDoneItem("BBS", "B0000009")));
    EXPECT_TRUE(m_app.m_pUnReadList->Contains("CLIP", "CLIP0007"));
    // The holder was matched with the one already kept, not added a second time.
    EXPECT_EQ(m_app.m_pClipList->GetCount(), 1);
}

TEST_F(JournalImportTest, UnknownHolderAndThemeAreAdded)
{
    m_data.MakeFolder("CLIP");
    Import(Record('H', {"QVX00002", "CLIP0001", "政治"}) + kMark + "SB0000005\\\tNew" + kMark);
    const CClipData* holder = m_app.m_pClipList->Find("QVX00002", "政治");
    ASSERT_NE(holder, nullptr);
    // A new holder gets the first free local name, not the journal's CLIP0001. The new theme
    // likewise becomes B0000000 although the journal calls it B0000005.
    EXPECT_EQ(holder->m_strFileName, "CLIP0000");
    EXPECT_EQ(holder->m_nInHost, 1);
    const CBBSData* theme = m_app.m_pBBSList->FindByTitle("\tNew");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->m_strLogFileName, "B0000000");
}

// With all 1000 holder file names taken a new holder has no file to name; its record is refused
// rather than letting the capture that follows land in CLIP\.NE$.
TEST_F(JournalImportTest, HolderWithoutAFreeFileNameIsRefused)
{
    // Fills CLIP0000 through CLIP0999. The name also serves as the holder name, which keeps the
    // 1000 entries distinct under one user ID.
    for (int n = 0; n < 1000; ++n) {
        CString name;
        name.Format("CLIP%04d", n);
        auto* entry = new CClipData("QVX00001", name);
        entry->m_strFileName = name;
        m_app.m_pClipList->Add(entry);
    }
    const std::string journal = Record('H', {"QVX00002", "CLIP0001", "政治"}) + F("C", "CLIP\\CLIP0001.NE$", "clip");
    const auto shown = Import(journal);
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10286});
    EXPECT_EQ(m_app.m_pClipList->GetCount(), 1000);
    EXPECT_EQ(m_app.m_pClipList->Find("QVX00002", "政治"), nullptr);
    // An empty DATA folder shows that the F record after the refused H record was not replayed
    // either.
    EXPECT_EQ(m_data.Names("DATA"), std::set<std::string>{});
    EXPECT_EQ(m_data.Read("JOURNAL.OUT"), journal);
}

// A holder already kept without a file name (a CLIP.DAT written when the names ran out) is refused too.
TEST_F(JournalImportTest, KnownHolderWithoutAFileNameIsRefused)
{
    // Here the lookup by ID and name succeeds, so the refusal has to come from checking the found
    // entry's file name, not from a failed search for a free one.
    m_app.m_pClipList->AddTail(new CClipData("QVX00002", "政治"));
    const auto shown = Import(Record('H', {"QVX00002", "CLIP0001", "政治"}) + F("C", "CLIP\\CLIP0001.NE$", "clip"));
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10286});
    EXPECT_EQ(m_data.Names("DATA"), std::set<std::string>{});
}

// The list starts at 1 March 2024. A reset stamped 29 February is older, so the item stays and
// nothing is posted. One stamped 5 March empties the list, moves its time and posts a single
// repaint.
TEST_F(JournalImportTest, DoneListResetOnlyWhenLater)
{
    m_app.m_pDoneList->InsertSorted(CDoneItem("FX", "ROOM01"));
    Import(kMark + "W20240229000000\\");
    EXPECT_EQ(m_app.m_pDoneList->GetCount(), 1);
    EXPECT_TRUE(Notifications().empty());
    Import(kMark + "W" + kStamp + "\\");
    EXPECT_EQ(m_app.m_pDoneList->GetCount(), 0);
    EXPECT_EQ(m_app.m_pDoneList->m_ListTime, kStampTime);
    EXPECT_EQ(Notifications(), std::vector<WPARAM>{kNotifyRepaintTitles});
}

// ROOM01 and L1 already hold dates in 2025, later than the journal's 2024 stamp, and must keep
// them. ROOM02 and L2 have no earlier date and take the stamp.
TEST_F(JournalImportTest, WalkTimesAndLibraryDatesOnlyMoveForward)
{
    CRoomWalkData* walked = m_app.m_pWalkList->FindOrAddRoom("FX", "ROOM01");
    walked->m_LastWalkTime = CTime(2025, 1, 1, 0, 0, 0);
    m_app.m_pDateList->GetRoomDate("FX", "L1")->m_Date = CTime(2025, 1, 1, 0, 0, 0);
    Import(Record('T', {"FX", "ROOM01", kStamp}) + Record('T', {"FX", "ROOM02", kStamp}) +
           Record('L', {"FX", "L1", kStamp}) + Record('L', {"FX", "L2", kStamp}));
    EXPECT_EQ(walked->m_LastWalkTime, CTime(2025, 1, 1, 0, 0, 0));
    // FindOrAddRoom makes an entry when there is none, so the proof is the time it holds, not that
    // an entry comes back.
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("FX", "ROOM02")->m_LastWalkTime, kStampTime);
    EXPECT_EQ(m_app.m_pDateList->GetRoomDate("FX", "L1")->m_Date, CTime(2025, 1, 1, 0, 0, 0));
    EXPECT_EQ(m_app.m_pDateList->GetRoomDate("FX", "L2")->m_Date, kStampTime);
}

// "表" is 0x95 0x5C: its second byte ends no field.
TEST_F(JournalImportTest, FieldsEndAtWholeCharacters)
{
    // If the byte 5C inside a character ended a field, the area would be cut after 95 and the
    // later fields would shift, leaving no valid stamp where one is expected.
    Import(Record('T', {"表示", "ソフト", kStamp}) + Record('R', {"表示", "ソフト"}));
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("表示", "ソフト")->m_LastWalkTime, kStampTime);
    EXPECT_TRUE(m_app.m_pDoneList->Find(CDoneItem("表示", "ソフト")));
}

TEST_F(JournalImportTest, MailEntries)
{
    // The user's own time is set after the waiting mail is added, so the value that counts in the
    // comparison is the one given here.
    CMailData* known = m_app.m_pMailList->Find("QVX00001");
    known->AddWaitingMail("KEEP0001");
    known->m_Time = CTime(2025, 1, 1, 0, 0, 0);
    CMailData* older = m_app.m_pMailList->Find("QVX00002");
    older->AddWaitingMail("GONE0001");
    older->m_Time = CTime(2024, 1, 1, 0, 0, 0);
    // The keys stand together without separators and are cut every eight bytes: AB123456CD654321
    // gives two mails. QVX00001 is already newer than the stamp, so its entry is left alone.
    // QVX00002 is older, so its mail list is replaced, not added to. QVX00003 has an empty key
    // field, which is a valid entry.
    const auto shown = Import(kMark + "M" + kStamp + "\\QVX00001\\AB123456CD654321\\" + kMark + "M" + kStamp +
                              "\\QVX00002\\AB123456CD654321\\" + kMark + "M" + kStamp + "\\QVX00003\\\\");
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10287});
    EXPECT_EQ(known->m_Time, CTime(2025, 1, 1, 0, 0, 0));
    EXPECT_EQ(known->m_WaitingMails.GetCount(), 1);
    EXPECT_TRUE(known->Contains("KEEP0001"));
    // The record takes the entry's time, not the moment of the replay.
    EXPECT_EQ(older->m_Time, kStampTime);
    EXPECT_EQ(older->m_WaitingMails.GetCount(), 2);
    EXPECT_TRUE(older->Contains("AB123456"));
    EXPECT_TRUE(older->Contains("CD654321"));
    EXPECT_EQ(m_app.m_pMailList->Find("QVX00003")->m_WaitingMails.GetCount(), 0);
}

// A B record carries a menu path, a mark, then number and title pairs that each end in a tab, up
// to a backslash. The first record has an empty path and stands for the top menu, which loses
// "9\tOld". The second adds the menu "\tA".
TEST_F(JournalImportTest, BBSMenuReplacesItsNodeAndMakesThemes)
{
    auto* old = new CBBSDir("");
    old->AddTail("9\tOld");
    m_app.m_pBBSList->m_DirList.AddReplace(old);
    Import(kMark + "B" + kMark + "1\tA\t2\tB\t\\" + kMark + "B\tA" + kMark + "1\tC\t\\");
    const CBBSDir* top = m_app.m_pBBSList->m_DirList.Find("");
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetCount(), 2);
    EXPECT_EQ(top->GetHead(), "1\tA");
    EXPECT_EQ(top->GetTail(), "2\tB");
    EXPECT_EQ(m_app.m_pBBSList->m_DirList.GetCount(), 2);
    // A theme's title is the menu path followed by a tab and the entry's title, so entry C in menu
    // "\tA" becomes "\tA\tC".
    ASSERT_NE(m_app.m_pBBSList->FindByTitle("\tA\tC"), nullptr);
    ASSERT_NE(m_app.m_pBBSList->FindByTitle("\tB"), nullptr);
    // One notification is posted for each B record, not one for the whole import.
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{kNotifyBBSList, kNotifyBBSList}));
}

TEST_F(JournalImportTest, RoomLinesAndGroupForumTitles)
{
    m_data.MakeFolder("DATA/FX");
    m_data.MakeFolder("DATA/KIOSA");
    auto* group = new CKiosaData;
    group->m_strName = "GRP01";
    group->m_strTitle = "old title";
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(group));
    // Two marks meet between the records: the first ends the room line, the second starts the next
    // record. The third tab-separated part of a room line is the last number read, here 12.
    Import(kMark + "XFX\\ROOM01\\ROOM01\t1\t12\t0\tRoom line" + kMark + kMark +
           "XKIOSA\\GRP01\\GRP01\t1\t3\t1\tGroup line" + kMark);
    EXPECT_EQ(Data("FX/ROOMDB.DAT"), "ROOM01\t1\t12\t0\tRoom line\r\n");
    CLastRoomData room("FX", "ROOM01");
    ASSERT_TRUE(room.Load());
    EXPECT_EQ(room.m_wLastRead, 12);
    // For the KIOSA area the line's title also replaces the one kept in the group list.
    EXPECT_EQ(group->m_strTitle, "Group line");
}

// A journal without records counts as complete, not damaged: the closing question still comes, and
// answering Yes deletes the file.
TEST_F(JournalImportTest, EmptyJournalAsksAndDeletes)
{
    const auto shown = Import("", IDYES);
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10287});
    EXPECT_FALSE(m_data.Exists("JOURNAL.OUT"));
}

// A journal that can't be opened gives the file error alone, without the closing question.
TEST_F(JournalImportTest, MissingJournal)
{
    const auto shown = ImportFile(m_data.Path("NONE.OUT"));
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10123});
}

TEST_F(JournalImportTest, FailingWriteInACopyNamesTheFile)
{
    const std::string journal = Record('R', {"MAIL", "QVX00001"}) + F("C", "A.TXT", std::string(40000, 'x'));
    CFileFaults faults;
    faults.m_nFailingWrite = 1;
    const auto shown = Import(journal);
    // An assertion that ends the test, because the next check reads shown[0].
    ASSERT_EQ(Ids(shown), std::vector<UINT>{IDS_10123});
    EXPECT_NE(shown[0].text.str().find("A.TXT"), std::string::npos);
    // Stopped: the done item read before it is not merged, the journal stays.
    EXPECT_FALSE(m_app.m_pDoneList->Find(CDoneItem("MAIL", "QVX00001")));
    EXPECT_TRUE(m_data.Exists("JOURNAL.OUT"));
}

// Each journal stops at its bad record with its message: the records before it stay replayed, nothing
// is written outside the data folder, and nothing more is asked.
TEST_F(JournalImportTest, HostileJournals)
{
    const std::string before = Record('T', {"FX", "ROOM09", kStamp});
    // The message separates two kinds of failure. IDS_10286 stands for a record that can't be read
    // as its kind requires, such as a short stamp or an unended field. IDS_10123 stands for an F
    // record whose name can be read but must not be written, because it leads out of the data
    // folder or to the journal.
    struct Case {
        const char* what;
        std::string record;
        UINT message;
    } cases[] = {
        {"first byte not the mark", "xyz", IDS_10286},
        {"a lone mark", kMark, IDS_10286},
        {"an unknown letter", kMark + "Q123\\", IDS_10286},
        {"F up the tree", F("C", "..\\EVIL.TXT", "x"), IDS_10123},
        {"F up the tree with /", F("C", "FX/../../EVIL.TXT", "x"), IDS_10123},
        {"F absolute", F("C", "/tmp/EVIL.TXT", "x"), IDS_10123},
        {"F drive", F("C", "C:EVIL.TXT", "x"), IDS_10123},
        {"F the journal itself", F("C", "..\\JOURNAL.OUT", "x"), IDS_10123},
        {"F empty name", F("C", "", "x"), IDS_10286},
        {"F name not ended in 128 bytes", kMark + "FC" + std::string(200, 'A'), IDS_10286},
        {"F mode only", kMark + "F", IDS_10286},
        {"W short", kMark + "W2024", IDS_10286},
        {"T stamp short", Record('T', {"FX", "ROOM01", "2024"}), IDS_10286},
        {"T unended", kMark + "TFX\\ROOM01", IDS_10286},
        {"L unended", kMark + "LFX\\L1\\2024", IDS_10286},
        {"R area up the tree", Record('R', {"..", "ROOM01"}), IDS_10286},
        {"R item with a separator", Record('R', {"FX", "a/b"}), IDS_10286},
        {"R empty item", Record('R', {"FX", ""}), IDS_10286},
        {"M short", kMark + "M" + kStamp + "\\QVX", IDS_10286},
        {"M user ID that names a path", kMark + "M" + kStamp + "\\../../x1\\\\", IDS_10286},
        // Taken as a key, "\x05RFX\\R1" would swallow a record and the "\\" would end the keys.
        {"M key holding the record mark", kMark + "M" + kStamp + "\\QVX00001\\" + kMark + "RFX\\R1\\", IDS_10286},
        {"H holder name with a line end", Record('H', {"QVX00001", "CLIP0001", "a\r\nFileName=x"}), IDS_10286},
        {"H ID with a control byte", Record('H', {"QVX\x01", "CLIP0001", "a"}), IDS_10286},
        {"S title with a line end", kMark + "SB0000001\\\ta\nITEM=x" + kMark, IDS_10286},
        {"S unended", kMark + "SB0000001\\\ta", IDS_10286},
        {"B path with a line end", kMark + "B\ta\r\n" + kMark + "1\tx\t\\", IDS_10286},
        {"B entry with a line end", kMark + "B" + kMark + "1\tx\ny\t\\", IDS_10286},
        {"B entry without its second tab", kMark + "B" + kMark + "1\tx", IDS_10286},
        {"B path unended", kMark + "B\tabc", IDS_10286},
        {"X forum up the tree", kMark + "X..\\ROOM01\\ROOM01\t1\t1\t1\tx" + kMark, IDS_10286},
        {"X room with a separator", kMark + "XFX\\R/1\\R/1\t1\t1\t1\tx" + kMark, IDS_10286},
        {"X room with a line end", kMark + "XFX\\R\r\n\\R\t1\t1\t1\tx" + kMark, IDS_10286},
        {"X line with a line end", kMark + "XFX\\ROOM01\\ROOM01\t1\t1\t1\tx\r\nROOM02\t1" + kMark, IDS_10286},
        {"X unended", kMark + "XFX\\ROOM01\\ROOM01", IDS_10286},
    };
    // The journal must exist before the names are listed. Otherwise the first Import would add it
    // and the comparison with parent would fail.
    m_data.Write("JOURNAL.OUT", "");
    const auto parent = m_data.Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh walk list for each case, so that ROOM09's time can only come from the journal
        // just replayed and not from the case before.
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pDoneList->RemoveAll();
        const auto shown = Import(before + Record('R', {"FX", "ROOM09"}) + c.record);
        EXPECT_EQ(Ids(shown), std::vector<UINT>{c.message});
        // The T record takes effect at once, while R items are gathered and merged only when the
        // import completes. That is why one survives the stop and the other does not.
        EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("FX", "ROOM09")->m_LastWalkTime, kStampTime);
        EXPECT_EQ(m_app.m_pDoneList->GetCount(), 0); // the import's own done list is dropped
        EXPECT_EQ(m_data.Names(), parent);
        EXPECT_EQ(m_data.Names("DATA"), std::set<std::string>{});
        EXPECT_EQ(m_data.Read("JOURNAL.OUT"), before + Record('R', {"FX", "ROOM09"}) + c.record);
        EXPECT_EQ(m_app.m_pClipList->GetCount(), 0);
        EXPECT_TRUE(m_app.m_pBBSList->IsEmpty());
        // The absolute name points outside the test folder, where the listings above would not
        // show the file.
        EXPECT_FALSE(std::filesystem::exists("/tmp/EVIL.TXT"));
    }
}

// The journal read from inside the data folder under its own name.
TEST_F(JournalImportTest, JournalInTheDataFolderIsNeverWritten)
{
    // The record spells the name in lower case while the file is in upper case, so the comparison
    // has to ignore case. Without it the append would go to the very file being read.
    const std::string journal = F("A", "whatsnew.out", "more");
    m_data.Write("DATA/WHATSNEW.OUT", journal);
    const auto shown = ImportFile(DataPath("WHATSNEW.OUT"));
    EXPECT_EQ(Ids(shown), std::vector<UINT>{IDS_10123});
    EXPECT_EQ(Data("WHATSNEW.OUT"), journal);
}

// Every prefix of a journal of every record kind imports without a crash.
TEST_F(JournalImportTest, EveryPrefixOfASmallJournal)
{
    m_data.MakeFolder("DATA/FX");
    const std::string journal = Record('H', {"QVX00001", "CLIP0003", "経済"}) + F("A", "CLIP\\CLIP0003.NE$", "c\r\n") +
                                kMark + "W" + kStamp + "\\" + Record('T', {"FX", "ROOM01", kStamp}) +
                                Record('L', {"FX", "L1", kStamp}) + Record('R', {"FX", "ROOM01"}) + kMark + "M" +
                                kStamp + "\\QVX00001\\AB123456\\" + kMark + "B" + kMark + "1\tA\t\\" + kMark +
                                "SB0000001\\\tA" + kMark + kMark + "XFX\\ROOM01\\ROOM01\t1\t2\t1\tx" + kMark;
    // The bound is inclusive, so both the empty journal and the whole one are covered. Lists and
    // files are not reset between rounds, so later prefixes also meet holders, times and themes
    // left by earlier ones.
    for (size_t length = 0; length <= journal.size(); ++length) {
        SCOPED_TRACE(length);
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10287, IDNO, CMessageBoxResponder::Repeat::Always);
        boxes.OnMessage(IDS_10286, IDOK, CMessageBoxResponder::Repeat::Always);
        boxes.OnMessage(IDS_10123, IDOK, CMessageBoxResponder::Repeat::Always);
        m_data.Write("JOURNAL.OUT", journal.substr(0, length));
        ImportTwoMachineJournal(m_data.Path("JOURNAL.OUT").c_str());
        // One box per import, whichever it is: length 0 ends with the closing question, while
        // length 1 is a lone mark and gives IDS_10286. The responder is new in each round, so only
        // this import's boxes are counted.
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
}

} // namespace

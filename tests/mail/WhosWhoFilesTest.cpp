// Who's Who's imports, exports and profile reservations: member files of each layout with short,
// tab-less and damaged lines, address-book groups, group-forum guests, the same file imported twice,
// an export appended over an end-of-file mark, and the profile choice over 0, 120 and 36500 days.
#include "mail/WhosWhoFileDlgs.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "mail/WhoMemberDlg.h"
#include "mail/WhosWhoDlg.h"
#include "mail/WhosWhoList.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <memory>

namespace {

// Checks how Who's Who reads and writes member files, first through the reader and line functions
// directly, then through the dialog's buttons. For the latter, CScriptedWhosWhoDlg returns preset
// answers in place of the file dialogs, and Press opens it, selects the lines, clicks one button
// and closes it. The fixture works in a temporary data folder and empties the shared reservation
// list before and after each test. Describe turns members into group/name/ID text so that results
// compare as plain strings.
std::vector<std::string> Describe(const std::vector<CWhosWhoData*>& members)
{
    std::vector<std::string> lines;
    for (const CWhosWhoData* m : members)
        lines.push_back(m->m_strGroup.str() + "/" + m->m_strName.str() + "/" + m->m_strID.str());
    return lines;
}

// The readers hand over members the caller must delete. Clearing the vector as well lets it go to
// the next reader without pointers to freed members.
void Free(std::vector<CWhosWhoData*>& members)
{
    for (CWhosWhoData* m : members)
        delete m;
    members.clear();
}

// Who's Who with the file dialogs answered by the test.
class CScriptedWhosWhoDlg : public CWhosWhoDlg {
public:
    CScriptedWhosWhoDlg() : CWhosWhoDlg(TRUE, 0, 0, 0, nullptr) {}
    // These three fields are the answers to be given and must be set before Press; the overrides
    // below just return them.
    int m_nOperation = 0;
    int m_nLayout = 0;
    CString m_strPath;

protected:
    int ChooseFileOperation() override { return m_nOperation; }
    BOOL ChooseLayout(int& layout) override
    {
        layout = m_nLayout;
        return TRUE;
    }
    // The flag is ignored, so an import and an export are given the same path.
    BOOL ChooseFile(BOOL, CString& path) override
    {
        path = m_strPath;
        return TRUE;
    }
};

class WhosWhoFilesTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        std::filesystem::create_directories(m_folder.Path("MAIL"));
        std::filesystem::create_directories(m_folder.Path("KIOSA"));
        m_app.m_pWhosWhoList = std::make_unique<CWhosWhoList>();
        m_app.WhosWhoInfo = 2;
        m_app.ReservationMessage = FALSE;
        // The reservation list is reached through a global function and outlives a test, so
        // leftovers would spoil the count checked later.
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        AppDialogTest::TearDown();
    }
    std::vector<std::string> Members() const
    {
        std::vector<CWhosWhoData*> all;
        for (POSITION pos = m_app.m_pWhosWhoList->GetHeadPosition(); pos;)
            all.push_back(static_cast<CWhosWhoData*>(m_app.m_pWhosWhoList->GetNext(pos)));
        return Describe(all);
    }
    // Button 1114 (or 1109) pressed in Who's Who, then closed.
    void Press(CScriptedWhosWhoDlg& dialog, int button)
    {
        // The rule is added anew for each press. The button's action leaves Who's Who open, so
        // Cancel has to follow or DoModal would not return.
        m_dialogs.OnHelpId(CWhosWhoDlg::IDD, [button](HWND hwnd) {
            // An index of -1 selects every line, so actions on the selection cover the whole list.
            SendDlgItemMessage(hwnd, 1099, LB_SETSEL, TRUE, -1);
            ClickNow(hwnd, button);
            ClickNow(hwnd, IDCANCEL);
        });
        dialog.DoModal();
    }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(WhosWhoFilesTest, MemberFilesAreCutAtTabsInEachLayout)
{
    // In this layout the ID is the third field. The first line keeps three fields, drops "extra"
    // and turns "(なし)" into an empty group; the next three lines have no ID and are passed over.
    m_folder.Write("in.txt", "(なし)\tTaro\tABC12345\textra\r\nG\tOnly name\r\nno tabs at all\r\n\t\t\r\n"
                             "仕事\t\x82\tBAD\x81\r\n");
    std::vector<CWhosWhoData*> members;
    ASSERT_TRUE(ReadMemberFile(m_folder.Path("in.txt").c_str(), kLayoutGroupNameId, members));
    // A lead byte before a tab hides the tab: that damaged line has no ID field and is passed over.
    EXPECT_EQ(Describe(members), (std::vector<std::string>{"/Taro/ABC12345"}));
    Free(members);
    // With the name first, "Name only" has no ID and is dropped, while the line starting with a
    // tab has an ID without a name and is kept.
    m_folder.Write("in.txt", "Taro\tABC12345\r\nName only\r\n\tDEF00001\r\n");
    ASSERT_TRUE(ReadMemberFile(m_folder.Path("in.txt").c_str(), kLayoutNameId, members));
    EXPECT_EQ(Describe(members), (std::vector<std::string>{"/Taro/ABC12345", "//DEF00001"}));
    Free(members);
    // The same file read with the ID first: "Taro" and "Name only" now count as IDs, whatever
    // their form, and the line starting with a tab is the one dropped.
    ASSERT_TRUE(ReadMemberFile(m_folder.Path("in.txt").c_str(), kLayoutIdName, members));
    EXPECT_EQ(Describe(members), (std::vector<std::string>{"/ABC12345/Taro", "//Name only"}));
    Free(members);
    EXPECT_FALSE(ReadMemberFile(m_folder.Path("missing.txt").c_str(), kLayoutIdName, members));

    const CWhosWhoData member("", "Taro", "ABC12345");
    // An empty group is written as an empty field, not as the placeholder shown in the list, so
    // the line starts with a tab.
    EXPECT_EQ(MemberFileLine(member, kLayoutGroupNameId), "\tTaro\tABC12345\r\n");
    EXPECT_EQ(MemberFileLine(member, kLayoutNameId), "Taro\tABC12345\r\n");
    EXPECT_EQ(MemberFileLine(member, kLayoutIdName), "ABC12345\tTaro\r\n");
}

TEST_F(WhosWhoFilesTest, AddressGroupsAndGuestsComeFromTheirColumns)
{
    // A group name of 17 bytes would split a double-byte character at byte 16: it is cut before it.
    m_folder.Write("a.ADD", "header\r\n友人              ABC12345\r\n                  DEF00001\r\n"
                            "abcdefghijklmno漢字\r\nshort\r\n");
    std::vector<CWhosWhoData*> members;
    ASSERT_TRUE(ReadAddressGroups(m_folder.Path("a.ADD").c_str(), members));
    // The group name serves as both name and ID. The header and the row with a blank name column
    // give no member, and "short" is taken whole although it ends before the column does.
    EXPECT_EQ(Describe(members),
              (std::vector<std::string>{"/友人/友人", "/abcdefghijklmno/abcdefghijklmno", "/short/short"}));
    Free(members);
    // The ID column is 14 bytes wide and the name takes up to 16 bytes after it, so "x" is left
    // out and the long name ends after eight double-byte characters. Rows lacking an ID or a name,
    // like DEF00001, are dropped.
    m_folder.Write("k.GUE", "ID       ﾊﾝﾄﾞﾙ\r\nABC12345      山田太郎        x\r\nshort line\r\n"
                            "              no id here\r\nDEF00001      \r\nGHI00002      名前が十六バイトを超えて長い\r\n");
    ASSERT_TRUE(ReadKiosaGuests(m_folder.Path("k.GUE").c_str(), members));
    EXPECT_EQ(Describe(members), (std::vector<std::string>{"/山田太郎/ABC12345", "/名前が十六バイト/GHI00002"}));
    Free(members);
    EXPECT_FALSE(ReadKiosaGuests(m_folder.Path("none.GUE").c_str(), members));
}

TEST_F(WhosWhoFilesTest, ImportingTheSameFileTwiceAddsNothingTheSecondTime)
{
    m_folder.Write("in.txt", "Taro\tABC12345\r\nHanako\tDEF00001\r\n");
    // Repeats without limit, so the rule holds however many times the two imports open the member
    // dialog.
    m_dialogs.OnHelpId(CWhoMemberDlg::IDD, [](HWND member) { ClickNow(member, IDOK); },
                       CDialogResponder::Repeat::Always);
    for (int run = 0; run < 2; ++run) {
        CScriptedWhosWhoDlg dialog;
        dialog.m_nOperation = CWhoFileIODlg::kImportText;
        dialog.m_nLayout = kLayoutNameId;
        dialog.m_strPath = m_folder.Path("in.txt").c_str();
        Press(dialog, 1114);
    }
    EXPECT_EQ(Members(), (std::vector<std::string>{"/Taro/ABC12345", "/Hanako/DEF00001"}));
    // Without a tab this layout finds no ID, so the import has no members to add and has to say
    // so.
    m_folder.Write("in.txt", "only a name\r\n");
    m_boxes.OnMessage(IDS_10358, IDOK);
    CScriptedWhosWhoDlg empty;
    empty.m_nLayout = kLayoutNameId;
    empty.m_strPath = m_folder.Path("in.txt").c_str();
    Press(empty, 1114);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(WhosWhoFilesTest, AnExportIsAppendedOverAnEndOfFileMark)
{
    m_app.m_pWhosWhoList->Add(new CWhosWhoData("G", "Taro", "ABC12345"));
    m_app.m_pWhosWhoList->Add(new CWhosWhoData("", "Hanako", "DEF00001"));
    // Six bytes: three letters, the line end and the mark 0x1A. The export must begin in place of
    // the mark, as text after it would be lost to programs that stop reading there.
    m_folder.Write("out.txt", std::string("old\r\n\x1A", 6));
    m_dialogs.OnHelpId(258, [](HWND ask) { ClickNow(ask, 796); }); // append
    m_boxes.OnMessage(IDS_10359, IDOK);
    CScriptedWhosWhoDlg dialog;
    dialog.m_nOperation = CWhoFileIODlg::kExportAll;
    dialog.m_nLayout = kLayoutGroupNameId;
    dialog.m_strPath = m_folder.Path("out.txt").c_str();
    Press(dialog, 1114);
    // Hanako comes first although Taro was added first, so the export does not follow the stored
    // order.
    EXPECT_EQ(m_folder.Read("out.txt"), "old\r\n\tHanako\tDEF00001\r\nG\tTaro\tABC12345\r\n");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(WhosWhoFilesTest, ProfileReadingsLeaveOutRecentOnesAndReachBackTo1980)
{
    // Four members give two candidates: "bad" is not a usable ID, and the second ABC12345 is a
    // duplicate.
    std::vector<CWhosWhoData*> members = {new CWhosWhoData("", "a", "ABC12345"), new CWhosWhoData("", "b", "bad"),
                                          new CWhosWhoData("", "c", "ABC12345"), new CWhosWhoData("", "d", "DEF00001")};
    // A fixed time keeps the day counts independent of when the test runs.
    const CTime now(2026, 5, 28, 12, 0, 0);
    struct Case {
        BOOL recent;
        int days;
        // With the recent check on, 0 and 120 days still leave both candidates. 36500 days reach
        // back almost a hundred years from 2026, and then neither is taken.
        size_t taken;
    } cases[] = {{FALSE, 0, 2}, {TRUE, 0, 2}, {TRUE, 120, 2}, {TRUE, 36500, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseProfileReadings(members, c.recent, c.days, now, nullptr).size(), c.taken) << c.days;
    Free(members);
}

TEST_F(WhosWhoFilesTest, TheReservationsGoIntoTheListAfterTheQuestion)
{
    m_app.m_pWhosWhoList->Add(new CWhosWhoData("", "Taro", "ABC12345"));
    // "guest" does not have the form of an ID, so just one of the two selected members is
    // reserved.
    m_app.m_pWhosWhoList->Add(new CWhosWhoData("", "Guest", "guest"));
    m_dialogs.OnHelpId(CProfileReadReserveDlg::IDD, [](HWND reserve) {
        EXPECT_EQ(IsDlgButtonChecked(reserve, 1151), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(reserve, 1152)));
        ClickNow(reserve, IDOK);
    });
    // The message starts with the number of reservations, here 1; matching the prefix leaves the
    // rest of its wording open.
    m_boxes.OnTextPrefix("1 ", IDOK);
    CScriptedWhosWhoDlg dialog;
    Press(dialog, 1109);
    // Stops the test on a wrong count, since GetHead below needs an element.
    ASSERT_EQ(GetReservationList()->GetCount(), 1);
    const auto* item = static_cast<CToDoItem*>(GetReservationList()->GetHead());
    EXPECT_EQ(item->m_strArea, "PROFILE");
    EXPECT_EQ(item->m_nOpCode, 7168);
    // The first parameter carries the ID and the second the name, so the reservation holds its own
    // copy of what identifies the member.
    EXPECT_EQ(item->m_strParam[0], "ABC12345");
    EXPECT_EQ(item->m_strParam[1], "Taro");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

// The forum selector's commands driven as a person would: closing a room, making, renaming and
// deleting closed rooms, adding and deleting forums, with the files they leave byte for byte, the
// notifications they send and the reservations they make.
#include "autopilot/ToDoItem.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "platform/base/SafeSave.h"
#include "platform/win/CMDIFrameWnd.h"
#include "tests/browser/ForumSelectorFixture.h"

#include <utility>

namespace {

// An MDI window that notes the internal notifications it receives, and may act on them.
class CNoteFrame : public CMDIChildWnd {
public:
    // Kept in the order of arrival, since tests check which notification came first or last.
    std::vector<std::pair<WPARAM, std::string>> m_notes;
    // Runs after the note is stored but still inside the message, so a test can change files in
    // the middle of the sender's work.
    std::function<void(WPARAM)> m_onNote;

protected:
    LRESULT OnNote(WPARAM code, LPARAM lParam)
    {
        // Only for these two codes is lParam read as a pointer to text; for others it may be
        // something else and must not be followed.
        const bool text = code == kNotifyIndexDeleting || code == kNotifyForumDeleted;
        // The text is copied at once, because the sender's string need not outlive the message.
        m_notes.emplace_back(code, text && lParam ? reinterpret_cast<const char*>(lParam) : "");
        if (m_onNote)
            m_onNote(code);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNoteFrame, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnNote)
END_MESSAGE_MAP()

class ForumSelectCommandsTest : public ForumSelectorTest {
protected:
    // Lays down the forum's files before the selector opens, so that the first display already
    // reads them. Closed rooms 1 and 2 are in the list, which makes 3 the first free number that
    // the tests below count on. Room 3 has both a record in ROOMDB.DAT and a set of files.
    void SetUp() override
    {
        ForumSelectorTest::SetUp();
        m_app.TavixID = "ABC01234";
        AddForum("FORUMA", "ABC01234", "hand");
        Write("FORUMA", "ROOMLIST.DAT",
              "番号\r\n" + RoomLine(1, 1, "Room one") + "\r\n" + RoomLine(3, 4, "Room three") + "\r\n");
        Write("FORUMA", "ROOMDB.DAT", "ROOM03\t1\t7\t0\t" + RoomLine(3, 4, "Room three") + "\r\n");
        Write("FORUMA", "OLDRLIST.DAT", "    1 Old one\r\n    2 Old two\r\n");
        // Each file contains its own name, so after a close the contents show which file was moved
        // where.
        for (const char* ext : {".TT$", ".ME$", ".TXT", ".IDX"})
            Write("FORUMA", std::string("ROOM03") + ext, std::string("room3") + ext);
        m_notes = new CNoteFrame; // deletes itself with its window
        ASSERT_TRUE(m_notes->Create(nullptr, "notes", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                    CRect(0, 0, 100, 100), m_main));
        ASSERT_NE(Open(), nullptr);
    }
    // The name dialog answered with the name, after its caption and proposal were checked.
    void AnswerName(const std::string& caption, const std::string& proposal, const std::string& name)
    {
        // The strings are captured by copy because the handler runs after AnswerName has returned;
        // references to its parameters would dangle by then.
        m_dialogs.OnHelpId(IDD_CLOSEDROOMNAME, [=](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), caption);
            EXPECT_EQ(ControlText(dialog, IDC_CLOSEDROOMNAME_EDIT), proposal);
            TypeInto(dialog, IDC_CLOSEDROOMNAME_EDIT, name.c_str());
            ClickNow(dialog, IDOK);
        });
    }
    // Selects the room and confirms through the document that the line really is ROOM03. A failing
    // ASSERT leaves only this helper; the test goes on with the failure recorded.
    void SelectRoomThree()
    {
        SelectKind(CForumSelectView::kRooms);
        SelectLine(2);
        ASSERT_EQ(std::string(m_doc->m_strCurrentArea), "ROOM03");
    }
    // The index notification carries the full path, so the expected text is built from the test
    // folder.
    std::string IndexPath(const char* name) const { return m_folder.Path(std::string("FORUMA/") + name); }

    CNoteFrame* m_notes = nullptr;
};

TEST_F(ForumSelectCommandsTest, ClosingARoomMovesItsFilesToTheFirstFreeClosedRoom)
{
    SelectRoomThree();
    AnswerName("閉鎖", "Room three", "Closed three");
    Press(IDC_FSEL_CLOSEROOM);
    // Only the index changes its extension on closing, from .IDX to .OIX; the other three keep
    // theirs under the new name OR000003.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {".TT$", ".TT$"}, {".ME$", ".ME$"}, {".TXT", ".TXT"}, {".IDX", ".OIX"}}) {
        EXPECT_FALSE(Exists("FORUMA", "ROOM03" + from)) << from;
        EXPECT_EQ(Read("FORUMA", "OR000003" + to), "room3" + from);
    }
    // The number is right-aligned to five characters, so 3 is written after four spaces.
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 Old one\r\n    2 Old two\r\n    3 Closed three\r\n");
    // The room's record stays in the database, but its 7 is back to 0 and its list line is gone.
    EXPECT_EQ(Read("FORUMA", "ROOMDB.DAT"), "ROOM03\t1\t0\t1\t\r\n");
    ASSERT_FALSE(m_notes->m_notes.empty());
    // The first notification must name the index under its old path, before the rename, so that a
    // window showing it can let go of the file.
    EXPECT_EQ(m_notes->m_notes[0], std::make_pair(kNotifyIndexDeleting, IndexPath("ROOM03.IDX")));
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ForumSelectCommandsTest, ANumberWithALeftoverFileIsNotFreeAndAMissingTextIsMadeEmpty)
{
    // Number 3 is absent from the list, but one file of that name exists. The search has to look
    // at files too, or the close would run into it.
    Write("FORUMA", "OR000003.ME$", "left over");
    m_folder.Write("FORUMA/ROOM03.TXT", "");
    // Now the room has no text file, so the close has nothing to rename for it.
    std::filesystem::remove(m_folder.Path("FORUMA/ROOM03.TXT"));
    SelectRoomThree();
    AnswerName("閉鎖", "Room three", "Four");
    Press(IDC_FSEL_CLOSEROOM);
    EXPECT_EQ(Read("FORUMA", "OR000003.ME$"), "left over");
    EXPECT_EQ(Read("FORUMA", "OR000004.ME$"), "room3.ME$");
    // The closed room gets a text file all the same, an empty one.
    EXPECT_TRUE(Exists("FORUMA", "OR000004.TXT"));
    EXPECT_EQ(Read("FORUMA", "OR000004.TXT"), "");
    // The gap at 3 stays; the list names the number that the files really got.
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 Old one\r\n    2 Old two\r\n    4 Four\r\n");
}

TEST_F(ForumSelectCommandsTest, NoFreeClosedRoomNumberChangesNothing)
{
    std::string list;
    // Numbers 1 to 9999 are all taken, so the search for a free one runs out.
    for (int n = 1; n <= 9999; ++n)
        list += std::to_string(n) + " x\r\n";
    Write("FORUMA", "OLDRLIST.DAT", list);
    SelectRoomThree();
    AnswerName("閉鎖", "Room three", "None");
    // The name is still asked for; the message about the number follows and ends the command
    // before a file is touched.
    m_boxes.OnTextPrefix("閉鎖会議室の番号", IDOK);
    Press(IDC_FSEL_CLOSEROOM);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(Read("FORUMA", "ROOM03.IDX"), "room3.IDX");
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), list);
    EXPECT_TRUE(m_notes->m_notes.empty()) << "the room's window stays open";
}

TEST_F(ForumSelectCommandsTest, ACloseCancelledHalfWayRegistersWhatMovedAndSaysSo)
{
    // The room's window closing is the moment a file in the way appears: the second rename fails.
    m_notes->m_onNote = [&](WPARAM code) {
        // At this point number 3 has already been chosen as free. The .TT$ file still moves, and
        // the .ME$ file then meets the one written here.
        if (code == kNotifyIndexDeleting)
            Write("FORUMA", "OR000003.ME$", "in the way");
    };
    SelectRoomThree();
    AnswerName("閉鎖", "Room three", "Half");
    // Cancel at the question about the failed rename stops the close; the second box then reports
    // that it is not complete.
    m_boxes.OnMessage(IDS_10386, IDCANCEL);
    m_boxes.OnTextPrefix("会議室の閉鎖は完了していません", IDOK);
    Press(IDC_FSEL_CLOSEROOM);
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(Read("FORUMA", "OR000003.TT$"), "room3.TT$");
    EXPECT_EQ(Read("FORUMA", "ROOM03.ME$"), "room3.ME$");
    // One file already bears the number 3, so the list must name it; otherwise the moved file
    // would belong to no listed room.
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 Old one\r\n    2 Old two\r\n    3 Half\r\n");
    // The room keeps its last-read record: it was not closed.
    EXPECT_EQ(Read("FORUMA", "ROOMDB.DAT"), "ROOM03\t1\t7\t0\t" + RoomLine(3, 4, "Room three") + "\r\n");
}

TEST_F(ForumSelectCommandsTest, ACloseCancelledBeforeAnythingMovedLeavesEverything)
{
    SelectRoomThree();
    AnswerName("閉鎖", "Room three", "Never");
    m_boxes.OnMessage(IDS_10386, IDCANCEL);
    // Set up after the room was selected, so the failing renames are met only by the close itself.
    CFileFaults faults;
    faults.m_bFailRename = TRUE;
    Press(IDC_FSEL_CLOSEROOM);
    // One box and not two: with nothing moved there is no half-finished close to report, and no
    // line is added to the list.
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(Read("FORUMA", "ROOM03.TT$"), "room3.TT$");
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 Old one\r\n    2 Old two\r\n");
}

TEST_F(ForumSelectCommandsTest, NewClosedRoomTakesTheNextNumberWithAnEmptyText)
{
    SelectKind(CForumSelectView::kClosedRooms);
    // The proposal is empty here because no existing room supplies a name.
    AnswerName("閉鎖", "", "Fresh");
    Press(IDC_FSEL_NEWCLOSED);
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 Old one\r\n    2 Old two\r\n    3 Fresh\r\n");
    EXPECT_TRUE(Exists("FORUMA", "OR000003.TXT"));
    // A new closed room starts with a text file only; no index is made for it.
    EXPECT_FALSE(Exists("FORUMA", "OR000003.OIX"));
    // The list box shows the file's line behind one full-width space.
    EXPECT_EQ(AreaLines().back(), "　    3 Fresh");
}

TEST_F(ForumSelectCommandsTest, DeletingAClosedRoomRemovesTheSelectedLineThroughTheTemporaryFile)
{
    // Two lines share the number 2, so the test can tell removal of the selected line from removal
    // by number.
    Write("FORUMA", "OLDRLIST.DAT", "    1 A\r\n    2 B\r\n    2 C\r\n");
    Write("FORUMA", "OR000002.TXT", "text");
    Write("FORUMA", "OR000002.OIX", "index");
    Write("FORUMA", "OR000002.TT$", "capture");
    SelectKind(CForumSelectView::kClosedRooms);
    // Lines count from 0, so this is the second of the two, the one named C.
    SelectLine(2);
    m_boxes.OnMessage(IDS_10132, IDYES);
    Press(IDC_FSEL_DELETECLOSED);
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 A\r\n    2 B\r\n");
    // The list is rewritten by way of this temporary file, which must be gone once the command is
    // done.
    EXPECT_FALSE(Exists("FORUMA", "OLDRLIST.TM$"));
    EXPECT_FALSE(Exists("FORUMA", "OR000002.TXT"));
    EXPECT_FALSE(Exists("FORUMA", "OR000002.OIX"));
    // Only the text and the index are deleted; the .TT$ file of the same number stays.
    EXPECT_TRUE(Exists("FORUMA", "OR000002.TT$"));
    ASSERT_FALSE(m_notes->m_notes.empty());
    EXPECT_EQ(m_notes->m_notes[0], std::make_pair(kNotifyIndexDeleting, IndexPath("OR000002.OIX")));
    EXPECT_EQ(AreaLines(), (std::vector<std::string>{"　    1 A", "　    2 B"}));
}

TEST_F(ForumSelectCommandsTest, RenamingAClosedRoomChangesEveryLineOfItsNumber)
{
    Write("FORUMA", "OLDRLIST.DAT", "    1 A\r\n    2 B\r\n    2 C\r\n");
    SelectKind(CForumSelectView::kClosedRooms);
    // The first line of number 2 is selected, so B is the name proposed.
    SelectLine(1);
    AnswerName("名称変更", "B", "New");
    Press(IDC_FSEL_RENAME);
    // Unlike deletion, renaming goes by number: both lines of number 2 get the new name, also the
    // one that was C.
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 A\r\n    2 New\r\n    2 New\r\n");
    ASSERT_FALSE(m_notes->m_notes.empty());
    // Only the last notification is checked, the one sent for the changed names; others may come
    // before it.
    EXPECT_EQ(m_notes->m_notes.back().first, kNotifyAreaNames);
}

TEST_F(ForumSelectCommandsTest, ARenameThatCannotBeWrittenKeepsTheClosedRoomList)
{
    Write("FORUMA", "OLDRLIST.DAT", "    1 A\r\n    2 B\r\n");
    SelectKind(CForumSelectView::kClosedRooms);
    SelectLine(1);
    AnswerName("名称変更", "B", "Lost");
    CFileFaults faults;
    // The first write fails, so the new list never gets complete. The old list must survive and
    // the temporary file must not be left behind.
    faults.m_nFailingWrite = 1;
    Press(IDC_FSEL_RENAME);
    EXPECT_EQ(Read("FORUMA", "OLDRLIST.DAT"), "    1 A\r\n    2 B\r\n");
    EXPECT_FALSE(Exists("FORUMA", "OLDRLIST.TM$"));
}

TEST_F(ForumSelectCommandsTest, AddingAForumRefusesNamesThatAreNoFolderAndReservesTheHandle)
{
    struct Case {
        const char* name;
        bool added;
    };
    // The first four are refused: two would not name a folder directly inside the data folder, and
    // MAIL is refused also with a z in front. The last is accepted with its trailing blanks cut
    // off, so the forum is called NEWF.
    const Case cases[] = {{"..", false}, {"A/B", false}, {"zMAIL", false}, {"MAIL", false},
                          {"NEWF  ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.OnHelpId(124, [&](HWND dialog) {
            TypeInto(dialog, 177, c.name);
            TypeInto(dialog, 181, "myhandle");
            ClickNow(dialog, IDOK);
        });
        // An accepted name leads to a second dialog about reading the lists, a refused one to a
        // message box. Each case registers only what it expects, so the wrong path fails.
        if (c.added) {
            m_dialogs.OnHelpId(IDD_LISTREAD, [&](HWND dialog) {
                EXPECT_EQ(ControlText(dialog, IDC_LISTREAD_FORUM), "NEWF");
                EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LISTREAD_ROOMS), UINT(BST_CHECKED));
                EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LISTREAD_LIBRARIES), UINT(BST_CHECKED));
                ClickNow(dialog, IDOK);
            });
        } else {
            m_boxes.OnMessage(IDS_10393, IDOK);
        }
        // Taken after the rules are set and just before the command, so that the comparison below
        // shows whether a refused name left anything in the folder.
        const auto before = m_folder.Names();
        Press(IDC_FSEL_ADDFORUM);
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        if (!c.added) {
            EXPECT_EQ(m_folder.Names(), before);
            // The one forum is FORUMA from the set-up.
            EXPECT_EQ(m_app.m_pForumList->GetCount(), 1);
        }
    }
    ASSERT_NE(m_app.m_pForumList->Find("NEWF"), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path("NEWF")));
    EXPECT_TRUE(m_folder.Exists("FORUMDB.DAT"));
    EXPECT_EQ(ListBoxLines(Form(), IDC_FSEL_FORUMLIST), (std::vector<std::string>{"FORUMA", "NEWF"}));
    std::vector<std::pair<int, std::string>> reserved;
    CToDoList* list = GetReservationList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const auto* item = static_cast<CToDoItem*>(list->GetNext(pos));
        EXPECT_EQ(std::string(item->m_strArea), "NEWF");
        EXPECT_EQ(std::string(item->m_strUserID), "ABC01234");
        // The key and both parameters are joined with bars, so one comparison covers them and
        // shows which is empty.
        reserved.emplace_back(item->m_nOpCode, std::string(item->m_strSecondKey) + "|" +
                                                   std::string(item->m_strParam[0]) + "|" +
                                                   std::string(item->m_strParam[1]));
    }
    // Sorted because the order in which the reservations were made is not what this test is about.
    std::sort(reserved.begin(), reserved.end());
    // Three reservations are expected: one carrying the typed handle, and two with the keys ROOM
    // and L, in line with the two boxes left checked.
    EXPECT_EQ(reserved, (std::vector<std::pair<int, std::string>>{
                            {0x300, "|myhandle|新規"}, {0x1100, "ROOM||"}, {0x1200, "L||"}}));
    EXPECT_TRUE(m_folder.Exists("TODOLST2.DAT"));
}

TEST_F(ForumSelectCommandsTest, ADuplicateForumIsRefusedWithItsMessage)
{
    m_dialogs.OnHelpId(124, [&](HWND dialog) {
        TypeInto(dialog, 177, "FORUMA");
        ClickNow(dialog, IDOK);
    });
    // A duplicate gets a message of its own, different from the one for names that cannot be a
    // folder.
    m_boxes.OnMessage(IDS_10026, IDOK);
    Press(IDC_FSEL_ADDFORUM);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_app.m_pForumList->GetCount(), 1);
}

TEST_F(ForumSelectCommandsTest, DeletingAForumWithItsLogsRemovesItsFolder)
{
    m_dialogs.OnHelpId(IDD_DELETEFORUM, [&](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDC_DELETEFORUM_FORUM), "FORUMA");
        // This click checks the box that includes the logs, which is why a further confirmation is
        // expected before the folder is removed.
        ClickNow(dialog, IDC_DELETEFORUM_LOGS);
        ClickNow(dialog, IDOK);
    });
    m_boxes.OnTextPrefix("FORUMA ", IDOK);
    Press(IDC_FSEL_DELETEFORUM);
    EXPECT_FALSE(m_folder.Exists("FORUMA"));
    EXPECT_EQ(m_app.m_pForumList->Find("FORUMA"), nullptr);
    EXPECT_TRUE(ListBoxLines(Form(), IDC_FSEL_FORUMLIST).empty());
    ASSERT_FALSE(m_notes->m_notes.empty());
    // The deleted forum is announced by its name, and before any other notification that this
    // window receives.
    EXPECT_EQ(m_notes->m_notes[0], std::make_pair(kNotifyForumDeleted, std::string("FORUMA")));
}

TEST_F(ForumSelectCommandsTest, DeletingAForumWithoutItsLogsEmptiesItsLastReadDatabase)
{
    // The logs box is left alone and no message box rule is set, so the forum goes without a
    // further question.
    m_dialogs.OnHelpId(IDD_DELETEFORUM, [&](HWND dialog) { ClickNow(dialog, IDOK); });
    Press(IDC_FSEL_DELETEFORUM);
    // The folder and its index files stay, but the last-read database is emptied. A forum of the
    // same name added later would then not start from old positions.
    EXPECT_EQ(Read("FORUMA", "ROOMDB.DAT"), "");
    EXPECT_TRUE(Exists("FORUMA", "ROOM03.IDX"));
    EXPECT_EQ(m_app.m_pForumList->Find("FORUMA"), nullptr);
}

TEST_F(ForumSelectCommandsTest, DeletingAStoredRefusedNameTouchesNoFile)
{
    // The name goes into the list directly, past the check of the add command that would refuse
    // it.
    AddForum("..");
    m_folder.Write("KEEP.DAT", "kept");
    // The view must reload its list first, or the search for the new line would find nothing.
    m_doc->UpdateAllViews(nullptr, CForumSelectDoc::kForumListChanged);
    SelectForum(m_view->m_ForumList.FindStringExact(-1, ".."));
    // Makes sure that the command acts on this entry and not on FORUMA, which is in the list too.
    ASSERT_EQ(std::string(m_view->GetSelectedItem()->m_strName), "..");
    m_dialogs.OnHelpId(IDD_DELETEFORUM, [&](HWND dialog) {
        ClickNow(dialog, IDC_DELETEFORUM_LOGS);
        ClickNow(dialog, IDOK);
    });
    m_boxes.OnTextPrefix(".. ", IDOK);
    // Taken once KEEP.DAT exists, so any file or folder that the command removes would show as a
    // difference.
    const auto before = m_folder.Names();
    Press(IDC_FSEL_DELETEFORUM);
    EXPECT_EQ(m_folder.Names(), before);
    EXPECT_EQ(m_folder.Read("KEEP.DAT"), "kept");
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("FORUMA/ROOM03.IDX")));
    // The entry itself still leaves the list; only the work on files is left out, although the
    // logs were asked for.
    EXPECT_EQ(m_app.m_pForumList->Find(".."), nullptr);
    EXPECT_EQ(m_app.m_pForumList->GetCount(), 1);
}

} // namespace

namespace {

// Takes the place of a menu item: Enable is overridden to note the state, so no menu is needed.
class CStateUI : public CCmdUI {
public:
    void Enable(BOOL on) override { m_bOn = on; }
    // Starts as TRUE, so an expected FALSE is reached only when the document's update handler has
    // really called Enable.
    BOOL m_bOn = TRUE;
};

TEST_F(ForumSelectCommandsTest, TheReservationCommandsAreEnabledByTheCurrentAreaAsATable)
{
    struct Case {
        const char* area;
        BOOL upload, download;
    };
    // Each kind of area appears once. ANN can be downloaded from but not uploaded to, while a
    // closed room and an empty area allow neither.
    const Case cases[] = {{"", FALSE, FALSE},        {"ROOM03", TRUE, TRUE}, {"L01", TRUE, TRUE},
                          {"ANN", FALSE, TRUE},      {"BUL", TRUE, TRUE},    {"OR000001", FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        // The area is set directly, without a line being selected, because the update handler is
        // to be judged by this field alone.
        m_doc->m_strCurrentArea = c.area;
        for (UINT id : {UINT(IDM_UPLOAD_RESERVE), UINT(IDM_DOWNLOAD_RESERVE)}) {
            CStateUI state;
            state.m_nID = id;
            // FALSE keeps the framework from disabling a command that has no handler, which would
            // otherwise look like a decision of the document.
            state.DoUpdate(m_doc, FALSE);
            EXPECT_EQ(state.m_bOn, id == IDM_UPLOAD_RESERVE ? c.upload : c.download) << id;
        }
    }
}

TEST_F(ForumSelectCommandsTest, AddingToTheSelectorAppendsTheAreasIconAndQueuesCode15)
{
    m_app.m_pIconArray = std::make_unique<CIconArray>();
    struct Case {
        int kind, line;
        const char* area;
        UINT icon;
    };
    // The kind and line to select, then the area and icon expected. The four kinds of area each
    // bring a different icon.
    const Case cases[] = {{2, 2, "ROOM03", IDS_10015}, {1, 0, "ANN", IDS_10041}, {1, 1, "BUL", IDS_10278},
                          {4, 1, "OR000002", IDS_10040}};
    for (const Case& c : cases) {
        SelectKind(c.kind);
        SelectLine(c.line);
        Press(IDC_FSEL_ADDTOSELECTOR);
    }
    // One icon for each press, compared below by position, so new icons must go to the end of the
    // array.
    ASSERT_EQ(m_app.m_pIconArray->GetSize(), INT_PTR(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto* icon = dynamic_cast<CDocumentIconData*>(m_app.m_pIconArray->GetIcon(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(std::string(icon->m_strArea), "FORUMA");
        EXPECT_EQ(std::string(icon->m_strRoom), cases[i].area);
        EXPECT_EQ(icon->m_nIconId, cases[i].icon);
    }
    // The notifications for the icon array are queued and not sent at once, so they have to be
    // delivered before they can be counted.
    m_app.DeliverNotifications();
    // Counts the notes with this one code; others may be among them. Four presses must give four,
    // so they are not merged into one.
    int fifteen = 0;
    for (const auto& note : m_notes->m_notes)
        fifteen += note.first == kNotifyIconArray;
    EXPECT_EQ(fifteen, int(std::size(cases)));
    m_app.m_pIconArray.reset();
}

TEST_F(ForumSelectCommandsTest, IdsAndHandlesAreEditedInTheForumRecord)
{
    m_dialogs.OnHelpId(IDD_IDHANDLES, [&](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    Press(IDC_FSEL_IDHANDLES);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    // After Cancel the form must still show the reading ID from the set-up.
    EXPECT_EQ(ControlText(Form(), IDC_FSEL_READINGID), "ABC01234");
}

} // namespace

namespace {

TEST_F(ForumSelectCommandsTest, TheReservationCommandsOpenTheAreasDialogAsATable)
{
    struct Case {
        UINT command;
        const char* area;
        UINT dialog;
    };
    // The same area leads to different dialogs for the two commands: ROOM03 gives 144 for download
    // and 140 for upload.
    const Case cases[] = {
        {IDM_DOWNLOAD_RESERVE, "ROOM03", 144}, {IDM_DOWNLOAD_RESERVE, "L01", 148},
        {IDM_DOWNLOAD_RESERVE, "ANN", 156},    {IDM_DOWNLOAD_RESERVE, "BUL", 308},
        {IDM_UPLOAD_RESERVE, "ROOM03", 140},
        {IDM_UPLOAD_RESERVE, "L01", 199},      {IDM_UPLOAD_RESERVE, "BUL", 336},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.area);
        m_doc->m_strCurrentArea = c.area;
        // Stays 0 if the expected dialog does not open, so the comparison fails then.
        UINT shown = 0;
        // A responder for each case, so a rule that one case leaves unused cannot answer a dialog
        // of the next.
        CDialogResponder dialogs;
        dialogs.OnHelpId(c.dialog, [&](HWND dialog) {
            shown = c.dialog;
            ClickNow(dialog, IDCANCEL);
        });
        m_doc->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
        // Handles messages still waiting after the dialog has closed, so they do not spill into
        // the next case.
        PumpPending();
        EXPECT_EQ(shown, c.dialog);
    }
}

} // namespace

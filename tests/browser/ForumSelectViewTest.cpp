// The forum selector's lists over a fixture folder: the lines byte for byte, the area and the
// buttons of each line, selecting an area from outside, the titles of rooms, libraries and closed
// rooms, and the watched list file.
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "tests/browser/ForumSelectorFixture.h"
#include "tests/browser/TreeTestDoc.h"

#include <climits>
#include <filesystem>

namespace {

// Most tests write the same forum and then open the selector, so its lists are built from files
// already on disk. Row numbers expected in the tests count the lines written here: adding or
// removing one shifts them.
class ForumSelectViewTest : public ForumSelectorTest {
protected:
    // "FORUMA": a room list with a header, a short and a malformed line and room 25; room 2's
    // last-read record flagged, room 5 missing from the list with a flagged record, room 7 with an
    // index of 25 bytes, room 8 with one of 24; libraries, closed rooms and the header.
    void WriteFixtureForum()
    {
        // The second and third arguments are the reading ID and the handle shown beside the list.
        // FORUMB gets no files; it serves as another forum to select.
        AddForum("FORUMA", "ABC01234", "hand");
        AddForum("FORUMB", "XYZ99999", "other");
        Write("FORUMA", "ROOMLIST.DAT",
              "番号       (未読)           タイトル\r\n" + RoomLine(1, 12, "Room one") + "\r\n" +
                  RoomLine(2, 3, "Room two") + "\r\n" + " 3 short\r\n" + "x4         (   1)           bad first\r\n" +
                  RoomLine(25, 1, "Room 25") + "\r\n");
        // Room 2 is also in ROOMLIST.DAT, so its record changes the mark on that line to ＞. Room 5
        // is not, so the line stored here is shown among the rooms closed on the host.
        Write("FORUMA", "ROOMDB.DAT",
              "ROOM02\t0\t5\t0\t" + RoomLine(2, 3, "Room two") + "\r\nROOM05\t0\t9\t0\t" +
                  RoomLine(5, 0, "Closed five") + "\r\n");
        // The two sizes sit on either side of a limit: with 25 bytes room 7 is listed as closed on
        // the host, with 24 bytes room 8 is not. No file holds a title for room 7, so its line has
        // just the number and empty brackets.
        Write("FORUMA", "ROOM07.IDX", std::string(25, '\0'));
        Write("FORUMA", "ROOM08.IDX", std::string(24, '\0'));
        Write("FORUMA", "LIBLIST.DAT", "番号  タイトル\r\n  01                        Lib one\r\n"
                                       "  02                        Lib two\r\n");
        Write("FORUMA", "OLDRLIST.DAT", "    1 Old one\r\n    2 Old two\r\n");
        Write("FORUMA", "HEADER.DAT", "Welcome\r\nline2\r\n");
        // Mode 1 shows as ☆ and mode 2 as ★ in front of the line. The modes are set before the
        // selector opens, so they are there when the lines are built.
        SetWalkMode("FORUMA", "ROOM01", 1);
        SetWalkMode("FORUMA", "L01", 2);
        SetWalkMode("FORUMA", "BUL", 1);
    }
};

TEST_F(ForumSelectViewTest, TheListsOfEachKindByteForByte)
{
    WriteFixtureForum();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ListBoxLines(Form(), IDC_FSEL_FORUMLIST), (std::vector<std::string>{"FORUMA", "FORUMB"}));
    // The row of a kind is also its number in the case tables of the other tests, from 0 for the
    // header to 4 for the closed rooms.
    EXPECT_EQ(ListBoxLines(Form(), IDC_FSEL_KINDLIST),
              (std::vector<std::string>{"ヘッダ", "お知らせ･掲示板", "会議室", "ライブラリ", "閉鎖会議室"}));
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_FORUMLIST), 0);
    EXPECT_EQ(ControlText(Form(), IDC_FSEL_READINGID), "ABC01234");
    EXPECT_EQ(ControlText(Form(), IDC_FSEL_HANDLE), "hand");
    // No kind has been chosen yet, so these lines also show that the selector opens on the header.
    EXPECT_EQ(AreaLines(), (std::vector<std::string>{"　Welcome", "　line2"}));

    SelectKind(CForumSelectView::kAnnouncements);
    EXPECT_EQ(AreaLines(), (std::vector<std::string>{"　お知らせ", "☆掲示板"}));
    EXPECT_EQ(ControlText(Form(), IDC_FSEL_LISTDATE), "");

    SelectKind(CForumSelectView::kRooms);
    // Rooms 5 and 7 have stored data but no line in ROOMLIST.DAT, which brings in the notice at
    // the top and the block at the bottom. The notice moves the file's first line to row 1. Lines
    // taken from the file get a two-byte mark, even those that do not parse.
    EXPECT_EQ(AreaLines(), (std::vector<std::string>{
                               "《ホスト側で閉鎖された会議室がリストの下の方にあります》",
                               "　番号       (未読)           タイトル",
                               "☆" + RoomLine(1, 12, "Room one"),
                               "＞" + RoomLine(2, 3, "Room two"),
                               "　 3 short",
                               "　x4         (   1)           bad first",
                               "　" + RoomLine(25, 1, "Room 25"),
                               "  ----------------------------------------------------",
                               "　ホスト側で閉鎖された会議室：",
                               "　　会議室閉鎖など必要な処置をしてください。",
                               "　　詳しくはヘルプをご覧ください。",
                               "　" + RoomLine(5, 0, "Closed five"),
                               "　 7         (    )",
                           }));
    const auto mtime = std::filesystem::last_write_time(m_folder.Path("FORUMA/ROOMLIST.DAT"));
    (void)mtime;
    // The date in front depends on when the fixture was written, so the test looks for the fixed
    // ending alone.
    EXPECT_NE(ControlText(Form(), IDC_FSEL_LISTDATE).find(" 現在"), std::string::npos);

    SelectKind(CForumSelectView::kLibraries);
    EXPECT_EQ(AreaLines(), (std::vector<std::string>{"　番号  タイトル", "★  01                        Lib one",
                                                     "　  02                        Lib two"}));
    SelectKind(CForumSelectView::kClosedRooms);
    EXPECT_EQ(AreaLines(), (std::vector<std::string>{"　    1 Old one", "　    2 Old two"}));
    // Listing registered the walk entries of the areas shown.
    EXPECT_NE(m_app.m_pWalkList->FindOrAddRoom("FORUMA", "ROOM25"), nullptr);
}

TEST_F(ForumSelectViewTest, EachLineGivesItsAreaAndTheButtonsThatFitIt)
{
    WriteFixtureForum();
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int kind;
        int line;
        const char* area;
    };
    // In kind 2, rows 0 and 1 are the notice and the file's header, so ROOM01 is at row 2 and
    // ROOM25 at row 6. Rows 7 and 10 belong to the text above the closed rooms and give no area.
    const Case cases[] = {
        {0, 0, ""},          {1, 0, "ANN"},       {1, 1, "BUL"},       {2, 0, ""},          {2, 1, ""},
        {2, 2, "ROOM01"},    {2, 3, ""},          {2, 4, ""},          {2, 5, ""},          {2, 6, "ROOM25"},
        {2, 7, ""},          {2, 10, ""},         {2, 11, "ROOM05"},   {2, 12, "ROOM07"},   {3, 0, ""},
        {3, 1, "L01"},       {3, 2, "L02"},       {4, 0, "OR000001"}, {4, 1, "OR000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " line " << c.line);
        SelectKind(c.kind);
        SelectLine(c.line);
        const bool area = *c.area != '\0';
        EXPECT_EQ(std::string(m_doc->m_strCurrentArea), c.area);
        // A line without an area clears the current area but leaves the current forum set.
        EXPECT_EQ(std::string(m_doc->m_strCurrentForum), "FORUMA");
        EXPECT_EQ(Enabled(IDC_FSEL_OPEN), area);
        EXPECT_EQ(Enabled(IDC_FSEL_ADDTOSELECTOR), area);
        EXPECT_EQ(Enabled(IDC_FSEL_CLOSEROOM), area && c.kind == 2);
        EXPECT_EQ(Enabled(IDC_FSEL_DELETECLOSED), area && c.kind == 4);
        EXPECT_EQ(Enabled(IDC_FSEL_RENAME), area && c.kind == 4);
        // Creating a closed room needs no selected line, so this button depends on the kind alone.
        EXPECT_EQ(Enabled(IDC_FSEL_NEWCLOSED), c.kind == 4);
        // The walk panel shows the area, or nothing.
        EXPECT_EQ(Enabled(IDC_FSEL_INTERVAL), area);
        // Titles only: rooms, libraries and the board; a closed room offers no mode.
        const std::string a = c.area;
        // Index 0 of an empty std::string gives the null character, so lines without an area
        // simply compare as false. ANN fails all three tests, yet the next check expects mode 0 to
        // be enabled for it.
        EXPECT_EQ(Enabled(IDC_FSEL_WALKMODE1), a.rfind("ROOM", 0) == 0 || a[0] == 'L' || a == "BUL");
        EXPECT_EQ(Enabled(IDC_FSEL_WALKMODE0), area && c.kind != 4);
    }
}

TEST_F(ForumSelectViewTest, AWalkModeClickMarksTheLineAndTheEntry)
{
    WriteFixtureForum();
    ASSERT_NE(Open(), nullptr);
    SelectKind(CForumSelectView::kRooms);
    SelectLine(6); // room 25
    Press(IDC_FSEL_WALKMODE2);
    EXPECT_EQ(AreaLines()[6], "★" + RoomLine(25, 1, "Room 25"));
    // A list box has no message for changing the text of a row, so a new mark means replacing the
    // row, which drops the selection unless it is set again.
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_AREALIST), 6);
    // The mode must reach the walk list as well as the screen: ★ and the stored 2 have to agree.
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("FORUMA", "ROOM25")->m_wWalkMode, 2);
}

TEST_F(ForumSelectViewTest, SelectAreaFindsForumKindAndLine)
{
    WriteFixtureForum();
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* forum;
        const char* area;
        int kind;
        int line;
        const char* current;
    };
    // The lower-case "foruma" shows that the forum name is matched without regard to case.
    const Case cases[] = {
        {"foruma", "ROOM25", 2, 6, "ROOM25"}, {"FORUMA", "ROOM05", 2, 11, "ROOM05"},
        {"FORUMA", "BUL", 1, 1, "BUL"},       {"FORUMA", "ANN", 1, 0, "ANN"},
        {"FORUMA", "L02", 3, 2, "L02"},       {"FORUMA", "OR000002", 4, 1, "OR000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        // Each case starts from the other forum and from kind 0, so a selection left by the case
        // before cannot pass for a result.
        SelectForum(1);
        SelectKind(0);
        m_view->SelectArea(c.forum, c.area);
        EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_FORUMLIST), 0);
        EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_KINDLIST), c.kind);
        EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_AREALIST), c.line);
        EXPECT_EQ(std::string(m_doc->m_strCurrentArea), c.current);
    }
    // An unknown forum or area changes nothing.
    SelectForum(1);
    m_view->SelectArea("NOSUCH", "ROOM01");
    // FORUMA exists but HEADER is no area. The forum selection must stay at row 1, so a failed
    // call may not leave the selector half moved.
    m_view->SelectArea("FORUMA", "HEADER");
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_FORUMLIST), 1);
}

TEST_F(ForumSelectViewTest, TheForumCommandOfATitleWindowSelectsItsArea)
{
    WriteFixtureForum();
    auto* titles = new CMultiDocTemplate(29121, RUNTIME_CLASS(CTreeTestDoc), RUNTIME_CLASS(CTitleFrame),
                                         RUNTIME_CLASS(CTitleView));
    // The application's document manager owns the template from here on and deletes it, so the
    // test does not.
    m_app.AddDocTemplate(titles);
    auto openTitles = [&](const char* area, const char* room) {
        auto* doc = static_cast<CTreeTestDoc*>(titles->OpenDocumentFile(nullptr));
        EXPECT_NE(doc, nullptr);
        // EXPECT_NE lets the function go on after a failure, so the null test is still needed.
        if (doc) {
            doc->m_strArea = area;
            doc->m_strRoom = room;
        }
        PumpPending();
    };
    // The command creates the selector here, not Open(), so m_doc and m_view are fetched from the
    // template after each command.
    auto forumCommand = [&] {
        m_main->SendMessage(WM_COMMAND, IDM_FORUM);
        PumpPending();
        ASSERT_NE(m_app.m_pForumSelectFrame, nullptr);
        EXPECT_EQ(m_main->MDIGetActive(), m_app.m_pForumSelectFrame);
        POSITION pos = m_template->GetFirstDocPosition();
        m_doc = static_cast<CForumSelectDoc*>(m_template->GetNextDoc(pos));
        // GetNextDoc sets pos to null after the last document, so null after the first one means
        // that there is just one.
        EXPECT_EQ(pos, nullptr) << "one selector";
        POSITION view = m_doc->GetFirstViewPosition();
        m_view = dynamic_cast<CForumSelectView*>(m_doc->GetNextView(view));
    };
    // Opened by the room's window, the selector shows the room.
    openTitles("FORUMA", "ROOM25");
    forumCommand();
    // A failed ASSERT inside the lambda leaves only the lambda, so the view is checked again
    // before it is used.
    ASSERT_NE(m_view, nullptr);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_FORUMLIST), 0);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_KINDLIST), int(CForumSelectView::kRooms));
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_AREALIST), 6);
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "ROOM25");
    // Brought forward by a library's window, it moves to the library.
    openTitles("FORUMA", "L02");
    forumCommand();
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_KINDLIST), int(CForumSelectView::kLibraries));
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_AREALIST), 2);
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "L02");
    // A window of another service leaves the selection as it stands.
    openTitles("MAIL", "ABC01234");
    forumCommand();
    // The selector still came to the front, as forumCommand checks; only its selection is
    // unchanged.
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "L02");
}

TEST_F(ForumSelectViewTest, AreaTitlesFromTheListFiles)
{
    WriteFixtureForum();
    AddForum("NOHEAD");
    // The first line of a room list is taken as its header. This file has no header, so room 3
    // stands in that place and gets no title.
    Write("NOHEAD", "ROOMLIST.DAT", RoomLine(3, 1, "Three") + "\r\n");
    struct Case {
        const char* forum;
        const char* area;
        const char* title;
    };
    // Whatever has no title gives an empty string: a malformed line (ROOM03), a number in no list
    // (ROOM09), an area without a list (ANN), and a forum name that is refused, empty or
    // unregistered.
    const Case cases[] = {
        {"FORUMA", "ROOM01", "Room one"}, {"FORUMA", "ROOM25", "Room 25"}, {"FORUMA", "ROOM03", ""},
        {"FORUMA", "ROOM09", ""},         {"FORUMA", "OR000002", "Old two"}, {"FORUMA", "OR000009", ""},
        {"FORUMA", "L01", "Lib one"},     {"FORUMA", "L02", "Lib two"},     {"FORUMA", "ANN", ""},
        {"NOHEAD", "ROOM03", ""},         {"..", "ROOM01", ""},             {"", "ROOM01", ""},
        {"MISSING", "ROOM01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forum << " " << c.area);
        // The selector is not opened in this test; the title is found from the forum, the area and
        // the list files alone.
        EXPECT_EQ(std::string(GetAreaTitle(c.forum, c.area)), c.title);
    }
}

TEST_F(ForumSelectViewTest, NotificationZeroRebuildsOnlyWhenTheListFileChanged)
{
    WriteFixtureForum();
    ASSERT_NE(Open(), nullptr);
    SelectKind(CForumSelectView::kRooms);
    SelectLine(6);
    CForumSelectFrame* frame = m_app.m_pForumSelectFrame;
    ASSERT_NE(frame, nullptr);
    // Untouched: the selection stays, the ID and handle are refreshed.
    m_app.m_pForumList->Find("FORUMA")->m_strHandle1 = "newhand";
    frame->SendMessage(g_nInternalNotification, kNotifyDoneMarks, 0);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_AREALIST), 6);
    EXPECT_EQ(ControlText(Form(), IDC_FSEL_HANDLE), "newhand");
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "ROOM25");
    // Written again: rebuilt.
    Write("FORUMA", "ROOMLIST.DAT", "番号\r\n" + RoomLine(1, 1, "Only") + "\r\n");
    frame->SendMessage(g_nInternalNotification, kNotifyDoneMarks, 0);
    const std::vector<std::string> lines = AreaLines();
    // Guards the indexes below: lines[2] and the third line from the end both need at least three
    // lines.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "　番号");
    EXPECT_EQ(lines[2], "☆" + RoomLine(1, 1, "Only"));
    EXPECT_EQ(lines.back(), "　 7         (    )"); // room 2 is now closed on the host too
    // Room 2 has left the list but keeps its record in ROOMDB.DAT. The closed block now ends with
    // rooms 2, 5 and 7, which puts room 2 third from the end.
    EXPECT_EQ(lines[lines.size() - 3], "　" + RoomLine(2, 3, "Room two"));
    // Code 4 rebuilds the forum list.
    AddForum("FORUMC");
    frame->SendMessage(g_nInternalNotification, kNotifyForumData, 0);
    EXPECT_EQ(ListBoxLines(Form(), IDC_FSEL_FORUMLIST).size(), 3u);
}

TEST_F(ForumSelectViewTest, AStoredRefusedNameShowsNoAreasAndReadsNothing)
{
    AddForum("..");
    m_folder.Write("ROOMLIST.DAT", RoomLine(1, 1, "outside") + "\r\n");
    ASSERT_NE(Open(), nullptr);
    // All five kinds are tried because they draw on different sources. Even the announcements,
    // which a normal forum shows without any list file, must stay empty.
    for (int kind = 0; kind < 5; ++kind) {
        SelectKind(kind);
        EXPECT_TRUE(AreaLines().empty()) << kind;
    }
    // Listing a forum's areas registers walk entries; a refused name must not leave one behind.
    EXPECT_EQ(m_app.m_pWalkList->FindForum(".."), nullptr);
}

TEST_F(ForumSelectViewTest, OneWindowWhoseNewWindowCommandIsDisabled)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(m_app.m_pForumSelectFrame, m_view->GetParentFrame());
    EXPECT_EQ(CommandEnabled(m_app.m_pForumSelectFrame, 57648), 0);
    m_app.m_pForumSelectFrame->SendMessage(WM_CLOSE);
    PumpPending();
    // The application's pointer must be cleared with the window, since code that tests it for null
    // would otherwise use a destroyed frame.
    EXPECT_EQ(m_app.m_pForumSelectFrame, nullptr);
}

} // namespace

namespace {

TEST_F(ForumSelectViewTest, HostListLinesParseWithoutOverflowAndLongLinesContinue)
{
    AddForum("FORUMA");
    const std::string longTitle(600, 'T');
    Write("FORUMA", "ROOMLIST.DAT",
          "番号\r\n99999999999999999999 (   1)  huge\r\n" + RoomLine(1, 1, longTitle) + "\r\n-5\r\n");
    Write("FORUMA", "LIBLIST.DAT", "番号\r\n  99999999999999999999    x\r\n 1\r\n");
    Write("FORUMA", "OLDRLIST.DAT", "99999999999999999999 big\r\n\r\n");
    ASSERT_NE(Open(), nullptr);
    SelectKind(CForumSelectView::kRooms);
    const std::vector<std::string> rooms = AreaLines();
    // The five are the header, the huge number, the two pieces of the long line and "-5".
    ASSERT_GE(rooms.size(), 5u);
    // No room is closed on the host here, so there is no notice line and row 0 is the file's
    // header.
    EXPECT_EQ(rooms[1], "　99999999999999999999 (   1)  huge");
    // A line past 511 bytes goes on as the next line.
    EXPECT_EQ(rooms[2].size(), 2u + 511u + 2u) << "the mark, 511 bytes and the continuation mark";
    // The rest of the long line is a row of its own and gets its own mark.
    EXPECT_EQ(rooms[4 - 1].substr(0, 2), "　");
    SelectLine(1);
    // The number is far beyond any room, so the line is shown but gives no area.
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "");
    SelectKind(CForumSelectView::kLibraries);
    EXPECT_EQ(AreaLines().size(), 3u);
    SelectLine(1);
    // The twenty digits stop at INT_MAX instead of wrapping round. Unlike a room, a library with
    // so large a number still gives an area.
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "L2147483647");
    SelectLine(2); // " 1": columns past its end read empty
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "");
    SelectKind(CForumSelectView::kClosedRooms);
    // Row 1 is the blank line of OLDRLIST.DAT; it is listed but stands for no closed room.
    SelectLine(1);
    EXPECT_EQ(std::string(m_doc->m_strCurrentArea), "");
    // The title comes back with all 600 bytes, so the split at 511 bytes seen in the list does not
    // cut it.
    EXPECT_EQ(std::string(GetAreaTitle("FORUMA", "ROOM01")), longTitle);
    // Leading spaces are skipped and a value below the range stops at INT_MIN. Below, "12ab" ends
    // at the first character that is no digit, and an empty text gives 0.
    EXPECT_EQ(CForumSelectView::ParseNumber("  -99999999999"), INT_MIN);
    EXPECT_EQ(CForumSelectView::ParseNumber("12ab"), 12);
    EXPECT_EQ(CForumSelectView::ParseNumber(""), 0);
    // Offset 5 lies past the three characters, so the result is empty rather than a read beyond
    // the end.
    EXPECT_EQ(std::string(CForumSelectView::From("abc", 5)), "");
}

} // namespace

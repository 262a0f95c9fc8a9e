// The group-forum and home-party selectors driven as a person would: their lines and panels per
// kind of entry, adding, deleting with and without logs, archiving under the first free archive ID
// (also a move cancelled half-way), the delete dialog, the hidden-password text and the names the
// window titles show. This file is UTF-8; the windows' texts are CP932.
#include "autopilot/ToDoItem.h"
#include "browser/AreaSelectorSupport.h"
#include "browser/HPSelectFrame.h"
#include "browser/HPSelectView.h"
#include "browser/KiosaSelectFrame.h"
#include "browser/KiosaSelectView.h"
#include "tests/browser/AreaSelectorFixture.h"

#include "platform/base/SafeSave.h"

#include <filesystem>

// Drives both selector windows through real controls, dialogs and files in a test data folder.
// Each area has a fixture that names its template string, frame class and view class, plus helpers
// that put records into the app's lists and files on disk. A test prepares records and files,
// opens the window, queues the answers for dialogs and message boxes, and then presses the button
// that needs them, so an answer has to be queued before its Press. The results are read back from
// three places: the control texts, the records in the list and the files. The message map hands
// the registered internal notification to OnNote, and the tests compare recorded notifications
// with index file paths.
BEGIN_MESSAGE_MAP(CIndexNoteFrame, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnNote)
END_MESSAGE_MAP()

namespace {

// A host listing line: fixed columns in its first 28 bytes, the title after them.
std::string ListingLine(const std::string& title)
{
    // The literal is exactly 28 bytes long, so the title begins at byte 28. Changing its width
    // would shift the cut that GetKiosaName makes, and "Group one" would no longer come back
    // whole.
    return std::string("  1 (  3) 95/08/08 12:00    ") + title;
}

class KiosaSelectTest : public AreaSelectorTest<CKiosaSelectView, CKiosaSelectFrame> {
protected:
    UINT TemplateId() const override { return IDS_10090; }
    CRuntimeClass* FrameClass() const override { return RUNTIME_CLASS(CKiosaSelectFrame); }
    CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CKiosaSelectView); }
    // The record ends up in the list on either path, and the pointer returned is that same object.
    // A test can therefore keep it and see what the view writes into it. The title goes in as
    // given: live entries need ListingLine, archived ones take the plain name.
    CKiosaData* AddKiosa(const std::string& id, const std::string& title, const std::string& password = "pw")
    {
        auto* kiosa = new CKiosaData;
        kiosa->m_strName = id.c_str();
        kiosa->m_strTitle = title.c_str();
        kiosa->m_strPassword = password.c_str();
        // The same ID as the one the form shows as the reading ID. An entry whose own name is also
        // "ABC01234" therefore counts as the user's own group in the panel test.
        kiosa->m_strID1 = "ABC01234";
        kiosa->m_strHandle1 = "hand";
        // A refused name stands for a record a damaged or older database brought in.
        if (!m_app.m_pKiosaList->AddSorted(kiosa))
            m_app.m_pKiosaList->AddTail(kiosa);
        return kiosa;
    }
    // Each file holds its own name as content, so a later Read tells which source file arrived
    // under a new name. A live entry's index has the extension .KIX; pass .OKX for an archived
    // one.
    void WriteKiosaFiles(const std::string& id, const char* index = ".KIX")
    {
        for (const char* ext : {index, ".TXT", ".TT$", ".ME$", ".DAT", ".GUE"})
            Write("KIOSA/" + id + ext, id + ext);
    }
    // Queues the answer for the name dialog; nothing runs until the dialog opens. The lambda
    // copies its captures because the parameters are gone by then, and references to them would
    // dangle.
    void AnswerName(const std::string& caption, const std::string& proposal, const std::string& name)
    {
        m_dialogs.OnHelpId(IDD_CLOSEDROOMNAME, [=](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), caption);
            EXPECT_EQ(ControlText(dialog, IDC_CLOSEDROOMNAME_EDIT), proposal);
            TypeInto(dialog, IDC_CLOSEDROOMNAME_EDIT, name.c_str());
            ClickNow(dialog, IDOK);
        });
    }
    // Queues one pass through the delete dialog, with caption as a string resource ID. The logs
    // box is expected to start unchecked, so a delete keeps the files unless logs is true.
    void AnswerDelete(UINT caption, const std::string& name, bool logs)
    {
        m_dialogs.OnHelpId(IDD_DELETEHP, [=](HWND dialog) {
            CString text;
            text.LoadString(caption);
            EXPECT_EQ(std::string(WindowText(dialog)), std::string(text));
            EXPECT_EQ(ControlText(dialog, IDC_DELETEHP_NAME), name);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_DELETEHP_LOGS, BM_GETCHECK, 0, 0), BST_UNCHECKED);
            // The tick has to come before OK, because OK ends the dialog with whatever state the
            // box has then.
            if (logs)
                ClickNow(dialog, IDC_DELETEHP_LOGS);
            ClickNow(dialog, IDOK);
        });
    }
};

TEST_F(KiosaSelectTest, LinesAndPanelsPerKindOfEntry)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    AddKiosa("ABC01234", ListingLine("My own"));
    AddKiosa("旧000001", "Old group");
    // Walk mode 2 is what puts the ★ before KIOSA001 in the expected lines; the entries without a
    // mode set here start with a full-width space.
    m_app.m_pWalkList->FindOrAddRoom("KIOSA", "KIOSA001")->m_wWalkMode = 2;
    // Only KIOSA001 gets an information file. Its panel must show the first line without "second",
    // and the other two entries must show an empty text rather than what the previous selection
    // left behind.
    Write("KIOSA/KIOSA001.DAT", "First information line\r\nsecond\r\n");
    ASSERT_NE(Open(), nullptr);
    // The list is sorted by ID byte order: "ABC01234", "KIOSA001", then the archived "旧..."
    EXPECT_EQ(Lines(IDC_KSEL_LIST),
              (std::vector<std::string>{"　ABC01234\t" + ListingLine("My own"),
                                        "★KIOSA001\t" + ListingLine("Group one"), "　旧000001\tOld group"}));
    // Own and live differ in one column, maintenance, which needs the entry's ID to equal the
    // reading ID. An archived entry loses the password, close, password entry and walk controls
    // and gains rename, while delete, settings and guest stay on.
    struct Case {
        int line;
        const char* kind;
        bool password, del, close, settings, rename, enter, maintenance, guest, walk;
        const char* info;
    } cases[] = {
        {0, "own", true, true, true, true, false, true, true, true, true, ""},
        {1, "live", true, true, true, true, false, true, false, true, true, "First information line"},
        {2, "archived", false, true, false, true, true, false, false, true, false, ""},
    };
    for (const Case& c : cases) {
        SelectLine(IDC_KSEL_LIST, c.line);
        EXPECT_EQ(Enabled(IDC_KSEL_PASSWORD), c.password) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_DELETE), c.del) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_CLOSE), c.close) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_SETTINGS), c.settings) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_RENAME), c.rename) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_ENTERPASSWORD), c.enter) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_MAINTENANCE), c.maintenance) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_GUEST), c.guest) << c.kind;
        EXPECT_EQ(Enabled(IDC_KSEL_WALKMODE0), c.walk) << c.kind;
        EXPECT_EQ(ControlText(Form(), IDC_KSEL_INFO), c.info) << c.kind;
        // The password text is filled in for the archived entry too, although its edit is disabled
        // there.
        EXPECT_EQ(ControlText(Form(), IDC_KSEL_PASSWORD), "pw") << c.kind;
        EXPECT_EQ(ControlText(Form(), IDC_KSEL_READINGID), "ABC01234") << c.kind;
        EXPECT_TRUE(Enabled(IDC_KSEL_OPEN) && Enabled(IDC_KSEL_ADD) && Enabled(IDC_KSEL_ADDTOSELECTOR));
    }
    // The test itself adds a room for KIOSA001 alone, so a count of 2 means ABC01234 got one as
    // well and 旧000001 did not.
    EXPECT_EQ(m_app.m_pWalkList->FindForum("KIOSA")->m_RoomList.GetCount(), 2)
        << "archived entries are not walked";
}

TEST_F(KiosaSelectTest, AnEmptyListDisablesEveryEntryControl)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Lines(IDC_KSEL_LIST).empty());
    for (int id : {IDC_KSEL_PASSWORD, IDC_KSEL_DELETE, IDC_KSEL_CLOSE, IDC_KSEL_SETTINGS, IDC_KSEL_RENAME,
                   IDC_KSEL_MAINTENANCE, IDC_KSEL_GUEST, IDC_KSEL_WALKMODE0, IDC_KSEL_INTERVAL})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(ControlText(Form(), IDC_KSEL_HANDLE), "");
}

TEST_F(KiosaSelectTest, HiddenPasswordsShowThePlaceholderAndNeverTakeIt)
{
    // Set before Open, so the form is already filled with the option on.
    m_app.HidePasswords = TRUE;
    CKiosaData* kiosa = AddKiosa("KIOSA001", ListingLine("Group one"), "secret");
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(IsShown(Form(), IDC_KSEL_PASSWORD));
    EXPECT_TRUE(IsShown(Form(), IDC_KSEL_HIDDEN));
    EXPECT_TRUE(IsShown(Form(), IDC_KSEL_ENTERPASSWORD));
    EXPECT_EQ(ControlText(Form(), IDC_KSEL_PASSWORD), "DUMMY dummy DUMMY dummy DUMMY dummy ");
    // Putting text into an edit control raises the same change notification as typing does. If the
    // handler stored what it finds, filling the form would replace "secret" with the placeholder.
    EXPECT_EQ(std::string(kiosa->m_strPassword), "secret");
}

TEST_F(KiosaSelectTest, TypingThePasswordStoresIt)
{
    CKiosaData* kiosa = AddKiosa("KIOSA001", ListingLine("Group one"));
    ASSERT_NE(Open(), nullptr);
    TypeInto(Form(), IDC_KSEL_PASSWORD, "newpass");
    EXPECT_EQ(std::string(kiosa->m_strPassword), "newpass");
    // Sets the placeholder directly, as a refill of the form would. The change handler has to
    // recognise this text and leave "newpass" in the record, even with hidden passwords off.
    SetDlgItemText(Form(), IDC_KSEL_PASSWORD, "DUMMY dummy DUMMY dummy DUMMY dummy ");
    PumpPending();
    EXPECT_EQ(std::string(kiosa->m_strPassword), "newpass");
}

TEST_F(KiosaSelectTest, AddingWithAHandleReservesOneHandleChange)
{
    ASSERT_NE(Open(), nullptr);
    m_dialogs.OnHelpId(IDD_ADDKIOSA, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDC_ADDKIOSA_READINGID), "ABC01234");
        // Typed in lower case on purpose: the lookup further down uses "KIOSA9", and the
        // reservation must carry the upper-case form too.
        TypeInto(dialog, IDC_ADDKIOSA_ID, "kiosa9");
        TypeInto(dialog, IDC_ADDKIOSA_PASSWORD, "pw9");
        TypeInto(dialog, IDC_ADDKIOSA_HANDLE, "newhand");
        ClickNow(dialog, IDOK);
    });
    Press(IDC_KSEL_ADD);
    const CKiosaData* kiosa = m_app.m_pKiosaList->FindByName("KIOSA9");
    ASSERT_NE(kiosa, nullptr) << "the ID edit upper-cases";
    EXPECT_EQ(std::string(kiosa->m_strPassword), "pw9");
    EXPECT_EQ(std::string(kiosa->m_strID1), "ABC01234");
    // A non-empty handle in the add dialog yields one reservation. It is made out to the reading
    // ID, carries the new ID both as second key and as sub-area, and has the handle as its first
    // parameter.
    ASSERT_EQ(Reservations(), 1);
    const CToDoItem* item = Reservation(0);
    EXPECT_EQ(std::string(item->m_strUserID), "ABC01234");
    EXPECT_EQ(std::string(item->m_strArea), "KIOSA");
    EXPECT_EQ(std::string(item->m_strSecondKey), "KIOSA9");
    EXPECT_EQ(std::string(item->m_strSubArea), "KIOSA9");
    EXPECT_EQ(item->m_nOpCode, 0x300);
    EXPECT_EQ(std::string(item->m_strParam[0]), "newhand");
    EXPECT_EQ(std::string(item->m_strParam[1]), "新規");
    EXPECT_EQ(ListBoxSelection(Form(), IDC_KSEL_LIST), 0);
}

// Three refusals in two dialog runs: an empty ID, an ID already in the list, and "..", which is a
// path component rather than a file name. The list must still hold its one entry after each run.
TEST_F(KiosaSelectTest, AddingRefusesAnEmptyIdAPresentIdAndAHostileOne)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    ASSERT_NE(Open(), nullptr);
    m_dialogs.OnHelpId(IDD_ADDKIOSA, [](HWND dialog) {
        ClickNow(dialog, IDOK); // no ID: 10085, the dialog stays
        TypeInto(dialog, IDC_ADDKIOSA_ID, "KIOSA001");
        ClickNow(dialog, IDOK);
    });
    m_boxes.OnMessage(IDS_10085, IDOK).OnMessage(IDS_10086, IDOK);
    Press(IDC_KSEL_ADD);
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10085, IDS_10086}));
    EXPECT_EQ(m_app.m_pKiosaList->GetCount(), 1);
    m_dialogs.OnHelpId(IDD_ADDKIOSA, [](HWND dialog) {
        TypeInto(dialog, IDC_ADDKIOSA_ID, "..");
        // With a handle filled in, an accepted ID would also have left a reservation, as in the
        // test above. The final count of 0 therefore shows that the refusal comes before that
        // step.
        TypeInto(dialog, IDC_ADDKIOSA_HANDLE, "h");
        ClickNow(dialog, IDOK);
    });
    m_boxes.OnTextPrefix("", IDOK);
    Press(IDC_KSEL_ADD);
    EXPECT_EQ(m_app.m_pKiosaList->GetCount(), 1);
    EXPECT_EQ(Reservations(), 0);
}

// Two obstacles steer the result. The stray 旧000001.GUE makes that ID taken although no record
// uses it, so the archive becomes 旧000002. The missing KIOSA001.TXT must still give an empty text
// file under the new ID.
TEST_F(KiosaSelectTest, ClosingMovesTheFilesToTheFirstFreeArchiveId)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    WriteKiosaFiles("KIOSA001");
    std::filesystem::remove(Path("KIOSA/KIOSA001.TXT"));
    Write("KIOSA/旧000001.GUE", "left over");
    // The title stored here wins over the one in the list record: the name dialog proposes "Stored
    // title", not "Group one". After the close the line remains for the live ID, with its third
    // field 0, its fourth 1 and no title.
    Write("KIOSA/ROOMDB.DAT", "KIOSA001\t1\t7\t0\t" + ListingLine("Stored title") + "\r\n");
    m_app.m_pWalkList->FindOrAddRoom("KIOSA", "KIOSA001")->m_wWalkMode = 2;
    ASSERT_NE(Open(), nullptr);
    AnswerName("閉鎖", "Stored title", "Closed one");
    Press(IDC_KSEL_CLOSE);
    // Pairs of old and new extension. Only the index changes, from .KIX to .OKX; since each file
    // contains its original name, 旧000002.OKX must read "KIOSA001.KIX".
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {".ME$", ".ME$"}, {".TT$", ".TT$"}, {".DAT", ".DAT"}, {".GUE", ".GUE"}, {".KIX", ".OKX"}}) {
        EXPECT_FALSE(Exists("KIOSA/KIOSA001" + from)) << from;
        EXPECT_EQ(Read("KIOSA/旧000002" + to), "KIOSA001" + from);
    }
    EXPECT_EQ(Read("KIOSA/旧000002.TXT"), "") << "an archived room always has a text file";
    EXPECT_EQ(Read("KIOSA/旧000001.GUE"), "left over");
    const CKiosaData* archived = m_app.m_pKiosaList->FindByName("旧000002");
    ASSERT_NE(archived, nullptr);
    EXPECT_EQ(std::string(archived->m_strTitle), "Closed one");
    EXPECT_EQ(std::string(archived->m_strPassword), "pw");
    // The archived record keeps the title typed and the password but loses the user ID, while the
    // live record stays in the list under its own ID.
    EXPECT_EQ(std::string(archived->m_strID1), "");
    EXPECT_NE(m_app.m_pKiosaList->FindByName("KIOSA001"), nullptr) << "the live entry stays";
    EXPECT_EQ(Read("KIOSA/ROOMDB.DAT"), "KIOSA001\t1\t0\t1\t\r\n");
    // The live line has lost the ★ that walk mode 2 gave it before the close.
    EXPECT_EQ(Lines(IDC_KSEL_LIST), (std::vector<std::string>{"　KIOSA001\t" + ListingLine("Group one"),
                                                              "　旧000002\tClosed one"}));
    ASSERT_FALSE(m_notes->m_notes.empty());
    // The first notification names the live index by its old full path, not the .OKX file it was
    // moved to.
    EXPECT_EQ(m_notes->m_notes[0].second, Path("KIOSA/KIOSA001.KIX"));
    EXPECT_EQ(GetKiosaName("旧000002"), CString("Closed one"));
}

TEST_F(KiosaSelectTest, ACloseCancelledHalfWayRegistersTheArchivedEntryAndSaysSo)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    WriteKiosaFiles("KIOSA001");
    ASSERT_NE(Open(), nullptr);
    AnswerName("閉鎖", "Group one", "Half");
    // The first move fails once and is retried; meanwhile a file appears in the second one's way.
    CFileFaults faults;
    faults.m_bFailRename = TRUE;
    // The blocking file must appear now, after the archive ID has been chosen. Written before the
    // Press, it would make 旧000001 count as taken and the close would move on to 旧000002 without a
    // conflict.
    m_boxes.OnMessage(IDS_10386, [&](const MessageBoxRequest&) {
        Write("KIOSA/旧000001.TT$", "in the way");
        return IDRETRY;
    });
    // A second rule for the same message, used after the first one: the retried .ME$ move
    // succeeds, then the .TT$ move meets the blocking file and this answer cancels it.
    m_boxes.OnMessage(IDS_10386, IDCANCEL);
    m_boxes.OnTextPrefix("キオサの閉鎖は完了していません", IDOK);
    Press(IDC_KSEL_CLOSE);
    // Three boxes: the failed .ME$ move, the blocked .TT$ move and the notice that the close is
    // incomplete.
    EXPECT_EQ(m_boxes.Shown().size(), 3u);
    EXPECT_EQ(Read("KIOSA/旧000001.ME$"), "KIOSA001.ME$");
    EXPECT_EQ(Read("KIOSA/KIOSA001.TT$"), "KIOSA001.TT$");
    const CKiosaData* archived = m_app.m_pKiosaList->FindByName("旧000001");
    ASSERT_NE(archived, nullptr) << "the moved capture stays reachable";
    EXPECT_EQ(std::string(archived->m_strTitle), "Half");
    EXPECT_EQ(m_app.m_pKiosaList->GetCount(), 2);
}

// The counterpart of the half-way case. Cancelling at the first move leaves no file under an
// archive ID, so no record is added, and no answer is queued for an incomplete notice.
TEST_F(KiosaSelectTest, ACloseCancelledBeforeAnythingMovedAddsNothing)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    WriteKiosaFiles("KIOSA001");
    ASSERT_NE(Open(), nullptr);
    AnswerName("閉鎖", "Group one", "Never");
    CFileFaults faults;
    faults.m_bFailRename = TRUE;
    m_boxes.OnMessage(IDS_10386, IDCANCEL);
    Press(IDC_KSEL_CLOSE);
    EXPECT_EQ(m_app.m_pKiosaList->GetCount(), 1);
    EXPECT_EQ(Read("KIOSA/KIOSA001.ME$"), "KIOSA001.ME$");
}

TEST_F(KiosaSelectTest, DeletingWithAndWithoutLogs)
{
    struct Case {
        const char* id;
        const char* index;
        bool logs;
    } cases[] = {{"KIOSA001", ".KIX", false}, {"KIOSA002", ".KIX", true}, {"旧000003", ".OKX", true}};
    for (const Case& c : cases) {
        AddKiosa(c.id, ListingLine("x"));
        WriteKiosaFiles(c.id, c.index);
    }
    // Stored room records for both live entries. They must both go, including that of KIOSA001,
    // whose log files are kept.
    Write("KIOSA/ROOMDB.DAT", "KIOSA001\t1\t7\t0\t\r\nKIOSA002\t1\t7\t0\t\r\n");
    ASSERT_NE(Open(), nullptr);
    for (const Case& c : cases) {
        SelectLine(IDC_KSEL_LIST, 0);
        AnswerDelete(IDS_10321, c.id, c.logs);
        Press(IDC_KSEL_DELETE);
        EXPECT_EQ(m_app.m_pKiosaList->FindByName(c.id), nullptr) << c.id;
        for (const char* ext : {c.index, ".TXT", ".TT$", ".ME$", ".DAT", ".GUE"})
            EXPECT_EQ(Exists(std::string("KIOSA/") + c.id + ext), !c.logs) << c.id << ext;
        // The notification with the index path is expected whether or not the logs were deleted,
        // and for an archived entry it names the .OKX file.
        EXPECT_EQ(m_notes->m_notes.back().second, Path(std::string("KIOSA/") + c.id + c.index));
    }
    EXPECT_EQ(Read("KIOSA/ROOMDB.DAT"), "");
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

// Joined to the area's folder, this ID gives KIOSA/../KIOSA.TXT, which is the file written first,
// one level up. Showing, closing and deleting the entry must each leave that file alone, yet the
// record itself must still be deletable.
TEST_F(KiosaSelectTest, AStoredHostileIdTouchesNoFile)
{
    Write("KIOSA.TXT", "outside");
    AddKiosa("../KIOSA", ListingLine("x"));
    ASSERT_NE(Open(), nullptr);
    SelectLine(IDC_KSEL_LIST, 0);
    EXPECT_EQ(ControlText(Form(), IDC_KSEL_INFO), "");
    m_boxes.OnTextPrefix("", IDOK);
    Press(IDC_KSEL_CLOSE);
    EXPECT_EQ(m_app.m_pKiosaList->GetCount(), 1) << "nothing is archived";
    // Asks for the logs as well, since this is the path that would remove files built from the ID.
    AnswerDelete(IDS_10321, "../KIOSA", true);
    Press(IDC_KSEL_DELETE);
    EXPECT_EQ(Read("KIOSA.TXT"), "outside");
    EXPECT_EQ(m_app.m_pKiosaList->GetCount(), 0) << "the record goes";
    EXPECT_TRUE(m_notes->m_notes.empty());
}

TEST_F(KiosaSelectTest, AWalkModeClickChangesOnlyTheMark)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    ASSERT_NE(Open(), nullptr);
    // Mode 1 shows as ☆, where mode 2 shows as ★. The line is rewritten for the new mark, and the
    // selection has to survive that.
    Press(IDC_KSEL_WALKMODE1);
    EXPECT_EQ(Lines(IDC_KSEL_LIST), (std::vector<std::string>{"☆KIOSA001\t" + ListingLine("Group one")}));
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("KIOSA", "KIOSA001")->m_wWalkMode, 1);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_KSEL_LIST), 0);
}

// A live entry's name is its title from byte 28 on, so a listing line with nothing after the
// columns gives an empty name. An archived entry's title has no columns and is returned whole; an
// unknown ID gives an empty string.
TEST_F(KiosaSelectTest, KiosaNames)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    AddKiosa("KIOSA002", ListingLine(""));
    AddKiosa("旧000001", "Whole name");
    struct Case {
        const char* id;
        const char* name;
    } cases[] = {{"KIOSA001", "Group one"}, {"KIOSA002", ""}, {"旧000001", "Whole name"}, {"NONE", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(GetKiosaName(c.id)), c.name) << c.id;
}

TEST_F(KiosaSelectTest, OneWindowWhoseNewWindowCommandIsDisabledAndAKiosaSelectedByItsRoom)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    AddKiosa("KIOSA002", ListingLine("Group two"));
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(m_app.m_pKiosaSelectFrame, m_view->GetParentFrame());
    m_app.m_pKiosaSelectFrame->SelectItem("KIOSA", "KIOSA002");
    EXPECT_EQ(ListBoxSelection(Form(), IDC_KSEL_LIST), 1);
    m_app.m_pKiosaSelectFrame->SelectItem("FORUMA", "KIOSA001");
    EXPECT_EQ(ListBoxSelection(Form(), IDC_KSEL_LIST), 1);
    EXPECT_EQ(CommandEnabled(m_app.m_pKiosaSelectFrame, 57648), 0);
    m_app.m_pKiosaSelectFrame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(m_app.m_pKiosaSelectFrame, nullptr);
}

// The selector takes its line from the title window that is active when the command is given. Both
// the area and the room count: the second call uses a room name that exists here under area "HP".
TEST_F(KiosaSelectTest, TheCommandOfAGroupForumsTitleWindowSelectsIt)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    AddKiosa("KIOSA002", ListingLine("Group two"));
    ASSERT_NE(Open(), nullptr);
    CommandFromTitleWindow("KIOSA", "KIOSA002", IDM_KIOSA);
    EXPECT_EQ(m_main->MDIGetActive(), m_app.m_pKiosaSelectFrame);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_KSEL_LIST), 1);
    // Another area's window brings the selector forward and leaves its line.
    CommandFromTitleWindow("HP", "KIOSA001", IDM_KIOSA);
    EXPECT_EQ(m_main->MDIGetActive(), m_app.m_pKiosaSelectFrame);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_KSEL_LIST), 1);
}

TEST_F(KiosaSelectTest, TheMenuCommandOpensOneWindowAndThenBringsItForward)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    m_main->SendMessage(WM_COMMAND, IDM_KIOSA);
    PumpPending();
    CFrameWnd* first = m_app.m_pKiosaSelectFrame;
    ASSERT_NE(first, nullptr);
    m_main->SendMessage(WM_COMMAND, IDM_KIOSA);
    PumpPending();
    EXPECT_EQ(m_app.m_pKiosaSelectFrame, first);
    EXPECT_EQ(m_template->GetFirstDocPosition() != nullptr, true);
    // GetNextDoc moves the position on to the following document, so a null position after one
    // step means the template has a single document.
    POSITION pos = m_template->GetFirstDocPosition();
    m_template->GetNextDoc(pos);
    EXPECT_EQ(pos, nullptr) << "no second selector opens";
}

TEST_F(KiosaSelectTest, AnInformationLinePastTheLimitIsShownCut)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    // Of the 40000 characters the control gets the first 32000 and the mark; the remaining 8000
    // and the second line do not appear.
    Write("KIOSA/KIOSA001.DAT", std::string(40000, 'x') + "\r\nsecond\r\n");
    ASSERT_NE(Open(), nullptr);
    const std::string shown = ControlText(Form(), IDC_KSEL_INFO);
    // The first piece of the line, marked as continued.
    EXPECT_EQ(shown, std::string(32000, 'x') + "↓");
}

TEST_F(KiosaSelectTest, ReservationsOnlyForALiveEntry)
{
    AddKiosa("KIOSA001", ListingLine("Group one"));
    AddKiosa("旧000001", "Old");
    ASSERT_NE(Open(), nullptr);
    // Replaces Enable so that the view's update handler reports into a flag instead of a menu. The
    // flag starts as FALSE, so a command that no handler enables reads as disabled.
    class CState : public CCmdUI {
    public:
        void Enable(BOOL on) override { enabled = on; }
        BOOL enabled = FALSE;
    };
    for (int line : {0, 1}) {
        SelectLine(IDC_KSEL_LIST, line);
        for (UINT id : {UINT(IDM_UPLOAD_RESERVE), UINT(IDM_DOWNLOAD_RESERVE)}) {
            CState state;
            state.m_nID = id;
            state.DoUpdate(m_view, FALSE);
            EXPECT_EQ(state.enabled != FALSE, line == 0) << line << " " << id;
        }
    }
}

// ---- The home-party selector ----

class HPSelectTest : public AreaSelectorTest<CHPSelectView, CHPSelectFrame> {
protected:
    UINT TemplateId() const override { return IDS_10076; }
    CRuntimeClass* FrameClass() const override { return RUNTIME_CLASS(CHPSelectFrame); }
    CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CHPSelectView); }
    // Unlike a group forum, a party has its name in the description as plain text, without listing
    // columns. The title and reply formats are not set here, so the texts the panel test expects
    // for them are the defaults.
    CHPData* AddParty(const std::string& id, const std::string& description)
    {
        auto* party = new CHPData;
        party->m_strKey = id.c_str();
        party->m_strDescription = description.c_str();
        party->m_strNote = "note";
        party->m_strPassword = "pw";
        party->m_strID1 = "ABC01234";
        party->m_strHandle1 = "hand";
        if (!m_app.m_pHPList->AddSorted(party))
            m_app.m_pHPList->AddTail(party);
        return party;
    }
    // As with the group forums, each file contains its own name. The index keeps the extension
    // .HIX when a party is archived, so one helper serves live and archived entries.
    void WritePartyFiles(const std::string& id)
    {
        for (const char* ext : {".HIX", ".TXT", ".NE$"})
            Write("HP/" + id + ext, id + ext);
    }
};

TEST_F(HPSelectTest, TheCommandOfAHomePartysTitleWindowSelectsIt)
{
    AddParty("HP000001", "Party one");
    AddParty("HP000002", "Party two");
    ASSERT_NE(Open(), nullptr);
    CommandFromTitleWindow("HP", "HP000002", IDM_HOME_PARTY);
    EXPECT_EQ(m_main->MDIGetActive(), m_app.m_pHPSelectFrame);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_HSEL_LIST), 1);
    CommandFromTitleWindow("KIOSA", "HP000001", IDM_HOME_PARTY);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_HSEL_LIST), 1);
}

TEST_F(HPSelectTest, LinesAndPanelsPerKindOfEntry)
{
    AddParty("HP000001", "Party one");
    AddParty("旧000000", "Old party");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Lines(IDC_HSEL_LIST),
              (std::vector<std::string>{"　HP000001\tParty one", "　旧000000\tOld party"}));
    struct Case {
        int line;
        const char* kind;
        bool live;
    } cases[] = {{0, "live", true}, {1, "archived", false}};
    for (const Case& c : cases) {
        SelectLine(IDC_HSEL_LIST, c.line);
        // These controls follow the live state; the second group below stays enabled for both
        // kinds, so an archived party can still have its note and description edited.
        for (int id : {IDC_HSEL_PASSWORD, IDC_HSEL_CLOSE, IDC_HSEL_TITLEFORMAT, IDC_HSEL_REPLYFORMAT,
                       IDC_HSEL_HANDLESET, IDC_HSEL_ENTERPASSWORD})
            EXPECT_EQ(Enabled(id), c.live) << c.kind << " " << id;
        for (int id : {IDC_HSEL_INFO, IDC_HSEL_DELETE, IDC_HSEL_DESCRIPTION, IDC_HSEL_OPEN})
            EXPECT_TRUE(Enabled(id)) << c.kind << " " << id;
        EXPECT_EQ(ControlText(Form(), IDC_HSEL_INFO), "note");
        EXPECT_EQ(ControlText(Form(), IDC_HSEL_TITLEFORMAT), "%T/%H");
        EXPECT_EQ(ControlText(Form(), IDC_HSEL_REPLYFORMAT), "RE:#%X %T/%H");
        EXPECT_FALSE(IsShown(Form(), IDC_HSEL_CUTTITLE));
    }
    TypeInto(Form(), IDC_HSEL_PASSWORD, "x"); // disabled for the archived entry: nothing changes
    EXPECT_EQ(std::string(m_app.m_pHPList->Find("旧000000")->m_strPassword), "pw");
}

TEST_F(HPSelectTest, AnEmptyListEmptiesThePanel)
{
    ASSERT_NE(Open(), nullptr);
    for (int id : {IDC_HSEL_INFO, IDC_HSEL_PASSWORD, IDC_HSEL_TITLEFORMAT, IDC_HSEL_DELETE, IDC_HSEL_CLOSE})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(ControlText(Form(), IDC_HSEL_TITLEFORMAT), "");
}

TEST_F(HPSelectTest, EditsGoIntoTheEntryAndHiddenPasswordsShowThePlaceholder)
{
    CHPData* party = AddParty("HP000001", "Party one");
    ASSERT_NE(Open(), nullptr);
    TypeInto(Form(), IDC_HSEL_TITLEFORMAT, "%H: %T");
    TypeInto(Form(), IDC_HSEL_PASSWORD, "newpw");
    EXPECT_EQ(std::string(party->m_strTitleFormat), "%H: %T");
    EXPECT_EQ(std::string(party->m_strPassword), "newpw");
    // Switched while the window is open, so FillList is needed to load the form again. That reload
    // puts the placeholder into the password edit, and the record must still hold "newpw"
    // afterwards.
    m_app.HidePasswords = TRUE;
    m_view->FillList();
    EXPECT_EQ(ControlText(Form(), IDC_HSEL_PASSWORD), "DUMMY dummy DUMMY dummy DUMMY dummy ");
    EXPECT_EQ(std::string(party->m_strPassword), "newpw");
}

// Numbering starts at 旧000000 here. That ID is taken by a list record without files, 旧000001 by a
// file without a record, so the archive lands on 旧000002: both places have to be searched.
TEST_F(HPSelectTest, ArchivingTakesTheFirstFreeIdFromZero)
{
    const CHPData* live = AddParty("HP000001", "Party one");
    AddParty("旧000000", "Taken by the list");
    Write("HP/旧000001.NE$", "left over");
    WritePartyFiles("HP000001");
    std::filesystem::remove(Path("HP/HP000001.TXT"));
    m_app.m_pWalkList->FindOrAddRoom("HP", "HP000001")->m_wWalkMode = 1;
    ASSERT_NE(Open(), nullptr);
    // Calls the view directly with the new name, so no name dialog needs an answer.
    EXPECT_TRUE(m_view->ArchiveHomeParty(*live, "Closed party"));
    EXPECT_EQ(Read("HP/旧000002.HIX"), "HP000001.HIX");
    EXPECT_EQ(Read("HP/旧000002.NE$"), "HP000001.NE$");
    EXPECT_EQ(Read("HP/旧000002.TXT"), "");
    EXPECT_FALSE(Exists("HP/HP000001.HIX"));
    const CHPData* archived = m_app.m_pHPList->Find("旧000002");
    ASSERT_NE(archived, nullptr);
    EXPECT_EQ(std::string(archived->m_strDescription), "Closed party");
    EXPECT_EQ(std::string(archived->m_strNote), "note");
    EXPECT_EQ(std::string(archived->m_strID1), "");
    EXPECT_EQ(GetHomePartyName("旧000002"), CString("Closed party"));
    EXPECT_EQ(GetHomePartyName("NONE"), CString(""));
    ASSERT_FALSE(m_notes->m_notes.empty());
    EXPECT_EQ(m_notes->m_notes[0].second, Path("HP/HP000001.HIX"));
}

TEST_F(HPSelectTest, AnArchiveCancelledHalfWayRegistersTheArchivedEntry)
{
    const CHPData* live = AddParty("HP000001", "Party one");
    WritePartyFiles("HP000001");
    ASSERT_NE(Open(), nullptr);
    CFileFaults faults;
    faults.m_bFailRename = TRUE;
    m_boxes.OnMessage(IDS_10386, [&](const MessageBoxRequest&) {
        // Written from inside the first box, when 旧000000 has already been picked as free. The
        // retry then moves .NE$, and the .TXT move that follows runs into this file.
        Write("HP/旧000000.TXT", "in the way");
        return IDRETRY;
    });
    m_boxes.OnMessage(IDS_10386, IDCANCEL);
    m_boxes.OnTextPrefix("ホームパーティの閉鎖は完了していません", IDOK);
    EXPECT_FALSE(m_view->ArchiveHomeParty(*live, "Half"));
    EXPECT_EQ(Read("HP/旧000000.NE$"), "HP000001.NE$");
    // The index had not been moved when the cancel came, so it stays under the live ID, while the
    // record for 旧000000 keeps the moved .NE$ file reachable.
    EXPECT_EQ(Read("HP/HP000001.HIX"), "HP000001.HIX");
    ASSERT_NE(m_app.m_pHPList->Find("旧000000"), nullptr);
    EXPECT_EQ(m_boxes.Shown().size(), 3u);
}

TEST_F(HPSelectTest, DeletingWithAndWithoutLogs)
{
    AddParty("HP000001", "Party one");
    AddParty("旧000000", "Old party");
    WritePartyFiles("HP000001");
    WritePartyFiles("旧000000");
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* id;
        bool logs;
    } cases[] = {{"HP000001", false}, {"旧000000", true}};
    for (const Case& c : cases) {
        SelectLine(IDC_HSEL_LIST, 0);
        // Capturing by value copies the whole table row, although c is a reference, so the answer
        // does not depend on the loop variable.
        m_dialogs.OnHelpId(IDD_DELETEHP, [=](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), "ホームパーティ削除");
            EXPECT_EQ(ControlText(dialog, IDC_DELETEHP_NAME), c.id);
            if (c.logs)
                ClickNow(dialog, IDC_DELETEHP_LOGS);
            ClickNow(dialog, IDOK);
        });
        Press(IDC_HSEL_DELETE);
        EXPECT_EQ(m_app.m_pHPList->Find(c.id), nullptr);
        for (const char* ext : {".HIX", ".TXT", ".NE$"})
            EXPECT_EQ(Exists(std::string("HP/") + c.id + ext), !c.logs) << c.id << ext;
    }
    // Cancel deletes nothing.
    AddParty("HP000002", "Two");
    // The record was added behind the window's back. Without this refill the list box, empty after
    // the two deletions, would have no line for the delete button to act on.
    m_view->FillList();
    m_dialogs.OnHelpId(IDD_DELETEHP, [](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    Press(IDC_HSEL_DELETE);
    EXPECT_NE(m_app.m_pHPList->Find("HP000002"), nullptr);
}

} // namespace

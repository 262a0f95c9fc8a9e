// The application's services: the index of an area's room, the browse mode and its memory, the
// user-ID controls, and next-article browsing across the windows of the mode's list.
#include "app/AppServices.h"

#include "../support/TestFolder.h"
#include "app/NoMoreArticleDlg.h"
#include "app/QuilvexApp.h"
#include "app/SubsystemPlugPoints.h"
#include "core/InternalNotification.h"
#include "platform/base/Resources.h"
#include "platform/win/AfxControls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/app/TestMainFrame.h"

namespace {

// Checks how room names map to index files, how the browse mode and its memory change, how the ID
// controls fill, and how browsing moves from one room's window to the next. The simpler tests need
// just an application object on a manual clock. The browsing tests open room windows over a
// temporary folder, plug in lists the test sets, take one step through Browse and then compare the
// questions the windows received, the notices, the cursor and the beeps. Those records are shared
// by the cases of a test, so they are cleared between steps. The last test follows a message to an
// external editor or to a document.
class AppServicesTest : public ::testing::Test {
protected:
    // Stands before m_scopedClock, which is constructed from it. Members are destroyed in reverse
    // order, so the scope ends while the clock still exists.
    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
};

} // namespace

// Area and room decide the extension together. In FGAME a whole name counts, not its beginning:
// ANN gives .AIX but ANNEX gives nothing. In KIOSA the mark 旧 changes the kind at the front of the
// name, not at its end.
TEST_F(AppServicesTest, EachRoomHasTheIndexOfItsKind)
{
    struct Case {
        const char* area;
        const char* room;
        // Empty when the room has no kind of index.
        const char* extension;
    } cases[] = {
        {"FGAME", "ROOM01", ".IDX"}, {"FGAME", "L03", ".LIX"},  {"FGAME", "OR123456", ".OIX"},
        {"FGAME", "ANN", ".AIX"},    {"FGAME", "BUL", ".UIX"},  {"FGAME", "ANNEX", ""},
        {"FGAME", "X1", ""},         {"HP", "ABC", ".HIX"},     {"KIOSA", "旧ROOM", ".OKX"},
        {"KIOSA", "ROOM旧", ".KIX"}, {"MAIL", "ABC01", ".MIX"}, {"BILL", "BILL", ".BIX"},
        {"NEW", "NEW", ".NIX"},      {"CLIP", "C1", ".CIX"},    {"BBS", "B1", ".SIX"},
        {"PROFILE", "P", ".FIX"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAreaIndexExtension(c.area, c.room), c.extension) << c.area << " " << c.room;
    // A room without an extension yields null, not a document over a nameless file.
    EXPECT_EQ(OpenAreaIndex("FGAME", "X1"), nullptr);
}

// Slot 0 is the mode in force, slot 1 the mode chosen last, slot 2 the one chosen before that.
// From {0, 0, 1}, choosing 3 gives {3, 3, 0} and choosing 0 then gives {0, 0, 3}, with one
// notification for each change. Choosing -1 or the mode already in force changes nothing and
// queues nothing.
TEST_F(AppServicesTest, TheBrowseModeRemembersTheModeChosenBefore)
{
    struct Case {
        std::vector<int> chosen;
        int expected[3];
        int notifications;
    } cases[] = {
        {{3, 0}, {0, 0, 3}, 2}, {{-1}, {0, 0, 1}, 0},      {{0}, {0, 0, 1}, 0},
        {{2}, {2, 2, 0}, 1},    {{2, 2, 4}, {4, 4, 2}, 2},
    };
    for (const Case& c : cases) {
        m_app.ViewMode[0] = 0;
        m_app.ViewMode[1] = 0;
        m_app.ViewMode[2] = 1;
        // Empties the queue left by the case before, so the count below belongs to this case
        // alone.
        m_app.DeliverNotifications();
        for (int mode : c.chosen)
            SetBrowseMode(mode);
        EXPECT_EQ(std::vector<int>(m_app.ViewMode, m_app.ViewMode + 3),
                  std::vector<int>(c.expected, c.expected + 3))
            << c.chosen.size();
        EXPECT_EQ(m_app.m_Notifications.GetCount(), c.notifications);
    }
    m_app.DeliverNotifications();
    // The mode chosen last differs from the mode in force after a mode that was not chosen again.
    m_app.ViewMode[0] = 1;
    m_app.ViewMode[1] = 3;
    m_app.ViewMode[2] = 0;
    // Slot 1 already holds 3, so nothing shifts: slot 0 goes from 1 to 3 and slot 2 keeps its 0.
    SetBrowseMode(3);
    EXPECT_EQ(std::vector<int>(m_app.ViewMode, m_app.ViewMode + 3), (std::vector<int>{3, 3, 0}));
    m_app.DeliverNotifications();
}

// Empty IDs are skipped, so a selected position counts the IDs that are set: with "A", "", "C",
// choosing "C" selects 1. The match is exact and respects case: "A" selects 1 after "AB", and "b"
// finds nothing. Without a match, or with null, the first line is selected.
TEST_F(AppServicesTest, TheUserIdControlsListTheIdsThatAreSet)
{
    auto* frame = new CFrameWnd; // a frame deletes itself when its window is destroyed
    ASSERT_TRUE(frame->Create(nullptr, "ids"));
    CFrameWnd& parent = *frame;
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 1));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &parent, 2));
    struct Case {
        const char* ids[3];
        const char* select;
        int count;
        // -1 is the controls' own answer for no selection, expected when no ID is set.
        int selected;
    } cases[] = {
        {{"", "", ""}, "A", 0, -1},   {{"A", "B", "C"}, "B", 3, 1}, {{"A", "", "C"}, "C", 2, 1},
        {{"A", "B", "C"}, "b", 3, 0}, {{"A", "B", ""}, "Z", 2, 0},  {{"", "B", "C"}, nullptr, 2, 0},
        {{"AB", "A", ""}, "A", 2, 1},
    };
    for (const Case& c : cases) {
        m_app.TavixID = c.ids[0];
        m_app.TavixID2 = c.ids[1];
        m_app.TavixID3 = c.ids[2];
        // A line left over from earlier use. If filling did not clear the control first, the first
        // case would count 1 instead of 0.
        combo.AddString("stale");
        combo.SetCurSel(0);
        FillUserIdCombo(&combo, c.select);
        EXPECT_EQ(combo.GetCount(), c.count);
        EXPECT_EQ(combo.GetCurSel(), c.selected) << c.select;
        list.AddString("stale");
        FillUserIdList(&list, c.select);
        EXPECT_EQ(list.GetCount(), c.count);
        EXPECT_EQ(list.GetCurSel(), c.selected) << c.select;
    }
    // Takes both child controls down with it. The frame then deletes itself, so neither frame nor
    // parent may be used after this.
    parent.DestroyWindow();
}

namespace {

// The browse lists as the test sets them.
class CTestBrowseLists : public IBrowseListSource {
public:
    // Returns a copy of the list, so the test may change m_lists between steps. The index is not
    // checked: mode must be 0 to 3.
    BrowseList GetBrowseList(int mode) override { return m_lists[mode]; }
    BrowseList m_lists[4];
};

// Area windows already open, each answering "an article is shown" or not; the browse lists are the
// test's.
class AreaBrowsingTest : public AppWindowTest {
protected:
    // The base runs first, as the lines after it need m_app. The notice and both beeps are
    // switched on here because the cases count them.
    void SetUp() override
    {
        AppWindowTest::SetUp();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_app->NoArticleMessage = TRUE;
        m_app->BeepOnWindowSwitch = 1;
        m_app->BeepOnNoMoreArticle = 1;
        HeadlessBackend().ClearBeeps();
    }
    // The room's window, open, answering code 2 with answer.
    void OpenRoom(const char* area, const char* room, LRESULT answer)
    {
        m_folder.MakeFolder(area);
        const std::string name = std::string(area) + "/" + room;
        // An empty file is enough for the index to open. Since the name written ends in .IDX, room
        // must be a name that maps to that extension, such as ROOM01.
        m_folder.Write(name + ".IDX", "");
        // Set before the open, which creates the window. The expected questions identify a window
        // by this name, for example "FB/ROOM01".
        CTestChildFrame::s_strNextName = name;
        CDocument* document = OpenAreaIndex(area, room);
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_NE(document, nullptr) << name;
        POSITION pos = document->GetFirstViewPosition();
        auto* frame = dynamic_cast<CTestChildFrame*>(document->GetNextView(pos)->GetParentFrame());
        ASSERT_NE(frame, nullptr);
        frame->m_answers = {{kNotifyShowFirstOrLast, answer}};
        // Captures the fixture to note the cursor at the moment of the question, since the cursor
        // has changed back by the time the step returns.
        frame->m_onNotification = [this](WPARAM code) {
            if (code == kNotifyShowFirstOrLast)
                m_cursorsAsked.push_back(GetCursor());
        };
    }
    // Who was asked for an article, with the lParam of each question.
    std::vector<ReceivedNotification> Asked()
    {
        std::vector<ReceivedNotification> asked;
        for (const ReceivedNotification& n : ReceivedNotifications())
            if (n.code == kNotifyShowFirstOrLast)
                asked.push_back(n);
        // Drops the other notifications too, so the next call reports what came after this one.
        ReceivedNotifications().clear();
        return asked;
    }

    // The notices of no further article shown while the responder lives, as their message ids.
    void AnswerNotices(CDialogResponder& dialogs, std::vector<UINT>& shown)
    {
        dialogs.OnHelpId(
            CNoMoreArticleDlg::IDD,
            [&shown](HWND dialog) {
                const CString text = WindowText(GetDlgItem(dialog, 330));
                // The notice is recognised by its text. Any other wording is recorded as 0, which
                // matches no expected id and fails the case.
                shown.push_back(text == LoadStringResource(IDS_10144)   ? IDS_10144
                                : text == LoadStringResource(IDS_10147) ? IDS_10147
                                                                        : 0);
                EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the walk is over";
                // Closes the notice so that the browsing call that showed it can return.
                Click(dialog, IDOK);
            },
            CDialogResponder::Repeat::Always);
    }

    // One step of next-article browsing as a case gives it; null area: the first area. The notices
    // of no further article it showed, as their message ids.
    struct BrowseCase {
        const char* name;
        int mode;
        bool previous;
        const char* area;
        const char* room;
        // Window name, code and lParam of each question; the lParam is 0 going forward and 1 going
        // back.
        std::vector<ReceivedNotification> asked;
        std::vector<UINT> messages;
    };
    // Writes the mode straight into slot 0, bypassing SetBrowseMode, so no notification is queued
    // and the remembered modes stay as they were. A null area takes precedence over previous.
    std::vector<UINT> Browse(const BrowseCase& c)
    {
        m_app->ViewMode[0] = c.mode;
        CDialogResponder dialogs;
        std::vector<UINT> messages;
        AnswerNotices(dialogs, messages);
        if (!c.area)
            GoToFirstArea();
        else if (c.previous)
            GoToPreviousArea(c.area, c.room);
        else
            GoToNextArea(c.area, c.room);
        return messages;
    }

    CTestFolder m_folder;
    CTestBrowseLists m_browseLists;
    // Declared after m_browseLists so that the source is uninstalled before it is destroyed.
    CPlugPointScope<IBrowseListSource> m_installedLists{&m_browseLists};
    // A reference to the source's own array: a list assigned here is what the browsing code
    // receives.
    BrowseList (&m_lists)[4] = m_browseLists.m_lists;
    std::vector<HCURSOR> m_cursorsAsked; // the cursor as each window was asked for an article
};

} // namespace

// A window answering 0 is passed over: from FA the walk asks FB, then stops at FC. Mode 0 wraps
// from the last room to the first, while mode 3 ends with a notice. From a room not in the list,
// modes 0 and 2 begin at the first room and mode 1 gives up. Going back does not wrap, even in
// mode 0.
TEST_F(AreaBrowsingTest, NextAndPreviousWalkTheModesListUntilAWindowShowsAnArticle)
{
    OpenRoom("FA", "ROOM01", 1);
    OpenRoom("FB", "ROOM01", 0);
    OpenRoom("FC", "ROOM02", 1);
    const BrowseList all = {{"FA", "ROOM01"}, {"FB", "ROOM01"}, {"FC", "ROOM02"}};
    for (BrowseList& list : m_lists)
        list = all;
    // Drops what the windows received while they were being opened.
    ReceivedNotifications().clear();
    const BrowseCase cases[] = {
        {"unread, on", 0, false, "FA", "ROOM01", {{"FB/ROOM01", 2, 0}, {"FC/ROOM02", 2, 0}}, {}},
        {"unread wraps", 0, false, "FC", "ROOM02", {{"FA/ROOM01", 2, 0}}, {}},
        {"unread, not listed", 0, false, "FX", "ROOM01", {{"FA/ROOM01", 2, 0}}, {}},
        {"checked ends", 3, false, "FC", "ROOM02", {}, {IDS_10147}},
        {"found, not listed", 2, false, "FX", "ROOM01", {{"FA/ROOM01", 2, 0}}, {}},
        {"new, not listed", 1, false, "FX", "ROOM01", {}, {IDS_10147}},
        {"new ends", 1, false, "FB", "ROOM01", {{"FC/ROOM02", 2, 0}}, {}},
        {"saved has no list", 4, false, "FA", "ROOM01", {}, {IDS_10147}},
        {"previous", 0, true, "FC", "ROOM02", {{"FB/ROOM01", 2, 1}, {"FA/ROOM01", 2, 1}}, {}},
        {"previous at the start", 0, true, "FA", "ROOM01", {}, {IDS_10144}},
        {"previous, not listed", 3, true, "FX", "ROOM01", {}, {IDS_10144}},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend().ClearBeeps();
        m_cursorsAsked.clear();
        EXPECT_EQ(Browse(c), c.messages);
        EXPECT_EQ(Asked(), c.asked);
        // Each window is asked under the hourglass, which ends with the walk.
        EXPECT_EQ(m_cursorsAsked, std::vector<HCURSOR>(c.asked.size(), LoadCursor(nullptr, IDC_WAIT)));
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
        // One beep: the window switch, or no more articles.
        EXPECT_EQ(HeadlessBackend().Beeps(), std::vector<UINT>{0});
        // Handles messages the step posted, before the next case clears the beeps and cursors.
        PumpPending();
    }
}

// A failed open neither ends the walk nor asks a window. Going back from FD, both unopenable rooms
// are skipped, FA answers 0 and the start is reached, hence the notice. The first-area step walks
// on in the same way when FA shows nothing.
TEST_F(AreaBrowsingTest, AnAreaWhoseIndexDoesNotOpenIsPassedOver)
{
    // FB/X9 has no index, FC/ROOM01 no index file: neither opens.
    OpenRoom("FA", "ROOM01", 0);
    OpenRoom("FD", "ROOM02", 1);
    const BrowseList list = {{"FA", "ROOM01"}, {"FB", "X9"}, {"FC", "ROOM01"}, {"FD", "ROOM02"}};
    // The cases use modes 0 and 3, so the other lists stay empty.
    m_lists[0] = list;
    m_lists[3] = list;
    const BrowseCase cases[] = {
        {"first", 0, false, nullptr, nullptr, {{"FA/ROOM01", 2, 0}, {"FD/ROOM02", 2, 0}}, {}},
        {"next", 3, false, "FA", "ROOM01", {{"FD/ROOM02", 2, 0}}, {}},
        {"previous", 3, true, "FD", "ROOM02", {{"FA/ROOM01", 2, 1}}, {IDS_10144}},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReceivedNotifications().clear();
        EXPECT_EQ(Browse(c), c.messages);
        EXPECT_EQ(Asked(), c.asked);
        PumpPending();
    }
}

TEST_F(AreaBrowsingTest, AnIndexPathThatWouldLeaveTheDataFolderIsRefused)
{
    // Every name would reach an index file that exists outside the data folder.
    ASSERT_TRUE(m_folder.MakeFolder("data"));
    // Puts the data folder one level below the test's root, which leaves room for files beside it.
    // With ".." as the area, the path leads to ROOM01.IDX in the root, so a null result there
    // cannot be blamed on a missing file.
    m_app->m_strDataFolder = m_folder.Path("data").c_str();
    m_folder.MakeFolder("OUT");
    for (const char* file : {"ROOM01.IDX", "OUT/ROOM01.IDX", "OUT/X.MIX"})
        m_folder.Write(file, "");
    struct Case {
        const char* area;
        const char* room;
    } cases[] = {
        {"..", "ROOM01"},     {"../OUT", "ROOM01"}, {"..\\OUT", "ROOM01"}, {"FA", "ROOM01/../../OUT/ROOM01"},
        {"MAIL", "../OUT/X"}, {"C:", "ROOM01"},
    };
    for (const Case& c : cases) {
        // New for each case, so an unused rule shows that this very name was refused without a
        // message.
        CMessageBoxResponder boxes;
        boxes.OnTextPrefix("エリア名", IDOK);
        EXPECT_EQ(OpenAreaIndex(c.area, c.room), nullptr) << c.area << " " << c.room;
        EXPECT_EQ(boxes.UnusedRules(), 0) << "the refusal is reported: " << c.area << " " << c.room;
    }
    // The refusals left no half-opened document behind.
    EXPECT_EQ(m_template->GetFirstDocPosition(), nullptr);
    // A name that stays inside opens as before.
    ASSERT_TRUE(m_folder.MakeFolder("data/FA"));
    m_folder.Write("data/FA/ROOM01.IDX", "");
    EXPECT_NE(OpenAreaIndex("FA", "ROOM01"), nullptr);
}

namespace {

// Records the hand-offs of the editors that plug in.
class CRecordingEditors : public IExternalEditor, public IMessageEditorDocument {
public:
    // These three have nothing to record; their empty bodies satisfy the interface.
    void CreateEditFiles(CQuilvexApp&) override {}
    void PollEditFiles(CQuilvexApp&) override {}
    void EmptyEditFiles(CQuilvexApp&) override {}
    BOOL OpenEditor(CQuilvexApp&, const char* text, CToDoItem*, BOOL) override
    {
        m_external.push_back(text);
        return TRUE;
    }
    // Records before it answers, so a refused message appears in the lists as well.
    BOOL TakeMessage(CDocument* doc, const char* text, CToDoItem*, BOOL) override
    {
        m_documents.push_back(doc);
        m_taken.push_back(text);
        return m_bTakes;
    }
    BOOL m_bTakes = TRUE;
    std::vector<std::string> m_external;
    // Kept for comparing addresses. A refused document is closed afterwards, so an entry may no
    // longer be dereferenced.
    std::vector<CDocument*> m_documents;
    std::vector<std::string> m_taken;
};

} // namespace

// The message editor is the template of resource id 10030, wherever it stands among the templates.
TEST_F(AppWindowTest, TheMessageEditorOpensFromTheTemplateOfItsId)
{
    // Runs before the templates below are added, so there is nothing to open.
    EXPECT_FALSE(OpenMessageEditor("text", nullptr, FALSE)) << "no editor template";
    std::vector<CMultiDocTemplate*> added;
    for (UINT id : {UINT(IDS_10003), UINT(IDS_10030), UINT(29301), UINT(29301), UINT(29301), UINT(29301),
                    UINT(29301), UINT(29301)}) {
        added.push_back(new CMultiDocTemplate(id, RUNTIME_CLASS(CTestDocument),
                                              RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView)));
        m_app->AddDocTemplate(added.back());
    }
    // Second of the eight added, while the repeated ids after it fill the later places. Choosing
    // by position instead of id would open one of the wrong templates.
    CDocTemplate* editor = added[1];
    CDocTemplate* ninth = added.back();
    // Without an external editor nothing is handed over.
    m_app->UseExternalEditor = TRUE;
    // The external editor is wanted but not plugged in: the call fails and does not fall back on
    // the editor template.
    EXPECT_FALSE(OpenMessageEditor("text", nullptr, FALSE));
    EXPECT_EQ(editor->GetFirstDocPosition(), nullptr);
    CRecordingEditors editors;
    {
        // Unplugged at the end of this block, before the document route is tested.
        CPlugPointScope<IExternalEditor> external(&editors);
        EXPECT_TRUE(OpenMessageEditor("outside", nullptr, FALSE));
        EXPECT_EQ(editors.m_external, std::vector<std::string>{"outside"});
        EXPECT_EQ(editor->GetFirstDocPosition(), nullptr);
    }
    m_app->UseExternalEditor = FALSE;
    EXPECT_FALSE(OpenMessageEditor("text", nullptr, FALSE)) << "no editor takes the message";
    EXPECT_EQ(editor->GetFirstDocPosition(), nullptr) << "the document that took nothing is closed";
    // Stays plugged in to the end, for both the refused and the accepted message.
    CPlugPointScope<IMessageEditorDocument> document(&editors);
    editors.m_bTakes = FALSE;
    EXPECT_FALSE(OpenMessageEditor("refused", nullptr, FALSE)) << "a document that is not the editor's";
    EXPECT_EQ(editor->GetFirstDocPosition(), nullptr);
    editors.m_bTakes = TRUE;
    EXPECT_TRUE(OpenMessageEditor("reply", nullptr, FALSE));
    std::vector<CDocument*> opened;
    for (POSITION pos = editor->GetFirstDocPosition(); pos;)
        opened.push_back(editor->GetNextDoc(pos));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(editors.m_documents.back(), opened[0]);
    // The earlier "text" is absent because no document editor was plugged in when it was sent.
    EXPECT_EQ(editors.m_taken, (std::vector<std::string>{"refused", "reply"}));
    EXPECT_EQ(ninth->GetFirstDocPosition(), nullptr) << "the ninth template stays closed";
    EXPECT_EQ(added[0]->GetFirstDocPosition(), nullptr);
}

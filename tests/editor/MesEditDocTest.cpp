// The message editor's window as the program opens it, headless: new names for message files, the
// four ways out of an editor (reserve, cancel, cancel editing, close) against the reservation list,
// a save that fails, the removal of the reservation's area, and the application's opener.
#include "editor/MesEditDoc.h"
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/InternalNotification.h"
#include "editor/MesEditDocumentPlug.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/base/CTime.h"
#include "platform/base/SafeSave.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/HPList.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The names the editor hands out begin with the date as two digits each for year, month and day,
// so the expected names are built from this; 1 January 2026 gives 260101.
std::string Today()
{
    const CTime now = CTime::GetCurrentTime();
    char date[16];
    snprintf(date, sizeof date, "%02d%02d%02d", now.GetYear() % 100, now.GetMonth(), now.GetDay());
    return date;
}

class MesEditDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareEditorApp(m_app, m_folder);
        m_app.MesEditShowStatusBar = 1;
        m_main = OpenEditorMainFrame(m_app);
        ASSERT_NE(m_main, nullptr);
    }
    void TearDown() override { CloseEditorApp(m_app); }

    // Relies on the editor's template being the first one the application registered. OpenDoc and
    // DocOf count on a result, so the registration has to be done by the end of SetUp.
    CDocTemplate* EditorTemplate()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        return pos ? m_app.GetNextDocTemplate(pos) : nullptr;
    }
    // The first open editor document, or null.
    CMesEditDoc* OpenDoc()
    {
        POSITION pos = EditorTemplate()->GetFirstDocPosition();
        return pos ? dynamic_cast<CMesEditDoc*>(EditorTemplate()->GetNextDoc(pos)) : nullptr;
    }
    // The open editor document that holds item, or null.
    CMesEditDoc* DocOf(const CToDoItem* item)
    {
        for (POSITION pos = EditorTemplate()->GetFirstDocPosition(); pos;) {
            auto* doc = dynamic_cast<CMesEditDoc*>(EditorTemplate()->GetNextDoc(pos));
            if (doc && doc->GetToDoItem() == item)
                return doc;
        }
        return nullptr;
    }
    static CMesEditView* ViewOf(CMesEditDoc* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? dynamic_cast<CMesEditView*>(doc->GetNextView(pos)) : nullptr;
    }
    static CMesEditFrame* FrameOf(CMesEditDoc* doc)
    {
        CMesEditView* view = ViewOf(doc);
        return view ? dynamic_cast<CMesEditFrame*>(view->GetParentFrame()) : nullptr;
    }
    // The caller gets a heap object. Passed to Open, it goes over to the editor, which later files
    // or drops it. An empty path makes a new message, while a path in m_strParam[4] names the file
    // of an existing one.
    static CToDoItem* NewItem(const char* area, int opCode, const std::string& path = "")
    {
        auto* item = new CToDoItem;
        item->m_strUserID = "ABC01234";
        item->m_strArea = area;
        item->m_strSubArea = "ROOM1";
        item->m_nOpCode = opCode;
        item->m_strParam[4] = path.c_str();
        return item;
    }
    // An editor as the program opens one: through the application's opener.
    CMesEditDoc* Open(const char* text, CToDoItem* item)
    {
        // The opener reaches the editor document through the plug point, which is connected for
        // the length of this function. Several editors can be open, so the new one is looked up by
        // its item.
        CPlugPointScope<IMessageEditorDocument> plug(&m_plug);
        EXPECT_TRUE(OpenMessageEditor(text, item, TRUE));
        PumpPending();
        return DocOf(item);
    }
    std::string Upload(const std::string& name) { return m_folder.Path("UPLOAD/" + name); }
    int Reservations() { return int(GetReservationList()->GetCount()); }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMDIFrameWnd* m_main = nullptr;
    CMesEditDocumentPlug m_plug;
};

TEST_F(MesEditDocTest, NewNamesFollowTheLastOneOfTheDay)
{
    const std::string d = Today();
    // The search goes on from the last name even if no such file exists: 01 leads to 02 while 00
    // is free. Without a usable last name it starts at 00 and passes over names in use, so 00 and
    // 01 on disk give 02. After ZZ comes 0ｱ, not Zｱ.
    struct Case {
        std::string last;              // LastStxName, relative to UPLOAD/ when not empty
        std::vector<std::string> used; // files present in UPLOAD/
        std::string expected;          // the name handed out
    } cases[] = {
        {d + "01.STX", {}, d + "02.STX"},
        {"99010105.STX", {}, d + "00.STX"}, // an earlier day starts again
        {"", {d + "00.ST$"}, d + "01.STX"}, // a flags file alone holds its name
        {"", {d + "00.STX", d + "01.STX"}, d + "02.STX"},
        {d + "ZZ.STX", {}, d + "0ｱ.STX"}, // after the digits and letters, the katakana
        {d + "ﾝﾝ.STX", {}, d + "00.STX"}, // the last code wraps
        {"ZZ.STX", {}, d + "00.STX"},     // too short to hold a date
        {d + "!?.STX", {}, d + "00.STX"}, // no code at all
    };
    for (const Case& c : cases) {
        // Files of an earlier case would hold their names and shift the result.
        std::filesystem::remove_all(m_folder.Path("UPLOAD"));
        m_folder.MakeFolder("UPLOAD");
        for (const std::string& name : c.used)
            m_folder.Write("UPLOAD/" + name, "x");
        // A full name has at least 12 bytes: six for the date, two for the code and four for .STX.
        // Shorter ones go in as they are, without the folder.
        m_app.LastStxName = c.last.empty() ? "" : (c.last.size() < 12 ? c.last : Upload(c.last)).c_str();
        const CString made = CMesEditDoc::MakeUploadFileName();
        EXPECT_EQ(made, Upload(c.expected).c_str()) << c.last;
        // Handing out a name records it at once, before a file with it exists.
        EXPECT_EQ(m_app.LastStxName, made) << c.last;
    }
}

TEST_F(MesEditDocTest, ReserveWritesTheTextAndFilesTheReservation)
{
    CMesEditDoc* doc = Open("一行目\r\n二行目", NewItem("FORUMX", kToDoPost));
    ASSERT_NE(doc, nullptr);
    const std::unique_ptr<CToDoItem> same(NewItem("FORUMX", kToDoPost));
    EXPECT_EQ(doc->GetTitle(), same->GetTitle());
    doc->OnReserve();
    PumpPending();
    EXPECT_EQ(OpenDoc(), nullptr) << "the window closed";
    ASSERT_EQ(Reservations(), 1);
    auto* item = static_cast<CToDoItem*>(GetReservationList()->GetHead());
    const std::string path = item->m_strParam[4].str();
    EXPECT_EQ(path.substr(0, Upload("").size()), Upload(""));
    // The second line had no line break at its end; saving adds one.
    EXPECT_EQ(m_folder.Read("UPLOAD/" + path.substr(Upload("").size())), "一行目\r\n二行目\r\n");
    // The flags file has the message file's name with the last letter replaced, so .STX becomes
    // .ST$. It holds one byte for each line, here two zeros for two lines ended by real breaks.
    const std::string flags = path.substr(0, path.size() - 1) + "$";
    EXPECT_EQ(m_folder.Read(flags.substr(m_folder.Root().size() + 1)), std::string(2, '\0'));
}

// Each way out, for a message never reserved and for a reservation being edited.
TEST_F(MesEditDocTest, EveryWayOutLeavesTheReservationListAsItSays)
{
    enum Action { kReserve, kCancelReservation, kCancelEdit, kClose };
    // The item is not in the list while its window is open, so the count starts at 0. Reserving
    // files it, and leaving the edit of an existing one puts it back, so both give 1; cancelling
    // the reservation drops it but leaves its message file on disk. A new message has nothing to
    // go back to, so cancelling its edit does nothing and asks nothing.
    struct Case {
        Action action;
        bool existing;
        int answer;        // to the question asked; 0 when none may be asked
        bool open;         // the window afterwards
        int reservations;  // items in the list afterwards
        const char* bytes; // the message file afterwards (existing ones start as "old\r\n")
    } cases[] = {
        {kReserve, false, 0, false, 1, nullptr},
        {kReserve, true, 0, false, 1, "new\r\n"},
        {kCancelReservation, false, IDYES, false, 0, nullptr},
        {kCancelReservation, true, IDYES, false, 0, "old\r\n"},
        {kCancelReservation, true, IDNO, true, 0, "old\r\n"},
        {kCancelEdit, false, 0, true, 0, nullptr},
        {kCancelEdit, true, IDYES, false, 1, "old\r\n"},
        {kCancelEdit, true, IDNO, true, 0, "old\r\n"},
        {kClose, false, IDYES, false, 0, nullptr},
        {kClose, false, IDNO, true, 0, nullptr},
        {kClose, true, IDYES, false, 1, "old\r\n"},
        {kClose, true, IDNO, true, 0, "old\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        GetReservationList()->DeleteAll();
        const std::string name = "26010101.STX";
        m_folder.Write("UPLOAD/" + name, "old\r\n");
        CMesEditDoc* doc =
            Open(c.existing ? nullptr : "new", NewItem("FORUMX", kToDoPost, c.existing ? Upload(name) : ""));
        ASSERT_NE(doc, nullptr);
        // The existing message opened with the text of its file. Replacing it lets the file tell a
        // save from none: new after reserving, old after the other ways out.
        if (c.existing)
            ViewOf(doc)->SetText("new");
        CMessageBoxResponder answers;
        const UINT question = c.existing ? IDS_10163 : IDS_10077;
        // No rule is set when no question may come; otherwise the unused-rule check below proves
        // that the expected question was asked. Cancelling a reservation asks IDS_10077 for both
        // kinds of message.
        if (c.answer)
            answers.OnMessage(c.action == kCancelReservation ? IDS_10077 : question, c.answer);
        switch (c.action) {
        case kReserve:
            doc->OnReserve();
            break;
        case kCancelReservation:
            doc->OnCancelReservation();
            break;
        case kCancelEdit:
            doc->OnCancelEdit();
            break;
        case kClose:
            FrameOf(doc)->SendMessage(WM_CLOSE);
            break;
        }
        PumpPending();
        EXPECT_EQ(answers.UnusedRules(), 0);
        EXPECT_EQ(answers.Shown().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(OpenDoc() != nullptr, c.open);
        EXPECT_EQ(Reservations(), c.reservations);
        if (c.bytes) {
            EXPECT_EQ(m_folder.Read("UPLOAD/" + name), c.bytes);
        }
        // A window that stayed open would be the one OpenDoc finds in the next case.
        // OnCloseDocument is called directly, and the rule is there in case it asks; whether it
        // did is not checked.
        if (c.open) {
            EXPECT_NE(OpenDoc()->GetToDoItem(), nullptr) << "the reservation stays with the window";
            OpenDoc()->SetModifiedFlag(FALSE);
            CMessageBoxResponder closing;
            closing.OnMessage(question, c.existing ? IDNO : IDYES);
            OpenDoc()->OnCloseDocument();
        }
    }
}

TEST_F(MesEditDocTest, AFailedSaveKeepsTheOldTextTheWindowAndTheReservation)
{
    const std::string name = "26010102.STX";
    m_folder.Write("UPLOAD/" + name, "old\r\n");
    m_folder.Write("UPLOAD/26010102.ST$", std::string(1, '\0'));
    CMesEditDoc* doc = Open(nullptr, NewItem("FORUMX", kToDoPost, Upload(name)));
    ASSERT_NE(doc, nullptr);
    ViewOf(doc)->SetText("new text");
    // The passes build on each other. After the first the files are unchanged and the editor still
    // has the new text, so the second can get the text onto the disk and fail on the flags.
    for (bool failFlags : {false, true}) {
        SCOPED_TRACE(failFlags);
        // The fault lasts as long as this object, that is one pass, which is why the reserve after
        // the loop succeeds.
        CFileFaults faults;
        faults.m_nFailingWrite = failFlags ? 2 : 1; // the text's write, or the flags' after it
        CMessageBoxResponder answers;
        answers.OnHelpId(IDS_10123, IDOK);
        doc->OnReserve();
        PumpPending();
        ASSERT_EQ(answers.Shown().size(), 1u);
        const std::string failed = failFlags ? Upload("26010102.ST$") : Upload(name);
        EXPECT_NE(std::string(answers.Shown()[0].text.str()).find(failed), std::string::npos);
        EXPECT_EQ(OpenDoc(), doc) << "the window stays";
        EXPECT_NE(doc->GetToDoItem(), nullptr);
        EXPECT_EQ(Reservations(), 0);
        // The two files have to belong together. A failed first write leaves the old pair; once
        // the text is replaced, the old flags would describe lines that are gone.
        if (!failFlags) {
            EXPECT_EQ(m_folder.Read("UPLOAD/" + name), "old\r\n");
            EXPECT_TRUE(m_folder.Exists("UPLOAD/26010102.ST$"));
        } else {
            EXPECT_EQ(m_folder.Read("UPLOAD/" + name), "new text\r\n");
            EXPECT_FALSE(m_folder.Exists("UPLOAD/26010102.ST$")) << "no stale flags beside the new text";
        }
    }
    // With the disk well again, the same reservation goes through.
    doc->OnReserve();
    PumpPending();
    EXPECT_EQ(OpenDoc(), nullptr);
    EXPECT_EQ(Reservations(), 1);
}

TEST_F(MesEditDocTest, ANewMessageWhoseSaveFailedGetsANewNameLater)
{
    CMesEditDoc* doc = Open("text", NewItem("FORUMX", kToDoPost));
    ASSERT_NE(doc, nullptr);
    {
        CFileFaults faults;
        faults.m_nFailingWrite = 1;
        CMessageBoxResponder answers;
        answers.OnHelpId(IDS_10123, IDOK);
        doc->OnReserve();
    }
    // A name kept here would point to a file that was not written, and would make the message look
    // like a reservation being edited.
    EXPECT_TRUE(doc->GetToDoItem()->m_strParam[4].IsEmpty()) << "no name without its file";
    CMessageBoxResponder answers;
    answers.OnMessage(IDS_10077, IDYES); // closing asks as for a message never reserved
    FrameOf(doc)->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(answers.UnusedRules(), 0);
    EXPECT_EQ(Reservations(), 0);
}

TEST_F(MesEditDocTest, RemovingTheReservationsAreaClosesOnlyItsEditor)
{
    CMesEditDoc* doc = Open("text", NewItem("FORUMX", kToDoPost));
    ASSERT_NE(doc, nullptr);
    CMesEditFrame* frame = FrameOf(doc);
    EXPECT_EQ(frame->SendMessage(g_nInternalNotification, kNotifyForumDeleted, LPARAM("OTHER")), 0);
    EXPECT_EQ(OpenDoc(), doc);
    CMessageBoxResponder none; // no question is asked
    // The text is unsaved, yet the window closes without asking and its item is not filed, since
    // the area it was meant for is gone.
    frame->SendMessage(g_nInternalNotification, kNotifyForumDeleted, LPARAM("FORUMX"));
    PumpPending();
    EXPECT_EQ(OpenDoc(), nullptr);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_EQ(Reservations(), 0);
}

TEST_F(MesEditDocTest, TheOpenerGivesTextReservationLineLimitAndButtons)
{
    struct Case {
        const char* area;
        int opCode;
        int lineLimit;
        UINT sixthButton;
    } cases[] = {
        {"MAIL", kToDoTextMailSend, 3000, IDM_ATTACHMENTS},
        {"MAIL", kToDoAbsenceRegister, 100, IDM_MODIFY_INFO},
        {"PROFILE", kToDoProfileRegister, 100, IDM_MODIFY_INFO},
        {"FORUMX", kToDoSysopMail, 3000, IDM_MODIFY_INFO},
        {"FORUMX", kToDoPost, 300, IDM_MODIFY_INFO},
        {"HP", kToDoPost, 101, IDM_MODIFY_INFO},
        {"HP", kToDoPost, 300, IDM_MODIFY_INFO}, // a home party not in the list
    };
    auto* party = new CHPData;
    // The key equals the sub-area that NewItem sets, which is how the opener finds the party.
    // Listed and extended, it gives the limit 101.
    party->m_strKey = "ROOM1";
    party->m_bExtended = TRUE;
    ASSERT_TRUE(m_app.m_pHPList->AddSorted(party));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // The old value of n is compared, so the party goes before the seventh case, whose limit
        // is then 300 instead of 101.
        if (n++ == 6)
            m_app.m_pHPList->Remove("ROOM1");
        CToDoItem* item = NewItem(c.area, c.opCode);
        item->m_strExtra = "> ";
        CMesEditDoc* doc = Open("本文\r\n", item);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetToDoItem(), item);
        EXPECT_EQ(doc->GetLineLimit(), c.lineLimit);
        CMesEditView* view = ViewOf(doc);
        EXPECT_EQ(view->m_nLineLimit, c.lineLimit);
        EXPECT_EQ(view->m_strQuotePrefix, "> ");
        EXPECT_EQ(view->GetLines().GetLineText(0), "本文");
        EXPECT_EQ(FrameOf(doc)->GetToolBar().GetItemID(CMesEditFrame::kInfoButton), c.sixthButton);
        EXPECT_TRUE(doc->IsModified());
        doc->OnCloseDocument();
    }
}

TEST_F(MesEditDocTest, ARelativeMessageFileIsTheDataFoldersAndSoftBreaksComeBack)
{
    // With 32 columns and 2 extra, the 40 digits do not fit on one line, so formatting breaks
    // them. Together with "end" that makes more than two lines.
    m_app.MesEditColumns = 32;
    m_app.MesEditExtraColumns = 2;
    CMesEditDoc* doc = Open(nullptr, NewItem("FORUMX", kToDoPost));
    ASSERT_NE(doc, nullptr);
    ViewOf(doc)->ApplySettings();
    ViewOf(doc)->SetText("0123456789012345678901234567890123456789\r\nend");
    ViewOf(doc)->RunCommand(CQvxEditView::kCmdFormat, FALSE);
    const int lines = ViewOf(doc)->GetLines().GetSize();
    ASSERT_GT(lines, 2) << "the long line was wrapped";
    doc->OnReserve();
    ASSERT_EQ(Reservations(), 1);
    auto* item = static_cast<CToDoItem*>(GetReservationList()->RemoveHead());
    const std::string absolute = item->m_strParam[4].str();
    item->m_strParam[4] = absolute.substr(m_folder.Root().size() + 1).c_str(); // "UPLOAD/..."
    doc = Open(nullptr, item);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(item->m_strParam[4], absolute.c_str()) << "made absolute in the data folder";
    // The same number of lines and a soft first one show that the wrapping survived the save, and
    // that its break was not turned into a real one.
    EXPECT_EQ(ViewOf(doc)->GetLines().GetSize(), lines);
    EXPECT_TRUE(ViewOf(doc)->GetLines().GetLine(0)->IsSoft());
    doc->OnCloseDocument();

    // A name that would leave the data folder opens nothing; the opener keeps its item.
    CToDoItem outside;
    // This item lives on the stack, so an opener that took it over would end in deleting something
    // that was not allocated.
    outside.m_strParam[4] = "../elsewhere.STX";
    // The opener is called directly because Open expects it to succeed, so the plug point has to
    // be connected here.
    CPlugPointScope<IMessageEditorDocument> plug(&m_plug);
    EXPECT_FALSE(OpenMessageEditor(nullptr, &outside, TRUE));
}

TEST_F(MesEditDocTest, TheToolBarEnablesTheCommandsByTheReservation)
{
    // The third button follows the path in the item, and the sixth follows the kind of operation:
    // a plain post keeps it disabled with and without a path.
    struct Case {
        const char* area;
        int opCode;
        bool reserved;          // parameter 5 set
        bool cancelEditEnabled; // the third button
        bool sixthEnabled;      // information or attachments
    } cases[] = {
        {"FORUMX", kToDoPost, false, false, false},      {"FORUMX", kToDoPost, true, true, false},
        {"FORUMX", kToDoUpload, false, false, true},     {"BBS", kToDoBoardPost, true, true, true},
        {"MAIL", kToDoTextMailSend, false, false, true},
    };
    const std::string name = "26010103.STX";
    m_folder.Write("UPLOAD/" + name, "old\r\n");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        CMesEditDoc* doc =
            Open(c.reserved ? nullptr : "", NewItem(c.area, c.opCode, c.reserved ? Upload(name) : ""));
        ASSERT_NE(doc, nullptr);
        CMesEditToolBar& bar = FrameOf(doc)->GetToolBar();
        // A tool bar updates its buttons when it gets this message, normally from the idle loop.
        // Without it the styles read below could be out of date. TRUE also disables commands that
        // have no handler.
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        const auto enabled = [&bar](int index) { return (bar.GetButtonStyle(index) & TBBS_DISABLED) == 0; };
        EXPECT_TRUE(enabled(0)) << "reserve";
        EXPECT_TRUE(enabled(1)) << "cancel the reservation";
        EXPECT_EQ(enabled(2), c.cancelEditEnabled);
        EXPECT_TRUE(enabled(3)) << "format";
        EXPECT_TRUE(enabled(4)) << "automatic formatting";
        EXPECT_EQ(enabled(CMesEditFrame::kInfoButton), c.sixthEnabled);
        doc->OnCloseDocument();
    }
}

TEST_F(MesEditDocTest, EditorWindowsShareOneContextMenuWhileAnyLives)
{
    CMesEditDoc* first = Open("one", NewItem("FORUMX", kToDoPost));
    CMesEditDoc* second = Open("two", NewItem("FORUMY", kToDoPost));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CMenu* menu = CMesEditView::GetContextMenu();
    ASSERT_NE(menu, nullptr);
    // The zeros are separators, which have no command ID and no label; there are four among the 21
    // entries.
    const UINT ids[] = {57643, 57644, 0, 57635, 57634, 57637, 57632, 0,     57642, 32836, 32837,
                        32834, 32776, 0, 205,   204,   32867, 481,   32897, 0,     32891};
    ASSERT_EQ(menu->GetMenuItemCount(), int(std::size(ids)));
    for (int i = 0; i < int(std::size(ids)); ++i) {
        EXPECT_EQ(menu->GetMenuItemID(i), ids[i]) << i;
        CString label;
        menu->GetMenuString(UINT(i), label, MF_BYPOSITION);
        EXPECT_EQ(label.IsEmpty(), ids[i] == 0) << i;
    }
    CString label;
    menu->GetMenuString(205, label, MF_BYCOMMAND);
    EXPECT_EQ(label, "予約");
    // Closing the first editor leaves the same menu object in place, and closing the last one
    // releases it, after which the pointer in menu must not be used.
    first->OnCloseDocument();
    EXPECT_EQ(CMesEditView::GetContextMenu(), menu) << "the second window keeps it";
    second->OnCloseDocument();
    EXPECT_EQ(CMesEditView::GetContextMenu(), nullptr);
}

} // namespace

// What the title window asks of a small room, and the room's commands: thread selection, senders,
// texts with the squelch rule, reply targets, numbers, title and tree lines, the reservations and
// the imports; and a closed room.
#include "areas/KiosaDownloadDlg.h"
#include "browser/ArticleNumberDlg.h"
#include "browser/MarkPainter.h"
#include "core/AreaCodes.h"
#include "editor/UpWizardDlg.h"
#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/KiosaList.h"
#include "store/SortedStringArray.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/store/RoomDocFixture.h"

using namespace roomtest;

namespace {

// The reservation dialogs as the room hands them over.
template <class Base> class TRecordingRoom : public Base {
public:
    // One entry for each wizard run, fourteen strings in a fixed order: area, subarea, source
    // number, partner ID and handle, reply title, whole text, selection, then the three ID and
    // handle pairs. The expected lists below depend on this order.
    std::vector<std::vector<std::string>> m_wizards;
    std::vector<std::string> m_downloads;

protected:
    INT_PTR RunUpWizard(CUpWizardDlg& wizard) override
    {
        std::vector<std::string> target;
        for (const CString* s :
             {&wizard.m_strArea, &wizard.m_strSubArea, &wizard.m_strSourceNumber, &wizard.m_strPartnerId,
              &wizard.m_strPartnerHandle, &wizard.m_strReplyTitle, &wizard.m_strWholeText, &wizard.m_strSelection,
              &wizard.m_strID1, &wizard.m_strHandle1, &wizard.m_strID2, &wizard.m_strHandle2, &wizard.m_strID3,
              &wizard.m_strHandle3})
            target.push_back(s->str());
        m_wizards.push_back(target);
        // Answers as a user who cancels, so the test sees what the room filled in without a window
        // being opened.
        return IDCANCEL;
    }
    INT_PTR RunDownloadDialog(CKiosaDownloadDlg& dialog) override
    {
        m_downloads.push_back(dialog.m_strNumber.str());
        return IDCANCEL;
    }
};

// Pairs are used because POINT has no equality operator for the comparisons with an expected path.
std::vector<std::pair<int, int>> Points(const DrawRecord* record)
{
    std::vector<std::pair<int, int>> out;
    for (const POINT& p : record->points)
        out.emplace_back(p.x, p.y);
    return out;
}

using Path = std::vector<std::pair<int, int>>;

class CEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_bEnabled = bOn;
    }
    // -1 means that Enable was not called. It counts as true, so an EXPECT_FALSE on it fails both
    // for an enabled command and for one that nobody answered.
    BOOL m_bEnabled = -1;
};

// Title-only 5, 6, 7, 9 (5 from DEF11111); messages 8 (ABC12345), 10 (kind 2, XYZ98765) and 12
// answering 8, 11 (hidden ID) answering 10. Thread order 5 6 7 8 10 11 12 9.
class RoomDocBrowseTest : public RoomDocTestBase {
protected:
    void SetUp() override
    {
        RoomDocTestBase::SetUp();
        auto forum = new CForumData;
        // The name matches the folder of the room's index, and the ID and handle below come back
        // as the first pair in the upload wizard.
        forum->m_strName = "FORUMX";
        forum->m_strID1 = "ABC12345";
        forum->m_strHandle1 = "hand a";
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pForumList->AddSorted(forum);
        WriteCapture(".TT$", "/)$TITLE(20261224100000\n" + Title3(5, "DEF11111", 0, "five") +
                                 Title3(6, "ABC12345", 0, "six") + Title3(7, "ABC12345", 0, "seven") +
                                 Title3(9, "ABC12345", 0, "nine"));
        WriteCapture(".ME$", "/)$MESDLM(20261224110000\n" +
                                 Message(Header1(8, "ABC12345", "hand a", "eight"), 0) +
                                 Message(Header2(10, "XYZ98765", "hand b", "ten"), 8) +
                                 Message(Header1(11, "********", "nobody", "eleven"), 10) +
                                 Message(Header1(12, "ABC12345", "hand a", "twelve"), 8));
    }
    // The captures are written in SetUp but read only by ImportCaptureFile, which needs the
    // document opened first.
    template <class Doc> void Open(Doc& doc)
    {
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        doc.ImportCaptureFile();
        // Thread positions 0 to 7 thus hold 5 6 7 8 10 11 12 9. An order argument of 1 in the
        // tests counts in this list, 0 in number order; message 12 is at 6 in the first and at 7
        // in the second.
        ASSERT_EQ(Threads(doc), "0:5 0:6 0:7 0:8 1:10 2:11 1:12 0:9");
    }
    // Positions in number order: 5 6 7 8 9 10 11 12.
    static int At(int number) { return number - 5; }
    // Walks the records in number order, so the result is ascending whatever order was used to
    // select them.
    static std::vector<int> Selected(CRoomDoc& doc)
    {
        std::vector<int> out;
        for (int i = 0; i < doc.GetRecordCount(); ++i) {
            if (doc.IsSelected(0, i))
                out.push_back(doc.GetTable().GetRecord(i)->wNumber);
        }
        return out;
    }
    CDialogResponder m_dialogs;
};

TEST_F(RoomDocBrowseTest, SelectThreadFromItsRootToTheNextRoot)
{
    CRoomDoc doc;
    Open(doc);
    struct Case {
        int order, index;
        BOOL add;
        std::vector<int> selected;
    } cases[] = {
        {1, 5, FALSE, {8, 10, 11, 12}}, // from a reply, in thread order
        {0, At(8), FALSE, {8, 10, 11, 12}},
        {1, 1, FALSE, {6}},
        {1, 7, TRUE, {6, 9}},
        {1, 8, FALSE, {}}, // past the thread order
    };
    for (const Case& c : cases) {
        // The cases build on each other in one document. Position 5 is message 11, whose root 8
        // stands at 3 and the next root 9 at 7, so 3 to 6 are selected. The fourth case adds 9 to
        // the 6 left by the third, and the last clears the selection although it finds no thread.
        doc.SelectThread(c.order, c.index, c.add);
        EXPECT_EQ(Selected(doc), c.selected) << c.order << " " << c.index;
    }
}

TEST_F(RoomDocBrowseTest, SendersOnceEachSortedAndTheNoticeOnce)
{
    CRoomDoc doc;
    Open(doc);
    // A range with equal ends selects a single record, and successive calls add to the selection.
    for (int number : {5, 8, 10, 11, 12})
        doc.SelectRange(nullptr, 0, At(number), At(number));
    m_boxes.OnMessage(IDS_10365, IDOK);
    CSortedStringArray ids;
    ASSERT_TRUE(doc.GetSelectedSenderIDs(&ids));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    // Five records give three entries: 8 and 12 share a sender, and the hidden ID of 11 is left
    // out. Each entry is the ID, a backspace and the handle, which is empty for the title-only
    // record 5.
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids.GetAt(0)->str(), "ABC12345\bhand a");
    EXPECT_EQ(ids.GetAt(1)->str(), "DEF11111\b");
    EXPECT_EQ(ids.GetAt(2)->str(), "XYZ98765\bhand b");
}

TEST_F(RoomDocBrowseTest, SquelchTakesTheSenderWhereTheHeaderKindPutsIt)
{
    CRoomDoc doc;
    Open(doc);
    struct Case {
        const char* squelch;
        int number;
        bool squelched;
    } cases[] = {
        {"XYZ98765", 10, true}, // kind 2: the ID stands at 10-17
        {"XYZ98765", 8, false},  {"xx ABC12345 yy", 8, true}, {"ABC12345", 5, false}, // title only
        {"********", 11, false},
    };
    for (const Case& c : cases) {
        // The setting is free text in which the sender's ID is looked for, so other words around
        // it do not matter. In a kind 1 header the ID stands at 12-19, two columns further right
        // than in kind 2. Hidden senders are not squelched even when the setting consists of the
        // same asterisks.
        m_app.Squelch = c.squelch;
        // A squelched message yields this fixed notice in place of its text, so comparing with the
        // notice tells the two apart.
        EXPECT_EQ(Text(doc, 0, At(c.number)) == "この発言者はスケルチされています。", c.squelched)
            << c.squelch << " " << c.number;
    }
}

TEST_F(RoomDocBrowseTest, ReplyTargetsAndNumbers)
{
    CRoomDoc doc;
    Open(doc);
    int target = -1;
    EXPECT_TRUE(doc.FindReplyTarget(1, 5, target)); // 11 answers 10
    // The target is given in the order that was asked about: position 4 of the thread order is
    // message 10. The next call asks in number order and gets a position in number order.
    EXPECT_EQ(target, 4);
    EXPECT_TRUE(doc.FindReplyTarget(0, At(12), target));
    EXPECT_EQ(target, At(8));
    // Message 5 answers nothing, so the room shows this box and returns FALSE.
    m_boxes.OnMessage(IDS_10153, IDOK);
    EXPECT_FALSE(doc.FindReplyTarget(1, 0, target));

    for (const char* typed : {"12", "4"}) {
        // The rule has to be in place before AskArticleNumber, which does not return until its
        // dialog is closed.
        m_dialogs.OnHelpId(CArticleNumberDlg::IDD, [typed](HWND dialog) {
            TypeInto(dialog, 159, typed);
            ClickNow(dialog, IDOK);
        });
        if (std::string(typed) == "4")
            m_boxes.OnMessage(IDS_10154, IDOK);
        int index = -1;
        EXPECT_EQ(doc.AskArticleNumber(1, 0, index), std::string(typed) == "12");
        if (std::string(typed) == "12") {
            // 12 is at position 6 of the thread order, which was asked for; in number order it
            // would be 7. The number 4 is not in the room and leads to the message box.
            EXPECT_EQ(index, 6);
        }
    }
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(RoomDocBrowseTest, TitleAndConnectorLinesOnTheDeviceContext)
{
    CRoomDoc doc;
    Open(doc);
    // Thread position 4 is message 10; its line is the one expected in the selected text colour
    // further down.
    doc.SelectRange(nullptr, 1, 4, 4);
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(400, 200)));
    CBrush selection(RGB(0, 0, 128));
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&dc, 6, 12));
    // The origin is (2, 4) and a cell is 6 by 12 pixels, so line i starts at y = 4 + i * 12 and
    // the line of message 10 at 52.
    doc.DrawTitleLines(&dc, &painter, POINT{2, 4}, SIZE{6, 12}, 1, 0, 20, 300, RGB(0, 0, 0), RGB(1, 1, 1),
                       RGB(255, 255, 255), &selection, 0);
    CRecordingDC* recording = GetRecording(dc.m_hDC);
    const auto texts = recording->OfKind(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 8u);
    const int depths[] = {0, 0, 0, 0, 1, 2, 1, 0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(texts[i]->pt.x, 2 + depths[i] * 18 + 30) << i; // 3 cells a level after 5 mark cells
        EXPECT_EQ(texts[i]->pt.y, 4 + int(i) * 12);
    }
    // The header has 12 + 8 + 2 + 16 + 1 + 5 = 44 characters before its line end, so only the line
    // end is cut off.
    EXPECT_EQ(texts[3]->text, Header1(8, "ABC12345", "hand a", "eight").substr(0, 44));
    EXPECT_EQ(texts[4]->state.textColor, RGB(255, 255, 255));
    // Three mark bitmaps for each of the eight lines.
    EXPECT_EQ(recording->OfKind(DrawKind::BitBlt).size(), 24u);
    // The corner of each reply; a level's upright only while its record has a next sibling.
    const auto corners = recording->OfKind(DrawKind::Polyline);
    ASSERT_EQ(corners.size(), 3u);
    // The line of message 10 covers y 52 to 64. The corner goes down the middle of its 18-pixel
    // level, x = 2 + 9, to half the line height, 58, and then 9 pixels right to the text side.
    EXPECT_EQ(Points(corners[0]), (Path{{2 + 9, 52}, {2 + 9, 58}, {2 + 9 + 9, 58}}));
    // Message 11 is one level deeper, so its corner starts 18 pixels further right.
    EXPECT_EQ(corners[1]->points[0].x, 2 + 18 + 9);
    const auto uprights = recording->OfKind(DrawKind::LineTo);
    // Only message 10 has a next sibling, 12. Its upright runs through its own line and through
    // that of its child 11, which keeps the connection down to 12 unbroken.
    ASSERT_EQ(uprights.size(), 2u);
    EXPECT_EQ(Points(uprights[0]), (Path{{11, 52}, {11, 64}})); // 10, followed by 12
    EXPECT_EQ(Points(uprights[1]), (Path{{11, 64}, {11, 76}})); // 11's parent 10
    dc.DeleteDC();
}

TEST_F(RoomDocBrowseTest, DownloadReservationPassesTheSelectedTitleOnlyRanges)
{
    TRecordingRoom<CRoomDoc> doc;
    Open(doc);
    for (int number : {5, 6, 7, 8, 9, 12})
        doc.SelectRange(nullptr, 0, At(number), At(number));
    // Messages 8 and 12 already have their text and are left out. The gap at 8 splits the run, so
    // the dialog gets 5-7,9 and not 5-9.
    EXPECT_TRUE(doc.OnCmdMsg(CRoomDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr));
    doc.ClearSelection(nullptr);
    // With nothing selected the dialog still opens, with an empty number field.
    doc.OnCmdMsg(CRoomDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc.m_downloads, (std::vector<std::string>{"5-7,9", ""}));
}

TEST_F(RoomDocBrowseTest, UploadWizardGetsTheAnsweredMessageUnlessSquelched)
{
    TRecordingRoom<CRoomDoc> doc;
    Open(doc);
    // The forum entry has only its first pair filled, so the other two stay empty in each expected
    // list.
    const std::vector<std::string> pairs = {"ABC12345", "hand a", "", "", "", ""};
    auto expect = [&](std::vector<std::string> head) {
        head.insert(head.end(), pairs.begin(), pairs.end());
        return head;
    };
    doc.SelectRange(nullptr, 0, At(10), At(10));
    doc.OnCmdMsg(CRoomDoc::kCmdReserveUpload, CN_COMMAND, nullptr, nullptr);
    m_app.Squelch = "XYZ98765";
    doc.OnCmdMsg(CRoomDoc::kCmdReserveUpload, CN_COMMAND, nullptr, nullptr);
    // Emptied again so that the two remaining cases lose their reply target through the selection
    // alone.
    m_app.Squelch.Empty();
    // Message 10 is still selected, so the command finds two messages and answers neither.
    doc.SelectRange(nullptr, 0, At(12), At(12));
    doc.OnCmdMsg(CRoomDoc::kCmdReserveUpload, CN_COMMAND, nullptr, nullptr); // two selected
    doc.ClearSelection(nullptr);
    doc.SelectRange(nullptr, 0, At(9), At(9));
    doc.OnCmdMsg(CRoomDoc::kCmdReserveUpload, CN_COMMAND, nullptr, nullptr); // title only
    ASSERT_EQ(doc.m_wizards.size(), 4u);
    // The expected text is read here, after the squelch was emptied; while it was set, the same
    // call would return the notice.
    EXPECT_EQ(doc.m_wizards[0],
              expect({"FORUMX", "ROOM01", "010", "XYZ98765", "hand b", "RE:ten", Text(doc, 0, At(10)), ""}));
    EXPECT_EQ(doc.m_wizards[0][6].substr(0, 7), "010/001");
    EXPECT_EQ(doc.m_wizards[1],
              expect({"FORUMX", "ROOM01", "", "", "", "RE:", "この発言者はスケルチされています。", ""}));
    // Without a single message that has a text, number, partner and text are empty and the title
    // is a bare RE:. The squelched case differs only in carrying the notice as its text.
    EXPECT_EQ(doc.m_wizards[2], expect({"FORUMX", "ROOM01", "", "", "", "RE:", "", ""}));
    EXPECT_EQ(doc.m_wizards[3], doc.m_wizards[2]);
}

TEST_F(RoomDocBrowseTest, ClosedRoomReservesNothingAndStillImports)
{
    TRecordingRoom<COldRoomDoc> doc;
    Open(doc);
    EXPECT_FALSE(doc.IsAreaOpen());
    EXPECT_TRUE(doc.HasThreadView());
    for (UINT id : {CRoomDoc::kCmdReserveUpload, CRoomDoc::kCmdReserveDownload}) {
        CEnableRecorder item;
        item.m_nID = id;
        // FALSE keeps the framework from disabling an item that has no handler, so the disabled
        // state must come from the room's own update handler.
        item.DoUpdate(&doc, FALSE);
        EXPECT_FALSE(item.m_bEnabled) << id;
        // Something is selected, so an empty selection cannot be the reason that no dialog is run.
        doc.SelectRange(nullptr, 0, 0, 0);
        // The command counts as handled although it does nothing; the two empty lists below show
        // that neither dialog was reached.
        EXPECT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    }
    EXPECT_TRUE(doc.m_wizards.empty());
    EXPECT_TRUE(doc.m_downloads.empty());

    // A text file of the user's, its records undated; a file ending in .ERR is refused.
    m_folder.Write("mine.err", "x\r\n");
    CCommonDialogResponder files;
    files.ChooseFile(CommonDialogKind::FileOpen, "ファイルの取り込み", m_folder.Path("mine.err").c_str());
    m_boxes.OnMessage(IDS_10301, IDOK);
    EXPECT_TRUE(doc.OnCmdMsg(CRoomDoc::kCmdImportTextFile, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);

    m_folder.Write("mine.txt", Crlf(Message(Header1(20, "ABC12345", "h", "mine"), 0)));
    files.ChooseFile(CommonDialogKind::FileOpen, "ファイルの取り込み", m_folder.Path("mine.txt").c_str());
    m_dialogs.OnHelpId(292, [](HWND dialog) { ClickNow(dialog, IDOK); });
    EXPECT_TRUE(doc.OnCmdMsg(CRoomDoc::kCmdImportTextFile, CN_COMMAND, nullptr, nullptr));
    // Eight records from the captures and the imported one. Number 20 is the highest, which puts
    // it at position 8.
    ASSERT_EQ(doc.GetRecordCount(), 9);
    EXPECT_EQ(doc.GetTable().GetRecord(8)->wFlags, 0xC1);
    // The import leaves the user's own file in place.
    EXPECT_TRUE(m_folder.Exists("mine.txt"));

    m_folder.Write("mine.ttl", Crlf(Title3(30, "ABC12345", 0, "title")));
    files.ChooseFile(CommonDialogKind::FileOpen, "", m_folder.Path("mine.ttl").c_str());
    EXPECT_TRUE(doc.OnCmdMsg(CRoomDoc::kCmdImportTitleFile, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(doc.GetRecordCount(), 10);
    // The title-only record differs from the imported message above in the lowest flag bit, 0xC0
    // against 0xC1.
    EXPECT_EQ(doc.GetTable().GetRecord(9)->wFlags, 0xC0);
}

} // namespace

namespace {

// A group forum's room lies in KIOSA under the group's name and takes its pairs from the group list.
TEST_F(RoomDocTestBase, GroupForumRoomTakesItsPairsFromTheGroupList)
{
    // The base SetUp makes only the FORUMX folder, so the group's folder must exist before the
    // capture is written into it.
    ASSERT_TRUE(m_folder.MakeFolder("KIOSA"));
    auto group = new CKiosaData;
    group->m_strName = "GROUP1";
    // Only the second pair is filled, so the test also shows that a pair keeps its place: it
    // arrives as strings 10 and 11 of the list, with the first pair empty.
    group->m_strID2 = "ABC12345";
    group->m_strHandle2 = "second";
    m_app.m_pKiosaList = std::make_unique<CKiosaList>();
    m_app.m_pKiosaList->AddSorted(group);
    m_folder.Write("KIOSA/GROUP1.ME$",
                   Crlf("/)$MESDLM(20261224100000\n" + Message(Header1(3, "ABC12345", "h", "t"), 0)));
    TRecordingRoom<CRoomDoc> doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path("KIOSA/GROUP1.KIX").c_str()));
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 1);
    EXPECT_TRUE(m_folder.Exists("KIOSA/GROUP1.TXT"));
    doc.OnCmdMsg(CRoomDoc::kCmdReserveUpload, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(doc.m_wizards.size(), 1u);
    // The folder name serves as the area and the file name as the subarea. Nothing is selected,
    // hence the empty reply fields and the bare RE:.
    EXPECT_EQ(doc.m_wizards[0], (std::vector<std::string>{"KIOSA", "GROUP1", "", "", "", "RE:", "", "", "", "",
                                                          "ABC12345", "second", "", ""}));
}

} // namespace

TEST_F(RoomDocBrowseTest, TheUploadCommandOpensTheForumWizardOnTheSelectedMessage)
{
    m_app.TavixID = "ABC12345";
    // A plain CRoomDoc, not the recording one, so the command runs the real wizard and the fields
    // are checked in its window.
    CRoomDoc doc;
    Open(doc);
    doc.SelectRange(nullptr, 0, At(10), At(10));
    // Registered before the command is sent, because the wizard holds OnCmdMsg until the handler
    // closes it with IDCANCEL.
    m_dialogs.OnHelpId(140, [](HWND wizard) {
        EXPECT_EQ(ControlText(wizard, 233), "FORUMX " + GetSubAreaDisplayName("ROOM01", "FORUMX").str());
        EXPECT_EQ(ControlText(wizard, 234), "010");
        EXPECT_EQ(ControlText(wizard, 235), "XYZ98765");
        EXPECT_EQ(IsDlgButtonChecked(wizard, 209), 1u) << "a comment";
        EXPECT_EQ(ControlText(wizard, 219), "RE:ten");
        EXPECT_EQ(ControlText(wizard, 892), "ABC12345");
        ClickNow(wizard, IDCANCEL);
    });
    EXPECT_TRUE(doc.OnCmdMsg(CRoomDoc::kCmdReserveUpload, CN_COMMAND, nullptr, nullptr));
    // Shows that the handler ran; without this the test would pass even if no wizard had opened.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

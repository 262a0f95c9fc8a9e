// Dialog 308 as a person uses it: the board's name, date and guide, the action the selected titles
// allow, the listing from a date and the reading of the titles still selected, each refused form
// keeping the dialog open.
#include "areas/BBSReadDlg.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <vector>

namespace {

// Runs the real dialog under a scripted handler: a test registers what to do for the dialog's help
// ID, then calls DoModal, and the handler checks the controls and clicks from inside the modal
// loop. The handler has to be registered first, since DoModal returns only once a click has closed
// the dialog. The subclass catches what would be reserved, so the items can be read afterwards.
// The fixture supplies the state behind the dialog: one registered forum, an empty walk list and
// the forum's guide text.
class CKeepingBBSReadDlg : public CBBSReadDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;
    // Counts the ReserveAll calls, which tells one batch of two titles from two single
    // reservations; the vector alone would look the same.
    int batches = 0;

protected:
    // Takes ownership, so the item lives until the dialog object is destroyed.
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
    void ReserveAll(std::vector<CToDoItem*>& items) override
    {
        ++batches;
        for (CToDoItem* item : items)
            reserved.emplace_back(item);
        // The pointers now belong to the vector above; emptying the caller's list leaves no second
        // holder of them.
        items.clear();
    }
};

// ID, blank, list column, blank, the title padded to 40, the part number.
CString Target(const char* id, const char* title)
{
    // Eight bytes of ID and seven of date column put the title at byte 15, so the part number
    // lands at byte 55. A title over 40 bytes is not cut and would push it further.
    CString padded = title;
    while (padded.GetLength() < 40)
        padded += ' ';
    return CString(id) + " 12/24 " + padded + "1";
}

class BBSReadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* forum = new CForumData;
        forum->m_strName = "FCOMPU";
        // FCOMPU reservations must carry this ID as their user ID.
        forum->m_strID1 = "QVX00002";
        m_app.m_pForumList->AddTail(forum);
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        ASSERT_TRUE(m_folder.MakeFolder("FCOMPU"));
        m_folder.Write("FCOMPU/BULHEAD.TXT", "掲示板のご案内\r\n");
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

// No titles: only the listing, its date the board's last walk but never before 870101.
TEST_F(BBSReadDlgTest, WithoutTitlesOnlyTheListing)
{
    m_dialogs.OnHelpId(CBBSReadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "掲示板読み取り");
        EXPECT_NE(ControlText(dialog, 352).find("FCOMPU"), std::string::npos);
        // The walk list is still empty, so the lower limit shows.
        EXPECT_EQ(ControlText(dialog, 285), "870101");
        EXPECT_EQ(ControlText(dialog, 1168), "掲示板のご案内\r\n");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1013), UINT(BST_CHECKED));
        // A null title list disables both the reading choice and the list box.
        EXPECT_FALSE(Enabled(dialog, 359));
        EXPECT_FALSE(Enabled(dialog, 1011));
        ClickNow(dialog, IDOK);
    });
    CKeepingBBSReadDlg dialog;
    dialog.SetTarget("FCOMPU", "BUL", nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    const CToDoItem& item = *dialog.reserved[0];
    EXPECT_EQ(item.m_strUserID, "QVX00002");
    EXPECT_EQ(item.m_strArea, "FCOMPU");
    EXPECT_EQ(item.m_strSubArea, "BUL");
    // 0x1080 is the listing; reading a title gives 0x1090.
    EXPECT_EQ(item.m_nOpCode, 0x1080);
    EXPECT_EQ(item.m_strParam[0], "870101");
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);

    // Set before SetTarget, which already works out the date: this dialog is never opened, yet 9
    // March 2026 reads 260309.
    m_app.m_pWalkList->FindOrAddRoom("BBS", "B0000001")->m_LastWalkTime = CTime(2026, 3, 9, 21, 30, 0);
    CBBSReadDlg theme;
    theme.SetTarget("BBS", "B0000001", nullptr);
    EXPECT_EQ(theme.m_strDate, "260309");
}

// Three titles selected, one taken off in the list: two readings, the ID, list column and title
// column apart; a line of 15 bytes is no target. The BBS reserves under no ID.
TEST_F(BBSReadDlgTest, TheTitlesStillSelectedAreRead)
{
    CStringList lines;
    lines.AddTail(Target("QVX00011", "first"));
    lines.AddTail(Target("QVX00012", "second"));
    lines.AddTail(Target("QVX00013", "third"));
    lines.AddTail("QVX00014 12/24 ");
    for (const char* area : {"FCOMPU", "BBS"}) {
        SCOPED_TRACE(area);
        m_dialogs.OnHelpId(CBBSReadDlg::IDD, [](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, 359), UINT(BST_CHECKED));
            EXPECT_TRUE(Enabled(dialog, 1011));
            // The 15-byte line is listed too. Row 1 is taken off next, which leaves three rows,
            // and the short one yields no item: two are reserved.
            EXPECT_EQ(ListBoxLines(dialog, 1011).size(), 4u);
            SendMessage(GetDlgItem(dialog, 1011), LB_SETSEL, FALSE, 1);
            // Going to the listing and back switches the list box off and on, and must not lose
            // the selection.
            ClickNow(dialog, 1013);
            EXPECT_FALSE(Enabled(dialog, 1011));
            ClickNow(dialog, 359);
            EXPECT_TRUE(Enabled(dialog, 1011));
            ClickNow(dialog, IDOK);
        });
        CKeepingBBSReadDlg dialog;
        dialog.SetTarget(area, std::string(area) == "BBS" ? "B0000001" : "BUL", &lines);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.batches, 1);
        ASSERT_EQ(dialog.reserved.size(), 2u);
        EXPECT_EQ(dialog.reserved[0]->m_strUserID, std::string(area) == "BBS" ? "" : "QVX00002");
        EXPECT_EQ(dialog.reserved[0]->m_nOpCode, 0x1090);
        EXPECT_EQ(dialog.reserved[0]->m_strParam[0], "QVX00011");
        EXPECT_EQ(dialog.reserved[0]->m_strParam[1], "12/24");
        // The third parameter is the rest of the line from byte 15, padding and part number
        // included.
        EXPECT_EQ(dialog.reserved[0]->m_strParam[2], Target("QVX00011", "first").Mid(15));
        EXPECT_EQ(dialog.reserved[1]->m_strParam[0], "QVX00013");
    }
}

// Nothing selected: 10280; a date that is none: 10292; a forum not registered: nothing. The dialog
// stays each time.
TEST_F(BBSReadDlgTest, RefusedFormsKeepTheDialogOpen)
{
    CStringList lines;
    lines.AddTail(Target("QVX00011", "first"));
    struct Case {
        const char* forum;
        bool deselect;
        const char* date;
        std::vector<UINT> messages;
    } cases[] = {
        {"FCOMPU", true, nullptr, {IDS_10280}},
        {"FCOMPU", false, "261301", {IDS_10292}},
        {"FCOMPU", false, "2601", {IDS_10292}},
        {"NOFORUM", false, "260101", {}},
    };
    for (const Case& c : cases) {
        // A fresh responder for each case, so the message IDs compared below are this case's
        // alone.
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10280, IDOK, CMessageBoxResponder::Repeat::Always);
        boxes.OnMessage(IDS_10292, IDOK, CMessageBoxResponder::Repeat::Always);
        bool stayed = false;
        m_dialogs.OnHelpId(CBBSReadDlg::IDD, [&](HWND dialog) {
            if (c.deselect)
                SendMessage(GetDlgItem(dialog, 1011), LB_SETSEL, FALSE, 0);
            if (c.date) {
                // The date counts for the listing, so that choice is made first. 261301 has a
                // month 13, and 2601 is two digits short.
                ClickNow(dialog, 1013);
                TypeInto(dialog, 285, c.date);
            }
            ClickNow(dialog, IDOK);
            // Read before the cancel click, which closes the dialog in any case.
            stayed = IsWindowVisible(dialog) != FALSE;
            ClickNow(dialog, IDCANCEL);
        });
        CKeepingBBSReadDlg dialog;
        dialog.SetTarget(c.forum, "BUL", &lines);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(dialog.reserved.empty());
        EXPECT_EQ(MessageIds(boxes), c.messages);
    }
}

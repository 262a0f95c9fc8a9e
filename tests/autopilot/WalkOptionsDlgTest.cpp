// The walk options driven as a person drives them: the ID rows, the fast-login question, the
// option-change reservation filed in TODOLST2.DAT, the bill walk and storage of each ID, and
// "閉じる" taking the values over with the date shift's range kept.
#include "autopilot/WalkOptionsDlg.h"

#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "store/BillList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <memory>

namespace {

class WalkOptionsDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pBillList = std::make_unique<CBillList>();
        m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
        m_app.TavixID = "QVX00001";
        m_app.TavixID2 = "";
        m_app.TavixID3 = "QVX00003";
        m_app.ReservationMessage = FALSE;
        // This list is reached through a global function and outlives the fixture, so it is
        // emptied both before and after a test.
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        AppDialogTest::TearDown();
    }
    // Opens the dialog, lets act drive it and closes it with "閉じる".
    int Run(CWalkOptionsDlg& dialog, const std::function<void(HWND)>& act)
    {
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_WALK_OPTIONS, [&](HWND hwnd) {
            act(hwnd);
            // IDCANCEL is the id behind "閉じる", and here it accepts the values: DoModal then
            // answers IDOK.
            ClickNow(hwnd, IDCANCEL);
        });
        const int result = dialog.DoModal();
        // Catches a dialog that did not open, in which case act and the checks in it would have
        // been skipped unnoticed.
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        return result;
    }
    // Makes the entry if there is none, so it serves to check values but not whether the entry was
    // there before.
    CRoomWalkData* BillEntry(const char* id) { return m_app.m_pWalkList->FindOrAddRoom("BILL", id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // LB_SETCURSEL sent by a program raises no LBN_SELCHANGE, so the notification that a click
    // would cause is sent by hand; without it the dialog would not learn of the new line.
    static void SelectLine(HWND dialog, int line)
    {
        SendDlgItemMessage(dialog, IDC_WALKOPT_IDLIST, LB_SETCURSEL, WPARAM(line), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_WALKOPT_IDLIST, LBN_SELCHANGE),
                    LPARAM(GetDlgItem(dialog, IDC_WALKOPT_IDLIST)));
        PumpPending();
    }

    CTestFolder m_folder;
};

TEST_F(WalkOptionsDlgTest, OpeningMakesTheBillEntriesAndRecordsOfEveryConfiguredId)
{
    // Puts the third ID in the fast-login list, which should tick box 3 and leave box 1 alone.
    m_app.WalkOptimizedIDs.AddTail("QVX00003");
    CWalkOptionsDlg dialog;
    EXPECT_EQ(Run(dialog, [](HWND hwnd) {
        EXPECT_EQ(ControlText(hwnd, IDC_WALKOPT_ID1), "QVX00001");
        EXPECT_EQ(ControlText(hwnd, IDC_WALKOPT_ID2), "");
        EXPECT_EQ(ControlText(hwnd, IDC_WALKOPT_ID3), "QVX00003");
        // The empty second ID turns off both the box and the button of its row.
        const bool rowEnabled[3] = {true, false, true};
        const int boxes[3] = {IDC_WALKOPT_NOSET1, IDC_WALKOPT_NOSET2, IDC_WALKOPT_NOSET3};
        const int buttons[3] = {IDC_WALKOPT_OPTIONS1, IDC_WALKOPT_OPTIONS2, IDC_WALKOPT_OPTIONS3};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Enabled(hwnd, boxes[row]), rowEnabled[row]) << row;
            EXPECT_EQ(Enabled(hwnd, buttons[row]), rowEnabled[row]) << row;
        }
        EXPECT_FALSE(Checked(hwnd, IDC_WALKOPT_NOSET1));
        EXPECT_TRUE(Checked(hwnd, IDC_WALKOPT_NOSET3));
        // A line is the mode text, a full-width space while the bill is not read, and then the ID.
        // The empty ID has no line.
        EXPECT_EQ(ListBoxLines(hwnd, IDC_WALKOPT_IDLIST),
                  (std::vector<std::string>{"　QVX00001", "　QVX00003"}));
        EXPECT_EQ(ListBoxSelection(hwnd, IDC_WALKOPT_IDLIST), 0);
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKOPT_KEEPLATEST));
        EXPECT_TRUE(Checked(hwnd, IDC_WALKOPT_KEEPLATEST)); // a new record keeps the latest
        EXPECT_FALSE(Checked(hwnd, IDC_WALKOPT_READDAILY));
        // The bill walk offers "読まない" and "内容も読む★" only.
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKOPT_MODE0));
        EXPECT_FALSE(Enabled(hwnd, IDC_WALKOPT_MODE1));
        EXPECT_TRUE(Enabled(hwnd, IDC_WALKOPT_MODE2));
        EXPECT_TRUE(Checked(hwnd, IDC_WALKOPT_MODE0));
    }), IDOK);
    for (const char* id : {"QVX00001", "QVX00003"}) {
        EXPECT_NE(m_app.m_pBillList->FindOrAdd(id, FALSE), nullptr) << id;
        EXPECT_NE(m_app.m_pWalkList->FindForum("BILL"), nullptr);
    }
    // Counted after the lookups above, and still two: no record was made for the empty ID.
    EXPECT_EQ(m_app.m_pBillList->GetCount(), 2);
}

TEST_F(WalkOptionsDlgTest, NoConfiguredIdLeavesTheListEmptyAndTheStorageDisabled)
{
    // The second ID is already empty from SetUp, so clearing these two leaves none.
    m_app.TavixID = "";
    m_app.TavixID3 = "";
    CWalkOptionsDlg dialog;
    Run(dialog, [](HWND hwnd) {
        EXPECT_TRUE(ListBoxLines(hwnd, IDC_WALKOPT_IDLIST).empty());
        EXPECT_FALSE(Enabled(hwnd, IDC_WALKOPT_KEEPLATEST));
        EXPECT_FALSE(Enabled(hwnd, IDC_WALKOPT_READDAILY));
        EXPECT_FALSE(Enabled(hwnd, IDC_WALKOPT_MODE0));
        ClickNow(hwnd, IDC_WALKOPT_OPTIONS1); // disabled: no question
    });
    EXPECT_EQ(m_app.m_pBillList->GetCount(), 0);
}

TEST_F(WalkOptionsDlgTest, TheFastLoginQuestionAsATable)
{
    // An element of answers is one click on the first row's box. IDYES and IDNO are not zero, so 0
    // can mark a click that takes the tick away. In {IDYES, 0, IDYES} three clicks bring two
    // questions, and the ID ends up listed once, not twice.
    struct Case {
        std::vector<int> answers; // one a tick; 0: an untick, no question
        bool ticked;
        std::vector<std::string> ids;
    } cases[] = {
        {{IDNO}, false, {}},
        {{IDYES}, true, {"QVX00001"}},
        {{IDYES, 0, IDYES}, true, {"QVX00001"}},
        {{IDYES, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        // The list belongs to the application and would carry an ID from one case into the next.
        m_app.WalkOptimizedIDs.RemoveAll();
        CMessageBoxResponder boxes;
        int questions = 0;
        for (int answer : c.answers) {
            if (answer) {
                boxes.OnMessage(IDS_10125, answer);
                ++questions;
            }
        }
        CWalkOptionsDlg dialog;
        Run(dialog, [&](HWND hwnd) {
            for (size_t i = 0; i < c.answers.size(); ++i)
                ClickNow(hwnd, IDC_WALKOPT_NOSET1);
            // Read before Run closes the dialog, while the control still exists.
            EXPECT_EQ(Checked(hwnd, IDC_WALKOPT_NOSET1), c.ticked);
        });
        // A question on unticking, or none on ticking, would change this number.
        EXPECT_EQ(int(boxes.Shown().size()), questions);
        std::vector<std::string> ids;
        for (POSITION pos = m_app.WalkOptimizedIDs.GetHeadPosition(); pos;)
            ids.emplace_back(static_cast<const char*>(m_app.WalkOptimizedIDs.GetNext(pos)));
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(WalkOptionsDlgTest, TheOptionChangeFilesTheReservationOfItsId)
{
    // Both rounds file into the same list, so the single reservation counted after the loop shows
    // that No filed nothing and Yes filed one.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10031, answer);
        CWalkOptionsDlg dialog;
        Run(dialog, [](HWND hwnd) { ClickNow(hwnd, IDC_WALKOPT_OPTIONS3); });
        EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{IDS_10031});
    }
    ASSERT_EQ(GetReservationList()->GetCount(), 1);
    // A second list, loaded from the data folder, shows that the reservation reached the disk and
    // not just the list in memory.
    CToDoList stored;
    ASSERT_TRUE(stored.Load());
    ASSERT_EQ(stored.GetCount(), 1);
    const auto* item = static_cast<CToDoItem*>(stored.GetHead());
    // The ID comes from the row of the pressed button; the list selection was not moved from its
    // first line, QVX00001.
    EXPECT_EQ(item->m_strUserID, "QVX00003");
    EXPECT_EQ(item->m_nOpCode, kToDoOptimizeOptions);
    EXPECT_TRUE(item->m_strArea.IsEmpty());
    EXPECT_TRUE(item->m_strSecondKey.IsEmpty());
    EXPECT_TRUE(item->m_strSubArea.IsEmpty());
    stored.DeleteAll();
}

TEST_F(WalkOptionsDlgTest, TheBillWalkAndStorageFollowTheSelectedId)
{
    CWalkOptionsDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        SelectLine(hwnd, 1);
        ClickNow(hwnd, IDC_WALKOPT_MODE2);
        // The star replaces the space at once, and rewriting the line must not lose the selection,
        // on which the next clicks depend.
        EXPECT_EQ(ListBoxLines(hwnd, IDC_WALKOPT_IDLIST), (std::vector<std::string>{"　QVX00001", "★QVX00003"}));
        EXPECT_EQ(ListBoxSelection(hwnd, IDC_WALKOPT_IDLIST), 1);
        ClickNow(hwnd, IDC_WALKOPT_KEEPLATEST);
        ClickNow(hwnd, IDC_WALKOPT_READDAILY);
        // The typed interval has to be stored under QVX00003 before the selection moves, or it
        // would be lost or land in QVX00001.
        TypeInto(hwnd, IDC_WALKOPT_INTERVAL, "24");
        SelectLine(hwnd, 0);
        // Back on the first ID the controls show its own values, untouched by the changes made to
        // the third.
        EXPECT_TRUE(Checked(hwnd, IDC_WALKOPT_KEEPLATEST));
        EXPECT_TRUE(Checked(hwnd, IDC_WALKOPT_MODE0));
        EXPECT_EQ(ControlText(hwnd, IDC_WALKOPT_INTERVAL), "0");
    });
    EXPECT_EQ(BillEntry("QVX00003")->m_wWalkMode, 2);
    EXPECT_EQ(BillEntry("QVX00003")->m_nInterval, 24);
    EXPECT_EQ(BillEntry("QVX00001")->m_wWalkMode, 0);
    const CBillData* third = m_app.m_pBillList->FindOrAdd("QVX00003", FALSE);
    ASSERT_NE(third, nullptr);
    // A new record starts with 1 here, and the one click made it 0; m_nReadDaily went the other
    // way, from 0 to 1.
    EXPECT_EQ(third->m_nKeepLatest, 0);
    EXPECT_EQ(third->m_nReadDaily, 1);
    EXPECT_EQ(m_app.m_pBillList->FindOrAdd("QVX00001", FALSE)->m_nKeepLatest, 1);
}

TEST_F(WalkOptionsDlgTest, CloseTakesTheValuesOverAndTheDateShiftStaysInRange)
{
    CWalkOptionsDlg dialog;
    // Set before DoModal, so the 3 found in the box shows that opening fills the controls from the
    // members.
    dialog.m_nDateShift = 3;
    dialog.m_nTitleMethod = 0;
    CMessageBoxResponder boxes;
    boxes.OnTextPrefix("", IDOK); // the range check's report
    CDialogResponder dialogs;
    dialogs.OnHelpId(IDD_WALK_OPTIONS, [](HWND hwnd) {
        EXPECT_EQ(ControlText(hwnd, IDC_WALKOPT_DATESHIFT), "3");
        // 31 is one past the upper end and is refused with a report, leaving the dialog open for
        // another try; 30 is still accepted.
        TypeInto(hwnd, IDC_WALKOPT_DATESHIFT, "31");
        ClickNow(hwnd, IDCANCEL);
        EXPECT_TRUE(IsWindowVisible(hwnd)); // refused: still open
        TypeInto(hwnd, IDC_WALKOPT_DATESHIFT, "30");
        ClickNow(hwnd, IDC_WALKOPT_SCAN);
        ClickNow(hwnd, IDC_WALKOPT_COMMENTS);
        ClickNow(hwnd, IDC_WALKOPT_RENEWAL);
        ClickNow(hwnd, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // One report for 31 and none for 30.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(dialog.m_nDateShift, 30);
    EXPECT_EQ(dialog.m_nTitleMethod, 1);
    EXPECT_TRUE(dialog.m_bComments);
    // Its control is not clicked, so it stays FALSE while the values around it change.
    EXPECT_FALSE(dialog.m_bBoard);
    EXPECT_TRUE(dialog.m_bRenewal);
}

} // namespace

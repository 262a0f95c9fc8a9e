// Dialog 144 as a person uses it: the action preset by the target, the number controls shown only
// where a number is taken, the reservation each action makes under the area's reading ID, and the
// numbers refused with 10033 while the dialog stays.
#include "areas/KiosaDownloadDlg.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/KiosaList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <vector>

namespace {

// Drives the download dialog through queued handlers: SetTarget gives area, room and numbers, the
// handler picks an action, types and clicks, and OK turns that into one reserved item. An action
// is known by its position in this array, 0 to 7, so the order here must match the action numbers
// in the case tables. The subclass below catches the item in Reserve, and only the last test lets
// the real filing run. The fixture's forum and group forum entries supply the ID that an item is
// reserved under.
constexpr int kRadios[] = {242, 241, 289, 290, 291, 626, 625, 243};

// Keeps the reservation instead of filing it.
class CKeepingDownloadDlg : public CKiosaDownloadDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

class KiosaDownloadDlgTest : public AppDialogTest {
protected:
    // The forum has two IDs and the group forum a third, all different, so an item reserved under
    // the wrong one is noticed. The tests expect the first ID of the entry in both cases.
    void SetUp() override
    {
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* forum = new CForumData;
        forum->m_strName = "FCOMPU";
        forum->m_strID1 = "QVX00001";
        forum->m_strID2 = "QVX00002";
        m_app.m_pForumList->AddTail(forum);
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        auto* kiosa = new CKiosaData;
        kiosa->m_strName = "GROUP7";
        kiosa->m_strID1 = "QVX00003";
        m_app.m_pKiosaList->AddTail(kiosa);
    }

    // Returns the action whose button is checked, or -1 when none is. A preset that checks nothing
    // therefore fails the comparison instead of passing as action 0.
    static int CheckedAction(HWND dialog)
    {
        for (int action = 0; action < 8; ++action)
            if (IsDlgButtonChecked(dialog, kRadios[action]) == BST_CHECKED)
                return action;
        return -1;
    }

    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(KiosaDownloadDlgTest, FromTheSelectorItOpensOnUnreadMessagesWithoutTheNumber)
{
    m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "会議室ダウンロード");
        // The room key ROOM03 is shown as number 3, without its leading zero.
        EXPECT_EQ(ControlText(dialog, 233), "FCOMPU 会議室#3");
        // With no numbers in the target the dialog starts on action 1. A target with numbers
        // starts on action 7 instead.
        EXPECT_EQ(CheckedAction(dialog), 1);
        EXPECT_FALSE(IsShown(dialog, 1081));
        EXPECT_FALSE(IsShown(dialog, 244));
        const char* texts[] = {"未読発言タイトルの読み取り", "未読発言の読み取り", "全発言タイトルの読み取り",
                               "全発言の読み取り", "未読を０にする", "全てを未読にする",
                               "指定した番号までを既読にする", "指定した発言の読み取り"};
        for (int action = 0; action < 8; ++action)
            EXPECT_EQ(ControlText(dialog, kRadios[action]), texts[action]);
        // The number comes and goes with the actions that take one.
        ClickNow(dialog, 625);
        // Control 1081 and the number field 244 appear together, for actions 6 and 7 only.
        EXPECT_TRUE(IsShown(dialog, 1081));
        EXPECT_TRUE(IsShown(dialog, 244));
        ClickNow(dialog, 290);
        EXPECT_FALSE(IsShown(dialog, 244));
        ClickNow(dialog, 243);
        EXPECT_TRUE(IsShown(dialog, 244));
        ClickNow(dialog, IDCANCEL);
    });
    CKeepingDownloadDlg dialog;
    dialog.SetTarget("FCOMPU", "ROOM03", "");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.reserved.empty());
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

// Actions 0 to 5 ignore the number text; 6 and 7 keep their number.
TEST_F(KiosaDownloadDlgTest, EachActionReservesItsOperationUnderTheReadingId)
{
    // For actions 0 to 3 the titles have the odd code and the messages the even one beside it, as
    // 0x3c1 and 0x3c0. 65535 is the highest number taken. In the last row the range "3-3" holds a
    // single number and is stored as "3", so "3-3,8" becomes "3,8".
    struct Case {
        int action;
        const char* typed;
        int op;
        const char* param;
    } cases[] = {
        {0, "12", 0x3c1, ""},    {1, "12", 0x3c0, ""}, {2, "12", 0x3e1, ""},          {3, "12", 0x3e0, ""},
        {4, "12", 0x3b0, ""},    {5, "12", 0x3b1, ""}, {6, "65535", 0x3b2, "65535"}, {7, "12,15-17", 0x3a0, "12,15-17"},
        {7, "3-3,8", 0x3a0, "3,8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::string edit;
        m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [&](HWND dialog) {
            ClickNow(dialog, kRadios[c.action]);
            // Typed for every action, even where the field is hidden, so that a leftover "12"
            // would show up in m_strParam[0] if actions 0 to 5 let it through.
            TypeInto(dialog, 244, c.typed);
            ClickNow(dialog, IDOK);
        });
        CKeepingDownloadDlg dialog;
        dialog.SetTarget("FCOMPU", "ROOM03", "");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(dialog.reserved.size(), 1u);
        const CToDoItem& item = *dialog.reserved[0];
        EXPECT_EQ(item.m_strUserID, "QVX00001");
        EXPECT_EQ(item.m_strArea, "FCOMPU");
        EXPECT_EQ(item.m_strSecondKey, "ROOM03");
        EXPECT_EQ(item.m_strSubArea, "ROOM03");
        EXPECT_EQ(item.m_nOpCode, c.op);
        EXPECT_EQ(item.m_strParam[0], c.param);
        for (int i = 1; i < 5; ++i)
            EXPECT_TRUE(item.m_strParam[i].IsEmpty());
    }
    EXPECT_TRUE(MessageIds(m_boxes).empty());
}

// A bad number: 10033, nothing reserved, the dialog still open for a correction.
TEST_F(KiosaDownloadDlgTest, ABadNumberIsRefusedAndTheDialogStays)
{
    // The single number must lie between 1 and 65535, so 0 and 65536 fall just outside. 65537
    // would turn into a valid 1 if it were cut to 16 bits, and the twenty nines overflow a 64-bit
    // integer. A blank or a sign in front is refused as well. In a list one bad number spoils the
    // whole, as in "5,0".
    struct Case {
        int action;
        const char* typed;
    } cases[] = {{6, ""},  {6, "0"},      {6, "65536"}, {6, "65537"}, {6, "12a"}, {6, " 12"},
                 {6, "-3"}, {6, "99999999999999999999"}, {7, ""},   {7, "abc"}, {7, "0"},   {7, "5,0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_boxes.OnMessage(IDS_10033, IDOK);
        bool stayed = false;
        m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [&](HWND dialog) {
            ClickNow(dialog, kRadios[c.action]);
            TypeInto(dialog, 244, c.typed);
            ClickNow(dialog, IDOK);
            // Taken before the click on Cancel, since afterwards the window is gone in any case.
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            ClickNow(dialog, IDCANCEL);
        });
        CKeepingDownloadDlg dialog;
        dialog.SetTarget("FCOMPU", "ROOM03", "");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(dialog.reserved.empty());
        // The rule was queued afresh for this case, so zero unused means that this very input
        // brought up the message.
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
    }
}

TEST_F(KiosaDownloadDlgTest, FromATitleWindowItReadsTheGivenNumbers)
{
    m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(CheckedAction(dialog), 7);
        EXPECT_TRUE(IsShown(dialog, 1081));
        EXPECT_EQ(ControlText(dialog, 244), "5-7,9");
        ClickNow(dialog, IDOK);
    });
    CKeepingDownloadDlg dialog;
    // The numbers passed here are what select action 7 and fill the field. The handler only
    // presses OK, so the item holds the preset text unchanged.
    dialog.SetTarget("FCOMPU", "ROOM12", "5-7,9");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    EXPECT_EQ(dialog.reserved[0]->m_nOpCode, 0x3a0);
    EXPECT_EQ(dialog.reserved[0]->m_strParam[0], "5-7,9");
}

TEST_F(KiosaDownloadDlgTest, AGroupForumHasItsCaptionAndItsOwnersId)
{
    m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "キオサ ダウンロード");
        // Only the first six bytes are compared, which covers the area and the blank but not how
        // the room is written.
        EXPECT_EQ(ControlText(dialog, 233).substr(0, 6), "KIOSA ");
        // Button 289 is action 2, hence the code 0x3e1 expected below.
        ClickNow(dialog, 289);
        ClickNow(dialog, IDOK);
    });
    CKeepingDownloadDlg dialog;
    dialog.SetTarget("KIOSA", "GROUP7", "");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    // The ID comes from the entry named by the room, GROUP7, because for KIOSA each room has an
    // owner of its own.
    EXPECT_EQ(dialog.reserved[0]->m_strUserID, "QVX00003");
    EXPECT_EQ(dialog.reserved[0]->m_strArea, "KIOSA");
    EXPECT_EQ(dialog.reserved[0]->m_strSubArea, "GROUP7");
    EXPECT_EQ(dialog.reserved[0]->m_nOpCode, 0x3e1);
}

// Without the owner entry there is no ID to reserve under: OK does nothing, silently.
TEST_F(KiosaDownloadDlgTest, AnAreaWithoutItsEntryReservesNothing)
{
    // FOTHER is missing from the forum list. KIOSA fails in the other list, where the room ROOM01
    // is looked up and only GROUP7 exists.
    for (const char* area : {"FOTHER", "KIOSA"}) {
        SCOPED_TRACE(area);
        bool stayed = false;
        m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [&](HWND dialog) {
            // Action 1 is preset and takes no number, so only the missing entry can stop this OK.
            ClickNow(dialog, IDOK);
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            ClickNow(dialog, IDCANCEL);
        });
        CKeepingDownloadDlg dialog;
        dialog.SetTarget(area, "ROOM01", "");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(dialog.reserved.empty());
    }
    EXPECT_TRUE(MessageIds(m_boxes).empty());
}

// OK files the reservation: the reservation list and TODOLST2.DAT at once.
TEST_F(KiosaDownloadDlgTest, OkFilesTheReservation)
{
    CTestFolder folder;
    m_app.m_strDataFolder = folder.Root().c_str();
    // Switched off because this test queues no answer for a message box.
    m_app.ReservationMessage = FALSE;
    m_dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 625);
        TypeInto(dialog, 244, "40");
        ClickNow(dialog, IDOK);
    });
    // The dialog class itself, not the keeping subclass, so that its own Reserve runs and files
    // the item.
    CKiosaDownloadDlg dialog;
    dialog.SetTarget("FCOMPU", "ROOM03", "");
    ASSERT_EQ(dialog.DoModal(), IDOK);

    CToDoList* reservations = GetReservationList();
    ASSERT_EQ(reservations->GetCount(), 1);
    const auto* item = static_cast<const CToDoItem*>(reservations->GetHead());
    EXPECT_EQ(item->m_nOpCode, 0x3b2);
    EXPECT_EQ(item->m_strParam[0], "40");
    EXPECT_TRUE(folder.Exists("TODOLST2.DAT"));
    // The list is not local to this test, so the item is taken out again before another test can
    // find it there.
    reservations->DeleteAll();
}

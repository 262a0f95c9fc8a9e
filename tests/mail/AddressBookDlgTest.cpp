// Dialogs 296, 297, 299 and 338 driven as a person would over an address file: its lines, the
// reservations made (groups, members, renames, deletions, reads), edited and deleted, and what
// goes back to the application's reservations on closing.
#include "mail/AddressBookDlg.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ToDoItems.h"

#include <algorithm>
#include <filesystem>

namespace {

// Drives the address-book dialogs through their controls and compares the reservations that come
// out. Run opens the main dialog modally and hands its window to a callback, which selects lines,
// clicks buttons and closes it. Responders for the dialogs and message boxes opened from inside
// are registered before Run, because those come up while the callback is still at work. On
// opening, the dialog takes its ID's reservations out of the application's list, and closing gives
// them back, so the outcome is read with Reserved after Run.
constexpr int kBook = 237;
constexpr int kAddGroup = 952;
constexpr int kAddMembers = 136;
constexpr int kRename = 395;
constexpr int kDelete = 379;
constexpr int kRead = 359;
constexpr int kReservations = 292;
constexpr int kEditReservation = 956;
constexpr int kDeleteReservations = 955;
constexpr int kGroupEdit = 959;
constexpr int kIdEdit = 894;
constexpr int kNewName = 962;

// A narrow header, a group of three, a member without a group line above it cut short, one of two.
const char kAddressFile[] =
    "同報グループ名    ID                名前\r\n"
    "友人              ABC12345          Taro\r\n"
    "                  DEF00001          Hanako\r\n"
    "                  GHI00002\r\n"
    "仕事              JKL00003          Boss\r\n"
    "                  MNO00004          Peer\r\n";

void SelectLines(HWND dialog, int id, const std::vector<int>& lines)
{
    // Index -1 clears the whole selection first. LB_SETSEL sends the parent no LBN_SELCHANGE, so
    // the notification is sent by hand below; without it the dialog would not be told of the new
    // selection.
    SendDlgItemMessage(dialog, id, LB_SETSEL, FALSE, -1);
    for (int line : lines)
        SendDlgItemMessage(dialog, id, LB_SETSEL, TRUE, line);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
    PumpPending();
}

std::string Describe(const CToDoItem& item)
{
    // Gives the operation code and the first two parameters, as in "160 仕事|JKL00003,MNO00004", so
    // that lists of items compare as plain text.
    return std::to_string(item.m_nOpCode) + " " + item.m_strParam[0].str() + "|" + item.m_strParam[1].str();
}

class AddressBookDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        std::filesystem::create_directories(m_folder.Path("MAIL"));
        m_app.ReservationMessage = FALSE;
        m_app.TavixID = "AAA00001";
        m_app.TavixID2 = "BBB00002";
        m_folder.Write("MAIL/AAA00001.ADD", kAddressFile);
        // The reservation list belongs to the application and outlives a test, so it is emptied
        // before and after to keep items from leaking into the next one.
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        AppDialogTest::TearDown();
    }
    // The callback must close the dialog with IDCANCEL, or DoModal does not return. Reservations
    // made up to then are kept all the same.
    void Run(CDialogResponder::Callback act)
    {
        m_dialogs.OnHelpId(CAddressBookDlg::IDD, std::move(act));
        CAddressBookDlg dialog("AAA00001");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    static std::vector<std::string> Reserved()
    {
        std::vector<std::string> items;
        for (POSITION pos = GetReservationList()->GetHeadPosition(); pos;)
            items.push_back(Describe(*static_cast<CToDoItem*>(GetReservationList()->GetNext(pos))));
        return items;
    }
    static void Reserve(int opCode, const char* p1, const char* p2, const char* id = "AAA00001")
    {
        CToDoItem* item = NewToDoItem(id, "MAIL", id, opCode, p1, "");
        item->m_strParam[1] = p2;
        GetReservationList()->AddSorted(item);
    }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(AddressBookDlgTest, TheFileShowsGroupsAndMembersWithoutItsHeader)
{
    Run([&](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "アドレスブック AAA00001");
        EXPECT_EQ(ListBoxLines(dialog, kBook),
                  (std::vector<std::string>{"グループ名：友人", "  ABC12345          Taro",
                                            "  DEF00001          Hanako", "  GHI00002", "グループ名：仕事",
                                            "  JKL00003          Boss", "  MNO00004          Peer"}));
        // With nothing selected, the three commands that need a line are off. A group line
        // switches them on, while a member line leaves renaming off.
        EXPECT_FALSE(Enabled(dialog, kAddMembers) || Enabled(dialog, kRename) || Enabled(dialog, kDelete));
        EXPECT_TRUE(Enabled(dialog, kAddGroup) && Enabled(dialog, kRead));
        SelectLines(dialog, kBook, {0});
        EXPECT_TRUE(Enabled(dialog, kAddMembers) && Enabled(dialog, kRename) && Enabled(dialog, kDelete));
        SelectLines(dialog, kBook, {1});
        EXPECT_FALSE(Enabled(dialog, kRename));
        ClickNow(dialog, IDCANCEL);
    });
}

TEST_F(AddressBookDlgTest, AWideHeaderAloneShowsNothingAndAMissingFileIsNoError)
{
    // This header is wider than the one in kAddressFile and must be dropped just the same, instead
    // of being listed as a member.
    m_folder.Write("MAIL/AAA00001.ADD", "同報グループ名    ID                                  名前\r\n");
    Run([&](HWND dialog) {
        EXPECT_TRUE(ListBoxLines(dialog, kBook).empty());
        ClickNow(dialog, IDCANCEL);
    });
    std::filesystem::remove(m_folder.Path("MAIL/AAA00001.ADD"));
    Run([&](HWND dialog) {
        EXPECT_TRUE(ListBoxLines(dialog, kBook).empty());
        ClickNow(dialog, IDCANCEL);
    });
}

TEST_F(AddressBookDlgTest, DeletingMakesOneItemPerGroupAndNothingForMembersOfADeletedGroup)
{
    Run([&](HWND dialog) {
        SelectLines(dialog, kBook, {0, 1, 2, 5, 6});
        ClickNow(dialog, kDelete);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(Reserved(), (std::vector<std::string>{"160 仕事|JKL00003,MNO00004", "168 友人|"}));
}

TEST_F(AddressBookDlgTest, AddsRenamesAndReadsAreReservedThroughTheirDialogs)
{
    m_dialogs.OnHelpId(CAddressBookAddDlg::IDD, [](HWND add) {
        EXPECT_EQ(ControlText(add, kGroupEdit), "友人");
        SetDlgItemText(add, kIdEdit, "  XYZ00001\r\n\r\nCCM:abc@example.jp comment\r\nPQR00002 \r\n");
        ClickNow(add, IDOK);
    });
    m_dialogs.OnHelpId(CAddressGroupRenameDlg::IDD, [](HWND rename) {
        EXPECT_EQ(ControlText(rename, 963), "仕事");
        // One character over the limit: 17 bring the message and leave the dialog open, 16 are
        // accepted.
        SetDlgItemText(rename, kNewName, "12345678901234567");
        ClickNow(rename, IDOK);
        EXPECT_TRUE(IsWindow(rename));
        SetDlgItemText(rename, kNewName, "1234567890123456");
        ClickNow(rename, IDOK);
    });
    m_boxes.OnMessage(IDS_10251, IDOK);
    Run([&](HWND dialog) {
        SelectLines(dialog, kBook, {2});
        ClickNow(dialog, kAddMembers);
        SelectLines(dialog, kBook, {4});
        ClickNow(dialog, kRename);
        ClickNow(dialog, kRead);
        ClickNow(dialog, kRead);
        EXPECT_EQ(ListBoxLines(dialog, kReservations).size(), 4u);
        ClickNow(dialog, IDCANCEL);
    });
    std::vector<std::string> reserved = Reserved();
    std::sort(reserved.begin(), reserved.end());
    EXPECT_EQ(reserved, (std::vector<std::string>{"192 友人|XYZ00001,CCM:abc@example.jp,PQR00002 ",
                                                  "200 仕事|1234567890123456", "208 |", "208 |"}));
    // No rule left unused proves that the message box for the long name really came up.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(AddressBookDlgTest, AMemberWithoutAGroupLineAboveNeedsAGroupTyped)
{
    m_folder.Write("MAIL/AAA00001.ADD", "                  ABC12345          Taro\r\n");
    m_dialogs.OnHelpId(CAddressBookAddDlg::IDD, [](HWND add) {
        // An ID without a group is turned down, then a group with nothing but blank lines for IDs.
        // Both leave the dialog open, and the two message boxes registered below belong to these
        // two attempts.
        SetDlgItemText(add, kIdEdit, "ABC12345");
        ClickNow(add, IDOK);
        EXPECT_TRUE(IsWindow(add));
        SetDlgItemText(add, kGroupEdit, "新しい");
        SetDlgItemText(add, kIdEdit, "\r\n  \r\n");
        ClickNow(add, IDOK);
        EXPECT_TRUE(IsWindow(add));
        ClickNow(add, IDCANCEL);
    });
    m_boxes.OnMessage(IDS_10250, IDOK).OnMessage(IDS_10252, IDOK);
    Run([&](HWND dialog) {
        SelectLines(dialog, kBook, {0});
        ClickNow(dialog, kAddMembers);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_TRUE(Reserved().empty());
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(AddressBookDlgTest, PendingReservationsAreTakenEditedDeletedAndGivenBack)
{
    Reserve(kToDoAddressAdd, "友人", "A0000001,A0000002");
    Reserve(kToDoAddressRead, "", "");
    Reserve(kToDoAddressAdd, "other", "X", "BBB00002"); // another ID's stays where it is
    m_dialogs.OnHelpId(CAddressBookAddDlg::IDD, [](HWND add) {
        // The comma list is spread over lines for editing. The text set next replaces the whole
        // list, which leaves 友人|A0000003.
        EXPECT_EQ(ControlText(add, kIdEdit), "A0000001\r\nA0000002\r\n");
        SetDlgItemText(add, kIdEdit, "A0000003");
        ClickNow(add, IDOK);
    });
    m_boxes.OnMessage(IDS_10253, IDOK);
    Run([&](HWND dialog) {
        // The dialog is open here and holds its ID's two items itself, so the application's list
        // shows just the other ID's.
        EXPECT_EQ(Reserved(), std::vector<std::string>{"192 other|X"});
        ASSERT_EQ(ListBoxLines(dialog, kReservations).size(), 2u);
        EXPECT_FALSE(Enabled(dialog, kEditReservation) || Enabled(dialog, kDeleteReservations));
        const std::vector<std::string> lines = ListBoxLines(dialog, kReservations);
        // The list's order is not taken for granted: the line with 追加 is the addition, and 1 - add
        // is the read.
        const int add = lines[0].find("追加") != std::string::npos ? 0 : 1;
        SelectLines(dialog, kReservations, {1 - add});
        ClickNow(dialog, kEditReservation); // a read cannot be edited
        SelectLines(dialog, kReservations, {add});
        ClickNow(dialog, kEditReservation);
        // The edited item has kept its line, so 1 - add still points at the read.
        SelectLines(dialog, kReservations, {1 - add});
        ClickNow(dialog, kDeleteReservations);
        ClickNow(dialog, IDCANCEL);
    });
    std::vector<std::string> reserved = Reserved();
    std::sort(reserved.begin(), reserved.end());
    EXPECT_EQ(reserved, (std::vector<std::string>{"192 other|X", "192 友人|A0000003"}));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(AddressBookDlgTest, TheIdChoiceOpensWithNothingSelected)
{
    m_dialogs.OnHelpId(CAddressGroupImportDlg::IDD, [](HWND choice) {
        EXPECT_EQ(ListBoxLines(choice, 892), (std::vector<std::string>{"AAA00001", "BBB00002"}));
        // OK without a choice still returns IDOK, with an empty m_strUserID, so a caller has to
        // test the string and not just the result.
        EXPECT_EQ(ListBoxSelection(choice, 892), LB_ERR);
        ClickNow(choice, IDOK);
    });
    CAddressGroupImportDlg choice;
    EXPECT_EQ(choice.DoModal(), IDOK);
    EXPECT_TRUE(choice.m_strUserID.IsEmpty());
    m_dialogs.OnHelpId(CAddressGroupImportDlg::IDD, [](HWND choice) {
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the result has to come from the list's state and
        // not from a notification. Index 1 is the second ID.
        SendDlgItemMessage(choice, 892, LB_SETCURSEL, 1, 0);
        ClickNow(choice, IDOK);
    });
    CAddressGroupImportDlg second;
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.m_strUserID, "BBB00002");
}

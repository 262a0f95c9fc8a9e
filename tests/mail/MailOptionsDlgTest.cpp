// Dialogs 312 and 384 driven as a person would: each ID's record shown and changed at once, the SMCHK
// candidates, the receive kinds following the no-mail box, the reservations of the absence notice and
// the sent-mail book, the B Plus threshold, and the notice text cut inside a double-byte character.
#include "mail/MailOptionsDlg.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "mail/MailDB.h"
#include "mail/MimeOptionDlg.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <filesystem>

#include <memory>

namespace {

// Control numbers of the options dialog. They have to match its template, or the helpers below
// address controls that do not exist.
constexpr int kIds = 894;
constexpr int kSmchk = 895;
constexpr int kAbsence = 947;
constexpr int kCancelNotice = 949;
constexpr int kRegisterNotice = 948;
constexpr int kNoMail = 937;
constexpr int kText = 941, kBinary = 942, kNaplps = 943, kAddressBook = 945;
constexpr int kListAlways = 970;
constexpr int kUnconfirmed = 968, kNoneUnconfirmed = 969;
constexpr int kReserveBook = 1014;
constexpr int kBPlus = 1244;

// The editor is not opened: the notice's text and item are kept for the test.
class CRecordingOptionsDlg : public CMailOptionsDlg {
public:
    CString m_strText;
    // Owns the reservation handed to the editor, so the item is freed with the dialog object and
    // can still be examined after DoModal returns.
    std::unique_ptr<CToDoItem> m_pItem;

protected:
    BOOL OpenNoticeEditor(const CString& text, CToDoItem* reservation) override
    {
        m_strText = text;
        m_pItem.reset(reservation);
        return TRUE;
    }
};

// Selects a line as a click would. LB_SETCURSEL sends the parent no notification, so LBN_SELCHANGE
// is sent by hand; without it the dialog would go on showing the previous ID's record.
void SelectId(HWND dialog, int line)
{
    SendDlgItemMessage(dialog, kIds, LB_SETCURSEL, line, 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kIds, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, kIds)));
    PumpPending();
}

std::vector<std::string> SelectedLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    const std::vector<std::string> all = ListBoxLines(dialog, id);
    // LB_GETSEL returns a positive value for a selected line, 0 for an unselected one and LB_ERR,
    // which is negative, on failure. Testing for more than zero keeps errors out of the result.
    for (size_t i = 0; i < all.size(); ++i)
        if (SendDlgItemMessage(dialog, id, LB_GETSEL, i, 0) > 0)
            lines.push_back(all[i]);
    return lines;
}

class MailOptionsDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        std::filesystem::create_directories(m_folder.Path("MAIL"));
        m_app.TavixID = "AAA00001";
        m_app.TavixID2 = "BBB00002";
        m_app.TavixID3 = "CCC00003";
        // Text and NAPLPS are on and binary is off, so a mix-up of the three boxes shows. These
        // settings are made before the first record is requested below.
        m_app.ReceiveTextMail = 1;
        m_app.ReceiveBinaryMail = 0;
        m_app.ReceiveNaplpsMail = 1;
        m_app.KeepMail = FALSE;
        m_app.UseNewMail = 0;
        m_app.ReservationMessage = FALSE;
        m_app.SendTextMailInBPlus = 50;
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        // The list has just been created, yet the result is used at once: Find adds a record for
        // an ID that has none. Looking up an ID in a test can therefore change the list's count.
        CMailData* a = m_app.m_pMailList->Find("AAA00001");
        a->m_SmchkIDs.AddTail("CCC00003");
        a->m_nAbsenceNotice = kAbsenceRegistered;
        a->m_nUnconfirmedSent = 0;
        // C points back to A, which stands before it. Since an ID is offered just the IDs after
        // it, this entry is one the dialog cannot show.
        m_app.m_pMailList->Find("CCC00003")->m_SmchkIDs.AddTail("AAA00001");
        // Emptied here and again in TearDown, so that reservations of one test are not counted in
        // another.
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        AppDialogTest::TearDown();
    }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(MailOptionsDlgTest, EachIdShowsItsRecordAndTheIdsAfterItForSmchk)
{
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) {
        EXPECT_EQ(ListBoxLines(dialog, kIds), (std::vector<std::string>{"AAA00001", "BBB00002", "CCC00003"}));
        // The candidates shrink with the position: A is offered B and C, B is offered C, and C,
        // the last, nothing.
        EXPECT_EQ(ListBoxLines(dialog, kSmchk), (std::vector<std::string>{"BBB00002", "CCC00003"}));
        EXPECT_EQ(SelectedLines(dialog, kSmchk), std::vector<std::string>{"CCC00003"});
        EXPECT_EQ(ControlText(dialog, kAbsence), "現在は登録されています。");
        EXPECT_TRUE(Checked(dialog, kNoneUnconfirmed) && !Checked(dialog, kUnconfirmed));
        EXPECT_TRUE(Checked(dialog, kText) && !Checked(dialog, kBinary) && Checked(dialog, kNaplps));
        SelectId(dialog, 1);
        EXPECT_EQ(ListBoxLines(dialog, kSmchk), std::vector<std::string>{"CCC00003"});
        // B was given no absence state in SetUp, so its text is "unknown" and not the "registered"
        // shown for A.
        EXPECT_EQ(ControlText(dialog, kAbsence), "現在の状態は不明です。");
        SelectId(dialog, 2);
        EXPECT_TRUE(ListBoxLines(dialog, kSmchk).empty());
        ClickNow(dialog, IDCANCEL);
    });
    CMailOptionsDlg dialog;
    dialog.DoModal();
    // Opening C's record dropped the SMCHK ID it can no longer offer; B got a record of its own.
    EXPECT_TRUE(m_app.m_pMailList->Find("CCC00003")->m_SmchkIDs.IsEmpty());
    EXPECT_EQ(m_app.m_pMailList->GetCount(), 3);
}

TEST_F(MailOptionsDlgTest, CheckBoxesWriteTheRecordAtOnceAndNoMailDisablesTheKinds)
{
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) {
        // Each click toggles: the address book goes from off to on and text from on to off, both
        // before the no-mail box locks them.
        ClickNow(dialog, kAddressBook);
        ClickNow(dialog, kText);
        ClickNow(dialog, kNoMail);
        for (int id : {kText, kBinary, kNaplps, kAddressBook, kListAlways})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        // Disabling leaves the check marks alone, so the chosen kinds are still there once mail is
        // wanted again.
        EXPECT_FALSE(Checked(dialog, kText));
        EXPECT_TRUE(Checked(dialog, kAddressBook));
        ClickNow(dialog, kUnconfirmed);
        TypeInto(dialog, kBPlus, "120");
        // Cancel is simply the way to close this dialog. It undoes nothing, as the checks after
        // DoModal show.
        ClickNow(dialog, IDCANCEL);
    });
    CMailOptionsDlg dialog;
    dialog.DoModal();
    const CMailData* a = m_app.m_pMailList->Find("AAA00001");
    // The record began with text and NAPLPS. The text click removed its bit, the address book
    // click added 0x08, and the no-mail box changed neither.
    EXPECT_EQ(a->m_wReceiveKinds, kReceiveNaplps | 0x08);
    EXPECT_EQ(a->m_nNoMail, 1);
    EXPECT_EQ(a->m_nUnconfirmedSent, 1);
    EXPECT_EQ(m_app.SendTextMailInBPlus, 120u);
}

TEST_F(MailOptionsDlgTest, AThresholdThatIsNoNumberKeepsTheDialogOpen)
{
    m_boxes.OnMessage(AFX_IDP_PARSE_UINT, IDOK);
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) {
        // A minus sign cannot be part of an unsigned number, so MFC's data exchange rejects the
        // text with AFX_IDP_PARSE_UINT. Even Cancel goes through this check, and the dialog stays
        // open.
        SetDlgItemText(dialog, kBPlus, "-3");
        ClickNow(dialog, IDCANCEL);
        EXPECT_TRUE(IsWindow(dialog));
        SetDlgItemText(dialog, kBPlus, "7");
        ClickNow(dialog, IDCANCEL);
    });
    CMailOptionsDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(m_app.SendTextMailInBPlus, 7u);
    // A rule left over would mean that the message never appeared and the bad text was passed over
    // in silence.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(MailOptionsDlgTest, TheSentBookAndTheNoticeCancellationAreReserved)
{
    m_boxes.OnMessage(IDS_10350, IDOK);
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) {
        ClickNow(dialog, kReserveBook);
        // Reserving the book also moves the choice from "none unconfirmed", set in SetUp, to
        // "unconfirmed", and the record follows, as the last check shows.
        EXPECT_TRUE(Checked(dialog, kUnconfirmed) && !Checked(dialog, kNoneUnconfirmed));
        ClickNow(dialog, kCancelNotice);
        ClickNow(dialog, IDCANCEL);
    });
    CMailOptionsDlg dialog;
    dialog.DoModal();
    std::vector<std::string> items;
    for (POSITION pos = GetReservationList()->GetHeadPosition(); pos;) {
        const auto* item = static_cast<CToDoItem*>(GetReservationList()->GetNext(pos));
        items.push_back(item->m_strUserID.str() + " " + item->m_strArea.str() + " " + item->m_strSubArea.str() + " " +
                        std::to_string(item->m_nOpCode));
    }
    // Sorted so that the test depends on which items are reserved and not on their order in the
    // list.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"AAA00001 MAIL AAA00001 144", "AAA00001 zMAIL AAA00001 544"}));
    EXPECT_EQ(m_app.m_pMailList->Find("AAA00001")->m_nUnconfirmedSent, 1);
}

TEST_F(MailOptionsDlgTest, TheNoticeEditorStartsWithTheFirst30000BytesNeverHalfACharacter)
{
    // 29999 single bytes, then a double-byte character across the limit.
    m_folder.Write("MAIL/AAA00001.OUT", std::string(29999, 'a') + "\x88\x9f" + "tail");
    // Registering is the sole click here, with no Cancel after it, yet DoModal is expected to
    // return IDCANCEL.
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) { ClickNow(dialog, kRegisterNotice); });
    CRecordingOptionsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The 30000th byte would be the first half of the double-byte character, so the whole
    // character is left out and 29999 bytes remain.
    EXPECT_EQ(dialog.m_strText.GetLength(), 29999);
    // Has to be an ASSERT, because the lines after it dereference the item.
    ASSERT_TRUE(dialog.m_pItem);
    EXPECT_EQ(dialog.m_pItem->m_nOpCode, kToDoAbsenceRegister);
    EXPECT_EQ(dialog.m_pItem->m_strSubArea, "AAA00001");

    // With single bytes up to the limit there is nothing to split, and the full 30000 are kept.
    m_folder.Write("MAIL/AAA00001.OUT", std::string(30000, 'b') + "more");
    EXPECT_EQ(CMailOptionsDlg::ReadAbsenceNotice("AAA00001").GetLength(), 30000);
    m_folder.Write("MAIL/AAA00001.OUT", "short\x88");
    // A lone lead byte at the end of a short file stays: the character rule applies to the cut at
    // the limit, not to the file's own end.
    EXPECT_EQ(CMailOptionsDlg::ReadAbsenceNotice("AAA00001"), "short\x88");
    // An ID without a stored notice gives an empty text.
    EXPECT_TRUE(CMailOptionsDlg::ReadAbsenceNotice("ZZZ99999").IsEmpty());
}

TEST_F(MailOptionsDlgTest, WithoutAnIdNothingIsSelectedAndTheRecordControlsAreDisabled)
{
    m_app.TavixID = m_app.TavixID2 = m_app.TavixID3 = "";
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) {
        EXPECT_TRUE(ListBoxLines(dialog, kIds).empty());
        for (int id : {kRegisterNotice, kCancelNotice, kSmchk, kNoMail, kText, kListAlways})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        // This button stays enabled without an ID, so the click itself has to cope with that: it
        // reserves nothing.
        EXPECT_TRUE(Enabled(dialog, kReserveBook));
        ClickNow(dialog, kReserveBook);
        ClickNow(dialog, IDCANCEL);
    });
    CMailOptionsDlg dialog;
    dialog.DoModal();
    EXPECT_TRUE(GetReservationList()->IsEmpty());
}

TEST_F(MailOptionsDlgTest, TheMailSystemChoiceGoesIntoTheSettingAndEveryRecord)
{
    // Gives B a record too, so that the loop below has more than A and C to check.
    m_app.m_pMailList->Find("BBB00002")->m_nNewMailSystem = 0;
    // OK has to come first: it sets everything to 1, so Cancel in the second round has something
    // to turn back to 0. Cancel is thus an answer of its own and not "leave as it is".
    for (int button : {IDOK, IDCANCEL}) {
        m_dialogs.OnHelpId(CMailSystemChoiceDlg::IDD, [button](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), "Quilvex");
            ClickNow(dialog, button);
        });
        CMailSystemChoiceDlg choice;
        ApplyMailSystemChoice(choice.DoModal() == IDOK);
        const int expected = button == IDOK ? 1 : 0;
        EXPECT_EQ(m_app.UseNewMail, expected);
        for (POSITION pos = m_app.m_pMailList->GetHeadPosition(); pos;)
            EXPECT_EQ(static_cast<CMailData*>(m_app.m_pMailList->GetNext(pos))->m_nNewMailSystem, expected);
    }
}

TEST_F(MailOptionsDlgTest, TheMimeButtonOffersEveryIdAgain)
{
    m_app.MimeIDs = " AAA00001 BBB00002 CCC00003"; // all offered before
    std::vector<std::string> offered;
    // Registered before the options dialog runs, because the button opens this second dialog from
    // inside the first one's handler.
    m_dialogs.OnHelpId(CMimeOptionDlg::IDD, [&](HWND dialog) {
        for (int id : {1359, 1360, 1361})
            offered.push_back(ControlText(dialog, id));
        ClickNow(dialog, IDCANCEL);
    });
    m_dialogs.OnHelpId(CMailOptionsDlg::IDD, [&](HWND dialog) {
        // The click returns after the inner dialog has been cancelled. Only then is the options
        // dialog itself closed.
        ClickNow(dialog, 872);
        ClickNow(dialog, IDCANCEL);
    });
    CMailOptionsDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(offered, (std::vector<std::string>{"AAA00001", "BBB00002", "CCC00003"}));
    EXPECT_TRUE(GetReservationList()->IsEmpty()) << "Cancel in 371 reserves nothing";
}

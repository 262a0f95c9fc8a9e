// The user-information dialog driven as a person would: hidden and shown passwords, the password
// asked before they are shown, the password-change dialog behind each 入力 button, and the checks
// of OK.
#include "app/UserInfoDlg.h"

#include "tests/app/AppDialogTestSupport.h"
#include "app/PasswordChangeDlg.h"
#include "app/PasswordConfirmDlg.h"
#include "res/resource.h"

namespace {

// Runs the user-information dialog modally with scripted answers, then checks what its controls
// showed, which messages appeared and what its members or the settings hold afterwards. A test
// fills in the starting values and registers rules for the dialogs and message boxes it expects,
// all before the modal call, because that call blocks. The function registered for the dialog acts
// on the live window and has to end it with OK or Cancel, or the call would not return.
constexpr int kHideCheck = 364;
// These three arrays run in parallel, one index per user: index 1 is edit 175, note 1229 and
// button 1228.
constexpr int kPasswordEdits[] = {171, 175, 177};
constexpr int kHiddenNotes[] = {1227, 1229, 1231};
constexpr int kEnterButtons[] = {1226, 1228, 1230};

// Only registers the answer; the typing and the click happen later, when the confirmation dialog
// shows. The lambda keeps the pointer and not a copy of the text, so typed must still be valid
// then, as string literals are.
void AnswerConfirmation(CDialogResponder& dialogs, const char* typed, int button)
{
    dialogs.OnHelpId(CPasswordConfirmDlg::IDD, [typed, button](HWND dialog) {
        TypeInto(dialog, 366, typed);
        ClickNow(dialog, button);
    });
}

// The dialog and both responders are members, fresh for each test. Tests that loop over cases
// build their own inside the loop, so that no answer, message or password carries over from one
// case to the next.
class UserInfoDlgTest : public AppDialogTest {
protected:
    // Runs the dialog; act is what the person does once it shows (it ends with OK or Cancel).
    INT_PTR Run(const std::function<void(HWND)>& act)
    {
        m_dialogs.OnHelpId(CUserInfoDlg::IDD, act);
        return m_dialog.DoModal();
    }

    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
    CUserInfoDlg m_dialog;
};

} // namespace

TEST_F(UserInfoDlgTest, HiddenPasswordsShowTheDummyAndCannotBeTypedInto)
{
    // The third password is left empty on purpose: its edit must show the dummy as well, so the
    // text does not tell whether a password is set.
    m_dialog.m_bHidePasswords = TRUE;
    m_dialog.m_strTavixPassword = "p1";
    m_dialog.m_strTavixPassword2 = "p2";
    EXPECT_EQ(Run([](HWND dialog) {
                  for (int user = 0; user < 3; ++user) {
                      EXPECT_FALSE(IsShown(dialog, kPasswordEdits[user])) << user;
                      EXPECT_EQ(ControlText(dialog, kPasswordEdits[user]), CUserInfoDlg::kDummyPassword);
                      EXPECT_TRUE(IsShown(dialog, kHiddenNotes[user])) << user;
                      EXPECT_TRUE(IsShown(dialog, kEnterButtons[user])) << user;
                  }
                  EXPECT_EQ(IsDlgButtonChecked(dialog, kHideCheck), 1u);
                  // Tabbing through the whole dialog never reaches a hidden edit.
                  for (int i = 0; i < 40; ++i) {
                      PressKey(VK_TAB);
                      // The key press has to be worked off before the focus is read, or the check
                      // would see the focus from before the Tab.
                      PumpPending();
                      for (int id : kPasswordEdits)
                          EXPECT_NE(GetFocus(), GetDlgItem(dialog, id));
                  }
                  // A change that reaches a hidden edit anyway is not taken.
                  SetWindowText(GetDlgItem(dialog, 171), "typed");
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    // On OK neither the text forced into the edit nor the dummy on display may replace a stored
    // password, and the empty third one stays empty.
    EXPECT_EQ(m_dialog.m_strTavixPassword, "p1");
    EXPECT_EQ(m_dialog.m_strTavixPassword2, "p2");
    EXPECT_EQ(m_dialog.m_strTavixPassword3, "");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(UserInfoDlgTest, ShowingHiddenPasswordsAsksForTheFirstPasswordOnce)
{
    m_dialog.m_bHidePasswords = TRUE;
    m_dialog.m_strTavixPassword = "secret";
    m_dialog.m_strTavixPassword2 = "two";
    // 10313 comes with the first click, before the password is asked; 10061 comes with the second,
    // when the passwords are to be hidden again.
    m_boxes.OnMessage(IDS_10313, IDOK).OnMessage(IDS_10061, IDYES);
    AnswerConfirmation(m_dialogs, "secret", IDOK);
    EXPECT_EQ(Run([](HWND dialog) {
                  ClickNow(dialog, kHideCheck);
                  EXPECT_EQ(IsDlgButtonChecked(dialog, kHideCheck), 0u);
                  EXPECT_TRUE(IsShown(dialog, 171));
                  EXPECT_EQ(ControlText(dialog, 171), "secret");
                  EXPECT_EQ(ControlText(dialog, 175), "two");
                  EXPECT_FALSE(IsShown(dialog, 1227));
                  EXPECT_FALSE(IsShown(dialog, 1226));
                  ClickNow(dialog, kHideCheck); // hidden again: asks 10061
                  EXPECT_EQ(IsDlgButtonChecked(dialog, kHideCheck), 1u);
                  EXPECT_FALSE(IsShown(dialog, 171));
                  // The confirmation from the first click still counts. Only one confirmation
                  // answer is registered, and the count of dialogs shown below would expose a
                  // second request.
                  ClickNow(dialog, kHideCheck); // shown again: no second password
                  EXPECT_EQ(IsDlgButtonChecked(dialog, kHideCheck), 0u);
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10313, IDS_10061}));
    // The masks leave only the button set and the default button: a Yes/No question with No as the
    // default, so a bare Enter does not hide the passwords.
    EXPECT_EQ(m_boxes.Shown()[1].type & (MB_TYPEMASK | MB_DEFMASK), UINT(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(m_dialogs.Shown().size(), 2u); // this dialog and one confirmation
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_FALSE(m_dialog.m_bHidePasswords);
    EXPECT_TRUE(m_dialog.m_bPasswordConfirmed);
    EXPECT_EQ(m_dialog.m_strTavixPassword, "secret");
}

// Three ways to fail: a wrong password with OK, the right one with Cancel, and an empty one with
// OK. The right text must not count unless OK is pressed.
TEST_F(UserInfoDlgTest, AFailedConfirmationKeepsThePasswordsHidden)
{
    struct Case {
        const char* typed;
        int button;
    } cases[] = {{"wrong", IDOK}, {"secret", IDCANCEL}, {"", IDOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CUserInfoDlg dialog;
        dialog.m_bHidePasswords = TRUE;
        dialog.m_strTavixPassword = "secret";
        CDialogResponder dialogs;
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10313, IDOK).OnMessage(IDS_10060, IDOK);
        AnswerConfirmation(dialogs, c.typed, c.button);
        dialogs.OnHelpId(CUserInfoDlg::IDD, [](HWND hwnd) {
            ClickNow(hwnd, kHideCheck);
            // The click alone would clear the check box, so the refusal has to leave it checked,
            // in step with the edits that stay hidden.
            EXPECT_EQ(IsDlgButtonChecked(hwnd, kHideCheck), 1u);
            EXPECT_FALSE(IsShown(hwnd, 171));
            EXPECT_EQ(ControlText(hwnd, 171), CUserInfoDlg::kDummyPassword);
            ClickNow(hwnd, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Cancelling brings the same two messages as a wrong password, in the same order.
        EXPECT_EQ(MessageIds(boxes), (std::vector<UINT>{IDS_10313, IDS_10060}));
        EXPECT_TRUE(dialog.m_bHidePasswords);
        EXPECT_FALSE(dialog.m_bPasswordConfirmed);
        EXPECT_EQ(dialog.m_strTavixPassword, "secret");
    }
}

TEST_F(UserInfoDlgTest, HidingThePasswordsNeedsAYes)
{
    // The hide flag is left at its default; the first checks in the dialog confirm that this means
    // visible passwords.
    m_dialog.m_strTavixPassword = "pw";
    m_boxes.OnMessage(IDS_10061, IDNO).OnMessage(IDS_10060, IDOK);
    EXPECT_EQ(Run([](HWND dialog) {
                  EXPECT_TRUE(IsShown(dialog, 171));
                  EXPECT_FALSE(IsShown(dialog, 1226));
                  ClickNow(dialog, kHideCheck);
                  // After No the box must be clear again and the edit must still hold the real
                  // text, not the dummy.
                  EXPECT_EQ(IsDlgButtonChecked(dialog, kHideCheck), 0u);
                  EXPECT_TRUE(IsShown(dialog, 171));
                  EXPECT_EQ(ControlText(dialog, 171), "pw");
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10061, IDS_10060}));
    EXPECT_FALSE(m_dialog.m_bHidePasswords);
}

TEST_F(UserInfoDlgTest, AVisiblePasswordTakesWhatIsTypedButNeverTheDummy)
{
    m_dialog.m_strTavixPassword = "a";
    m_dialog.m_strTavixPassword2 = "x";
    EXPECT_EQ(Run([](HWND dialog) {
                  TypeInto(dialog, 171, "b2");
                  // Pasted whole, the dummy text is taken for what a hidden edit holds.
                  SetWindowText(GetDlgItem(dialog, 175), CUserInfoDlg::kDummyPassword);
                  TypeInto(dialog, 177, "three");
                  // TypeInto replaces what the edit holds, so typing nothing empties it again and
                  // the third password ends as an empty string.
                  TypeInto(dialog, 177, "");
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(m_dialog.m_strTavixPassword, "b2");
    // The dummy counts as no change even in a visible edit, so the old value stays instead of the
    // dummy being stored.
    EXPECT_EQ(m_dialog.m_strTavixPassword2, "x");
    EXPECT_EQ(m_dialog.m_strTavixPassword3, "");
}

TEST_F(UserInfoDlgTest, TheEnterButtonChangesAPasswordThroughTheChangeDialog)
{
    m_dialog.m_bHidePasswords = TRUE;
    m_dialog.m_strTavixPassword = "one";
    m_dialog.m_strTavixPassword2 = "old2";
    m_dialog.m_strTavixID2 = "ID2";
    m_boxes.OnMessage(IDS_10289, IDOK);
    // Two rules for the same dialog are used in the order they were registered: this one answers
    // button 1228 for the second user, the next one answers 1230 for the third.
    m_dialogs.OnHelpId(CPasswordChangeDlg::IDD, [](HWND change) {
        EXPECT_EQ(ControlText(change, 1144), "TAVIX ID: NEWID2");
        // The field for the old password shows because this user already has one, and old2 is
        // typed there before the new password is given twice.
        EXPECT_TRUE(IsShown(change, 1182));
        TypeInto(change, 1182, "old2");
        TypeInto(change, 1183, "n2");
        TypeInto(change, 1184, "n2");
        ClickNow(change, IDOK);
    });
    m_dialogs.OnHelpId(CPasswordChangeDlg::IDD, [](HWND change) {
        EXPECT_EQ(ControlText(change, 1144), "TAVIX ID: ");
        EXPECT_FALSE(IsShown(change, 1182)); // user 3 has no password yet
        ClickNow(change, IDCANCEL);
    });
    EXPECT_EQ(Run([](HWND dialog) {
                  TypeInto(dialog, 173, "NEWID2"); // the ID as typed, not as stored
                  ClickNow(dialog, 1228);
                  ClickNow(dialog, 1230);
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    // One message for two change dialogs: the accepted change brings 10289, the cancelled one
    // brings nothing.
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10289}));
    EXPECT_EQ(m_dialog.m_strTavixPassword, "one");
    // The new password arrives although the edit was hidden throughout, so it comes from the
    // change dialog and not from the edit's text.
    EXPECT_EQ(m_dialog.m_strTavixPassword2, "n2");
    EXPECT_EQ(m_dialog.m_strTavixPassword3, "");
    EXPECT_EQ(m_dialog.m_strTavixID2, "NEWID2");
}

TEST_F(UserInfoDlgTest, OkRefusesDoubleByteAndDuplicateIds)
{
    // Each row gives the IDs, the earlier first ID, the answer to 10312, the exact messages in
    // order and the result. Empty IDs are not duplicates of each other. A double-byte ID brings
    // 10312 once, even when two IDs have one. Yes keeps the dialog open; No goes on, but stops
    // with 10378 in the row where the first ID is double-byte and no earlier one exists. The last
    // row shows that duplicates are still refused after No.
    struct Case {
        const char* ids[3];
        const char* idBefore; // the first ID held by the settings before the dialog ran
        int answer10312;
        std::vector<UINT> messages;
        INT_PTR result; // IDCANCEL: the dialog stayed open and was cancelled
    } cases[] = {
        {{"A1", "", ""}, "", 0, {}, IDOK},
        {{"", "", ""}, "", 0, {}, IDOK},
        {{"A1", "A1", ""}, "", 0, {IDS_10198}, IDCANCEL},
        {{"A1", "B1", "A1"}, "", 0, {IDS_10198}, IDCANCEL},
        {{"A1", "B1", "B1"}, "", 0, {IDS_10198}, IDCANCEL},
        {{"A1", "", "A2"}, "", 0, {}, IDOK},
        {{"Ａ1", "", ""}, "", IDYES, {IDS_10312}, IDCANCEL},
        {{"Ａ1", "", ""}, "", IDNO, {IDS_10312, IDS_10378}, IDCANCEL},
        {{"A1", "", "Ｂ"}, "OLD", IDNO, {IDS_10312}, IDOK},
        {{"Ａ1", "Ａ1", ""}, "OLD", IDNO, {IDS_10312, IDS_10198}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ids[0]) + "," + c.ids[1] + "," + c.ids[2] + " before " + c.idBefore);
        m_app.TavixID = c.idBefore;
        CUserInfoDlg dialog;
        dialog.m_strTavixID = c.ids[0];
        dialog.m_strTavixID2 = c.ids[1];
        dialog.m_strTavixID3 = c.ids[2];
        CDialogResponder dialogs;
        CMessageBoxResponder boxes;
        // The rules may be used any number of times or not at all, since the rows differ in which
        // boxes appear; the message list checked at the end decides.
        boxes.OnMessage(IDS_10312, c.answer10312, CMessageBoxResponder::Repeat::Always)
            .OnMessage(IDS_10378, IDOK, CMessageBoxResponder::Repeat::Always)
            .OnMessage(IDS_10198, IDOK, CMessageBoxResponder::Repeat::Always);
        dialogs.OnHelpId(CUserInfoDlg::IDD, [](HWND hwnd) {
            ClickNow(hwnd, IDOK);
            // An accepted OK has already ended the dialog, and its window may be gone or merely
            // hidden. Only a refused OK leaves it visible, and then Cancel lets DoModal return, so
            // IDCANCEL in a row stands for a refusal.
            if (IsWindow(hwnd) && IsWindowVisible(hwnd))
                ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(MessageIds(boxes), c.messages);
    }
}

TEST_F(UserInfoDlgTest, TheSettingsGoInAndComeBackOnlyOnOk)
{
    m_app.UserName = "山田";
    m_app.TavixID = "ABC01";
    m_app.TavixPassword = "pw";
    m_app.CUG2 = TRUE;
    m_app.Enabled2 = FALSE;
    m_app.Enabled3 = TRUE;
    m_app.CUGtoTAVIX = "GO TAVIX";
    // With the passwords visible, edit 171 can be checked for the real text; hidden, it would hold
    // the dummy.
    m_app.HidePasswords = FALSE;
    m_app.StartupPassword = TRUE;
    m_dialogs.OnHelpId(CUserInfoDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, 264), "山田");
        EXPECT_EQ(ControlText(dialog, 170), "ABC01");
        EXPECT_EQ(ControlText(dialog, 171), "pw");
        EXPECT_EQ(ControlText(dialog, 1063), "GO TAVIX");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 865), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 869), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 365), 1u);
        TypeInto(dialog, 265, "Second");
        TypeInto(dialog, 173, "DEF02");
        ClickNow(dialog, 868);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(CUserInfoDlg::EditSettings(m_app), IDCANCEL);
    // The ID typed before Cancel must not have reached the settings.
    EXPECT_EQ(m_app.TavixID2, "");

    m_dialogs.OnHelpId(CUserInfoDlg::IDD, [](HWND dialog) {
        TypeInto(dialog, 265, "Second");
        TypeInto(dialog, 173, "DEF02");
        TypeInto(dialog, 175, "pw2");
        // This box was clicked in the cancelled run too. Had that click been kept, this one would
        // switch Enabled2 back off and the check below would fail.
        ClickNow(dialog, 868);
        ClickNow(dialog, 365);
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(CUserInfoDlg::EditSettings(m_app), IDOK);
    // Values the person did not touch have to come through OK unchanged, as CUG2 and CUGtoTAVIX do
    // further down.
    EXPECT_EQ(m_app.UserName, "山田");
    EXPECT_EQ(m_app.UserName2, "Second");
    EXPECT_EQ(m_app.TavixID2, "DEF02");
    EXPECT_EQ(m_app.TavixPassword2, "pw2");
    EXPECT_TRUE(m_app.Enabled2);
    EXPECT_TRUE(m_app.CUG2);
    EXPECT_FALSE(m_app.StartupPassword);
    EXPECT_EQ(m_app.CUGtoTAVIX, "GO TAVIX");
}

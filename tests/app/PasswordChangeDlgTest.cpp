// The password-change dialog: the old password proven first (or not asked when there is none),
// the new one typed twice alike, and removing a password only after a Yes.
#include "app/PasswordChangeDlg.h"

#include "tests/app/AppDialogTestSupport.h"
#include "res/resource.h"

namespace {

struct Typed {
    const char* oldPassword; // nullptr: the field is not touched
    const char* newPassword;
    const char* newPassword2;
};

class PasswordChangeDlgTest : public AppDialogTest {};

} // namespace

TEST_F(PasswordChangeDlgTest, OkChecksTheOldAndTheTwoNewPasswords)
{
    struct Case {
        const char* name;
        const char* current;
        Typed typed;
        int answer10383;
        std::vector<UINT> messages;
        INT_PTR result; // IDCANCEL: the dialog stayed open
        const char* newPassword;
    } cases[] = {
        {"a change", "old", {"old", "new", "new"}, 0, {}, IDOK, "new"},
        {"a wrong old password", "old", {"olD", "new", "new"}, 0, {IDS_10381}, IDCANCEL, ""},
        {"new passwords that differ", "old", {"old", "a", "b"}, 0, {IDS_10382}, IDCANCEL, ""},
        {"no password yet", "", {nullptr, "first", "first"}, 0, {}, IDOK, "first"},
        {"removal confirmed", "old", {"old", "", ""}, IDYES, {IDS_10383}, IDOK, ""},
        {"removal declined", "old", {"old", "", ""}, IDNO, {IDS_10383}, IDCANCEL, ""},
        {"nothing before, nothing after", "", {nullptr, "", ""}, 0, {}, IDOK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPasswordChangeDlg dialog;
        dialog.m_strCurrentPassword = c.current;
        dialog.m_strExplanation = "TAVIX ID: X";
        CDialogResponder dialogs;
        CMessageBoxResponder boxes;
        // All three boxes have a rule in each case, so an unexpected one does not fail here but in
        // the comparison of the message ids below. The 0 in cases without a 10383 box is never
        // used as an answer.
        boxes.OnMessage(IDS_10381, IDOK).OnMessage(IDS_10382, IDOK).OnMessage(IDS_10383, c.answer10383);
        dialogs.OnHelpId(CPasswordChangeDlg::IDD, [&](HWND hwnd) {
            EXPECT_EQ(ControlText(hwnd, 1144), "TAVIX ID: X");
            // The old password's field and 1185 show only when there is a current password.
            EXPECT_EQ(IsShown(hwnd, 1182), *c.current != 0);
            EXPECT_EQ(IsShown(hwnd, 1185), *c.current != 0);
            if (c.typed.oldPassword)
                TypeInto(hwnd, 1182, c.typed.oldPassword);
            TypeInto(hwnd, 1183, c.typed.newPassword);
            TypeInto(hwnd, 1184, c.typed.newPassword2);
            ClickNow(hwnd, IDOK);
            // An accepted OK has closed or hidden the dialog, so there is nothing more to look at.
            if (!IsWindow(hwnd) || !IsWindowVisible(hwnd))
                return;
            // Where the dialog sends the user to correct it.
            const UINT refused = MessageIds(boxes).empty() ? 0 : MessageIds(boxes).back();
            // The comparison is exact: "olD" against "old" is refused and sends the user back to
            // the old password.
            if (refused == IDS_10381) {
                EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, 1182));
            }
            // Both new passwords are emptied because neither can be taken as the right one, while
            // the old password, already proven, stays typed.
            if (refused == IDS_10382) {
                EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, 1183));
                EXPECT_EQ(ControlText(hwnd, 1183), "");
                EXPECT_EQ(ControlText(hwnd, 1184), "");
                EXPECT_EQ(ControlText(hwnd, 1182), c.typed.oldPassword);
            }
            // A refused dialog is still open and would keep DoModal waiting. Cancelling gives the
            // IDCANCEL that the table lists for it.
            ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(MessageIds(boxes), c.messages);
        // The new password counts only after an OK. For a confirmed removal it is empty.
        if (c.result == IDOK) {
            EXPECT_EQ(dialog.m_strNewPassword, c.newPassword);
        }
    }
}

// The first-run dialog: its setting buttons are the application's commands, so the window that
// owns it opens each settings dialog while the first-run dialog stays open.
#include "app/FirstRunDlg.h"

#include "tests/app/AppDialogTestSupport.h"
#include "app/PasswordConfirmDlg.h"
#include "app/UserInfoDlg.h"
#include "platform/win/CFrameWnd.h"
#include "res/resource.h"

namespace {

// Stands in for the main window: it records the commands that reach it in order, and for the user
// information command it also opens the real settings dialog.
class CCommandOwner : public CFrameWnd {
public:
    std::vector<UINT> m_commands;
    BOOL m_bFirstRunOpen = FALSE;
    // Filled in by the first-run handler before it clicks anything, since OnUserInfo looks at this
    // window.
    HWND m_hFirstRun = nullptr;

protected:
    afx_msg void OnUserInfo()
    {
        m_commands.push_back(IDM_USER_INFO);
        // Sampled before the settings dialog opens, so it tells whether the first-run dialog was
        // still on screen when the command arrived.
        m_bFirstRunOpen = ::IsWindowVisible(m_hFirstRun);
        // This runs a second modal loop inside the first, so the click that caused the command
        // returns only when the user information dialog has closed.
        CUserInfoDlg::EditSettings(*GetQuilvexApp(), this);
    }
    afx_msg void OnAccessPoints() { m_commands.push_back(IDM_ACCESS_POINTS_EASY); }
    DECLARE_MESSAGE_MAP()
};

// The buttons carry the command IDs themselves, so these entries are what brings a click in the
// dialog to the handlers.
BEGIN_MESSAGE_MAP(CCommandOwner, CFrameWnd)
    ON_COMMAND(IDM_USER_INFO, OnUserInfo)
    ON_COMMAND(IDM_ACCESS_POINTS_EASY, OnAccessPoints)
END_MESSAGE_MAP()

class FirstRunDlgTest : public AppDialogTest {};

} // namespace

TEST_F(FirstRunDlgTest, TheSettingButtonsReachTheOwnersCommandsAndEndCloses)
{
    auto* frame = new CCommandOwner; // a frame deletes itself when its window is destroyed
    ASSERT_TRUE(frame->Create(nullptr, "Quilvex"));
    CCommandOwner& owner = *frame;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CFirstRunDlg::IDD, [&](HWND dialog) {
        owner.m_hFirstRun = dialog;
        EXPECT_EQ(ControlText(dialog, IDM_USER_INFO), "ユーザ情報の設定");
        EXPECT_EQ(ControlText(dialog, IDM_ACCESS_POINTS_EASY), "アクセスポイントの設定");
        ClickNow(dialog, IDM_USER_INFO);
        ClickNow(dialog, IDM_ACCESS_POINTS_EASY);
        // By now both commands have been handled and the nested dialog has come and gone; the
        // first-run dialog must have survived that.
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(ControlText(dialog, IDOK), "終了");
        ClickNow(dialog, IDOK);
    });
    // This rule must exist before DoModal, because the dialog it answers opens in the middle of
    // the handler above.
    dialogs.OnHelpId(CUserInfoDlg::IDD, [](HWND info) {
        TypeInto(info, 170, "ABC01");
        ClickNow(info, IDOK);
    });
    CFirstRunDlg dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The exact list also shows that no command arrived twice and that OK sent none of its own.
    EXPECT_EQ(owner.m_commands, (std::vector<UINT>{IDM_USER_INFO, IDM_ACCESS_POINTS_EASY}));
    EXPECT_TRUE(owner.m_bFirstRunOpen);
    EXPECT_EQ(m_app.TavixID, "ABC01");
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    // This has to stay last: destroying the window deletes the frame, and owner refers to that
    // object.
    owner.DestroyWindow();
}

TEST_F(FirstRunDlgTest, ThePasswordConfirmationHoldsWhatWasTyped)
{
    CDialogResponder dialogs;
    dialogs.OnHelpId(CPasswordConfirmDlg::IDD, [](HWND dialog) {
        // The style only masks what is shown; the text keeps its capital and its space, as the
        // last check proves.
        EXPECT_NE(GetWindowLong(GetDlgItem(dialog, 366), GWL_STYLE) & ES_PASSWORD, 0);
        TypeInto(dialog, 366, "Secret 1");
        ClickNow(dialog, IDOK);
    });
    CPasswordConfirmDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strPassword, "Secret 1");
}

// Dialog 200: the check box governs the command line's controls, the browse button fills the line,
// OK stores both settings and Cancel neither.
#include "editor/ExternalEditorDlg.h"

#include "platform/win/testing/CommonDialogResponder.h"
#include "tests/app/AppDialogTestSupport.h"

namespace {

// Runs the modal settings dialog through CExternalEditorDlg::EditSettings with a lambda in the
// place of the person at the keyboard. Each test seeds m_app, registers the lambda under the
// dialog's IDD and then calls EditSettings, which blocks until the lambda has clicked OK or
// Cancel. The lambda therefore has to be registered first and has to end the dialog itself. The
// return value and the two fields in m_app then show what was stored.
class ExternalEditorDlgTest : public AppDialogTest {
protected:
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

} // namespace

TEST_F(ExternalEditorDlgTest, TheCheckBoxEnablesTheCommandLineAndOkStoresBoth)
{
    m_app.UseExternalEditor = 0;
    m_app.EditorCommandLine = "vi";
    m_dialogs.OnHelpId(CExternalEditorDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "外部ツール設定");
        // 482 is the check box, 483 the command line and 484 the browse button; 617 is checked
        // just for following the box with them.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 482), 0u);
        EXPECT_EQ(ControlText(dialog, 483), "vi");
        for (int id : {617, 483, 484})
            EXPECT_FALSE(IsEnabled(dialog, id)) << id;
        ClickNow(dialog, 482);
        for (int id : {617, 483, 484})
            EXPECT_TRUE(IsEnabled(dialog, id)) << id;
        TypeInto(dialog, 483, "my-editor -n");
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(CExternalEditorDlg::EditSettings(m_app), IDOK);
    EXPECT_EQ(m_app.UseExternalEditor, 1u);
    EXPECT_EQ(m_app.EditorCommandLine, "my-editor -n");
}

TEST_F(ExternalEditorDlgTest, CancelChangesNothing)
{
    m_app.UseExternalEditor = 1;
    m_app.EditorCommandLine = "vi";
    m_dialogs.OnHelpId(CExternalEditorDlg::IDD, [](HWND dialog) {
        for (int id : {617, 483, 484})
            EXPECT_TRUE(IsEnabled(dialog, id)) << id;
        ClickNow(dialog, 482);
        EXPECT_FALSE(IsEnabled(dialog, 483));
        // The box is off by now and the line disabled, so both settings differ from or are shut
        // off against m_app when Cancel comes.
        TypeInto(dialog, 483, "emacs");
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(CExternalEditorDlg::EditSettings(m_app), IDCANCEL);
    EXPECT_EQ(m_app.UseExternalEditor, 1u);
    EXPECT_EQ(m_app.EditorCommandLine, "vi");
}

TEST_F(ExternalEditorDlgTest, BrowseReplacesTheCommandLineWithTheChosenProgram)
{
    m_app.UseExternalEditor = 1;
    m_app.EditorCommandLine = "vi -n";
    std::vector<CommonDialogRequest> asked;
    CCommonDialogResponder files;
    files.On(CommonDialogKind::FileOpen, "ツール", [&](CommonDialogRequest& request) {
        // The copy is taken before the path is overwritten, so asked[0].path keeps what the dialog
        // passed in, the pattern list, and not the chosen program.
        asked.push_back(request);
        request.path = "/opt/bin/editor";
        return true;
    });
    m_dialogs.OnHelpId(CExternalEditorDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 484);
        EXPECT_EQ(ControlText(dialog, 483), "/opt/bin/editor");
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(CExternalEditorDlg::EditSettings(m_app), IDOK);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "*.exe;*.pif;*.com;*.bat");
    // Masked to the two flags that matter here; other flags may be set without failing the test.
    EXPECT_EQ(asked[0].flags & (OFN_HIDEREADONLY | OFN_NOCHANGEDIR),
              DWORD(OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    EXPECT_EQ(asked[0].filters, (std::vector<std::pair<std::string, std::string>>{
                                    {"ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.EXE;*.PIF;*.COM;*.BAT)", "*.EXE;*.PIF;*.COM;*.BAT"},
                                    {"すべてのﾌｧｲﾙ (*.*)", "*.*"}}));
    EXPECT_EQ(m_app.EditorCommandLine, "/opt/bin/editor");
}

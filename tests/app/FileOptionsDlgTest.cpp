// The file-options dialog: the settings in and out through its controls, and the free-space line.
#include "app/FileOptionsDlg.h"

#include "tests/app/AppDialogTestSupport.h"

namespace {
class FileOptionsDlgTest : public AppDialogTest {};
} // namespace

TEST_F(FileOptionsDlgTest, TheFreeSpaceShowsOneDecimalRoundedDown)
{
    // The value is cut, not rounded: 1048575 bytes are 0.999999 MB and show 0.9, and 104857 bytes
    // fall just under a tenth while 104858 reach it. The 5e12 case is beyond 32 bits and gives
    // 4768371.58, shown as 4768371.5.
    struct Case {
        double bytes;
        const char* text;
    } cases[] = {
        {1572864, "1.5 MB 空き"},    {1048575, "0.9 MB 空き"}, {0, "0.0 MB 空き"},
        {104857, "0.0 MB 空き"},     {104858, "0.1 MB 空き"},  {1048576.0 * 1234.56, "1234.5 MB 空き"},
        {5e12, "4768371.5 MB 空き"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileOptionsDlg::FormatDiskFree(c.bytes), c.text) << c.bytes;
}

TEST_F(FileOptionsDlgTest, TheSettingsAreExchangedWithTheControls)
{
    // The check box settings alternate between TRUE and FALSE in the order they are checked below,
    // so two neighbours wired to each other's control would show up.
    m_app.AutoFree = TRUE;
    m_app.AutoFreeThreshold = 16;
    m_app.SaveOnUpdate = FALSE;
    m_app.SaveAllSettingsOnDisconnect = TRUE;
    m_app.DeleteStxFile = FALSE;
    m_app.AddTextFileWarning = TRUE;
    m_app.DiskFreeLowWarning = 10;
    m_app.DiskFreeLowThreshold = 5.5;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CFileOptionsDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 408), 1u);
        EXPECT_EQ(ControlText(dialog, 409), "16");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 542), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1090), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1221), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1222), 1u);
        // The control numbers run against the settings here: 1093 holds the warning value and 1092
        // the threshold.
        EXPECT_EQ(ControlText(dialog, 1093), "10");
        EXPECT_EQ(ControlText(dialog, 1092), "5.5");
        // The figure depends on the disk of the machine running the test, so only the unit and its
        // label are compared.
        const std::string free = ControlText(dialog, 1095);
        EXPECT_NE(free.find(" MB 空き"), std::string::npos) << free;
        // Each click flips its check box, so after OK all five flags must be the opposite of what
        // was set above.
        ClickNow(dialog, 408);
        TypeInto(dialog, 409, "64");
        ClickNow(dialog, 542);
        ClickNow(dialog, 1090);
        ClickNow(dialog, 1221);
        ClickNow(dialog, 1222);
        TypeInto(dialog, 1093, "20.25");
        TypeInto(dialog, 1092, "1");
        ClickNow(dialog, IDOK);
    });
    // EditSettings runs the whole modal dialog, handler included, before it returns; the settings
    // are compared only after that.
    EXPECT_EQ(CFileOptionsDlg::EditSettings(m_app), IDOK);
    EXPECT_FALSE(m_app.AutoFree);
    EXPECT_EQ(m_app.AutoFreeThreshold, 64u);
    EXPECT_TRUE(m_app.SaveOnUpdate);
    EXPECT_FALSE(m_app.SaveAllSettingsOnDisconnect);
    EXPECT_TRUE(m_app.DeleteStxFile);
    EXPECT_FALSE(m_app.AddTextFileWarning);
    EXPECT_DOUBLE_EQ(m_app.DiskFreeLowWarning, 20.25);
    EXPECT_DOUBLE_EQ(m_app.DiskFreeLowThreshold, 1.0);

    // Cancel, after a change: nothing goes back.
    dialogs.OnHelpId(CFileOptionsDlg::IDD, [](HWND dialog) {
        // The application still holds 64 and a cleared AutoFree from the first pass. Both controls
        // are changed before Cancel, so a value written back early would be noticed.
        TypeInto(dialog, 409, "99");
        ClickNow(dialog, 408);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(CFileOptionsDlg::EditSettings(m_app), IDCANCEL);
    EXPECT_EQ(m_app.AutoFreeThreshold, 64u);
    EXPECT_FALSE(m_app.AutoFree);
}

TEST_F(FileOptionsDlgTest, ANumberThatIsNoNumberKeepsTheDialogOpen)
{
    m_app.AutoFreeThreshold = 16;
    CDialogResponder dialogs;
    CMessageBoxResponder boxes;
    // The answers are set up before the dialog opens because each box appears inside ClickNow,
    // while the handler is still running.
    boxes.OnMessage(AFX_IDP_PARSE_UINT, IDOK).OnMessage(AFX_IDP_PARSE_REAL, IDOK);
    dialogs.OnHelpId(CFileOptionsDlg::IDD, [](HWND dialog) {
        // The leading digit is not enough: "1x" is refused as a whole and not taken as 1.
        TypeInto(dialog, 409, "1x");
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog));
        // The first field is corrected before the second is spoiled, so the next OK gets past the
        // integer and fails on the real number.
        TypeInto(dialog, 409, "32");
        TypeInto(dialog, 1092, "a");
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog));
        TypeInto(dialog, 1092, "2");
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(CFileOptionsDlg::EditSettings(m_app), IDOK);
    // Exactly one box for each refused OK, in that order, and none for the third OK, which is
    // accepted.
    EXPECT_EQ(MessageIds(boxes), (std::vector<UINT>{AFX_IDP_PARSE_UINT, AFX_IDP_PARSE_REAL}));
    EXPECT_EQ(m_app.AutoFreeThreshold, 32u);
    EXPECT_DOUBLE_EQ(m_app.DiskFreeLowThreshold, 2.0);
}

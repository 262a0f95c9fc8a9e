// Dialog 148 on screen, on one entry's download with its proposed file, grabbed to a PNG for the
// eye. This file is UTF-8; the dialog's texts are CP932.
#include "areas/LibDownloadDlg.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

using LibDownloadDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(LibDownloadDlgScreenshotTest, OneEntryToDownload)
{
    CTestFolder folder;
    m_app.m_strDataFolder = folder.Root().c_str();
    CScreenShot shot;
    CDialogResponder dialogs;
    bool pathEnabled = false;
    dialogs.OnHelpId(CLibDownloadDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        pathEnabled = IsWindowEnabled(::GetDlgItem(hwnd, 102)) != FALSE;
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    CLibDownloadDlg dialog;
    dialog.SetTarget("PCTALK", "L01", "3", "   3  QVX00003 98/03/01    3017    4 B TOOL.LZH\r\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_TRUE(pathEnabled);
    SaveShot(shot, "quilvex-library-download.png");
}

} // namespace

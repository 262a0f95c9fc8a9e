// Dialogs 369 and 199 on screen, filled as a user leaves them, grabbed to PNGs for the eye. This
// file is UTF-8; the dialogs' texts are CP932.
#include "app/QuilvexApp.h"
#include "app/SubsystemPlugPoints.h"
#include "autopilot/ToDoItem.h"
#include "editor/AttachmentDlg.h"
#include "editor/LibUploadDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class AttachmentDlgScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { m_app.m_strDataFolder = m_folder.Root().c_str(); }
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    // The dialog grabbed once it has settled, then closed with Cancel.
    void Shoot(UINT id, const char* file, const std::function<void(HWND)>& prepare = {})
    {
        m_dialogs.OnHelpId(id, [&, prepare](HWND hwnd) {
            if (prepare)
                prepare(hwnd);
            m_screen.PumpSettled();
            m_shot = m_screen.Grab(hwnd);
            m_screen.ClickWidget(::GetDlgItem(hwnd, IDCANCEL));
        });
        m_path = ScreenshotPath(file);
    }

    void Save()
    {
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        ASSERT_FALSE(m_shot.IsNull());
        ASSERT_TRUE(m_shot.Save(m_path));
        std::printf("screenshot: %s\n", m_path.c_str());
        EXPECT_TRUE(m_shot.PaintedSomething(m_shot.Bounds()));
    }

    CTestFolder m_folder;
    CScreenHarness m_screen;
    CQuilvexApp m_app;
    CDialogResponder m_dialogs;
    CScreenShot m_shot;
    std::string m_path;
};

TEST_F(AttachmentDlgScreenshotTest, AttachmentsOfAMimeMailSplitIntoFragments)
{
    m_folder.Write("report.lzh", std::string(150000, 'x'));
    m_folder.Write("photo.jpg", std::string(40000, 'x'));
    CToDoItem item;
    item.m_nOpCode = kToDoTextMailSend;
    item.m_strParam[3] = CString(
        ("MIME/100 \"" + m_folder.Path("report.lzh") + "\",\"" + m_folder.Path("photo.jpg") + "\"").c_str());
    Shoot(CAttachmentDlg::IDD, "quilvex-attachments.png", [](HWND hwnd) {
        SendDlgItemMessage(hwnd, 1263, LB_SETSEL, TRUE, 1);
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(1263, LBN_SELCHANGE), LPARAM(GetDlgItem(hwnd, 1263)));
    });
    CAttachmentDlg dialog(&item, FALSE);
    dialog.DoModal();
    Save();
}

TEST_F(AttachmentDlgScreenshotTest, ALibraryUploadWithItsHistory)
{
    m_app.TavixID = "ABC12345";
    m_app.TavixID2 = "XYZ98765";
    ASSERT_TRUE(m_folder.MakeFolder("UPLOAD"));
    m_folder.Write("UPLOAD/261201AA.LUP", Utf8ToCp932("データ名：天気図の作り方\n"));
    m_folder.Write("UPLOAD/261215AB.LUP", Utf8ToCp932("データ名：通信ソフト設定集\n"));
    Shoot(CLibUploadDlg::IDD, "quilvex-library-upload.png", [](HWND hwnd) {
        SetDlgItemText(hwnd, 219, Utf8ToCp932("ｸｲﾙﾍﾞｯｸｽ用 ｱｲｺﾝ集").c_str());
        SetDlgItemText(hwnd, 465, Utf8ToCp932("アイコン").c_str());
        SetDlgItemText(hwnd, 466, "ICON");
        SetDlgItemText(hwnd, 102, "/home/user/icons.lzh");
    });
    CLibUploadDlg dialog;
    dialog.SetTarget("FORUMX", "L 3", "XYZ98765");
    dialog.DoModal();
    Save();
}

} // namespace

// Dialogs 369 and 199 on screen, filled as a user leaves them, grabbed to PNGs for the eye. This
// file is UTF-8; the dialogs' texts are CP932.
#include "app/SubsystemPlugPoints.h"
#include "autopilot/ToDoItem.h"
#include "editor/AttachmentDlg.h"
#include "editor/LibUploadDlg.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class AttachmentDlgScreenshotTest : public CDialogScreenshotFixture {
protected:
    void SetUp() override
    {
        m_before = std::filesystem::current_path();
        m_app.m_strDataFolder = m_folder.Root().c_str();
    }
    // The dialog makes the data folder current, as the program needs; it goes with the test.
    void TearDown() override { std::filesystem::current_path(m_before); }

    // The dialog grabbed once it has settled, then closed with Cancel.
    void Shoot(UINT id, const char* file, const std::function<void(HWND)>& prepare = {})
    {
        GrabThenCancel(m_dialogs, id, m_shot, prepare);
        m_file = file;
    }

    void Save()
    {
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        SaveShot(m_shot, m_file.c_str());
    }

    CTestFolder m_folder;
    CDialogResponder m_dialogs;
    CScreenShot m_shot;
    std::string m_file;
    std::filesystem::path m_before;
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

// Who's Who (321), the mail options (312) and the address book (296) on screen with a few members,
// three IDs and an address file, grabbed to PNGs for the eye. This file is UTF-8; the dialogs'
// texts are CP932.
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "mail/AddressBookDlg.h"
#include "mail/MailDB.h"
#include "mail/MailOptionsDlg.h"
#include "mail/WhosWhoDlg.h"
#include "mail/WhosWhoList.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"
#include "platform/base/CodePage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Test data in the program's code page (this file's literals stay UTF-8).
CString J(const char* utf8)
{
    // Without this conversion the dialogs would take the UTF-8 bytes for CP932 and show garbled
    // text.
    return CString(Utf8ToCp932(utf8).c_str());
}

class MailAddressScreenshotTest : public CDialogScreenshotFixture {
protected:
    // Opens a dialog through run and photographs it from inside its own modal loop. The
    // responder's rule has to be in place before run is called, because DoModal does not return
    // until the dialog is closed.
    void Shoot(UINT id, const char* file, const std::function<void()>& run,
               const std::function<void(HWND)>& prepare = {})
    {
        CScreenShot shot;
        CDialogResponder dialogs;
        dialogs.OnHelpId(id, [&](HWND hwnd) {
            if (prepare)
                prepare(hwnd);
            // Pending painting has to finish after prepare has changed the controls, or the
            // picture would show an earlier state.
            m_screen.PumpSettled();
            shot = m_screen.Grab(hwnd);
            // Cancelling ends the modal loop and lets run return. The picture must be taken before
            // this, while the window still exists.
            m_screen.ClickWidget(::GetDlgItem(hwnd, IDCANCEL));
        });
        run();
        // A rule left unused means that the dialog never appeared.
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        SaveShot(shot, file);
    }
    CTestFolder m_folder;
};

TEST_F(MailAddressScreenshotTest, WhosWhoTheMailOptionsAndTheAddressBook)
{
    // The data folder points into the test's own folder, where the address file is written further
    // down.
    m_app.m_strDataFolder = m_folder.Root().c_str();
    std::filesystem::create_directories(m_folder.Path("MAIL"));
    m_app.m_pWhosWhoList = std::make_unique<CWhosWhoList>();
    m_app.m_pWhosWhoList->Add(new CWhosWhoData(J("友人"), J("山田太郎"), "ABC12345"));
    m_app.m_pWhosWhoList->Add(new CWhosWhoData("", "Hanako", "DEF00001"));
    auto* boss = new CWhosWhoData(J("仕事"), J("鈴木部長"), "GHI00002");
    boss->m_strMemo = J("月曜の会議の件\r\n資料を送ること");
    m_app.m_pWhosWhoList->Add(boss);
    m_app.WhosWhoOrder = 0;
    m_app.WhosWhoInfo = 1;
    Shoot(CWhosWhoDlg::IDD, "quilvex-whoswho.png",
          [] {
              CWhosWhoDlg dialog(TRUE, 0, 0, 0, nullptr);
              dialog.DoModal();
          },
          [](HWND hwnd) {
              HWND list = ::GetDlgItem(hwnd, 1099);
              // Setting a selection by message sends the parent no notification, so LBN_SELCHANGE
              // is sent by hand to make the dialog show the selected member's details.
              SendMessage(list, LB_SETSEL, TRUE, 1);
              SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(1099, LBN_SELCHANGE), LPARAM(list));
          });

    m_app.TavixID = "ABC12345";
    m_app.TavixID2 = "DEF00001";
    m_app.TavixID3 = "GHI00002";
    m_app.SendTextMailInBPlus = 100;
    m_app.m_pMailList = std::make_unique<CMailList>();
    m_app.m_pWalkList = std::make_unique<CWalkList>();
    // Find creates the record when the ID has none yet, so its result can be used directly.
    m_app.m_pMailList->Find("ABC12345")->m_SmchkIDs.AddTail("GHI00002");
    Shoot(CMailOptionsDlg::IDD, "quilvex-mailoptions.png", [] {
        CMailOptionsDlg dialog;
        dialog.DoModal();
    });

    // A line whose group column is blank continues the group above it, so the first group has two
    // members.
    m_folder.Write("MAIL/ABC12345.ADD", Utf8ToCp932("同報グループ名    ID                名前\r\n"
                                                    "友人              DEF00001          Hanako\r\n"
                                                    "                  GHI00002          鈴木部長\r\n"
                                                    "仕事              JKL00003          佐藤\r\n"));
    // A pending address read for the same ID, put in the reservation list before the dialog opens.
    auto* read = new CToDoItem;
    read->m_strUserID = "ABC12345";
    read->m_strArea = "MAIL";
    read->m_strSubArea = "ABC12345";
    read->m_nOpCode = kToDoAddressRead;
    GetReservationList()->AddSorted(read);
    Shoot(CAddressBookDlg::IDD, "quilvex-addressbook.png",
          [] {
              CAddressBookDlg dialog("ABC12345");
              dialog.DoModal();
          },
          [](HWND hwnd) {
              HWND list = ::GetDlgItem(hwnd, 237);
              // As in Who's Who, the selection needs its notification sent by hand.
              SendMessage(list, LB_SETSEL, TRUE, 0);
              SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(237, LBN_SELCHANGE), LPARAM(list));
          });
    // The reservation list is not a member of this test, so the item added above is taken out
    // again before the test ends.
    GetReservationList()->DeleteAll();
}

} // namespace

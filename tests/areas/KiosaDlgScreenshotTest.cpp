// Dialogs 376, 378, 379 and 381 on screen, grabbed to PNGs for the eye. This file is UTF-8; the
// dialogs' texts are CP932.
#include "app/QuilvexApp.h"
#include "areas/KiosaGuestDlg.h"
#include "areas/KiosaGuestReserveDlg.h"
#include "areas/KiosaMaintenanceDlg.h"
#include "areas/KiosaRoomTitleDlg.h"
#include "store/KiosaList.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens the four dialogs one after another, grabs each window to a PNG and cancels it. The
// maintenance dialog is taken twice from the same entry, with HidePasswords changed in between.
// The app and its list are set up first, as the dialogs are built and run against them.
class KiosaDlgScreenshotTest : public CDialogScreenshotFixture {
protected:
    template <class Dialog> void Shoot(Dialog& dialog, const char* name)
    {
        CScreenShot shot;
        // A fresh responder for each shot, so the count of unused rules speaks for this dialog
        // alone.
        CDialogResponder dialogs;
        // Must come before DoModal, which returns only once this rule has cancelled the dialog.
        GrabThenCancel(dialogs, Dialog::IDD, shot);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        SaveShot(shot, name);
    }
};

TEST_F(KiosaDlgScreenshotTest, MaintenanceRoomTitleGuestsAndReservation)
{
    CQuilvexApp app;
    app.TavixID = "QVX00001";
    app.TavixID2 = "QVX00002";
    app.m_pKiosaList = std::make_unique<CKiosaList>();
    auto* kiosa = new CKiosaData;
    kiosa->m_strName = "QVX00001";
    kiosa->m_strID1 = "QVX00001";
    kiosa->m_strPassword2 = "secret";
    ASSERT_TRUE(app.m_pKiosaList->AddSorted(kiosa));
    CKiosaMaintenanceDlg shown(kiosa);
    Shoot(shown, "quilvex-kiosa-maintenance.png");
    app.HidePasswords = TRUE;
    CKiosaMaintenanceDlg hidden(kiosa);
    Shoot(hidden, "quilvex-kiosa-maintenance-hidden.png");
    CKiosaRoomTitleDlg title;
    // Plain ASCII reads the same in this UTF-8 file and in the dialogs' CP932.
    title.m_strTitle = "Chat room";
    Shoot(title, "quilvex-kiosa-room-title.png");
    CKiosaGuestDlg guests("QVX00001");
    Shoot(guests, "quilvex-kiosa-guests.png");
    CKiosaGuestReserveDlg reserve("QVX00001", "QVX00001");
    Shoot(reserve, "quilvex-kiosa-guest-reserve.png");
}

} // namespace

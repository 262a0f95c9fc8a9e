// Dialogs 187, 193, 201, 220, 325 and 326 on screen, grabbed to PNGs for the eye. This file is UTF-8; the
// dialogs' texts are CP932.
#include "app/QuilvexApp.h"
#include "areas/AddHPDlg.h"
#include "areas/CloseHPDlg.h"
#include "areas/BillReadDlg.h"
#include "areas/ProfileRegisterReserveDlg.h"
#include "store/BillList.h"
#include "store/CommentTargetDlg.h"
#include "store/ProfReserveDlg.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens each dialog with just enough state to fill its fields, grabs its picture and cancels it.
// Shoot does this for any dialog class with an IDD: the grab is registered before DoModal, which
// blocks until the handler cancels, and the picture is saved afterwards. The checks prove only
// that the dialog appeared and was cancelled; its looks are left to the eye.
class BillProfileDlgScreenshotTest : public CDialogScreenshotFixture {
protected:
    template <class Dialog> void Shoot(Dialog& dialog, const char* name)
    {
        CScreenShot shot;
        CDialogResponder dialogs;
        GrabThenCancel(dialogs, Dialog::IDD, shot);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        SaveShot(shot, name);
    }
};

TEST_F(BillProfileDlgScreenshotTest, CommentTargetBillReadAndProfiles)
{
    // Declared before the dialogs, so it outlives them; it holds the IDs and the bill list.
    CQuilvexApp app;
    app.TavixID = "QVX00001";
    app.TavixID2 = "QVX00002";
    app.m_pBillList = std::make_unique<CBillList>();
    CCommentTargetDlg target;
    target.m_strNumber = "12";
    Shoot(target, "quilvex-comment-target.png");
    CBillReadDlg bill;
    bill.Prepare();
    Shoot(bill, "quilvex-bill-read.png");
    CStringList none;
    CProfReserveDlg read;
    // An empty selection, so the picture shows the form for typing an ID.
    read.SetSelection(&none);
    Shoot(read, "quilvex-profile-read.png");
    CProfileRegisterReserveDlg registration;
    Shoot(registration, "quilvex-profile-register.png");
    CAddHPDlg add;
    Shoot(add, "quilvex-add-home-party.png");
    CCloseHPDlg close;
    close.m_strDescription = "year-end party";
    Shoot(close, "quilvex-close-home-party.png");
}

} // namespace

// Dialogs 187 and 193 as a person uses them: the home party's ID limited to eight characters, the
// reading IDs offered, an empty ID or reading ID refused while the dialog stays, the password
// hidden; and the description dialog under the caller's title.
#include "areas/AddHPDlg.h"
#include "areas/CloseHPDlg.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"

#include <vector>

namespace {

// Each test queues a script for a dialog by its help ID before calling DoModal, because the modal
// call blocks and the script has to type and click from inside it. Answers for message boxes are
// registered in the same way. Once DoModal returns, the tests compare its result, the message IDs
// shown and the dialog's members with what the script entered.
class HomePartyDlgsTest : public AppDialogTest {
protected:
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(HomePartyDlgsTest, AddTakesAnIdOfEightAndAReadingId)
{
    m_app.TavixID = "QVX00001";
    m_app.TavixID2 = "QVX00002";
    m_boxes.OnMessage(IDS_10085, IDOK);
    m_dialogs.OnHelpId(CAddHPDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "追加");
        // Two IDs are set above, so two entries are offered. The script leaves the list alone, so
        // the first entry shown is also what m_strReadingID holds after OK.
        EXPECT_EQ(SendDlgItemMessage(dialog, 884, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ControlText(dialog, 884), "QVX00001");
        EXPECT_NE(GetWindowLong(GetDlgItem(dialog, 366), GWL_STYLE) & ES_PASSWORD, 0);
        ClickNow(dialog, IDOK); // no ID: 10085, the dialog stays
        EXPECT_TRUE(IsWindow(dialog));
        // Nine characters are typed and the ninth, "6", is dropped.
        TypeInto(dialog, 312, "HPA123456");
        EXPECT_EQ(ControlText(dialog, 312), "HPA12345");
        TypeInto(dialog, 366, "secret");
        TypeInto(dialog, 181, "taro");
        TypeInto(dialog, 458, "party");
        ClickNow(dialog, IDOK);
    });
    CAddHPDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(MessageIds(m_boxes), std::vector<UINT>{IDS_10085});
    EXPECT_EQ(dialog.m_strID, "HPA12345");
    EXPECT_EQ(dialog.m_strPassword, "secret");
    EXPECT_EQ(dialog.m_strHandle, "taro");
    EXPECT_EQ(dialog.m_strDescription, "party");
    EXPECT_EQ(dialog.m_strReadingID, "QVX00001");
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(HomePartyDlgsTest, AddWithoutAConfiguredIdCannotBeClosedWithOk)
{
    m_app.TavixID = "";
    m_app.TavixID2 = "";
    m_app.TavixID3 = "";
    m_boxes.OnMessage(IDS_10197, IDOK);
    m_dialogs.OnHelpId(CAddHPDlg::IDD, [](HWND dialog) {
        // With an ID filled in, only the lack of a reading ID can cause the refusal.
        TypeInto(dialog, 312, "HPA12345");
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        // OK is refused, so only Cancel lets DoModal return here.
        ClickNow(dialog, IDCANCEL);
    });
    CAddHPDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(MessageIds(m_boxes), std::vector<UINT>{IDS_10197});
}

TEST_F(HomePartyDlgsTest, DescriptionUnderTheCallersTitle)
{
    struct Case {
        const char* caption;
        const char* shown;
    } cases[] = {{"", "ホームパーティの閉鎖"}, {"ホームパーティ説明の変更", "ホームパーティ説明の変更"}};
    for (const Case& c : cases) {
        m_dialogs.OnHelpId(CCloseHPDlg::IDD, [&](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), c.shown);
            EXPECT_EQ(ControlText(dialog, 458), "old");
            TypeInto(dialog, 458, "new one");
            ClickNow(dialog, IDOK);
        });
        CCloseHPDlg dialog;
        dialog.m_strDescription = "old";
        // An empty caption leaves the dialog showing its closing title; other text replaces it.
        dialog.m_strCaption = c.caption;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_strDescription, "new one");
    }
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

// Dialogs 376, 378, 379 and 381 as a person uses them: the maintenance password shown or kept
// behind the change dialog, the opening message handed to the editor, the room title reserved, the
// guest list's date, its copy opened (and the shell's failure told), and the guest reading reserved.
#include "areas/KiosaGuestDlg.h"
#include "areas/KiosaGuestReserveDlg.h"
#include "areas/KiosaMaintenanceDlg.h"
#include "areas/KiosaRoomTitleDlg.h"
#include "autopilot/ToDoItem.h"
#include "res/resource.h"
#include "store/KiosaList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs each dialog modally and drives it from a handler queued with m_dialogs.OnHelpId, which
// reads the controls and clicks while DoModal is running. The subclasses override the protected
// calls through which a dialog would file an item, open the editor or call the shell, and keep
// what they were handed so that the test can look at it after DoModal returns. A handler has to be
// queued before its dialog opens, so one for a nested dialog is queued inside the outer handler,
// just before the click that opens it. The fixture gives every test the same app settings and one
// group forum entry.
class CKeepingMaintenanceDlg : public CKiosaMaintenanceDlg {
public:
    using CKiosaMaintenanceDlg::CKiosaMaintenanceDlg;
    // Reserve receives a raw pointer and the unique_ptr takes it over. The items live as long as
    // the dialog object, so references to them stay good after DoModal has returned.
    std::vector<std::unique_ptr<CToDoItem>> reserved;
    // Starts as a text that no test writes to a file, so that an editor never asked for can be
    // told from one opened on an empty message.
    CString editorText = "(no editor)";
    BOOL editorOpens = TRUE;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
    // Ownership follows the result: on TRUE the item is kept here, on FALSE it is not taken and
    // stays with the caller. The text is recorded in both cases.
    BOOL OpenEditor(const CString& text, CToDoItem* item) override
    {
        editorText = text;
        if (!editorOpens)
            return FALSE;
        reserved.emplace_back(item);
        return TRUE;
    }
};

class CFakeShellGuestDlg : public CKiosaGuestDlg {
public:
    using CKiosaGuestDlg::CKiosaGuestDlg;
    std::vector<std::string> opened;
    // Stands for success: ShellExecute reports errors with values up to 32, so 42 passes and the
    // failure case sets 31.
    int answer = 42;

protected:
    int OpenTextFile(const CString& path) override
    {
        // Recorded before the answer is given, so an attempt that fails is counted as well.
        opened.push_back(path.str());
        return answer;
    }
};

class CKeepingGuestReserveDlg : public CKiosaGuestReserveDlg {
public:
    using CKiosaGuestReserveDlg::CKiosaGuestReserveDlg;
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

class KiosaDialogsTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        m_app.TavixID2 = "QVX00002";
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("KIOSA");
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        // The list gets this same object, and the tests go on reading and changing it through
        // m_kiosa.
        m_kiosa = new CKiosaData;
        // The name equals both the entry's first ID and the app's TavixID, which makes this a
        // forum the user organises. The later entry GRP1 lacks that match.
        m_kiosa->m_strName = "QVX00001";
        m_kiosa->m_strID1 = "QVX00001";
        m_kiosa->m_strPassword2 = "mpw";
        // The room name starts after 28 bytes: 2 for the number, 3 blanks, 5 digits, 1 blank, 6
        // for the bracketed count and 11 blanks. Changing the spacing would shift what the title
        // dialog is pre-filled with.
        m_kiosa->m_strTitle = " 1   00012 (0003)           雑談室";
        ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(m_kiosa));
    }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
    CKiosaData* m_kiosa = nullptr;
};

} // namespace

TEST_F(KiosaDialogsTest, MaintenanceShowsThePasswordOrKeepsItHidden)
{
    m_dialogs.OnHelpId(CKiosaMaintenanceDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "キオサ保守");
        EXPECT_EQ(ControlText(dialog, 1144), "QVX00001");
        // Control 1244 is the password in clear, while 1228 and 872 replace it when HidePasswords
        // is set. The second half of this test expects exactly the reverse.
        EXPECT_TRUE(IsShown(dialog, 1244));
        EXPECT_EQ(ControlText(dialog, 1244), "mpw");
        EXPECT_FALSE(IsShown(dialog, 1228));
        EXPECT_FALSE(IsShown(dialog, 872));
        // OK writes the typed text straight into the entry the dialog was built on, which is why
        // m_kiosa shows "new1" afterwards.
        TypeInto(dialog, 1244, "new1");
        ClickNow(dialog, IDOK);
    });
    CKeepingMaintenanceDlg shown(m_kiosa);
    EXPECT_EQ(shown.DoModal(), IDOK);
    EXPECT_EQ(m_kiosa->m_strPassword2, "new1");

    // Hidden: the change dialog replaces the held password only on OK; an empty one reserves nothing.
    m_app.HidePasswords = TRUE;
    m_kiosa->m_strPassword2.Empty();
    m_boxes.OnMessage(IDS_10448, IDOK);
    m_boxes.OnMessage(IDS_10289, IDOK);
    m_dialogs.OnHelpId(CKiosaMaintenanceDlg::IDD, [this](HWND dialog) {
        EXPECT_FALSE(IsShown(dialog, 1244));
        EXPECT_TRUE(IsShown(dialog, 1228));
        EXPECT_TRUE(IsShown(dialog, 872));
        ClickNow(dialog, 873);
        EXPECT_TRUE(IsWindow(dialog));
        // Queued before the click on 872, because that click runs the change dialog to its end
        // before the next line of the outer handler. Cancelling it leaves the held password empty.
        m_dialogs.OnHelpId(339, [](HWND change) {
            EXPECT_EQ(ControlText(change, 1144), "キオサ保守 QVX00001");
            ClickNow(change, IDCANCEL);
        });
        ClickNow(dialog, 872);
        ClickNow(dialog, IDCANCEL);
    });
    CKeepingMaintenanceDlg hidden(m_kiosa);
    EXPECT_EQ(hidden.DoModal(), IDCANCEL);
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10448, IDS_10289}));
    EXPECT_TRUE(hidden.reserved.empty());
    // A dialog that never opened would leave its handler, and all the checks in it, unrun without
    // failing anything. Zero unused rules proves that they ran.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(KiosaDialogsTest, MaintenanceReservesTheOpeningMessageAndTheRoomTitle)
{
    // Ten bytes over what the editor is given: of 32010 bytes only the first 32000 are passed on.
    m_folder.Write("KIOSA/QVX00001.DAT", std::string(32010, 'a'));
    m_dialogs.OnHelpId(CKiosaMaintenanceDlg::IDD, [](HWND dialog) { ClickNow(dialog, 873); });
    CKeepingMaintenanceDlg opening(m_kiosa);
    EXPECT_EQ(opening.DoModal(), IDOK);
    EXPECT_EQ(opening.editorText.GetLength(), 32000);
    ASSERT_EQ(opening.reserved.size(), 1u);
    // The forum's name fills both m_strSecondKey and m_strSubArea, and here it happens to be the
    // user ID too.
    const CToDoItem& message = *opening.reserved[0];
    EXPECT_EQ(message.m_strUserID, "QVX00001");
    EXPECT_EQ(message.m_strArea, "KIOSA");
    EXPECT_EQ(message.m_strSecondKey, "QVX00001");
    EXPECT_EQ(message.m_strSubArea, "QVX00001");
    EXPECT_EQ(message.m_nOpCode, 784);

    // Without an editor the item is discarded.
    m_dialogs.OnHelpId(CKiosaMaintenanceDlg::IDD, [](HWND dialog) { ClickNow(dialog, 873); });
    CKeepingMaintenanceDlg noEditor(m_kiosa);
    noEditor.editorOpens = FALSE;
    // The result is IDOK just as with a working editor, so DoModal's value does not tell whether
    // something was reserved. Only the reserved list does.
    EXPECT_EQ(noEditor.DoModal(), IDOK);
    EXPECT_TRUE(noEditor.reserved.empty());

    // The room title: pre-filled from column 28; cancelled, dialog 376 stays; empty refused.
    m_dialogs.OnHelpId(CKiosaMaintenanceDlg::IDD, [this](HWND dialog) {
        m_dialogs.OnHelpId(CKiosaRoomTitleDlg::IDD, [](HWND title) {
            EXPECT_EQ(std::string(WindowText(title)), "キオサ会議室名");
            EXPECT_EQ(ControlText(title, 1244), "雑談室");
            ClickNow(title, IDCANCEL);
        });
        ClickNow(dialog, 1322);
        EXPECT_TRUE(IsWindow(dialog));
        // A second rule for the same dialog ID, because the first was used up by the cancelled
        // opening.
        m_dialogs.OnHelpId(CKiosaRoomTitleDlg::IDD, [](HWND title) {
            // With the text empty, OK must leave the window open and put the focus back in the
            // field. The same window is then used for the valid title.
            TypeInto(title, 1244, "");
            ClickNow(title, IDOK);
            EXPECT_TRUE(IsWindow(title));
            EXPECT_EQ(GetFocus(), GetDlgItem(title, 1244));
            SetDlgItemText(title, 1244, "新しい部屋"); // typed through the input method
            ClickNow(title, IDOK);
        });
        ClickNow(dialog, 1322);
    });
    CKeepingMaintenanceDlg title(m_kiosa);
    EXPECT_EQ(title.DoModal(), IDOK);
    ASSERT_EQ(title.reserved.size(), 1u);
    EXPECT_EQ(title.reserved[0]->m_nOpCode, 786);
    EXPECT_EQ(title.reserved[0]->m_strUserID, "QVX00001");
    EXPECT_EQ(title.reserved[0]->m_strParam[0], "新しい部屋");

    // A group forum the user does not organise: the opening-message button does nothing.
    auto* other = new CKiosaData;
    other->m_strName = "GRP1";
    // A password is set so that an empty one, which stopped button 873 in the hidden case, cannot
    // be the reason it does nothing here.
    other->m_strPassword2 = "mpw";
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(other));
    m_dialogs.OnHelpId(CKiosaMaintenanceDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 873);
        EXPECT_TRUE(IsWindow(dialog));
        ClickNow(dialog, IDCANCEL);
    });
    CKeepingMaintenanceDlg notOwn(other);
    EXPECT_EQ(notOwn.DoModal(), IDCANCEL);
    EXPECT_EQ(notOwn.editorText, "(no editor)");
    EXPECT_TRUE(notOwn.reserved.empty());
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(KiosaDialogsTest, RoomTitleTakesFortyBytes)
{
    m_dialogs.OnHelpId(CKiosaRoomTitleDlg::IDD, [](HWND dialog) {
        // The field itself stops at 40, so the 41st character is lost while typing and OK has
        // nothing to refuse. In CP932 the 40 bytes hold 20 double-byte characters.
        TypeInto(dialog, 1244, std::string(41, 'x').c_str());
        EXPECT_EQ(ControlText(dialog, 1244), std::string(40, 'x'));
        ClickNow(dialog, IDOK);
    });
    CKiosaRoomTitleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strTitle, std::string(40, 'x').c_str());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(KiosaDialogsTest, GuestListDateOpenAndReservation)
{
    // Not read yet: no date, nothing to open; the reservation leads to dialog 381.
    m_dialogs.OnHelpId(CKiosaGuestDlg::IDD, [this](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "ゲスト QVX00001");
        EXPECT_EQ(ControlText(dialog, 1369), "読み取っていません");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 872)));
        m_dialogs.OnHelpId(CKiosaGuestReserveDlg::IDD, [](HWND reserve) {
            EXPECT_EQ(std::string(WindowText(reserve)), "キオサ　ゲスト読み取り予約");
            EXPECT_EQ(ControlText(reserve, 1144), "QVX00001");
            EXPECT_EQ(ControlText(reserve, 1239), "QVX00001");
            ClickNow(reserve, IDCANCEL);
        });
        ClickNow(dialog, 872);
    });
    CFakeShellGuestDlg unread("QVX00001");
    // The handler clicks nothing after 872, yet the guest list is over with IDCANCEL once the
    // reservation dialog has been cancelled.
    EXPECT_EQ(unread.DoModal(), IDCANCEL);

    // Read: its date; "開く" copies the list and opens the copy; the shell's failure is told.
    m_folder.Write("KIOSA/QVX00001.GUE", "ID            名前\r\nAAA11111      山田\r\n");
    m_dialogs.OnHelpId(CKiosaGuestDlg::IDD, [](HWND dialog) {
        const std::string date = ControlText(dialog, 1369);
        EXPECT_NE(date.find("年"), std::string::npos) << date;
        EXPECT_NE(date.find("日"), std::string::npos) << date;
        ClickNow(dialog, IDOK);
    });
    m_boxes.OnTextPrefix("テキストファイルに関連付けられたアプリケーションを開けません。(31)", IDOK);
    CFakeShellGuestDlg opened("QVX00001");
    // The value comes back in the brackets of the message matched above. The dialog still ends
    // with IDOK, since the copy was made before the shell was asked.
    opened.answer = 31;
    EXPECT_EQ(opened.DoModal(), IDOK);
    ASSERT_EQ(opened.opened.size(), 1u);
    // ".TXT" is added after ".GUE" rather than replacing it, and the copy must equal the source
    // byte for byte.
    EXPECT_EQ(opened.opened[0], m_folder.Path("KIOSA/QVX00001.GUE.TXT"));
    EXPECT_EQ(m_folder.Read("KIOSA/QVX00001.GUE.TXT"), m_folder.Read("KIOSA/QVX00001.GUE"));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);

    // A closed group forum: no reservation, the list still opens.
    m_dialogs.OnHelpId(CKiosaGuestDlg::IDD, [](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 872)));
        ClickNow(dialog, IDCANCEL);
    });
    // Only the leading 旧 differs from the name used above, and that is enough to disable button
    // 872.
    CFakeShellGuestDlg closed("旧QVX00001");
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(KiosaDialogsTest, GuestReservationUnderTheChosenId)
{
    m_dialogs.OnHelpId(CKiosaGuestReserveDlg::IDD, [](HWND dialog) {
        // The two choices are the app's TavixID and TavixID2, and the dialog's second argument
        // decides which is selected at first.
        EXPECT_EQ(SendDlgItemMessage(dialog, 1239, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ControlText(dialog, 1239), "QVX00002");
        // Moves from QVX00002 to QVX00001, so the user ID checked below shows that the selection
        // at OK counts, not the ID passed in.
        SendDlgItemMessage(dialog, 1239, CB_SETCURSEL, 0, 0);
        ClickNow(dialog, IDOK);
    });
    // GRP1 has no entry in the list here, and the reservation is made all the same.
    CKeepingGuestReserveDlg dialog("GRP1", "QVX00002");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    const CToDoItem& item = *dialog.reserved[0];
    EXPECT_EQ(item.m_strUserID, "QVX00001");
    EXPECT_EQ(item.m_strArea, "KIOSA");
    EXPECT_EQ(item.m_strSecondKey, "GRP1");
    EXPECT_EQ(item.m_strSubArea, "GRP1");
    EXPECT_EQ(item.m_nOpCode, 8192);
    EXPECT_TRUE(item.m_strParam[0].IsEmpty());
}

// Dialogs 220, 325 and 326 as a person uses them, opened from the bill and profile documents'
// commands: the IDs offered, the action each ID's bill record proposes, the reservations made, the
// IDs refused while the dialog stays, and a registration without an editor discarded.
#include "areas/BillReadDlg.h"
#include "areas/ProfileRegisterReserveDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "res/resource.h"
#include "store/BillDoc.h"
#include "store/BillList.h"
#include "store/ProfDoc.h"
#include "store/ProfReserveDlg.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/store/CaptureWriter.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <vector>

namespace {

// Drives the bill and profile dialogs through their real controls and compares the items they
// would reserve. Subclasses override the reserving, hold-state and editor steps, so nothing beyond
// the dialog itself opens and the items stay readable after DoModal. Where a document's command
// opens the dialog, the plain class runs instead, and the handler cancels it so that nothing is
// reserved. Handlers are registered before the dialog opens, and the count of unused rules at the
// end of a test proves that each expected dialog did appear.
void ChooseCombo(HWND dialog, int id, int index)
{
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL sends no notification to the parent, so the CBN_SELCHANGE a user's choice would
    // cause is sent by hand. Without it the dialog would not react to the new ID.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
    PumpPending();
}

class CKeepingBillReadDlg : public CBillReadDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    // The vector owns the item from here on.
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

class CKeepingProfReserveDlg : public CProfReserveDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    // Answers without asking; the re-read test looks for this 2 in the reserved item.
    int AskHoldState() override { return 2; }
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
    // Ends in the same vector as Reserve, so the tests hold whichever way an item is added.
    void AddSorted(CToDoItem* item) override { reserved.emplace_back(item); }
};

class CKeepingRegisterDlg : public CProfileRegisterReserveDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;
    // Stays as it is when OpenEditor is not called, which an empty text could not show.
    CString editorText = "(no editor)";
    BOOL editorOpens = TRUE;
    CToDoItem* edited = nullptr;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
    BOOL OpenEditor(const CString& text, CToDoItem* item) override
    {
        // Recorded before the refusal below, so the text offered can be checked even when no
        // editor opens.
        editorText = text;
        // On FALSE the item is not taken over and remains the dialog's to discard.
        if (!editorOpens)
            return FALSE;
        edited = item;
        reserved.emplace_back(item);
        return TRUE;
    }
};

class BillProfileDialogsTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        // The blank second ID must be left out of the combo boxes: they hold two entries, with
        // QVX00003 at index 1 and not 2.
        m_app.TavixID2 = "";
        m_app.TavixID3 = "QVX00003";
        m_app.m_pBillList = std::make_unique<CBillList>();
        m_app.m_strDataFolder = m_folder.Root().c_str();
    }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(BillProfileDialogsTest, BillReadProposesTheRecordsActionAndReserves)
{
    // Only QVX00003 asks for daily lists. TRUE creates the record, as the list starts empty.
    m_app.m_pBillList->FindOrAdd("QVX00003", TRUE)->m_nReadDaily = 1;
    m_dialogs.OnHelpId(CBillReadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "料金情報の読み取り");
        EXPECT_EQ(ControlText(dialog, 577), "月毎情報の読み取り");
        EXPECT_EQ(ControlText(dialog, 572), "月毎＋日毎情報の読み取り");
        EXPECT_EQ(SendDlgItemMessage(dialog, 312, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ControlText(dialog, 312), "QVX00001");
        // QVX00001 has no record asking for daily lists, so the monthly reading is proposed.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 577), UINT(BST_CHECKED));
        // Moving to QVX00003 must switch the proposal from 577 to 572 by itself; neither radio
        // button is clicked.
        ChooseCombo(dialog, 312, 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 572), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 577), UINT(BST_UNCHECKED));
        ClickNow(dialog, IDOK);
    });
    CKeepingBillReadDlg dialog;
    dialog.Prepare();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    const CToDoItem& item = *dialog.reserved[0];
    EXPECT_EQ(item.m_strUserID, "QVX00003");
    EXPECT_EQ(item.m_strArea, "BILL");
    EXPECT_EQ(item.m_strSecondKey, "QVX00003");
    EXPECT_EQ(item.m_strSubArea, "QVX00003");
    EXPECT_EQ(item.m_nOpCode, 0x1300);
    // This text goes with choice 572, which was checked when OK was clicked.
    EXPECT_EQ(item.m_strParam[0], "日毎");
    // Choosing an ID made its record; the first one was made when the dialog opened.
    EXPECT_NE(m_app.m_pBillList->FindOrAdd("QVX00001", FALSE), nullptr);

    // The bill window's command opens the dialog; monthly for an ID that does not ask for more.
    m_dialogs.OnHelpId(CBillReadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 577), UINT(BST_CHECKED));
        ClickNow(dialog, IDCANCEL);
    });
    CBillDoc doc;
    // A notification code of 0 is a plain command, as from a menu. The document opens the real
    // dialog, which the handler above cancels.
    doc.OnCmdMsg(CBillDoc::kCmdReserveDownload, 0, nullptr, nullptr);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(BillProfileDialogsTest, ProfileReadOfATypedIdOrOfTheSelection)
{
    // Nothing selected: the re-read is disabled, the ID and handle fields shown; a bad ID stays.
    m_boxes.OnMessage(IDS_10085, IDOK);
    m_dialogs.OnHelpId(CProfReserveDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "プロフィール読み取り予約");
        // 1143 re-reads a selection, and none has been given.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1143)));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1141), UINT(BST_CHECKED));
        for (int id : {1144, 312, 1142, 181})
            EXPECT_TRUE(IsShown(dialog, id)) << id;
        // The blank makes this no valid ID. OK raises 10085 and leaves the dialog open, so the
        // same handler can go on to type a good one.
        TypeInto(dialog, 312, "bad id");
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        TypeInto(dialog, 312, "ABC12345");
        SetDlgItemText(dialog, 181, "たろう"); // typed through the input method
        ClickNow(dialog, IDOK);
    });
    CKeepingProfReserveDlg typed;
    EXPECT_EQ(typed.DoModal(), IDOK);
    // Exactly one message: the second OK went through without another.
    EXPECT_EQ(MessageIds(m_boxes), std::vector<UINT>{IDS_10085});
    ASSERT_EQ(typed.reserved.size(), 1u);
    // The ID asked about travels in the first parameter; the user ID stays empty.
    EXPECT_EQ(typed.reserved[0]->m_strUserID, "");
    EXPECT_EQ(typed.reserved[0]->m_strArea, "PROFILE");
    EXPECT_EQ(typed.reserved[0]->m_strSubArea, "PROFILE");
    EXPECT_EQ(typed.reserved[0]->m_nOpCode, 0x1c00);
    EXPECT_EQ(typed.reserved[0]->m_strParam[0], "ABC12345");
    EXPECT_EQ(typed.reserved[0]->m_strParam[1], "たろう");

    // The selection re-read: one item per pair, with the hold state chosen.
    CStringList selection;
    // ID and handle alternate, so four strings make two items. The empty handle keeps its place,
    // or the pairs after it would slip.
    for (const char* s : {"AAA11111", "はなこ", "BBB22222", ""})
        selection.AddTail(s);
    m_dialogs.OnHelpId(CProfReserveDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1143), UINT(BST_CHECKED));
        for (int id : {1144, 312, 1142, 181})
            EXPECT_FALSE(IsShown(dialog, id)) << id;
        ClickNow(dialog, IDOK);
    });
    CKeepingProfReserveDlg reread;
    reread.SetSelection(&selection);
    EXPECT_EQ(reread.DoModal(), IDOK);
    ASSERT_EQ(reread.reserved.size(), 2u);
    EXPECT_EQ(reread.reserved[0]->m_strParam[0], "AAA11111");
    EXPECT_EQ(reread.reserved[0]->m_strParam[1], "はなこ");
    EXPECT_EQ(reread.reserved[1]->m_strParam[0], "BBB22222");
    // The value AskHoldState returned, carried into the item.
    EXPECT_EQ(reread.reserved[1]->m_nHoldState, 2);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(BillProfileDialogsTest, ProfileWindowPassesItsSelection)
{
    ASSERT_TRUE(m_folder.MakeFolder("PROFILE"));
    CProfDoc doc;
    // No PROFILE.FIX has been written at this point, and opening must succeed all the same.
    ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path("PROFILE/PROFILE.FIX").c_str()));
    // After the opening mark come an eight-byte ID, 14 digits and the handle, then the text on the
    // following lines. The second record has no handle.
    WriteCaptureLines("PROFILE\\PROFILE.NE$", "/)$PROFILE(AAA1111119961215093006たろう\nx\n"
                                              "/)$PROFILE(BBB2222219961215093006\ny\n");
    doc.ImportCaptureFile();
    // Rows 0 to 1 cover both imported records.
    doc.SelectRange(nullptr, 0, 0, 1);
    CStringList list;
    doc.GetSelectedProfiles(list);
    std::vector<std::string> pairs;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        pairs.push_back(list.GetNext(pos).str());
    EXPECT_EQ(pairs, (std::vector<std::string>{"AAA11111", "たろう", "BBB22222", ""}));
    m_dialogs.OnHelpId(CProfReserveDlg::IDD, [](HWND dialog) {
        // Checked only if the document handed its selection over; with none, 1143 is disabled.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1143), UINT(BST_CHECKED));
        ClickNow(dialog, IDCANCEL);
    });
    doc.OnCmdMsg(CProfDoc::kCmdReserveDownload, 0, nullptr, nullptr);
    m_dialogs.OnHelpId(CProfileRegisterReserveDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "プロフィール登録予約");
        ClickNow(dialog, IDCANCEL);
    });
    doc.OnCmdMsg(CProfDoc::kCmdReserveUpload, 0, nullptr, nullptr);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(BillProfileDialogsTest, ProfileRegistrationAndDeletion)
{
    ASSERT_TRUE(m_folder.MakeFolder("PROFILE"));
    CProfDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path("PROFILE/PROFILE.FIX").c_str()));
    // Gives QVX00003 a stored profile, the text the editor is expected to open with in the second
    // case. QVX00001 gets none.
    WriteCaptureLines("PROFILE\\PROFILE.NE$", "/)$PROFILE(QVX0000319961215093006\nmy old text\n");
    doc.ImportCaptureFile();

    struct Case {
        int combo, radio;
        BOOL editorOpens;
        int opCode;
        const char* userId;
        const char* editorText;
        // How many items must be left in the dialog's vector.
        size_t kept;
    } cases[] = {
        {0, 1140, TRUE, 0x1a00, "QVX00001", "(no editor)", 1},
        {1, 1139, TRUE, 0x1b00, "QVX00003", "my old text\r\n", 1},
        {0, 1139, FALSE, 0, "", "", 0}, // no editor: the item is discarded
    };
    for (const Case& c : cases) {
        m_dialogs.OnHelpId(CProfileRegisterReserveDlg::IDD, [&](HWND dialog) {
            // 1139 is the choice on opening, so the case with 1140 really changes it.
            EXPECT_EQ(IsDlgButtonChecked(dialog, 1139), UINT(BST_CHECKED));
            ChooseCombo(dialog, 312, c.combo);
            ClickNow(dialog, c.radio);
            ClickNow(dialog, IDOK);
        });
        CKeepingRegisterDlg dialog;
        dialog.editorOpens = c.editorOpens;
        // OK closes the dialog even when the editor does not open; only the item is lost.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(dialog.reserved.size(), c.kept);
        // 1140 never reaches the editor. For 1139 it gets the stored text with its line feed
        // turned into CR LF, or an empty text for an ID without a profile.
        EXPECT_EQ(dialog.editorText, c.editorText);
        // With nothing kept there is no first item to look at, and the op code and ID in that row
        // go unused.
        if (!c.kept)
            continue;
        EXPECT_EQ(dialog.reserved[0]->m_nOpCode, c.opCode);
        EXPECT_EQ(dialog.reserved[0]->m_strUserID, c.userId);
        EXPECT_EQ(dialog.reserved[0]->m_strArea, "PROFILE");
        EXPECT_EQ(dialog.reserved[0]->m_strSubArea, c.userId);
    }
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

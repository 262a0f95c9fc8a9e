// Dialog 337 as a person uses it: the board's saved keys offered, the reservation's key chosen or
// shown, and the key stored on OK within its 20 bytes; an empty key asked about.
#include "areas/BBSKeywordDlg.h"

#include "autopilot/ToDoItem.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <string>
#include <vector>

namespace {

class BBSKeywordDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        ASSERT_TRUE(m_folder.MakeFolder("FCOMPU"));
        m_item.m_nOpCode = kToDoBoardPost;
        m_item.m_strArea = "FCOMPU";
        m_item.m_strSubArea = "BUL";
    }

    CTestFolder m_folder;
    CToDoItem m_item;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(BBSKeywordDlgTest, SavedKeysAreOfferedAndTheCurrentOneChosen)
{
    m_folder.Write("FCOMPU/BUL.KWD", "(不要)\r\n\r\n売ります\r\n");
    m_item.m_strParam[1] = "売ります";
    m_dialogs.OnHelpId(CBBSKeywordDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "掲示板メッセージ登録情報");
        HWND combo = GetDlgItem(dialog, 1171);
        EXPECT_EQ(ComboLines(dialog, 1171), (std::vector<std::string>{"(不要)", "売ります"}));
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        ClickNow(dialog, IDOK);
    });
    CBBSKeywordDlg dialog;
    dialog.SetKey(&m_item);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_item.m_strParam[1], "(不要)");
}

// Without a .KWD the current key is the combo box's text; 20 bytes are taken, 21 refused (10102);
// an empty key asks 10372: Yes stays, No takes it.
TEST_F(BBSKeywordDlgTest, TheKeysLengthAndTheEmptyKey)
{
    m_item.m_strParam[1] = "古いキー";
    struct Case {
        std::string typed;
        std::vector<UINT> messages;
        int emptyAnswer;
        bool accepted;
    } cases[] = {
        {std::string(20, 'k'), {}, IDNO, true},
        {std::string(21, 'k'), {IDS_10102}, IDNO, false},
        {"", {IDS_10372}, IDYES, false},
        {"", {IDS_10372}, IDNO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10102, IDOK).OnMessage(IDS_10372, c.emptyAnswer);
        bool stayed = false;
        m_dialogs.OnHelpId(CBBSKeywordDlg::IDD, [&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, 1171), "古いキー");
            EXPECT_TRUE(ComboLines(dialog, 1171).empty());
            SetWindowText(GetDlgItem(dialog, 1171), c.typed.c_str());
            ClickNow(dialog, IDOK);
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            if (stayed)
                ClickNow(dialog, IDCANCEL);
        });
        CBBSKeywordDlg dialog;
        dialog.SetKey(&m_item);
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(stayed, !c.accepted);
        EXPECT_EQ(MessageIds(boxes), c.messages);
        EXPECT_EQ(m_item.m_strParam[1].str(), c.accepted ? c.typed : std::string("古いキー"));
        m_item.m_strParam[1] = "古いキー";
    }
}

// The automatic-deletion dialogs: 249 for one window and its kind, 340 for every setting, driven
// through their controls.
#include "store/AutoDeleteDlg.h"

#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/AnnDoc.h"
#include "store/AutoDeleteListDlg.h"
#include "store/StoreSeams.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Text(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id)).str();
}

// A click and what it causes, before the next step looks.
void Press(HWND dialog, int id)
{
    Click(dialog, id);
    PumpPending();
}

void SetText(HWND dialog, int id, const char* text)
{
    SetDlgItemText(dialog, id, text);
}

// Replaces the whole selection with the given lines and then makes the dialog react to it, so the
// check boxes can be looked at right after the call.
void SelectLines(HWND dialog, std::initializer_list<int> lines)
{
    // An index of -1 addresses every line, so this clears what an earlier call selected.
    SendDlgItemMessage(dialog, 237, LB_SETSEL, FALSE, -1);
    for (int line : lines)
        SendDlgItemMessage(dialog, 237, LB_SETSEL, TRUE, line);
    // Selecting by message does not make the list box notify its parent; without this hand-made
    // LBN_SELCHANGE the dialog would still show the state of the former selection.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(237, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, 237)));
}

std::string Line(HWND dialog, int line)
{
    // LB_GETTEXT is told no buffer size, so a line has to fit in 255 bytes and its terminator. The
    // zero fill yields an empty string if the line does not exist.
    char buffer[256] = {};
    SendDlgItemMessage(dialog, 237, LB_GETTEXT, WPARAM(line), LPARAM(buffer));
    return buffer;
}

class AutoDeleteDlgTest : public StoreListTest {
protected:
    AutoDeleteDlgTest() { m_list.AddMissingDefaults(); }

    // Yields the shared "$ROOM$" default, even while ROOM01 has a setting of its own. The pointer
    // leads into m_list, so writing through it changes the stored setting.
    CAutoDeleteData* Rooms() { return m_list.FindArea("FORUMX", "ROOM01"); }

    CAutoDeleteList m_list;
    CDialogResponder m_dialogs;
};

TEST_F(AutoDeleteDlgTest, DaysTexts)
{
    struct Case {
        const char* text;
        BOOL clean;
        short days;
    } cases[] = {
        {"30", TRUE, 30}, {"12a", FALSE, 12}, {"", TRUE, 0}, {"x", FALSE, 0}, {"99999", TRUE, 32767}};
    for (const Case& c : cases) {
        // Starts at a value no case expects, which proves that ParseDays writes the result even
        // when it reports the text as not clean. "12a" gives FALSE and 12, and "99999" is held at
        // 32767, the largest short.
        short days = -5;
        EXPECT_EQ(CAutoDeleteDlg::ParseDays(c.text, days), c.clean) << c.text;
        EXPECT_EQ(days, c.days) << c.text;
    }
}

TEST_F(AutoDeleteDlgTest, EditsTheKindAndAddsTheWindowsOwnSetting)
{
    // The handler has to be registered before DoModal, which does not return until the handler has
    // closed the dialog.
    m_dialogs.OnHelpId(249, [](HWND dialog) {
        EXPECT_EQ(Text(dialog, 1186), "全ての｢会議室ｳｨﾝﾄﾞｳ｣共通のﾃﾞﾌｫﾙﾄ設定");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 776), UINT(BST_UNCHECKED));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 742)));
        // The field already offers 14 although the kind still keeps its texts for ever; it is
        // disabled until 782 is chosen.
        EXPECT_EQ(Text(dialog, 739), "14");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 739)));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 779), UINT(BST_CHECKED));
        // Choosing 782 enables the days field, so this comes before the number is typed.
        Press(dialog, 782);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 739)));
        SetText(dialog, 739, "30");
        Press(dialog, 780);
        Press(dialog, 776);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 742)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 783)));
        Press(dialog, 749);
        SetText(dialog, 742, "7");
        Click(dialog, IDOK);
    });
    CAutoDeleteDlg dialog(&m_list);
    dialog.Init("FORUMX", "ROOM01");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The flag is for the caller, telling it to open the list of all settings; OK alone must leave
    // it off.
    EXPECT_FALSE(dialog.m_bShowList);
    EXPECT_EQ(Rooms()->m_nTextMark, 1);
    EXPECT_EQ(Rooms()->m_nTextDays, 30);
    // The room now has its own setting, yet FindArea still has to return the kind's default, or
    // the checks above would have read the wrong entry.
    EXPECT_STREQ(Rooms()->m_strName, "$ROOM$");
    // With FALSE, Find accepts an exact area and name only; with TRUE it would fall back to the
    // kind and hide a missing own setting.
    const CAutoDeleteData* own = m_list.Find("FORUMX", "ROOM01", FALSE);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_nTextMark, 0);
    EXPECT_EQ(own->m_nTextDays, 7);
    EXPECT_EQ(own->m_nTitleOnlyDays, -1);

    // Reopened, it shows the own setting; turning it off removes it; Cancel changes nothing.
    m_dialogs.OnHelpId(249, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 776), UINT(BST_CHECKED));
        EXPECT_EQ(Text(dialog, 742), "7");
        Press(dialog, 782);
        Click(dialog, IDCANCEL);
    });
    CAutoDeleteDlg cancelled(&m_list);
    cancelled.Init("FORUMX", "ROOM01");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(Rooms()->m_nTextDays, 30);
    m_dialogs.OnHelpId(249, [](HWND dialog) {
        Press(dialog, 776);
        Click(dialog, IDOK);
    });
    CAutoDeleteDlg off(&m_list);
    off.Init("FORUMX", "ROOM01");
    off.DoModal();
    EXPECT_EQ(m_list.Find("FORUMX", "ROOM01", FALSE), nullptr);
    // Zero unused rules means all three handlers ran, so none of the expectations inside them was
    // silently passed over.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(AutoDeleteDlgTest, DaysWithOtherCharactersAreReported)
{
    // A setting of -1 would open with the days field disabled, so a real number of days is stored
    // first to make the typed text count.
    Rooms()->m_nTextDays = 5;
    m_boxes.OnMessage(IDS_10387, IDOK);
    m_dialogs.OnHelpId(249, [](HWND dialog) {
        SetText(dialog, 739, "12a");
        Click(dialog, IDOK);
    });
    CAutoDeleteDlg dialog(&m_list);
    dialog.Init("FORUMX", "ROOM01");
    dialog.DoModal();
    // The message does not reject the entry: the leading digits of "12a" are stored once it is
    // answered.
    EXPECT_EQ(Rooms()->m_nTextDays, 12);
}

TEST_F(AutoDeleteDlgTest, ListButtonOpensTheListOfEverySetting)
{
    CTestStoreLists lists;
    lists.pAutoDeleteList = &m_list;
    // Without the home-party folder the list leaves out the two kinds $HP$ and $OLDHP$.
    lists.bHomePartyFolder = FALSE;
    ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
    CAnnDoc doc;
    // The document's area and window come from this path: FORUMX and ANN select the forum
    // announcement kind, whose title the first dialog must show.
    doc.m_strRememberedPath = m_folder.Path("FORUMX/ANN.AIX").c_str();
    m_dialogs.OnHelpId(249, [](HWND dialog) {
        EXPECT_EQ(Text(dialog, 1186), "全ての｢ﾌｫｰﾗﾑお知らせｳｨﾝﾄﾞｳ｣共通のﾃﾞﾌｫﾙﾄ設定");
        Press(dialog, 1189);
    });
    int lines = 0;
    int extent = 0;
    int widest = 0; // the three columns' longest texts together, in bytes
    // Captures by reference, so the counts taken while the dialog is open can be checked after it
    // has closed.
    m_dialogs.OnHelpId(340, [&](HWND dialog) {
        lines = int(SendDlgItemMessage(dialog, 237, LB_GETCOUNT, 0, 0));
        extent = int(SendDlgItemMessage(dialog, 237, LB_GETHORIZONTALEXTENT, 0, 0));
        int columns[3] = {0, 0, 0};
        for (int i = 0; i < lines; ++i) {
            char text[256] = {};
            SendDlgItemMessage(dialog, 237, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            const std::string line(text);
            // Splits a line at its two tabs. For "a\tbb\tccc" the tabs are at 1 and 4 of 8 bytes,
            // which gives column lengths 1, 2 and 3.
            const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
            columns[0] = std::max(columns[0], int(tab));
            columns[1] = std::max(columns[1], int(second - tab - 1));
            columns[2] = std::max(columns[2], int(line.size() - second - 1));
        }
        // The longest texts may come from different lines, so this sum can exceed the length of
        // every single line.
        widest = columns[0] + columns[1] + columns[2];
        Click(dialog, IDCANCEL);
    });
    // Runs both dialogs one after the other and returns when the second has closed; the captured
    // values are valid only from here on.
    doc.OnCmdMsg(CArticleDoc::kCmdAutoDeleteSettings, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(lines, kAutoDeleteKinds - 2); // no home-party kinds
    // Needed beside the next check, because an extent of 0 would pass any remainder test.
    EXPECT_GT(extent, 0);
    // The font's width is not known here, so only divisibility is tested: with widest at 33, an
    // extent of 240 passes as 40 times 6, while 250 fails.
    EXPECT_EQ(extent % (widest + 7), 0) << "a whole number of average character widths";
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(AutoDeleteDlgTest, ListEditsEverySelectedSetting)
{
    m_list.FindArea("FORUMX", "L01")->m_nTextDays = 30;
    for (const char* name : {"ROOM02", "ROOM01"}) {
        auto* own = new CAutoDeleteData;
        own->m_strArea = "FORUMX";
        own->m_strName = name;
        m_list.AddTail(own);
    }
    m_boxes.OnMessage(IDS_10388, IDYES);
    m_dialogs.OnHelpId(340, [](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, 237, LB_GETCOUNT, 0, 0), kAutoDeleteKinds);
        EXPECT_EQ(Line(dialog, 0), "会議室\t○削除しない\t○削除しない");
        // A kind's default cannot be deleted, so 137 stays disabled in this view; 1192 waits for a
        // selection.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 137)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1192)));
        // Rooms and libraries differ in their days: the days field shows nothing.
        SelectLines(dialog, {0, 1});
        // Both kinds have the same mark, so it is shown. Their days are -1 and 30, so neither of
        // the two days buttons is checked.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1192), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1194), UINT(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1195), UINT(BST_UNCHECKED));
        Press(dialog, 1193);
        // Turns deletion on for both lines without making them equal: the rooms, at -1, get 14
        // days, while the libraries keep their 30.
        Press(dialog, 1195);
        EXPECT_EQ(Line(dialog, 0), "会議室\t×14日で削除\t○削除しない");
        EXPECT_EQ(Line(dialog, 1), "ﾗｲﾌﾞﾗﾘ\t×30日で削除\t○削除しない");
        // The windows' own settings, sorted; the selected one is deleted after the question.
        Press(dialog, 1191);
        ASSERT_EQ(SendDlgItemMessage(dialog, 237, LB_GETCOUNT, 0, 0), 2);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 137)));
        SelectLines(dialog, {0});
        Press(dialog, 137);
        EXPECT_EQ(SendDlgItemMessage(dialog, 237, LB_GETCOUNT, 0, 0), 1);
        // Edits reach m_list as they are made, so cancelling here does not undo them, unlike in
        // dialog 249; the checks after DoModal rely on that.
        Click(dialog, IDCANCEL);
    });
    CAutoDeleteListDlg dialog(&m_list);
    dialog.DoModal();
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_EQ(m_list.FindArea("FORUMX", "ROOM01")->m_nTextDays, 14);
    EXPECT_EQ(m_list.FindArea("FORUMX", "L01")->m_nTextDays, 30);
    EXPECT_EQ(m_list.FindArea("FORUMX", "L01")->m_nTextMark, 1);
    EXPECT_EQ(m_list.Find("FORUMX", "ROOM01", FALSE), nullptr);
    EXPECT_NE(m_list.Find("FORUMX", "ROOM02", FALSE), nullptr);
}

} // namespace

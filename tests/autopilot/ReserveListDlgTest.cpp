// The reservation list as the user works it: selecting lines, holding, deleting and opening texts,
// then the list and the walk entries as they were left.
#include "autopilot/ReserveListDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/ToDoItems.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kList = 237;

// Appends one item and returns the pointer the list also holds, so a test can compare identities
// later. The text file goes into m_strParam[4]; left empty, the item gives the text button nothing
// to open and that button stays disabled.
CToDoItem* AddItem(CToDoList& list, const char* area, const char* subArea, int code,
                   const char* textFile = "")
{
    CToDoItem* item = NewToDoItem("", area, subArea, code, "", "");
    item->m_strParam[4] = textFile;
    list.AddTail(item);
    return item;
}

// A click on the first line, control-clicks on the others.
void SelectLines(HWND dialog, const std::vector<int>& lines)
{
    HWND list = GetDlgItem(dialog, kList);
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Control goes down only before the second click, so the first one is plain and replaces
        // an earlier selection. An empty vector clicks nothing and leaves the selection as it is.
        if (i == 1)
            KeyDown(VK_CONTROL);
        Click(list, POINT{5, lines[i] * height + height / 2});
    }
    // The condition matches the key press above, which happens just when there is a second line. A
    // key left down would turn later clicks into control-clicks.
    if (lines.size() > 1)
        KeyUp(VK_CONTROL);
    PumpPending();
}

std::vector<int> SelectedLines(HWND dialog)
{
    std::vector<int> lines;
    const int count = int(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0));
    // LB_GETSEL gives a positive value for a selected line, 0 for an unselected one and a negative
    // one on error, hence the test for more than 0. The result is in ascending order, so expected
    // lists must be too.
    for (int i = 0; i < count; ++i)
        if (SendDlgItemMessage(dialog, kList, LB_GETSEL, i, 0) > 0)
            lines.push_back(i);
    return lines;
}

BOOL Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id));
}

class ReserveListDlgTest : public ::testing::Test {
protected:
    // Clears what a test left in the list. An item handed to the built-in editor is no longer
    // there, so the test that does this deletes it itself.
    void TearDown() override { m_list.DeleteAll(); }

    // Items 0 and 1 carry texts, 0 and 3 have information dialogs; 2 is a walk item.
    void AddFourItems()
    {
        // The tests address these items by position, so changing the order or the number here
        // means changing their tables as well.
        AddItem(m_list, "FORUMA", "ROOM01", kToDoTextMailSend, "UPLOAD\\A.STX");
        AddItem(m_list, "FORUMA", "ROOM02", kToDoPost, "UPLOAD\\B.STX");
        AddItem(m_list, "zMAIL", "QVX01234", kToDoSendBookGet);
        AddItem(m_list, "FORUMB", "L3", kToDoUpload);
    }

    // Must stay ahead of m_walk: members are built in declaration order, and m_walk's initialiser
    // stores the new walk list in m_app before binding to it.
    CQuilvexApp m_app;
    CToDoList m_list;
    // The application's walk list, where the dialog reaches it.
    CWalkList& m_walk = *(m_app.m_pWalkList = std::make_unique<CWalkList>());
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
};

TEST_F(ReserveListDlgTest, ButtonsFollowTheSelectionAndTheMode)
{
    AddFourItems();
    struct Case {
        BOOL walkMode;
        std::vector<int> lines;
        BOOL text, info, del, hold;
    } cases[] = {
        {FALSE, {}, FALSE, FALSE, FALSE, FALSE}, {FALSE, {0}, TRUE, TRUE, TRUE, TRUE},
        {FALSE, {1}, TRUE, FALSE, TRUE, TRUE},   {FALSE, {2}, FALSE, FALSE, TRUE, TRUE},
        {FALSE, {3}, FALSE, TRUE, TRUE, TRUE},   {FALSE, {0, 1}, FALSE, FALSE, TRUE, TRUE},
        {TRUE, {0}, TRUE, TRUE, FALSE, TRUE},    {TRUE, {0, 2, 3}, FALSE, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.walkMode << " " << c.lines.size());
        CString caption;
        int lineCount = 0;
        // Registered before DoModal, which returns only once the dialog has closed. Whatever needs
        // the live window is therefore read in here, and the handler has to end with a click that
        // closes it.
        m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND dialog) {
            caption = WindowText(dialog);
            lineCount = int(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0));
            SelectLines(dialog, c.lines);
            EXPECT_EQ(SelectedLines(dialog), c.lines);
            EXPECT_EQ(Enabled(dialog, IDOK), c.text);
            EXPECT_EQ(Enabled(dialog, 498), c.info);
            EXPECT_EQ(Enabled(dialog, 137), c.del);
            for (int id : {543, 544, 566, 545})
                EXPECT_EQ(Enabled(dialog, id), c.hold) << id;
            Click(dialog, IDCANCEL);
        });
        CReserveListDlg dialog;
        dialog.m_pList = &m_list;
        dialog.m_bWalkMode = c.walkMode;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(caption, c.walkMode ? "巡回リスト" : "予約リスト");
        EXPECT_EQ(lineCount, 4);
        EXPECT_EQ(m_list.GetCount(), 4);
    }
}

TEST_F(ReserveListDlgTest, HoldKeepsTheSelectionAndInWalkModeHoldsTheWalkEntries)
{
    AddItem(m_list, "FORUMA", "ROOM01", kToDoReadUnread);
    AddItem(m_list, "FORUMA", "ROOM02", kToDoReadUnread);
    AddItem(m_list, "zMAIL", "QVX01234", kToDoSendBookGet);
    struct Case {
        BOOL walkMode;
        int button;
        int state;
    } cases[] = {{TRUE, 566, 3}, {TRUE, 544, 2}, {FALSE, 543, 1}, {TRUE, 545, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The walk list outlives the cases. Entries left by the walk-mode rows would break the
        // check for an empty list in the row without walk mode.
        m_walk.DeleteAll();
        std::vector<int> keptLines;
        m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND dialog) {
            SelectLines(dialog, {0, 2});
            Click(dialog, c.button);
            keptLines = SelectedLines(dialog);
            Click(dialog, IDCANCEL);
        });
        CReserveListDlg dialog;
        dialog.m_pList = &m_list;
        dialog.m_bWalkMode = c.walkMode;
        // Every item starts at state 1, so button 566 must leave 3, 1, 3: the selected lines
        // change and the middle one keeps its start value.
        for (POSITION pos = m_list.GetHeadPosition(); pos;)
            static_cast<CToDoItem*>(m_list.GetNext(pos))->m_nHoldState = 1;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(keptLines, (std::vector<int>{0, 2}));
        const int states[] = {c.state, 1, c.state};
        int index = 0;
        for (POSITION pos = m_list.GetHeadPosition(); pos; ++index)
            EXPECT_EQ(static_cast<CToDoItem*>(m_list.GetNext(pos))->m_nHoldState, states[index]) << index;
        if (c.walkMode) {
            // In walk mode the state is also written to the walk entry of the same area and room.
            // An item of area zMAIL is looked up under the forum MAIL SDL, with its sub-area as
            // the room. ROOM02 was not selected and must have no entry.
            EXPECT_EQ(m_walk.FindOrAddRoom("FORUMA", "ROOM01")->m_nHoldState, c.state);
            ASSERT_NE(m_walk.FindForum("MAIL SDL"), nullptr);
            EXPECT_EQ(m_walk.FindOrAddRoom("MAIL SDL", "QVX01234")->m_nHoldState, c.state);
            EXPECT_EQ(m_walk.FindForum("FORUMA")->Find("ROOM02"), nullptr);
        } else {
            // Outside walk mode the buttons change only the reservation items.
            EXPECT_TRUE(m_walk.m_ForumList.IsEmpty());
        }
    }
}

TEST_F(ReserveListDlgTest, DeleteAsksThenRemovesTheSelectedItems)
{
    struct Case {
        int answer;
        int left;
    } cases[] = {{IDNO, 4}, {IDYES, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_list.DeleteAll();
        AddFourItems();
        // Taken before the dialog runs, so that afterwards the survivors are recognised by pointer
        // and not merely by count.
        CToDoItem* kept[] = {static_cast<CToDoItem*>(m_list.GetAt(m_list.FindIndex(1))),
                             static_cast<CToDoItem*>(m_list.GetAt(m_list.FindIndex(2)))};
        m_boxes.OnMessage(IDS_10107, c.answer);
        int lines = 0;
        HWND focusAfter = nullptr;
        HWND deleteButton = nullptr;
        HWND closeButton = nullptr;
        m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND dialog) {
            SelectLines(dialog, {0, 3});
            deleteButton = GetDlgItem(dialog, 137);
            // Puts the keyboard focus on the button explicitly, because the test follows where it
            // goes once the selection is gone.
            SetFocus(deleteButton);
            Click(dialog, 137);
            PumpPending();
            lines = int(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0));
            focusAfter = GetFocus();
            closeButton = GetDlgItem(dialog, IDCANCEL);
            Click(dialog, IDCANCEL);
        });
        CReserveListDlg dialog;
        dialog.m_pList = &m_list;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // An unused rule would mean the question was never asked, which the item count alone could
        // not show in the IDNO case.
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
        EXPECT_EQ(lines, c.left);
        // Stops the test on a wrong count, since the head and tail read next need a list with
        // items in it.
        ASSERT_EQ(m_list.GetCount(), c.left);
        if (c.answer == IDYES) {
            EXPECT_EQ(m_list.GetHead(), kept[0]);
            EXPECT_EQ(m_list.GetTail(), kept[1]);
            // The delete button went grey under the keyboard: the focus moved on to the next control.
            EXPECT_EQ(focusAfter, closeButton);
        } else {
            EXPECT_EQ(focusAfter, deleteButton);
        }
    }
}

// Stands for the message editor: it takes the item or refuses it.
class CEditorReserveListDlg : public CReserveListDlg {
public:
    BOOL m_bEditorOpens = FALSE;
    // Stays null when the dialog never tries to open an editor, as with two lines selected or an
    // item without a text file.
    CToDoItem* m_pHanded = nullptr;

protected:
    BOOL OpenItemInMessageEditor(CToDoItem* item) override
    {
        m_pHanded = item;
        return m_bEditorOpens;
    }
};

// The dialog ends with IDOK as soon as a single item with a text is handed over, even if the
// editor refuses it. The item leaves the list only when the editor opens and UseExternalEditor is
// 0.
TEST_F(ReserveListDlgTest, TextEditEndsTheDialogAndHandsTheItemToTheEditor)
{
    struct Case {
        std::vector<int> lines;
        BOOL byEnter;
        BOOL editorOpens;
        UINT externalEditor;
        int result;
        BOOL handed, leftInList;
    } cases[] = {
        {{0}, FALSE, TRUE, 0, IDOK, TRUE, FALSE}, // the built-in editor owns it now
        {{1}, TRUE, TRUE, 1, IDOK, TRUE, TRUE},   // an external editor works on the file
        {{0}, FALSE, FALSE, 0, IDOK, TRUE, TRUE}, // no editor: the item stays
        {{0, 1}, TRUE, TRUE, 0, IDCANCEL, FALSE, TRUE},
        {{2}, TRUE, TRUE, 0, IDCANCEL, FALSE, TRUE}, // no text file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines[0] << " " << c.byEnter << c.editorOpens);
        m_list.DeleteAll();
        AddFourItems();
        m_app.UseExternalEditor = c.externalEditor;
        CToDoItem* target = static_cast<CToDoItem*>(m_list.GetAt(m_list.FindIndex(c.lines[0])));
        m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND dialog) {
            SelectLines(dialog, c.lines);
            if (c.byEnter)
                PressKey(VK_RETURN);
            else
                Click(dialog, IDOK);
            PumpPending();
            // With nothing to edit, Enter or OK leaves the dialog open, and DoModal would not
            // return without this Cancel. After a hand-over the dialog is already closing and must
            // not be clicked again.
            if (IsWindow(dialog) && IsWindowVisible(dialog))
                Click(dialog, IDCANCEL);
        });
        CEditorReserveListDlg dialog;
        dialog.m_pList = &m_list;
        dialog.m_bEditorOpens = c.editorOpens;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_pHanded == target, bool(c.handed));
        EXPECT_EQ(m_list.Find(target) != nullptr, bool(c.leftInList));
        // The item is out of the list, so the clean-up of the list cannot reach it; the test plays
        // the owning editor and deletes it.
        if (!c.leftInList) {
            EXPECT_EQ(m_list.GetCount(), 3);
            delete target;
        }
    }
}

// The scroll width is the longest line plus two characters, times the base unit width, with 32000
// as the ceiling. At a width of 8, 100 characters alone give (100 + 2) * 8 = 816, while 40000 go
// far beyond the limit.
TEST_F(ReserveListDlgTest, LongLinesScrollHorizontallyUpToTheLimit)
{
    struct Case {
        int paramLength;
        bool capped;
    } cases[] = {{100, false}, {40000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paramLength);
        m_list.DeleteAll();
        AddItem(m_list, "FORUMA", "ROOM01", kToDoReadUnread);
        CToDoItem* longItem = AddItem(m_list, "FORUMA", "ROOM02", kToDoReadGiven);
        longItem->m_strParam[0] = CString('x', c.paramLength);
        const int longest = longItem->GetDisplayText().GetLength();
        int extent = 0, expected = 0;
        // Declared ahead of the handler, which captures it to ask for the base units while the
        // window exists.
        CReserveListDlg dialog;
        m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND hwnd) {
            extent = int(SendDlgItemMessage(hwnd, kList, LB_GETHORIZONTALEXTENT, 0, 0));
            expected = (longest + 2) * LOWORD(dialog.GetDialogBaseUnits());
            Click(hwnd, IDCANCEL);
        });
        dialog.m_pList = &m_list;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(extent, c.capped ? 32000 : expected);
        // Checks the case itself: the uncapped width must really lie on the side of the limit that
        // the row claims.
        EXPECT_EQ(expected > 32000, c.capped);
    }
}

} // namespace

TEST_F(ReserveListDlgTest, InformationOpensTheAttachmentsWithTheMailCheckOrTheUploadData)
{
    AddFourItems();
    auto* mail = static_cast<CToDoItem*>(m_list.GetHead());
    mail->m_strParam[3] = "MIME \"/nonexistent/a.bin\"";
    auto* upload = static_cast<CToDoItem*>(m_list.GetTail());
    upload->m_strParam[0] = "data";
    std::vector<UINT> shown;
    // Its text file is missing, so the encoder refuses the mail before it looks at the files.
    m_boxes.OnTextPrefix("「SUB:」の行がありません。", IDOK);
    m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND dialog) {
        for (int line : {0, 3}) {
            SelectLines(dialog, {line});
            Click(dialog, 498);
            PumpPending();
        }
        Click(dialog, IDCANCEL);
    });
    m_dialogs.OnHelpId(369, [&](HWND dialog) {
        shown.push_back(369);
        Click(dialog, IDOK); // the mail cannot be built: the dialog stays
        PumpPending();
        EXPECT_TRUE(IsWindow(dialog));
        Click(dialog, IDCANCEL);
    });
    m_dialogs.OnHelpId(199, [&](HWND dialog) {
        shown.push_back(199);
        EXPECT_EQ(std::string(WindowText(GetDlgItem(dialog, 219))), "data");
        Click(dialog, IDCANCEL);
    });
    CReserveListDlg dialog;
    dialog.m_pList = &m_list;
    dialog.DoModal();
    EXPECT_EQ(shown, (std::vector<UINT>{369, 199}));
    // The single box comes from pressing OK in the mail's dialog; the upload's dialog raises none.
    // As the mail's dialog is then cancelled, its attachment parameter must be unchanged.
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(mail->m_strParam[3], "MIME \"/nonexistent/a.bin\"");
}

namespace {

// A board post's information is its search key, edited in dialog 337.
TEST_F(ReserveListDlgTest, InformationOfABoardPostEditsItsSearchKey)
{
    AddItem(m_list, "FORUMA", "BUL", kToDoBoardPost, "UPLOAD\\C.STX");
    auto* post = static_cast<CToDoItem*>(m_list.GetHead());
    post->m_strParam[1] = "old";
    bool shown = false;
    m_dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND dialog) {
        SelectLines(dialog, {0});
        Click(dialog, 498);
        PumpPending();
        Click(dialog, IDCANCEL);
    });
    // Runs nested, while the list's handler is still busy with its click on 498. OK here writes
    // the key into m_strParam[1] at once, so the later Cancel of the list does not undo it.
    m_dialogs.OnHelpId(337, [&](HWND dialog) {
        shown = true;
        SendMessage(GetDlgItem(dialog, 1171), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
        Click(dialog, IDOK);
    });
    CReserveListDlg dialog;
    dialog.m_pList = &m_list;
    dialog.DoModal();
    EXPECT_TRUE(shown);
    EXPECT_EQ(post->m_strParam[1], "new");
}

} // namespace

// The forum selector's four small dialogs driven as a person would: the closed room's name, the
// list-read reservation with and without its confirmation, the forum delete and the forum choice
// by typed name.
#include "autopilot/ToDoItem.h"
#include "browser/DeleteForumDlg.h"
#include "browser/ForumChooseDlg.h"
#include "browser/ListReadDlg.h"
#include "browser/NameDlg.h"
#include "tests/browser/ForumSelectorFixture.h"

namespace {

// DoModal runs its own message loop and returns only once the dialog has ended, so each test
// registers its clicks and checks with m_dialogs beforehand. The handler is keyed by the dialog's
// help ID and works while the dialog is open; results are read from the dialog object afterwards.
class ForumSelectDialogsTest : public ForumSelectorTest {
protected:
    // Pairs each reservation's operation code with its hold state. Sorting makes the comparison
    // independent of list order, and duplicates are kept, so an item reserved twice would still
    // show.
    std::vector<std::pair<int, int>> Reservations() const
    {
        std::vector<std::pair<int, int>> items;
        CToDoList* list = GetReservationList();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            // The cast is unchecked, so the list must hold nothing but CToDoItem objects. GetNext
            // returns the current item and moves pos on, to null after the last one.
            const auto* item = static_cast<CToDoItem*>(list->GetNext(pos));
            items.emplace_back(item->m_nOpCode, item->m_nHoldState);
        }
        std::sort(items.begin(), items.end());
        return items;
    }
};

TEST_F(ForumSelectDialogsTest, NameDialogShowsItsCaptionAndRefusesMoreThan64Bytes)
{
    struct Case {
        const char* caption;
        const char* shown;
    };
    // An empty m_strCaption leaves the dialog with its own title, 閉鎖; any other text replaces it.
    for (const Case& c : {Case{"", "閉鎖"}, Case{"名称変更", "名称変更"}}) {
        m_dialogs.OnHelpId(IDD_CLOSEDROOMNAME, [&](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), c.shown);
            EXPECT_EQ(ControlText(dialog, IDC_CLOSEDROOMNAME_EDIT), "old");
            TypeInto(dialog, IDC_CLOSEDROOMNAME_EDIT, "new name");
            ClickNow(dialog, IDOK);
        });
        CNameDlg dialog;
        dialog.m_strName = "old";
        dialog.m_strCaption = c.caption;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::string(dialog.m_strName), "new name");
    }
    // A proposal longer than 64 bytes fails validation; shortened, it passes.
    m_boxes.OnTextPrefix("", IDOK);
    m_dialogs.OnHelpId(IDD_CLOSEDROOMNAME, [&](HWND dialog) {
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        TypeInto(dialog, IDC_CLOSEDROOMNAME_EDIT, "short");
        ClickNow(dialog, IDOK);
    });
    CNameDlg dialog;
    // 65 is the shortest length that is refused. The name is set as a member, not typed: an edit
    // control's text limit holds back typing, not text set by the program.
    dialog.m_strName = std::string(65, 'x').c_str();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.m_strName), "short");
    // One box in total: the refused OK raised it, while the accepted OK and the two dialogs of the
    // loop raised none.
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST_F(ForumSelectDialogsTest, ListReadReservesTheTickedListsWithOneConfirmation)
{
    // The forum must be registered first, since OK does nothing in this dialog for an unregistered
    // name.
    AddForum("FORUMA");
    struct Case {
        const char* name;
        bool untickRooms, untickLibraries;
        BOOL confirm;
        int confirmButton; // IDOK with choice 1, or IDCANCEL
        // Written in ascending order, because Reservations() returns its pairs sorted. Unticking
        // the rooms removes 0x1100 and leaves 0x1200.
        std::vector<std::pair<int, int>> reserved;
        int hold;
    };
    const Case cases[] = {
        {"both, no confirmation", false, false, FALSE, 0, {{0x1100, 0}, {0x1200, 0}}, 0},
        {"libraries only", true, false, FALSE, 0, {{0x1200, 0}}, 0},
        {"neither: no reservation and no confirmation", true, true, TRUE, 0, {}, 0},
        {"confirmed with hold state 1", false, false, TRUE, IDOK, {{0x1100, 1}, {0x1200, 1}}, 1},
        {"confirmed as it opened: hold state 0", false, false, TRUE, IDOK + 100, {{0x1100, 0}, {0x1200, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives the dialog, so without this the second case would still find the first
        // case's 0x1100.
        GetReservationList()->DeleteAll();
        m_app.ReservationMessage = c.confirm;
        m_dialogs.OnHelpId(IDD_LISTREAD, [&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, IDC_LISTREAD_FORUM), "FORUMA");
            // Both boxes open ticked: the first case clicks neither and gets both reservations.
            // One click therefore unticks.
            if (c.untickRooms)
                ClickNow(dialog, IDC_LISTREAD_ROOMS);
            if (c.untickLibraries)
                ClickNow(dialog, IDC_LISTREAD_LIBRARIES);
            ClickNow(dialog, IDOK);
        });
        // Zero registers no rule for the confirmation. IDOK picks hold state 1 before accepting;
        // IDOK + 100 matches no choice and accepts the confirmation as it opened.
        if (c.confirmButton) {
            m_dialogs.OnHelpId(IDD_RESERVE_CONFIRM, [&](HWND dialog) {
                if (c.confirmButton == IDOK)
                    ClickNow(dialog, 543); // hold state 1
                ClickNow(dialog, IDOK);
            });
        }
        CListReadDlg dialog;
        dialog.SetForum("FORUMA");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // Zero proves that every registered handler ran, so a confirmation that failed to appear
        // is caught here.
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        EXPECT_EQ(Reservations(), c.reserved);
        EXPECT_EQ(dialog.m_nHoldState, c.hold);
    }
}

TEST_F(ForumSelectDialogsTest, ListReadOfAForumNoLongerRegisteredDoesNothing)
{
    m_dialogs.OnHelpId(IDD_LISTREAD, [&](HWND dialog) {
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog)) << "OK does nothing";
        // OK leaves the dialog open, so the handler has to cancel; otherwise DoModal would not
        // return.
        ClickNow(dialog, IDCANCEL);
    });
    CListReadDlg dialog;
    dialog.SetForum("GONE");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Reservations().empty());
}

TEST_F(ForumSelectDialogsTest, DeleteForumShowsTheForumAndReturnsTheLogChoice)
{
    for (bool tick : {false, true}) {
        m_dialogs.OnHelpId(IDD_DELETEFORUM, [&](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), "フォーラム削除");
            EXPECT_EQ(ControlText(dialog, IDC_DELETEFORUM_FORUM), "FORUMA");
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_DELETEFORUM_LOGS), UINT(BST_UNCHECKED));
            if (tick)
                ClickNow(dialog, IDC_DELETEFORUM_LOGS);
            ClickNow(dialog, IDOK);
        });
        CDeleteForumDlg dialog;
        dialog.m_strForum = "FORUMA";
        // The window is gone when DoModal returns, so the tick has to come back through
        // m_bDeleteLogs.
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_bDeleteLogs, tick ? TRUE : FALSE);
    }
}

TEST_F(ForumSelectDialogsTest, UpperCasingKeepsDoubleByteCharactersAsATable)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Half-width kana are single bytes too, but they have no case and pass unchanged, while the
    // letter after them is converted.
    const Case cases[] = {
        {"abc", "ABC"},       {"AbC1z", "ABC1Z"}, {"ｶﾀｶﾅa", "ｶﾀｶﾅA"},
        {"表a", "表A"}, // 表 is 0x95 0x5C: its trail byte is no separator and no letter
        {"ソa", "ソA"}, // ソ ends in 0x5C too
        {"ａｂ", "ａｂ"}, // full-width letters stay
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CForumChooseDlg::UpperCaseSingleBytes(c.typed)), c.shown) << c.typed;
    // A double-byte character whose trail byte is a lower-case letter code stays whole.
    const char mixed[] = {char(0x82), char(0x61), 'a', 0}; // "ａ" then "a"
    // Bytes 82 61 61 become 82 61 41; converting byte by byte would give 82 41 41 and another
    // character. The literal is split because \x61A would be read as one longer hex escape.
    EXPECT_EQ(std::string(CForumChooseDlg::UpperCaseSingleBytes(mixed)), std::string("\x82\x61" "A"));
}

TEST_F(ForumSelectDialogsTest, ChooseForumByTypedNameSelectsItInTheSelector)
{
    AddForum("ALPHA");
    AddForum("BETA");
    // The selector opens on its first forum, which is why the combo box starts with ALPHA.
    ASSERT_NE(Open(), nullptr);
    // An unknown name: message 10303 and the dialog stays; a typed lower-case name is upper-cased
    // with the caret kept, and found.
    m_boxes.OnMessage(IDS_10303, IDOK);
    m_dialogs.OnHelpId(IDD_FORUMCHOOSE, [&](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDC_FORUMCHOOSE_COMBO), "ALPHA");
        HWND combo = GetDlgItem(dialog, IDC_FORUMCHOOSE_COMBO);
        // TypeChars names no window, so the combo box needs the focus before any typing, and again
        // after the click on OK.
        SetFocus(combo);
        SetWindowText(combo, "");
        TypeChars("gamma");
        PumpPending();
        EXPECT_EQ(ControlText(dialog, IDC_FORUMCHOOSE_COMBO), "GAMMA");
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        SetFocus(combo);
        SetWindowText(combo, "");
        SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(3, 3));
        TypeChars("bet");
        PumpPending();
        EXPECT_EQ(ControlText(dialog, IDC_FORUMCHOOSE_COMBO), "BET");
        // The low word is the start of the selection and the high word its end; 3 and 3 mean a
        // bare caret behind BET. Had upper-casing put the caret back to 0, the next letter would
        // give ABET instead of BETA.
        const DWORD sel = DWORD(SendMessage(combo, CB_GETEDITSEL, 0, 0));
        EXPECT_EQ(LOWORD(sel), 3);
        EXPECT_EQ(HIWORD(sel), 3);
        TypeChars("a");
        PumpPending();
        EXPECT_EQ(ControlText(dialog, IDC_FORUMCHOOSE_COMBO), "BETA");
        ClickNow(dialog, IDOK);
    });
    Press(IDC_FSEL_CHOOSEFORUM);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    // ALPHA is row 0 and BETA row 1, so the choice has moved the list's selection as well as the
    // document's forum.
    EXPECT_EQ(ListBoxSelection(Form(), IDC_FSEL_FORUMLIST), 1);
    EXPECT_EQ(std::string(m_doc->m_strCurrentForum), "BETA");
}

} // namespace

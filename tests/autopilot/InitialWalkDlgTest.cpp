// Dialogs 176 and 124 driven as a person would: which forums are offered, the two selection
// buttons, the options, the refusals of OK; the forum name and handle held to their lengths.
#include "autopilot/AddForumDlg.h"
#include "autopilot/InitialWalk2Dlg.h"

#include "res/resource.h"
#include "store/ForumList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/StringListItems.h"

namespace {

// A click on the line of the list box, where a person would click it.
void ClickLine(HWND dialog, int id, int line)
{
    HWND list = GetDlgItem(dialog, id);
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    Click(list, POINT{8, 2 + height * line + height / 2});
    PumpPending();
}

// Returns the selected indexes in ascending order, whatever order they were clicked in.
std::vector<int> SelectedLines(HWND dialog, int id)
{
    std::vector<int> lines;
    const int count = int(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line)
        if (SendDlgItemMessage(dialog, id, LB_GETSEL, WPARAM(line), 0) > 0)
            lines.push_back(line);
    return lines;
}

// Registers a single forum, "REG", so that the walk dialog has something to leave out of its
// offer.
class InitialWalkDlgTest : public ::testing::Test {
protected:
    InitialWalkDlgTest()
    {
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* data = new CForumData;
        data->m_strName = "REG";
        m_app.m_pForumList->AddSorted(data);
    }
    void TearDown() override { DiscardPendingMessages(); }

    CQuilvexApp m_app;
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
};

// Offered: the service forums in their order, without the registered one and without the names
// that cannot be folders; the options start on.
TEST_F(InitialWalkDlgTest, OffersTheUnregisteredForumsThatCanBeFolders)
{
    CStringList forums, selection;
    // Of the seven names, REG is registered, and "../EVIL", "", "A/B" and ".." cannot be folder
    // names; PCTALK and FQVX remain, in the order given.
    Fill(forums, {"PCTALK", "../EVIL", "REG", "", "A/B", "FQVX", ".."});
    // An earlier selection, which OK must replace and not extend.
    Fill(selection, {"OLD"});
    std::vector<std::string> lines;
    std::string text;
    std::vector<int> checked;
    m_dialogs.OnHelpId(CInitialWalk2Dlg::IDD, [&](HWND dialog) {
        // The controls are read while the dialog is open, as they are gone once DoModal() returns;
        // the comparisons follow afterwards.
        lines = ListBoxLines(dialog, 384);
        text = ControlText(dialog, 385);
        for (int id : {382, 383, 1203})
            checked.push_back(IsDlgButtonChecked(dialog, id));
        // Selects every line offered, so that OK hands the whole list back.
        ClickNow(dialog, 386);
        ClickNow(dialog, IDOK);
    });
    CInitialWalk2Dlg dialog;
    dialog.SetForums(&forums, &selection);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(lines, (std::vector<std::string>{"PCTALK", "FQVX"}));
    EXPECT_EQ(text, "Quilvex のフォーラムリストに追加したいフォーラムを左のリストから選んでください。");
    EXPECT_EQ(checked, (std::vector<int>{BST_CHECKED, BST_CHECKED, BST_CHECKED}));
    EXPECT_EQ(Items(selection), (std::vector<std::string>{"PCTALK", "FQVX"}));
    EXPECT_TRUE(dialog.m_bRoomLists && dialog.m_bLibraryLists && dialog.m_bBBSThemes);
}

// What the user does and what the dialog gives: clicks on lines and options, the two buttons, and
// OK without a forum (refused unless the theme list is read).
TEST_F(InitialWalkDlgTest, SelectionOptionsAndRefusal)
{
    // One visit to the dialog: act plays the user, and the other fields hold what must come out.
    // The selection starts as {"OLD"} in every row, so that value in the result means the dialog
    // left it alone.
    struct Row {
        const char* what;
        std::function<void(HWND)> act;
        int result;
        std::vector<std::string> selection;
        std::vector<BOOL> options; // rooms, libraries, themes
        std::vector<UINT> boxes;
    };
    const Row rows[] = {
        {"the second and third lines clicked, libraries off",
         [](HWND d) {
             // Lines count from 0, so 1 and 2 are "B" and "C". The second click adds to the first
             // instead of replacing it.
             ClickLine(d, 384, 1);
             ClickLine(d, 384, 2);
             ClickNow(d, 383);
             EXPECT_EQ(SelectedLines(d, 384), (std::vector<int>{1, 2}));
             ClickNow(d, IDOK);
         },
         IDOK,
         {"B", "C"},
         {TRUE, FALSE, TRUE},
         {}},
        {"all, then none, then one click",
         [](HWND d) {
             ClickNow(d, 386);
             EXPECT_EQ(SelectedLines(d, 384), (std::vector<int>{0, 1, 2}));
             // 387 undoes what 386 selected; the click that follows shows that single lines can
             // still be chosen.
             ClickNow(d, 387);
             EXPECT_TRUE(SelectedLines(d, 384).empty());
             ClickLine(d, 384, 0);
             ClickNow(d, IDOK);
         },
         IDOK,
         {"A"},
         {TRUE, TRUE, TRUE},
         {}},
        {"nothing chosen, the theme list on: only the themes are read",
         [](HWND d) { ClickNow(d, IDOK); },
         IDOK,
         {},
         {TRUE, TRUE, TRUE},
         {}},
        {"nothing chosen and the theme list off: refused, the dialog stays",
         [](HWND d) {
             // With the theme list off as well, nothing would be left to read. OK then shows
             // IDS_10078, and the dialog must be cancelled here for DoModal() to return.
             ClickNow(d, 1203);
             ClickNow(d, IDOK);
             EXPECT_TRUE(IsWindowVisible(d));
             ClickNow(d, IDCANCEL);
         },
         IDCANCEL,
         {"OLD"},
         {TRUE, TRUE, TRUE},
         {IDS_10078}},
        {"a click on a chosen line takes it back; rooms off",
         [](HWND d) {
             // Each click toggles its line: 0 on, 2 on, 0 off again, which leaves only "C".
             ClickLine(d, 384, 0);
             ClickLine(d, 384, 2);
             ClickLine(d, 384, 0);
             ClickNow(d, 382);
             ClickNow(d, IDOK);
         },
         IDOK,
         {"C"},
         {FALSE, TRUE, TRUE},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Responders local to the row, so that MessageIds() lists the boxes of this row alone.
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10078, IDOK, CMessageBoxResponder::Repeat::Always);
        CDialogResponder dialogs;
        dialogs.OnHelpId(CInitialWalk2Dlg::IDD, row.act);
        CStringList forums, selection;
        Fill(forums, {"A", "B", "C"});
        Fill(selection, {"OLD"});
        CInitialWalk2Dlg dialog;
        dialog.SetForums(&forums, &selection);
        EXPECT_EQ(dialog.DoModal(), row.result);
        EXPECT_EQ(Items(selection), row.selection);
        EXPECT_EQ(MessageIds(boxes), row.boxes);
        // The options are compared only after OK; those in the cancelled row are never looked at.
        if (row.result == IDOK) {
            EXPECT_EQ((std::vector<BOOL>{dialog.m_bRoomLists, dialog.m_bLibraryLists, dialog.m_bBBSThemes}),
                      row.options);
        }
    }
}

// Dialog 124: typing runs into the limits of 8 and 16 bytes, the reading IDs are the configured
// ones with the first selected, an empty name or ID is refused and the dialog stays.
TEST_F(InitialWalkDlgTest, AddForumLimitsAndRefusals)
{
    // One attempt to add a forum: the two configured IDs, what is typed, and what the dialog must
    // give back. The typed handle has 17 bytes and loses its last one; the name "ABCDEFGHI" loses
    // its "I".
    struct Row {
        const char* what;
        const char* id1;
        const char* id2;
        const char* name;
        const char* handle;
        int result;
        std::vector<UINT> boxes;
        const char* gotName;
        const char* gotHandle;
        const char* gotId;
    } rows[] = {
        {"nine characters give eight",
         "QVX00001",
         "QVX00002",
         "ABCDEFGHI",
         "HANDLE-OF-17-BYTE",
         IDOK,
         {},
         "ABCDEFGH",
         "HANDLE-OF-17-BYT",
         "QVX00001"},
        {"an empty name", "QVX00001", "", "", "X", IDCANCEL, {IDS_10083}, "", "", ""},
        {"no ID configured", "", "", "PCTALK", "", IDCANCEL, {IDS_10197}, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the dialog is built, since the combo box offers the IDs configured here.
        m_app.TavixID = row.id1;
        m_app.TavixID2 = row.id2;
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10083, IDOK).OnMessage(IDS_10197, IDOK);
        CDialogResponder dialogs;
        std::vector<std::string> ids;
        std::string shownId, typedName;
        dialogs.OnHelpId(CAddForumDlg::IDD, [&](HWND d) {
            EXPECT_EQ(ControlText(d, 177), "");
            EXPECT_EQ(ControlText(d, 181), "");
            // The list, the shown ID and the typed name are read before OK, which closes the
            // dialog when it accepts them.
            ids = ComboLines(d, 312);
            shownId = ControlText(d, 312);
            TypeInto(d, 177, row.name);
            TypeInto(d, 181, row.handle);
            typedName = ControlText(d, 177);
            ClickNow(d, IDOK);
            // Still visible means OK was refused; cancelling is then the only way for DoModal() to
            // return, and gives the IDCANCEL the row expects.
            if (IsWindowVisible(d))
                ClickNow(d, IDCANCEL);
        });
        CAddForumDlg dialog;
        EXPECT_EQ(dialog.DoModal(), row.result);
        EXPECT_EQ(MessageIds(boxes), row.boxes);
        std::vector<std::string> expectedIds;
        // Empty IDs are not offered: the first row expects two lines, the second one, and the
        // third none, with nothing shown in the box.
        for (const char* id : {row.id1, row.id2})
            if (*id)
                expectedIds.emplace_back(id);
        EXPECT_EQ(ids, expectedIds);
        EXPECT_EQ(shownId, expectedIds.empty() ? "" : expectedIds[0]);
        // The limit applies while typing, before OK is pressed. Names of up to eight characters,
        // such as "PCTALK" or the empty one, come through substr unchanged.
        EXPECT_EQ(typedName, std::string(row.name).substr(0, 8));
        // After a refusal the row's expected name, handle and ID are mere placeholders, so the
        // members are compared only after OK.
        if (row.result == IDOK) {
            EXPECT_EQ(dialog.m_strName, row.gotName);
            EXPECT_EQ(dialog.m_strHandle, row.gotHandle);
            EXPECT_EQ(dialog.m_strID, row.gotId);
        }
    }
}

} // namespace

// The toolbar customisation dialog, driven as a person would, and the frame command that opens it.
#include "app/ToolbarDialog.h"

#include "app/MainFrame.h"
#include "app/base/WSData.h"
#include "core/InternalNotification.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/app/TestMainFrame.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kLayout = CToolbarDialog::IDC_LAYOUT_LIST;
constexpr int kAvailable = CToolbarDialog::IDC_AVAILABLE_LIST;

// With the keyboard: into the list, to its top, down to the row.
void SelectRow(HWND dialog, int id, int row)
{
    // Key presses go to the window with the focus, so the list must have it before the first key.
    // Home makes the result independent of the row selected earlier.
    SetFocus(GetDlgItem(dialog, id));
    PressKey(VK_HOME);
    for (int i = 0; i < row; ++i)
        PressKey(VK_DOWN);
    // The keys are only queued until the messages are pumped; without this the caller would look
    // at the old selection.
    PumpPending();
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

std::vector<int> Layout(const CToolbarButtonList& list)
{
    return std::vector<int>(list.m_layout, list.m_layout + list.m_nLayoutCount);
}

// Replaces the layout without checking its length, so callers must stay within kMaxLayout entries.
void SetLayout(CToolbarButtonList& list, std::vector<int> layout)
{
    list.m_nLayoutCount = LONG(layout.size());
    for (size_t i = 0; i < layout.size(); ++i)
        list.m_layout[i] = layout[i];
}

// Gives the part of a command's string before the line break, which is what the dialog shows as
// prompt. Without a line break find returns npos and the whole text comes back.
std::string FirstLine(UINT id)
{
    std::string text = LoadStringResource(id);
    return text.substr(0, text.find('\n'));
}

// Holds the list being edited and the responders. A test registers its steps with m_dialogs first
// and then calls Run, which blocks until those steps close the dialog.
class ToolbarDialogTest : public AppDialogTest {
protected:
    int Run()
    {
        CToolbarDialog dialog(m_list);
        return int(dialog.DoModal());
    }

    CToolbarButtonList m_list;
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
};

} // namespace

TEST_F(ToolbarDialogTest, OpensOnTheLayoutShowsPromptsAndCancelKeepsTheList)
{
    m_app.m_bHomePartyEnabled = FALSE;
    SetLayout(m_list, {0, -1, 40});
    m_dialogs.OnHelpId(CToolbarDialog::IDD, [](HWND dialog) {
        // The rows read as command IDs, with "0" for a gap and "1" for the end mark, so a layout
        // of three entries fills four rows.
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (std::vector<std::string>{"32841", "0", "57669", "1"}));
        const std::vector<std::string> available = ListBoxLines(dialog, kAvailable);
        // 41 buttons, less the two shown and the home party while it is not available.
        ASSERT_EQ(available.size(), 38u);
        // The available buttons keep the order of the table. Indexes 0 and 40 are in the layout,
        // so the list starts with index 1 (32782) and ends with index 39 (32770).
        EXPECT_EQ(available.front(), "32782");
        EXPECT_EQ(available[1], "32839");
        EXPECT_EQ(available.back(), "32770");
        EXPECT_EQ(std::count(available.begin(), available.end(), "32814"), 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, CToolbarDialog::IDC_SIZE_STANDARD), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, CToolbarDialog::IDC_SIZE_LARGE), 0u);
        // Nothing is selected among the available buttons yet, so there is nothing to insert.
        EXPECT_FALSE(Enabled(dialog, CToolbarDialog::IDC_INSERT_BUTTON));

        // A row can move up unless it is the first, and down unless only the end mark follows. Row
        // 2 is the last real entry and so cannot go down. The end mark itself can be neither moved
        // nor removed.
        struct Case {
            int row;
            std::string prompt;
            bool up, down, remove;
        } cases[] = {
            {0, FirstLine(32841), false, true, true},
            {1, "ﾎﾞﾀﾝの間に間隔を空ける", true, true, true},
            {2, FirstLine(57669), true, false, true},
            {3, "", false, false, false}, // the end mark
        };
        for (const Case& c : cases) {
            SelectRow(dialog, kLayout, c.row);
            EXPECT_EQ(ListBoxSelection(dialog, kLayout), c.row);
            EXPECT_EQ(ControlText(dialog, CToolbarDialog::IDC_PROMPT), c.prompt) << c.row;
            EXPECT_EQ(Enabled(dialog, CToolbarDialog::IDC_MOVE_UP), c.up) << c.row;
            EXPECT_EQ(Enabled(dialog, CToolbarDialog::IDC_MOVE_DOWN), c.down) << c.row;
            EXPECT_EQ(Enabled(dialog, CToolbarDialog::IDC_REMOVE), c.remove) << c.row;
        }
        // Guards the table above: if the string could not be loaded, its prompt check would just
        // compare two empty texts.
        EXPECT_FALSE(FirstLine(57669).empty());
        SelectRow(dialog, kAvailable, 0);
        EXPECT_EQ(ControlText(dialog, CToolbarDialog::IDC_PROMPT), FirstLine(32782));
        EXPECT_TRUE(Enabled(dialog, CToolbarDialog::IDC_INSERT_BUTTON));

        // Changes, then cancel.
        ClickNow(dialog, CToolbarDialog::IDC_INSERT_BUTTON);
        ClickNow(dialog, CToolbarDialog::IDC_SIZE_LARGE);
        // Four rows and the inserted button make five, which proves that there was a change for
        // Cancel to discard.
        EXPECT_EQ(ListBoxLines(dialog, kLayout).size(), 5u);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    // The dialog must leave the caller's list alone until OK, both the layout and the button size.
    EXPECT_EQ(Layout(m_list), (std::vector<int>{0, -1, 40}));
    EXPECT_EQ(m_list.m_nButtonSize, 0);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ToolbarDialogTest, MovesInsertsRemovesAndOkHandsTheLayoutOver)
{
    SetLayout(m_list, {0, -1, 40});
    m_dialogs.OnHelpId(CToolbarDialog::IDD, [](HWND dialog) {
        using V = std::vector<std::string>;
        // Row 2 is index 40. Moving it up swaps it with the gap, and the selection goes with it to
        // row 1, so Move Down can undo the step without selecting again.
        SelectRow(dialog, kLayout, 2);
        ClickNow(dialog, CToolbarDialog::IDC_MOVE_UP);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (V{"32841", "57669", "0", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 1);
        EXPECT_EQ(ControlText(dialog, CToolbarDialog::IDC_PROMPT), FirstLine(57669));
        ClickNow(dialog, CToolbarDialog::IDC_MOVE_DOWN);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (V{"32841", "0", "57669", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 2);

        // A separator goes before the selection, which stays on its item.
        SelectRow(dialog, kLayout, 0);
        ClickNow(dialog, CToolbarDialog::IDC_INSERT_SEPARATOR);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (V{"0", "32841", "0", "57669", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 1);

        // A button leaves the available list, whose next item becomes selected.
        SelectRow(dialog, kAvailable, 0);
        ClickNow(dialog, CToolbarDialog::IDC_INSERT_BUTTON);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (V{"0", "32782", "32841", "0", "57669", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 2);
        EXPECT_EQ(ListBoxLines(dialog, kAvailable).front(), "32839");
        EXPECT_EQ(ListBoxSelection(dialog, kAvailable), 0);

        // Removing: the next item is selected, the button is back among the available ones.
        SelectRow(dialog, kLayout, 2);
        // Row 2 is 32841, index 0 in the table. It returns to its table position, at the front of
        // the available list, and not to the end.
        ClickNow(dialog, CToolbarDialog::IDC_REMOVE);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (V{"0", "32782", "0", "57669", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 2);
        EXPECT_EQ(ListBoxLines(dialog, kAvailable).front(), "32841");
        EXPECT_EQ(ListBoxSelection(dialog, kAvailable), 0);

        // With the end mark selected, a separator goes last.
        SelectRow(dialog, kLayout, 5);
        ClickNow(dialog, CToolbarDialog::IDC_INSERT_SEPARATOR);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (V{"0", "32782", "0", "57669", "0", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 5);

        ClickNow(dialog, CToolbarDialog::IDC_SIZE_LARGE);
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    // The end mark is not handed over: six rows give five entries, with -1 for each "0" row, 1 for
    // 32782 and 40 for 57669.
    EXPECT_EQ(Layout(m_list), (std::vector<int>{-1, 1, -1, 40, -1}));
    EXPECT_EQ(m_list.m_nButtonSize, 1);
}

TEST_F(ToolbarDialogTest, TooManyButtonsAndNoButtonAreRefused)
{
    // Fills all 64 places with one button and 63 gaps. With the end mark the list box shows 65
    // rows.
    std::vector<int> full(CToolbarButtonList::kMaxLayout, -1);
    full[0] = 0;
    SetLayout(m_list, full);
    // This message is expected twice, for the separator and for the button, so its rule must
    // repeat. The one for an empty layout comes once.
    m_boxes.OnMessage(10190, IDOK, CMessageBoxResponder::Repeat::Always);
    m_boxes.OnMessage(10191, IDOK);
    m_dialogs.OnHelpId(CToolbarDialog::IDD, [](HWND dialog) {
        const auto layout = ListBoxLines(dialog, kLayout);
        const auto available = ListBoxLines(dialog, kAvailable);
        ASSERT_EQ(layout.size(), 65u);
        SelectRow(dialog, kLayout, 1);
        ClickNow(dialog, CToolbarDialog::IDC_INSERT_SEPARATOR);
        SelectRow(dialog, kAvailable, 0);
        ClickNow(dialog, CToolbarDialog::IDC_INSERT_BUTTON);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), layout);
        // A refused button must not leave the available list either, or it would be missing from
        // both.
        EXPECT_EQ(ListBoxLines(dialog, kAvailable), available);

        // Removing selects the next item, so repeated clicks from row 0 take out all 64 entries
        // without selecting again.
        SelectRow(dialog, kLayout, 0);
        for (int i = 0; i < CToolbarButtonList::kMaxLayout; ++i)
            ClickNow(dialog, CToolbarDialog::IDC_REMOVE);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (std::vector<std::string>{"1"}));
        // The one button from the layout is back, and the home party was not switched off in this
        // test, so all 41 are available.
        EXPECT_EQ(ListBoxLines(dialog, kAvailable).size(), 41u);
        // With only the end mark left, OK shows 10191 and the dialog stays open. Cancel then ends
        // it, and the caller's list is still full.
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog)); // still open
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{10190, 10190, 10191}));
    EXPECT_EQ(Layout(m_list), full);
}

TEST_F(ToolbarDialogTest, TheSizeSetsTheImagesAndRowHeightOfBothLists)
{
    SetLayout(m_list, {0, 1});
    m_list.m_nButtonSize = 1;
    m_dialogs.OnHelpId(CToolbarDialog::IDD, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, CToolbarDialog::IDC_SIZE_LARGE), 1u);
        // Asks for the height of row 0, which stands for the whole list as long as its rows share
        // one height.
        auto height = [dialog](int id) {
            return int(SendMessage(GetDlgItem(dialog, id), LB_GETITEMHEIGHT, 0, 0));
        };
        const int large = height(kLayout);
        EXPECT_EQ(height(kAvailable), large);
        EXPECT_GE(large, 31);
        SelectRow(dialog, kLayout, 1);
        ClickNow(dialog, CToolbarDialog::IDC_SIZE_STANDARD);
        const int standard = height(kLayout);
        EXPECT_EQ(height(kAvailable), standard);
        // The large rows are only bounded from below, but the step between the two sizes has to be
        // exact: 31 - 22 = 9.
        EXPECT_EQ(large - standard, 31 - 22);
        EXPECT_EQ(ListBoxLines(dialog, kLayout), (std::vector<std::string>{"32841", "32782", "1"}));
        EXPECT_EQ(ListBoxSelection(dialog, kLayout), 1); // refilled, selection kept
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(m_list.m_nButtonSize, 0);
    EXPECT_EQ(Layout(m_list), (std::vector<int>{0, 1}));
}

namespace {

// Runs the command through a real main frame, which sends it on to the dialog and then saves and
// rebuilds. The app owns the data folder setting and has to outlive the frame, so TearDown closes
// the window before it resets the app.
class ToolbarCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterInternalNotification();
        m_app = std::make_unique<CQuilvexApp>();
        // Set before the frame is loaded. The folder has no TOOLBAR.DAT, so the frame starts with
        // the default layout.
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_app->m_pWorkspaceList = std::make_unique<CWSList>(); // no lists loaded: the frame saves nothing
        // The frame is not deleted here: an MFC frame window deletes itself once its window is
        // destroyed, which the WM_CLOSE in TearDown brings about.
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app->m_pMainWnd = m_frame;
    }

    void TearDown() override
    {
        // The pointer is still null if loading the frame failed, since SetUp then returns before
        // assigning it.
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        // Drops what is still queued while the app exists, so that it is not delivered during a
        // later test.
        DiscardPendingMessages();
        m_app.reset();
    }

    CManualClock m_clock{1000};
    // Declared after the clock it refers to, so it is destroyed first.
    CScopedClock m_scopedClock{m_clock};
    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
    std::unique_ptr<CQuilvexApp> m_app;
    CMainFrame* m_frame = nullptr;
};

} // namespace

TEST_F(ToolbarCommandTest, OkSavesToolbarDatAndRebuildsTheToolbarCancelLeavesBoth)
{
    // The default layout: the selector, a separator, cut ...
    ASSERT_EQ(m_frame->GetToolBar().GetItemID(0), 32841u);
    m_dialogs.OnHelpId(CToolbarDialog::IDD, [](HWND dialog) {
        // The first Remove takes the selector and selects the separator behind it, which the
        // second one takes. Cut then stands first.
        SelectRow(dialog, kLayout, 0);
        ClickNow(dialog, CToolbarDialog::IDC_REMOVE);
        ClickNow(dialog, CToolbarDialog::IDC_REMOVE);
        ClickNow(dialog, IDCANCEL);
    });
    // The dialog is modal, so SendMessage returns only after the steps have closed it. Pumping
    // then handles what was posted meanwhile.
    m_frame->SendMessage(WM_COMMAND, IDM_CUSTOMIZE_TOOLBAR, 0);
    PumpPending();
    EXPECT_FALSE(m_folder.Exists("TOOLBAR.DAT"));
    EXPECT_EQ(m_frame->GetToolBar().GetItemID(0), 32841u);

    m_dialogs.OnHelpId(CToolbarDialog::IDD, [](HWND dialog) {
        SelectRow(dialog, kLayout, 0);
        ClickNow(dialog, CToolbarDialog::IDC_REMOVE);
        ClickNow(dialog, CToolbarDialog::IDC_REMOVE);
        ClickNow(dialog, CToolbarDialog::IDC_SIZE_LARGE);
        ClickNow(dialog, IDOK);
    });
    m_frame->SendMessage(WM_COMMAND, IDM_CUSTOMIZE_TOOLBAR, 0);
    PumpPending();
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    // Two entries fewer than the default: the selector and the separator.
    EXPECT_EQ(m_frame->GetButtonList().m_nLayoutCount, CToolbarButtonList::kDefaultLayoutCount - 2);
    EXPECT_EQ(m_frame->GetToolBar().GetItemID(0), 57635u); // cut comes first now
    EXPECT_TRUE(m_folder.Exists("TOOLBAR.DAT"));
    // A fresh list reads the file through the same data folder, so this checks what was really
    // written, not just what the frame holds.
    CToolbarButtonList stored;
    stored.LoadOrDefault();
    EXPECT_EQ(stored.m_nButtonSize, 1);
    EXPECT_EQ(Layout(stored), Layout(m_frame->GetButtonList()));
}

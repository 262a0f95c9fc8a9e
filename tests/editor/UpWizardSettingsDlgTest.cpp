// Dialogs 342, 344 and 345 driven as a person would: the reply-title formats of the application's
// list changed at once (the default by its combo box, targets added, changed and deleted), and the
// quoting settings taken from the radio buttons however the dialog closes.
#include "editor/UpWizardSettingsDlg.h"

#include "autopilot/AddSpecificSettingDlg.h"
#include "editor/ResTitleChoiceDlg.h"
#include "mail/ResTitleFormatList.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/KiosaList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"

#include <memory>

namespace {

constexpr int kDefault = 1206;
constexpr int kSpecific = 1207;
constexpr int kAdd = 872;
constexpr int kChange = 1211;
constexpr int kDelete = 1212;
constexpr int kWrap = 1223;
// The stored codes are 0 for nothing, 1 for the selection, 2 for the whole article and 3 for the
// last button. Without a selection there is no button for 1. The control IDs do not follow this
// order: 574 stands for 1 and 573 for 2.
constexpr int kNoselNone = 1222, kNoselAll = 569, kNoselLast = 571;
constexpr int kSelNone = 572, kSelSelection = 574, kSelAll = 573, kSelLast = 575;
constexpr int kTargets = 237;
constexpr int kFormats = 1216;

// Clicks on list rows: the first alone, the others added with Ctrl.
void SelectRows(HWND dialog, int id, const std::vector<int>& rows)
{
    HWND list = GetDlgItem(dialog, id);
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Ctrl goes down only after the first click, so that click replaces any earlier selection
        // and the later ones add to it.
        if (i == 1)
            KeyDown(VK_CONTROL);
        // Aims at the middle of the row: with rows 16 pixels high, row 1 is clicked at 24. This
        // holds while the list is not scrolled and all rows have the same height.
        Click(list, POINT{5, rows[i] * height + height / 2});
    }
    if (rows.size() > 1)
        KeyUp(VK_CONTROL);
    PumpPending();
}

void ChooseCombo(HWND dialog, int id, int index)
{
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL does not notify the parent, so the message a real choice would cause is sent by
    // hand. Without it the dialog would not learn of the change.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
    PumpPending();
}

// The keys behind each line: area and sub-area after the second and third tab.
std::vector<std::string> Keys(HWND dialog, int id, size_t firstKey)
{
    std::vector<std::string> keys;
    for (const std::string& line : ListBoxLines(dialog, id)) {
        size_t at = 0;
        // Steps behind firstKey tabs. With 1, the leading display column is dropped and "MAIL\t"
        // is left, an area with an empty sub-area.
        for (size_t tab = 0; tab < firstKey; ++tab)
            at = line.find('\t', at) + 1;
        keys.push_back(line.substr(at));
    }
    return keys;
}

// Gives the application a format list, forums and groups, and runs the dialog against them. The
// tests look at the application's own list afterwards, since the dialog changes it directly.
class UpWizardSettingsDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_pResTitleFormats = std::make_unique<CResTitleFormatList>();
        m_list = m_app.m_pResTitleFormats.get();
        m_list->AddTail(new CResTitleFormatData("FORUMA", "", 4));
        // The entry with neither forum nor room is the default. It sits between two targets on
        // purpose of order: row 1 of the dialog's list is entry 2 here, because the default is not
        // shown as a row.
        m_list->AddTail(new CResTitleFormatData("", "", 1));
        m_list->AddTail(new CResTitleFormatData("KIOSA", "K001", 2));
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        for (const char* name : {"FORUMA", "FORUMB"})
            AddForum(name);
        // The third name is not among the targets expected from Add in the tests below.
        for (const char* name : {"K001", "K002", "旧000001"})
            AddKiosa(name);
        m_app.IncludeDefaultNosel = 3;
        m_app.IncludeDefaultSel = 1;
        m_app.WrapIncludeLines = 1;
    }

    void AddForum(const char* name)
    {
        auto forum = std::make_unique<CForumData>();
        forum->m_strName = name;
        // On failure ASSERT_TRUE returns from here and the unique_ptr still frees the forum. Only
        // after the list has taken it may release be called, or it would be deleted twice.
        ASSERT_TRUE(m_app.m_pForumList->AddSorted(forum.get()));
        forum.release();
    }
    void AddKiosa(const char* name)
    {
        auto kiosa = std::make_unique<CKiosaData>();
        kiosa->m_strName = name;
        ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(kiosa.get()));
        kiosa.release();
    }

    // The formats of the entries, in list order, as forum/room=code.
    std::vector<std::string> Formats() const
    {
        std::vector<std::string> formats;
        for (POSITION pos = m_list->GetHeadPosition(); pos;) {
            const auto* entry = static_cast<CResTitleFormatData*>(m_list->GetNext(pos));
            // The default comes out as "/=1", since both of its names are empty.
            formats.push_back(entry->m_strForum.str() + "/" + entry->m_strRoom.str() + "=" +
                              std::to_string(entry->m_wFormat));
        }
        return formats;
    }

    void Run(CDialogResponder::Callback act)
    {
        m_dialogs.OnHelpId(CUpWizardSettingsDlg::IDD, std::move(act));
        CUpWizardSettingsDlg dialog;
        // The dialog has no confirming way out: its result is IDCANCEL, and changes made before
        // closing remain in force.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    // Borrowed from m_app, which owns the list.
    CResTitleFormatList* m_list = nullptr;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(UpWizardSettingsDlgTest, TheDialogShowsTheDefaultTheTargetsAndTheQuotingSettings)
{
    Run([&](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "Ｕｐウィザード設定");
        // One entry for each format code from 0 to 8, so the index in the box is the code itself.
        EXPECT_EQ(SendDlgItemMessage(dialog, kDefault, CB_GETCOUNT, 0, 0), 9);
        EXPECT_EQ(SendDlgItemMessage(dialog, kDefault, CB_GETCURSEL, 0, 0), 1);
        const std::vector<std::string> lines = ListBoxLines(dialog, kSpecific);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "FORUMA\tRE:\tFORUMA\t");
        // Only the end of the line is checked, which leaves the display name of the group open.
        EXPECT_TRUE(lines[1].ends_with("\tRE*n:\tKIOSA\tK001")) << lines[1];
        EXPECT_FALSE(Enabled(dialog, kChange) || Enabled(dialog, kDelete));
        EXPECT_TRUE(Checked(dialog, kNoselLast) && Checked(dialog, kSelSelection) && Checked(dialog, kWrap));
        EXPECT_FALSE(Checked(dialog, kNoselNone) || Checked(dialog, kNoselAll) || Checked(dialog, kSelNone) ||
                     Checked(dialog, kSelAll) || Checked(dialog, kSelLast));
        SelectRows(dialog, kSpecific, {1});
        EXPECT_TRUE(Enabled(dialog, kChange) && Enabled(dialog, kDelete));
        // Takes effect at once: the entry "/=1" has become "/=0" although the dialog is closed
        // with Cancel.
        ChooseCombo(dialog, kDefault, 0);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(Formats(), (std::vector<std::string>{"FORUMA/=4", "/=0", "KIOSA/K001=2"}));
}

TEST_F(UpWizardSettingsDlgTest, AddOffersTheTargetsWithoutAnEntryAndTheirFormatIsChosenAtOnce)
{
    std::vector<std::string> offered;
    // A value the combo box does not return: it gives -1 for no choice and 0 or more for an entry.
    // If -2 is still there, the format dialog was not reached.
    int preset = -2;
    m_dialogs.OnHelpId(CAddSpecificSettingDlg::IDD, [&](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "固有の設定の追加");
        offered = Keys(dialog, kTargets, 1);
        SelectRows(dialog, kTargets, {0, 1});
        ClickNow(dialog, IDOK);
    });
    m_dialogs.OnHelpId(CResTitleChoiceDlg::IDD, [&](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "固有の設定の変更");
        preset = int(SendDlgItemMessage(dialog, kFormats, CB_GETCURSEL, 0, 0));
        ChooseCombo(dialog, kFormats, 6);
        ClickNow(dialog, IDOK);
    });
    Run([&](HWND dialog) {
        // The click returns after both inner dialogs have ended, first the choice of targets and
        // then the choice of their format.
        ClickNow(dialog, kAdd);
        // The new entries alone are selected now.
        EXPECT_EQ(SendDlgItemMessage(dialog, kSpecific, LB_GETSELCOUNT, 0, 0), 2);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"MAIL\t", "FORUMB\t", "KIOSA\tK002"}));
    // New targets start with the default's format, which is 1 here.
    EXPECT_EQ(preset, 1);
    // The new entries go to the end of the list in the order they were offered, both with the
    // format chosen for them together.
    EXPECT_EQ(Formats(),
              (std::vector<std::string>{"FORUMA/=4", "/=1", "KIOSA/K001=2", "MAIL/=6", "FORUMB/=6"}));

    // A second round shows that targets with an entry are no longer offered, leaving K002 alone.
    m_dialogs.OnHelpId(CAddSpecificSettingDlg::IDD, [&](HWND dialog) {
        offered = Keys(dialog, kTargets, 1);
        ClickNow(dialog, IDCANCEL);
    });
    Run([&](HWND dialog) {
        ClickNow(dialog, kAdd);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"KIOSA\tK002"}));
}

// Targets are entered before their format is asked for, so they have to go again when no format
// results. Cancel and OK without a choice must have the same outcome.
TEST_F(UpWizardSettingsDlgTest, CancellingTheFormatOfNewTargetsTakesThemAwayAgain)
{
    for (bool chooseNothing : {false, true}) {
        m_dialogs.OnHelpId(CAddSpecificSettingDlg::IDD, [&](HWND dialog) {
            // Row 1 of the offered targets is FORUMB.
            SelectRows(dialog, kTargets, {1});
            ClickNow(dialog, IDOK);
        });
        m_dialogs.OnHelpId(CResTitleChoiceDlg::IDD, [&](HWND dialog) {
            if (chooseNothing) {
                ChooseCombo(dialog, kFormats, -1);
                ClickNow(dialog, IDOK);
            } else {
                ClickNow(dialog, IDCANCEL);
            }
        });
        Run([&](HWND dialog) {
            ClickNow(dialog, kAdd);
            EXPECT_EQ(ListBoxLines(dialog, kSpecific).size(), 2u);
            ClickNow(dialog, IDCANCEL);
        });
        EXPECT_EQ(Formats(), (std::vector<std::string>{"FORUMA/=4", "/=1", "KIOSA/K001=2"}));
    }
}

// Rows 0 and 1 are FORUMA with format 4 and K001 with format 2. As they disagree, the format box
// opens without a choice.
TEST_F(UpWizardSettingsDlgTest, ChangingTargetsOfDifferentFormatsPresetsNone)
{
    int preset = -2;
    // The first rule serves the first click on Change and the second rule the next one, so their
    // order matters.
    m_dialogs.OnHelpId(CResTitleChoiceDlg::IDD, [&](HWND dialog) {
        preset = int(SendDlgItemMessage(dialog, kFormats, CB_GETCURSEL, 0, 0));
        ClickNow(dialog, IDOK); // nothing chosen: nothing changes
    });
    m_dialogs.OnHelpId(CResTitleChoiceDlg::IDD, [&](HWND dialog) {
        ChooseCombo(dialog, kFormats, 8);
        ClickNow(dialog, IDOK);
    });
    Run([&](HWND dialog) {
        SelectRows(dialog, kSpecific, {0, 1});
        ClickNow(dialog, kChange);
        ClickNow(dialog, kChange);
        // The targets remain selected through both changes, which is what lets the second click
        // act on the same two.
        EXPECT_EQ(SendDlgItemMessage(dialog, kSpecific, LB_GETSELCOUNT, 0, 0), 2);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(preset, -1);
    // The default lies between the two in the list and keeps its 1.
    EXPECT_EQ(Formats(), (std::vector<std::string>{"FORUMA/=8", "/=1", "KIOSA/K001=8"}));
}

TEST_F(UpWizardSettingsDlgTest, DeleteAsksAndThenTheTargetIsOfferedAgain)
{
    std::vector<std::string> offered;
    // The answers are used in turn: No keeps the row, Yes removes it.
    m_boxes.OnMessage(IDS_10388, IDNO).OnMessage(IDS_10388, IDYES);
    m_dialogs.OnHelpId(CAddSpecificSettingDlg::IDD, [&](HWND dialog) {
        offered = Keys(dialog, kTargets, 1);
        ClickNow(dialog, IDCANCEL);
    });
    Run([&](HWND dialog) {
        SelectRows(dialog, kSpecific, {0});
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ListBoxLines(dialog, kSpecific).size(), 2u);
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ListBoxLines(dialog, kSpecific).size(), 1u);
        // The selection goes with the deleted row, so both buttons that need one are disabled
        // again.
        EXPECT_FALSE(Enabled(dialog, kDelete) || Enabled(dialog, kChange));
        ClickNow(dialog, kAdd);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10388, IDS_10388}));
    EXPECT_EQ(Formats(), (std::vector<std::string>{"/=1", "KIOSA/K001=2"}));
    // FORUMA returns in its place between MAIL and FORUMB, not at the end.
    EXPECT_EQ(offered, (std::vector<std::string>{"MAIL\t", "FORUMA\t", "FORUMB\t", "KIOSA\tK002"}));
}

TEST_F(UpWizardSettingsDlgTest, EveryWayOfClosingStoresTheQuotingAsShown)
{
    // Starting values, the buttons clicked, the way of closing and the values expected afterwards.
    // The starting sel differs in every case, so it can name the case in a failure message.
    struct Case {
        int sel, nosel;
        UINT wrap;
        std::vector<int> clicks;
        bool byEscape;
        int storedSel, storedNosel;
        UINT storedWrap;
    } cases[] = {
        {5, 7, 1, {}, false, 3, 3, 1},
        {1, 3, 1, {kSelNone, kNoselAll, kWrap}, true, 0, 2, 0},
        {0, 0, 0, {kSelAll, kNoselNone, kWrap}, false, 2, 0, 1},
        {2, 2, 0, {kSelLast, kNoselLast}, true, 3, 3, 0},
        {3, 2, 0, {kSelSelection}, false, 1, 2, 0},
    };
    for (const Case& c : cases) {
        m_app.IncludeDefaultSel = c.sel;
        m_app.IncludeDefaultNosel = c.nosel;
        m_app.WrapIncludeLines = c.wrap;
        Run([&](HWND dialog) {
            if (c.sel == 5) {
                EXPECT_FALSE(Checked(dialog, kSelNone) || Checked(dialog, kSelSelection) ||
                             Checked(dialog, kSelAll) || Checked(dialog, kSelLast));
            }
            for (int id : c.clicks)
                ClickNow(dialog, id);
            if (c.byEscape)
                PressKey(VK_ESCAPE);
            else
                Click(dialog, IDCANCEL);
            // Lets the key or click take effect, so the dialog is closed before DoModal's result
            // is checked.
            PumpPending();
        });
        EXPECT_EQ(m_app.IncludeDefaultSel, c.storedSel) << c.sel;
        EXPECT_EQ(m_app.IncludeDefaultNosel, c.storedNosel) << c.sel;
        EXPECT_EQ(m_app.WrapIncludeLines, c.storedWrap) << c.sel;
    }
}

TEST_F(UpWizardSettingsDlgTest, TheMenuCommandShowsTheDialog)
{
    bool shown = false;
    m_dialogs.OnHelpId(CUpWizardSettingsDlg::IDD, [&](HWND dialog) {
        shown = true;
        ClickNow(dialog, IDCANCEL);
    });
    // Sends the command the way the menu does. The result shows that a handler took it, and the
    // flag shows that the handler really opened the dialog.
    EXPECT_TRUE(m_app.OnCmdMsg(IDM_UPWIZARD_SETTINGS, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(shown);
}

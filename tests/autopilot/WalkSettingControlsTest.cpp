// The walk-setting controls over walk entries: the modes each kind of entry offers, the common
// value or an indeterminate one, values written into every entry, the interval's parsing, the
// restriction list, and the restriction dialog's pattern given to the entries after a question.
#include "autopilot/WalkSettingControls.h"

#include "autopilot/AccessRestriction.h"
#include "autopilot/WalkList.h"
#include "platform/win/CFrameWnd.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"

#include <memory>

namespace {

// The controls are made with these ids and Init is given the same ones, so the two uses must
// agree.
constexpr UINT kMode0 = 374, kMode1 = 375, kMode2 = 376, kInterval = 377, kRestriction = 537;

class WalkSettingControlsTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
        for (const char* name : {"Night", "Weekend"}) {
            auto* pattern = new CRestrictionData;
            pattern->m_strName = name;
            m_app.m_pRestrictionList->AddTail(pattern);
        }
        m_owner = new CFrameWnd; // deletes itself with its window
        ASSERT_TRUE(m_owner->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        // Make moves y on by the control's height plus 4, so the controls start at 4, 28, 52, 76
        // and 100.
        int y = 4;
        for (UINT id : {kMode0, kMode1, kMode2})
            Make("BUTTON", BS_AUTORADIOBUTTON, id, y);
        Make("EDIT", ES_AUTOHSCROLL, kInterval, y);
        // The height given for a drop-down combo includes its opened list, hence 100 and not 20.
        Make("COMBOBOX", CBS_DROPDOWNLIST, kRestriction, y, 100);
        m_controls.Init(m_owner, kMode0, kMode1, kMode2, kInterval, kRestriction);
        // Comes after the patterns were added and after Init named the combo, since it puts the
        // one into the other.
        m_controls.FillRestrictionCombo();
    }
    void TearDown() override
    {
        // The controls let go of their items while the window and the walk list still exist.
        m_controls.RemoveAll(FALSE);
        if (m_owner)
            m_owner->DestroyWindow();
        AppDialogTest::TearDown();
    }
    void Make(const char* cls, DWORD style, UINT id, int& y, int height = 20)
    {
        ::CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 4, y, 200, height, m_owner->m_hWnd,
                         reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
        y += height + 4;
    }
    HWND Control(UINT id) const { return ::GetDlgItem(m_owner->m_hWnd, int(id)); }
    bool Enabled(UINT id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    bool Checked(UINT id) const { return SendMessage(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Makes a missing entry, so a test that asks whether one exists has to look by other means
    // first.
    CRoomWalkData* Entry(const char* area, const char* room) { return m_app.m_pWalkList->FindOrAddRoom(area, room); }
    // Gives "" when no line is chosen, which is how differing patterns show.
    CString RestrictionShown() const
    {
        return ChosenComboLine(m_owner->m_hWnd, int(kRestriction)).c_str();
    }

    CFrameWnd* m_owner = nullptr;
    CWalkSettingControls m_controls;
};

TEST_F(WalkSettingControlsTest, TheModesOfferedAreThoseEveryEntryAllowsAsATable)
{
    // A mode is enabled when every item allows it. ROOM01 allows 0, 1 and 2 and ANN allows 0 and
    // 2, so together they offer 0 and 2. OR000001 and NEW offer no mode, yet the interval and the
    // restriction are enabled, since those need no more than an item.
    struct Case {
        std::vector<std::pair<const char*, const char*>> items;
        bool mode0, mode1, mode2;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{{"FORUMA", "ROOM01"}}, true, true, true},
        {{{"FORUMA", "ANN"}}, true, false, true},
        {{{"FORUMA", "BUL"}}, true, true, false},
        {{{"FORUMA", "L03"}}, true, true, false},
        {{{"FORUMA", "OR000001"}}, false, false, false},
        {{{"FORUMA", "ROOM01"}, {"FORUMA", "ANN"}}, true, false, true},
        {{{"MAIL", "ABC01234"}}, false, false, true},
        {{{"KIOSA", "K0001"}}, true, true, true},
        {{{"BBS", "LOG1"}}, true, true, false},
        {{{"NEW", "NEW"}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.empty() ? "none" : c.items[0].second);
        // The controls object lives through the loop, so the items of the case before are removed
        // first.
        m_controls.RemoveAll(FALSE);
        for (const auto& [area, room] : c.items)
            m_controls.AddItem(area, room, FALSE);
        // FALSE shows the entries' values in the controls; TRUE, used in the next test, takes the
        // controls' values into the entries. The items were added with FALSE, so the controls are
        // brought up to date here.
        m_controls.UpdateControls(FALSE);
        EXPECT_EQ(Enabled(kMode0), c.mode0);
        EXPECT_EQ(Enabled(kMode1), c.mode1);
        EXPECT_EQ(Enabled(kMode2), c.mode2);
        EXPECT_EQ(Enabled(kInterval), !c.items.empty());
        EXPECT_EQ(Enabled(kRestriction), !c.items.empty());
    }
}

TEST_F(WalkSettingControlsTest, CommonValuesShowAndChangesGoIntoEveryEntry)
{
    // The intervals and patterns differ while the modes agree, so the buttons show a common value
    // and the other two controls show none.
    Entry("FORUMA", "ROOM01")->m_nInterval = 24;
    Entry("FORUMA", "ROOM02")->m_nInterval = 48;
    Entry("FORUMA", "ROOM01")->m_wWalkMode = 1;
    Entry("FORUMA", "ROOM02")->m_wWalkMode = 1;
    Entry("FORUMA", "ROOM01")->m_strRestriction = "Night";
    m_controls.AddItem("FORUMA", "ROOM01", FALSE);
    m_controls.AddItem("FORUMA", "ROOM02", TRUE);
    EXPECT_EQ(ControlText(m_owner->m_hWnd, kInterval), "") << "the intervals differ";
    EXPECT_TRUE(Checked(kMode1));
    EXPECT_EQ(RestrictionShown(), "") << "the patterns differ";

    struct Step {
        const char* typed;
        int expected;
    };
    // The steps build on each other: empty text changes nothing, so the 12 before it remains. A
    // negative number becomes 0, and one too large for an int stops at 7FFFFFFF.
    for (const Step& s : {Step{"12", 12}, Step{"", 12}, Step{"-5", 0}, Step{"99999999999", 0x7FFFFFFF}}) {
        SCOPED_TRACE(s.typed);
        SetWindowText(Control(kInterval), s.typed);
        m_controls.UpdateInterval(TRUE);
        EXPECT_EQ(Entry("FORUMA", "ROOM01")->m_nInterval, s.expected);
        EXPECT_EQ(Entry("FORUMA", "ROOM02")->m_nInterval, s.expected);
    }
    // BM_SETCHECK does not clear the other buttons of a group, so the old mode is cleared by hand;
    // otherwise two would be checked when the mode is read.
    SendMessage(Control(kMode1), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessage(Control(kMode2), BM_SETCHECK, BST_CHECKED, 0);
    m_controls.UpdateModeButtons(TRUE);
    EXPECT_EQ(Entry("FORUMA", "ROOM01")->m_wWalkMode, 2);
    EXPECT_EQ(Entry("FORUMA", "ROOM02")->m_wWalkMode, 2);
    SendMessage(Control(kRestriction), CB_SETCURSEL, 0, 0); // "(なし)"
    m_controls.UpdateRestriction(TRUE);
    // "(なし)" is stored as an empty name, not as its text.
    EXPECT_EQ(Entry("FORUMA", "ROOM01")->m_strRestriction, "");
    SendMessage(Control(kRestriction), CB_SETCURSEL, 2, 0);
    m_controls.UpdateRestriction(TRUE);
    EXPECT_EQ(Entry("FORUMA", "ROOM02")->m_strRestriction, "Weekend");
    // Both entries agree by now, so the common pattern shows, and the interval left by the last
    // step, 7FFFFFFF, appears as 2147483647.
    m_controls.UpdateControls(FALSE);
    EXPECT_EQ(RestrictionShown(), "Weekend");
    EXPECT_EQ(ControlText(m_owner->m_hWnd, kInterval), "2147483647");
}

TEST_F(WalkSettingControlsTest, AddingAnItemMakesItsWalkEntryWithModeZero)
{
    m_controls.AddItem("FORUMB", "L02", TRUE);
    // Looked up before Entry is called, which would add the area itself.
    ASSERT_NE(m_app.m_pWalkList->FindForum("FORUMB"), nullptr);
    EXPECT_EQ(Entry("FORUMB", "L02")->m_wWalkMode, 0);
    EXPECT_TRUE(Checked(kMode0));
}

TEST_F(WalkSettingControlsTest, TheRestrictionDialogsPatternIsGivenAfterAQuestion)
{
    Entry("FORUMA", "ROOM01")->m_strRestriction = "Night";
    m_controls.AddItem("FORUMA", "ROOM01", TRUE);
    ASSERT_EQ(RestrictionShown(), "Night");
    // No comes first and leaves Night in place, so the second round starts from the same state as
    // the first.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_RESTRICTION, [](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, IDC_RESTRICTION_PATTERN), "Night");
            SendDlgItemMessage(dialog, IDC_RESTRICTION_PATTERN, CB_SETCURSEL, 0, 0); // "(なし)"
            // CB_SETCURSEL raises no CBN_SELCHANGE, so the dialog is told of the choice by hand.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_RESTRICTION_PATTERN, CBN_SELCHANGE),
                        LPARAM(GetDlgItem(dialog, IDC_RESTRICTION_PATTERN)));
            ClickNow(dialog, IDCANCEL);
        });
        CMessageBoxResponder boxes;
        boxes.OnTextPrefix("選択されている項目のアクセス制限パターンを「(なし)」に", answer);
        // Runs the dialog and asks the question before it returns, so the handler and the answer
        // are set up beforehand.
        m_controls.OnRestrictionSettings();
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        // The owner hears the selection change as if the user had chosen; here it applies it itself.
        if (answer == IDYES)
            m_controls.UpdateRestriction(TRUE);
        EXPECT_EQ(Entry("FORUMA", "ROOM01")->m_strRestriction, answer == IDYES ? "" : "Night");
    }
}

} // namespace

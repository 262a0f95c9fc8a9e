// The access-restriction dialog driven as a person drives it: patterns made, refused, renamed and
// deleted in the application's list, the controls shown by the pattern's method, the grids'
// clicks reaching RESTRICT.DAT byte for byte, the interval's reading and the pattern given back.
#include "autopilot/RestrictionDialog.h"

#include "autopilot/AccessRestriction.h"
#include "autopilot/RestrictNameDlg.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <memory>

namespace {

// Typed as a person types; a text the keyboard cannot type comes as from an input method.
void EnterText(HWND dialog, int id, const char* text)
{
    // The whole text is scanned because "(なし)" begins with a plain parenthesis. The cast is needed
    // where char is signed: a byte such as 0x82 would be negative there and pass for less than
    // 0x80.
    bool ascii = true;
    for (const char* p = text; *p; ++p)
        ascii = ascii && static_cast<unsigned char>(*p) < 0x80;
    if (ascii) {
        TypeInto(dialog, id, text);
        return;
    }
    // This replaces the whole text at once, without key messages; the pump then lets the dialog
    // handle what is pending before the next step.
    SetDlgItemText(dialog, id, text);
    PumpPending();
}

// Runs the dialog on the application's own pattern list. A test fills the list with AddPattern,
// passes its clicks to Run as a lambda, and looks at the list and the returned name after the
// dialog has closed.
class RestrictionDialogTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        // RESTRICT.DAT is written to and read from this folder, so each test has a file of its
        // own.
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
    }
    CRestrictionData* AddPattern(const char* name, int method = kRestrictWeek)
    {
        auto* pattern = new CRestrictionData;
        pattern->m_strName = name;
        pattern->m_nMethod = method;
        m_app.m_pRestrictionList->AddTail(pattern);
        // Given back so that a test can set further fields before the run, or read what the dialog
        // stored after it.
        return pattern;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // GetNext moves pos on and makes it null after the last element. The names come in list
        // order, so comparing them checks positions too.
        for (POSITION pos = m_app.m_pRestrictionList->GetHeadPosition(); pos;)
            names.emplace_back(
                static_cast<const char*>(static_cast<CRestrictionData*>(m_app.m_pRestrictionList->GetNext(pos))->m_strName));
        return names;
    }
    // Opens the dialog with name, lets act drive it, closes it with "閉じる" and gives back the name.
    std::string Run(const char* name, const std::function<void(HWND)>& act)
    {
        CDialogResponder dialogs;
        // The lambda runs while DoModal is under way, so it may refer to act and to the test's
        // locals. Cancel is the closing button here and does not undo anything: edits made by act
        // are expected in the list afterwards.
        dialogs.OnHelpId(IDD_RESTRICTION, [&](HWND dialog) {
            act(dialog);
            ClickNow(dialog, IDCANCEL);
        });
        CRestrictionDialog dialog;
        dialog.m_strPatternName = name;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // A rule left unused would mean that the dialog did not open and that the checks inside
        // act did not run.
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        return std::string(dialog.m_strPatternName);
    }
    static void Choose(HWND dialog, int id, int index)
    {
        SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
        // CB_SETCURSEL does not notify the parent, so the message that a user's choice would cause
        // is sent by hand. Without it the dialog would not learn of the new line.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
        PumpPending();
    }
    // CB_GETCURSEL gives -1 (CB_ERR) when no line is selected.
    static int Selected(HWND dialog, int id) { return int(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }
    // The name dialog answered with name typed in, or with Cancel when name is null.
    static void AnswerName(CDialogResponder& dialogs, const char* name, std::string* shown = nullptr)
    {
        // The pointers are captured by value because the lambda runs after this method has
        // returned; what they point to must live until the name dialog is answered.
        dialogs.OnHelpId(IDD_RESTRICT_NAME, [name, shown](HWND dialog) {
            if (shown)
                *shown = ControlText(dialog, IDC_RESTRICT_NAME_EDIT);
            // Null and "" differ: null cancels, while "" is entered as an empty name and confirmed
            // with OK.
            if (!name) {
                ClickNow(dialog, IDCANCEL);
                return;
            }
            EnterText(dialog, IDC_RESTRICT_NAME_EDIT, name);
            ClickNow(dialog, IDOK);
        });
    }
    // A click in the middle of a grid cell; the cell's place is in the dialog's units.
    static void ClickCell(HWND dialog, int gridId, int x, int y, int width, int height)
    {
        RECT cell{x, y, x + width, y + height};
        // Turns dialog units into pixels by the dialog's font, so the cell sizes below hold
        // whatever the font's size.
        MapDialogRect(dialog, &cell);
        Click(GetDlgItem(dialog, gridId), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        PumpPending();
    }
    // The cells start 12 units from the left and 8 from the top, and row 0 is Monday. Hour 5 in
    // row 2 gives x = 12 + 40 = 52 and y = 8 + 16 = 24.
    static void ClickWeek(HWND dialog, int hour, int row) { ClickCell(dialog, IDC_RESTRICTION_WEEK, 12 + 8 * hour, 8 + 8 * row, 8, 8); }
    static void ClickDate(HWND dialog, int day)
    {
        // Seven days to a row, counted from day 1: day 10 is column 2 of row 1, so x = 36 and y =
        // 10; day 31 is column 2 of row 4, so x = 36 and y = 40.
        ClickCell(dialog, IDC_RESTRICTION_DATE, 18 * ((day - 1) % 7), 10 * ((day - 1) / 7), 18, 10);
    }

    CTestFolder m_folder;
};

TEST_F(RestrictionDialogTest, AMissingPatternShowsNoneWithTheEditingControlsHidden)
{
    AddPattern("Night");
    // The list is not empty, yet an unknown name selects the none line and not the first pattern;
    // the name given back becomes "(なし)" as well.
    const std::string back = Run("Gone", [](HWND dialog) {
        EXPECT_EQ(ChosenComboLine(dialog, IDC_RESTRICTION_PATTERN), "(なし)");
        for (int id : {IDC_RESTRICTION_METHOD, IDC_RESTRICTION_WEEK, IDC_RESTRICTION_DATE, IDC_RESTRICTION_INTERVAL})
            EXPECT_FALSE(IsShown(dialog, id)) << id;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_RESTRICTION_DELETE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_RESTRICTION_RENAME)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_RESTRICTION_ADD)));
        // The method list is filled even while it is hidden.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RESTRICTION_METHOD, CB_GETCOUNT, 0, 0), 4);
    });
    EXPECT_EQ(back, "(なし)");
}

TEST_F(RestrictionDialogTest, TheNameIsFoundIgnoringCaseAndTheMethodChoosesTheGrids)
{
    // Method 0 shows the week grid alone, 1 the date grid alone, anything else both. 7 has no line
    // in the method list, so the list shows no choice, but the pattern must come out of the dialog
    // with its 7 unchanged.
    struct Case {
        int method;
        bool week, date;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, true, true}, {7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        m_app.m_pRestrictionList->DeleteAll();
        AddPattern("Other");
        AddPattern("Night", c.method)->m_nIntervalHours = 24;
        const std::string back = Run("NIGHT", [&](HWND dialog) {
            EXPECT_EQ(Selected(dialog, IDC_RESTRICTION_PATTERN), 2);
            EXPECT_EQ(Selected(dialog, IDC_RESTRICTION_METHOD), c.method <= 3 ? c.method : -1);
            EXPECT_EQ(IsShown(dialog, IDC_RESTRICTION_WEEK), c.week);
            EXPECT_EQ(IsShown(dialog, IDC_RESTRICTION_DATE), c.date);
            EXPECT_EQ(ControlText(dialog, IDC_RESTRICTION_INTERVAL), "24");
        });
        // The name comes back as the list spells it, not as the caller wrote it.
        EXPECT_EQ(back, "Night");
        EXPECT_EQ(m_app.m_pRestrictionList->Find("Night")->m_nMethod, c.method); // none chosen: kept
    }
}

TEST_F(RestrictionDialogTest, AddingRefusesEmptyNoneAndUsedNamesAsATable)
{
    AddPattern("Night");
    // The check for used names minds case, unlike the lookup at the opening: "Night" is refused
    // but "night" is added beside it. "(なし)" gets the same message as an empty name, as it would
    // look like the none line.
    struct Case {
        const char* typed;
        UINT message; // 0: added
    } cases[] = {{"", IDS_10116}, {"(なし)", IDS_10116}, {"Night", IDS_10117}, {"night", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_app.m_pRestrictionList->DeleteAll();
        AddPattern("Night");
        CMessageBoxResponder boxes;
        if (c.message)
            boxes.OnMessage(c.message, IDOK);
        const std::string back = Run("", [&](HWND dialog) {
            // The name dialog opens inside the click on Add, so its responder has to exist before
            // the click and outlive it.
            CDialogResponder names;
            AnswerName(names, c.typed);
            ClickNow(dialog, IDC_RESTRICTION_ADD);
            EXPECT_EQ(names.UnusedRules(), 0);
            EXPECT_EQ(ChosenComboLine(dialog, IDC_RESTRICTION_PATTERN), c.message ? "(なし)" : c.typed);
            EXPECT_EQ(IsShown(dialog, IDC_RESTRICTION_METHOD), c.message == 0);
            if (!c.message) {
                // A new pattern starts with method 0 and an interval of 0 hours.
                EXPECT_EQ(Selected(dialog, IDC_RESTRICTION_METHOD), 0);
                EXPECT_EQ(ControlText(dialog, IDC_RESTRICTION_INTERVAL), "0");
            }
        });
        const std::vector<UINT> expectedIds = c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{};
        EXPECT_EQ(MessageIds(boxes), expectedIds);
        EXPECT_EQ(back, c.message ? "(なし)" : c.typed);
        // A new name goes to the end of the list; a refused one leaves the list as it was.
        const std::vector<std::string> expectedNames =
            c.message ? std::vector<std::string>{"Night"} : std::vector<std::string>{"Night", "night"};
        EXPECT_EQ(Names(), expectedNames);
    }
}

TEST_F(RestrictionDialogTest, RenamingChecksTheOwnNameTooAndKeepsThePosition)
{
    for (const char* name : {"A", "B", "C"})
        AddPattern(name);
    CMessageBoxResponder boxes;
    // Just the first of the three renamings brings this message: the check does not leave out the
    // pattern being renamed, so "B" to "B" counts as used.
    boxes.OnMessage(IDS_10117, IDOK);
    const std::string back = Run("B", [&](HWND dialog) {
        std::string shown;
        {
            // Each renaming has a responder in its own block, so that an answer is gone before the
            // next one is set up.
            CDialogResponder names;
            AnswerName(names, "B", &shown);
            ClickNow(dialog, IDC_RESTRICTION_RENAME);
        }
        EXPECT_EQ(shown, "B");
        {
            CDialogResponder names;
            // Cancelling keeps the old name and asks nothing.
            AnswerName(names, nullptr);
            ClickNow(dialog, IDC_RESTRICTION_RENAME);
        }
        {
            CDialogResponder names;
            AnswerName(names, "Beta");
            ClickNow(dialog, IDC_RESTRICTION_RENAME);
        }
        EXPECT_EQ(Selected(dialog, IDC_RESTRICTION_PATTERN), 2);
        EXPECT_EQ(ChosenComboLine(dialog, IDC_RESTRICTION_PATTERN), "Beta");
    });
    EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{IDS_10117});
    EXPECT_EQ(back, "Beta");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Beta", "C"}));
}

TEST_F(RestrictionDialogTest, DeletingAsksAndSelectsTheSamePositionOrNone)
{
    struct Case {
        const char* shown;
        int answer;
        std::vector<std::string> left;
        std::string back;
    } cases[] = {
        {"B", IDNO, {"A", "B", "C"}, "B"},
        {"B", IDYES, {"A", "C"}, "C"},
        {"C", IDYES, {"A", "B"}, "(なし)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " " + std::to_string(c.answer));
        m_app.m_pRestrictionList->DeleteAll();
        for (const char* name : {"A", "B", "C"})
            AddPattern(name);
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10118, c.answer);
        const std::string back = Run(c.shown, [](HWND dialog) { ClickNow(dialog, IDC_RESTRICTION_DELETE); });
        EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{IDS_10118});
        EXPECT_EQ(Names(), c.left);
        EXPECT_EQ(back, c.back);
    }
}

TEST_F(RestrictionDialogTest, DeletingTheOnlyPatternLeavesNone)
{
    AddPattern("Only");
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10118, IDYES);
    const std::string back = Run("Only", [](HWND dialog) {
        ClickNow(dialog, IDC_RESTRICTION_DELETE);
        EXPECT_EQ(ChosenComboLine(dialog, IDC_RESTRICTION_PATTERN), "(なし)");
        EXPECT_FALSE(IsShown(dialog, IDC_RESTRICTION_METHOD));
        ClickNow(dialog, IDC_RESTRICTION_DELETE); // nothing to delete: no question
    });
    // Two clicks on Delete but one question, since the second click found the none line.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(back, "(なし)");
    EXPECT_TRUE(Names().empty());
}

TEST_F(RestrictionDialogTest, TheIntervalsLeadingDigitsAreStoredAndNeverWrap)
{
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "-5" gives
    // 0. Values beyond a short stop at 32767; 32768 would otherwise turn into -32768.
    struct Case {
        const char* typed;
        short stored;
    } cases[] = {{"12", 12}, {"12abc", 12}, {"", 0}, {"-5", 0}, {"32767", 32767}, {"32768", 32767},
                 {"99999999999", 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The parser is tried directly first, then the same text goes through the edit control, so
        // a failure shows which of the two is at fault.
        EXPECT_EQ(CRestrictionDialog::ParseInterval(c.typed), c.stored);
        m_app.m_pRestrictionList->DeleteAll();
        CRestrictionData* pattern = AddPattern("Night");
        Run("Night", [&](HWND dialog) { TypeInto(dialog, IDC_RESTRICTION_INTERVAL, c.typed); });
        EXPECT_EQ(pattern->m_nIntervalHours, c.stored);
    }
}

TEST_F(RestrictionDialogTest, AHiddenWeekGridKeepsItsCellsAcrossMethodChanges)
{
    CRestrictionData* pattern = AddPattern("Night");
    Run("Night", [](HWND dialog) {
        ClickWeek(dialog, 5, 2); // Wednesday 5:00
        Choose(dialog, IDC_RESTRICTION_METHOD, 1);
        EXPECT_FALSE(IsShown(dialog, IDC_RESTRICTION_WEEK));
        // The week grid is hidden at this point, and the cell clicked before must survive until
        // method 0 shows it again.
        ClickDate(dialog, 10);
        Choose(dialog, IDC_RESTRICTION_METHOD, 0);
        EXPECT_TRUE(IsShown(dialog, IDC_RESTRICTION_WEEK));
        EXPECT_FALSE(IsShown(dialog, IDC_RESTRICTION_DATE));
    });
    BYTE grid[CWeekRestrictionData::kGridCells] = {};
    // With FALSE the copy goes the other way, from m_week into the grid.
    pattern->m_week.SetFromGrid(grid, FALSE);
    // A row holds 24 hours, so Wednesday 5:00 is cell 2 * 24 + 5 = 53, and no other cell may be
    // set.
    for (int cell = 0; cell < CWeekRestrictionData::kGridCells; ++cell)
        EXPECT_EQ(grid[cell], cell == 2 * 24 + 5 ? 1 : 0) << cell;
    // Day 1 is bit 0, so day 10 is bit 9.
    EXPECT_EQ(pattern->m_date.m_dwMask, 1u << 9);
    EXPECT_EQ(pattern->m_nMethod, 0);
}

TEST_F(RestrictionDialogTest, GridEditsReachRestrictDatByteForByte)
{
    const std::string back = Run("", [](HWND dialog) {
        CDialogResponder names;
        AnswerName(names, "Night");
        ClickNow(dialog, IDC_RESTRICTION_ADD);
        Choose(dialog, IDC_RESTRICTION_METHOD, 2);
        ClickWeek(dialog, 0, 0);  // Monday 0:00
        ClickWeek(dialog, 23, 6); // Sunday 23:00
        ClickDate(dialog, 1);
        ClickDate(dialog, 31);
        TypeInto(dialog, IDC_RESTRICTION_INTERVAL, "48");
    });
    EXPECT_EQ(back, "Night");
    // TRUE saves and FALSE loads.
    ASSERT_TRUE(m_app.m_pRestrictionList->LoadSave(TRUE));
    // The week takes 21 bytes, one bit an hour, low bit first, and starts with Sunday although the
    // grid starts with Monday. Sunday 23:00 is bit 23, the 80 in the third byte; Monday 0:00 is
    // bit 24, the 01 in the fourth. In the date mask day 1 is bit 0 and day 31 is bit 30, together
    // 0x40000001.
    const Bytes expected = W(1) + NewClass("CRestrictionData") + W(1) + Str("Night") + W(2) + W(48) + W(0) +
                           Hex("00 00 80 01 00000000 00000000 00000000 00000000 00") + W(0) + D(0x40000001);
    const std::string written = m_folder.Read("RESTRICT.DAT");
    EXPECT_EQ(FirstDifference(Bytes(written.begin(), written.end()), expected), "equal");
    // Loading into a fresh list and saving again must give the same bytes, which shows that
    // loading drops nothing.
    CRestrictionList again;
    ASSERT_TRUE(again.LoadSave(FALSE));
    ASSERT_TRUE(again.LoadSave(TRUE));
    EXPECT_EQ(m_folder.Read("RESTRICT.DAT"), written);
}

TEST_F(RestrictionDialogTest, EnterDoesNotCloseAndEscapeGivesTheShownPattern)
{
    AddPattern("Night");
    CDialogResponder dialogs;
    // Run is not used here because it closes with a click on Cancel, and this test needs the
    // Escape key to do it.
    dialogs.OnHelpId(IDD_RESTRICTION, [](HWND dialog) {
        // The keys go to the focused control, so the focus is placed before Enter is pressed.
        SetFocus(GetDlgItem(dialog, IDC_RESTRICTION_PATTERN));
        PressKey(VK_RETURN);
        PumpPending();
        EXPECT_TRUE(IsWindowVisible(dialog));
        Choose(dialog, IDC_RESTRICTION_PATTERN, 1);
        PressKey(VK_ESCAPE);
        PumpPending();
    });
    CRestrictionDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_strPatternName, "Night");
}

TEST(RestrictNameDlgTest, ReturnsWhateverWasTyped)
{
    // The clock is put in place before the application is built and, by the order of declaration,
    // taken away after it is destroyed.
    CManualClock clock{1000};
    CScopedClock scoped{clock};
    CQuilvexApp app;
    CLoopClockDriver driver{60000};
    // This dialog refuses nothing, not even "" or "(なし)"; the checks belong to the restriction
    // dialog that opens it.
    for (const char* typed : {"", "(なし)", "Weekend"}) {
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_RESTRICT_NAME, [typed](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, IDC_RESTRICT_NAME_EDIT), "Old");
            EnterText(dialog, IDC_RESTRICT_NAME_EDIT, typed);
            ClickNow(dialog, IDOK);
        });
        CRestrictNameDlg name;
        name.m_strName = "Old";
        EXPECT_EQ(name.DoModal(), IDOK);
        EXPECT_EQ(name.m_strName, typed);
    }
    DiscardPendingMessages();
}

} // namespace

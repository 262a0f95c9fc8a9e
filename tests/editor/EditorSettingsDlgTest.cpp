// Dialog 133 driven as a person would: keys chosen by list row and check boxes, commands assigned,
// moved and removed in the application's bindings themselves, and the settings accepted on every
// way of closing once they pass their checks.
#include "editor/EditorSettingsDlg.h"

#include "editor/VobiKeyCustomizeList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"

namespace {

// Ids of the controls in the dialog. kKeys, kBindings, kAssigned and kCommands are list boxes,
// kTab is a combo box, and kName is the static text that shows the chosen key with its modifiers.
constexpr int kKeys = 842;
constexpr int kShiftBox = 1002;
constexpr int kCtrlBox = 1003;
constexpr int kAltBox = 1004;
constexpr int kBindings = 1005;
constexpr int kName = 1015;
constexpr int kAssigned = 1006;
constexpr int kUp = 151;
constexpr int kDown = 152;
constexpr int kDelete = 379;
constexpr int kDeleteAll = 1010;
constexpr int kCommands = 1011;
constexpr int kAssign = 847;
constexpr int kColumns = 596;
constexpr int kMargin = 597;
constexpr int kTab = 1219;
constexpr int kNotAtBegin = 603;
constexpr int kNotAtEnd = 604;
constexpr int kNewline = 1218;
constexpr int kHankaku = 1217;
constexpr int kStatusBar = 1220;

// Rows of the key list and the command list.
constexpr int kRowOfA = 15 + 10; // after the 15 named keys and the digits
constexpr int kRowOfLeft = 9;    // BackSpace Tab Enter Esc (ｽﾍﾟｰｽ) PageUp PageDown End Home ←
// Counted from the rows before it: A to Z take 25 to 50, the ten Num digits 51 to 60, the five Num
// signs 61 to 65, and F1 to F12 the rows 66 to 77.
constexpr int kRowOfF12 = 77;
constexpr int kTextStart = 18; // ﾃｷｽﾄ頭へ
constexpr int kSelecting = 2;  // 選択しながら･･･
constexpr int kUndo = 30;      // ｱﾝﾄﾞｩ

// LB_ERR is negative, so a list without a selection gives an empty string. The step table uses ""
// in that sense for "no row selected".
std::string SelectedLine(HWND dialog, int id)
{
    const int row = ListBoxSelection(dialog, id);
    return row < 0 ? std::string() : ListBoxLines(dialog, id)[size_t(row)];
}

// The list scrolled to the line, then a click on it; twice for a double click.
void ClickLine(HWND dialog, int id, int line, int clicks = 1)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessage(list, LB_SETTOPINDEX, WPARAM(line), 0);
    const int top = int(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    for (int i = 0; i < clicks; ++i)
        Click(list, POINT{5, (line - top) * height + height / 2});
    PumpPending();
}

// Clicks the first row whose whole text matches. The ASSERT leaves just this helper when the text
// is missing: the calling script goes on, with the failure already recorded.
void ClickLineText(HWND dialog, int id, const std::string& text)
{
    const std::vector<std::string> lines = ListBoxLines(dialog, id);
    const auto found = std::find(lines.begin(), lines.end(), text);
    ASSERT_NE(found, lines.end()) << text;
    ClickLine(dialog, id, int(found - lines.begin()));
}

// The enabled state of the five push buttons, compared as one value. The tests fill it by
// position, so the order up, down, delete, delete all, assign must stay the same here, in
// ButtonStates and in the expected braces.
struct Buttons {
    bool up, down, del, deleteAll, assign;
    bool operator==(const Buttons&) const = default;
};

// GoogleTest prints a failed comparison through this operator, so that a mismatch names the
// buttons instead of dumping bytes.
std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    return out << "up " << b.up << " down " << b.down << " delete " << b.del << " delete all " << b.deleteAll
               << " assign " << b.assign;
}

Buttons ButtonStates(HWND dialog)
{
    auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
    return {enabled(kUp), enabled(kDown), enabled(kDelete), enabled(kDeleteAll), enabled(kAssign)};
}

// Builds the expected rows with the dialog's own lookup, so comparisons against it check which
// commands are listed and in what order. Literal texts for some names are checked in
// EditorSettingsNames.
std::vector<std::string> Names(std::initializer_list<WORD> commands)
{
    std::vector<std::string> names;
    for (WORD command : commands)
        names.emplace_back(CEditorSettingsDlg::GetCommandName(command).GetString());
    return names;
}

// A missing binding and a binding without commands both come back empty, so a test that must tell
// them apart also has to check the pointer from Find.
std::vector<WORD> CommandsOf(const CVobiKeyCustomizeData* binding)
{
    if (!binding)
        return {};
    const WORD* data = binding->m_Commands.GetData();
    return std::vector<WORD>(data, data + binding->m_Commands.GetSize());
}

class EditorSettingsDlgTest : public AppDialogTest {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from the default bindings,
    // 37 of them, whatever an earlier test assigned or deleted.
    EditorSettingsDlgTest() { m_keys.SetDefaults(); }

    // The dialog with the application's default settings.
    int Run(CEditorSettingsDlg& dialog)
    {
        // 72 + 2 = 74 columns stays within the limit of 78 on the sum, so a test that leaves both
        // fields alone can close the dialog without a message box.
        dialog.m_nColumns = 72;
        dialog.m_nExtraColumns = 2;
        dialog.m_nTab = 2;
        dialog.m_strBadForBegin = "、。";
        dialog.m_strBadForEnd = "「";
        // DoModal returns when the dialog has closed. The script that drives it must therefore be
        // registered in m_dialogs before this call, and must itself end by closing the dialog.
        return int(dialog.DoModal());
    }

    // The dialog gets a pointer to this list and edits it in place: the tests see changes here
    // while the dialog is still open, not just after it closes.
    CVobiKeyCustomizeList m_keys;
    CMessageBoxResponder m_boxes; // a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(EditorSettingsDlgTest, OpensWithTheKeysTheCommandsAndTheBindingsSortedByKey)
{
    m_dialogs.OnHelpId(CEditorSettingsDlg::IDD, [&](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "内蔵エディタ設定");
        const std::vector<std::string> keys = ListBoxLines(dialog, kKeys);
        ASSERT_EQ(keys.size(), 78u);
        // Sixteen rows, one more than the named keys, so that the "0" at the end proves the digits
        // start at row 15.
        const std::vector<std::string> firstKeys(keys.begin(), keys.begin() + 16);
        EXPECT_EQ(firstKeys, (std::vector<std::string>{"BackSpace", "Tab", "Enter", "Esc", "(ｽﾍﾟｰｽ)",
                                                       "PageUp", "PageDown", "End", "Home", "←", "↑", "→",
                                                       "↓", "Insert", "Delete", "0"}));
        EXPECT_EQ(keys[kRowOfA], "A");
        // 25 rows before A plus 26 letters put the first key of the number pad at row 51.
        EXPECT_EQ(keys[51], "Num 0");
        EXPECT_EQ(keys[60], "Num 9");
        EXPECT_EQ(std::vector<std::string>(keys.begin() + 61, keys.begin() + 66),
                  (std::vector<std::string>{"Num *", "Num +", "Num -", "Num .", "Num /"}));
        EXPECT_EQ(keys[66], "F1");
        EXPECT_EQ(keys[kRowOfF12], "F12");
        const std::vector<std::string> commands = ListBoxLines(dialog, kCommands);
        ASSERT_EQ(commands.size(), 41u);
        EXPECT_EQ(commands.front(), "何もしない");
        EXPECT_EQ(commands[kTextStart], "ﾃｷｽﾄ頭へ");
        EXPECT_EQ(commands[kSelecting], "選択しながら･･･");
        EXPECT_EQ(commands.back(), "添付ﾌｧｲﾙ");
        const std::vector<std::string> bindings = ListBoxLines(dialog, kBindings);
        ASSERT_EQ(bindings.size(), 37u);
        // Rows go by key code, then by modifier byte: BackSpace is 0x08 with modifiers 0x00, 0x04
        // (Alt) and 0x10 (Shift), followed by Esc at 0x1B and PageUp at 0x21.
        EXPECT_EQ(
            std::vector<std::string>(bindings.begin(), bindings.begin() + 5),
            (std::vector<std::string>{"BackSpace", "Alt+BackSpace", "Shift+BackSpace", "Esc", "PageUp"}));
        EXPECT_EQ(std::vector<std::string>(bindings.end() - 4, bindings.end()),
                  (std::vector<std::string>{"Ctrl+V", "Ctrl+X", "Ctrl+Y", "Ctrl+Z"}));
        // Nothing is preselected, which is why the name is empty, no commands are listed and all
        // five buttons are disabled below.
        EXPECT_EQ(ListBoxSelection(dialog, kBindings), LB_ERR);
        EXPECT_EQ(ListBoxSelection(dialog, kKeys), LB_ERR);
        EXPECT_EQ(ControlText(dialog, kName), "");
        EXPECT_TRUE(ListBoxLines(dialog, kAssigned).empty());
        EXPECT_EQ(ButtonStates(dialog), (Buttons{false, false, false, false, false}));
        EXPECT_FALSE(IsShown(dialog, 1017));
        EXPECT_EQ(ControlText(dialog, kColumns), "72");
        EXPECT_EQ(ControlText(dialog, kMargin), "2");
        // m_nTab is the row of the combo box and not a width: the 2 set by Run selects the row
        // reading 8 columns.
        EXPECT_EQ(ControlText(dialog, kTab), "8ｶﾗﾑ");
        EXPECT_EQ(ControlText(dialog, kNotAtBegin), "、。");
        EXPECT_EQ(ControlText(dialog, kNotAtEnd), "「");
        EXPECT_TRUE(Checked(dialog, kNewline));
        EXPECT_FALSE(Checked(dialog, kHankaku));
        EXPECT_TRUE(Checked(dialog, kStatusBar));
        EXPECT_EQ(ControlText(dialog, IDCANCEL), "閉じる");
        // The button carries the id IDCANCEL, yet closing with it accepts the settings, so Run is
        // expected to return IDOK.
        ClickNow(dialog, IDCANCEL);
    });
    CEditorSettingsDlg dialog(&m_keys);
    EXPECT_EQ(Run(dialog), IDOK);
    // The checks above sit in a callback. A rule left unused would mean that the callback never
    // ran and its checks were silently skipped.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

// One person's session on Ctrl+A, step by step: what the dialog shows and what the application's
// bindings hold after each step.
TEST_F(EditorSettingsDlgTest, BindsMovesAndRemovesCommandsInTheApplicationsBindings)
{
    // One action and the full state expected after it. The steps share one open dialog and one key
    // list, so each starts from what the previous one left and they cannot be reordered or run
    // alone.
    struct Step {
        const char* name;
        std::function<void(HWND)> act;
        std::vector<WORD> bound; // Ctrl+A's commands in the list; empty: no binding
        std::string shownName;   // static 1015
        std::vector<std::string> assigned;
        std::string bindingRow; // selected in list 1005
        Buttons buttons;
    };
    const Step steps[] = {
        {"choose A",
         [](HWND d) { ClickLine(d, kKeys, kRowOfA); },
         {},
         "A",
         {},
         "",
         {false, false, false, false, false}},
        {"check Ctrl",
         [](HWND d) { ClickNow(d, kCtrlBox); },
         {},
         "Ctrl+A",
         {},
         "",
         {false, false, false, false, false}},
        {"choose a command",
         [](HWND d) { ClickLine(d, kCommands, kTextStart); },
         {},
         "Ctrl+A",
         {},
         "",
         {false, false, false, false, true}},
        {"assign it",
         [](HWND d) { ClickNow(d, kAssign); },
         {450},
         "Ctrl+A",
         Names({450}),
         "Ctrl+A",
         {false, false, true, true, true}},
        {"double-click another",
         [](HWND d) { ClickLine(d, kCommands, kSelecting, 2); },
         {450, 90},
         "Ctrl+A",
         Names({450, 90}),
         "Ctrl+A",
         {true, false, true, true, true}},
        {"up",
         [](HWND d) { ClickNow(d, kUp); },
         {90, 450},
         "Ctrl+A",
         Names({90, 450}),
         "Ctrl+A",
         {false, true, true, true, true}},
        {"down",
         [](HWND d) { ClickNow(d, kDown); },
         {450, 90},
         "Ctrl+A",
         Names({450, 90}),
         "Ctrl+A",
         {true, false, true, true, true}},
        {"another key and back by its row",
         [](HWND d) {
             // Leaving the binding and coming back by its row drops the selection in the assigned
             // list. Up, down and delete are then disabled, while delete all and assign stay
             // enabled.
             ClickLineText(d, kBindings, "Shift+←");
             ClickLineText(d, kBindings, "Ctrl+A");
         },
         {450, 90},
         "Ctrl+A",
         Names({450, 90}),
         "Ctrl+A",
         {false, false, false, true, true}},
        {"choose the first command",
         [](HWND d) { ClickLine(d, kAssigned, 0); },
         {450, 90},
         "Ctrl+A",
         Names({450, 90}),
         "Ctrl+A",
         {false, true, true, true, true}},
        {"delete it",
         [](HWND d) { ClickNow(d, kDelete); },
         {90},
         "Ctrl+A",
         Names({90}),
         "Ctrl+A",
         {false, false, false, true, true}},
        {"choose and delete the last",
         [](HWND d) {
             // The previous delete left no assigned row selected, so the remaining command has to
             // be clicked before delete is enabled. Removing the last command removes the binding
             // and its row too, but the key stays chosen and its name stays shown.
             ClickLine(d, kAssigned, 0);
             ClickNow(d, kDelete);
         },
         {},
         "Ctrl+A",
         {},
         "",
         {false, false, false, false, true}},
        {"assign again, then delete all",
         [](HWND d) {
             // The command row picked by the earlier double click has not been changed since, so
             // assign works at once and creates the binding again. Just the state after delete all
             // is checked, not what the second assign added.
             ClickNow(d, kAssign);
             ClickNow(d, kAssign);
             ClickNow(d, kDeleteAll);
         },
         {},
         "Ctrl+A",
         {},
         "",
         {false, false, false, false, true}},
    };
    m_dialogs.OnHelpId(CEditorSettingsDlg::IDD, [&](HWND dialog) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act(dialog);
            // 0x08 is the Ctrl modifier and 0x41 the key code of A.
            EXPECT_EQ(CommandsOf(m_keys.Find(0x08, 0x41)), step.bound);
            // CommandsOf gives an empty vector for a null binding and for an empty one. This line
            // makes sure that a binding without commands is really gone from the list.
            EXPECT_EQ(m_keys.Find(0x08, 0x41) != nullptr, !step.bound.empty());
            EXPECT_EQ(ControlText(dialog, kName), step.shownName);
            EXPECT_EQ(ListBoxLines(dialog, kAssigned), step.assigned);
            EXPECT_EQ(SelectedLine(dialog, kBindings), step.bindingRow);
            EXPECT_EQ(int(ListBoxLines(dialog, kBindings).size()), m_keys.GetCount());
            EXPECT_EQ(ButtonStates(dialog), step.buttons);
            // A step can disable the very button it clicked, as "up" does once the command reaches
            // the first row. Focus left on a disabled control would make the keyboard dead, so it
            // has to have moved on.
            const HWND focus = GetFocus();
            EXPECT_TRUE(focus && IsWindowEnabled(focus)) << "the keyboard stays on a usable control";
        }
        ClickNow(dialog, IDCANCEL);
    });
    CEditorSettingsDlg dialog(&m_keys);
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(m_keys.GetCount(), 37) << "only the built-in bindings are left";
}

TEST_F(EditorSettingsDlgTest, ChoosingABindingShowsItsKeyAndModifiersAndABoundKeyShowsItsRow)
{
    m_dialogs.OnHelpId(CEditorSettingsDlg::IDD, [&](HWND dialog) {
        ClickLineText(dialog, kBindings, "Shift+Ctrl+End");
        EXPECT_EQ(SelectedLine(dialog, kKeys), "End");
        EXPECT_TRUE(Checked(dialog, kShiftBox));
        EXPECT_TRUE(Checked(dialog, kCtrlBox));
        EXPECT_FALSE(Checked(dialog, kAltBox));
        EXPECT_EQ(ControlText(dialog, kName), "Shift+Ctrl+End");
        EXPECT_EQ(ListBoxLines(dialog, kAssigned), Names({90, 460}));

        // Clears Shift. The key and boxes now spell a binding that exists, so the selection in the
        // binding list follows to its row.
        ClickNow(dialog, kShiftBox); // Ctrl+End
        EXPECT_EQ(SelectedLine(dialog, kBindings), "Ctrl+End");
        EXPECT_EQ(ListBoxLines(dialog, kAssigned), Names({460}));
        ClickNow(dialog, kAltBox); // Ctrl+Alt+End: nothing bound
        EXPECT_EQ(ControlText(dialog, kName), "Ctrl+Alt+End");
        EXPECT_EQ(SelectedLine(dialog, kBindings), "");
        EXPECT_TRUE(ListBoxLines(dialog, kAssigned).empty());

        // A binding added at the end of the list takes its row in key order.
        ClickLine(dialog, kKeys, kRowOfF12);
        // Ctrl and Alt are still checked from Ctrl+Alt+End, since choosing another key leaves the
        // boxes alone. These two clicks clear them.
        ClickNow(dialog, kCtrlBox);
        ClickNow(dialog, kAltBox); // F12, no modifiers
        ClickLine(dialog, kCommands, kUndo);
        ClickNow(dialog, kAssign);
        // F12 has key code 0x7B, above Z at 0x5A, so its row comes last in key order.
        EXPECT_EQ(ListBoxLines(dialog, kBindings).back(), "F12");
        EXPECT_EQ(SelectedLine(dialog, kBindings), "F12");
        ClickNow(dialog, IDCANCEL);
    });
    CEditorSettingsDlg dialog(&m_keys);
    EXPECT_EQ(Run(dialog), IDOK);
    // 10200 is the command behind row kUndo, and modifier byte 0 means the plain key.
    EXPECT_EQ(CommandsOf(m_keys.Find(0, 0x7B)), std::vector<WORD>{10200});
    EXPECT_EQ(m_keys.GetTail(), m_keys.Find(0, 0x7B)) << "appended to the application's list";
}

TEST_F(EditorSettingsDlgTest, ClosesOnlyWithSettingsThatPassTheirChecks)
{
    // The cases sit on both sides of each limit: columns 32 to 78, margin 0 to 8, and a sum of at
    // most 78. So 70 + 8 = 78 closes, while 77 + 2 = 79 is refused although both numbers are in
    // range.
    const struct {
        const char* columns;
        const char* margin;
        UINT messageId; // the box shown, 0 when the dialog closes
        // Range errors are recognised by help id and the sum error by message id. With both at 0
        // no box is expected and the dialog closes at the first try.
        UINT helpId;
    } cases[] = {
        {"78", "0", 0, 0},
        {"32", "8", 0, 0},
        {"70", "8", 0, 0},
        {"77", "2", IDS_10391, 0},
        {"78", "1", IDS_10391, 0},
        {"31", "0", 0, AFX_IDP_PARSE_INT_RANGE},
        {"79", "0", 0, AFX_IDP_PARSE_INT_RANGE},
        {"72", "9", 0, AFX_IDP_PARSE_INT_RANGE},
        {"72", "-1", 0, AFX_IDP_PARSE_INT_RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.columns) + " + " + c.margin);
        // New for each case, so that the count of boxes shown below belongs to this case alone.
        CMessageBoxResponder boxes;
        if (c.messageId)
            boxes.OnMessage(c.messageId, IDOK);
        if (c.helpId)
            boxes.OnHelpId(c.helpId, IDOK);
        bool stayedOpen = false;
        m_dialogs.OnHelpId(CEditorSettingsDlg::IDD, [&](HWND dialog) {
            TypeInto(dialog, kColumns, c.columns);
            TypeInto(dialog, kMargin, c.margin);
            ClickNow(dialog, IDCANCEL);
            // The dialog has accepted the values and closed, so there is nothing left to type
            // into, and stayedOpen keeps its false.
            if (!c.messageId && !c.helpId)
                return;
            // Has to be read before the second close below, which ends the dialog in the refused
            // cases as well.
            stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            // 60 + 4 = 64 passes the checks, so a refused dialog can still be closed and DoModal
            // returns.
            TypeInto(dialog, kColumns, "60");
            TypeInto(dialog, kMargin, "4");
            ClickNow(dialog, IDCANCEL);
        });
        CEditorSettingsDlg dialog(&m_keys);
        ASSERT_EQ(Run(dialog), IDOK);
        const bool refused = c.messageId || c.helpId;
        // A refused case must end with the corrected 60 and 4, which shows that the rejected input
        // was not kept.
        EXPECT_EQ(dialog.m_nColumns, refused ? 60 : std::atoi(c.columns));
        EXPECT_EQ(dialog.m_nExtraColumns, refused ? 4 : std::atoi(c.margin));
        // Exactly one box for a refusal: the second close, with the corrected values, must not
        // bring up another.
        EXPECT_EQ(boxes.Shown().size(), refused ? 1u : 0u);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(stayedOpen, refused);
    }
}

// Esc, the close box and "閉じる" all accept what the dialog shows.
TEST_F(EditorSettingsDlgTest, EveryWayOfClosingKeepsTheValuesShown)
{
    const struct {
        const char* how;
        std::function<void(HWND)> close;
    } ways[] = {
        {"閉じる", [](HWND d) { ClickNow(d, IDCANCEL); }},
        {"Esc",
         [](HWND d) {
             SetFocus(GetDlgItem(d, kKeys));
             PressKey(VK_ESCAPE);
             PumpPending();
         }},
        {"close box",
         [](HWND d) {
             SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
             PumpPending();
         }},
        {"Enter",
         [](HWND d) {
             // Enter is pressed with the focus on a check box, not on a push button. It must close
             // the dialog and leave the box as the script set it, since m_bShowNewline is checked
             // afterwards.
             SetFocus(GetDlgItem(d, kNewline));
             PressKey(VK_RETURN);
             PumpPending();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        m_dialogs.OnHelpId(CEditorSettingsDlg::IDD, [&](HWND dialog) {
            // The script changes each setting away from its starting value, so one that is not
            // carried back to the dialog object on closing shows up in the checks after Run.
            TypeInto(dialog, kColumns, "40");
            TypeInto(dialog, kMargin, "0");
            SendDlgItemMessage(dialog, kTab, CB_SETCURSEL, 0, 0);
            SetFocus(GetDlgItem(dialog, kNotAtBegin));
            // Selects the whole text, so that the typed character replaces "、。" instead of being
            // added to it.
            SendDlgItemMessage(dialog, kNotAtBegin, EM_SETSEL, 0, -1);
            TypeChars("。"); // through the input method
            PumpPending();
            TypeInto(dialog, kNotAtEnd, "");
            // Each click flips a box from its opening state: newline marks on to off, the hankaku
            // check off to on, the status bar on to off.
            ClickNow(dialog, kNewline);
            ClickNow(dialog, kHankaku);
            ClickNow(dialog, kStatusBar);
            way.close(dialog);
        });
        CEditorSettingsDlg dialog(&m_keys);
        ASSERT_EQ(Run(dialog), IDOK);
        EXPECT_EQ(dialog.m_nColumns, 40);
        EXPECT_EQ(dialog.m_nExtraColumns, 0);
        EXPECT_EQ(dialog.m_nTab, 0);
        EXPECT_EQ(std::string(dialog.m_strBadForBegin), "。");
        EXPECT_EQ(std::string(dialog.m_strBadForEnd), "");
        EXPECT_FALSE(dialog.m_bShowNewline);
        EXPECT_TRUE(dialog.m_bCheckHankakuKana);
        EXPECT_FALSE(dialog.m_bShowStatusBar);
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    }
}

TEST(EditorSettingsNames, BindingNamesPutTheModifiersInFrontInTheirOrder)
{
    // The modifier bits are 0x10 Shift, 0x08 Ctrl and 0x04 Alt, so 0x1C gives "Shift+Ctrl+Alt+".
    // Codes 0x2F, 0x40 and 0x6C have no name: alone they give an empty string, and with Ctrl just
    // the prefix "Ctrl+" is left.
    const struct {
        BYTE modifiers, key;
        const char* name;
    } cases[] = {
        {0x00, 0x08, "BackSpace"},
        {0x1C, 0x41, "Shift+Ctrl+Alt+A"},
        {0x14, 0x7B, "Shift+Alt+F12"},
        {0x08, 0x6F, "Ctrl+Num /"},
        {0x00, 0x69, "Num 9"},
        {0x00, 0x20, "(ｽﾍﾟｰｽ)"},
        {0x10, 0x0D, "Shift+Enter"},
        {0x00, 0x6C, ""},
        {0x08, 0x2F, "Ctrl+"},
        {0x00, 0x70, "F1"},
        {0x00, 0x30, "0"},
        {0x00, 0x40, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CEditorSettingsDlg::GetBindingName(c.modifiers, c.key)), c.name)
            << int(c.modifiers) << " " << int(c.key);
    EXPECT_EQ(std::string(CEditorSettingsDlg::GetCommandName(10040)), "ファイル貼り付け");
    EXPECT_EQ(std::string(CEditorSettingsDlg::GetCommandName(10330)), "自動整形ON/OFF");
    EXPECT_EQ(std::string(CEditorSettingsDlg::GetCommandName(11)), "???");
    EXPECT_EQ(std::string(CEditorSettingsDlg::GetCommandName(0)), "???");
}

// Dialog 261 driven as a person would: keys chosen in the key list, actions assigned, moved and
// removed, and the map changed in place at every step.
#include "browser/OneKeyBrowseDlg.h"

#include "browser/OneKeyData.h"
#include "tests/app/AppDialogTestSupport.h"

namespace {

// Opens the real modal dialog on a COneKeyData map and works it through its child controls. A test
// registers a callback for the dialog's id before DoModal, because that call does not return until
// the callback has closed the dialog. Inside the callback, clicks alter the dialog and the map,
// and the list lines, selections, button states and map contents are compared. The UnusedRules
// check afterwards shows that the callback was used. The key line functions are tested without a
// window.
constexpr int kKeys = 842;
constexpr int kAssigned = 845;
constexpr int kActions = 846;
constexpr int kUp = 151;
constexpr int kDown = 152;
constexpr int kDelete = 137;
constexpr int kDeleteAll = 841;
constexpr int kAssign = 847;
// The key list starts at the space and leaves nothing out before the lower-case letters, so up to
// there a key's line is its code minus that of the space: 65 - 32 = 33 for A.
constexpr int kLineOfA = 'A' - ' ';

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

// The enabled state of the five buttons, compared as a whole so that one expectation covers them
// all.
struct Buttons {
    bool up, down, del, deleteAll, assign;
    bool operator==(const Buttons&) const = default;
};

// Lets a failed expectation print the states by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    return out << "up " << b.up << " down " << b.down << " delete " << b.del << " delete all " << b.deleteAll
               << " assign " << b.assign;
}

Buttons ButtonStates(HWND dialog)
{
    // A control that does not exist counts as disabled, since IsWindowEnabled returns FALSE for a
    // null window.
    auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; };
    // The values are matched to the fields by position, so this order must follow the declaration
    // in Buttons.
    return {enabled(kUp), enabled(kDown), enabled(kDelete), enabled(kDeleteAll), enabled(kAssign)};
}

std::vector<WORD> ActionsOf(COneKeyData& map, char key)
{
    std::vector<WORD> actions;
    // Going through BYTE keeps a char above 127 from being sign-extended into a huge key number
    // where char is signed.
    const CWordArray* array = map.GetActions(UINT(BYTE(key)));
    for (int i = 0; i < array->GetSize(); ++i)
        actions.push_back(array->GetAt(i));
    return actions;
}

// Expected list lines are taken from the map's own name table, so the tests compare which actions
// are listed and not their wording.
std::vector<std::string> Names(std::initializer_list<int> actions)
{
    std::vector<std::string> names;
    for (int action : actions)
        names.emplace_back(std::string(COneKeyData::GetActionName(action)));
    return names;
}

// The keyboard stays with the dialog, never on a control that cannot take it.
bool FocusIsUsable(HWND dialog)
{
    HWND focus = GetFocus();
    // A button that disables itself when clicked, such as up once the action is first, would keep
    // the focus and leave the keyboard dead. A null focus fails as well.
    return focus && (focus == dialog || IsChild(dialog, focus)) && IsWindowEnabled(focus);
}

class OneKeyBrowseDlgTest : public AppDialogTest {
protected:
    // The dialog works on this object through its address, so a test can read the map while the
    // dialog is still open.
    COneKeyData m_map;
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(OneKeyBrowseDlgTest, ListsEveryKeyWithoutLowerCaseLettersMarkingTheAssignedOnes)
{
    m_map.SetDefaults();
    m_dialogs.OnHelpId(COneKeyBrowseDlg::IDD, [&](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "OneKey ブラウズ");
        const std::vector<std::string> keys = ListBoxLines(dialog, kKeys);
        ASSERT_EQ(keys.size(), size_t(COneKeyBrowseDlg::kKeyLineCount));
        std::vector<std::string> expected;
        // 95 codes less 26 lower-case letters leave 69 lines.
        for (int ch = 0x20; ch <= 0x7E; ++ch) {
            if (ch >= 'a' && ch <= 'z')
                continue;
            std::string line = ch == ' ' ? "(ｽﾍﾟｰｽ)" : std::string(1, char(ch));
            // The keys that have an action after SetDefaults carry a star; the space at the front
            // of this string is one of them.
            if (std::string(" NPUD482").find(char(ch)) != std::string::npos)
                line += "*";
            expected.push_back(line);
        }
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(ListBoxSelection(dialog, kKeys), 0);
        // The space is selected on opening, so its single default action, number 0, is already
        // listed.
        EXPECT_EQ(ListBoxLines(dialog, kAssigned), Names({0}));
        EXPECT_EQ(ListBoxSelection(dialog, kAssigned), LB_ERR);
        std::vector<std::string> all;
        for (int action = 0; action < COneKeyData::kActionCount; ++action)
            all.emplace_back(std::string(COneKeyData::GetActionName(action)));
        EXPECT_EQ(ListBoxLines(dialog, kActions), all);
        // Delete all needs only an action on the key. Up, down and delete wait for a selection
        // among the assigned actions, and assign waits for one in the action list.
        EXPECT_EQ(ButtonStates(dialog), (Buttons{false, false, false, true, false}));
        EXPECT_EQ(ControlText(dialog, IDCANCEL), "閉じる");
        // There is no OK button: changes go straight into the map, so closing has nothing left to
        // confirm.
        EXPECT_EQ(GetDlgItem(dialog, IDOK), nullptr);
        ClickNow(dialog, IDCANCEL);
    });
    COneKeyBrowseDlg dialog(&m_map);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(OneKeyBrowseDlgTest, AssignsMovesAndRemovesTheActionsOfAKeyInTheMapItself)
{
    // One user action and the complete state expected after it. The steps build on each other, so
    // their order matters.
    struct Step {
        const char* name;
        std::function<void(HWND)> act;
        std::vector<WORD> actions; // of "A" in the map
        std::vector<std::string> assigned;
        int selected; // in the assigned list
        Buttons buttons;
    };
    const Step steps[] = {
        {"choose the key",
         [](HWND d) { ClickLine(d, kKeys, kLineOfA); },
         {},
         {},
         LB_ERR,
         {false, false, false, false, false}},
        {"choose an action",
         [](HWND d) { ClickLine(d, kActions, 3); },
         {},
         {},
         LB_ERR,
         {false, false, false, false, true}},
        {"assign it",
         [](HWND d) { ClickNow(d, kAssign); },
         {3},
         Names({3}),
         0,
         {false, false, true, true, true}},
        {"double-click another",
         [](HWND d) { ClickLine(d, kActions, 11, 2); },
         {3, 11},
         Names({3, 11}),
         1,
         {true, false, true, true, true}},
        {"up", [](HWND d) { ClickNow(d, kUp); }, {11, 3}, Names({11, 3}), 0, {false, true, true, true, true}},
        {"down",
         [](HWND d) { ClickNow(d, kDown); },
         {3, 11},
         Names({3, 11}),
         1,
         {true, false, true, true, true}},
        {"the same twice",
         [](HWND d) { ClickLine(d, kActions, 3, 2); },
         {3, 11, 3},
         Names({3, 11, 3}),
         2,
         {true, false, true, true, true}},
        {"choose the first",
         [](HWND d) { ClickLine(d, kAssigned, 0); },
         {3, 11, 3},
         Names({3, 11, 3}),
         0,
         {false, true, true, true, true}},
        {"delete it",
         [](HWND d) { ClickNow(d, kDelete); },
         {11, 3},
         Names({11, 3}),
         LB_ERR,
         {false, false, false, true, true}},
        {"delete all",
         [](HWND d) { ClickNow(d, kDeleteAll); },
         {},
         {},
         LB_ERR,
         {false, false, false, false, true}},
    };
    m_dialogs.OnHelpId(COneKeyBrowseDlg::IDD, [&](HWND dialog) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act(dialog);
            EXPECT_EQ(ActionsOf(m_map, 'A'), step.actions);
            EXPECT_EQ(ListBoxLines(dialog, kAssigned), step.assigned);
            EXPECT_EQ(ListBoxSelection(dialog, kAssigned), step.selected);
            EXPECT_EQ(ButtonStates(dialog), step.buttons);
            // Setting or clearing the star must leave the selection on the key's line.
            EXPECT_EQ(ListBoxSelection(dialog, kKeys), kLineOfA);
            EXPECT_EQ(ListBoxLines(dialog, kKeys)[kLineOfA], step.actions.empty() ? "A" : "A*");
            EXPECT_TRUE(FocusIsUsable(dialog));
        }
        ClickNow(dialog, IDCANCEL);
    });
    COneKeyBrowseDlg dialog(&m_map);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(OneKeyBrowseDlgTest, ChoosingAnotherKeyShowsItsActions)
{
    m_map.GetActions('B')->Add(12);
    m_map.GetActions('B')->Add(40); // no such action: a line without a name
    m_map.GetActions('~')->Add(26);
    m_dialogs.OnHelpId(COneKeyBrowseDlg::IDD, [&](HWND dialog) {
        // The map has no defaults here, so the space selected on opening has no actions.
        EXPECT_EQ(ListBoxLines(dialog, kAssigned), std::vector<std::string>{});
        ClickLine(dialog, kKeys, 'B' - ' ');
        EXPECT_EQ(ListBoxLines(dialog, kAssigned), (std::vector<std::string>{"ﾁｪｯｸﾏｰｸの変更", ""}));
        EXPECT_EQ(ButtonStates(dialog), (Buttons{false, false, false, true, false}));
        // The last line, ~, is number 68.
        ClickLine(dialog, kKeys, COneKeyBrowseDlg::kKeyLineCount - 1);
        EXPECT_EQ(ListBoxLines(dialog, kKeys).back(), "~*");
        EXPECT_EQ(ListBoxLines(dialog, kAssigned), std::vector<std::string>{"Who's Who"});
        ClickNow(dialog, IDCANCEL);
    });
    COneKeyBrowseDlg dialog(&m_map);
    dialog.DoModal();
    // Showing the key must not drop the action without a name: 40 is still in the map after
    // closing.
    EXPECT_EQ(ActionsOf(m_map, 'B'), (std::vector<WORD>{12, 40}));
}

TEST_F(OneKeyBrowseDlgTest, TheKeyLines)
{
    struct Case {
        int line;
        char key;
    } cases[] = {{0, ' '}, {1, '!'}, {kLineOfA, 'A'}, {64, '`'}, {65, '{'}, {68, '~'}};
    for (const Case& c : cases)
        EXPECT_EQ(COneKeyBrowseDlg::KeyOfLine(c.line), c.key) << c.line;
    // The star follows the label of the space just as it follows a plain character.
    EXPECT_EQ(COneKeyBrowseDlg::FormatKeyLine(' ', TRUE), CString("(ｽﾍﾟｰｽ)*"));
    EXPECT_EQ(COneKeyBrowseDlg::FormatKeyLine('Z', FALSE), CString("Z"));
}

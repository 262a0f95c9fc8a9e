// The standard controls driven as a person drives them: their state and the notifications their
// parent gets, in order.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/AfxControls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Makes control windows under one parent, drives them with clicks, keys and direct messages, and
// checks their state, their painting and what the parent hears. SetUp installs a message answer
// that files the parent's WM_COMMAND in m_notes and its scroll messages in m_scrolls, both as
// pairs in arrival order. Take empties m_notes, so a comparison covers just the steps since the
// last call. Clicks and keys are followed by PumpPending before their effect is read, while
// SendMessage has acted by the time it returns. Painting tests force a paint with UpdateWindow and
// read the headless backend's recording.
struct Notification {
    int id;
    UINT code;
    bool operator==(const Notification&) const = default;
};

class ControlsTest : public WindowTest {
protected:
    void SetUp() override
    {
        m_parent = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, RECT{0, 0, 600, 400});
        // The answer only listens: it returns false for whatever it sees, so the parent still
        // handles its messages in the usual way.
        SetMessageAnswer([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            // For a control's WM_COMMAND the low word of wParam is the control id and the high
            // word the notification code.
            if (hwnd == m_parent && message == WM_COMMAND)
                m_notes.push_back({LOWORD(wParam), HIWORD(wParam)});
            // A scroll message carries its request in the low word; the high word, which may hold
            // a thumb position, is not kept. The direction takes the place of the id, since these
            // messages have none in wParam.
            if (hwnd == m_parent && (message == WM_VSCROLL || message == WM_HSCROLL))
                m_scrolls.push_back({message == WM_VSCROLL ? 1 : 0, LOWORD(wParam)});
            (void)lParam;
            return false;
        });
    }

    // Makes a visible child of m_parent. The id travels in the menu parameter, which for a child
    // window holds its control id, and the rectangle's edges are turned into a width and height.
    // The default is 200 by 100 pixels; tests that count visible lines or rows depend on it. The
    // class may be a name or an ordinal, as it is handed on unread.
    HWND Make(LPCSTR className, DWORD style, int id, LPCSTR text = "", RECT rect = RECT{10, 10, 210, 110})
    {
        HWND hwnd = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, m_parent,
                                   reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
        // A function that returns a value cannot use the ASSERT macros, so a failure is reported
        // here and the null handle still goes back to the caller.
        EXPECT_NE(hwnd, nullptr) << className;
        return hwnd;
    }

    // Hands over the notifications so far and leaves m_notes empty. Tests also call it for that
    // alone, to drop what their preparation caused, such as a focus notification.
    std::vector<Notification> Take()
    {
        std::vector<Notification> notes;
        notes.swap(m_notes);
        return notes;
    }

    HWND m_parent = nullptr;
    std::vector<Notification> m_notes;
    std::vector<Notification> m_scrolls; // {vertical, code}
};

TEST_F(ControlsTest, ClassNamesIgnoreCaseAndTemplateOrdinalsMapToThem)
{
    struct Case {
        LPCSTR name;
        // A small integer in a pointer's place, the way a dialog template names a system class. It
        // is no address, so nothing may read it as a string.
        LPCSTR ordinal;
    } cases[] = {
        {"button", reinterpret_cast<LPCSTR>(UINT_PTR(0x80))},
        {"Edit", reinterpret_cast<LPCSTR>(UINT_PTR(0x81))},
        {"STATIC", reinterpret_cast<LPCSTR>(UINT_PTR(0x82))},
        {"ListBox", reinterpret_cast<LPCSTR>(UINT_PTR(0x83))},
        {"scrollbar", reinterpret_cast<LPCSTR>(UINT_PTR(0x84))},
        {"COMBOBOX", reinterpret_cast<LPCSTR>(UINT_PTR(0x85))},
    };
    for (const Case& c : cases) {
        HWND byName = Make(c.name, 0, 1);
        HWND byOrdinal = Make(c.ordinal, 0, 2);
        char a[32] = {}, b[32] = {};
        GetClassName(byName, a, sizeof(a));
        GetClassName(byOrdinal, b, sizeof(b));
        // The two windows must report exactly the same name, but the table is compared without
        // case: the class reports one spelling, however it was asked for.
        EXPECT_STREQ(a, b) << c.name;
        EXPECT_EQ(CString(a).CompareNoCase(c.name), 0);
        DestroyWindow(byName);
        DestroyWindow(byOrdinal);
    }
}

TEST_F(ControlsTest, TemporaryObjectsOfControlsAreOfTheControlsClasses)
{
    // A dialog's GetDlgItem answer, cast to its control class as the class library's code does,
    // names an object of that class.
    struct Case {
        LPCSTR className;
        CRuntimeClass* runtimeClass;
    } cases[] = {
        {"COMBOBOX", RUNTIME_CLASS(CComboBox)}, {"Edit", RUNTIME_CLASS(CEdit)},
        {"BUTTON", RUNTIME_CLASS(CButton)},     {"LISTBOX", RUNTIME_CLASS(CListBox)},
        {"STATIC", RUNTIME_CLASS(CStatic)},     {"SCROLLBAR", RUNTIME_CLASS(CScrollBar)},
    };
    for (const Case& c : cases) {
        HWND control = Make(c.className, 0, 7);
        // No object was attached to this handle, so FromHandle has to make a temporary one and
        // choose its class from the window's class.
        CWnd* temporary = CWnd::FromHandle(control);
        EXPECT_TRUE(temporary->IsKindOf(c.runtimeClass)) << c.className;
        EXPECT_EQ(temporary->m_hWnd, control);
        DestroyWindow(control);
        // Temporary objects are found by handle. Clearing them keeps a later control with the same
        // handle value from meeting an object of the former class; the pointer above is dead from
        // here on.
        CWnd::DeleteTempMap();
    }
}

TEST_F(ControlsTest, ButtonsToggleByClickAndSpaceAndAnswerTheirDialogCodes)
{
    // The three checks follow a mouse click, the space bar and BM_CLICK. BS_CHECKBOX reports its
    // clicks but leaves the mark to the parent, hence 0, 0, 0. BS_AUTO3STATE goes from checked (1)
    // to indeterminate (2) and back to 0, and an auto radio button stays at 1, since clicking it
    // again never clears it.
    struct Case {
        DWORD style;
        LRESULT dlgCode;
        std::vector<UINT> checks; // after each of three clicks
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, {0, 0, 0}},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, {0, 0, 0}},
        {BS_CHECKBOX, DLGC_BUTTON, {0, 0, 0}},
        {BS_AUTOCHECKBOX, DLGC_BUTTON, {1, 0, 1}},
        {BS_AUTO3STATE, DLGC_BUTTON, {1, 2, 0}},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, {1, 1, 1}},
        {BS_GROUPBOX, DLGC_STATIC, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        HWND button = Make("BUTTON", c.style | WS_TABSTOP, 7, "&OK");
        EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.dlgCode) << c.style;
        std::vector<UINT> checks;
        Click(button);
        ASSERT_TRUE(PumpPending());
        checks.push_back(UINT(SendMessage(button, BM_GETCHECK, 0, 0)));
        SetFocus(button);
        PressKey(VK_SPACE);
        ASSERT_TRUE(PumpPending());
        checks.push_back(UINT(SendMessage(button, BM_GETCHECK, 0, 0)));
        // BM_CLICK is sent, not queued, so the check can be read without pumping.
        SendMessage(button, BM_CLICK, 0, 0);
        checks.push_back(UINT(SendMessage(button, BM_GETCHECK, 0, 0)));
        EXPECT_EQ(checks, c.checks) << c.style;
        // A group box reacts to none of the three inputs. The others must give exactly one
        // BN_CLICKED for each, even where the check stays 0, and the focus they gain on the way
        // must add no notification.
        const size_t clicks = c.style == BS_GROUPBOX ? 0 : 3;
        EXPECT_EQ(Take(), std::vector<Notification>(clicks, Notification{7, BN_CLICKED})) << c.style;
        DestroyWindow(button);
    }
}

TEST_F(ControlsTest, AutoRadioClearsTheOthersOfItsGroupOnly)
{
    // A group runs from a button with WS_GROUP up to the next one that has it, in the order of
    // creation. So a, b and c belong together and d begins a group of its own; making them in
    // another order would change the groups.
    HWND a = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 1, "a", RECT{10, 10, 100, 30});
    HWND b = Make("BUTTON", BS_AUTORADIOBUTTON, 2, "b", RECT{10, 40, 100, 60});
    HWND c = Make("BUTTON", BS_AUTORADIOBUTTON, 3, "c", RECT{10, 70, 100, 90});
    HWND d = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 4, "d", RECT{10, 100, 100, 120});
    // BM_SETCHECK marks only the button it is sent to and does not notify the parent, so the
    // single notification expected below is the click's.
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    // Clicks the parent's child with id 3. That clears a, leaves d checked as it is in the other
    // group, and moves the focus to c.
    Click(m_parent, 3);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 1), 0u);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 2), 0u);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 3), 1u);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 4), 1u);
    EXPECT_EQ(Take(), (std::vector<Notification>{{3, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), c);
    (void)b;
}

TEST_F(ControlsTest, ButtonStateAndStyle)
{
    HWND button = Make("BUTTON", BS_PUSHBUTTON, 1, "x");
    // BM_SETSTATE changes only the pressed look; it is not a click.
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // A dialog finds its default button through WM_GETDLGCODE, so the answer has to follow a style
    // changed after creation.
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
    // A push button has no check.
    SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0);
    // A press that leaves the button before the release is no click.
    Take();
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The button is 200 pixels wide, so x = 500 lies outside it. The release still has to end the
    // press, but without BN_CLICKED.
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_TRUE(Take().empty());
}

// Greyed or enabled, every control is drawn again.
TEST_F(ControlsTest, EnablingOrDisablingRepaintsTheControl)
{
    for (LPCSTR className : {"BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX"}) {
        HWND control = Make(className, 0, 1, "x");
        // The control starts enabled, so disabling comes first: that way both calls really change
        // the state.
        for (BOOL enable : {FALSE, TRUE}) {
            // A new window is already waiting to be painted. Without emptying its update region
            // the check below would pass even if EnableWindow invalidated nothing.
            ValidateRect(control, nullptr);
            EnableWindow(control, enable);
            EXPECT_TRUE(GetUpdateRect(control, nullptr, FALSE)) << className << " " << enable;
        }
        DestroyWindow(control);
    }
}

TEST_F(ControlsTest, EditTypingNotifiesUpdateThenChangeAndKeepsDoubleByteCharactersWhole)
{
    HWND edit = Make("EDIT", ES_AUTOHSCROLL | WS_TABSTOP, 5);
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0),
              LRESULT(DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS));
    Click(edit);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(Take(), (std::vector<Notification>{{5, EN_SETFOCUS}}));
    // Two characters in three bytes. The two pairs of notifications expected below show that the
    // double-byte one goes in as a single change, not as one change for each byte.
    TypeChars("表a");
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(WindowText(edit), CString("表a"));
    EXPECT_EQ(Take(),
              (std::vector<Notification>{{5, EN_UPDATE}, {5, EN_CHANGE}, {5, EN_UPDATE}, {5, EN_CHANGE}}));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    // The caret steps over the double-byte character as one; backspace takes it whole.
    PressKey(VK_LEFT);
    // The caret stood at byte 3 and the left arrow took it to byte 2, between the two characters.
    // Backspace then removes bytes 0 and 1 together and leaves "a".
    TypeKeys("\b");
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(WindowText(edit), CString("a"));
    // A selection that would split a character snaps to its start.
    SetWindowText(edit, "表示");
    // The text is four bytes, with characters at 0-2 and 2-4. Offsets 1 and 3 both fall inside a
    // character, so they move back to 0 and 2 and the first character is selected.
    SendMessage(edit, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    // Typing had set the modified flag; setting the text from the program clears it.
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    // TRUE asks for a replacement that can be undone, which the EM_CANUNDO and EM_UNDO checks rely
    // on. Bytes 0 to 2 give way to one byte.
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(WindowText(edit), CString("x示"));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(WindowText(edit), CString("表示"));

    // Drops whatever the replacement and the undo notified, so that only the loss of focus is
    // compared.
    Take();
    SetFocus(m_parent);
    EXPECT_EQ(Take(), (std::vector<Notification>{{5, EN_KILLFOCUS}}));
}

TEST_F(ControlsTest, EditStylesFilterTypedCharacters)
{
    // The styles act on what is typed: letters are dropped, raised to capitals or refused
    // altogether. ES_PASSWORD changes nothing in the stored text, only how it is drawn. A carriage
    // return is ignored by a single-line edit and becomes a full line break in a multi-line one
    // with ES_WANTRETURN.
    struct Case {
        DWORD style;
        const char* typed;
        const char* text;
    } cases[] = {
        {ES_NUMBER, "a1b2", "12"}, {ES_UPPERCASE, "abC1", "ABC1"},
        {ES_READONLY, "abc", ""},  {ES_PASSWORD, "pw", "pw"},
        {0, "a\rb", "ab"},         {ES_MULTILINE | ES_WANTRETURN, "a\rb", "a\r\nb"},
    };
    for (const Case& c : cases) {
        HWND edit = Make("EDIT", c.style, 5);
        SetFocus(edit);
        TypeKeys(c.typed);
        ASSERT_TRUE(PumpPending());
        EXPECT_EQ(WindowText(edit), CString(c.text)) << c.style;
        DestroyWindow(edit);
    }
}

TEST_F(ControlsTest, EditLimitRefusesWhatDoesNotFitAndSaysSo)
{
    HWND edit = Make("EDIT", 0, 5);
    // The limit counts bytes, not characters: "a" takes one and the double-byte character two,
    // which fills it exactly.
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    Take();
    TypeChars("a表"); // three bytes: fits
    TypeChars("b");
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(WindowText(edit), CString("a表"));
    std::vector<Notification> notes = Take();
    ASSERT_FALSE(notes.empty());
    // Only the last notification is compared, because the characters that did fit have left their
    // update and change pairs before it.
    EXPECT_EQ(notes.back(), (Notification{5, EN_MAXTEXT}));
    // A paste that does not fit is cut at a character boundary, never inside one.
    SetWindowText(edit, "ab");
    SendMessage(edit, EM_SETSEL, 2, 2);
    // The limit of 3 still holds and "ab" leaves one byte free. The character needs two, so none
    // of it goes in, rather than its first half.
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("表"));
    EXPECT_EQ(WindowText(edit), CString("ab"));
}

TEST_F(ControlsTest, MultiLineEditLines)
{
    HWND edit = Make("EDIT", ES_MULTILINE, 5);
    SetWindowText(edit, "one\r\n表two\r\n");
    // The line break at the end of the text opens a third, empty line.
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    struct Case {
        int line;
        LRESULT index;
        LRESULT length;
        const char* text;
    } cases[] = {{0, 0, 3, "one"}, {1, 5, 5, "表two"}, {2, 12, 0, ""}, {3, -1, -1, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, WPARAM(c.line), 0), c.index) << c.line;
        if (!c.text)
            continue;
        // EM_LINELENGTH takes a character position within the line, not a line number, hence the
        // index.
        EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, WPARAM(c.index), 0), c.length) << c.line;
        char buffer[32] = {};
        *reinterpret_cast<WORD*>(buffer) = sizeof(buffer) - 1;
        // EM_GETLINE reads the buffer's capacity from its first word, which was stored just above,
        // and adds no terminating zero. The string is therefore built from the count returned.
        LRESULT copied = SendMessage(edit, EM_GETLINE, WPARAM(c.line), reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::string(buffer, size_t(copied)), c.text) << c.line;
    }
    // The caret moves down a line keeping its column, and Home/End stay on the line.
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 1, 1);
    PressKey(VK_DOWN);
    // Shift keeps the anchor where the down arrow left it, at 5, and moves only the caret to the
    // line's end: 5 + 5 = 10, short of the line break.
    PressKey(VK_END, kShift);
    ASSERT_TRUE(PumpPending());
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u); // "表" is not split: column 1 falls back to its start
    EXPECT_EQ(end, 10u);
}

TEST_F(ControlsTest, ScrollingTheCaretIntoViewKeepsTextAndSelection)
{
    HWND edit = Make("EDIT", ES_MULTILINE | ES_READONLY, 5);
    SetWindowText(edit, "one\r\ntwo\r\n");
    // Bytes 5 to 8 are "two" on the second line. Read-only keeps typing out, but selecting and
    // scrolling must still work.
    SendMessage(edit, EM_SETSEL, 5, 8);
    EXPECT_EQ(SendMessage(edit, EM_SCROLLCARET, 0, 0), TRUE);
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(WindowText(edit), CString("one\r\ntwo\r\n"));
}

TEST_F(ControlsTest, ListBoxSortsIgnoringCaseAndMovesTheSelectionByKeys)
{
    HWND list = Make("LISTBOX", LBS_SORT | LBS_NOTIFY, 9);
    for (const char* item : {"beta", "Alpha", "gamma", "ALPHA2", "表"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CListBox wrapper;
    // The wrapper only borrows the window. It has to be detached before it goes out of scope,
    // since a CWnd destroys the window it still holds.
    wrapper.Attach(list);
    std::vector<std::string> order;
    for (int i = 0; i < wrapper.GetCount(); ++i) {
        CString text;
        wrapper.GetText(i, text);
        order.emplace_back(static_cast<LPCSTR>(text));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma", "表"}));
    // A search begins after the given index, and -1 means from the top. "al" is matched as a
    // prefix without case, so it finds "Alpha" at 0 and, starting after 0, "ALPHA2" at 1. The
    // exact search ignores case too but refuses a mere prefix such as "gam".
    EXPECT_EQ(wrapper.FindString(-1, "al"), 0);
    EXPECT_EQ(wrapper.FindString(0, "al"), 1);
    EXPECT_EQ(wrapper.FindStringExact(-1, "GAMMA"), 3);
    EXPECT_EQ(wrapper.FindStringExact(-1, "gam"), LB_ERR);
    EXPECT_EQ(wrapper.SetItemData(2, 42), TRUE);
    EXPECT_EQ(wrapper.GetItemData(2), 42u);

    EXPECT_EQ(wrapper.SetCurSel(1), 1);
    EXPECT_TRUE(Take().empty()); // a program's change is not notified
    SetFocus(list);
    // From row 1 the keys lead to 2, 3 and 0; the second Home finds the selection already at 0.
    // Four keys therefore give three LBN_SELCHANGE.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_HOME);
    PressKey(VK_HOME);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(wrapper.GetCurSel(), 0);
    EXPECT_EQ(Take(), (std::vector<Notification>{
                          {9, LBN_SETFOCUS}, {9, LBN_SELCHANGE}, {9, LBN_SELCHANGE}, {9, LBN_SELCHANGE}}));
    // Deleting items before the selection keeps the same item selected.
    wrapper.SetCurSel(3);
    // The selected item was at 3 and one item above it goes, so its index becomes 2 although the
    // selection itself has not moved.
    wrapper.DeleteString(0);
    EXPECT_EQ(wrapper.GetCurSel(), 2);
    EXPECT_EQ(wrapper.GetSel(2), 1);
    wrapper.Detach();
}

TEST_F(ControlsTest, ListBoxClickSelectsAndDoubleClickNotifies)
{
    HWND list = Make("LISTBOX", LBS_NOTIFY, 9);
    for (const char* item : {"a", "b", "c"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Click(list, POINT{5, 20}); // the second row
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // A second click at the same spot makes a double click. The row is already selected, so
    // LBN_DBLCLK comes without another LBN_SELCHANGE.
    Click(list, POINT{5, 20});
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(Take(), (std::vector<Notification>{{9, LBN_SETFOCUS}, {9, LBN_SELCHANGE}, {9, LBN_DBLCLK}}));
}

TEST_F(ControlsTest, MultipleSelectionListBoxes)
{
    HWND multi = Make("LISTBOX", LBS_MULTIPLESEL | LBS_NOTIFY, 1);
    HWND extended = Make("LISTBOX", LBS_EXTENDEDSEL | LBS_NOTIFY, 2, "", RECT{220, 10, 420, 110});
    for (HWND list : {multi, extended})
        for (const char* item : {"a", "b", "c", "d"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // LB_SETCURSEL belongs to single-selection lists; a list with several selections refuses it
    // even for a valid index.
    EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 1, 0), LB_ERR);
    // The click selects row 0 and puts the caret there. The two down arrows move only the caret,
    // and the space bar toggles the row under it, so rows 0 and 2 end up selected with row 1 left
    // out.
    Click(multi, POINT{5, 5});
    ASSERT_TRUE(PumpPending());
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_SPACE);
    ASSERT_TRUE(PumpPending());
    int items[4] = {};
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(multi, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 2);
    EXPECT_EQ(SendMessage(multi, LB_GETCARETINDEX, 0, 0), 2);
    // Moving the caret by message leaves the selection alone: two rows are still selected
    // afterwards. With four items the last valid index is 3, so 4 is refused.
    EXPECT_EQ(SendMessage(multi, LB_SETCARETINDEX, 3, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(multi, LB_GETCARETINDEX, 0, 0), 3);
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(multi, LB_SETCARETINDEX, 4, 0), LB_ERR);

    // The click makes row 0 the anchor, and two Shift+Down stretch the selection over rows 0 to 2.
    // A plain Down then drops that range and selects only the next row, 3.
    Click(extended, POINT{5, 5});
    PressKey(VK_DOWN, kShift);
    PressKey(VK_DOWN, kShift);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 3);
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(extended, LB_GETSEL, 3, 0), 1);
}

TEST_F(ControlsTest, DropDownListComboSelectsByKeysAndClosesWithNotifications)
{
    HWND combo = Make("COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, 4, "", RECT{10, 10, 210, 200});
    CComboBox wrapper;
    wrapper.Attach(combo);
    for (const char* item : {"pear", "Apple", "fig"})
        wrapper.AddString(item);
    // CBS_SORT orders the items Apple, fig, pear, so index 0 is not the first one added. The
    // indexes expected below count in that order too.
    EXPECT_EQ(wrapper.SetCurSel(0), 0);
    EXPECT_EQ(WindowText(combo), CString("Apple"));
    SetFocus(combo);
    Take();
    // With the list closed, the arrow changes the selection, and with it the shown text, at once.
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(WindowText(combo), CString("fig"));
    // F4 opens the list and the arrow goes on to "pear" while it stays open. Return then accepts
    // the choice and closes it, which is why CBN_SELENDOK and CBN_CLOSEUP come last.
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpPending());
    EXPECT_TRUE(wrapper.GetDroppedState());
    // While the list is down the combo box claims all keys; otherwise a dialog would take Return
    // and Escape for its own buttons instead of letting them close the list.
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, LRESULT(DLGC_WANTALLKEYS));
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpPending());
    EXPECT_FALSE(wrapper.GetDroppedState());
    EXPECT_EQ(wrapper.GetCurSel(), 2);
    EXPECT_EQ(
        Take(),
        (std::vector<Notification>{
            {4, CBN_SELCHANGE}, {4, CBN_DROPDOWN}, {4, CBN_SELCHANGE}, {4, CBN_SELENDOK}, {4, CBN_CLOSEUP}}));
    // A click opens the list; a click on a row picks it and closes.
    Click(combo, POINT{5, 5});
    ASSERT_TRUE(PumpPending());
    EXPECT_TRUE(wrapper.GetDroppedState());
    // The point is still counted from the combo box. 24 pixels down lies on the first row of the
    // opened list, so "Apple" at index 0 is picked.
    Click(combo, POINT{5, 20 + 4});
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(wrapper.GetCurSel(), 0);
    EXPECT_EQ(Take(), (std::vector<Notification>{
                          {4, CBN_DROPDOWN}, {4, CBN_SELCHANGE}, {4, CBN_SELENDOK}, {4, CBN_CLOSEUP}}));
    // The text of a drop-down list is that of its selected item, so a text that matches no item
    // cannot be set.
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("none")), CB_ERR);
    wrapper.Detach();
}

TEST_F(ControlsTest, DropDownComboEditsItsTextAndLimitsIt)
{
    HWND combo = Make("COMBOBOX", CBS_DROPDOWN, 4);
    SendMessage(combo, CB_LIMITTEXT, 3, 0);
    SetFocus(combo);
    Take();
    // The limit is in bytes: 2 + 1 = 3 fill it, and "b" is refused.
    TypeChars("表ab");
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(WindowText(combo), CString("表a"));
    TypeKeys("\b");
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(WindowText(combo), CString("表"));
    // Three pairs for the two characters taken and the backspace; the refused "b" adds nothing.
    EXPECT_EQ(Take(), (std::vector<Notification>{{4, CBN_EDITUPDATE},
                                                 {4, CBN_EDITCHANGE},
                                                 {4, CBN_EDITUPDATE},
                                                 {4, CBN_EDITCHANGE},
                                                 {4, CBN_EDITUPDATE},
                                                 {4, CBN_EDITCHANGE}}));
    // The limit binds typing, not the program's own text.
    SetWindowText(combo, "free");
    EXPECT_EQ(WindowText(combo), CString("free"));
}

TEST_F(ControlsTest, StaticNotifiesClicksOnlyWithSsNotify)
{
    HWND plain = Make("STATIC", SS_LEFT, 1, "a", RECT{10, 10, 100, 30});
    HWND notify = Make("STATIC", SS_CENTER | SS_NOTIFY, 2, "b", RECT{10, 40, 100, 60});
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_STATIC));
    Click(plain);
    Click(notify);
    // The second click on the same control counts as a double click, so it arrives as STN_DBLCLK
    // and not as another STN_CLICKED. The control without SS_NOTIFY stays silent.
    Click(notify);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(Take(), (std::vector<Notification>{{2, STN_CLICKED}, {2, STN_DBLCLK}}));
}

TEST_F(ControlsTest, ScrollBarsKeepThePositionInRangeAndReportKeys)
{
    HWND bar = Make("SCROLLBAR", SBS_VERT, 3, "", RECT{10, 10, 30, 210});
    EXPECT_EQ(SetScrollRange(bar, SB_CTL, 0, 50, TRUE), TRUE);
    SCROLLINFO info;
    // The mask names only the page and the position, so the range 0 to 50 set before stays in
    // force.
    info.fMask = SIF_PAGE | SIF_POS;
    info.nPage = 11;
    info.nPos = 99;
    // The last position is the one that still leaves a whole page in the range, so 99 is cut back
    // to 40, and the call returns the position actually kept.
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 40); // 50 - (11 - 1)
    // SBM_SETPOS returns the former position, 40, while -5 is raised to the range's minimum, 0.
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, WPARAM(-5), 0), 40);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    SetFocus(bar);
    PressKey(VK_DOWN);
    PressKey(VK_NEXT);
    ASSERT_TRUE(PumpPending());
    // A key press gives two messages, the request and then SB_ENDSCROLL. The control moves nothing
    // on its own account.
    EXPECT_EQ(m_scrolls, (std::vector<Notification>{
                             {1, SB_LINEDOWN}, {1, SB_ENDSCROLL}, {1, SB_PAGEDOWN}, {1, SB_ENDSCROLL}}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0); // the parent moves it

    // Any window's own bars.
    EXPECT_EQ(SetScrollRange(m_parent, SB_HORZ, 10, 20, FALSE), TRUE);
    // The former position returned is 10, not 0: setting the range 10 to 20 had already pulled it
    // up to the minimum. The new one, 30, is cut to 20.
    EXPECT_EQ(SetScrollPos(m_parent, SB_HORZ, 30, FALSE), 10);
    EXPECT_EQ(GetScrollPos(m_parent, SB_HORZ), 20);
    int low = 0, high = 0;
    EXPECT_TRUE(GetScrollRange(m_parent, SB_HORZ, &low, &high));
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
}

TEST_F(ControlsTest, ControlsPaintTheirTextThroughTheDC)
{
    struct Case {
        LPCSTR className;
        DWORD style;
        LPCSTR text;
        LPCSTR item; // a row added to a list or combo box
        // Text looked for in all that the control drew. The password row expects one asterisk for
        // each character, so a double-byte character counts once: three bytes give "**".
        std::string shown;
    } cases[] = {
        {"BUTTON", BS_AUTOCHECKBOX, "check", nullptr, "check"},
        {"BUTTON", BS_PUSHBUTTON, "push", nullptr, "push"},
        {"STATIC", SS_RIGHT, "label", nullptr, "label"},
        {"EDIT", ES_PASSWORD, "表x", nullptr, "**"},
        {"LISTBOX", LBS_USETABSTOPS, "", "a\tb", "a"},
        {"COMBOBOX", CBS_SIMPLE, "typed", "row", "typed"},
    };
    for (const Case& c : cases) {
        HWND control = Make(c.className, c.style, 1, c.text);
        // List and combo boxes have different messages for adding an item, so the class name
        // decides which one is sent.
        if (c.item)
            SendMessage(control,
                        std::string(c.className) == "LISTBOX" ? UINT(LB_ADDSTRING) : UINT(CB_ADDSTRING), 0,
                        reinterpret_cast<LPARAM>(c.item));
        // A new window is waiting to be painted, so this paints it now and the recording can be
        // read without pumping.
        UpdateWindow(control);
        CRecordingDC* recording = HeadlessBackend().Recording(control);
        ASSERT_NE(recording, nullptr) << c.className;
        EXPECT_NE(recording->AllText().find(c.shown), std::string::npos)
            << c.className << ": " << recording->AllText();
        DestroyWindow(control);
    }
}

// The selected row is drawn in the highlight's text colour, the others in the window's.
TEST_F(ControlsTest, AListDrawsItsSelectedRowInTheHighlightColours)
{
    HWND list = Make("LISTBOX", 0, 1);
    for (LPCSTR row : {"one", "two"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    CRecordingDC* recording = HeadlessBackend().Recording(list);
    ASSERT_NE(recording, nullptr);
    // Keyed by the text drawn. If a row was painted more than once, its latest colour replaces the
    // earlier ones.
    std::map<std::string, COLORREF> colours;
    for (const DrawRecord& record : recording->Records())
        if (record.IsText())
            colours[record.text] = record.state.textColor;
    EXPECT_EQ(colours["two"], GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(colours["one"], GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(ControlsTest, AnEditShowsItsSelectionWhileFocused)
{
    HWND edit = Make("EDIT", 0, 1, "abcdef");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 2, 4);
    CRecordingDC* recording = HeadlessBackend().Recording(edit);
    // Paints the edit if it needs it and returns the first fill in the highlight colour, or null
    // when there is none. The old records are cleared first so that an earlier band cannot be
    // found again. The recording is fetched anew after painting, as there may be none before. The
    // pointer returned refers to a record, so it must not be used after the next call.
    auto highlighted = [&]() -> const DrawRecord* {
        recording = HeadlessBackend().Recording(edit);
        if (recording)
            recording->Clear();
        UpdateWindow(edit);
        recording = HeadlessBackend().Recording(edit);
        for (const DrawRecord* fill : recording->OfKind(DrawKind::FillRect))
            if (fill->color == GetSysColor(COLOR_HIGHLIGHT))
                return fill;
        return nullptr;
    };
    InvalidateRect(edit, nullptr, TRUE);
    const DrawRecord* band = highlighted();
    ASSERT_NE(nullptr, band);
    // The text starts one pixel in from the left. Characters 2 and 3 are selected, so the band
    // runs from the left edge of the third cell to the right edge of the fourth; with cells 8 wide
    // that would be 17 to 33.
    const int cell = FontCellWidth(LOGFONT{});
    EXPECT_EQ(1 + 2 * cell, band->rect.left) << "from the third character";
    EXPECT_EQ(1 + 4 * cell, band->rect.right);
    // Probes a point just inside the band. The marked part has to be a piece of text of its own,
    // "cd", because its colour differs from the rest.
    const DrawRecord* marked = recording->TextAt(band->rect.left + 1, band->rect.top + 2);
    ASSERT_NE(nullptr, marked);
    EXPECT_EQ("cd", marked->text);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), marked->state.textColor);
    SetFocus(nullptr);
    EXPECT_EQ(nullptr, highlighted()) << "hidden without the focus";
}

TEST_F(ControlsTest, AMultiLineEditScrollsToItsCaretAndByLines)
{
    // 100 high: six lines of 16 show.
    HWND edit = Make("EDIT", ES_MULTILINE | ES_READONLY, 1);
    // Twenty lines, the last without a line break, since a break at the end would add an empty
    // twenty-first line.
    std::string text;
    for (int line = 0; line < 20; ++line)
        text += "line" + std::to_string(line) + (line < 19 ? "\r\n" : "");
    SetWindowText(edit, text.c_str());
    // Repaints the whole edit into a cleared recording and returns the text found at a point
    // within the top row, or an empty string if nothing is drawn there. This checks what is really
    // shown, apart from what EM_GETFIRSTVISIBLELINE reports.
    auto firstShown = [&]() -> std::string {
        CRecordingDC* recording = HeadlessBackend().Recording(edit);
        if (recording)
            recording->Clear();
        InvalidateRect(edit, nullptr, TRUE);
        UpdateWindow(edit);
        recording = HeadlessBackend().Recording(edit);
        const DrawRecord* top = recording ? recording->TextAt(3, 4) : nullptr;
        return top ? top->text : std::string();
    };
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(firstShown(), "line0");
    SendMessage(edit, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "a selection alone does not scroll";
    struct Case {
        const char* what;
        UINT message;
        LPARAM lines;
        LRESULT top;
    } cases[] = {
        {"to the caret on the last line", EM_SCROLLCARET, 0, 14},
        {"up by lines", EM_LINESCROLL, -3, 11},
        {"never before the first line", EM_LINESCROLL, -50, 0},
        {"never past the last line", EM_LINESCROLL, 50, 19},
        {"back to the caret from below it", EM_SCROLLCARET, 0, 19},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SendMessage(edit, c.message, 0, c.lines)) << c.what;
        EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), c.top) << c.what;
        EXPECT_EQ(firstShown(), "line" + std::to_string(c.top)) << c.what;
    }
    SendMessage(edit, EM_SETSEL, 0, 0);
    SetFocus(edit);
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1) << "the caret moved above the view";
    // A new text starts from the top again, as the old scroll position would lie beyond its single
    // line.
    SetWindowText(edit, "new");
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    HWND single = Make("EDIT", 0, 2, "one line", RECT{220, 10, 420, 30});
    // A single-line edit has no lines to scroll, so it answers FALSE and its first visible line
    // stays 0.
    EXPECT_FALSE(SendMessage(single, EM_LINESCROLL, 0, 1));
    EXPECT_EQ(SendMessage(single, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(ControlsTest, ListAndComboMessagesRefuseBadIndexes)
{
    HWND list = Make("LISTBOX", 0, 1);
    HWND combo = Make("COMBOBOX", CBS_DROPDOWNLIST, 2, "", RECT{220, 10, 420, 110});
    // Both hold a single item, so 0 is the only valid index and 1 is already one too many.
    for (HWND hwnd : {list, combo}) {
        const bool isList = hwnd == list;
        SendMessage(hwnd, isList ? UINT(LB_ADDSTRING) : UINT(CB_ADDSTRING), 0,
                    reinterpret_cast<LPARAM>("only"));
    }
    char buffer[16];
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } cases[] = {
        {LB_GETTEXTLEN, 1, 0, LB_ERR},
        {LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer), LB_ERR},
        {LB_DELETESTRING, 1, 0, LB_ERR},
        {LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("x"), LB_ERR},
        {LB_SETCURSEL, 1, 0, LB_ERR},
        {LB_GETSEL, 1, 0, LB_ERR},
        {LB_GETSELCOUNT, 0, 0, LB_ERR}, // a single-selection list
        {LB_GETITEMDATA, 2, 0, LB_ERR},
        {LB_SETITEMDATA, 2, 7, LB_ERR},
        {LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("z"), LB_ERR},
        {CB_GETLBTEXTLEN, 1, 0, CB_ERR},
        {CB_SETCURSEL, 4, 0, CB_ERR},
        {CB_DELETESTRING, 1, 0, CB_ERR},
        {CB_GETITEMDATA, 1, 0, CB_ERR},
        {CB_SETEDITSEL, 0, 0, CB_ERR}, // a drop-down list has no edit part
        {CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("onl"), CB_ERR},
    };
    for (const Case& c : cases) {
        // The list box message numbers start at LB_ADDSTRING and lie above those of the combo box,
        // so the number alone tells which control a row is meant for.
        HWND target = c.message >= LB_ADDSTRING ? list : combo;
        EXPECT_EQ(SendMessage(target, c.message, c.wParam, c.lParam), c.result) << std::hex << c.message;
    }
    // The refused insertions and deletions must have left both controls with their one item.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 1);
}

TEST_F(ControlsTest, OwnerDrawListAsksTheParentToDrawEachRow)
{
    std::vector<ULONG_PTR> drawn;
    SetMessageAnswer([&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (hwnd != m_parent || message != WM_DRAWITEM)
            return false;
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(item->CtlType, UINT(ODT_LISTBOX));
        // Packs the row's data and state into one number so that a single comparison covers both:
        // 0x100 marks the selected row, 0x200 the focused one. The data used, 11 and 22, stay
        // below these bits.
        drawn.push_back(item->itemData | ((item->itemState & ODS_SELECTED) ? 0x100 : 0) |
                        ((item->itemState & ODS_FOCUS) ? 0x200 : 0));
        result = TRUE;
        return true;
    });
    HWND list = Make("LISTBOX", LBS_OWNERDRAWFIXED, 1);
    // An owner-drawn list without LBS_HASSTRINGS keeps the value passed in place of a string as
    // the item's data, so 11 is a number here and not a pointer.
    SendMessage(list, LB_ADDSTRING, 0, 11);
    SendMessage(list, LB_ADDSTRING, 0, 22);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 11);
    UpdateWindow(list);
    EXPECT_EQ(drawn, (std::vector<ULONG_PTR>{11, 22 | 0x100}));
    // With the focus, the current row is also drawn as focused.
    drawn.clear();
    SetFocus(list);
    // Marks the whole list for painting so that the unselected row is drawn again too; both are
    // expected.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_EQ(drawn, (std::vector<ULONG_PTR>{11, 22 | 0x100 | 0x200}));
}

// The owner says how tall the rows of an owner-drawn fixed list are, once, while the list is made;
// drawing, clicks and LB_SETITEMHEIGHT then go by that height.
TEST_F(ControlsTest, OwnerDrawFixedListRowsHaveTheHeightTheOwnerGives)
{
    int measured = 0;
    std::vector<RECT> rows;
    // Has to be in place before the list is made, because WM_MEASUREITEM arrives during its
    // creation. Both messages are answered with TRUE; others are left to the usual handling.
    SetMessageAnswer([&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (hwnd != m_parent)
            return false;
        if (message == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            EXPECT_EQ(measure->CtlType, UINT(ODT_LISTBOX));
            EXPECT_EQ(measure->CtlID, 7u);
            ++measured;
            measure->itemHeight = 24;
        } else if (message == WM_DRAWITEM) {
            rows.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->rcItem);
        } else {
            return false;
        }
        result = TRUE;
        return true;
    });
    HWND list = Make("LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 7, "", RECT{10, 10, 210, 110});
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 24);
    for (ULONG_PTR data : {11, 22, 33})
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(data));
    UpdateWindow(list);
    ASSERT_EQ(rows.size(), 3u);
    // Rows follow each other without a gap, so the second one covers 24 to 48. The click at y = 30
    // below falls into it.
    EXPECT_EQ(rows[1].top, 24);
    EXPECT_EQ(rows[1].bottom, 48);

    Click(list, POINT{20, 30});
    PumpPending();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "the second row, by the owner's height";

    // The rows run in order: 0 and 256 are refused and leave the 10 set just before, and the final
    // 18 is the height the drawing below goes by.
    struct Case {
        LPARAM height;
        LRESULT result;
        LRESULT after;
    } cases[] = {{10, LB_OKAY, 10}, {0, LB_ERR, 10}, {256, LB_ERR, 10}, {18, LB_OKAY, 18}};
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, 0, c.height), c.result) << c.height;
        EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), c.after) << c.height;
    }
    rows.clear();
    // The test invalidates nothing itself, so this paint has to come from the list's own changes.
    // The third row then starts at 2 * 18 = 36.
    UpdateWindow(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].top, 36);
    // Neither the new heights nor the repainting may ask the owner to measure again.
    EXPECT_EQ(measured, 1);
}

// A list with a horizontal extent wider than itself scrolls its rows sideways, within the extent.
TEST_F(ControlsTest, AListScrollsItsRowsThroughItsHorizontalExtent)
{
    HWND list = Make("LISTBOX", WS_HSCROLL | LBS_NOTIFY, 7, "", RECT{10, 10, 110, 110});
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a long row of the list"));
    SendMessage(list, LB_SETHORIZONTALEXTENT, 300, 0);
    EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), 300);
    // Repaints the list and returns the x at which its first text is drawn, so a scroll to the
    // right shows as a smaller number. -1000 stands for no text drawn at all.
    auto rowLeft = [&] {
        if (CRecordingDC* recording = HeadlessBackend().Recording(list))
            recording->Clear();
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
        const std::vector<const DrawRecord*> texts =
            HeadlessBackend().Recording(list)->OfKind(DrawKind::TextOut);
        return texts.empty() ? -1000 : int(texts.front()->pt.x);
    };
    const int start = rowLeft();
    SendMessage(list, WM_HSCROLL, SB_LINERIGHT, 0);
    // One step to the right is 8 pixels, and the rows move left by as much.
    EXPECT_EQ(rowLeft(), start - 8);
    SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(rowLeft(), start - (300 - int(client.right))); // no further than the extent
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    GetScrollInfo(list, SB_HORZ, &info);
    // The range counts pixels from 0 and includes its end, so an extent of 300 gives 299. The
    // furthest position leaves the last part of the extent filling the client area: 300 less its
    // width, which would be 200 for a width of 100.
    EXPECT_EQ(info.nMax, 299);
    EXPECT_EQ(info.nPos, 300 - int(client.right));
    SendMessage(list, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(rowLeft(), start);
}

} // namespace

// Tab stops are quarters of the font's average character width, as the dialog units they come in.
TEST_F(ControlsTest, AListsTabStopsCountQuarterCharacterWidths)
{
    HWND list = Make("LISTBOX", LBS_USETABSTOPS, 1);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ab\tc"));
    // In quarters of a character, 40 is 10 average widths and 80 is 20. "ab" ends well before the
    // first stop, so the tab goes to that one.
    int stops[] = {40, 80};
    SendMessage(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    // The width is read from the list's own device context rather than assumed, and the context is
    // given back once the metrics are copied.
    HDC dc = GetDC(list);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(list, dc);
    CRecordingDC* recording = HeadlessBackend().Recording(list);
    ASSERT_NE(recording, nullptr);
    const DrawRecord* row = nullptr;
    for (const DrawRecord& record : recording->Records())
        if (record.text == "ab\tc")
            row = &record;
    ASSERT_NE(row, nullptr);
    // One advance for each character, the tab included. The tab's own advance is the gap that
    // reaches the stop, so the first three added to the row's left edge give the place of "c".
    ASSERT_EQ(row->advances.size(), 4u);
    // "c" starts ten average characters from the row's left edge.
    const int cStart = row->pt.x + row->advances[0] + row->advances[1] + row->advances[2];
    EXPECT_EQ(cStart, 10 * metrics.tmAveCharWidth);
}

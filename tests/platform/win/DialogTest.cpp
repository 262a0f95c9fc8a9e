// Dialogs from templates built here byte by byte, with small test controls that answer the
// messages the dialog manager and data exchange send.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/base/CodePage.h"
#include "platform/base/Resources.h"
#include "platform/win/CDialog.h"
#include "platform/win/CWinApp.h"
#include "platform/win/DialogTemplateBuilder.h"
#include "platform/win/GdiText.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"

#include <map>
#include <string>
#include <vector>

namespace {

// ---- A standard dialog template, built in memory ----
using TemplateBuilder = CDialogTemplateBuilder;

// ---- Test controls ----
struct ControlState {
    int check = 0;
    HFONT font = nullptr;
    std::vector<std::string> items;
    // The index of the selected item, or -1 for none; ListLike keeps it either -1 or inside items.
    int selection = -1;
    // Counts the selection messages an edit receives, so that the validation test can tell that
    // the refused text was selected for retyping.
    int setSelCount = 0;
    int limit = 0;
};
// State lives beside the windows, keyed by handle, so tests can read it without sending messages.
// Looking up a handle that has no entry creates one with the default values. Map nodes don't move,
// so a reference to one control's state survives the insertion of others.
std::map<HWND, ControlState>& Controls()
{
    static std::map<HWND, ControlState> controls;
    return controls;
}

// The template's items name these classes, so RegisterTestControls has to run before a dialog is
// created from it.
constexpr char kEdit[] = "QvxDlgTestEdit";
constexpr char kButton[] = "QvxDlgTestButton";
constexpr char kLabel[] = "QvxDlgTestLabel";
constexpr char kList[] = "QvxDlgTestList";
constexpr char kCombo[] = "QvxDlgTestCombo";

// The kind of a button sits in the low four bits of its style, where ButtonProc reads it. The WS_
// flags lie above those bits, so the two can be combined with a plain OR.
constexpr DWORD kPush = 0, kDefPush = 1, kCheck = 3, kRadio = 9;

// Each control procedure calls this first and stops if handled comes back true. The flag starts
// true and is cleared after the switch, so a case that returns from inside has answered the
// message, and one that breaks lets the caller go on with it.
LRESULT CommonMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    ControlState& state = Controls()[hwnd];
    handled = true;
    switch (message) {
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_NCDESTROY:
        // The reference state is dead after this erase and must not be used below. A later window
        // that is given the same handle value starts from the defaults. The message still goes on
        // to the caller, which passes it to DefWindowProc.
        Controls().erase(hwnd);
        break;
    default:
        break;
    }
    handled = false;
    (void)lParam;
    return 0;
}

// A minimal edit: its text is the window text that DefWindowProc keeps, so GetWindowText and
// SetWindowText work on it directly. There is no caret, and typed characters go to the end.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    LRESULT result = CommonMessages(hwnd, message, wParam, lParam, handled);
    if (handled)
        return result;
    switch (message) {
    case WM_GETDLGCODE:
        // Asking for characters keeps a plain letter typed here from being taken as a mnemonic,
        // and asking for arrows keeps those keys in the edit.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case 0x00B1:
        ++Controls()[hwnd].setSelCount;
        return 0; // EM_SETSEL
    case 0x00C5:
        Controls()[hwnd].limit = int(wParam);
        return 0; // EM_LIMITTEXT
    case WM_CHAR: {
        // The buffer needs one byte more than the text for the closing zero, which the resize then
        // cuts off. With "ab" the buffer is 3 bytes, the copy returns 2, and the typed "c" makes
        // "abc".
        std::string text(size_t(GetWindowTextLength(hwnd)) + 1, '\0');
        text.resize(size_t(GetWindowText(hwnd, text.data(), int(text.size()))));
        text.push_back(char(wParam));
        SetWindowText(hwnd, text.c_str());
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    LRESULT result = CommonMessages(hwnd, message, wParam, lParam, handled);
    if (handled)
        return result;
    // Read again for each message, because BM_SETSTYLE can turn a push button into the default
    // button and back.
    DWORD type = DWORD(GetWindowLong(hwnd, GWL_STYLE)) & 0xF;
    switch (message) {
    case WM_GETDLGCODE:
        if (type == kRadio)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == kCheck)
            return DLGC_BUTTON;
        // The two push kinds answer differently, which lets the dialog manager find the present
        // default button by asking the controls.
        return DLGC_BUTTON | (type == kDefPush ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
        return Controls()[hwnd].check;
    case BM_SETCHECK:
        Controls()[hwnd].check = int(wParam);
        return 0;
    case BM_SETSTYLE:
        // Only the low four bits are replaced. A style of 0x50010001 given kind 0 becomes
        // 0x50010000, so child, visible and tab stop survive. wParam isn't masked, so it must hold
        // the kind alone.
        SetWindowLong(hwnd, GWL_STYLE, LONG((DWORD(GetWindowLong(hwnd, GWL_STYLE)) & ~0xFu) | DWORD(wParam)));
        return 0;
    case BM_CLICK:
        if (type == kCheck)
            Controls()[hwnd].check ^= 1;
        if (type == kRadio) {
            HWND parent = GetParent(hwnd);
            // The walk covers all children of the parent and not just one WS_GROUP run, so a
            // dialog made of these buttons can hold one radio group. The comparison sends 1 to the
            // clicked button and 0 to the other radio buttons.
            for (HWND sibling = GetWindow(parent, GW_CHILD); sibling;
                 sibling = GetWindow(sibling, GW_HWNDNEXT))
                if (SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                    SendMessage(sibling, BM_SETCHECK, sibling == hwnd, 0);
        }
        // Sent after the check has changed, so the parent's handler already sees the new state.
        // BN_CLICKED is 0, which makes wParam equal to the bare control id.
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A label differs from a plain window only by its dialog code. DLGC_STATIC is what lets its
// mnemonic lead to the control after it.
LRESULT LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    LRESULT result = CommonMessages(hwnd, message, wParam, lParam, handled);
    if (handled)
        return result;
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// One procedure for both list kinds: the messages differ only in their numbers.
struct ListMessages {
    // The two searches differ: selectString takes the first item that begins with the text and
    // selects it, while findExact wants the whole text and only returns the index.
    UINT add, getCurSel, setCurSel, getText, getTextLen, selectString, findExact;
};
// The values stand in the order of the ListMessages fields. Tests send some of the same numbers
// directly, such as 0x0180 to add to the list and 0x0143 to add to the combo.
constexpr ListMessages kListMessages{0x0180, 0x0188, 0x0186, 0x0189, 0x018A, 0x018C, 0x01A2};
constexpr ListMessages kComboMessages{0x0143, 0x0147, 0x014E, 0x0148, 0x0149, 0x014D, 0x0158};

// Compares the message with the table's fields instead of using a switch, since the numbers are
// known only through m. The table must be passed as the original object: its address tells a combo
// from a list.
LRESULT ListLike(const ListMessages& m, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    LRESULT result = CommonMessages(hwnd, message, wParam, lParam, handled);
    if (handled)
        return result;
    ControlState& state = Controls()[hwnd];
    // Only a cast at this point. For many messages lParam isn't a string, so text may be read only
    // in the branches for adding and searching.
    const char* text = reinterpret_cast<const char*>(lParam);
    if (message == m.add) {
        state.items.push_back(text);
        return LRESULT(state.items.size() - 1);
    }
    if (message == m.getCurSel)
        return state.selection;
    if (message == m.setCurSel) {
        // An index past the end clears the selection: with three items, 2 is selected and 3 gives
        // -1. An index of -1 passes the comparison and stays -1, which is the usual way to
        // deselect.
        state.selection = int(wParam) < int(state.items.size()) ? int(wParam) : -1;
        // A combo also shows its selected item as its window text, and clearing the selection
        // empties it. The link runs one way: setting the text later leaves the selection alone.
        if (&m == &kComboMessages)
            SetWindowText(hwnd, state.selection >= 0 ? state.items[size_t(state.selection)].c_str() : "");
        return state.selection;
    }
    // The length excludes the closing zero, so a caller needs a buffer one byte longer for
    // getText, which copies without a limit.
    if (message == m.getTextLen)
        return wParam < state.items.size() ? LRESULT(state.items[wParam].size()) : -1;
    if (message == m.getText) {
        if (wParam >= state.items.size())
            return -1;
        std::strcpy(reinterpret_cast<char*>(lParam), state.items[wParam].c_str());
        return LRESULT(state.items[wParam].size());
    }
    if (message == m.selectString || message == m.findExact) {
        for (size_t i = 0; i < state.items.size(); ++i) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. "tw" finds "two" among "one", "two", "three". Case counts, and an empty
            // text matches the first item. The start index in wParam is ignored, so the search
            // begins at item 0.
            bool match = message == m.findExact ? state.items[i] == text : state.items[i].rfind(text, 0) == 0;
            if (match) {
                // Selection goes through the control's own message so that a combo's text is
                // updated as well.
                if (message == m.selectString)
                    SendMessage(hwnd, m.setCurSel, i, 0);
                return LRESULT(i);
            }
        }
        return -1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
// A window procedure has no parameter for the message table, so each list kind gets a thin
// function that supplies its own.
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListLike(kListMessages, hwnd, message, wParam, lParam);
}
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListLike(kComboMessages, hwnd, message, wParam, lParam);
}

// Runs before each test, while the classes last longer than one test. A name that is already
// registered is therefore skipped.
void RegisterTestControls()
{
    struct {
        const char* name;
        WNDPROC proc;
    } classes[] = {{kEdit, EditProc},
                   {kButton, ButtonProc},
                   {kLabel, LabelProc},
                   {kList, ListProc},
                   {kCombo, ComboProc}};
    for (auto& c : classes) {
        WNDCLASS wc;
        if (GetClassInfo(nullptr, c.name, &wc))
            continue;
        // The failed lookup used the same structure, so it is cleared before it is filled for
        // registration.
        wc = WNDCLASS{};
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
}

// The ids run on without gaps from 30100. The three radio ids must stay consecutive, 30105 to
// 30107, because CheckRadioButton is given the first and the last of them.
enum : WORD {
    kIdNameLabel = 30100,
    kIdName,
    kIdCount,
    kIdRatio,
    kIdCheck,
    kIdRadio1,
    kIdRadio2,
    kIdRadio3,
    kIdList,
    kIdCombo,
    kIdDisabled,
    kIdIcon,
};

// Every kind of control, in tab order: name label, name, count, ratio, check, radio group, list,
// combo, a disabled edit, OK (default) and Cancel.
TemplateBuilder FullTemplate(DWORD extraStyle = 0)
{
    // Size and place are in dialog units, not pixels, and depend on the 9-point font named here.
    // extraStyle lets a test add WS_VISIBLE where it needs the dialog shown.
    TemplateBuilder t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | extraStyle, "設定", 10, 20, 200, 140, 9,
                      "ＭＳ ゴシック");
    // The \x1E before a letter marks it as the mnemonic: Alt+N reaches the name edit through its
    // label, and Alt+K the check box. WS_GROUP on the first radio button and again on the list
    // encloses the three buttons as one group. Only the first of them is a tab stop. Several tests
    // depend on this order and on there being 14 items.
    t.Item(kLabel,
           "\x1E"
           "N 名前",
           kIdNameLabel, 0, 4, 4, 40, 8)
        .Item(kEdit, "", kIdName, WS_TABSTOP | WS_GROUP, 50, 4, 80, 12)
        .Item(kEdit, "", kIdCount, WS_TABSTOP | WS_GROUP, 50, 20, 40, 12)
        .Item(kEdit, "", kIdRatio, WS_TABSTOP | WS_GROUP, 50, 36, 40, 12)
        .Item(kButton,
              "\x1E"
              "K 確認",
              kIdCheck, kCheck | WS_TABSTOP | WS_GROUP, 4, 52, 60, 10)
        .Item(kButton, "A", kIdRadio1, kRadio | WS_TABSTOP | WS_GROUP, 4, 64, 30, 10)
        .Item(kButton, "B", kIdRadio2, kRadio, 40, 64, 30, 10)
        .Item(kButton, "C", kIdRadio3, kRadio, 76, 64, 30, 10)
        .Item(kList, "", kIdList, WS_TABSTOP | WS_GROUP, 4, 78, 60, 30)
        .Item(kCombo, "", kIdCombo, WS_TABSTOP | WS_GROUP, 70, 78, 60, 30)
        .Item(kEdit, "", kIdDisabled, WS_TABSTOP | WS_GROUP | WS_DISABLED, 140, 78, 40, 12)
        .Item(kButton, "OK", IDOK, kDefPush | WS_TABSTOP | WS_GROUP, 100, 120, 40, 14)
        .Item(kButton, "ｷｬﾝｾﾙ", IDCANCEL, kPush | WS_TABSTOP, 150, 120, 40, 14)
        .OrdinalItem(kLabel, 128, kIdIcon, 0x0003, 4, 4, 20, 20);
    return t;
}

// ---- Win32 dialogs driven by their own loop ----
std::vector<std::pair<UINT, WPARAM>> g_dialogLog;
// What LoggingDlgProc answers to WM_INITDIALOG: TRUE lets the dialog manager set the focus, FALSE
// leaves it where it is.
BOOL g_initAnswer = TRUE;

// Logs just the two messages the tests compare. The wParam is the control due to get the focus for
// WM_INITDIALOG, and the id with its notification code for WM_COMMAND. Other messages get FALSE,
// which asks for the default handling.
INT_PTR LoggingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG || message == WM_COMMAND)
        g_dialogLog.push_back({message, wParam});
    if (message == WM_INITDIALOG)
        return g_initAnswer;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The button's id becomes the result of the modal call. A dialog without a modal loop
        // isn't destroyed by this: KeyboardNavigation goes on sending it keys and destroys it at
        // the end.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Empties the queue and returns without waiting. IsDialogMessage must come first, or Tab, Enter
// and Esc would reach the focused control as ordinary keys. For a key it leaves alone,
// TranslateMessage queues a character, which a later turn of the same loop picks up.
void RunDialogMessages(HWND dialog)
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
}

class DialogTest : public WindowTest {
protected:
    // The log and the answer are globals, because the dialog procedure has no object to keep them
    // in. Without this reset one test's messages would show up in the next.
    void SetUp() override
    {
        RegisterTestControls();
        g_dialogLog.clear();
        g_initAnswer = TRUE;
    }
    HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
};

TEST_F(DialogTest, TemplateMakesItemsInOrderInDialogUnitsOfItsFont)
{
    TemplateBuilder t = FullTemplate();
    HWND dialog = CreateDialogIndirectParam(nullptr, t.Get(), nullptr, LoggingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    char className[32] = {};
    GetClassName(dialog, className, sizeof(className));
    EXPECT_STREQ(className, "#32770");
    EXPECT_EQ(WindowText(dialog), CString("設定"));

    // The base units are the text model's average width and height of the template's font.
    LOGFONT font{};
    ASSERT_NE(SendMessage(dialog, WM_GETFONT, 0, 0), 0);
    GetObject(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_STREQ(font.lfFaceName, "ＭＳ ゴシック");
    TEXTMETRIC metrics{};
    GetModelTextMetrics(font, &metrics);
    // Four horizontal units make one average character width and eight vertical units one
    // character height. The rectangle therefore maps to one width, one height and two widths.
    RECT units{4, 8, 8, 16};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(units.left, metrics.tmAveCharWidth);
    EXPECT_EQ(units.top, metrics.tmHeight);
    EXPECT_EQ(units.right, 2 * metrics.tmAveCharWidth);

    // Each item: its class, id, style and text, in the template's order, at its mapped place,
    // with the dialog's font.
    const int order[] = {kIdNameLabel, kIdName, kIdCount, kIdRatio,    kIdCheck, kIdRadio1, kIdRadio2,
                         kIdRadio3,    kIdList, kIdCombo, kIdDisabled, IDOK,     IDCANCEL,  kIdIcon};
    // Children are walked in window order, so this checks both that each item exists and that it
    // was created in the template's sequence, which Tab follows later.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (int id : order) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), id);
        EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_CHILD);
        EXPECT_EQ(Controls()[child].font, reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)));
        child = GetWindow(child, GW_HWNDNEXT);
    }
    RECT countRect{50, 20, 90, 32};
    MapDialogRect(dialog, &countRect);
    RECT actual;
    GetWindowRect(Item(dialog, kIdCount), &actual);
    // Only the first two fields are converted, because a RECT's left and top lie in memory like a
    // POINT. The right and bottom stay in screen coordinates and aren't compared.
    ScreenToClient(dialog, reinterpret_cast<POINT*>(&actual.left));
    EXPECT_EQ(actual.left, countRect.left);
    EXPECT_EQ(actual.top, countRect.top);
    EXPECT_EQ(WindowText(Item(dialog, kIdCheck)), CString("\x1E"
                                                          "K 確認"));
    EXPECT_EQ(WindowText(Item(dialog, kIdIcon)), CString("\xFF\x80")); // 0xFF, then the ordinal 128

    // WM_INITDIALOG came once with the first tab stop, which now has the focus.
    ASSERT_EQ(g_dialogLog.size(), 1u);
    EXPECT_EQ(g_dialogLog[0].second, reinterpret_cast<WPARAM>(Item(dialog, kIdName)));
    EXPECT_EQ(GetFocus(), Item(dialog, kIdName));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocus)
{
    g_initAnswer = FALSE;
    TemplateBuilder t = FullTemplate();
    HWND dialog = CreateDialogIndirectParam(nullptr, t.Get(), nullptr, LoggingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetFocus(), Item(dialog, kIdName));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DamagedOrExtendedTemplatesAreRefused)
{
    TemplateBuilder t = FullTemplate();
    DialogTemplateInfo info;
    EXPECT_TRUE(ParseDialogTemplate(t.Bytes().data(), t.Bytes().size(), info));
    EXPECT_EQ(info.items.size(), 14u);
    // Seven bytes less cuts into the last item, so the parser has to notice the end of the data
    // instead of reading past it.
    EXPECT_FALSE(ParseDialogTemplate(t.Bytes().data(), t.Bytes().size() - 7, info));
    std::vector<BYTE> extended = t.Bytes();
    // A standard template starts with its style. Version 1 followed by 0xFFFF in those four bytes
    // is the mark of the extended form.
    extended[0] = 1, extended[1] = 0, extended[2] = 0xFF, extended[3] = 0xFF;
    EXPECT_FALSE(ParseDialogTemplate(extended.data(), extended.size(), info));
}

TEST_F(DialogTest, KeyboardNavigation)
{
    TemplateBuilder t = FullTemplate(WS_VISIBLE);
    HWND dialog = CreateDialogIndirectParam(nullptr, t.Get(), nullptr, LoggingDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    SetActiveWindow(dialog);
    // Drops the WM_INITDIALOG entry, so that the later comparison sees commands alone.
    g_dialogLog.clear();

    // Tab skips labels, non-tab-stops and disabled controls, and wraps both ways.
    struct Step {
        UINT vk;
        UINT modifiers;
        int focusId;
    } steps[] = {
        {VK_TAB, 0, kIdCount},      {VK_TAB, 0, kIdRatio},       {VK_TAB, 0, kIdCheck},
        {VK_TAB, 0, kIdRadio1},     {VK_TAB, 0, kIdList},        {VK_TAB, 0, kIdCombo},
        {VK_TAB, 0, IDOK},          {VK_TAB, 0, IDCANCEL},       {VK_TAB, 0, kIdName},
        {VK_TAB, kShift, IDCANCEL}, {VK_TAB, kShift, IDOK},      {VK_TAB, kShift, kIdCombo},
        {VK_TAB, kShift, kIdList},  {VK_TAB, kShift, kIdRadio1}, {VK_RIGHT, 0, kIdRadio2},
        {VK_DOWN, 0, kIdRadio3},    {VK_RIGHT, 0, kIdRadio1},    {VK_LEFT, 0, kIdRadio3},
    };
    // The steps form one path, each starting where the last one ended, so their order matters. Tab
    // goes from the first radio button straight to the list and from the combo to OK, over the
    // disabled edit. In the radio group Right from the third button wraps to the first, and Left
    // from the first wraps to the third.
    SetFocus(Item(dialog, kIdName));
    for (const Step& step : steps) {
        PressKey(step.vk, step.modifiers);
        RunDialogMessages(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focusId) << "after key " << step.vk;
    }
    // Arrows in a radio group check the button they move to.
    EXPECT_EQ(Controls()[Item(dialog, kIdRadio3)].check, 1);
    EXPECT_EQ(Controls()[Item(dialog, kIdRadio1)].check, 0);

    // Alt+N: the label's mnemonic focuses the control after it; K (without Alt, from a control that
    // takes no characters) toggles the check box.
    SetWindowText(Item(dialog, kIdList), "&N"); // not a label: no mnemonic
    // Set now for the Alt+Q press near the end; until then Cancel is used by focus and Esc only.
    SetWindowText(Item(dialog, IDCANCEL), "&Quit");
    PressKey('N', kAlt);
    RunDialogMessages(dialog);
    EXPECT_EQ(GetFocus(), Item(dialog, kIdName));
    PressKey('K', kAlt);
    RunDialogMessages(dialog);
    EXPECT_EQ(GetFocus(), Item(dialog, kIdCheck));
    // The box started unchecked: Alt+K clicks it to 1, and the plain k that follows clicks it back
    // to 0.
    EXPECT_EQ(Controls()[Item(dialog, kIdCheck)].check, 1);
    TypeKeys("k");
    RunDialogMessages(dialog);
    EXPECT_EQ(Controls()[Item(dialog, kIdCheck)].check, 0);

    // Enter in an edit: the default button; Esc: IDCANCEL; Enter on a push button: that button.
    g_dialogLog.clear();
    SetFocus(Item(dialog, kIdCount));
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID)); // the template's
    // Moving the default must show in both buttons: Cancel takes the default style and OK loses
    // it, through the style bits that ButtonProc stores. The default goes back to OK before Enter
    // is pressed.
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(GetWindowLong(Item(dialog, IDCANCEL), GWL_STYLE) & 0xF, LONG(kDefPush));
    EXPECT_EQ(GetWindowLong(Item(dialog, IDOK), GWL_STYLE) & 0xF, LONG(kPush));
    SendMessage(dialog, DM_SETDEFID, IDOK, 0);
    PressKey(VK_RETURN);
    RunDialogMessages(dialog);
    SetFocus(Item(dialog, kIdName));
    PressKey(VK_ESCAPE);
    RunDialogMessages(dialog);
    // The focused push button wins here, since the default is still OK but Enter gives IDCANCEL.
    SetFocus(Item(dialog, IDCANCEL));
    PressKey(VK_RETURN);
    RunDialogMessages(dialog);
    PressKey('Q', kAlt); // "&" marks a push button's mnemonic: it clicks the button
    RunDialogMessages(dialog);
    // In order: Enter in the count edit, Esc in the name edit, Enter on Cancel, and Alt+Q. The
    // whole log is compared, so an extra command from any of these keys would fail the test.
    std::vector<std::pair<UINT, WPARAM>> expected = {{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)},
                                                     {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
                                                     {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
                                                     {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)}};
    EXPECT_EQ(g_dialogLog, expected);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogBoxRunsUntilEndDialogAndReenablesTheOwner)
{
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TemplateBuilder t = FullTemplate();
    CDialogResponder responder;
    bool ownerWasDisabled = false;
    // The rule runs while the modal call is still in progress. The owner's state has to be caught
    // here, because it is enabled again once the call returns.
    responder.OnCaptionPrefix("設定", [&](HWND dialog) {
        ownerWasDisabled = !IsWindowEnabled(owner);
        EXPECT_TRUE(IsWindowVisible(dialog));
        // Only queues the key. The modal loop takes it after the callback returns and turns it
        // into IDCANCEL.
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.Get(), owner, LoggingDlgProc, 0), IDCANCEL);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// The owner takes the activation and the keyboard focus back when the dialog ends, through the
// dialog manager's loop and the class library's: a key pressed right after reaches its window.
TEST_F(DialogTest, TheOwnerIsActiveAndHoldsTheFocusAgainAfterTheDialog)
{
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND field = CreateLogWindow(WS_CHILD | WS_VISIBLE, owner, 7);
    SetFocus(field);
    ASSERT_EQ(GetActiveWindow(), owner);
    TemplateBuilder t = FullTemplate();
    CDialogResponder responder;
    // Two dialogs with this caption are shown below, one for each loop, so the rule has to stay in
    // force after its first use.
    responder.OnCaptionPrefix("設定", [](HWND) { PressKey(VK_ESCAPE); }, CDialogResponder::Repeat::Always);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.Get(), owner, LoggingDlgProc, 0), IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), owner) << "the dialog manager's loop";
    // The focus may return to the owner itself or to one of its children; both count.
    EXPECT_TRUE(GetFocus() == owner || IsChild(owner, GetFocus()));

    CWnd parent;
    parent.Attach(owner);
    SetFocus(field);
    CDialog dialog;
    dialog.InitModalIndirect(t.Get(), &parent);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), owner) << "the class library's loop";
    EXPECT_TRUE(GetFocus() == owner || IsChild(owner, GetFocus()));
    // parent only borrowed the window. Detaching takes the handle away from it before the window
    // is destroyed through the plain function.
    parent.Detach();
    DestroyWindow(owner);
}

// ---- The class library's dialog ----
constexpr UINT kDialogHelpId = 31001;
constexpr UINT kOwnerCommand = 0x8123;
std::vector<std::string> g_commands;

// Binds one member to each kind of control and counts what reaches its window procedure. Tests set
// or read the members around DoModal and UpdateData, and use m_onTimer to act from inside the
// running loop.
class CSettingsDialog : public CDialog {
public:
    explicit CSettingsDialog(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr)
    {
        InitModalIndirect(dialogTemplate, parent);
        // A template built in memory has no resource id, so the responder rules recognise this
        // dialog by its help id.
        m_nIDHelp = kDialogHelpId;
    }
    CString m_name = "abc";
    int m_count = 3;
    double m_ratio = 0.25;
    int m_check = 1;
    // A zero-based place within the group, not a control id: 1 stands for kIdRadio2.
    int m_radio = 1;
    // An index into the items that OnInitDialog adds, so 1 is "two". The combo member holds the
    // item's text instead.
    int m_list = 1;
    CString m_combo = "二";
    int m_missingId = 0; // a control id data exchange names that the template lacks
    int m_timers = 0;
    int m_kickIdle = 0;
    int m_posted = 0;
    std::function<void()> m_onTimer;

    // The items must be in place before the base call, which copies the members to the controls.
    // With empty lists, index 1 and the text "二" would have nothing to select.
    BOOL OnInitDialog() override
    {
        for (const char* item : {"one", "two", "three"})
            SendDlgItemMessage(kIdList, 0x0180, 0, reinterpret_cast<LPARAM>(item));
        for (const char* item : {"一", "二", "三"})
            SendDlgItemMessage(kIdCombo, 0x0143, 0, reinterpret_cast<LPARAM>(item));
        return CDialog::OnInitDialog();
    }

protected:
    // One function serves both directions; pDX tells which. Each range or length check follows the
    // exchange of its own control, because a failure is reported against the control exchanged
    // last. The first failure ends the pass, so the user sees one message box even if several
    // fields are wrong.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kIdName, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, kIdCount, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 10);
        DDX_Text(pDX, kIdRatio, m_ratio);
        DDX_Check(pDX, kIdCheck, m_check);
        DDX_Radio(pDX, kIdRadio1, m_radio);
        DDX_LBIndex(pDX, kIdList, m_list);
        DDX_CBStringExact(pDX, kIdCombo, m_combo);
        // Zero skips this exchange, which lets the dialog open normally before a test names an id
        // that doesn't exist.
        if (m_missingId)
            DDX_Text(pDX, m_missingId, m_name);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE)
            ++m_kickIdle;
        if (message == WM_APP)
            ++m_posted;
        if (message == WM_TIMER) {
            ++m_timers;
            // Stops the timer before the callback, so it fires once and the callback is free to
            // end the dialog. The message isn't passed on to the base class.
            KillTimer(wParam);
            if (m_onTimer)
                m_onTimer();
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// Stands above a dialog to show that a command the dialog has no handler for goes on to its owner.
class COwnerWnd : public CWnd {
protected:
    afx_msg void OnOwnerCommand() { g_commands.push_back("owner"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_COMMAND(kOwnerCommand, OnOwnerCommand)
END_MESSAGE_MAP()

void SetText(HWND dialog, int id, const char* text)
{
    SetWindowText(GetDlgItem(dialog, id), text);
}

TEST_F(DialogTest, DataExchangeBothWaysAndOkEndsTheDialog)
{
    TemplateBuilder t = FullTemplate();
    CSettingsDialog dialog(t.Get());
    CDialogResponder responder;
    responder.OnHelpId(kDialogHelpId, [&](HWND hwnd) {
        // Members reached the controls.
        EXPECT_EQ(WindowText(GetDlgItem(hwnd, kIdName)), CString("abc"));
        EXPECT_EQ(WindowText(GetDlgItem(hwnd, kIdCount)), CString("3"));
        EXPECT_EQ(WindowText(GetDlgItem(hwnd, kIdRatio)), CString("0.25"));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, kIdCheck), 1u);
        EXPECT_EQ(IsDlgButtonChecked(hwnd, kIdRadio2), 1u);
        EXPECT_EQ(SendDlgItemMessage(hwnd, kIdList, 0x0188, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(hwnd, kIdCombo, 0x0147, 0, 0), 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, kIdName));
        // The user changes them and presses Enter.
        SetText(hwnd, kIdName, "xyz");
        SetText(hwnd, kIdCount, " -0 ");
        // This text replaces the one before it, so the exchange reads " 7 " at OK. It accepts the
        // spaces around the number and gives 7.
        SetText(hwnd, kIdCount, " 7 ");
        SetText(hwnd, kIdRatio, "1.5e2");
        CheckDlgButton(hwnd, kIdCheck, 0);
        CheckRadioButton(hwnd, kIdRadio1, kIdRadio3, kIdRadio3);
        SendDlgItemMessage(hwnd, kIdList, 0x0186, 2, 0);
        // Selecting item 0 also puts "一" into the combo's text, which is the value the member
        // receives.
        SendDlgItemMessage(hwnd, kIdCombo, 0x014E, 0, 0);
        // Enter presses the default button OK, which copies the controls back to the members
        // before the dialog ends. The checks after DoModal depend on that.
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_name, CString("xyz"));
    EXPECT_EQ(dialog.m_count, 7);
    EXPECT_DOUBLE_EQ(dialog.m_ratio, 150.0);
    EXPECT_EQ(dialog.m_check, 0);
    EXPECT_EQ(dialog.m_radio, 2);
    EXPECT_EQ(dialog.m_list, 2);
    EXPECT_EQ(dialog.m_combo, CString("一"));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(responder.UnusedRules(), 0);
}

TEST_F(DialogTest, ValidationFailureKeepsTheDialogOpenAndFocusesTheControl)
{
    struct Case {
        int id;
        const char* text;
        UINT prompt;
        const char* shown; // the box's text, "" for the prompt by id
    } cases[] = {
        {kIdCount, "7x", AFX_IDP_PARSE_INT, ""},
        {kIdCount, "99999999999", AFX_IDP_PARSE_INT, ""},
        {kIdCount, "11", AFX_IDP_PARSE_INT_RANGE, "1 から 10 までの整数を入力してください。"},
        {kIdRatio, "1..5", AFX_IDP_PARSE_REAL, ""},
        {kIdName, "123456789", AFX_IDP_PARSE_STRING_SIZE, "8 文字以内で入力してください。"},
    };
    // The cases fail for different reasons: trailing text after the number, a value beyond the
    // 32-bit limit of 2147483647, 11 where 10 is the highest, two decimal points, and nine
    // characters where eight are allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TemplateBuilder t = FullTemplate();
        CSettingsDialog dialog(t.Get());
        CDialogResponder responder;
        CMessageBoxResponder boxes;
        if (*c.shown)
            boxes.OnHelpId(c.prompt, IDOK); // a text made from the prompt, with the prompt as help id
        else
            boxes.OnMessage(c.prompt, IDOK);
        CLoopClockDriver clock(10000);
        bool stayedOpen = false, focused = false;
        int selected = 0;
        responder.OnHelpId(kDialogHelpId, [&](HWND hwnd) {
            SetText(hwnd, c.id, c.text);
            PressKey(VK_RETURN);
            // After the failed OK: the timer looks at the dialog and closes it.
            dialog.SetTimer(1, 100);
            // hwnd is copied because it is a parameter of the outer callback, which has returned
            // by the time the timer fires. The other captures are locals of the test and outlive
            // DoModal.
            dialog.m_onTimer = [&, hwnd] {
                stayedOpen = IsWindowVisible(hwnd) != FALSE;
                focused = GetFocus() == GetDlgItem(hwnd, c.id);
                selected = Controls()[GetDlgItem(hwnd, c.id)].setSelCount;
                // Cancel ends the dialog without another exchange. The bad text is still in the
                // control, and OK would be refused again.
                dialog.EndDialog(IDCANCEL);
            };
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(focused);
        // At least once, because the number of selection messages sent on the way isn't part of
        // what is checked.
        EXPECT_GE(selected, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        if (*c.shown) {
            EXPECT_EQ(std::string(boxes.Shown()[0].text), std::string(c.shown));
        } else {
            // The box was matched by its prompt id, so what remains to check is that the id has a
            // string in the resources.
            EXPECT_NE(LoadStringResource(c.prompt), nullptr);
        }
    }
}

TEST_F(DialogTest, ModalLoopDeliversPostedMessagesAndTimersAndKicksIdle)
{
    TemplateBuilder t = FullTemplate();
    CSettingsDialog dialog(t.Get());
    CDialogResponder responder;
    CLoopClockDriver clock(10000);
    responder.OnHelpId(kDialogHelpId, [&](HWND hwnd) {
        PostMessage(hwnd, WM_APP, 0, 0);
        dialog.SetTimer(7, 500);
        dialog.m_onTimer = [&] { dialog.EndDialog(IDCANCEL); };
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_posted, 1);
    EXPECT_EQ(dialog.m_timers, 1);
    // The loop sends this message when its queue is empty. How often depends on the loop, so one
    // is enough.
    EXPECT_GE(dialog.m_kickIdle, 1);
    // A timer of 500 may not fire before that much of the driver's time has gone by.
    EXPECT_GE(clock.Used(), 500u);
}

TEST_F(DialogTest, UnansweredModalFailsAtOnceAndNamesTheDialog)
{
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TemplateBuilder t = FullTemplate();
    CSettingsDialog dialog(t.Get(), CWnd::FromHandle(owner));
    {
        // With no rule to answer the dialog, DoModal throws instead of waiting forever. This
        // responder ends with the block, before the next one is made.
        CDialogResponder responder;
        try {
            dialog.DoModal();
            ADD_FAILURE() << "no failure";
        } catch (const UnansweredDialog& e) {
            EXPECT_NE(std::string(e.what()).find("31001"), std::string::npos) << e.what();
            // The message is UTF-8 while the caption is in code page 932, so the caption is
            // converted before the search.
            EXPECT_NE(std::string(e.what()).find(Cp932ToUtf8("設定")), std::string::npos) << e.what();
        }
    }
    // Answered, but nothing ever ends it: the stalled loop names the dialog too.
    CDialogResponder responder;
    responder.OnHelpId(kDialogHelpId, [](HWND) {});
    try {
        dialog.DoModal();
        ADD_FAILURE() << "no failure";
    } catch (const CLoopStalled& e) {
        EXPECT_NE(std::string(e.what()).find("31001"), std::string::npos) << e.what();
    }
    // Both failures left DoModal by an exception. The owner must be enabled again and the window
    // gone, or the same dialog object couldn't have been run a second time.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    DestroyWindow(owner);
}

TEST_F(DialogTest, DataExchangeOnAMissingControlFailsLoudly)
{
    TemplateBuilder t = FullTemplate();
    CSettingsDialog dialog(t.Get());
    ASSERT_TRUE(dialog.CreateIndirect(t.Get()));
    // Set after creation, because creating the dialog runs an exchange of its own, which has to
    // succeed.
    dialog.m_missingId = 30999;
    try {
        dialog.UpdateData(TRUE);
        ADD_FAILURE() << "no failure";
    } catch (const CMissingDialogControl& e) {
        EXPECT_EQ(e.ControlId(), 30999);
    }
    dialog.DestroyWindow();
}

TEST_F(DialogTest, ModelessDialogRoutesCommandsAndMovesTheFocus)
{
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               300, 200, nullptr, nullptr));
    TemplateBuilder t = FullTemplate(WS_VISIBLE);
    CSettingsDialog dialog(t.Get());
    ASSERT_TRUE(dialog.CreateIndirect(t.Get(), &owner));
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(kIdName)->m_hWnd);
    dialog.NextDlgCtrl();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kIdCount);
    // From the count edit the first call goes back to the name edit, and the second wraps round to
    // Cancel.
    dialog.PrevDlgCtrl();
    dialog.PrevDlgCtrl();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(kIdList));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kIdList);
    dialog.SetDefID(IDCANCEL);
    EXPECT_EQ(dialog.GetDefID(), DWORD(MAKELONG(IDCANCEL, DC_HASDEFID)));

    g_commands.clear();
    dialog.SendMessage(WM_COMMAND, kOwnerCommand, 0);
    EXPECT_EQ(g_commands, std::vector<std::string>{"owner"});

    // Dialog-initialisation data in both forms the resource compiler writes.
    const BYTE init[] = {
        LOBYTE(kIdList),
        HIBYTE(kIdList),
        0x80,
        0x01,
        4,
        0,
        0,
        0,
        'a',
        'b',
        'c',
        0,
        LOBYTE(kIdCombo),
        HIBYTE(kIdCombo),
        0x03,
        0x04,
        3,
        0,
        0,
        0,
        'x',
        'y',
        'z',
        LOBYTE(kIdList),
        HIBYTE(kIdList),
        0x01,
        0x04,
        2,
        0,
        0,
        0,
        'q',
        0,
        0,
        0,
    };
    // An entry is a control id, a message, a length of four bytes and the data; a zero id ends the
    // list. The first entry uses the list's own add message, 0x0180. The other two use 0x0403 and
    // 0x0401, which have to be turned into the combo's and the list's. The second counts three
    // bytes with no closing zero, and still must add exactly "xyz".
    EXPECT_TRUE(dialog.ExecuteDlgInit(init, sizeof(init)));
    EXPECT_EQ(Controls()[dialog.GetDlgItem(kIdList)->m_hWnd].items.back(), "q");
    EXPECT_EQ(Controls()[dialog.GetDlgItem(kIdCombo)->m_hWnd].items.back(), "xyz");
    // The first entry fills 12 bytes: 2 for the id, 2 for the message, 4 for the length and 4 for
    // "abc" with its zero. A size of 14 ends just after the second id.
    EXPECT_FALSE(dialog.ExecuteDlgInit(init, 14)); // cut inside an entry
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

// The list and combo exchanges by string, the combo by index, a control bound to a member, and
// the range checks of the other number types.
class CListsDialog : public CDialog {
public:
    // Only the start of an item. Loading selects "two" by prefix, and saving replaces this with
    // the full text of the selected item.
    CString m_listString = "tw";
    CString m_comboString = "三";
    int m_comboIndex = 0;
    CWnd m_nameControl;
    UINT m_unsigned = 5;
    double m_real = 2.5;
    // Chooses which combo exchange runs, so one dialog can test both the text and the index.
    bool m_byIndex = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_LBString(pDX, kIdList, m_listString);
        if (m_byIndex)
            DDX_CBIndex(pDX, kIdCombo, m_comboIndex);
        else
            DDX_CBString(pDX, kIdCombo, m_comboString);
        // Attaches the member to the window in the first exchange; later passes find it attached.
        // The test has to release it before the dialog goes away.
        DDX_Control(pDX, kIdName, m_nameControl);
        DDX_Text(pDX, kIdCount, m_unsigned);
        DDV_MinMaxUInt(pDX, m_unsigned, 1, 9);
        DDX_Text(pDX, kIdRatio, m_real);
        DDV_MinMaxDouble(pDX, m_real, 0.5, 3.0);
    }
};

TEST_F(DialogTest, ListComboControlAndRangeExchanges)
{
    TemplateBuilder t = FullTemplate();
    CListsDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(t.Get()));
    HWND list = dialog.GetDlgItem(kIdList)->m_hWnd;
    HWND combo = dialog.GetDlgItem(kIdCombo)->m_hWnd;
    for (const char* item : {"one", "two", "three"})
        SendMessage(list, 0x0180, 0, reinterpret_cast<LPARAM>(item));
    for (const char* item : {"一", "二", "三"})
        SendMessage(combo, 0x0143, 0, reinterpret_cast<LPARAM>(item));
    // Creation already ran an exchange, but the lists were empty then. Loading again after adding
    // the items is what makes the selections.
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(Controls()[list].selection, 1); // the first item that starts with the text
    EXPECT_EQ(Controls()[combo].selection, 2);
    EXPECT_EQ(dialog.m_nameControl.m_hWnd, dialog.GetDlgItem(kIdName)->m_hWnd);
    EXPECT_EQ(WindowText(dialog.GetDlgItem(kIdCount)->m_hWnd), CString("5"));
    EXPECT_EQ(WindowText(dialog.GetDlgItem(kIdRatio)->m_hWnd), CString("2.5"));

    SendMessage(list, 0x0186, 2, 0);
    // Free text matches no item. The combo's selection stays as it was, yet the string exchange
    // must return what the user typed.
    SetWindowText(combo, "自由入力");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_listString, CString("three"));
    EXPECT_EQ(dialog.m_comboString, CString("自由入力"));
    dialog.m_byIndex = true;
    SendMessage(combo, 0x014E, 0, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_comboIndex, 0);

    struct Case {
        int id;
        const char* text;
        UINT helpId;
        const char* shown;
    } cases[] = {
        {kIdCount, "-1", AFX_IDP_PARSE_UINT, nullptr},
        {kIdCount, "10", AFX_IDP_PARSE_INT_RANGE, "1 から 9 までの整数を入力してください。"},
        {kIdRatio, "3.5", AFX_IDP_PARSE_REAL_RANGE, "0.5 から 3 までの数値を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both fields get valid values first, 5 within 1 to 9 and 1 within 0.5 to 3. Only the
        // case's own text can then fail, and no error is carried over from the previous case.
        SetWindowText(dialog.GetDlgItem(kIdCount)->m_hWnd, "5");
        SetWindowText(dialog.GetDlgItem(kIdRatio)->m_hWnd, "1");
        SetWindowText(dialog.GetDlgItem(c.id)->m_hWnd, c.text);
        CMessageBoxResponder boxes;
        if (c.shown)
            boxes.OnHelpId(c.helpId, IDOK);
        else
            boxes.OnMessage(c.helpId, IDOK);
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        if (c.shown) {
            EXPECT_EQ(std::string(boxes.Shown()[0].text), std::string(c.shown));
        }
        EXPECT_EQ(GetFocus(), dialog.GetDlgItem(c.id)->m_hWnd);
    }
    // The member is released while the window still exists, and only then is the dialog destroyed.
    dialog.m_nameControl.UnsubclassWindow();
    dialog.DestroyWindow();
}

// A dialog and its initialisation data as resources, registered once for the life of the program.
constexpr WORD kResourceDialogId = 31010;
// The template, the data and the entries are static because the entries hold pointers into them.
// The static flag makes registration run once, however often this is called.
void RegisterDialogResources()
{
    static const TemplateBuilder dialogTemplate = FullTemplate();
    // One entry in the 0x0401 form with four bytes, "abc" and its zero, then the zero id that ends
    // the list.
    static const BYTE init[] = {
        LOBYTE(kIdList), HIBYTE(kIdList), 0x01, 0x04, 4, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0,
    };
    static const ResourceEntry entries[] = {
        {RT_DIALOG, kResourceDialogId, dialogTemplate.Bytes().data(), DWORD(dialogTemplate.Bytes().size())},
        {RT_DLGINIT, kResourceDialogId, init, DWORD(sizeof(init))},
    };
    static const bool registered = (RegisterResources(entries, 2), true);
    (void)registered;
}

TEST_F(DialogTest, ModalDialogsFromResourcesAnswerByTemplateId)
{
    RegisterDialogResources();
    CDialogResponder responder;
    std::vector<std::string> listItems;
    responder.OnTemplate(kResourceDialogId, [&](HWND dialog) {
        // Copied while the dialog is open, because a control's state is erased when its window is
        // destroyed.
        listItems = Controls()[GetDlgItem(dialog, kIdList)].items;
        PressKey(VK_ESCAPE);
    });
    CDialog dialog(kResourceDialogId);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(listItems, std::vector<std::string>{"abc"}); // from the template's DLGINIT

    // The first rule served the first dialog only, so the second showing needs its own. This one
    // comes through the plain dialog function with no class object behind it.
    responder.OnTemplate(kResourceDialogId, [](HWND) { PressKey(VK_RETURN); });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kResourceDialogId), nullptr, LoggingDlgProc, 0), IDOK);
    EXPECT_EQ(responder.Shown().size(), 2u);
    // An id with no dialog resource gives -1, which can't be mistaken for a button's id.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(31999), nullptr, LoggingDlgProc, 0), -1);
}

} // namespace

// A dialog's background is the brush its procedure answers WM_CTLCOLORDLG with: the 3-D face
// colour by default.
INT_PTR CALLBACK RedBackgroundDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    // Static because the dialog paints with the brush after this procedure has returned; it is
    // made once and used for later calls too.
    static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The brush itself is the return value, unlike the TRUE or FALSE given for most messages.
    // WM_INITDIALOG gets TRUE, and the rest FALSE.
    return message == WM_CTLCOLORDLG ? reinterpret_cast<INT_PTR>(red) : message == WM_INITDIALOG;
}

TEST_F(DialogTest, TheBackgroundIsTheDialogColourBrush)
{
    struct Case {
        DLGPROC proc;
        COLORREF expected;
    } cases[] = {{LoggingDlgProc, GetSysColor(COLOR_3DFACE)}, {RedBackgroundDlgProc, RGB(255, 0, 0)}};
    // LoggingDlgProc answers FALSE to the colour message, so the first case shows the default
    // brush, and the second shows the procedure's own.
    for (const Case& c : cases) {
        TemplateBuilder t = FullTemplate();
        HWND dialog = CreateDialogIndirectParam(nullptr, t.Get(), nullptr, c.proc, 0);
        ASSERT_NE(dialog, nullptr);
        HDC dc = CreateRecordingDC(400, 300);
        EXPECT_EQ(SendMessage(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
        std::vector<const DrawRecord*> fills = GetRecording(dc)->OfKind(DrawKind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->color, c.expected);
        // The records belong to the DC's recording, so the DC is deleted after the last look at
        // them.
        DeleteDC(dc);
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, TheApplicationsDialogColourPaintsDialogsButNotTheirEdits)
{
    CWinApp app("Colours");
    app.SetDialogBkColor(); // light gray with black text
    CDialog dialog;
    TemplateBuilder t = FullTemplate();
    ASSERT_TRUE(dialog.CreateIndirect(t.Get()));
    HDC dc = CreateRecordingDC(400, 300);
    EXPECT_EQ(dialog.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    std::vector<const DrawRecord*> fills = GetRecording(dc)->OfKind(DrawKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color, RGB(192, 192, 192));
    // Edits keep the window colour.
    HWND edit = GetDlgItem(dialog.m_hWnd, kIdName);
    ASSERT_NE(edit, nullptr);
    // Sends what an edit sends its parent before painting. The answer is the brush for the edit's
    // background, which the application's dialog colour must not replace.
    const HBRUSH brush = reinterpret_cast<HBRUSH>(
        dialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_WINDOW));
    DeleteDC(dc);
    dialog.DestroyWindow();
}

// The dialog base driven headless: dialogs from resources made here, built with the dialog font of
// the run and filled by their initialisation data; the version box; the menu of control texts; and
// the tab control that redraws the controls over it.
#include "app/base/QvxDialog.h"

#include "tests/app/TemplateBytes.h"

#include "app/AboutDlg.h"
#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "app/RedrawTabCtrl.h"
#include "app/base/VFDialogBar.h"
#include "platform/base/CodePage.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/WinGdi.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr WORD kDialogId = 31501;
constexpr WORD kBadInitDialogId = 31502;
constexpr int kListId = 1001, kAccessId = 1002, kTwoId = 1003, kPlainId = 1004, kTabId = 1010;
constexpr int kVersionId = 755;
// Labels with their mnemonic groups: 0x1E before the letter, 0x1F before the kana.
constexpr char kAccessLabel[] = "ｱｸｾｽする(\x1e"
                                "A\x1f"
                                "ｱ)";
// The literals are split after each \x1e because a hexadecimal escape takes in every hex digit
// that follows: "\x1eB" in one piece would be a single escape and the letter B would be lost. The
// label above is split before its A for the same reason.
constexpr char kTwoGroupsLabel[] = "二つ(\x1e"
                                   "B)と(\x1e"
                                   "C)だけ";

// A dialog template from resource texts in CP932, each item a row below the one before.
class DialogBuilder {
public:
    // Writes the part before the items. The font flag and the font itself both depend on the face
    // being given; one without the other would make a reader take the wrong bytes for the first
    // item.
    DialogBuilder(const char* caption, WORD pointSize = 0, const char* face = nullptr)
    {
        AppendDword(m_bytes, WS_POPUP | WS_CAPTION | (face ? DS_SETFONT : 0));
        AppendDword(m_bytes, 0);
        // The item count, 0 for now; Item() overwrites it at offset 8, after the two DWORDs.
        AppendWord(m_bytes, 0);
        for (WORD v : {0, 0, 240, 160})
            AppendWord(m_bytes, v);
        AppendWord(m_bytes, 0);
        AppendWord(m_bytes, 0);
        AppendText(m_bytes, Cp932ToUtf16(caption));
        if (face) {
            AppendWord(m_bytes, pointSize);
            AppendText(m_bytes, Cp932ToUtf16(face));
        }
    }
    // Appends one control and returns the builder, so that calls can be chained. Items go in
    // strictly in order, since each is placed and counted by the number already added.
    DialogBuilder& Item(const char* cls, const char* text, WORD id, DWORD style = 0)
    {
        // Each item must start on a 4-byte boundary, and the texts before it can end anywhere.
        AppendPad(m_bytes);
        AppendDword(m_bytes, WS_CHILD | WS_VISIBLE | style);
        AppendDword(m_bytes, 0);
        // Rows are 16 units apart and 14 high: the third item, with m_items at 2, gets y = 4 + 32
        // = 36.
        for (WORD v : {WORD(4), WORD(4 + 16 * m_items), WORD(120), WORD(14), id})
            AppendWord(m_bytes, v);
        AppendText(m_bytes, Cp932ToUtf16(cls));
        AppendText(m_bytes, Cp932ToUtf16(text));
        AppendWord(m_bytes, 0);
        // Only the low byte of the count is written, so a template made here can hold at most 255
        // items.
        m_bytes[8] = BYTE(++m_items);
        return *this;
    }
    // A reference into the builder. The templates below are built from temporaries, so they copy
    // the bytes within the same statement.
    const TemplateBytes& Bytes() const { return m_bytes; }

private:
    TemplateBytes m_bytes;
    WORD m_items = 0;
};

// A DLGINIT block: each entry control id, message, length, text with its terminator.
std::vector<BYTE> DlgInit(std::initializer_list<std::pair<WORD, const char*>> entries)
{
    std::vector<BYTE> b;
    for (const auto& [id, text] : entries) {
        // The terminator is counted: "x" has length 2.
        const DWORD length = DWORD(std::strlen(text) + 1);
        // The message is stored under its 16-bit Windows number, as the DLGINIT format has it, and
        // whoever runs the data translates it. The length is a DWORD, written here as two words
        // with the low one first.
        for (WORD w : {id, WORD(WIN16_LB_ADDSTRING), LOWORD(length), HIWORD(length)}) {
            b.push_back(LOBYTE(w));
            b.push_back(HIBYTE(w));
        }
        b.insert(b.end(), text, text + length);
    }
    // A control id of 0 ends the block.
    b.push_back(0);
    b.push_back(0);
    return b;
}

void RegisterTestDialogs()
{
    // The template brings a font of its own, "Old Face", so a test that finds the font in force
    // knows it was replaced and not merely added.
    static const TemplateBytes main = DialogBuilder("設定", 12, "Old Face")
                                          .Item("LISTBOX", "", kListId, LBS_HASSTRINGS)
                                          .Item("BUTTON", kAccessLabel, kAccessId)
                                          .Item("BUTTON", kTwoGroupsLabel, kTwoId)
                                          .Item("BUTTON", "plain", kPlainId)
                                          .Item(WC_TABCONTROL, "", kTabId)
                                          .Item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON)
                                          .Bytes();
    static const TemplateBytes badInit = DialogBuilder("Bad").Item("LISTBOX", "", kListId).Bytes();
    // The static text ends in a space because the version box appends the rest of the line to it.
    static const TemplateBytes about = DialogBuilder("バージョン情報")
                                           .Item("STATIC", "Version ", kVersionId)
                                           .Item("BUTTON", "OK", IDOK)
                                           .Bytes();
    static const std::vector<BYTE> mainInit = DlgInit({{kListId, "一つ目"}, {kListId, "二つ目"}});
    // The first entry is good and the second names control 1999, which the template does not have,
    // so running the data fails halfway through.
    static const std::vector<BYTE> badInitData = DlgInit({{kListId, "x"}, {1999, "nowhere"}});
    static const ResourceEntry entries[] = {
        {RT_DIALOG, kDialogId, main.data(), DWORD(main.size())},
        {RT_DLGINIT, kDialogId, mainInit.data(), DWORD(mainInit.size())},
        {RT_DIALOG, kBadInitDialogId, badInit.data(), DWORD(badInit.size())},
        {RT_DLGINIT, kBadInitDialogId, badInitData.data(), DWORD(badInitData.size())},
        {RT_DIALOG, CAboutDlg::IDD, about.data(), DWORD(about.size())},
    };
    // SetUp calls this function before each test, but a static is initialised only once, so the
    // table is registered a single time. The comma expression only supplies a value to initialise
    // it with.
    static const bool registered = (RegisterResources(entries, std::size(entries)), true);
    (void)registered;
}

// Asks the dialog for its font by message, so it works for a dialog bar as well. An empty string
// means that the window uses the system font or that the font could not be read.
std::string FaceOf(HWND dialog)
{
    LOGFONT font{};
    HFONT handle = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    if (!handle || !GetObject(handle, sizeof font, &font))
        return "";
    return font.lfFaceName;
}

std::vector<std::string> ListItems(HWND list)
{
    std::vector<std::string> items;
    const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so the items of the test lists must stay
        // under 256 bytes.
        char text[256] = {};
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Keeps the result of the base OnInitDialog, which a caller of Create does not get to see.
class CInitProbeDialog : public CQvxDialog {
public:
    CInitProbeDialog() : CQvxDialog(kBadInitDialogId) {}
    BOOL OnInitDialog() override
    {
        m_nInitResult = CQvxDialog::OnInitDialog();
        return m_nInitResult;
    }
    // Neither TRUE nor FALSE to begin with, so a dialog whose OnInitDialog never ran is not
    // mistaken for one that failed.
    BOOL m_nInitResult = -1;
};

class QvxDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestDialogs();
        // The tab control test reads g_nInternalNotification, so the message has to be registered
        // before a test runs.
        RegisterInternalNotification();
        m_app.m_DialogFontInForce.m_strFace = "ＭＳ ゴシック";
        m_app.m_DialogFontInForce.m_nSize = 95;
    }
    // Messages left in the queue would otherwise reach the next test.
    void TearDown() override { DiscardPendingMessages(); }

    CManualClock m_clock{1000};
    // Declared after the clock it refers to, so it is also destroyed before that clock.
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
};

TEST_F(QvxDialogTest, AModalDialogHasTheFontInForceAndItsInitialisationData)
{
    CDialogResponder responder;
    std::string face;
    std::vector<std::string> items;
    // Runs while the dialog is up, found by its help id, which the dialog base sets to the
    // template id. Font and list must be read here, since the window no longer exists once DoModal
    // returns.
    responder.OnHelpId(kDialogId, [&](HWND dialog) {
        face = FaceOf(dialog);
        items = ListItems(GetDlgItem(dialog, kListId));
        // Enter presses the default button, OK, and so ends the modal loop with IDOK.
        PressKey(VK_RETURN);
    });
    CQvxDialog dialog(kDialogId);
    EXPECT_EQ(dialog.m_nIDHelp, kDialogId);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(face, "ＭＳ ゴシック");
    EXPECT_EQ(items, (std::vector<std::string>{"一つ目", "二つ目"})); // once, not twice
    EXPECT_EQ(responder.Shown().size(), 1u);
}

TEST_F(QvxDialogTest, InitialisationDataThatFailsFailsTheInitialisation)
{
    CInitProbeDialog dialog;
    // Create succeeds even though the initialisation data fails; the failure shows only in the
    // result of OnInitDialog.
    ASSERT_TRUE(dialog.Create(kBadInitDialogId));
    EXPECT_EQ(dialog.m_nInitResult, FALSE);
    EXPECT_EQ(dialog.m_nIDHelp, kBadInitDialogId);
    dialog.DestroyWindow();

    // Without its template the dialog cannot be made.
    CQvxDialog missing(31599);
    EXPECT_FALSE(missing.Create(31599));
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(QvxDialogTest, BaseUnitsFollowTheDialogsFont)
{
    DWORD units[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The font in force is read when a dialog is made, so each pass sets it before creating
        // its own dialog: 9 points first, then 20.
        m_app.m_DialogFontInForce.m_nSize = i == 0 ? 90 : 200;
        CQvxDialog dialog(kDialogId);
        ASSERT_TRUE(dialog.Create(kDialogId));
        units[i] = dialog.GetDialogBaseUnits();
        // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of
        // the base height, so a rectangle of 4 by 8 units maps to exactly one base width and one
        // base height in pixels.
        RECT rect{0, 0, 4, 8};
        ::MapDialogRect(dialog.m_hWnd, &rect);
        EXPECT_EQ(units[i], DWORD(MAKELONG(rect.right, rect.bottom)));
        dialog.DestroyWindow();
    }
    EXPECT_GT(LOWORD(units[0]), 0);
    EXPECT_GT(HIWORD(units[1]), HIWORD(units[0]));
}

TEST_F(QvxDialogTest, APopupMenuOfControlTextsWithoutTheirBrackets)
{
    CQvxDialog dialog(kDialogId);
    ASSERT_TRUE(dialog.Create(kDialogId));
    // There is no control 1998. It still gets a menu item, with an empty text, so the positions in
    // the menu keep matching the array.
    const UINT ids[] = {kAccessId, kTwoId, kPlainId, 1998};
    CMenu menu;
    dialog.BuildPopupMenu(&menu, ids, 4);
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    // Each bracketed part goes together with its control characters, and the text between two of
    // them stays: the second label loses both groups and keeps the part in the middle.
    const char* expected[] = {"ｱｸｾｽする", "二つとだけ", "plain", ""};
    for (int i = 0; i < 4; ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        EXPECT_EQ(text, expected[i]) << i;
        // The command id of an item is the id of its control, so a chosen command leads straight
        // back to the control.
        EXPECT_EQ(menu.GetMenuItemID(i), ids[i]);
    }
    dialog.DestroyWindow();
    // An opening bracket without its partner is left as it is, along with the text after it; only
    // complete pairs are removed, and a text made of one empty pair becomes empty.
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"a(b)c(d)e", "ace"},
                 {"unclosed (x", "unclosed (x"},
                 {"()", ""},
                 {"表示(\x1e"
                  "V)",
                  "表示"}};
    for (const Case& c : cases)
        EXPECT_EQ(RemoveBracketedParts(c.text), c.shown) << c.text;
}

TEST_F(QvxDialogTest, TheVersionBoxCompletesItsVersionLine)
{
    CDialogResponder responder;
    CString line;
    responder.OnHelpId(CAboutDlg::IDD, [&](HWND dialog) {
        // Taken while the box is open, because the control is destroyed with it. The template has
        // only "Version " here, so the rest was added during initialisation.
        CWnd::FromHandle(GetDlgItem(dialog, kVersionId))->GetWindowText(line);
        PressKey(VK_RETURN);
    });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(line, "Version 2.191 for WIN32");
}

TEST_F(QvxDialogTest, TheTabControlRedrawsTheControlsOverItAfterErasing)
{
    CQvxDialog dialog(kDialogId);
    ASSERT_TRUE(dialog.Create(kDialogId));
    // A hidden window collects no update region, so without this the checks on GetUpdateRect would
    // find nothing to report.
    dialog.ShowWindow(SW_SHOW);
    CRedrawTabCtrl tabs;
    ASSERT_TRUE(tabs.SubclassDlgItem(kTabId, &dialog));
    // The second id has no control behind it; the redraw has to pass over it and still reach the
    // first.
    const UINT overlay[] = {kAccessId, 1998};
    tabs.SetOverlayControls(overlay, 2);
    HWND over = GetDlgItem(dialog.m_hWnd, kAccessId);
    // The counterpart to the control above: also in the dialog but not in the overlay list, so it
    // must stay untouched.
    HWND beside = GetDlgItem(dialog.m_hWnd, kPlainId);
    // Painting everything first empties the update regions; an invalid area found later can then
    // only come from the erase.
    PumpPending(); // everything painted
    RECT dirty;
    ASSERT_FALSE(GetUpdateRect(over, &dirty, FALSE));

    CDC* dc = tabs.GetDC();
    // Sent directly to the control, so the erasing is over when the call returns and only the
    // follow-up is left in the queue.
    tabs.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()));
    tabs.ReleaseDC(dc);
    EXPECT_FALSE(GetUpdateRect(over, &dirty, FALSE)); // not yet: the tab control is still painting
    MSG msg;
    // The redraw arrives as a posted notification. The same number as lower and upper limit of the
    // filter picks out this message alone, and removing it lets the test decide when it is
    // dispatched.
    ASSERT_TRUE(PeekMessage(&msg, tabs.m_hWnd, g_nInternalNotification, g_nInternalNotification, PM_REMOVE));
    EXPECT_EQ(msg.wParam, kNotifyRedrawOverlay);
    DispatchMessage(&msg);
    EXPECT_TRUE(GetUpdateRect(over, &dirty, FALSE));
    // Only the listed controls are invalidated, not the dialog as a whole.
    EXPECT_FALSE(GetUpdateRect(beside, &dirty, FALSE));
    // A notification of another kind gets 0 from the tab control.
    EXPECT_EQ(tabs.SendMessage(g_nInternalNotification, kNotifyDoneMarks), 0);

    // The tab window belongs to the dialog and goes with it, so the object lets go of it first.
    tabs.UnsubclassWindow();
    dialog.DestroyWindow();
}

TEST_F(QvxDialogTest, ADialogBarIsBuiltWithTheFontInForce)
{
    auto* frame = new CFrameWnd; // deletes itself when destroyed
    ASSERT_TRUE(frame->Create(nullptr, "Frame"));
    CVFDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, kDialogId, CBRS_TOP, 0xE810));
    EXPECT_EQ(FaceOf(bar.m_hWnd), "ＭＳ ゴシック");
    // The bar runs the same initialisation data as a dialog made from this template, and also just
    // once.
    EXPECT_EQ(ListItems(GetDlgItem(bar.m_hWnd, kListId)), (std::vector<std::string>{"一つ目", "二つ目"}));
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE); // shown; the frame itself is hidden here
    EXPECT_EQ(bar.GetDlgCtrlID(), 0xE810);
    EXPECT_EQ(bar.GetBarStyle(), CBRS_TOP);

    CVFDialogBar failing;
    // Here, unlike with the dialog base, failing initialisation data makes Create itself fail, and
    // no window stays behind in m_hWnd.
    EXPECT_FALSE(failing.Create(frame, kBadInitDialogId, CBRS_TOP, 0xE811));
    EXPECT_EQ(failing.m_hWnd, nullptr);
    CVFDialogBar missing;
    EXPECT_FALSE(missing.Create(frame, 31599, CBRS_TOP, 0xE812));
    bar.DestroyWindow();
    frame->DestroyWindow();
}

} // namespace

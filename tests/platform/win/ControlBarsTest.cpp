// Control bars in a frame, driven headless: a toolbar from its TOOLBAR and BITMAP resources, a
// status bar with key indicators and a dialog bar from a dialog resource; their update through the
// frame's routing when the loop goes idle, the commands they send, and the frame's layout.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/base/CodePage.h"
#include "platform/base/Resources.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDialogBar.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CStatusBar.h"
#include "platform/win/CToolBar.h"
#include "platform/win/CWinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/testing/WindowHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Commands of the test, in a string-table block of their own.
constexpr UINT kCmdOpen = 0xA001;          // a handler
constexpr UINT kCmdChecked = 0xA002;       // an update handler that checks it, and a handler
constexpr UINT kCmdNone = 0xA003;          // no handler at all
constexpr UINT kCmdBarGo = 0xA004;         // a dialog-bar push button with a handler
constexpr UINT kCmdBarNone = 0xA005;       // a dialog-bar push button without one
constexpr WORD kBarCheck = 0x0106;         // a dialog-bar check box without a handler
constexpr WORD kBarList = 0x0107;          // a list box filled by the dialog-initialisation data
constexpr UINT kIndicatorMissing = 0xA00E; // an indicator id without a string
constexpr WORD kToolBarId = 32100;         // TOOLBAR and BITMAP
constexpr WORD kDialogBarId = 32101;       // DIALOG and DLGINIT
constexpr WORD kBrokenToolBarId = 32102;

struct Bytes {
    std::vector<BYTE> data;
    void Word(WORD w)
    {
        data.push_back(BYTE(w));
        data.push_back(BYTE(w >> 8));
    }
    void Dword(DWORD d)
    {
        Word(WORD(d));
        Word(WORD(d >> 16));
    }
    void Text(const char* cp932, bool terminated = true)
    {
        for (char16_t ch : Cp932ToUtf16(cp932))
            Word(WORD(ch));
        if (terminated)
            Word(0);
    }
    void Align()
    {
        while (data.size() % 4)
            data.push_back(0);
    }
};

// The block of strings 0xA000..0xA00F.
Bytes StringBlock()
{
    const char* texts[16] = {};
    texts[kCmdOpen & 15] = "Opens a file\nOpen";
    texts[kCmdChecked & 15] = "Toggles the mode\nMode";
    texts[kCmdNone & 15] = "Nobody answers this";
    Bytes b;
    for (const char* text : texts) {
        std::u16string units = Cp932ToUtf16(text ? text : "");
        b.Word(WORD(units.size()));
        for (char16_t ch : units)
            b.Word(WORD(ch));
    }
    return b;
}

Bytes ToolBarResource(WORD count)
{
    Bytes b;
    for (WORD w : {1, 16, 15})
        b.Word(w);
    b.Word(4);
    for (WORD id : {WORD(kCmdOpen), WORD(0), WORD(kCmdChecked), WORD(kCmdNone)})
        b.Word(id);
    b.data.resize(8 + size_t(count) * 2); // a damaged one is cut short
    return b;
}

// A 16-colour bitmap of three 16 x 15 images: its header is all the toolbar reads.
Bytes BitmapResource()
{
    Bytes b;
    b.Dword(40);
    b.Dword(48);
    b.Dword(15);
    b.Word(1);
    b.Word(4);
    for (int i = 0; i < 6; ++i)
        b.Dword(0);
    b.data.resize(b.data.size() + 16 * 4 + 24 * 15);
    return b;
}

// A child dialog 200 x 14 dialog units: two push buttons, a check box and a list box.
Bytes DialogBarTemplate()
{
    Bytes b;
    b.Dword(WS_CHILD);
    b.Dword(0);
    b.Word(4);
    for (WORD v : {0, 0, 200, 14})
        b.Word(v);
    b.Word(0);
    b.Word(0);
    b.Text("");
    struct Item {
        const char* className;
        const char* text;
        WORD id;
        DWORD style;
        short x;
    } items[] = {
        {"BUTTON", "Go", WORD(kCmdBarGo), BS_PUSHBUTTON, 2},
        {"BUTTON", "None", WORD(kCmdBarNone), BS_PUSHBUTTON, 42},
        {"BUTTON", "Hang up", kBarCheck, BS_AUTOCHECKBOX, 82},
        {"LISTBOX", "", kBarList, 0, 142},
    };
    for (const Item& item : items) {
        b.Align();
        b.Dword(item.style | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        b.Dword(0);
        for (short v : {item.x, short(2), short(36), short(10)})
            b.Word(WORD(v));
        b.Word(item.id);
        b.Text(item.className);
        b.Text(item.text);
        b.Word(0);
    }
    return b;
}

Bytes DialogBarInit()
{
    Bytes b;
    for (const char* text : {"one", "two"}) {
        b.Word(kBarList);
        b.Word(WIN16_LB_ADDSTRING);
        b.Dword(DWORD(std::string(text).size() + 1));
        for (const char* p = text; *p; ++p)
            b.data.push_back(BYTE(*p));
        b.data.push_back(0);
    }
    b.Word(0);
    return b;
}

void RegisterBarResources()
{
    static const Bytes strings = StringBlock();
    static const Bytes toolbar = ToolBarResource(4);
    static const Bytes broken = ToolBarResource(3);
    static const Bytes bitmap = BitmapResource();
    static const Bytes dialog = DialogBarTemplate();
    static const Bytes init = DialogBarInit();
    static const ResourceEntry entries[] = {
        {WORD(RT_STRING), (0xA000 >> 4) + 1, strings.data.data(), DWORD(strings.data.size())},
        {WORD(RT_TOOLBAR), kToolBarId, toolbar.data.data(), DWORD(toolbar.data.size())},
        {WORD(RT_BITMAP), kToolBarId, bitmap.data.data(), DWORD(bitmap.data.size())},
        {WORD(RT_TOOLBAR), kBrokenToolBarId, broken.data.data(), DWORD(broken.data.size())},
        {WORD(RT_BITMAP), kBrokenToolBarId, bitmap.data.data(), DWORD(bitmap.data.size())},
        {WORD(RT_DIALOG), kDialogBarId, dialog.data.data(), DWORD(dialog.data.size())},
        {WORD(RT_DLGINIT), kDialogBarId, init.data.data(), DWORD(init.data.size())},
    };
    static const bool registered = (RegisterResources(entries, std::size(entries)), true);
    (void)registered;
}

std::vector<UINT> g_commands;

// A main frame with the three bars, as the program's frames make them.
class CBarsFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDialogBar;
    BOOL m_bChecked = TRUE;
    std::vector<DWORD> m_helpAsked; // the contexts WinHelp was asked for

    void WinHelp(DWORD dwData, UINT nCmd) override
    {
        EXPECT_EQ(nCmd, 1u); // HELP_CONTEXT
        m_helpAsked.push_back(dwData);
    }

protected:
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS};
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_wndToolBar.LoadToolBar(kToolBarId) || !m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(indicators, 3) ||
            !m_wndDialogBar.Create(this, kDialogBarId, CBRS_BOTTOM, AFX_IDW_DIALOGBAR))
            return -1;
        // The first pane: a plain child in what the bars leave.
        CreateLogWindow(WS_CHILD | WS_VISIBLE, m_hWnd, int(AFX_IDW_PANE_FIRST));
        return 0;
    }
    void OnOpen() { g_commands.push_back(kCmdOpen); }
    void OnChecked() { g_commands.push_back(kCmdChecked); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bChecked); }
    void OnBarGo() { g_commands.push_back(kCmdBarGo); }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kCmdOpen, OnOpen)
    ON_COMMAND(kCmdChecked, OnChecked)
    ON_UPDATE_COMMAND_UI(kCmdChecked, OnUpdateChecked)
    ON_COMMAND(kCmdBarGo, OnBarGo)
END_MESSAGE_MAP()
// clang-format on

class ControlBarsTest : public WindowTest {
protected:
    void SetUp() override
    {
        RegisterBarResources();
        g_commands.clear();
        m_frame = new CBarsFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        m_app.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
        m_frame->RecalcLayout();
    }
    CToolBar& ToolBar() { return m_frame->m_wndToolBar; }
    CStatusBar& StatusBar() { return m_frame->m_wndStatusBar; }
    CDialogBar& DialogBar() { return m_frame->m_wndDialogBar; }
    // The rectangle of a window in the frame's client area.
    CRect InFrame(HWND hwnd)
    {
        CRect rect;
        ::GetWindowRect(hwnd, &rect);
        m_frame->ScreenToClient(&rect);
        return rect;
    }
    CPoint ButtonCenter(UINT id)
    {
        CRect rect;
        ToolBar().GetItemRect(ToolBar().CommandToIndex(id), &rect);
        return rect.CenterPoint();
    }

    CWinApp m_app{"Bars"};
    CBarsFrame* m_frame = nullptr;
};

TEST_F(ControlBarsTest, TheToolBarIsMadeFromItsResources)
{
    CToolBar& bar = ToolBar();
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetImageCount(), 3);
    struct Case {
        UINT id;
        int index;
        UINT style;
        int image; // a separator's width
    } cases[] = {
        {kCmdOpen, 0, TBBS_BUTTON, 0},
        {ID_SEPARATOR, 1, TBBS_SEPARATOR, 8},
        {kCmdChecked, 2, TBBS_BUTTON, 1},
        {kCmdNone, 3, TBBS_BUTTON, 2},
    };
    CRect previous(0, 0, 4, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(bar.CommandToIndex(c.id), c.index);
        EXPECT_EQ(bar.GetItemID(c.index), c.id);
        UINT id = 0, style = 0;
        int image = -1;
        bar.GetButtonInfo(c.index, id, style, image);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(image, c.image);
        // In a row, buttons 7 pixels larger than their images.
        CRect rect;
        bar.GetItemRect(c.index, &rect);
        EXPECT_EQ(rect.left, previous.right);
        EXPECT_EQ(rect.Width(), c.style == TBBS_SEPARATOR ? 8 : 23);
        EXPECT_EQ(rect.Height(), 22);
        previous = rect;
    }
    EXPECT_EQ(bar.CommandToIndex(0xA00F), -1);
    EXPECT_EQ(bar.GetButtonTipText(0), "Open");
    EXPECT_EQ(bar.GetButtonTipText(1), "");
    EXPECT_EQ(bar.GetButtonTipText(3), ""); // a string without a tip

    CToolBar other;
    ASSERT_TRUE(other.Create(m_frame, WS_CHILD | CBRS_TOP, 0xE810));
    EXPECT_FALSE(other.LoadToolBar(kBrokenToolBarId));
    EXPECT_FALSE(other.LoadToolBar(kDialogBarId));
    EXPECT_EQ(other.GetCount(), 0);
}

TEST_F(ControlBarsTest, ClickingAButtonSendsItsCommandToTheFrameUnlessItIsDisabled)
{
    HWND bar = ToolBar().m_hWnd;
    Click(bar, ButtonCenter(kCmdOpen));
    PumpPending();
    EXPECT_EQ(g_commands, std::vector<UINT>{kCmdOpen});
    EXPECT_EQ(ToolBar().GetButtonStyle(0) & TBBS_PRESSED, 0u);

    // The idle update disabled the command nobody handles: a click does nothing.
    g_commands.clear();
    Click(bar, ButtonCenter(kCmdNone));
    CRect separator;
    ToolBar().GetItemRect(1, &separator);
    Click(bar, separator.CenterPoint());
    PumpPending();
    EXPECT_TRUE(g_commands.empty());

    // Released away from the button: no command.
    CPoint down = ButtonCenter(kCmdOpen);
    ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    EXPECT_NE(ToolBar().GetButtonStyle(0) & TBBS_PRESSED, 0u);
    ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(down.x, 200));
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(ToolBar().GetButtonStyle(0) & TBBS_PRESSED, 0u);
}

TEST_F(ControlBarsTest, IdleUpdateSetsEveryBarThroughTheFramesRouting)
{
    CDialogBar& dialogBar = DialogBar();
    // Nothing is decided before the loop goes idle.
    EXPECT_EQ(ToolBar().GetButtonStyle(3) & TBBS_DISABLED, 0u);
    EXPECT_TRUE(dialogBar.GetDlgItem(kCmdBarNone)->IsWindowEnabled());

    PumpPending();
    struct Case {
        int index;
        UINT state;
    } cases[] = {
        {0, 0},                            // a handler: enabled
        {2, TBBS_CHECKBOX | TBBS_CHECKED}, // its update handler checks it
        {3, TBBS_DISABLED},                // no handler: disabled
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolBar().GetButtonStyle(c.index), c.state) << c.index;
    EXPECT_TRUE(dialogBar.GetDlgItem(kCmdBarGo)->IsWindowEnabled());
    EXPECT_FALSE(dialogBar.GetDlgItem(kCmdBarNone)->IsWindowEnabled());
    // A check box holds state, not a command: it stays usable without a handler.
    EXPECT_TRUE(dialogBar.GetDlgItem(kBarCheck)->IsWindowEnabled());

    // The next idle time follows the handlers' answers.
    m_frame->m_bChecked = FALSE;
    ::PostMessage(m_frame->m_hWnd, WM_NULL, 0, 0);
    PumpPending();
    EXPECT_EQ(ToolBar().GetButtonStyle(2), TBBS_CHECKBOX);

    // A hidden bar is left alone.
    m_frame->ShowControlBar(&ToolBar(), FALSE, FALSE);
    m_frame->m_bChecked = TRUE;
    ::PostMessage(m_frame->m_hWnd, WM_NULL, 0, 0);
    PumpPending();
    EXPECT_EQ(ToolBar().GetButtonStyle(2), TBBS_CHECKBOX);

    // A dialog-bar button's click reaches the frame.
    Click(dialogBar.m_hWnd, int(kCmdBarGo));
    PumpPending();
    EXPECT_EQ(g_commands, std::vector<UINT>{kCmdBarGo});
}

TEST_F(ControlBarsTest, AMenuAboutToOpenIsUpdatedThroughTheSameRouting)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    for (UINT id : {kCmdOpen, kCmdChecked, kCmdNone})
        popup.AppendMenu(MF_STRING, id, "item");
    m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), MAKELPARAM(0, FALSE));
    EXPECT_EQ(popup.GetMenuState(kCmdOpen, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
    EXPECT_EQ(popup.GetMenuState(kCmdChecked, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_CHECKED);
    EXPECT_NE(popup.GetMenuState(kCmdNone, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // A system menu is left as it is.
    popup.EnableMenuItem(kCmdNone, MF_BYCOMMAND | MF_ENABLED);
    m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), MAKELPARAM(0, TRUE));
    EXPECT_EQ(popup.GetMenuState(kCmdNone, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(ControlBarsTest, KeyIndicatorsShowWhileTheirKeyIsToggledOn)
{
    CStatusBar& bar = StatusBar();
    const bool capsAtStart = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    auto capsShown = [&] {
        return (bar.GetPaneStyle(bar.CommandToIndex(ID_INDICATOR_CAPS)) & SBPS_DISABLED) == 0;
    };
    PumpPending();
    EXPECT_EQ(capsShown(), capsAtStart);
    PressKey(VK_CAPITAL);
    PumpPending();
    EXPECT_EQ(capsShown(), !capsAtStart);
    PressKey(VK_CAPITAL);
    PumpPending();
    EXPECT_EQ(capsShown(), capsAtStart);
}

TEST_F(ControlBarsTest, PanesHaveTheirIndicatorTextsAndTheMessagePaneTheFramesText)
{
    CStatusBar& bar = StatusBar();
    EXPECT_EQ(bar.GetCount(), 3);
    struct Case {
        UINT id;
        int index;
        const char* text;
    } cases[] = {
        {ID_SEPARATOR, 0, ""},
        {ID_INDICATOR_KANA, 1, "ｶﾅ"},
        {ID_INDICATOR_CAPS, 2, "CAP"},
        {ID_INDICATOR_NUM, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bar.CommandToIndex(c.id), c.index) << c.id;
        if (c.index >= 0) {
            EXPECT_EQ(bar.GetItemID(c.index), c.id);
            EXPECT_EQ(bar.GetPaneText(c.index), c.text);
        }
    }
    // The first separator stretches over what the indicators leave; the last one ends at the edge.
    CRect client, first, kana, caps;
    bar.GetClientRect(&client);
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &kana);
    bar.GetItemRect(2, &caps);
    EXPECT_EQ(bar.GetPaneStyle(0), SBPS_STRETCH | SBPS_NOBORDERS);
    EXPECT_LT(first.right, kana.left);
    EXPECT_LT(kana.right, caps.left);
    EXPECT_GT(first.Width(), client.Width() / 2);
    EXPECT_LE(caps.right, client.right);
    EXPECT_GE(caps.right, client.right - 4);

    EXPECT_TRUE(bar.SetPaneText(1, "漢字"));
    EXPECT_EQ(bar.GetPaneText(1), "漢字");
    EXPECT_FALSE(bar.SetPaneText(3, "none"));

    // The frame's message text goes to pane 0, which is also the bar's window text.
    m_frame->SetMessageText("読み込み中");
    EXPECT_EQ(bar.GetPaneText(0), "読み込み中");
    EXPECT_EQ(WindowText(bar.m_hWnd), "読み込み中");
    m_frame->SendMessage(WM_SETMESSAGESTRING, kCmdOpen, 0);
    EXPECT_EQ(bar.GetPaneText(0), "Opens a file");

    UINT id = 0, style = 0;
    int width = 0;
    bar.SetPaneInfo(1, 10014, SBPS_POPOUT, 40);
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, 10014u);
    EXPECT_EQ(style, SBPS_POPOUT);
    EXPECT_EQ(width, 40);

    // An indicator without a string fails, yet keeps its pane so the indexes hold.
    const UINT indicators[] = {ID_SEPARATOR, kIndicatorMissing, ID_INDICATOR_CAPS};
    EXPECT_FALSE(bar.SetIndicators(indicators, 3));
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_CAPS), 2);
    EXPECT_EQ(bar.GetPaneText(1), "");
}

TEST_F(ControlBarsTest, PointingAtAButtonShowsItsPromptInTheMessagePane)
{
    CPoint point = ButtonCenter(kCmdOpen);
    ToolBar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    EXPECT_EQ(StatusBar().GetPaneText(0), "Opens a file");
    EXPECT_EQ(m_frame->GetMessageText(), "Opens a file");
    CRect separator;
    ToolBar().GetItemRect(1, &separator);
    ToolBar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(separator.CenterPoint().x, separator.CenterPoint().y));
    EXPECT_EQ(StatusBar().GetPaneText(0), CString(LoadStringResource(AFX_IDS_IDLEMESSAGE))); // the idle prompt
}

TEST_F(ControlBarsTest, TheDialogBarKeepsItsTemplatesSizeAndRunsItsInitialisationData)
{
    CDialogBar& bar = DialogBar();
    EXPECT_EQ(bar.GetDlgCtrlID(), int(AFX_IDW_DIALOGBAR));
    EXPECT_EQ(bar.GetBarStyle(), CBRS_BOTTOM);
    EXPECT_TRUE(bar.GetStyle() & WS_CHILD);
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(bar.GetParent(), m_frame);
    CRect templateRect(0, 0, 200, 14);
    ::MapDialogRect(bar.m_hWnd, &templateRect);
    EXPECT_EQ(bar.m_sizeDefault, templateRect.Size());
    EXPECT_EQ(bar.SendDlgItemMessage(kBarList, LB_GETCOUNT), 2);

    // Tab moves the focus among the bar's controls as in a dialog, past the one idle disabled.
    PumpPending();
    bar.GetDlgItem(kCmdBarGo)->SetFocus();
    PressKey(VK_TAB);
    PumpPending();
    EXPECT_EQ(CWnd::GetFocus(), bar.GetDlgItem(kBarCheck));

    CDialogBar missing;
    EXPECT_FALSE(missing.Create(m_frame, 32199, CBRS_TOP, 0xE811));
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

TEST_F(ControlBarsTest, TheLayoutPutsTheBarsAtTheEdgesAndThePaneBetween)
{
    HWND pane = ::GetDlgItem(m_frame->m_hWnd, int(AFX_IDW_PANE_FIRST));
    auto check = [&](int width, int height, bool toolbarShown) {
        CRect client;
        m_frame->GetClientRect(&client);
        ASSERT_EQ(client.Width(), width);
        ASSERT_EQ(client.Height(), height);
        CRect tool = InFrame(ToolBar().m_hWnd), status = InFrame(StatusBar().m_hWnd),
              dialog = InFrame(DialogBar().m_hWnd), inner = InFrame(pane);
        int top = 0;
        if (toolbarShown) {
            EXPECT_EQ(tool, CRect(0, 0, width, ToolBar().CalcFixedLayout(TRUE, TRUE).cy));
            top = tool.bottom;
        }
        // The two bottom bars stack at the bottom edge, each across the whole width.
        EXPECT_EQ(status.Width(), width);
        EXPECT_EQ(dialog.Width(), width);
        EXPECT_EQ(status.Height(), StatusBar().CalcFixedLayout(TRUE, TRUE).cy);
        EXPECT_EQ(dialog.Height(), DialogBar().m_sizeDefault.cy);
        EXPECT_EQ(std::max(status.bottom, dialog.bottom), height);
        EXPECT_EQ(std::min(status.top, dialog.top), height - status.Height() - dialog.Height());
        EXPECT_EQ(inner, CRect(0, top, width, std::min(status.top, dialog.top)));
    };
    CRect client;
    m_frame->GetClientRect(&client);
    check(client.Width(), client.Height(), true);

    // The frame's size changes: the bars follow.
    m_frame->MoveWindow(0, 0, 520, 380);
    m_frame->GetClientRect(&client);
    check(client.Width(), client.Height(), true);

    m_frame->ShowControlBar(&ToolBar(), FALSE, FALSE);
    check(client.Width(), client.Height(), false);
    m_frame->ShowControlBar(&ToolBar(), TRUE, FALSE);
    check(client.Width(), client.Height(), true);
}

TEST_F(ControlBarsTest, AnMdiFramesClientFillsWhatItsBarsLeave)
{
    class CBarsMDIFrame : public CMDIFrameWnd {
    public:
        CStatusBar m_wndStatusBar;
    };
    auto* frame = new CBarsMDIFrame;
    ASSERT_TRUE(frame->Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    ASSERT_TRUE(frame->m_wndStatusBar.Create(frame));
    frame->RecalcLayout();
    CRect client, mdiClient, status;
    frame->GetClientRect(&client);
    ::GetWindowRect(frame->m_hWndMDIClient, &mdiClient);
    frame->ScreenToClient(&mdiClient);
    frame->m_wndStatusBar.GetWindowRect(&status);
    frame->ScreenToClient(&status);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_GT(status.Height(), 0);
    EXPECT_EQ(mdiClient, CRect(0, 0, client.right, status.top));

    // A child frame's prompts go to the status bar of the frame around it.
    static const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(frame->m_wndStatusBar.SetIndicators(indicators, 1));
    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                              CFrameWnd::rectDefault, frame));
    child->SetMessageText("子");
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), "子");
    frame->DestroyWindow();
}

// Context help: the help cursor until the next click, which asks for the help of what it lands on
// (a toolbar button's command, what a window answers to WM_HELPHITTEST, else the frame's resource)
// instead of acting; a command chosen meanwhile asks for its own help; Escape leaves the mode.
TEST_F(ControlBarsTest, ContextHelpAsksForWhatTheNextClickLandsOn)
{
    HWND pane = ::GetDlgItem(m_frame->m_hWnd, int(AFX_IDW_PANE_FIRST));
    ASSERT_NE(pane, nullptr);
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    m_frame->m_nIDHelp = 32123;
    struct Case {
        const char* name;
        std::function<void()> act;
        DWORD paneAnswer; // what the pane answers to WM_HELPHITTEST
        std::vector<DWORD> asked;
    } cases[] = {
        {"toolbar button", [&] { Click(ToolBar().m_hWnd, ButtonCenter(kCmdOpen)); }, 0,
         {HID_BASE_COMMAND + kCmdOpen}},
        {"window that answers", [&] { Click(pane); }, 0x50123, {0x50123}},
        {"window that does not", [&] { Click(pane); }, 0, {HID_BASE_RESOURCE + 32123}},
        {"menu command", [&] { m_frame->PostMessage(WM_COMMAND, kCmdOpen); }, 0, {HID_BASE_COMMAND + kCmdOpen}},
        {"escape", [] { PressKey(VK_ESCAPE); }, 0, {}},
        {"right click", [&] { RightClick(pane, POINT{5, 5}); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->m_helpAsked.clear();
        g_commands.clear();
        m_frame->SetFocus();
        SetMessageAnswer([&c, pane](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (hwnd != pane || message != WM_HELPHITTEST || c.paneAnswer == 0)
                return false;
            result = LRESULT(c.paneAnswer);
            return true;
        });
        m_frame->EnterHelpMode();
        EXPECT_TRUE(m_frame->IsInHelpMode());
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HELP));
        EXPECT_EQ(::GetCapture(), m_frame->m_hWnd);
        c.act();
        PumpPending();
        SetMessageAnswer(nullptr);
        EXPECT_EQ(m_frame->m_helpAsked, c.asked);
        EXPECT_TRUE(g_commands.empty()) << "nothing ran in help mode";
        EXPECT_FALSE(m_frame->IsInHelpMode());
        EXPECT_EQ(::GetCursor(), arrow);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    // Out of help mode the button runs its command again.
    Click(ToolBar().m_hWnd, ButtonCenter(kCmdOpen));
    PumpPending();
    EXPECT_EQ(g_commands, std::vector<UINT>{kCmdOpen});
    EXPECT_TRUE(m_frame->m_helpAsked.empty());
}

} // namespace

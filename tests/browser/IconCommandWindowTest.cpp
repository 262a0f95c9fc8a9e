// The icon command window driven as a person would: its layout, the hit test, the drop index and
// drags as tables, the keys at the ends of the list, deletes (the last icon, a middle one, a fixed
// icon refused), the relayout after a font change, the context menu, the one window its command
// opens, and the scroll position kept in its workspace record through WORKSPC.DAT.
#include "browser/IconCommandFrame.h"
#include "browser/IconCommandView.h"

#include "app/QuilvexApp.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "browser/SelectorWSData.h"
#include "core/InternalNotification.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/Controls.h"
#include "platform/win/Menu.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/NullDocument.h"
#include "store/RoomNameList.h"
#include "tests/browser/MainFrameSupport.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/EarlierRunSettings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class IconCommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_app.m_pIconArray = std::make_unique<CIconArray>();
        m_template = new CMultiDocTemplate(IDS_10138, RUNTIME_CLASS(CNullDocument),
                                           RUNTIME_CLASS(CIconCommandFrame), RUNTIME_CLASS(CIconCommandView));
        m_app.AddDocTemplate(m_template);
        m_main = OpenMainFrame(m_app, 900, 700);
        ASSERT_NE(m_main, nullptr);
        PumpPending();
    }
    void TearDown() override
    {
        CloseMainFrame(m_app);
        DiscardPendingMessages();
    }

    // n document icons named "R0", "R1", ... (their captions are the BBS's).
    void FillIcons(int n)
    {
        m_app.m_pIconArray->DeleteAll();
        for (int i = 0; i < n; ++i)
            m_app.m_pIconArray->Add(new CDocumentIconData(10368, "BBS", ("R" + std::to_string(i)).c_str()));
    }
    std::string Order() const
    {
        std::string order;
        for (int i = 0; i < m_app.m_pIconArray->GetSize(); ++i) {
            auto* icon = dynamic_cast<CDocumentIconData*>(m_app.m_pIconArray->GetIcon(i));
            order += icon ? std::string(icon->m_strRoom).substr(1) : std::string("F");
            order += i + 1 < m_app.m_pIconArray->GetSize() ? " " : "";
        }
        return order;
    }
    // The window through its menu command.
    CIconCommandView* Open()
    {
        m_main->SendMessage(WM_COMMAND, IDM_SELECTOR);
        PumpPending();
        CIconCommandFrame* frame = m_app.m_pIconCommandFrame;
        if (!frame)
            return nullptr;
        return dynamic_cast<CIconCommandView*>(frame->GetActiveView());
    }
    // The frame sized so that the view's client area holds columns and rows of cells and a half.
    static void SizeGrid(CIconCommandView* view, int columns, int rows)
    {
        CFrameWnd* frame = view->GetParentFrame();
        CRect client;
        view->GetClientRect(&client);
        CRect outer;
        frame->GetWindowRect(&outer);
        const CSize cell = view->GetCellSize();
        frame->MoveWindow(0, 0, outer.Width() - client.Width() + columns * cell.cx + cell.cx / 2,
                          outer.Height() - client.Height() + rows * cell.cy + cell.cy / 2);
        PumpPending();
    }
    static LPARAM At(CPoint p) { return MAKELPARAM(p.x, p.y); }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
};

TEST_F(IconCommandWindowTest, TheCommandOpensOneWindowTitledAndLaidOutByTheSelectorFont)
{
    FillIcons(7);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view->GetDocument()->GetTitle()), "セレクタ");
    // The layout follows the font: a caption of 16 average characters by four lines.
    CClientDC dc(view);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(view->GetCellSize(),
              CSize(std::max<int>(16 * tm.tmAveCharWidth, ::GetSystemMetrics(SM_CXICON)) + tm.tmAveCharWidth,
                    ::GetSystemMetrics(SM_CYICON) + 5 * tm.tmHeight));
    SizeGrid(view, 3, 2);
    EXPECT_EQ(view->GetColumns(), 3);
    EXPECT_EQ(view->GetRows(), 3);
    EXPECT_EQ(view->GetVisibleRows(), 2);
    int minimum = -1, maximum = -1;
    ::GetScrollRange(view->m_hWnd, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 1);

    // A second command brings the same window forward.
    CIconCommandFrame* frame = m_app.m_pIconCommandFrame;
    m_main->MDIActivate(nullptr);
    EXPECT_EQ(Open(), view);
    EXPECT_EQ(m_app.m_pIconCommandFrame, frame);
    POSITION pos = m_template->GetFirstDocPosition();
    m_template->GetNextDoc(pos);
    EXPECT_EQ(pos, nullptr) << "one document";
    // The frame's record is the icon window's; new windows are never offered.
    EXPECT_NE(dynamic_cast<CIconCommandWSData*>(frame->GetWSData()), nullptr);
    EXPECT_EQ(CommandEnabled(frame, 57648), 0);

    frame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(m_app.m_pIconCommandFrame, nullptr);
}

TEST_F(IconCommandWindowTest, HitTestAndDropIndexAsTables)
{
    FillIcons(7);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 2);
    const CSize c = view->GetCellSize();
    struct Case {
        CPoint point;
        int hit;
        int drop;
    } cases[] = {
        {{1, 1}, 0, 0},               // the first cell's top left
        {{c.cx - 1, c.cy - 1}, 0, 1}, // its right half: the gap behind it
        {{c.cx / 4, 1}, 0, 0},        // its left quarter: the gap before it
        {{c.cx + c.cx / 4, 1}, 1, 1},
        {{2 * c.cx + c.cx / 2 + 1, 1}, 2, 3},
        {{c.cx / 2 + 1, c.cy + 1}, 3, 4}, // second row
        {{c.cx + 1, c.cy + c.cy / 2}, 4, 4},
        {{3 * c.cx + 2, c.cy + 2}, -1, 6}, // right of the grid: behind the row's last
        {{-1, 5}, -1, -1},                 // outside the window
    };
    for (const Case& k : cases) {
        EXPECT_EQ(view->HitTest(k.point), k.hit) << k.point.x << "," << k.point.y;
        EXPECT_EQ(view->DropIndex(k.point), k.drop) << k.point.x << "," << k.point.y;
    }
    // Scrolled by a row, the second row is shown on top; the third row holds only icon 6.
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->GetTopRow(), 1);
    EXPECT_EQ(view->HitTest({1, 1}), 3);
    EXPECT_EQ(view->HitTest({1, c.cy + 1}), 6);
    EXPECT_EQ(view->HitTest({c.cx + 1, c.cy + 1}), -1);
    EXPECT_EQ(view->DropIndex({c.cx + c.cx / 2 + 1, c.cy + 1}), 8);
    EXPECT_EQ(view->CellOrigin(4), CPoint(c.cx, c.cy));
}

TEST_F(IconCommandWindowTest, DraggingMovesAnIconAsATable)
{
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 3);
    const CSize c = view->GetCellSize();
    auto centre = [&](int index) { return CPoint(index % 3 * c.cx + c.cx / 2 - 1, index / 3 * c.cy + 2); };
    auto leftEdge = [&](int index) { return CPoint(index % 3 * c.cx + 1, index / 3 * c.cy + 2); };
    struct Case {
        const char* what;
        int source;
        CPoint drop;
        const char* order;
    } cases[] = {
        {"onto its own cell", 2, centre(2), "0 1 2 3 4"},
        {"into the gap behind it", 2, leftEdge(3), "0 1 2 3 4"},
        {"into the gap before it", 2, leftEdge(2), "0 1 2 3 4"},
        {"forward between two", 0, leftEdge(3), "1 2 0 3 4"},
        {"back to the front", 3, leftEdge(0), "3 0 1 2 4"},
        {"past the last icon", 1, CPoint(2 * c.cx + c.cx - 2, c.cy + c.cy / 2), "0 2 3 4 1"},
        {"below every row", 0, CPoint(c.cx / 2, 2 * c.cy + c.cy / 4), "1 2 3 4 0"},
    };
    for (const Case& k : cases) {
        FillIcons(5);
        view->OnUpdate(nullptr, 0, nullptr);
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(centre(k.source)));
        EXPECT_TRUE(view->IsDragging()) << k.what;
        EXPECT_EQ(view->GetSelection(), k.source) << k.what;
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(k.drop));
        view->SendMessage(WM_LBUTTONUP, 0, At(k.drop));
        EXPECT_FALSE(view->IsDragging()) << k.what;
        EXPECT_EQ(Order(), k.order) << k.what;
        EXPECT_EQ(view->GetSelection(), k.source) << k.what << ": the selection index stays";
    }
    // A press on no icon starts no drag.
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At({2 * c.cx + 2, c.cy + c.cy / 2}));
    EXPECT_FALSE(view->IsDragging());
    view->SendMessage(WM_LBUTTONUP, 0, At({2 * c.cx + 2, c.cy + c.cy / 2}));
}

TEST_F(IconCommandWindowTest, ADropAfterTheDraggedIconWasDeletedDoesNothing)
{
    FillIcons(3);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 2);
    const CSize c = view->GetCellSize();
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10309, IDYES);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At({2 * c.cx + c.cx / 2, 2}));
    ASSERT_TRUE(view->IsDragging());
    // Delete during the drag takes the source away: it now lies past the end.
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Order(), "0 1");
    view->SendMessage(WM_LBUTTONUP, 0, At({2, 2}));
    EXPECT_EQ(Order(), "0 1");
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(IconCommandWindowTest, ArrowKeysStopAtTheEndsAndEnterRunsTheIcon)
{
    FillIcons(5);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 2, 1);
    struct Case {
        UINT key;
        int selection;
        int topRow;
    } cases[] = {
        {VK_LEFT, 0, 0},                                     // nothing before the first
        {VK_UP, 0, 0},    {VK_RIGHT, 1, 0}, {VK_DOWN, 3, 1}, // the selection's row scrolls into view
        {VK_DOWN, 3, 1},                                     // no icon below: stays
        {VK_RIGHT, 4, 2}, {VK_RIGHT, 4, 2},                  // the last icon
        {VK_UP, 2, 1},    {VK_LEFT, 1, 0},
    };
    for (const Case& k : cases) {
        view->SendMessage(WM_KEYDOWN, k.key, 0);
        EXPECT_EQ(view->GetSelection(), k.selection) << k.key;
        EXPECT_EQ(view->GetTopRow(), k.topRow) << k.key;
    }
    // The scroll position goes to the frame's record.
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    auto* record = dynamic_cast<CIconCommandWSData*>(m_app.m_pIconCommandFrame->GetWSData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nTopRow, 2);

    // Enter opens the selected icon: a fixed one gives the main window its command.
    m_app.m_pIconArray->Add(new CFixedIconData(10003, IDM_SELECTOR, "セレクタ"));
    view->OnUpdate(nullptr, 0, nullptr);
    view->Select(4, FALSE);
    view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_EQ(view->GetSelection(), 5);
    view->SendMessage(WM_KEYDOWN, VK_RETURN, 0); // the icon window's own command: it stays the one
    PumpPending();
    EXPECT_EQ(m_app.m_pIconCommandFrame->GetActiveView(), view);
}

// An icon that counts its runs.
class CCountingIcon : public CIconData {
public:
    void Execute() override { ++m_nRuns; }
    int m_nRuns = 0;
};

TEST_F(IconCommandWindowTest, ADoubleClickOrTheOpenCommandRunsTheIcon)
{
    FillIcons(2);
    auto* icon = new CCountingIcon;
    m_app.m_pIconArray->Add(icon);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 1);
    const CSize c = view->GetCellSize();
    Click(view->m_hWnd, {2 * c.cx + c.cx / 2, c.cy / 2});
    Click(view->m_hWnd, {2 * c.cx + c.cx / 2, c.cy / 2});
    PumpPending();
    EXPECT_EQ(icon->m_nRuns, 1);
    EXPECT_EQ(view->GetSelection(), 2);
    view->SendMessage(WM_COMMAND, 57601);
    EXPECT_EQ(icon->m_nRuns, 2);
    // A double click on no icon runs nothing.
    SizeGrid(view, 4, 1);
    Click(view->m_hWnd, {3 * c.cx + 4, 4});
    Click(view->m_hWnd, {3 * c.cx + 4, 4});
    PumpPending();
    EXPECT_EQ(icon->m_nRuns, 2);
}

TEST(IconResourcesTest, TheWindowsCursorsAndEveryAreasIconAreResourcesOfTheProgram)
{
    EXPECT_NE(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_ICON_DRAG)), nullptr);
    EXPECT_NE(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_ICON_NO_DROP)), nullptr);
    for (WORD id : {10002, 10003, 10010, 10029, 10076, 10087, 10090, 10122, 10135, 10138, 10141, 10146, 10332,
                    10348, 10368})
        EXPECT_NE(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)), nullptr) << id;
}

TEST_F(IconCommandWindowTest, DeletingAsksAndRefusesFixedIcons)
{
    FillIcons(4);
    m_app.m_pIconArray->Add(new CFixedIconData(10010, IDM_FORUM, "フォーラム"));
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 2);
    CMessageBoxResponder boxes;

    // A fixed icon: 10139, nothing asked, nothing removed.
    boxes.OnMessage(IDS_10139, IDOK);
    view->Select(4, FALSE);
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Order(), "0 1 2 3 F");
    // No: nothing removed.
    boxes.OnMessage(IDS_10309, IDNO);
    view->Select(1, FALSE);
    view->SendMessage(WM_COMMAND, 57632);
    EXPECT_EQ(Order(), "0 1 2 3 F");
    // A middle icon: the next one takes its place under the selection.
    boxes.OnMessage(IDS_10309, IDYES);
    view->SendMessage(WM_COMMAND, 57632);
    EXPECT_EQ(Order(), "0 2 3 F");
    EXPECT_EQ(view->GetSelection(), 1);
    // The last icon (a document icon there): the new last one is selected.
    FillIcons(3);
    view->OnUpdate(nullptr, 0, nullptr);
    view->Select(2, FALSE);
    boxes.OnMessage(IDS_10309, IDYES);
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Order(), "0 1");
    EXPECT_EQ(view->GetSelection(), 1);
    EXPECT_EQ(view->GetRows(), 1);
    EXPECT_EQ(boxes.UnusedRules(), 0);

    // An empty list: Delete, Enter and the open command do nothing.
    FillIcons(0);
    view->OnUpdate(nullptr, 0, nullptr);
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    view->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    view->SendMessage(WM_COMMAND, 57601);
    int minimum = -1, maximum = -1;
    ::GetScrollRange(view->m_hWnd, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 0);
}

TEST_F(IconCommandWindowTest, TheContextMenuOpensOrDeletesTheIconUnderThePointer)
{
    FillIcons(3);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 1);
    CMenu* menu = view->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    CString text;
    menu->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "開く");
    EXPECT_EQ(menu->GetMenuItemID(0), 57601u);
    EXPECT_EQ(menu->GetMenuItemID(1), 0u);
    menu->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "削除");

    const CSize c = view->GetCellSize();
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10309, IDYES);
    PopupMenuHandler previous = SetPopupMenuHandler([](const PopupMenuRequest&) { return 57632u; });
    RightClick(view->m_hWnd, {2 * c.cx + 4, 4});
    PumpPending();
    SetPopupMenuHandler(previous);
    EXPECT_EQ(Order(), "0 1");
    // A right click on no icon keeps the selection.
    view->Select(0, FALSE);
    RightClick(view->m_hWnd, {2 * c.cx + 4, 4});
    PumpPending();
    EXPECT_EQ(view->GetSelection(), 0);
}

TEST_F(IconCommandWindowTest, AFontChangeLaysTheGridOutAgain)
{
    FillIcons(6);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 2);
    ASSERT_EQ(view->GetColumns(), 3);
    const CSize before = view->GetCellSize();
    // A font twice as large as the one in use.
    CClientDC dc(view);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    LOGFONT lf{};
    lf.lfHeight = -2 * tm.tmHeight;
    m_app.m_pSelectorFont = std::make_unique<CFont>();
    ASSERT_TRUE(m_app.m_pSelectorFont->CreateFontIndirect(&lf));
    view->SendMessage(g_nInternalNotification, kNotifyDisplaySettings, 0);
    EXPECT_GT(view->GetCellSize().cx, before.cx);
    EXPECT_GT(view->GetCellSize().cy, before.cy);
    EXPECT_LT(view->GetColumns(), 3);
    EXPECT_EQ(view->GetRows(), (6 + view->GetColumns() - 1) / view->GetColumns());
    view->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPending();
    m_app.m_pSelectorFont.reset();
}

TEST_F(IconCommandWindowTest, AddingAnIconRefreshesTheWindowOnCode15)
{
    FillIcons(3);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 1);
    EXPECT_EQ(view->GetRows(), 1);
    m_app.m_pIconArray->SetAtGrow(3, new CDocumentIconData(10146, "CLIP", "X"));
    m_app.m_pIconCommandFrame->SendMessage(g_nInternalNotification, kNotifyIconArray, 0);
    EXPECT_EQ(view->GetRows(), 2);
}

TEST_F(IconCommandWindowTest, TheTopRowComesBackThroughTheWorkspaceFile)
{
    FillIcons(12);
    CIconCommandView* view = Open();
    ASSERT_NE(view, nullptr);
    SizeGrid(view, 3, 2);
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->GetTopRow(), 2);
    ASSERT_TRUE(m_app.m_pWorkspaceList->LoadSave(TRUE));
    m_app.m_pIconCommandFrame->SendMessage(WM_CLOSE);
    PumpPending();

    // The file as the next run reads it: the record with its top row after the version word.
    const std::string stored = m_folder.Read("WORKSPC.DAT");
    const Bytes bytes(stored.begin(), stored.end());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), Hex("0000 0200"));
    m_app.m_pWorkspaceList = std::make_unique<CWSList>();
    ASSERT_TRUE(m_app.m_pWorkspaceList->LoadSave(FALSE));
    ASSERT_EQ(m_app.m_pWorkspaceList->GetCount(), 1);
    auto* record = dynamic_cast<CIconCommandWSData*>(m_app.m_pWorkspaceList->GetHead());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_nTopRow, 2);
    record->Reopen(); // as the start-up does for a window that was open
    PumpPending();
    view = dynamic_cast<CIconCommandView*>(m_app.m_pIconCommandFrame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_app.m_pIconCommandFrame->GetWSData(), record);
    SizeGrid(view, 3, 2);
    EXPECT_EQ(view->GetTopRow(), 2);
}

// ---- Start-up ----

class CIconStartupApp : public CQuilvexApp {
protected:
    CFrameWnd* CreateMainFrame() override
    {
        auto* frame = new CMDIFrameWnd; // deletes itself with its window
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return nullptr;
        return frame;
    }
    void StartHelper() override {}
};

// A start on a data folder of an earlier run: settings and built mark lists, and a workspace file
// with the records given.
class IconStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("run"));
        ASSERT_TRUE(m_folder.MakeFolder("data"));
        m_runtime = std::make_unique<CScopedEnv>("XDG_RUNTIME_DIR", m_folder.Path("run").c_str());
        m_data = m_folder.Path("data");
        CQuilvexApp writer;
        SaveEarlierRun(writer, m_data);
    }
    void TearDown() override { std::filesystem::current_path(m_oldCwd); }
    // Starts, lets check look at the running program, and ends the run.
    void StartAndStop(const std::function<void(CIconStartupApp&, CMDIFrameWnd&)>& check,
                      UINT expectedMessage = 0)
    {
        CIconStartupApp app;
        app.m_strCmdLine = m_data.c_str();
        CMessageBoxResponder boxes;
        if (expectedMessage)
            boxes.OnMessage(expectedMessage, IDOK);
        ASSERT_TRUE(app.InitInstance());
        auto* main = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(main, nullptr);
        PumpPending();
        check(app, *main);
        main->DestroyWindow();
        app.m_pMainWnd = nullptr;
        MSG quit;
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app.ExitInstance();
    }

    CTestFolder m_folder;
    std::unique_ptr<CScopedEnv> m_runtime;
    std::string m_data;
    const std::filesystem::path m_oldCwd = std::filesystem::current_path();
    CManualClock m_clock{1000, 1780000000};
    CScopedClock m_scopedClock{m_clock};
};

TEST_F(IconStartupTest, WithNothingToReopenTheIconWindowOpensWithTheBuiltInIcons)
{
    StartAndStop([](CIconStartupApp& app, CMDIFrameWnd& main) {
        ASSERT_NE(app.m_pIconCommandFrame, nullptr);
        EXPECT_EQ(main.MDIGetActive(), app.m_pIconCommandFrame);
        // No home-party folder in this data folder: eight icons.
        ASSERT_NE(app.m_pIconArray, nullptr);
        EXPECT_EQ(app.m_pIconArray->GetSize(), 8);
        // The menu command brings the same window forward.
        CIconCommandFrame* frame = app.m_pIconCommandFrame;
        main.SendMessage(WM_COMMAND, IDM_SELECTOR);
        EXPECT_EQ(app.m_pIconCommandFrame, frame);
        EXPECT_EQ(main.MDIGetActive(), frame);
    });
    // The exit wrote the icons.
    EXPECT_TRUE(m_folder.Exists("data/ICONARRY.DAT"));
}

TEST_F(IconStartupTest, ADamagedIconFileGivesTheBuiltInIconsAndIsKeptAtTheExit)
{
    // One icon, then a null element.
    const std::string damaged = std::string("\x02\x00\xFF\xFF\x00\x00\x0E\x00", 8) + "CFixedIconData" +
                                std::string("\x00\x00\x1A\x27\x00\x00\x0D\x80\x01x\x00\x00", 13);
    m_folder.Write("data/ICONARRY.DAT", damaged);
    StartAndStop(
        [](CIconStartupApp& app, CMDIFrameWnd&) {
            ASSERT_NE(app.m_pIconArray, nullptr);
            EXPECT_EQ(app.m_pIconArray->GetSize(), 8);
        },
        IDS_10115);
    EXPECT_EQ(m_folder.Read("data/ICONARRY.DAT"), damaged);
    EXPECT_FALSE(m_folder.Exists("data/ICONARRY.OLD"));
}

TEST_F(IconStartupTest, AWindowToReopenKeepsTheIconWindowClosed)
{
    // The clipping selector was open at the end of the last run.
    {
        CQuilvexApp writer;
        writer.m_strDataFolder = m_data.c_str();
        writer.m_pWorkspaceList = std::make_unique<CWSList>();
        auto* record = new CClipSelectWSData;
        record->m_bOpen = TRUE;
        writer.m_pWorkspaceList->AddTail(record);
        ASSERT_TRUE(writer.m_pWorkspaceList->LoadSave(TRUE));
    }
    StartAndStop([](CIconStartupApp& app, CMDIFrameWnd&) { EXPECT_EQ(app.m_pIconCommandFrame, nullptr); });
}

} // namespace

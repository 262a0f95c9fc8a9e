// The switch-button grid in a parent window, driven by the mouse as a person drives it: clicks
// and drags, checked on the states and on what the control painted.
#include "app/SwitchButtons.h"

#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A full grid has 35 cells, and the cell at (column, row) has index row * 7 + column.
constexpr int kColumns = 7, kRows = 5;
// Dialog units: the grid starts at (24, 16), a cell is 10 by 8.
constexpr int kOriginX = 24, kOriginY = 16, kCellWidth = 10, kCellHeight = 8;

class SwitchButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateWindowEx(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        HWND hwnd = CreateWindowEx(0, CSwitchButtons::kClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200,
                                   m_parent, reinterpret_cast<HMENU>(UINT_PTR(500)), nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        // The window is created by class name and then attached to m_grid, so the messages the
        // tests queue for it reach the CSwitchButtons object.
        ASSERT_TRUE(m_grid.SubclassWindow(hwnd));
        const LONG units = GetDialogBaseUnits();
        // GetDialogBaseUnits packs the horizontal unit into the low word and the vertical one into
        // the high word.
        m_baseX = LOWORD(DWORD(units));
        m_baseY = HIWORD(DWORD(units));
    }

    void TearDown() override
    {
        m_grid.DestroyWindow();
        DestroyWindow(m_parent);
        // Input or paint messages left in the queue would otherwise be met by the next test's
        // pump.
        DiscardPendingMessages();
    }

    // The columns and rows stay at 7 by 5 while cellCount may be smaller, which leaves the last
    // positions of the grid without a button.
    void SetupGrid(int cellCount, const char* const* cellLabels = nullptr, int cellLabelCount = 0)
    {
        m_grid.Setup(CWnd::FromHandle(m_parent), kColumns, kRows, cellCount, kOriginX, kOriginY, kCellWidth,
                     kCellHeight, m_columnLabels, 3, FALSE, m_rowLabels, 2, TRUE, cellLabels, cellLabelCount);
    }

    // The pixel geometry of a parent that is no dialog: the system's dialog base units.
    int X(int units) const { return units * m_baseX / 4; }
    // A dialog unit is a quarter of the base width across and an eighth of the base height down,
    // hence 4 in X and 8 here.
    int Y(int units) const { return units * m_baseY / 8; }
    int CellWidth() const { return X(kOriginX + kCellWidth) - X(kOriginX); }
    int CellHeight() const { return Y(kOriginY + kCellHeight) - Y(kOriginY); }
    // The middle of a cell. The pixel width is rounded once and then multiplied, not converted
    // column by column. With a base width of 7 a cell is 17 pixels wide and column 2 starts at 42
    // + 34 = 76, while converting its 44 units directly would give 77.
    POINT CellPoint(int column, int row) const
    {
        return POINT{X(kOriginX) + column * CellWidth() + CellWidth() / 2,
                     Y(kOriginY) + row * CellHeight() + CellHeight() / 2};
    }

    void Mouse(UINT message, POINT at, WPARAM keys)
    {
        // The message carries client coordinates in its lParam, but MSG's own point is in screen
        // coordinates, so a copy is converted.
        POINT screen = at;
        ClientToScreen(m_grid.GetSafeHwnd(), &screen);
        QueueInputMessage(
            MSG{m_grid.GetSafeHwnd(), message, keys, MAKELPARAM(WORD(at.x), WORD(at.y)), 0, screen});
    }
    // A single move goes straight to the end point, so the result has to come from the two corners
    // and not from the cells passed on the way. The release carries no MK_LBUTTON, as the button
    // is up by then.
    void Drag(POINT from, POINT to)
    {
        Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, to, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to, 0);
        ASSERT_TRUE(PumpPending());
    }

    std::vector<BYTE> States(int cellCount)
    {
        // Four extra bytes of 0xEE follow the cells. If GetStates wrote more than cellCount bytes,
        // one of them would change and the loop below would report it.
        std::vector<BYTE> states(size_t(cellCount) + 4, 0xEE); // guard bytes past the cells
        EXPECT_TRUE(m_grid.GetStates(states.data()));
        for (size_t i = size_t(cellCount); i < states.size(); ++i)
            EXPECT_EQ(states[i], 0xEE) << "written past the cells";
        states.resize(size_t(cellCount));
        return states;
    }

    CRecordingDC& Painted()
    {
        CRecordingDC* recording = HeadlessBackend().Recording(m_grid.GetSafeHwnd());
        EXPECT_NE(recording, nullptr);
        // Gives callers a valid reference even when the window has no recording; the EXPECT above
        // has already marked the test as failed.
        static CRecordingDC none;
        return recording ? *recording : none;
    }

    // Must be declared before m_scopedClock, which is built from it: members are constructed in
    // this order and destroyed in reverse.
    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    HWND m_parent = nullptr;
    CSwitchButtons m_grid;
    int m_baseX = 0, m_baseY = 0;
    const char* m_columnLabels[3] = {"0", nullptr, "2"};
    const char* m_rowLabels[2] = {"0時", "1時"};
};

TEST_F(SwitchButtonsTest, StatesNeedSetupFirst)
{
    // Filled with ones so that a GetStates that cleared the buffer before returning FALSE would be
    // noticed.
    BYTE states[4] = {1, 1, 1, 1};
    EXPECT_FALSE(m_grid.SetStates(states));
    EXPECT_FALSE(m_grid.GetStates(states));
    EXPECT_EQ(states[0], 1);
    SetupGrid(4);
    // Setup starts with every button off.
    EXPECT_EQ(States(4), (std::vector<BYTE>{0, 0, 0, 0}));
    const BYTE set[4] = {1, 0, 1, 0};
    EXPECT_TRUE(m_grid.SetStates(set));
    EXPECT_EQ(States(4), (std::vector<BYTE>{1, 0, 1, 0}));
}

TEST_F(SwitchButtonsTest, ClickTogglesOneButton)
{
    SetupGrid(35);
    Click(m_grid.GetSafeHwnd(), CellPoint(2, 1));
    ASSERT_TRUE(PumpPending());
    std::vector<BYTE> expected(35, 0);
    // Index 1 * 7 + 2 = 9.
    expected[1 * kColumns + 2] = 1;
    EXPECT_EQ(States(35), expected);
    // The mouse capture must be given back once the button is released.
    EXPECT_EQ(GetCapture(), nullptr);
    m_clock.Advance(1000); // no double click
    Click(m_grid.GetSafeHwnd(), CellPoint(2, 1));
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(States(35), std::vector<BYTE>(35, 0));
    Click(m_grid.GetSafeHwnd(), POINT{2, 2}); // the label corner: no button
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(States(35), std::vector<BYTE>(35, 0));
}

TEST_F(SwitchButtonsTest, DragGivesTheRectangleTheOppositeOfItsFirstButton)
{
    struct Case {
        const char* what;
        int fromColumn, fromRow;
        POINT to; // in cells, or beyond the grid when negative or large
        BYTE firstState;
        // Both ends are included. From (1, 1) to (3, 2) these are columns 1 to 3 of rows 1 and 2,
        // indexes 8, 9, 10, 15, 16 and 17.
        int left, top, right, bottom; // the cells that change
    } cases[] = {
        {"from an off button", 1, 1, {3, 2}, 0, 1, 1, 3, 2},
        {"from an on button", 1, 1, {3, 2}, 1, 1, 1, 3, 2},
        {"backwards", 4, 3, {2, 0}, 0, 2, 0, 4, 3},
        {"beyond the right and bottom edges", 5, 3, {20, 20}, 0, 5, 3, 6, 4},
        {"beyond the left and top edges", 1, 1, {-5, -5}, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setup is called again on the same window for each case, and SetStates then replaces
        // every state.
        SetupGrid(35);
        // A mixed start: every other button on, the first button as the case says.
        std::vector<BYTE> start(35);
        for (int i = 0; i < 35; ++i)
            start[size_t(i)] = BYTE(i % 2);
        // Needed where the alternating pattern disagrees with the case: (1, 1) is index 8 and
        // starts off, but the second case wants it on; (4, 3) is index 25 and starts on, but
        // "backwards" wants it off.
        start[size_t(c.fromRow * kColumns + c.fromColumn)] = c.firstState;
        ASSERT_TRUE(m_grid.SetStates(start.data()));

        // Only x decides. Below 0 it becomes the control's first pixel, at 7 or more the last
        // pixel of its 300 by 200 area. A case with x inside the grid must therefore have y inside
        // it too.
        const POINT to = c.to.x >= 0 && c.to.x < kColumns ? CellPoint(c.to.x, c.to.y)
                         : c.to.x < 0                     ? POINT{0, 0}
                                                          : POINT{299, 199};
        Drag(CellPoint(c.fromColumn, c.fromRow), to);
        std::vector<BYTE> expected = start;
        // Every cell of the rectangle gets the same value, the opposite of the first button's old
        // state. Cells aren't toggled one by one, which the mixed start would reveal.
        for (int row = c.top; row <= c.bottom; ++row)
            for (int column = c.left; column <= c.right; ++column)
                expected[size_t(row * kColumns + column)] = BYTE(1 - c.firstState);
        EXPECT_EQ(States(35), expected);
        EXPECT_EQ(GetCapture(), nullptr);
        // Keeps the next case's press from counting as the second half of a double click.
        m_clock.Advance(1000);
    }
}

TEST_F(SwitchButtonsTest, CellsPastTheCountAreNeitherDrawnNorChanged)
{
    // 31 cells fill four rows of 7 and three places of the fifth, so the last one is index 30 at
    // (2, 4).
    SetupGrid(31);
    UpdateWindow(m_grid.GetSafeHwnd());
    // One BitBlt is expected for each existing cell, and none for the four empty positions.
    auto blits = Painted().OfKind(DrawKind::BitBlt);
    ASSERT_EQ(blits.size(), 31u);
    const RECT last = blits.back()->rect; // cell (2, 4), one pixel wider and higher than the pitch
    EXPECT_EQ(last.left, X(kOriginX) + 2 * CellWidth());
    EXPECT_EQ(last.top, Y(kOriginY) + 4 * CellHeight());
    EXPECT_EQ(last.right - last.left, CellWidth() + 1);
    EXPECT_EQ(last.bottom - last.top, CellHeight() + 1);

    Drag(CellPoint(0, 0), POINT{299, 199});
    EXPECT_EQ(States(31), std::vector<BYTE>(31, 1));
    // Index 4 * 7 + 5 = 33, beyond the last cell at 30.
    Click(m_grid.GetSafeHwnd(), CellPoint(5, 4)); // a position past the count
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(States(31), std::vector<BYTE>(31, 1));
}

TEST_F(SwitchButtonsTest, LabelsAndPressedCellTexts)
{
    const char* cellLabels[2] = {"ON", "OFF"};
    SetupGrid(2, cellLabels, 2);
    const BYTE states[2] = {1, 0};
    ASSERT_TRUE(m_grid.SetStates(states));
    UpdateWindow(m_grid.GetSafeHwnd());

    struct Case {
        const char* text;
        int left, top; // of the formatting rectangle
    } cases[] = {
        {"0", X(kOriginX), 0},
        {"2", X(kOriginX) + 2 * CellWidth(), 0},
        {"0時", 0, Y(kOriginY) - CellHeight() / 2}, // row labels sit on the lines
        {"1時", 0, Y(kOriginY) + CellHeight() / 2},
        {"ON", X(kOriginX) + 1, Y(kOriginY) + 1}, // pressed: one pixel right and down
        {"OFF", X(kOriginX) + CellWidth(), Y(kOriginY)},
    };
    auto texts = Painted().OfKind(DrawKind::DrawText);
    // Six texts: two column labels, as the middle one is null, two row labels and two cell labels.
    ASSERT_EQ(texts.size(), std::size(cases)) << "a null label draws nothing";
    for (const Case& c : cases) {
        const DrawRecord* found = nullptr;
        // Looked up by text, so the order of drawing doesn't matter; the six texts are all
        // different.
        for (const DrawRecord* record : texts)
            if (record->text == c.text)
                found = record;
        ASSERT_NE(found, nullptr) << c.text;
        EXPECT_EQ(found->rect.left, c.left) << c.text;
        EXPECT_EQ(found->rect.top, c.top) << c.text;
        EXPECT_EQ(found->flags & (DT_CENTER | DT_SINGLELINE | DT_NOPREFIX),
                  UINT(DT_CENTER | DT_SINGLELINE | DT_NOPREFIX));
        EXPECT_EQ(found->state.bkMode, TRANSPARENT);
        EXPECT_EQ(found->state.textColor, GetSysColor(COLOR_BTNTEXT));
    }
}

TEST_F(SwitchButtonsTest, GrayDialogsPaintLightGrayAndBlackInTheDialogFont)
{
    CQuilvexApp app;
    app.m_bGrayDialogs = TRUE;
    // A local of the test, so it is destroyed before the fixture's TearDown runs. The control is
    // therefore destroyed at the end of the body.
    CFont dialogFont;
    ASSERT_TRUE(dialogFont.CreatePointFont(90, "DialogFace"));
    app.m_pDialogFont = &dialogFont;
    SetupGrid(3);
    UpdateWindow(m_grid.GetSafeHwnd());
    auto fills = Painted().OfKind(DrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front()->color, RGB(192, 192, 192));
    auto texts = Painted().OfKind(DrawKind::DrawText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->state.textColor, RGB(0, 0, 0));
    EXPECT_STREQ(texts.front()->state.font.lfFaceName, "DialogFace");
    m_grid.DestroyWindow(); // before the font goes
}

TEST_F(SwitchButtonsTest, DisabledControlOnlyPaints)
{
    SetupGrid(35);
    m_grid.EnableWindow(FALSE);
    Click(m_grid.GetSafeHwnd(), CellPoint(0, 0));
    Drag(CellPoint(1, 1), CellPoint(3, 3));
    EXPECT_EQ(States(35), std::vector<BYTE>(35, 0));
    // The first UpdateWindow uses up any painting still due, and its records are dropped as well.
    // What remains is one full repaint, with one BitBlt for each of the 35 cells.
    Painted().Clear();
    UpdateWindow(m_grid.GetSafeHwnd());
    Painted().Clear();
    m_grid.Invalidate();
    UpdateWindow(m_grid.GetSafeHwnd());
    EXPECT_EQ(Painted().OfKind(DrawKind::BitBlt).size(), 35u);
}

TEST_F(SwitchButtonsTest, ColourChangeRebuildsTheButtons)
{
    SetupGrid(35);
    UpdateWindow(m_grid.GetSafeHwnd());
    // Counted after the first painting, when the control has what it needs to draw. An equal count
    // later means that the rebuild freed as many objects as it made.
    const int objects = GetLiveGdiObjectCount();
    Painted().Clear();
    m_grid.SendMessage(WM_SYSCOLORCHANGE);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(Painted().OfKind(DrawKind::BitBlt).size(), 35u) << "painted again";
    EXPECT_EQ(GetLiveGdiObjectCount(), objects) << "the old bitmaps are gone";
}

} // namespace

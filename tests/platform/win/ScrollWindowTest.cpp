// ScrollWindow: the pixels move, only the uncovered strip waits for WM_PAINT, a pending update
// moves with the pixels, and children move along when the whole client area scrolls.
#include "platform/win/CWnd.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinGdi.h"

#include "tests/platform/win/WindowTestSupport.h"

#include <string>

namespace {

constexpr int kLine = 16;

class ScrollWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Nine lines of text, one every kLine pixels.
        SetMessageAnswer([](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
            // Only WM_PAINT is answered here. BeginPaint validates the window, which is what lets
            // the tests start without a pending update.
            if (message != WM_PAINT)
                return false;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            for (int i = 0; i < 9; ++i) {
                const std::string text = "line" + std::to_string(i);
                TextOut(dc, 0, i * kLine, text.c_str(), int(text.size()));
            }
            EndPaint(hwnd, &paint);
            result = 0;
            return true;
        });
        // A plain popup at 0, 0 has no frame, and the view sits in its corner, so the screen
        // coordinates GetWindowRect gives for a child are also the view's client coordinates.
        m_frame = CreateLogWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, RECT{0, 0, 300, 300});
        m_view = CreateLogWindow(WS_CHILD | WS_VISIBLE, m_frame, 1, RECT{0, 0, 200, 150});
        UpdateWindow(m_frame);
        // An update left over from creation would join the rectangles measured later.
        ASSERT_FALSE(GetUpdateRect(m_view, nullptr, FALSE));
    }
    void TearDown() override
    {
        DestroyWindow(m_frame);
        WindowTest::TearDown();
    }
    // The box around everything still to be painted, or all zeros if nothing is. FALSE keeps the
    // query from erasing the background.
    RECT Update() const
    {
        RECT update{};
        GetUpdateRect(m_view, &update, FALSE);
        return update;
    }

    HWND m_frame = nullptr;
    HWND m_view = nullptr;
};

// A failure in here is reported at these lines, so the last argument has to name the case.
void ExpectRect(const RECT& actual, const RECT& expected, const char* what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST_F(ScrollWindowTest, OnlyTheUncoveredStripNeedsPainting)
{
    const RECT below{0, 20, 200, 150};
    // With a step of 16, a move up uncovers 134 to 150 and a move down 0 to 16. Limited to the
    // rectangle that starts at 20, a move down uncovers 20 to 36. A step of 400 leaves no old
    // pixel in sight, so the whole window is due.
    struct Case {
        const char* what;
        int dx, dy;
        const RECT* scroll;
        const RECT* clip;
        RECT update;
    } cases[] = {
        {"one line up", 0, -kLine, nullptr, nullptr, {0, 150 - kLine, 200, 150}},
        {"one line down", 0, kLine, nullptr, nullptr, {0, 0, 200, kLine}},
        {"left", -8, 0, nullptr, nullptr, {192, 0, 200, 150}},
        {"right", 8, 0, nullptr, nullptr, {0, 0, 8, 150}},
        {"inside a rectangle", 0, -kLine, &below, &below, {0, 150 - kLine, 200, 150}},
        {"down inside a rectangle", 0, kLine, &below, &below, {0, 20, 200, 20 + kLine}},
        {"further than the window", 0, 400, nullptr, nullptr, {0, 0, 200, 150}},
        {"not at all", 0, 0, nullptr, nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Updates add up until validated, so without this a case would also see the strips of
        // those before it.
        ValidateRect(m_view, nullptr);
        EXPECT_TRUE(ScrollWindow(m_view, c.dx, c.dy, c.scroll, c.clip));
        ExpectRect(Update(), c.update, c.what);
    }
}

TEST_F(ScrollWindowTest, TheRecordedTextMovesAndTheStripIsErasedAndRepainted)
{
    CRecordingDC* recording = HeadlessBackend().Recording(m_view);
    ASSERT_NE(recording, nullptr);
    // Line i starts at y = 16 * i, so the point 1, 17 lies in line1.
    ASSERT_NE(recording->TextAt(1, kLine + 1), nullptr);
    EXPECT_EQ(recording->TextAt(1, kLine + 1)->text, "line1");

    CWnd::FromHandle(m_view)->ScrollWindow(0, -kLine);
    // No WM_PAINT has been handled yet, so line1 is at the top because the recording itself was
    // moved.
    ASSERT_NE(recording->TextAt(1, 1), nullptr);
    EXPECT_EQ(recording->TextAt(1, 1)->text, "line1");
    EXPECT_EQ(recording->AllText().find("line0"), std::string::npos) << "scrolled out of sight";

    MessageLog().clear();
    UpdateWindow(m_view);
    EXPECT_EQ(LoggedOf({WM_ERASEBKGND}).size(), 1u);
}

TEST_F(ScrollWindowTest, APendingUpdateMovesWithThePixels)
{
    const RECT pending{0, 50, 200, 60};
    InvalidateRect(m_view, &pending, TRUE);
    ScrollWindow(m_view, 0, -kLine, nullptr, nullptr);
    // The pending 50 to 60 moves to 34 to 44, and the strip is 134 to 150. GetUpdateRect gives the
    // one box around both, 34 to 150.
    ExpectRect(Update(), RECT{0, 50 - kLine, 200, 150}, "the moved line and the strip");
}

TEST_F(ScrollWindowTest, ChildrenMoveOnlyWhenTheWholeClientAreaScrolls)
{
    HWND child = CreateLogWindow(WS_CHILD | WS_VISIBLE, m_view, 2, RECT{10, 40, 60, 60});
    const RECT part{0, 0, 200, 100};
    // The child lies wholly inside this part and still stays, because a scroll rectangle was
    // given.
    ScrollWindow(m_view, 0, -kLine, &part, nullptr);
    RECT at;
    GetWindowRect(child, &at);
    EXPECT_EQ(at.top, 40);

    ScrollWindow(m_view, 5, -kLine, nullptr, nullptr);
    GetWindowRect(child, &at);
    EXPECT_EQ(at.left, 15);
    EXPECT_EQ(at.top, 40 - kLine);
}

TEST_F(ScrollWindowTest, AStaleHandleFails)
{
    EXPECT_FALSE(ScrollWindow(nullptr, 0, 1, nullptr, nullptr));
}

} // namespace

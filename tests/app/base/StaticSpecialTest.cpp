// The coloured static control in a parent window, driven by the mouse, checked on what it
// painted and what its parent was told.
#include "app/base/StaticSpecial.h"

#include "platform/os/Clock.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Global because the window procedure is a plain function with no access to the fixture. SetUp
// empties it, so a test sees only its own commands.
std::vector<MSG> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_commands.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives each test a visible parent window that records the WM_COMMAND messages it gets.
class StaticSpecialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "StaticSpecialTestParent";
        RegisterClass(&wc);
        m_parent = CreateWindowEx(0, "StaticSpecialTestParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        g_commands.clear();
    }

    void TearDown() override
    {
        // The parent takes its child windows with it. It has to go before the class is
        // unregistered, since a class cannot be removed while a window of it exists.
        DestroyWindow(m_parent);
        DiscardPendingMessages();
        UnregisterClass("StaticSpecialTestParent", nullptr);
    }

    // As a dialog does it: the template made the window, the object is attached to it.
    void Attach(CStaticSpecial& sample, int id, LPCSTR text = "")
    {
        // The window class is registered by the constructor of CStaticSpecial, so the object must
        // exist before this call even though it is attached afterwards.
        HWND hwnd = CreateWindowEx(0, CStaticSpecial::kClassName, text, WS_CHILD | WS_VISIBLE, 10, 10, 120,
                                   20, m_parent, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(sample.SubclassWindow(hwnd));
    }

    // What the control has drawn so far, for checking and for clearing between steps. When there
    // is no recording the expectation fails, and the empty stand-by object only serves to return a
    // valid reference, so the test runs on to its other checks.
    static CRecordingDC& Painted(const CStaticSpecial& sample)
    {
        CRecordingDC* recording = HeadlessBackend().Recording(sample.GetSafeHwnd());
        EXPECT_NE(recording, nullptr);
        static CRecordingDC none;
        return recording ? *recording : none;
    }

    // No test here moves this clock on, so two clicks bear the same time and count as a double
    // click however slowly the test runs.
    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    HWND m_parent = nullptr;
};

TEST_F(StaticSpecialTest, ObjectsShareOneRegistrationUntilTheLastGoes)
{
    WNDCLASS wc;
    // Precondition for the whole test: an object left over from elsewhere would keep the class
    // registered and make the last check fail.
    ASSERT_FALSE(GetClassInfo(nullptr, CStaticSpecial::kClassName, &wc));
    auto first = std::make_unique<CStaticSpecial>();
    ASSERT_TRUE(GetClassInfo(nullptr, CStaticSpecial::kClassName, &wc));
    // Without CS_DBLCLKS the window would never get a double-click message, which the control
    // needs for its notice to the parent.
    EXPECT_EQ(wc.style, CS_DBLCLKS);
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(UINT_PTR(COLOR_BACKGROUND + 1)));
    {
        // Goes at the end of the block, while the first object is still there, so the class must
        // survive this. Only resetting the first one takes the registration away.
        CStaticSpecial second;
        Attach(second, 101);
        Attach(*first, 102);
    }
    EXPECT_TRUE(GetClassInfo(nullptr, CStaticSpecial::kClassName, &wc));
    first.reset();
    EXPECT_FALSE(GetClassInfo(nullptr, CStaticSpecial::kClassName, &wc));
}

TEST_F(StaticSpecialTest, PaintsItsColoursAndTheTextAsItIs)
{
    CStaticSpecial sample;
    EXPECT_EQ(sample.GetTextColor(), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(sample.GetBkColor(), GetSysColor(COLOR_WINDOW));
    sample.SetBkColor(RGB(10, 20, 30)); // before the window: only kept
    Attach(sample, 101, "R&D 文字");
    // Paints at once, without waiting for the message queue.
    UpdateWindow(sample.GetSafeHwnd());

    const CRecordingDC& painted = Painted(sample);
    auto fills = painted.OfKind(DrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    // The last fill counts, since an earlier one may be overpainted.
    EXPECT_EQ(fills.back()->color, RGB(10, 20, 30));
    auto texts = painted.OfKind(DrawKind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "R&D 文字");
    // DT_NOPREFIX keeps the ampersand in "R&D" as a character; without it the D would be
    // underlined and the ampersand lost.
    EXPECT_EQ(texts[0]->flags & (DT_SINGLELINE | DT_NOPREFIX), UINT(DT_SINGLELINE | DT_NOPREFIX));
    EXPECT_EQ(texts[0]->state.textColor, GetSysColor(COLOR_WINDOWTEXT));
    // Transparent, so that the text leaves the fill behind it visible.
    EXPECT_EQ(texts[0]->state.bkMode, TRANSPARENT);
    EXPECT_EQ(texts[0]->pt.x, 0);
    EXPECT_EQ(texts[0]->pt.y, 0);
}

TEST_F(StaticSpecialTest, NewColourOrTextRepaints)
{
    CStaticSpecial sample;
    Attach(sample, 101);
    UpdateWindow(sample.GetSafeHwnd());
    EXPECT_TRUE(Painted(sample).OfKind(DrawKind::DrawText).empty()) << "an empty text draws nothing";

    // Forgets what has been painted so far, so the next checks see only what the change of colour
    // caused. The same is done again before the new text.
    Painted(sample).Clear();
    sample.SetBkColor(RGB(1, 2, 3));
    ASSERT_TRUE(PumpPending());
    auto fills = Painted(sample).OfKind(DrawKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back()->color, RGB(1, 2, 3));

    Painted(sample).Clear();
    sample.SetWindowText("sample");
    EXPECT_EQ(WindowText(sample.GetSafeHwnd()), "sample");
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(Painted(sample).AllText(), "sample");
}

TEST_F(StaticSpecialTest, DoubleClickIsReportedToTheParent)
{
    CStaticSpecial sample;
    Attach(sample, 242);
    // First click of the pair. The messages are handled before the second one, so the check below
    // sees the state after a single click.
    Click(sample.GetSafeHwnd());
    ASSERT_TRUE(PumpPending());
    EXPECT_TRUE(g_commands.empty()) << "a single click says nothing";
    // At the same clock time and in the same place as the first, so it arrives as a double click.
    Click(sample.GetSafeHwnd());
    ASSERT_TRUE(PumpPending());
    ASSERT_EQ(g_commands.size(), 1u);
    // The usual form of a control notification: control id in the low word, notification code in
    // the high word, and the control's window handle in lParam.
    EXPECT_EQ(LOWORD(g_commands[0].wParam), 242);
    EXPECT_EQ(HIWORD(g_commands[0].wParam), CStaticSpecial::kNotifyDoubleClick);
    EXPECT_EQ(g_commands[0].lParam, reinterpret_cast<LPARAM>(sample.GetSafeHwnd()));
}

} // namespace

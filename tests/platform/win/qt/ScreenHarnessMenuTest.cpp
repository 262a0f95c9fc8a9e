// The screen harness chooses in a menu bar as a person does: the title, then the item of its
// pop-up (through a submenu), each by its text; an item the owner disabled as the pop-up opened
// is not chosen. This file is UTF-8; the window system's texts are CP932.
#include "platform/base/CodePage.h"
#include "platform/win/Menu.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<WPARAM> g_chosen;

LRESULT CALLBACK MenuOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_chosen.push_back(LOWORD(wParam));
    if (message == WM_INITMENUPOPUP)
        EnableMenuItem(HMENU(wParam), 201, MF_BYCOMMAND | MF_GRAYED);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(ScreenHarnessMenuTest, ItemsAreChosenByTheirTextsThroughSubmenus)
{
    CScreenHarness screen;
    WNDCLASS wc{};
    wc.lpfnWndProc = MenuOwnerProc;
    wc.lpszClassName = "QvxMenuOwner";
    RegisterClass(&wc);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 200, Utf8ToCp932("開く(\x1e" "O)...\tCtrl+O").c_str());
    AppendMenu(file, MF_STRING, 201, Utf8ToCp932("閉じる(\x1e" "C)").c_str());
    AppendMenu(recent, MF_STRING, 210, Utf8ToCp932("一番目").c_str());
    AppendMenu(file, MF_POPUP, UINT_PTR(recent), Utf8ToCp932("最近(\x1e" "R\x1fｻ)").c_str());
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), Utf8ToCp932("ﾌｧｲﾙ(\x1e" "F)").c_str());
    HWND frame = CreateWindowEx(0, "QvxMenuOwner", "menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200,
                                nullptr, bar, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    screen.PumpSettled();
    g_chosen.clear();

    EXPECT_TRUE(screen.ChooseMenuItem(frame, {"ﾌｧｲﾙ", "開く"}));
    EXPECT_TRUE(screen.ChooseMenuItem(frame, {"ﾌｧｲﾙ", "最近", "一番目"}));
    EXPECT_FALSE(screen.ChooseMenuItem(frame, {"ﾌｧｲﾙ", "閉じる"})) << "disabled as the pop-up opened";
    EXPECT_FALSE(screen.ChooseMenuItem(frame, {"ﾌｧｲﾙ", "保存"})) << "no such item";
    EXPECT_FALSE(screen.ChooseMenuItem(frame, {"編集", "コピー"})) << "no such title";
    screen.PumpSettled();
    EXPECT_EQ(g_chosen, (std::vector<WPARAM>{200, 210}));
    DestroyWindow(frame);
    screen.PumpSettled();
    DiscardPendingMessages();
}

} // namespace

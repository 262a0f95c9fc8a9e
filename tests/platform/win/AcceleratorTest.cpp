// Accelerator tables: the resource layout, matching keys with their modifiers and characters,
// and the menu item that refuses a disabled command.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/base/Resources.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Feeds key presses to a window and checks which WM_COMMAND messages the accelerator tables make
// of them. One test loads its table from a resource registered at start-up, the other builds it
// from ACCEL entries and adds a menu. Commands ties the steps together: it runs the queued
// messages through TranslateAccelerator, collects the commands from the message log and clears the
// log. Both tests call it once before the first key, so that messages from creating and focusing
// the window do not count.
enum : WORD { ID_OPEN = 31600, ID_REFRESH = 31601, ID_LETTER = 31602, ID_SAVE_ALL = 31603, ID_ALT_X = 31604 };

// flags, key, command, padding; 0x80 marks the last entry.
const BYTE g_table[] = {
    FVIRTKEY | FCONTROL,
    0,
    'O',
    0,
    ID_OPEN & 0xFF,
    ID_OPEN >> 8,
    0,
    0,
    FVIRTKEY,
    0,
    VK_F5,
    0,
    ID_REFRESH & 0xFF,
    ID_REFRESH >> 8,
    0,
    0,
    0,
    0,
    'a',
    0,
    ID_LETTER & 0xFF,
    ID_LETTER >> 8,
    0,
    0,
    FVIRTKEY | FSHIFT | FCONTROL,
    0,
    'S',
    0,
    ID_SAVE_ALL & 0xFF,
    ID_SAVE_ALL >> 8,
    0,
    0,
    0x80 | FVIRTKEY | FALT,
    0,
    'X',
    0,
    ID_ALT_X & 0xFF,
    ID_ALT_X >> 8,
    0,
    0,
};
// Each entry takes 8 bytes, so the full table is 40 bytes for 5 entries. The second resource stops
// at 32 and so loses the entry with the end mark, which makes loading it fail.
const ResourceEntry g_resources[] = {
    {WORD(RT_ACCELERATOR), 31600, g_table, sizeof g_table},
    {WORD(RT_ACCELERATOR), 31601, g_table, sizeof g_table - 8}, // the last entry is cut off
};
// The comma expression registers the tables during static initialisation. The count must match
// g_resources.
const bool g_registered = (RegisterResources(g_resources, 2), true);

class AcceleratorTest : public WindowTest {
protected:
    // The loop of a frame: an accelerator instead of the key's own messages.
    std::vector<WPARAM> Commands(HWND hwnd, HACCEL accel)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!TranslateAccelerator(hwnd, accel, &msg)) {
                // Turns a key press into a WM_CHAR in the queue, which the loop picks up next; the
                // entry for 'a' has no FVIRTKEY and matches only there.
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        std::vector<WPARAM> commands;
        for (const LoggedMessage& m : MessageLog())
            if (m.message == WM_COMMAND)
                commands.push_back(m.wParam);
        // Leaves the next call with only the messages of its own keys.
        MessageLog().clear();
        return commands;
    }
};

TEST_F(AcceleratorTest, KeysMatchWithExactlyTheirModifiers)
{
    ASSERT_TRUE(g_registered);
    HACCEL accel = LoadAccelerators(nullptr, MAKEINTRESOURCE(31600));
    ASSERT_NE(accel, nullptr);
    // Without a destination the call only counts the entries.
    EXPECT_EQ(CopyAcceleratorTable(accel, nullptr, 0), 5);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(31601)), nullptr);

    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(hwnd);
    Commands(hwnd, accel);
    struct Case {
        // An accelerator's command carries 1 in the high word of wParam, hence MAKEWPARAM(id, 1).
        UINT vk;
        UINT modifiers;
        WPARAM command; // 0: none
    } cases[] = {
        {'O', kControl, MAKEWPARAM(ID_OPEN, 1)},
        {'O', 0, 0},
        {'O', kControl | kShift, 0},
        {VK_F5, 0, MAKEWPARAM(ID_REFRESH, 1)},
        {VK_F5, kControl, 0},
        {'S', kControl | kShift, MAKEWPARAM(ID_SAVE_ALL, 1)},
        {'S', kControl, 0},
        {'X', kAlt, MAKEWPARAM(ID_ALT_X, 1)},
        {'A', 0, MAKEWPARAM(ID_LETTER, 1)}, // the character 'a' that the key types
        {'A', kShift, 0},                   // 'A' is another character
    };
    for (const Case& c : cases) {
        PressKey(c.vk, c.modifiers);
        std::vector<WPARAM> expected;
        if (c.command)
            expected.push_back(c.command);
        EXPECT_EQ(Commands(hwnd, accel), expected) << c.vk << " " << c.modifiers;
    }
    EXPECT_TRUE(DestroyAcceleratorTable(accel));
    // The first call ended the handle, so a second one fails.
    EXPECT_FALSE(DestroyAcceleratorTable(accel));
    DestroyWindow(hwnd);
}

TEST_F(AcceleratorTest, ADisabledMenuItemRefusesItsCommand)
{
    ACCEL entries[] = {{FVIRTKEY, VK_F5, ID_REFRESH}, {FVIRTKEY, VK_F6, ID_OPEN}};
    HACCEL accel = CreateAcceleratorTable(entries, 2);
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING | MF_GRAYED, ID_REFRESH, "Refresh");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "View");
    ASSERT_TRUE(SetMenu(hwnd, bar));
    SetFocus(hwnd);
    Commands(hwnd, accel);

    PressKey(VK_F5);
    EXPECT_TRUE(Commands(hwnd, accel).empty());
    EXPECT_TRUE(MessageLog().empty());
    PressKey(VK_F6); // not on the menu
    EXPECT_EQ(Commands(hwnd, accel), (std::vector<WPARAM>{MAKEWPARAM(ID_OPEN, 1)}));

    // The window enables the item when the menu is brought up to date.
    SetMessageAnswer([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        // The message arrives while the accelerator is being translated, before the item's state
        // decides, so the item greyed above now lets F5 through.
        if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == popup)
            EnableMenuItem(popup, ID_REFRESH, MF_ENABLED);
        result = 0;
        return message == WM_INITMENUPOPUP;
    });
    PressKey(VK_F5);
    EXPECT_EQ(Commands(hwnd, accel), (std::vector<WPARAM>{MAKEWPARAM(ID_REFRESH, 1)}));
    // The answer refers to the local popup, so it must be removed before the test returns.
    SetMessageAnswer(nullptr);
    DestroyWindow(hwnd);
    DestroyMenu(bar);
    DestroyAcceleratorTable(accel);
}

} // namespace

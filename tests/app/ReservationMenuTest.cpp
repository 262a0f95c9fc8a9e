// The Access menu's download and upload reservations as the main frame's resources give them: the
// item texts with their mnemonics and shortcut, and Ctrl+D and Ctrl+U in the frame's accelerators.
#include "platform/win/CFrameWnd.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ReservationMenuTest, TheAccessMenuShowsTheReservationsWithTheirShortcuts)
{
    HMENU menu = AfxFrameLoadMenu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    char text[128] = {};
    ASSERT_GT(GetMenuString(menu, IDM_UPLOAD_RESERVE, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_EQ(std::string(text), "アップロード予約(\x1eU\x1fｳ)...\tCtrl+U");
    ASSERT_GT(GetMenuString(menu, IDM_DOWNLOAD_RESERVE, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_EQ(std::string(text), "ダウンロード予約(\x1e" "D\x1fｼ)...\tCtrl+D");
    EXPECT_EQ(IDM_UPLOAD_RESERVE, 32789);
    EXPECT_EQ(IDM_DOWNLOAD_RESERVE, 32790);
    DestroyMenu(menu);
}

TEST(ReservationMenuTest, CtrlDAndCtrlUAreTheFramesAccelerators)
{
    HACCEL accel = AfxFrameLoadAccelerators(IDR_MAINFRAME);
    ASSERT_NE(accel, nullptr);
    std::vector<ACCEL> entries(size_t(CopyAcceleratorTable(accel, nullptr, 0)));
    CopyAcceleratorTable(accel, entries.data(), int(entries.size()));
    auto commandOf = [&](WORD key) {
        for (const ACCEL& entry : entries)
            if (entry.key == key && (entry.fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT)) == (FVIRTKEY | FCONTROL))
                return int(entry.cmd);
        return 0;
    };
    EXPECT_EQ(commandOf('D'), IDM_DOWNLOAD_RESERVE);
    EXPECT_EQ(commandOf('U'), IDM_UPLOAD_RESERVE);
}

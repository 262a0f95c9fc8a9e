// The keys between Qt and the window system: each virtual-key code a test types maps to a Qt key
// that comes back as the same code.
#include "platform/win/WinUser.h"
#include "platform/win/qt/QtKeys.h"

#include <Qt>
#include <gtest/gtest.h>

TEST(QtKeysTest, VirtualKeysRoundTripThroughTheirQtKeys)
{
    for (UINT vk : {UINT('A'), UINT('Z'), UINT('0'), UINT('9'), UINT(VK_F1), UINT(VK_F12), UINT(VK_DOWN), UINT(VK_UP),
                    UINT(VK_RETURN), UINT(VK_ESCAPE), UINT(VK_DELETE), UINT(VK_TAB), UINT(VK_HOME)}) {
        SCOPED_TRACE(vk);
        const int qtKey = QtKeyOfVirtualKey(vk);
        EXPECT_NE(qtKey, 0);
        EXPECT_EQ(VirtualKeyOfQtKey(qtKey), vk);
    }
    EXPECT_EQ(QtKeyOfVirtualKey(VK_DOWN), Qt::Key_Down);
    EXPECT_EQ(QtKeyOfVirtualKey(VK_RETURN), Qt::Key_Return) << "the first Qt key of the code";
    EXPECT_EQ(QtKeyOfVirtualKey(0x07), 0) << "a code no key gives";
}

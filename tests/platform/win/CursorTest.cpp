// The wait cursor: the hourglass while any wait lasts, the arrow after the last, and put back by
// Restore after something else changed it.
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

TEST(CursorTest, TheHourglassLastsUntilTheLastWaitEnds)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, wait);
    EXPECT_EQ(GetCursor(), arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CCmdTarget target;
            target.BeginWaitCursor();
            target.EndWaitCursor();
        }
        EXPECT_EQ(GetCursor(), wait) << "the outer wait still lasts";
        EXPECT_EQ(SetCursor(arrow), wait);
        outer.Restore();
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
    CWaitCursor().Restore();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(32649))), nullptr);
}

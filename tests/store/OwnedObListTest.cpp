// The mail room of older data: "MAIL" in the area "MAIL" names the former single ID while one is set.
#include "store/OwnedObList.h"

#include "app/QuilvexApp.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnedObListTest, OldMailRoomBecomesTheFormerId)
{
    struct Case {
        const char* area;
        const char* room;
        const char* oldId;
        const char* result;
    } cases[] = {
        {"MAIL", "MAIL", "ABC01234", "ABC01234"},     {"MAIL", "MAIL", "", "MAIL"},
        {"MAIL", "QVX00001", "ABC01234", "QVX00001"}, {"FGAME", "MAIL", "ABC01234", "MAIL"},
        {"mail", "MAIL", "ABC01234", "MAIL"},         {"MAIL", "mail", "ABC01234", "mail"},
    };
    CQuilvexApp app;
    for (const Case& c : cases) {
        app.OldTavixID = c.oldId;
        CString room = c.room;
        ResolveOldMailRoom(c.area, room);
        EXPECT_EQ(room, c.result) << c.area << " " << c.room << " " << c.oldId;
    }
}

} // namespace

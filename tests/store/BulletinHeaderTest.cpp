// A board's guide: the text of the area's BULHEAD.TXT, nothing for a missing, empty or too long
// file or an area that cannot name a folder.
#include "store/BulletinHeader.h"

#include "app/QuilvexApp.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

TEST(BulletinHeaderTest, TheGuideOrNothing)
{
    CTestFolder folder;
    CQuilvexApp app;
    app.m_strDataFolder = folder.Root().c_str();
    folder.MakeFolder("FGAME");
    folder.MakeFolder("FLONG");
    folder.MakeFolder("FEMPTY");
    folder.Write("FGAME/BULHEAD.TXT", "guide\r\n");
    folder.Write("FLONG/BULHEAD.TXT", std::string(30000, 'x'));
    folder.Write("FEMPTY/BULHEAD.TXT", "");
    folder.Write("BULHEAD.TXT", "outside");
    EXPECT_EQ(ReadBulletinHeader("FGAME", "BUL"), "guide\r\n");
    EXPECT_EQ(ReadBulletinHeader("FGAME", "anything"), "guide\r\n");
    folder.Write("FLONG/BULHEAD.TXT", std::string(29999, 'x'));
    EXPECT_EQ(ReadBulletinHeader("FLONG", "BUL").GetLength(), 29999);
    folder.Write("FLONG/BULHEAD.TXT", std::string(30000, 'x'));
    for (const char* area : {"FLONG", "FEMPTY", "FNONE", "..", "", "A/B"})
        EXPECT_EQ(ReadBulletinHeader(area, "BUL"), "") << area;
}

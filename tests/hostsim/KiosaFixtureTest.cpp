// The group forums of the fixture folder: a file read with its forum lines and its own, and the
// files the reader refuses, with the file and line named.
#include "hostsim/HostFixture.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The cast changes only the pointer type, so the UTF-8 bytes of a u8 literal reach the file
// unchanged.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

TEST(KiosaFixtureTest, ReadsAGroupForum)
{
    CTestFolder folder;
    folder.Write("users.txt", "A1 pw\n");
    folder.MakeFolder("kiosas");
    // A line starting with a bar is text for the entry above it: the first belongs to the opening
    // screen, the second to message 1 of room 1.
    folder.Write("kiosas/GRP1.txt", Utf8(u8"# a comment\npassword pw1\nmaintenance mp\nopening\n|ようこそ\n"
                                         u8"room 1 部屋\nmember A1 たろう\nmessage 1 B2 題\n|本文\n"
                                         u8"guest B2 山田 花子\nguests-refused\n"));
    folder.Write("kiosas/GRP2.txt", Utf8(u8"refused ◆入力データエラー◆\n"));
    CHostFixture fixture;
    std::string error;
    ASSERT_TRUE(fixture.Load(folder.Root(), error)) << error;
    // Stops the test here on a wrong count, before kiosas[0] and kiosas[1] are indexed below.
    ASSERT_EQ(fixture.kiosas.size(), 2u);
    const CHostKiosa& kiosa = fixture.kiosas[0];
    EXPECT_EQ(kiosa.name, "GRP1");
    EXPECT_EQ(kiosa.password, "pw1");
    EXPECT_EQ(kiosa.maintenancePassword, "mp");
    // The CP932 bytes of ようこそ, two per character: the reader has converted the UTF-8 and dropped
    // the leading bar.
    EXPECT_EQ(kiosa.forum.screen, std::vector<std::string>{"\x82\xe6\x82\xa4\x82\xb1\x82\xbb"});
    ASSERT_EQ(kiosa.forum.rooms.size(), 1u);
    EXPECT_EQ(kiosa.forum.rooms[0].messages.size(), 1u);
    ASSERT_EQ(kiosa.guests.size(), 1u);
    EXPECT_EQ(kiosa.guests[0].first, "B2");
    EXPECT_TRUE(kiosa.bGuestsRefused);
    // GRP2 has neither password nor room and still loads, since a refused forum is exempt from
    // what an open one needs.
    EXPECT_FALSE(fixture.kiosas[1].refusal.empty());
}

TEST(KiosaFixtureTest, RefusesAMalformedGroupForum)
{
    const struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"room 1 x\n", "kiosas/G.txt: an open group forum needs \"password PASSWORD\" and \"room 1 TITLE\""},
        {"password p\n", "kiosas/G.txt: an open group forum needs \"password PASSWORD\" and \"room 1 TITLE\""},
        {"password\n", "kiosas/G.txt:1: \"password PASSWORD\" needs the password"},
        {"password p\nroom 1 x\nguest\n", "kiosas/G.txt:3: \"guest ID NAME\" needs the ID"},
        {"password p\nroom 1 x\nfrobnicate\n", "kiosas/G.txt:3: unknown line \"frobnicate\""},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        // Without a readable users.txt, Load would fail on that file instead of on G.txt.
        folder.Write("users.txt", "A1 pw\n");
        folder.MakeFolder("kiosas");
        folder.Write("kiosas/G.txt", c.text);
        CHostFixture fixture;
        std::string error;
        EXPECT_FALSE(fixture.Load(folder.Root(), error)) << c.error;
        EXPECT_EQ(error, folder.Root() + "/" + c.error);
        EXPECT_TRUE(fixture.kiosas.empty());
    }
}

} // namespace

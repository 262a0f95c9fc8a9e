// Area codes: forums against special areas, their order, and the display names, with and without
// the names that the area lists know.
#include "core/AreaCodes.h"

#include "core/AreaNameSources.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns the result into a std::string, so that the checks compare contents and a failure prints
// readable text.
std::string S(const CString& s)
{
    return s.str();
}

// Answers from small tables; installed for the life of the fixture.
class FakeAreaNameSource : public IAreaNameSource {
public:
    // Rooms are keyed by forum and sub-area together, as in "FCOOK/ROOM03", so the same room code
    // in another forum finds nothing.
    CString GetRoomTitle(const CString& forum, const CString& subArea) override
    {
        return Find(rooms, forum.str() + "/" + subArea.str());
    }
    CString GetHomePartyName(const CString& key) override { return Find(homeParties, key.str()); }
    CString GetKiosaName(const CString& key) override { return Find(kiosas, key.str()); }
    CString GetBBSThemeTitle(const CString& logFileName) override { return Find(themes, logFileName.str()); }
    CString GetClipHolderName(const CString& fileName) override { return Find(holders, fileName.str()); }

    std::map<std::string, std::string> rooms, homeParties, kiosas, themes, holders;

private:
    // An unknown key gives an empty string. The tests count on this to see the fallback, as with
    // "C0002", which is in no table and is shown as its own code.
    static CString Find(const std::map<std::string, std::string>& table, const std::string& key)
    {
        auto it = table.find(key);
        return it == table.end() ? CString() : CString(it->second.c_str());
    }
};

// Fills the tables before each test but leaves the source uninstalled, so that one test can check
// the names first without it and then with it.
class AreaCodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_source.rooms = {
            {"FCOOK/ROOM03", "料理の部屋"}, {"FCOOK/L05", "レシピ集"}, {"FCOOK/OR000012", "旧館"}};
        m_source.homeParties = {{"HP0001", "山の家"}};
        m_source.kiosas = {{"K01", "表ソポの会"}};
        m_source.themes = {{"B0001", "趣味\t釣り"}};
        m_source.holders = {{"C0001", "経済ニュース"}};
    }
    void InstallSource() { m_installed = std::make_unique<CPlugPointScope<IAreaNameSource>>(&m_source); }

    FakeAreaNameSource m_source;
    // Declared after m_source and so destroyed before it: the plug point lets go of the source
    // while the source still exists.
    std::unique_ptr<CPlugPointScope<IAreaNameSource>> m_installed;
};

// Special codes match whole and by case: "MAIL" is special, while "mail", "MAILX" and "MAIL SD"
// count as forums. A leading small z makes a code special whatever follows, even alone, but a
// capital Z does not.
TEST_F(AreaCodesTest, ForumsAndSpecialAreas)
{
    for (const char* special : {"MAIL", "HP", "KIOSA", "BILL", "NEW", "CLIP", "MAIL SDL", "PROFILE", "BBS",
                                "PASSWORD", "zMAIL", "z", "zFORUM"})
        EXPECT_FALSE(IsForumArea(special)) << special;
    for (const char* forum : {"FCOOK", "mail", "MAILX", "MAIL SD", "Z", "NEWS", "表"})
        EXPECT_TRUE(IsForumArea(forum)) << forum;
}

// "NEW" and "MAIL" are pulled to the front and the others follow by byte value. "MAIL SDL" gets no
// privilege and lands after "FCOOK", and "zMAIL" comes last because small letters sort above
// capitals.
TEST_F(AreaCodesTest, NewThenMailThenByteOrder)
{
    std::vector<std::string> codes = {"FCOOK", "BBS", "MAIL", "NEW", "AAA", "zMAIL", "MAIL SDL", "CLIP"};
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        return CompareAreaCodes(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(codes,
              (std::vector<std::string>{"NEW", "MAIL", "AAA", "BBS", "CLIP", "FCOOK", "MAIL SDL", "zMAIL"}));
    EXPECT_EQ(CompareAreaCodes("NEW", "NEW"), 0);
    EXPECT_EQ(CompareAreaCodes("MAIL", "NEW"), 1);
    EXPECT_EQ(CompareAreaCodes("MAIL", "AAA"), -1);
    // 0x95 is 149 unsigned but -107 as a signed char, which would put it before "A" (65).
    EXPECT_EQ(CompareAreaCodes("\x95\x5C", "A"), 1); // bytes compare unsigned
}

TEST_F(AreaCodesTest, SubAreaDisplayNames)
{
    // Numbers are read leniently after the prefix: "ROOM 7" skips the blank, "ROOM12X" stops at
    // the X, and "ROOMxx" or a bare "L" gives 0. After "OR" six digits count, so "OR1234567" shows
    // 123456. "ANN" must match whole, and "ANNX" stays as it is. A sub-area that merely repeats
    // its area, such as "BILL" in "BILL", gives an empty name.
    struct Case {
        const char* subArea;
        const char* area;
        const char* name;
    } cases[] = {
        {"ROOM03", "FCOOK", "会議室#3"},
        {"ROOM 7", "FCOOK", "会議室#7"},
        {"ROOM12X", "FCOOK", "会議室#12"},
        {"ROOMxx", "FCOOK", "会議室#0"},
        {"L05", "FCOOK", "ﾗｲﾌﾞﾗﾘ#5"},
        {"L", "FCOOK", "ﾗｲﾌﾞﾗﾘ#0"},
        {"OR000012", "FCOOK", "閉鎖会議室#12"},
        {"OR1234567", "FCOOK", "閉鎖会議室#123456"},
        {"ANN", "FCOOK", "お知らせ"},
        {"BUL", "FCOOK", "掲示板"},
        {"ANNX", "FCOOK", "ANNX"},
        {"XYZ", "FCOOK", "XYZ"},
        {"", "FCOOK", ""},
        {"ABC12345", "MAIL", "ABC12345"},
        {"BILL", "BILL", ""},
        {"2001", "BILL", "2001"},
        {"anything", "NEW", ""},
        {"PROFILE", "PROFILE", ""},
        {"ABC12345", "PROFILE", "ABC12345"},
        {"C0001", "CLIP", "C0001"}, // no source: the code itself
        {"B0001", "BBS", "B0001"},
        {"ROOM03", "HP", "ROOM03"}, // forum rules only for forums
        {"L05", "zMAIL", "L05"},
    };
    // Runs before InstallSource, so these names come from the codes alone.
    for (const Case& c : cases)
        EXPECT_EQ(S(GetSubAreaDisplayName(c.subArea, c.area)), c.name) << c.area << " " << c.subArea;

    // From here a known code is replaced by its name, while an unknown one still shows itself.
    InstallSource();
    EXPECT_EQ(S(GetSubAreaDisplayName("C0001", "CLIP")), "経済ニュース");
    EXPECT_EQ(S(GetSubAreaDisplayName("C0002", "CLIP")), "C0002");
    EXPECT_EQ(S(GetSubAreaDisplayName("B0001", "BBS")), "趣味 釣り"); // tabs shown as blanks
    EXPECT_EQ(S(GetSubAreaDisplayName("B0002", "BBS")), "B0002");
}

TEST_F(AreaCodesTest, AreaDisplayNames)
{
    // Each row holds the name expected before and after the source is installed. For forums, "HP"
    // and "KIOSA" a known title is appended, and the FALSE rows show that withNames controls this.
    // For "CLIP" and "BBS" the title takes the place of the code, in the "BBS" row even with
    // FALSE. An empty sub-area leaves no trailing blank. "PASSWORD" has no area name, so its
    // result starts with the separating blank, and "zMAIL" yields nothing at all.
    struct Case {
        const char* area;
        const char* subArea;
        BOOL withNames;
        const char* withoutSource;
        const char* withSource;
    } cases[] = {
        {"FCOOK", "ROOM03", FALSE, "FCOOK 会議室#3", "FCOOK 会議室#3"},
        {"FCOOK", "ROOM03", TRUE, "FCOOK 会議室#3", "FCOOK 会議室#3 料理の部屋"},
        {"FCOOK", "L05", TRUE, "FCOOK ﾗｲﾌﾞﾗﾘ#5", "FCOOK ﾗｲﾌﾞﾗﾘ#5 レシピ集"},
        {"FCOOK", "OR000012", TRUE, "FCOOK 閉鎖会議室#12", "FCOOK 閉鎖会議室#12 旧館"},
        {"FCOOK", "ROOM04", TRUE, "FCOOK 会議室#4", "FCOOK 会議室#4"},
        {"FCOOK", "", TRUE, "FCOOK", "FCOOK"},
        {"MAIL", "ABC12345", TRUE, "メール ABC12345", "メール ABC12345"},
        {"MAIL SDL", "ABC12345", FALSE, "メール送信簿 ABC12345", "メール送信簿 ABC12345"},
        {"NEW", "ABC12345", TRUE, "今週のお知らせ", "今週のお知らせ"},
        {"BILL", "BILL", TRUE, "料金情報", "料金情報"},
        {"PROFILE", "PROFILE", TRUE, "プロフィール", "プロフィール"},
        {"PASSWORD", "ABC12345", TRUE, " ABC12345", " ABC12345"},
        {"zMAIL", "ABC12345", TRUE, "", ""},
        {"HP", "HP0001", TRUE, "ホームパーティ HP0001", "ホームパーティ HP0001 山の家"},
        {"HP", "HP0001", FALSE, "ホームパーティ HP0001", "ホームパーティ HP0001"},
        {"KIOSA", "K01", TRUE, "キオサ K01", "キオサ K01 表ソポの会"},
        {"CLIP", "C0001", TRUE, "クリッピングサービス C0001", "クリッピングサービス 経済ニュース"},
        {"BBS", "B0001", FALSE, "掲示板 B0001", "掲示板 趣味 釣り"},
        {"BBS", "", TRUE, "掲示板", "掲示板"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(GetAreaDisplayName(c.area, c.subArea, c.withNames)), c.withoutSource)
            << c.area << " " << c.subArea;
    // The same rows run again, so any difference between the two columns comes from the source
    // alone.
    InstallSource();
    for (const Case& c : cases)
        EXPECT_EQ(S(GetAreaDisplayName(c.area, c.subArea, c.withNames)), c.withSource)
            << c.area << " " << c.subArea;
}

} // namespace

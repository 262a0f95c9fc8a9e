// Access points and groups: JAPAN.PHN lines, the network/method table, the entry ids, sorting, and
// ACCESSST.DAT byte for byte, with its older records and a damaged file.
#include "autopilot/AccessPoint.h"
#include "autopilot/AccessMethod.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <climits>
#include <vector>

namespace {

// Checks how access points are read from text lines, matched with methods, found by id, sorted and
// stored. The fixture tests put a file in the test folder first and then call Load on m_set, so
// the write has to come before the load. The plain tests build their points in memory and need no
// folder. PointBytes and SetBytes spell out the stored form by hand, and the same bytes serve as
// input for a load and as the expected result of a save.
class AccessPointTest : public AccessFileTest {
protected:
    // Returns m_set's own list, not a copy, so the reference is good only while m_set lives and
    // shows whatever a later Load puts there.
    CAPArray& ReadPhn(const std::string& text)
    {
        m_folder.Write("JAPAN.PHN", text);
        m_set.Load();
        return m_set.m_listPoints;
    }
    CAPSet m_set;
};

TEST_F(AccessPointTest, PhnLineBecomesAnAccessPoint)
{
    // The fields stand between exclamation marks: the name, one field not checked here, the
    // number, another such field, and the status. The network comes from the brackets in the name
    // with its blank removed, "ZOND 4" to "ZOND4". The number is split at its first hyphen, so
    // 03-1234-5678 gives area code 03 and number 1234-5678, and FormatNumber joins them again.
    const CAPArray& points = ReadPhn("!東京(ZOND 4)!x!03-1234-5678!y!OK\r\n");
    ASSERT_EQ(points.GetSize(), 1);
    const CAPData& p = *points.GetPoint(0);
    EXPECT_EQ(p.m_strId, "東京(ZOND 4)");
    EXPECT_EQ(p.m_strName, "東京(ZOND 4)");
    EXPECT_EQ(p.m_strNetwork, "ZOND4");
    EXPECT_EQ(p.m_strMethod, "電話/高速(ZOND4～7)");
    EXPECT_EQ(p.m_strAreaCode, "03");
    EXPECT_EQ(p.m_strNumber, "1234-5678");
    EXPECT_EQ(p.m_nFileOrder, 1);
    EXPECT_TRUE(p.m_bUseLocation);
    EXPECT_EQ(p.m_dwCountryCode, 81u);
    EXPECT_EQ(p.FormatNumber(), "03-1234-5678");
    EXPECT_EQ(m_set.m_listPoints.m_strError, "");
}

TEST_F(AccessPointTest, BadPhnLinesAreSkippedWithoutCountingOrder)
{
    // Five lines fall out: A is disabled, B has no number, C lacks the status field, D lacks the
    // leading mark and E names a network that is not known. F, G and H stay, which shows that a
    // further field after OK and an empty status are both accepted. The file order counts accepted
    // lines only, so F is 1 although it is the sixth line.
    const CAPArray& points = ReadPhn("!A(ZOND 4)!x!03-1!y!DISABLE\n"
                                     "!B(ZOND 4)!x!!y!OK\n"
                                     "!C(ZOND 4)!x!03-1!y\n"
                                     "D(ZOND 4)!x!03-1!y!OK\n"
                                     "!E(ZOND 9)!x!03-1!y!OK\n"
                                     "!F(ZOND 3 INS-C)!x!0311!y!OK\n"
                                     "!G(ZOND 3)!x!03-2!y!OK!extra\n"
                                     "!H(Torvanzia64)!x!1!y!\n");
    struct Case {
        const char* id;
        const char* network;
        const char* method;
        const char* area;
        const char* number;
        LONG order;
    } cases[] = {
        {"F(ZOND 3 INS-C)", "ZOND3", "ZOND3 INS-C", "", "0311", 1},
        {"G(ZOND 3)", "ZOND3", "電話/高速(ZOND4～7)", "03", "2", 2},
        {"H(Torvanzia64)", "Torvanzia", "Torvanzia64", "", "1", 3},
    };
    // An assertion that ends the test, since the loop below would otherwise ask for points that do
    // not exist.
    ASSERT_EQ(points.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        const CAPData& p = *points.GetPoint(i);
        EXPECT_EQ(p.m_strId, cases[i].id);
        EXPECT_EQ(p.m_strNetwork, cases[i].network) << cases[i].id;
        EXPECT_EQ(p.m_strMethod, cases[i].method) << cases[i].id;
        EXPECT_EQ(p.m_strAreaCode, cases[i].area) << cases[i].id;
        EXPECT_EQ(p.m_strNumber, cases[i].number) << cases[i].id;
        EXPECT_EQ(p.m_nFileOrder, cases[i].order) << cases[i].id;
    }
    EXPECT_EQ(points.GetPoint(0)->FormatNumber(), "-0311") << "the separator stands with use location set";
}

TEST_F(AccessPointTest, MissingPhnFileLeavesAnErrorText)
{
    // Nothing was written to the folder, so the list stays empty and the reason is kept as text in
    // m_strError. An empty path given to ReadPhnFile is told apart from a file that cannot be read
    // and replaces the earlier text.
    m_set.Load();
    EXPECT_EQ(m_set.m_listPoints.GetSize(), 0);
    EXPECT_EQ(m_set.m_listPoints.m_strError, "JAPAN.PHNファイルを読めません。");
    m_set.ReadPhnFile("");
    EXPECT_EQ(m_set.m_listPoints.m_strError, "JAPAN.PHNファイルのパス名が指定されていません。");
    EXPECT_FALSE(m_set.m_bLoaded);
}

TEST(AccessPointTableTest, NetworksTakeTheirMethods)
{
    CAccessMethodList methods;
    methods.AddDefaultMethods();
    // The two user methods are not put into the list, so Find does not return them. Their type
    // decides what they fit: the COM port method goes with ZOND2 but not with telnet, and the
    // telnet method the other way round.
    CAccessMethod userPhone;
    userPhone.m_strName = "*modem";
    userPhone.m_nType = kMethodComPort;
    CAccessMethod userTelnet;
    userTelnet.m_strName = "*net";
    userTelnet.m_nType = kMethodTelnet;
    struct Case {
        const char* network;
        const char* method;
        BOOL compatible;
    } cases[] = {
        {"*SCRIPT", "電話/低速(ZOND2)", TRUE},
        {"*SCRIPT", "telnet", TRUE},
        {"*SCRIPT", "Torvanzia", FALSE},
        {"*SCRIPT", "*net", TRUE},
        {"ZOND2", "*modem", TRUE},
        {"ZOND2", "*net", FALSE},
        {"ZOND3", "ZOND3 INS-C", TRUE},
        {"ZOND7", "ZOND7 PIAFS", TRUE},
        {"ZOND4", "ZOND7 PIAFS", FALSE},
        {"Torvanzia", "Torvanzia PIAFS", TRUE},
        {"Torvanzia", "*net", FALSE},
        {"telnet", "*net", TRUE},
        {"telnet", "*modem", FALSE},
        {"", "ZOND3 INS-C", TRUE},
    };
    for (const Case& c : cases) {
        CAPData point;
        point.m_strNetwork = c.network;
        const CAccessMethod* method = methods.Find(c.method);
        // A name that Find does not know stands for one of the user methods. Names of built-in
        // methods in the table must therefore match exactly, or the row is tested against
        // userTelnet instead.
        if (!method)
            method = CString(c.method) == "*modem" ? &userPhone : &userTelnet;
        EXPECT_EQ(point.IsMethodCompatible(method), c.compatible) << c.network << " " << c.method;
    }
    // The default follows from the network name alone, with no method list at hand. A network that
    // starts with an asterisk gets the fast telephone method.
    struct Default {
        const char* network;
        const char* method;
    } defaults[] = {{"ZOND1", "電話/低速(ZOND2)"},
                    {"ZOND3", "ZOND3 INS-C"},
                    {"Torvanzia", "Torvanzia64"},
                    {"telnet", "telnet"},
                    {"*X", "電話/高速(ZOND4～7)"}};
    for (const Default& d : defaults) {
        CAPData point;
        point.m_strNetwork = d.network;
        EXPECT_EQ(point.GetDefaultMethodName(), d.method) << d.network;
    }
}

TEST(AccessPointIdTest, WaitUserAndListIds)
{
    EXPECT_EQ(CAPSet::MakeWaitId(30), "!W30");
    EXPECT_EQ(CAPSet::GetWaitSeconds("!W30"), 30);
    EXPECT_EQ(CAPSet::GetWaitSeconds("!W"), 0);
    // Too large a number is held at INT_MAX instead of wrapping round.
    EXPECT_EQ(CAPSet::GetWaitSeconds("!W99999999999"), INT_MAX);
    EXPECT_EQ(CAPSet::GetWaitSeconds("!W-5"), -5); // still a wait, of no time
    // Zero is the answer both for a wait without a number and for an id that is no wait at all, so
    // zero alone does not tell the two apart.
    EXPECT_EQ(CAPSet::GetWaitSeconds("!*3"), 0);
    EXPECT_TRUE(CAPSet::IsUserId("!*3"));
    EXPECT_FALSE(CAPSet::IsListId("!*3"));
    EXPECT_FALSE(CAPSet::IsListId("!W30"));
    EXPECT_TRUE(CAPSet::IsListId("東京(ZOND 4)"));
    EXPECT_EQ(CAPSet::FormatWait(30), "- 30秒待ち -");

    CAPSet set;
    auto* user = new CAPData;
    user->m_strId = set.m_userPoints.NewUserId();
    set.m_userPoints.Add(user);
    EXPECT_EQ(user->m_strId, "!*1");
    // Each call uses up a number whether or not a point is added with it. The calls give 1 and 2,
    // so the counter stands at 3 although only one point exists.
    EXPECT_EQ(set.m_userPoints.NewUserId(), "!*2");
    EXPECT_EQ(set.m_userPoints.m_nNextUserId, 3);
    auto* listed = new CAPData;
    listed->m_strId = "!W5"; // a JAPAN.PHN name is never looked up as a wait
    set.m_listPoints.Add(listed);
    EXPECT_EQ(set.FindAccessPoint("!*1"), user);
    EXPECT_EQ(set.FindAccessPoint("!W5"), nullptr);
    EXPECT_EQ(set.FindAccessPoint("!*9"), nullptr);
}

TEST(AccessPointSortTest, KeysOrderThePoints)
{
    CAPArray points;
    // The seeds are chosen so that the keys disagree. By number the country code counts before the
    // area code: c has country 1 and comes first in spite of area 99, then a with 03 and b with
    // 06, which gives "cab". By area code alone it would be "abc".
    struct Seed {
        const char* name;
        LONG order;
        DWORD country;
        const char* area;
        const char* network;
        const char* method;
    } seeds[] = {{"b", 2, 81, "06", "ZOND4", "m2"},
                 {"a", 1, 81, "03", "ZOND7", "m3"},
                 {"c", 3, 1, "99", "ZOND2", "m1"}};
    for (const Seed& s : seeds) {
        auto* p = new CAPData;
        p->m_strName = s.name;
        p->m_nFileOrder = s.order;
        p->m_dwCountryCode = s.country;
        p->m_strAreaCode = s.area;
        p->m_strNetwork = s.network;
        p->m_strMethod = s.method;
        points.Add(p);
    }
    struct Case {
        APSortKey key;
        const char* order;
    } cases[] = {{kSortFileOrder, "abc"}, {kSortNumber, "cab"}, {kSortNetwork, "cba"}, {kSortMethod, "cba"}};
    for (const Case& c : cases) {
        // The array is not put back between the cases, so each sort starts from the order the
        // previous one left.
        points.Sort(c.key);
        std::string names;
        for (int i = 0; i < points.GetSize(); ++i)
            names += points.GetPoint(i)->m_strName.str();
        EXPECT_EQ(names, c.order) << c.key;
    }
}

// One point record as it stands in the file, without the class tag. Version 1 adds a country id,
// here 7, just before the country code 81; a version 0 record goes straight on to the code.
Bytes PointBytes(WORD version, const std::string& id, const std::string& method)
{
    Bytes bytes = W(version) + Str(id) + Str("名前") + Str("*NET") + Str(method) + D(0);
    if (version >= 1)
        bytes += D(7);
    return bytes + D(81) + Str("03") + Str("1234");
}

Bytes SetBytes()
{
    // MFC archives number classes and objects in one sequence. Class CAPGroup is 1, its object 2,
    // class CAPData 3 and the first point 4, so the second point refers back to its class with 3.
    // Another group object before the points would shift that number. The words 1, 3 and 2 count
    // the groups, the group's entries and the points, and D(3) is the next user id.
    return W(0) + Str("") + W(1) + NewClass("CAPGroup") + W(0) + Str("グループ") + D(0) + W(3) + Str("!*1") +
           Str("!W30") + Str("東京(ZOND 4)") + W(0) + D(3) + W(2) + NewClass("CAPData") +
           PointBytes(1, "!*1", "*mine") + ClassRef(3) + PointBytes(1, "!*2", "ZOND7 PIAFS");
}

TEST_F(AccessPointTest, AccessstDatRoundTripsByteForByte)
{
    WriteFile("ACCESSST.DAT", SetBytes());
    m_set.Load();
    // JAPAN.PHN is absent here as well, so m_bLoaded speaks for ACCESSST.DAT and not for the list
    // of points.
    ASSERT_TRUE(m_set.m_bLoaded);
    const CAPGroup* group = m_set.GetGroup(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_strName, "グループ");
    EXPECT_EQ(group->m_nDialCount, 0);
    ASSERT_EQ(group->GetSize(), 3);
    EXPECT_EQ((*group)[1], "!W30");
    EXPECT_EQ(m_set.m_userPoints.m_nNextUserId, 3);
    const CAPData* point = m_set.FindAccessPoint("!*1");
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(point->m_bUseLocation);
    EXPECT_EQ(point->m_nCountryId, 7);
    EXPECT_EQ(point->FormatNumber(), "1234");

    const CAPSet copy(m_set);
    // The copy must own a group of its own, yet store to the same bytes, the user id counter
    // included.
    EXPECT_NE(copy.GetGroup(0), m_set.GetGroup(0));
    EXPECT_EQ(Store(const_cast<CAPSet&>(copy)), SetBytes());
    ASSERT_TRUE(m_set.Save());
    EXPECT_EQ(FirstDifference(ReadFile("ACCESSST.DAT"), SetBytes()), "equal");
}

TEST_F(AccessPointTest, OlderPointRecordAndOldMethodNameLoad)
{
    CAPData point;
    // The short record leaves the country id at 0, and the old spelling of the method name is
    // turned into the present one while loading. The file order is no part of the record and reads
    // -1.
    Load(point, PointBytes(0, "!*1", "PIAFS/ZOND7"));
    EXPECT_EQ(point.m_strMethod, "ZOND7 PIAFS");
    EXPECT_EQ(point.m_nCountryId, 0);
    EXPECT_EQ(point.m_strNumber, "1234");
    EXPECT_EQ(point.m_nFileOrder, -1);
}

TEST_F(AccessPointTest, DamagedAccessstDatLeavesTheSetEmptyAndKeepsTheOldCopy)
{
    WriteFile("ACCESSST.OLD", SetBytes());
    const Bytes whole = SetBytes();
    // The cut falls inside the last point record, after the group and the first point have been
    // read whole. The empty set expected below shows that these are dropped too.
    WriteFile("ACCESSST.DAT", Bytes(whole.begin(), whole.end() - 6));
    // The answer has to be set up before Load, which brings up the message box. UnusedRules at 0
    // then proves that the box did appear.
    m_boxes.OnMessage(IDS_10115, IDOK);
    m_set.Load();
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_FALSE(m_set.m_bLoaded);
    EXPECT_EQ(m_set.m_groups.GetCount(), 0);
    EXPECT_EQ(m_set.m_userPoints.GetSize(), 0);

    // The exit save writes the set but does not move the damaged file over the last good copy.
    ASSERT_TRUE(m_set.Save());
    EXPECT_EQ(ReadFile("ACCESSST.OLD"), SetBytes());
}

TEST(AccessPointArrayTest, MethodUseAndRenaming)
{
    CAPArray points;
    for (const char* method : {"*a", "*b", "*a"}) {
        auto* p = new CAPData;
        p->m_strMethod = method;
        // The ids come out as !*1, !*2 and !*3, so the removal of !*2 below takes the only point
        // that uses *b.
        p->m_strId = points.NewUserId();
        points.Add(p);
    }
    EXPECT_TRUE(points.IsMethodUsed("*a"));
    points.RenameMethod("*a", "*z");
    EXPECT_FALSE(points.IsMethodUsed("*a"));
    EXPECT_EQ(points.GetPoint(2)->m_strMethod, "*z");
    points.Remove("!*2");
    EXPECT_EQ(points.GetSize(), 2);
    EXPECT_FALSE(points.IsMethodUsed("*b"));
    const CAPArray copy(points);
    EXPECT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy.GetPoint(0), points.GetPoint(0));
    // Removing a point does not give its number back: three were drawn, so the next is 4, and the
    // copy carries the counter along.
    EXPECT_EQ(copy.m_nNextUserId, 4);
}

} // namespace

// The older access-point database (ACCESS3.DAT, ACCESS2.DAT, ACCESS.DAT) read byte for byte, and its
// conversion with MODEM.DAT into ACCESSST.DAT and ACCESSM2.DAT; damaged old files change nothing.
#include "autopilot/AccessPointOld.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Builds old access-point files and modem data byte by byte, reads them through CAccessPointDB and
// converts them into the current point set and method list. Ids writes a list's entries as signed
// words, in which a negative one is a wait: -30 becomes "!W30". ExpectedAccessst spells out the
// converted points, while the methods are compared with a list built through the class itself,
// after WithoutPasswords has removed the part that varies. The conversion works on the lists held
// by the application object, so the fixture loads both before each test. Damaged input has to
// leave those lists and the folder as they were.
Bytes Ids(std::initializer_list<int> ids)
{
    Bytes bytes = W(WORD(ids.size()));
    for (int id : ids)
        bytes += W(WORD(SHORT(id)));
    return bytes;
}

// The word 0xFFFF in front tells this record from the older one, which begins with the id itself.
Bytes CurrentPoint(int id, const std::string& name, const std::string& network, const std::string& number,
                   const std::string& modem)
{
    return W(0xFFFF) + W(WORD(id)) + Str(name) + Str(network) + Str(number) + Str(modem);
}

// Points 3, 5, 7 (older record, ZOND4, standard modem), 4 and 8; three lists: a wait between 3 and 5,
// an id (9) without a point, a list of the oldest form.
Bytes Access3Bytes(WORD version)
{
    // One bit for each id, lowest bit first: 0xB8 sets 3, 4, 5 and 7, and 0x01 in the second byte
    // sets 8. These are the five points written below.
    Bytes bitmap = W(128) + Bytes{0xB8, 0x01};
    // Fills the bitmap with zeros up to its stated 128 bytes, room for ids 0 to 1023; the 2 is the
    // length word in front.
    bitmap.resize(2 + 128);
    Bytes bytes = W(version) + bitmap;
    // The tag before the name tells the forms apart. The first two lists both have a zero word
    // after the name, yet the tests expect a dial count of 0 for 東京 and 15 for 大阪. The third has
    // neither tag nor word and also gets 15.
    bytes += W(3) + NewClass("CAccessPointList") + Str("\t004") + Str("東京") + W(0) + Ids({3, -30, 5});
    bytes += ClassRef(1) + Str("\t003") + Str("大阪") + W(0) + Ids({4, 8, 7, 9});
    bytes += ClassRef(1) + Str("古い") + Ids({});
    // Classes and objects share one count in the archive: the list class is 1, the three lists are
    // 2 to 4, so the point class becomes 5 and the later points refer to it by that number.
    bytes += W(5) + NewClass("CAccessPointData") + CurrentPoint(3, "東京1", "ZOND2", "03-1111", "A");
    bytes += ClassRef(5) + CurrentPoint(5, "インフォ", "INFONET", "0120", "B");
    // The older record holds id, name, a number for the network and the phone number. The 4 is
    // read as "ZOND4", and as no modem is stored the point gets "標準".
    bytes += ClassRef(5) + W(7) + Str("古い点") + W(4) + Str("06-7777");
    bytes += ClassRef(5) + CurrentPoint(4, "大阪2", "ZOND2", "06-2222", "B");
    bytes += ClassRef(5) + CurrentPoint(8, "大阪3", "ZOND3", "06-3333", "B");
    // The trailer is 8 bytes long and exists from version 4 on.
    if (version >= 4)
        bytes += W(1) + D(0x12345678) + W(2);
    return bytes;
}

// Modem A on COM2 (9600, tone, waits 3 and 15, "ATZ"), modem B on COM4 (57600, other, 5 and 20).
Bytes ModemBytes()
{
    return W(1) + W(0) + W(2) + NewClass("CModemData") + W(1) + Str("A") + Str("COM2") + D(9600) + W(1) +
           W(3) + W(15) + Str("ATZ") + ClassRef(1) + W(1) + Str("B") + Str("COM4") + D(57600) + W(2) + W(5) +
           W(20) + Str("AT&F1");
}

// The fields not passed in are the same for each converted point. The old number is kept whole in
// the last string: "03-1111" is not split, and the area code stays empty.
Bytes UserPoint(const std::string& id, const std::string& name, const std::string& network,
                const std::string& method, const std::string& number)
{
    return W(1) + Str(id) + Str(name) + Str(network) + Str(method) + D(0) + D(0) + D(81) + Str("") +
           Str(number);
}

// Points are numbered in file order, so the old ids 3, 5, 7, 4, 8 become !*1 to !*5. The list {3,
// -30, 5} turns into !*1, !W30, !*2, and {4, 8, 7, 9} into !*4, !*5, !*3, as no point has id 9.
// Five numbers are used, so 6 comes next. Point 4 gets "*B" because the low-speed method already
// holds modem A's settings.
Bytes ExpectedAccessst()
{
    return W(0) + Str("") + W(3) + NewClass("CAPGroup") + W(0) + Str("東京") + D(0) + W(3) + Str("!*1") +
           Str("!W30") + Str("!*2") + ClassRef(1) + W(0) + Str("大阪") + D(15) + W(3) + Str("!*4") +
           Str("!*5") + Str("!*3") + ClassRef(1) + W(0) + Str("古い") + D(15) + W(0) + W(0) + D(6) + W(5) +
           NewClass("CAPData") + UserPoint("!*1", "東京1", "ZOND2", "電話/低速(ZOND2)", "03-1111") +
           ClassRef(5) + UserPoint("!*2", "インフォ", "*INFONET", "電話/高速(ZOND4～7)", "0120") +
           ClassRef(5) + UserPoint("!*3", "古い点", "ZOND4", "*標準", "06-7777") + ClassRef(5) +
           UserPoint("!*4", "大阪2", "ZOND2", "*B", "06-2222") + ClassRef(5) +
           UserPoint("!*5", "大阪3", "ZOND3", "電話/高速(ZOND4～7)", "06-3333");
}

// Sets just the fields a modem supplies and makes the method a COM port one; everything else keeps
// the built-in value.
void SetModem(CAccessMethod& method, const char* port, DWORD rate, int line, int startup, int response,
              const char* init)
{
    method.m_nType = kMethodComPort;
    method.m_strComPort = port;
    method.m_dwRate = rate;
    method.m_nLineType = line;
    method.m_nStartupWait = startup;
    method.m_nResponseWait = response;
    method.m_strInitCommand = init;
}

// An ACCESSM2.DAT image with every dial-up password emptied: the enciphered form varies per save.
Bytes WithoutPasswords(const Bytes& file)
{
    // Walks the file field by field, because the password's place depends on the lengths of the
    // strings before it. A change to the stored form of a method has to be repeated here; only
    // methods with the version 1 fields at the end are understood.
    Bytes out;
    size_t at = 0;
    // Throws when a field would reach past the end, so a short file fails the test with a message.
    auto copy = [&](size_t n) {
        if (at + n > file.size())
            throw std::runtime_error("short method file");
        out.insert(out.end(), file.begin() + long(at), file.begin() + long(at + n));
        at += n;
    };
    auto word = [&] { return at + 2 <= file.size() ? size_t(file[at] | file[at + 1] << 8) : size_t(0); };
    // A string that is not kept is skipped in the input and written as a zero length, which is how
    // an empty string is stored.
    auto string = [&](bool keep) {
        const size_t length = at < file.size() ? file[at] : 0;
        if (length == 0xFF)
            throw std::runtime_error("long string in a method file"); // none in these fixtures
        if (keep) {
            copy(1 + length);
        } else {
            at += 1 + length;
            out.push_back(0);
        }
    };
    copy(2);
    const size_t count = word();
    copy(2);
    for (size_t i = 0; i < count; ++i) {
        const size_t tag = word();
        copy(2);
        // A new class is followed by its schema word and its name with a length word; a reference
        // to an earlier class is the tag alone.
        if (tag == 0xFFFF) {
            copy(2);
            copy(2 + word());
        }
        copy(2);
        string(true);
        copy(4);
        string(true);
        string(true);
        // Rate, line type, startup wait and response wait, four bytes each.
        copy(16);
        string(true);
        copy(4);
        string(true);
        string(true);
        string(false); // the password
        string(true);
        string(true);
        string(true);
        copy(4);
        // The length is stored lowest byte first; the configuration follows it directly.
        const size_t config = file[at] | file[at + 1] << 8 | file[at + 2] << 16 | size_t(file[at + 3]) << 24;
        copy(4 + config);
        copy(8);
        string(true);
    }
    // Whatever follows the last method is kept, so extra bytes at the end would show up as a
    // difference.
    copy(file.size() - at);
    return out;
}

class AccessPointOldTest : public AccessFileTest {
protected:
    void SetUp() override
    {
        m_app.TVT2 = 1;
        // These settings describe the modem used when MODEM.DAT is missing. Their values differ
        // from those of modems A and B, so a test can tell where a method's port and rate came
        // from.
        m_app.ComPort = "COM1";
        m_app.TransferRate = 19200;
        m_app.LineType = 1;
        m_app.ModemStartupTime = 2;
        m_app.InitCommands = "AT";
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        // The folder holds no files yet, so this gives the built-in methods and the next load an
        // empty point set.
        m_app.m_pAccessMethods->Load();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessPoints->Load();
    }
    CAPSet& Set() { return *m_app.m_pAccessPoints; }
    CAccessMethodList& Methods() { return *m_app.m_pAccessMethods; }
    // Returned as a set, so a test does not depend on the order in which the files were noted.
    std::set<std::string> DamagedLoads() const
    {
        std::set<std::string> names;
        for (POSITION pos = m_app.m_DamagedLoads.GetHeadPosition(); pos;)
            names.insert(m_app.m_DamagedLoads.GetNext(pos).str());
        return names;
    }
};

TEST_F(AccessPointOldTest, Access3DatAndModemsConvertToTheCurrentFilesByteForByte)
{
    WriteFile("ACCESS3.DAT", Access3Bytes(4));
    WriteFile("MODEM.DAT", ModemBytes());
    // Taken after the old files are written, so that anything new in the folder later comes from
    // the conversion or the two saves.
    const auto before = m_folder.Names();
    ConvertOldAccessFiles(m_app);
    EXPECT_TRUE(DamagedLoads().empty());
    ASSERT_TRUE(Set().Save());
    ASSERT_TRUE(Methods().Save());

    const Bytes accessst = ReadFile("ACCESSST.DAT");
    EXPECT_EQ(accessst, ExpectedAccessst()) << FirstDifference(accessst, ExpectedAccessst());

    // The low-speed method took modem A (the first ZOND2 point's), the high-speed one modem B (the
    // ZOND3 point's, as no ZOND4 to 7 point names a known modem); both modems follow as user methods.
    CAccessMethodList expected;
    expected.AddDefaultMethods();
    SetModem(*expected.Find("電話/低速(ZOND2)"), "COM2", 9600, 1, 3, 15, "ATZ");
    SetModem(*expected.Find("電話/高速(ZOND4～7)"), "COM4", 57600, 2, 5, 20, "AT&F1");
    // A user method made from a modem holds what the built-in method took from it.
    struct Copy {
        const char* name;
        const char* from;
    } copies[] = {{"*A", "電話/低速(ZOND2)"}, {"*B", "電話/高速(ZOND4～7)"}};
    for (const Copy& c : copies) {
        // A copy of the built-in method already carries the modem's values, so only the name has
        // to change.
        auto* method = new CAccessMethod(*expected.Find(c.from));
        method->m_strName = c.name;
        expected.AddTail(method);
    }
    // Both sides go through the same removal, so any other byte that differs still fails the
    // comparison.
    const Bytes accessm2 = WithoutPasswords(ReadFile("ACCESSM2.DAT"));
    const Bytes wanted = WithoutPasswords(Store(expected));
    EXPECT_EQ(accessm2, wanted) << FirstDifference(accessm2, wanted);

    // The old files stay as they were, and nothing was written beside them.
    EXPECT_EQ(ReadFile("ACCESS3.DAT"), Access3Bytes(4));
    EXPECT_EQ(ReadFile("MODEM.DAT"), ModemBytes());
    auto after = m_folder.Names();
    after.erase("ACCESSST.DAT");
    after.erase("ACCESSM2.DAT");
    EXPECT_EQ(after, before);
}

TEST_F(AccessPointOldTest, OlderArchiveWithoutTrailerIsReadWhenAccess3DatIsMissing)
{
    WriteFile("ACCESS2.DAT", Access3Bytes(3));
    CAccessPointDB db;
    db.Load();
    ASSERT_TRUE(db.m_bLoaded);
    EXPECT_FALSE(db.m_bDamaged);
    ASSERT_EQ(db.m_lists.GetCount(), 3);
    ASSERT_EQ(db.m_points.GetCount(), 5);
    struct Case {
        const char* name;
        LONG dialCount;
        // Counts the entries as stored: the wait in 東京 and the id 9 without a point in 大阪 are
        // still there, since the conversion and not the loading drops that id.
        int entries;
    } lists[] = {{"東京", 0, 3}, {"大阪", 15, 4}, {"古い", 15, 0}};
    POSITION pos = db.m_lists.GetHeadPosition();
    for (const Case& c : lists) {
        const auto* list = static_cast<CAccessPointList*>(db.m_lists.GetNext(pos));
        EXPECT_EQ(list->m_strName, c.name);
        EXPECT_EQ(list->m_nDialCount, c.dialCount) << c.name;
        EXPECT_EQ(list->m_ids.GetSize(), c.entries) << c.name;
    }
    const CAccessPointData* older = db.FindById(7);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->m_strNetwork, "ZOND4");
    EXPECT_EQ(older->m_strModem, "標準");
    EXPECT_EQ(db.FindById(9), nullptr);
}

TEST_F(AccessPointOldTest, TextFileLinesBecomeOneUnlimitedList)
{
    const std::string longLine(600, 'x');
    // Lines are read in pieces of up to 510 characters. The last line has 600 before its first
    // tab, so it gives one piece of 510 without a tab and one with the remaining 90, the name and
    // the network, which makes seven points in all.
    m_folder.Write("ACCESS.DAT", "03-1111\t東京\tZOND4\r\n"
                                 "06-2222\t大阪\tINFONET\n"
                                 "0311\t名前だけ\n"
                                 "タブなし\n" +
                                     std::string(510, 'y') + "\n" + longLine + "\tname\tZOND7");
    CAccessPointDB db;
    db.Load();
    ASSERT_TRUE(db.m_bLoaded);
    struct Case {
        std::string number, name, network;
    } cases[] = {{"03-1111", "東京", "ZOND4"},
                 {"06-2222", "大阪", "ZOND3"},
                 {"0311", "", "ZOND3"},
                 {"", "", "ZOND3"},
                 {"", "", "ZOND3"}, // exactly one piece: its line end makes no extra line
                 {"", "", "ZOND3"}, // the first 510 characters of the long line
                 {std::string(90, 'x'), "name", "ZOND7"}};
    ASSERT_EQ(db.m_points.GetCount(), int(std::size(cases)));
    POSITION pos = db.m_points.GetHeadPosition();
    for (const Case& c : cases) {
        const auto* point = static_cast<CAccessPointData*>(db.m_points.GetNext(pos));
        EXPECT_EQ(point->m_strNumber.str(), c.number);
        EXPECT_EQ(point->m_strName.str(), c.name) << c.number;
        EXPECT_EQ(point->m_strNetwork.str(), c.network) << c.number;
        EXPECT_EQ(point->m_strModem, "標準");
    }
    ASSERT_EQ(db.m_lists.GetCount(), 1);
    const auto* list = static_cast<CAccessPointList*>(db.m_lists.GetHead());
    EXPECT_EQ(list->m_strName, "リスト１");
    EXPECT_EQ(list->m_nDialCount, 0);
    ASSERT_EQ(list->m_ids.GetSize(), 7);
    // Ids are given from 0 in line order, so the seventh point has id 6.
    EXPECT_EQ(list->m_ids[6], 6);

    // Without MODEM.DAT the standard modem takes the settings' port; the ZOND4 point makes it the
    // high-speed one.
    EXPECT_EQ(ConvertOldAccessPoints(Set(), Methods()), kOldAccessConverted);
    const CAPGroup* group = Set().GetGroup(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_strName, "リスト１");
    EXPECT_EQ(group->m_nDialCount, 0);
    EXPECT_EQ(group->GetSize(), 7);
    // The point with old id 0 becomes !*1, because the new numbers start at 1.
    EXPECT_EQ(Set().FindAccessPoint("!*1")->m_strMethod, "電話/高速(ZOND4～7)");
    EXPECT_EQ(Set().FindAccessPoint("!*1")->m_strAreaCode, "");
    EXPECT_EQ(Set().FindAccessPoint("!*1")->m_strNumber, "03-1111");
    EXPECT_EQ(Methods().Find("電話/高速(ZOND4～7)")->m_strComPort, "COM1");
    EXPECT_EQ(Methods().Find("*標準")->m_dwRate, 19200u);
    // No point here uses ZOND2, so the low-speed method keeps its built-in type.
    EXPECT_EQ(Methods().Find("電話/低速(ZOND2)")->m_nType, kMethodTapi);
}

TEST(AccessPointDBTest, NewPointsTakeTheLowestFreeIdUntilAllAreUsed)
{
    CAccessPointDB db;
    db.m_idBitmap[0] = 0x0B; // ids 0, 1 and 3 in use
    auto* point = new CAccessPointData;
    EXPECT_EQ(point->m_strNetwork, "ZOND3");
    ASSERT_TRUE(db.AddAccessPoint(point));
    EXPECT_EQ(point->m_nId, 2);
    EXPECT_EQ(db.FindById(2), point);
    // Of the 1024 ids three were marked beforehand and one has just been given out, so 1020
    // additions fill the rest and the last of them gets 1023.
    for (int i = 0; i < CAccessPointDB::kMaxPoints - 4; ++i)
        ASSERT_TRUE(db.AddAccessPoint(new CAccessPointData));
    EXPECT_EQ(db.FindById(1023)->m_nId, 1023);
    // Lives on the stack because the full database refuses it and does not take it over.
    CAccessPointData extra;
    EXPECT_FALSE(db.AddAccessPoint(&extra));
    // The three ids marked in the bitmap have no point objects behind them, so the count is 1021
    // and not 1024.
    EXPECT_EQ(db.m_points.GetCount(), CAccessPointDB::kMaxPoints - 3);
}

TEST_F(AccessPointOldTest, DamagedOldFileConvertsNothingAndKeepsTheCurrentFilesUnwritten)
{
    const Bytes whole = Access3Bytes(4);
    // Cuts into the 8-byte trailer, so the lists and points before it are complete and the file
    // still has to count as damaged.
    const Bytes truncatedDb(whole.begin(), whole.end() - 3); // the trailer cut short
    const Bytes modems = ModemBytes();
    // Cuts into the last string, the second modem's init command.
    const Bytes truncatedModems(modems.begin(), modems.end() - 4);
    struct Case {
        const char* what;
        Bytes access3;
        Bytes modem;
    } cases[] = {
        {"ACCESS3.DAT cut short", truncatedDb, modems},
        {"MODEM.DAT cut short", whole, truncatedModems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so nothing written in one can be found in the next.
        CTestFolder folder;
        m_app.m_strDataFolder = folder.Root().c_str();
        m_app.m_DamagedLoads.RemoveAll();
        folder.Write("ACCESS3.DAT", std::string(c.access3.begin(), c.access3.end()));
        // A complete older file lies beside the damaged one, to show that it is not read in its
        // place.
        const Bytes older = Access3Bytes(3);
        folder.Write("ACCESS2.DAT", std::string(older.begin(), older.end())); // no stand-in
        folder.Write("MODEM.DAT", std::string(c.modem.begin(), c.modem.end()));
        const auto before = folder.Names();
        m_boxes.OnMessage(IDS_10115, IDOK);
        ConvertOldAccessFiles(m_app);
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
        // Even with a complete point file and only the modem file cut short, no group or point may
        // be left behind, and the next user number must still be 1.
        EXPECT_EQ(Set().m_groups.GetCount(), 0);
        EXPECT_EQ(Set().m_userPoints.GetSize(), 0);
        EXPECT_EQ(Set().m_userPoints.m_nNextUserId, 1);
        EXPECT_EQ(Methods().GetCount(), 8);
        EXPECT_EQ(Methods().Find("電話/低速(ZOND2)")->m_nType, kMethodTapi);
        // Both current files are noted, whichever old file was damaged, because one conversion
        // would have filled both.
        EXPECT_EQ(DamagedLoads(), (std::set<std::string>{"ACCESSST.DAT", "ACCESSM2.DAT"}));
        EXPECT_EQ(folder.Names(), before);
        EXPECT_EQ(folder.Read("ACCESS3.DAT"), std::string(c.access3.begin(), c.access3.end()));
    }
}

TEST_F(AccessPointOldTest, WithoutOldFilesNothingChanges)
{
    WriteFile("MODEM.DAT", ModemBytes()); // read only for a conversion
    // Modem data without any point file is not enough to convert: the call reports that there was
    // nothing, and the built-in methods keep their settings.
    EXPECT_EQ(ConvertOldAccessPoints(Set(), Methods()), kOldAccessNone);
    ConvertOldAccessFiles(m_app);
    EXPECT_EQ(Set().m_groups.GetCount(), 0);
    EXPECT_EQ(Set().m_userPoints.GetSize(), 0);
    EXPECT_EQ(Methods().GetCount(), 8);
    EXPECT_TRUE(DamagedLoads().empty());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

} // namespace

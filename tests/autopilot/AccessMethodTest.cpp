// Access methods: the built-in methods and the user's order, ACCESSM2.DAT byte for byte with the
// older list form, old names, the stored dial-up password and the telnet host migration.
#include "autopilot/AccessMethod.h"
#include "core/Scrambler.h"
#include "autopilot/LoginScriptCipher.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <vector>

namespace {

// Checks the list of access methods in memory and against its stored bytes. Files are put together
// by hand from MethodBytes and the helpers for archive data, then loaded through a list or a
// single method, and the result is compared by name and by field. Names gives a list's order,
// which most of the list tests compare with the built-in names below; methods of the user's own
// stand after those. Message boxes that damaged or unreadable data brings up have to be announced
// before the load, as an unexpected box fails the test.
const char* const kBuiltIn[] = {"電話/低速(ZOND2)", "電話/高速(ZOND4～7)", "ZOND7 PIAFS",     "ZOND3 INS-C",
                                "Torvanzia",        "Torvanzia64",         "Torvanzia PIAFS", "telnet"};

// GetNext returns the element at pos and moves pos on, to null after the last one. The names come
// out in list order, so a comparison checks order and content together.
std::vector<std::string> Names(const CAccessMethodList& list)
{
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<CAccessMethod*>(list.GetNext(pos))->m_strName.str());
    return names;
}

std::vector<std::string> BuiltInNames()
{
    return std::vector<std::string>(std::begin(kBuiltIn), std::end(kBuiltIn));
}

// Only the values that differ between tests are kept here; MethodBytes writes the rest as fixed
// values. The defaults describe a method of the user's own without a password or device
// configuration.
struct MethodFields {
    std::string name = "*mine";
    DWORD type = 1;
    std::string host = "gw1.tavix.example";
    std::string password; // the stored form
    Bytes config;
};

// One method as stored, without its class tag; version 0 ends after the device configuration.
Bytes MethodBytes(WORD version, const MethodFields& f)
{
    // The strings and numbers must stand in exactly the order in which a method is stored. The
    // configuration comes with its four-byte length in front, so an empty one still takes four
    // zero bytes.
    Bytes bytes = W(version) + Str(f.name) + D(f.type) + Str("") + Str("COM3") + D(9600) + D(1) + D(4) +
                  D(11) + Str("ATZ") + D(1) + Str("dial") + Str("login") + Str(f.password) + Str("") +
                  Str(f.host) + Str("23") + D(0) + D(DWORD(f.config.size())) + f.config;
    // From version 1 on, each method carries its own suffix mode 2, redial count 4 and suffix text
    // "*". Version 0 leaves them out, and the list's values are used.
    if (version >= 1)
        bytes += D(2) + D(4) + Str("*");
    return bytes;
}

class AccessMethodTest : public AccessFileTest {
protected:
    // With TVT2 at 1 a stored gateway host is left as it is, so loaded hosts equal the bytes
    // written. The migration test sets its own values.
    void SetUp() override { m_app.TVT2 = 1; }
};

TEST_F(AccessMethodTest, WithoutFilesTheListHoldsTheBuiltInMethods)
{
    CAccessMethodList list;
    list.Load();
    EXPECT_EQ(Names(list), BuiltInNames());
    // Built-in methods alone do not count as loaded; the flag tells whether a file was read.
    EXPECT_FALSE(list.m_bLoaded);
    const CAccessMethod* torvanzia = list.Find("Torvanzia");
    ASSERT_NE(torvanzia, nullptr);
    EXPECT_EQ(torvanzia->m_nType, kMethodTelnet);
    EXPECT_EQ(torvanzia->m_strTelnetHost, kSecondTelnetGatewayHost);
    const CAccessMethod* phone = list.Find("電話/低速(ZOND2)");
    EXPECT_EQ(phone->m_nType, kMethodTapi);
    EXPECT_EQ(phone->m_strComPort, "COM2");
    EXPECT_EQ(phone->m_dwRate, 38400u);
    EXPECT_EQ(phone->m_strInitCommand, "AT&F");
    EXPECT_EQ(phone->m_strTelnetHost, kTelnetGatewayHost);
    EXPECT_EQ(phone->m_strSuffixText, "#");
}

TEST_F(AccessMethodTest, UserMethodsKeepByteOrderAfterTheBuiltInOnes)
{
    CAccessMethodList list;
    list.AddDefaultMethods();
    // Added as b, a, c and expected back as a, b, c, so the order comes from AddSorted and not
    // from the calls.
    for (const char* name : {"*b", "*a", "*c"}) {
        auto* method = new CAccessMethod;
        method->m_strName = name;
        ASSERT_TRUE(list.AddSorted(method));
    }
    // A second method with a name already in the list is refused. The object may therefore live on
    // the stack, as the list does not take it.
    CAccessMethod again;
    again.m_strName = "*a";
    EXPECT_FALSE(list.AddSorted(&again));
    std::vector<std::string> expected = BuiltInNames();
    expected.insert(expected.end(), {"*a", "*b", "*c"});
    EXPECT_EQ(Names(list), expected);

    const CAccessMethodList copy(list);
    EXPECT_EQ(Names(copy), expected);
    // Different addresses show that the copy has method objects of its own; a change in one list
    // does not reach the other.
    EXPECT_NE(copy.Find("*a"), list.Find("*a"));
}

TEST_F(AccessMethodTest, StoredFormRoundTripsAndHidesThePassword)
{
    CAccessMethodList list;
    list.AddDefaultMethods();
    auto* method = new CAccessMethod;
    // The values match the fixed ones in MethodBytes, so the stored bytes can be compared with
    // that form. The telnet host is not set and has to come from the constructor.
    method->m_strName = "*mine";
    method->m_nType = kMethodComPort;
    method->m_strComPort = "COM3";
    method->m_dwRate = 9600;
    method->m_nLineType = 1;
    method->m_nStartupWait = 4;
    method->m_nResponseWait = 11;
    method->m_strInitCommand = "ATZ";
    method->m_strDialUpConnection = "dial";
    method->m_strDialUpLogin = "login";
    method->m_strDialUpPassword = "秘密pw";
    method->m_strTelnetPort = "23";
    method->m_deviceConfig = {1, 2, 3};
    method->m_nDialSuffixMode = 2;
    method->m_nRedialCount = 4;
    method->m_strSuffixText = "*";
    ASSERT_TRUE(list.AddSorted(method));

    const Bytes stored = Store(*method);
    MethodFields f;
    f.config = {1, 2, 3};
    const Bytes expected = MethodBytes(1, f);
    // Everything but the password is fixed; the password field varies with every save.
    const size_t at = (W(1) + Str("*mine") + D(1) + Str("") + Str("COM3") + D(9600) + D(1) + D(4) + D(11) +
                       Str("ATZ") + D(1) + Str("dial") + Str("login"))
                          .size();
    // The fields before the password add up to 53 bytes, so its length byte stands at index 53.
    // There must be at least one byte after it, or the reads below would run past the end.
    ASSERT_GT(stored.size(), at + 1);
    const size_t length = stored[at];
    const CString password(reinterpret_cast<const char*>(&stored[at + 1]), int(length));
    // The readable tail of the password must not show up in the stored bytes.
    EXPECT_EQ(std::string(password.str()).find("pw"), std::string::npos);
    CString plain;
    EXPECT_TRUE(DecryptTextWithKey(password, "", plain));
    EXPECT_EQ(plain, "秘密pw");
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + long(at)),
              Bytes(expected.begin(), expected.begin() + long(at)));
    // The expected image has an empty password, a single zero byte, while the stored one has a
    // length byte and that many characters. Each side skips its own password, and the rest must
    // agree to the end.
    EXPECT_EQ(Bytes(stored.begin() + long(at + 1 + length), stored.end()),
              Bytes(expected.begin() + long(at + 1), expected.end()));

    CAccessMethod loaded;
    Load(loaded, stored);
    EXPECT_EQ(loaded.m_strDialUpPassword, "秘密pw");
    EXPECT_EQ(loaded.m_deviceConfig, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(loaded.m_nDialSuffixMode, 2);
    EXPECT_EQ(loaded.m_strSuffixText, "*");
    EXPECT_FALSE(loaded.m_bPasswordLost);

    // The same password also has to survive the way through a whole file and a second list.
    ASSERT_TRUE(list.Save());
    CAccessMethodList reread;
    reread.Load();
    EXPECT_TRUE(reread.m_bLoaded);
    EXPECT_EQ(Names(reread), Names(list));
    EXPECT_EQ(reread.Find("*mine")->m_strDialUpPassword, "秘密pw");
}

TEST_F(AccessMethodTest, OlderListFormGivesEveryMethodTheListsSuffixValues)
{
    MethodFields ins;
    ins.name = "INS ZOND3";
    // The first eight characters of the unscrambled text are dropped: "12345678old" gives "old".
    ins.password = ScrambleString("12345678old").str(); // the older password form
    MethodFields mine;
    mine.password = ScrambleString("short").str();
    // In this form the suffix mode 2, redial count 5 and suffix "9" stand once, before the number
    // of methods, and the methods themselves are version 0. The first method brings its class name
    // along, the second refers back to it as index 1.
    const Bytes file = W(0) + D(2) + D(5) + Str("9") + W(2) + NewClass("CAccessMethod") +
                       MethodBytes(0, ins) + ClassRef(1) + MethodBytes(0, mine);
    WriteFile("ACCESSMT.DAT", file);

    CAccessMethodList list;
    list.Load();
    EXPECT_TRUE(list.m_bLoaded);
    const CAccessMethod* renamed = list.Find("ZOND3 INS-C");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(list.Find("INS ZOND3"), nullptr);
    EXPECT_EQ(renamed->m_strDialUpPassword, "old");
    // "short" has five characters, too few for the eight that are dropped, so the password is
    // empty and the load still succeeds.
    EXPECT_EQ(list.Find("*mine")->m_strDialUpPassword, "") << "fewer than eight characters";
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* method = static_cast<CAccessMethod*>(list.GetNext(pos));
        // Built-in methods that were not in the file are added with their own defaults, so only
        // the two stored ones can show the list's values.
        if (method->m_strName != "ZOND3 INS-C" && method->m_strName != "*mine")
            continue;
        EXPECT_EQ(method->m_nDialSuffixMode, 2) << method->m_strName.str();
        EXPECT_EQ(method->m_nRedialCount, 5);
        EXPECT_EQ(method->m_strSuffixText, "9");
    }
    // The user's settings of a built-in method stay; the missing ones come back in their places.
    EXPECT_EQ(renamed->m_strComPort, "COM3");
    std::vector<std::string> expected = BuiltInNames();
    expected.push_back("*mine");
    // ZOND3 INS-C stood first in the file: the first three built-ins go before it.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"電話/低速(ZOND2)", "電話/高速(ZOND4～7)", "ZOND7 PIAFS",
                                                     "ZOND3 INS-C", "Torvanzia", "Torvanzia64",
                                                     "Torvanzia PIAFS", "telnet", "*mine"}));
}

TEST_F(AccessMethodTest, MissingBuiltInMethodReturnsToItsPlace)
{
    CAccessMethodList list;
    list.AddDefaultMethods();
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        // GetNext has already moved pos on when the element is removed, so the position to remove
        // must be kept beforehand and the walk can continue.
        const POSITION at = pos;
        auto* method = static_cast<CAccessMethod*>(list.GetNext(pos));
        if (method->m_strName == "Torvanzia64") {
            list.RemoveAt(at);
            // Removing the entry from the list does not free the method.
            delete method;
        } else if (method->m_strName == "telnet") {
            // Marks a method that stays in the list, to show that the second call leaves it alone.
            method->m_strTelnetPort = "2323";
        }
    }
    // On a list that is partly filled the call adds just what is missing, between its old
    // neighbours and not at the end.
    list.AddDefaultMethods();
    EXPECT_EQ(Names(list), BuiltInNames());
    EXPECT_EQ(list.Find("telnet")->m_strTelnetPort, "2323");
}

TEST_F(AccessMethodTest, TelnetHostsMoveToTheCurrentGateway)
{
    // Four rules in four lines: a built-in gateway method moves to the second gateway when TVT2 is
    // 0, stays when it is 1, a user's own method with the same host stays even at 0, and the old
    // domain is replaced in a user's method with the port after the colon kept.
    struct Case {
        int tvt2;
        const char* name;
        const char* stored;
        const char* loaded;
    } cases[] = {
        {0, "Torvanzia PIAFS", "gw1.tavix.example", kSecondTelnetGatewayHost},
        {1, "Torvanzia PIAFS", "gw1.tavix.example", "gw1.tavix.example"},
        {0, "*mine", "gw1.tavix.example", "gw1.tavix.example"},
        {1, "*mine", "host.tavix-old.example:23", "host.tavix.example:23"},
    };
    for (const Case& c : cases) {
        m_app.TVT2 = c.tvt2;
        MethodFields f;
        f.name = c.name;
        f.host = c.stored;
        CAccessMethod method;
        Load(method, MethodBytes(1, f));
        EXPECT_EQ(method.m_strTelnetHost, c.loaded) << c.tvt2 << " " << c.stored;
    }
}

TEST_F(AccessMethodTest, PasswordThatCannotBeRestoredIsEmptiedAndReportedOnce)
{
    // The keyed form under another key fails its check.
    MethodFields a;
    a.password = EncryptTextWithKey("pw", "other").str();
    // Two methods with the same unreadable password: each of the two boxes below may still come up
    // only once for the whole load.
    MethodFields b = a;
    b.name = "*second";
    WriteFile("ACCESSM2.DAT",
              W(1) + W(2) + NewClass("CAccessMethod") + MethodBytes(1, a) + ClassRef(1) + MethodBytes(1, b));
    m_boxes.OnMessage(IDS_10442, IDOK).OnMessage(IDS_10443, IDOK);
    CAccessMethodList list;
    list.Load();
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    const CAccessMethod* method = list.Find("*mine");
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->m_bPasswordLost);
    EXPECT_EQ(method->m_strDialUpPassword, "");
    // Losing the password empties that one field; the others are loaded as stored.
    EXPECT_EQ(method->m_strDialUpLogin, "login");
}

TEST_F(AccessMethodTest, DamagedConfigurationLengthIsADamagedFile)
{
    MethodFields f;
    // Version 0 with no configuration ends in the four zero bytes of its length. Those are cut off
    // and replaced by 0x7FFFFFFF, with no data behind it.
    const Bytes method = MethodBytes(0, f);
    // The configuration length, the method's last field, says more than the file holds.
    const Bytes bytes =
        W(1) + W(1) + NewClass("CAccessMethod") + Bytes(method.begin(), method.end() - 4) + D(0x7FFFFFFF);
    WriteFile("ACCESSM2.DAT", bytes);
    m_boxes.OnMessage(IDS_10115, IDOK);
    CAccessMethodList list;
    list.Load();
    // Nothing of the half-read method remains: the list is as it would be without a file.
    EXPECT_EQ(Names(list), BuiltInNames());
    EXPECT_FALSE(list.m_bLoaded);
}

TEST(AccessMethodNameTest, OldNamesMapExactly)
{
    // The whole name must match, upper and lower case included, so "ins zond3" comes back
    // unchanged although "INS ZOND3" is an old name.
    struct Case {
        const char* name;
        const char* mapped;
    } cases[] = {{"電話/低速(ZOND1,2)", "電話/低速(ZOND2)"},
                 {"電話/高速(ZOND3～)", "電話/高速(ZOND4～7)"},
                 {"PIAFS/ZOND7", "ZOND7 PIAFS"},
                 {"INS ZOND3", "ZOND3 INS-C"},
                 {"ins zond3", "ins zond3"},
                 {"*mine", "*mine"}};
    for (const Case& c : cases)
        EXPECT_EQ(MapOldAccessMethodName(c.name), c.mapped);
}

} // namespace

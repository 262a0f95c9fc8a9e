// MODEM.DAT as the older access data wrote it, and the default modem when there is none.
#include "comm/ModemList.h"

#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Two modems, the second selected: "A" on COM2 at 9600 bit/s, line type 1, waits 3 and 15 s,
// init "ATZ"; "B" on COM4 at 57600 bit/s with a response wait stored as -1 and no init command.
const Bytes kTwoModems = Hex("0100 0100"                   // list version 1, selected index 1
                             "0200"                        // two entries
                             "FFFF 0000 0A00 'CModemData'" // a new class, schema 0
                             "0100 01'A' 04'COM2' 80250000 0100 0300 0F00 03'ATZ'"
                             "0180" // the same class again
                             "0100 01'B' 04'COM4' 00E10000 0000 0000 FFFF 00");

class ModemListTest : public ::testing::Test {
protected:
    ModemListTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    void WriteModemFile(const Bytes& bytes)
    {
        m_folder.Write("MODEM.DAT", std::string(bytes.begin(), bytes.end()));
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMessageBoxResponder m_boxes; // no rules: any box fails the test
};

TEST_F(ModemListTest, ReadsTheFileAndStoresItByteForByte)
{
    WriteModemFile(kTwoModems);
    CModemList list;
    list.Load();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.m_nSelected, 1);
    const CModemData* a = list.FindByName("A");
    const CModemData* b = list.FindByName("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_strComPort, "COM2");
    EXPECT_EQ(a->m_dwTransferRate, 9600u);
    EXPECT_EQ(a->m_nLineType, 1);
    EXPECT_EQ(a->m_nStartupWait, 3);
    EXPECT_EQ(a->m_nResponseWait, 15);
    EXPECT_EQ(a->m_strInitCommand, "ATZ");
    EXPECT_EQ(b->m_strComPort, "COM4");
    EXPECT_EQ(b->m_dwTransferRate, 57600u);
    EXPECT_EQ(b->m_nResponseWait, -1); // 16 bits, sign-extended
    EXPECT_EQ(b->m_strInitCommand, "");

    const Bytes stored = Store(list);
    EXPECT_EQ(stored, kTwoModems) << FirstDifference(stored, kTwoModems);
}

TEST_F(ModemListTest, WithoutTheFileHoldsTheStandardModem)
{
    m_app.ComPort = "COM2";
    m_app.TransferRate = 38400;
    m_app.LineType = 1;
    m_app.ModemStartupTime = 4;
    m_app.InitCommands = "AT&F";
    CModemList list;
    list.Load();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.m_nSelected, 0);
    const CModemData* modem = list.FindByName("標準");
    ASSERT_TRUE(modem);
    EXPECT_EQ(modem->m_strComPort, "COM2");
    EXPECT_EQ(modem->m_dwTransferRate, 38400u);
    EXPECT_EQ(modem->m_nLineType, 1);
    EXPECT_EQ(modem->m_nStartupWait, 4);
    EXPECT_EQ(modem->m_nResponseWait, 10);
    EXPECT_EQ(modem->m_strInitCommand, "AT&F");
    EXPECT_FALSE(m_folder.Exists("MODEM.DAT")); // never written
}

TEST_F(ModemListTest, ADamagedFileGivesTheStandardModem)
{
    Bytes truncated(kTwoModems.begin(), kTwoModems.end() - 6);
    WriteModemFile(truncated);
    m_boxes.OnMessage(IDS_10115, IDOK);
    CModemList list;
    list.Load();
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.FindByName("標準"));
    EXPECT_EQ(m_folder.Read("MODEM.DAT"), std::string(truncated.begin(), truncated.end()));
}

TEST_F(ModemListTest, FindsNamesExactly)
{
    WriteModemFile(kTwoModems);
    CModemList list;
    list.Load();
    struct Case {
        const char* name;
        const char* port; // null: not found
    } cases[] = {{"A", "COM2"},   {"B", "COM4"}, {"a", nullptr},
                 {"A ", nullptr}, {"", nullptr}, {"標準", nullptr}};
    for (const Case& c : cases) {
        const CModemData* modem = list.FindByName(c.name);
        if (c.port) {
            ASSERT_TRUE(modem) << c.name;
            EXPECT_EQ(modem->m_strComPort, c.port);
        } else {
            EXPECT_FALSE(modem) << c.name;
        }
    }
}

} // namespace

// Toolbar resources in the class library's layout: version 1, width, height, count, ids.
#include "tests/platform/rc/RcScripts.h"

using namespace rctest;

TEST(RcToolbar, ButtonsAndSeparators)
{
    // CompileOne picks the toolbar out of the compiled script by type, so the id and data checked
    // below come from that resource.
    RcResource toolbar = CompileOne("300 TOOLBAR DISCARDABLE 16, 15\n"
                                    "BEGIN\n"
                                    "    BUTTON 10\n"
                                    "    SEPARATOR\n"
                                    "    BUTTON 0xE146\n"
                                    "END\n",
                                    kRcTypeToolbar);
    EXPECT_EQ(toolbar.id, 300u);
    // Fields are little-endian words: width 16 is 10 00 and height 15 is 0F 00. The count is 3
    // because the separator takes an entry of its own, written as id 0 between 10 (0A 00) and
    // 0xE146 (46 E1).
    const std::vector<std::uint8_t> expected = {0x01, 0x00, 0x10, 0x00, 0x0F, 0x00, 0x03,
                                                0x00, 0x0A, 0x00, 0x00, 0x00, 0x46, 0xE1};
    EXPECT_EQ(toolbar.data, expected);
}

TEST(RcToolbar, FaultsNameTheLine)
{
    struct Case {
        const char* script;
        const char* fault;
    } cases[] = {
        {"1 TOOLBAR 16 15\nBEGIN\nEND\n", "res/test.rc:1: ',' expected after the button width, found '15'"},
        {"1 TOOLBAR 16, 15\nBEGIN\n  ITEM 5\nEND\n",
         "res/test.rc:3: BUTTON or SEPARATOR expected, found 'ITEM'"},
        {"1 TOOLBAR 16, 15\nBEGIN\n  BUTTON\nEND\n", "res/test.rc:4: number expected, found 'END'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultOf(c.script), c.fault) << c.script;
}

// Dialog-initialisation data as the class library reads it: {control, message, DWORD length,
// ANSI bytes} entries ended by a WORD 0, from the resource editor's numeric form or from texts.
#include "tests/platform/rc/RcScripts.h"

using namespace rctest;

// Covers both ways of writing an entry. The editor's form states a byte length and then gives
// numbers and raw strings, while a text on its own has its length worked out and a terminating
// zero added.
TEST(RcDlgInit, EditorFormAndTextFormGiveTheSameLayout)
{
    // Numbers after the length are WORDs stored low byte first, so 0x6e4f gives 'O' 'n'. A string
    // among them adds its bytes without a terminator, which is how "\000" supplies the single last
    // byte of a 3-byte entry.
    RcResource init = CompileOne(Utf8(u8"133 DLGINIT\n"
                                      u8"BEGIN\n"
                                      u8"    1001, 0x403, 6, 0\n"
                                      u8"0x6e4f, 0x2065, 0x0031, \n"
                                      u8"    1001, 0x403, 3, 0\n"
                                      u8"0x6261, \"\\000\" \n"
                                      u8"    1002, 0x403, \"あｱ\"\n"
                                      u8"    1003, CB_ADDSTRING, 4, 0, \"ｶﾅ\", 0x0041\n"
                                      u8"    0\n"
                                      u8"END\n"),
                                 kRcTypeDlgInit);
    EXPECT_EQ(init.id, 133u);
    // Entries follow each other without padding, so control 1002 starts right after the 11 bytes
    // of the odd entry. Its text takes 2 + 1 bytes in code page 932 and one terminator, hence
    // length 4.
    const std::vector<std::uint8_t> expected = {
        0xE9, 0x03, 0x03, 0x04, 0x06, 0x00, 0x00, 0x00, 'O',  'n',  'e',  ' ',  '1', 0x00, // "One 1"
        0xE9, 0x03, 0x03, 0x04, 0x03, 0x00, 0x00, 0x00, 'a',  'b',  0x00,                  // odd length
        0xEA, 0x03, 0x03, 0x04, 0x04, 0x00, 0x00, 0x00, 0x82, 0xA0, 0xB1, 0x00,            // CP932
        0xEB, 0x03, 0x43, 0x01, 0x04, 0x00, 0x00, 0x00, 0xB6, 0xC5, 0x41, 0x00,            // raw string
        0x00, 0x00,
    };
    EXPECT_EQ(init.data, expected);
    // The final 0 may be left out; it is written once either way.
    EXPECT_EQ(CompileOne("1 DLGINIT BEGIN 5, 0x401, \"a\" END", kRcTypeDlgInit).data,
              Bytes().W(5).W(0x401).D(2).B({'a', 0}).W(0).data);
    // A list holding no entries is valid and leaves just the two terminator bytes.
    EXPECT_EQ(CompileOne("1 DLGINIT BEGIN 0 END", kRcTypeDlgInit).data, Bytes().W(0).data);
}

TEST(RcDlgInit, FaultsNameTheLine)
{
    struct Case {
        const char* script;
        const char* fault;
    } cases[] = {
        {"1 DLGINIT\nBEGIN\n  1001, 0x403, 6, 0\n  0x6e4f\nEND\n",
         "res/test.rc:5: number expected, found 'END'"},
        {"1 DLGINIT\nBEGIN\n  1001, 0x403, 3, 0\n  0x6261, 0x0000\n  0\nEND\n",
         "res/test.rc:5: DLGINIT data of control 1001 is 4 bytes, its length says 3"},
        {"1 DLGINIT\nBEGIN\n  1001 0x403, \"a\"\nEND\n",
         "res/test.rc:3: ',' expected after the control id, found '0x403'"},
        {"1 DLGINIT\nBEGIN\n  0\n  1001, 0x403, \"a\"\nEND\n",
         "res/test.rc:3: control id 0 ends DLGINIT data: END expected after it"},
        {"1 DLGINIT\nBEGIN\n  1001, 0x403, \"\\xe2\\x82\\xac\"\nEND\n",
         "res/test.rc:3: text has no code page 932 form"},
        {"1 DLGINIT\nBEGIN\n  1001, 0x403, \"a\"\n", "res/test.rc:4: END missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultOf(c.script), c.fault) << c.script;
}

// Accelerator tables: 8-byte entries (flags, key, command, 0), the last one flagged 0x80.
#include "tests/platform/rc/RcScripts.h"

using namespace rctest;

TEST(RcAccelerators, TableBytesWithLastEntryFlag)
{
    // The five entries cover a control character, a typed character, a virtual key given as a
    // number, one given by symbol, and a letter used as a virtual key. The last becomes upper
    // case, 0x4E for "n", since virtual key codes of letters are those of the capitals.
    RcResource table = CompileOne("128 ACCELERATORS\n"
                                  "BEGIN\n"
                                  "    \"^C\", 100\n"
                                  "    \"a\", 101\n"
                                  "    65, 102, VIRTKEY, CONTROL\n"
                                  "    VK_F1, 103, VIRTKEY\n"
                                  "    \"n\", 104, VIRTKEY, SHIFT, ALT, NOINVERT\n"
                                  "END\n",
                                  kRcTypeAccelerator);
    EXPECT_EQ(table.id, 128u);
    // The flags add up bit by bit: VIRTKEY 0x01, NOINVERT 0x02, SHIFT 0x04, CONTROL 0x08, ALT
    // 0x10. The third entry is 0x01 + 0x08 = 0x09, the last 0x01 + 0x02 + 0x04 + 0x10 + 0x80 =
    // 0x97.
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x03, 0x00, 0x64, 0x00, 0x00, 0x00, // ^C: the control character 3
        0x00, 0x00, 0x61, 0x00, 0x65, 0x00, 0x00, 0x00, // "a" as typed
        0x09, 0x00, 0x41, 0x00, 0x66, 0x00, 0x00, 0x00, // FVIRTKEY | FCONTROL
        0x01, 0x00, 0x70, 0x00, 0x67, 0x00, 0x00, 0x00, // VK_F1
        0x97, 0x00, 0x4E, 0x00, 0x68, 0x00, 0x00, 0x00, // virtual key N, shift, alt, no invert, last
    };
    EXPECT_EQ(table.data, expected);
}

TEST(RcAccelerators, KeysAndFlags)
{
    // Each entry stands alone in its table and is therefore also the last, so 0x80 is in all the
    // expected flags. "^z" gives 26, the letter's place in the alphabet, and a key may be an
    // expression: 0x70 + 11 = 0x7B. The order of the options does not matter.
    struct Case {
        const char* entry;
        std::uint16_t flags; // with the last-entry flag
        std::uint16_t key;
    } cases[] = {
        {"\"^z\", 1", 0x80, 26},
        {"\"A\", 1, ASCII", 0x80, 'A'},
        {"\"k\", 1, ALT", 0x90, 'k'},
        {"\"7\", 1, VIRTKEY", 0x81, '7'},
        {"VK_DELETE, 1, VIRTKEY, SHIFT", 0x85, 0x2E},
        {"VK_INSERT, 1, CONTROL, VIRTKEY", 0x89, 0x2D},
        {"0x70 + 11, 1, VIRTKEY", 0x81, 0x7B},
        {"VK_F2, 1, VIRTKEY, NOINVERT", 0x83, 0x71},
    };
    for (const Case& c : cases) {
        RcResource table =
            CompileOne("1 ACCELERATORS BEGIN " + std::string(c.entry) + " END", kRcTypeAccelerator);
        // Four words make the 8 bytes: flags, key, command 1 and the closing 0.
        EXPECT_EQ(table.data, Bytes().W(c.flags).W(c.key).W(1).W(0).data) << c.entry;
    }
}

TEST(RcAccelerators, FaultsNameTheLine)
{
    struct Case {
        const char* script;
        const char* fault;
    } cases[] = {
        {"1 ACCELERATORS\nBEGIN\n  \"^1\", 1\nEND\n", "res/test.rc:3: '^' must be followed by a letter"},
        {"1 ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND\n",
         "res/test.rc:3: an accelerator key is one ASCII character or \"^\" and a letter"},
        {"1 ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n", "res/test.rc:3: SHIFT or CONTROL needs VIRTKEY"},
        {"1 ACCELERATORS\nBEGIN\n  \"^C\", 1, VIRTKEY\nEND\n",
         "res/test.rc:3: a control character cannot be a VIRTKEY"},
        {"1 ACCELERATORS\nBEGIN\n  \"-\", 1, VIRTKEY\nEND\n",
         "res/test.rc:3: a VIRTKEY given as a character must be a letter or a digit"},
        {"1 ACCELERATORS\nBEGIN\n  VK_F1, 1, VIRTKEY, BOLD\nEND\n",
         "res/test.rc:3: accelerator option expected, found 'BOLD'"},
        {"1 ACCELERATORS\nBEGIN\n  VK_F1, 1, VIRTKEY, ASCII\nEND\n",
         "res/test.rc:3: an accelerator cannot be both ASCII and VIRTKEY"},
        {"1 ACCELERATORS\nBEGIN\n  VK_F1 1\nEND\n", "res/test.rc:3: ',' expected after the key, found '1'"},
        {"1 ACCELERATORS\nBEGIN\nEND\n", "res/test.rc:2: ACCELERATORS without entries"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultOf(c.script), c.fault) << c.script;
}

// The B Plus check values: known vectors, the wire bytes, and the CRC against Python's binascii.
#include "comm/CheckValue.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The text ends at its first zero byte when it comes from a literal, so the zero-byte row below
// spells out its data as a list.
std::vector<BYTE> Bytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

struct Case {
    const char* name;
    bool crc;
    std::vector<BYTE> data;
    WORD value;
    std::vector<BYTE> wire;
};

// The checksum rows follow from doubling the sum, adding the byte and folding the high byte into
// the low one. 0x80, 0x80 gives 0x180, folded to 0x81. 0x80, 0xFF gives 0x1FF, folded to 0x100,
// which must be kept whole: the next byte 0x01 then makes 0x201 and 0x03, where a sum cut to 8
// bits would give 0x01. Only the wire byte is cut, to 0x00.
const Case kCases[] = {
    {"CRC of 123456789", true, Bytes("123456789"), 0x29B1, {0x29, 0xB1}},
    {"CRC of nothing", true, {}, 0xFFFF, {0xFF, 0xFF}},
    {"CRC of A", true, Bytes("A"), 0xB915, {0xB9, 0x15}},
    {"CRC of a zero byte", true, {0x00}, 0xE1F0, {0xE1, 0xF0}},
    {"checksum of 1 + ETX", false, {0x31, 0x2B, 0x03}, 0x1E, {0x1E}},
    {"checksum adds the carry back", false, {0x80, 0x80}, 0x81, {0x81}},
    {"checksum reaches 0x100", false, {0x80, 0xFF}, 0x100, {0x00}},
    {"checksum stays 16 bits wide", false, {0x80, 0xFF, 0x01}, 0x03, {0x03}},
    {"checksum of nothing", false, {}, 0x00, {0x00}},
};

std::unique_ptr<CCheckValue> Make(bool crc)
{
    if (crc)
        return std::make_unique<CCrc16>();
    return std::make_unique<CChecksum8>();
}

TEST(CCheckValue, KnownVectorsAndWireBytes)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CCheckValue> check = Make(c.crc);
        EXPECT_EQ(check->GetSize(), int(c.wire.size()));
        // In the empty rows the count is 0 and data() may be null, so Compute must not touch the
        // pointer then.
        check->Compute(c.data.data(), int(c.data.size()));
        EXPECT_EQ(check->GetValue(), c.value);

        // The longest check value is 2 bytes, so at least one 0xAA stays behind it to reveal a
        // write too far.
        BYTE wire[3] = {0xAA, 0xAA, 0xAA};
        check->StoreReversed(wire);
        EXPECT_EQ(std::vector<BYTE>(wire, wire + c.wire.size()), c.wire);
        EXPECT_EQ(wire[c.wire.size()], 0xAA) << "wrote past its size";
        EXPECT_TRUE(check->CompareReversed(c.wire.data()));
        for (size_t i = 0; i < c.wire.size(); ++i) {
            std::vector<BYTE> wrong = c.wire;
            // One flipped bit in each byte in turn catches a comparison that looks at only one
            // half of the CRC.
            wrong[i] ^= 0x01;
            EXPECT_FALSE(check->CompareReversed(wrong.data())) << "byte " << i;
        }

        // The packet layer's way: Reset, then a byte at a time, the same object again.
        check->Reset();
        for (BYTE b : c.data)
            check->Update(b);
        EXPECT_EQ(check->GetValue(), c.value);
    }
}

TEST(CCheckValue, ComputeToTheZeroByte)
{
    // The literal is split because \0 followed directly by 6 and 7 would be read as the single
    // octal escape \067.
    const BYTE text[] = "12345\0"
                        "6789";
    CCrc16 crc, expected;
    crc.Compute(text, -1);
    expected.Compute(text, 5);
    EXPECT_EQ(crc.GetValue(), expected.GetValue());
    CChecksum8 sum;
    sum.Compute(text, -1);
    EXPECT_EQ(sum.GetValue(), 0x0F); // 31 94 5C EC 0F: "12345" only
    const BYTE nine[] = "123456789";
    // The same object is used again without Reset, so Compute has to start from the initial value
    // itself.
    crc.Compute(nine, -1);
    EXPECT_EQ(crc.GetValue(), 0x29B1);
}

TEST(CCheckValue, CrcAgreesWithPythonBinascii)
{
    CTestFolder folder;
    folder.Write("crc.py", "import binascii, sys\n"
                           "for path in sys.argv[1:]:\n"
                           "    print('%04X' % binascii.crc_hqx(open(path, 'rb').read(), 0xFFFF))\n");
    // A fixed seed gives the same buffers on each run, so a mismatch can be reproduced.
    std::mt19937 rng(20240611);
    const size_t sizes[] = {1, 2, 3, 255, 256, 1000, 4096, 65537};
    // One Python process takes all the paths and prints a line for each in argument order, so
    // paths and our values must be appended in step.
    std::vector<std::string> command = {"python3", folder.Path("crc.py")};
    std::vector<WORD> ours;
    for (size_t k = 0; k < std::size(sizes); ++k) {
        std::string data(sizes[k], '\0');
        for (char& ch : data)
            ch = char(rng());
        const std::string name = "buffer" + std::to_string(k);
        folder.Write(name, data);
        command.push_back(folder.Path(name));
        CCrc16 crc;
        crc.Compute(reinterpret_cast<const BYTE*>(data.data()), int(data.size()));
        ours.push_back(crc.GetValue());
    }
    const std::optional<std::string> output = RunReferenceTool(command);
    ASSERT_TRUE(output.has_value());
    std::string expected;
    for (WORD value : ours) {
        // Four digits, the newline and the closing zero take 6 of the 8 bytes.
        char line[8];
        std::snprintf(line, sizeof line, "%04X\n", unsigned(value));
        expected += line;
    }
    EXPECT_EQ(*output, expected);
}

} // namespace

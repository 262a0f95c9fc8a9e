// Resource bitmaps as the program's resources hold them: every depth the resource compiler lets
// through, rows bottom up or top down, read into top-down 32-bit rows; broken ones refused.
#include "platform/win/DibImage.h"

#include "platform/win/WinGdi.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds small bitmaps in memory, low byte first, and checks what ReadDib makes of them. Dib
// writes a 40-byte header, a colour table for the palette depths and then the padded rows. The
// tests pass those bytes to ReadDib and look at the pixels through DibImage::At.
// BrokenBitmapsAreRefused patches header bytes at fixed offsets, so the order in which Dib writes
// its fields must not change.
void PutLong(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(value >> (8 * i)));
}
void PutWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}

// A 3 x 2 bitmap: the top row red, green, blue; the bottom row white, black, red. Palette depths
// index a table of those four colours and black.
std::vector<BYTE> Dib(int bitCount, bool topDown)
{
    const COLORREF top[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const COLORREF bottom[3] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0)};
    const COLORREF table[5] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                               RGB(255, 255, 255)};
    // Also written to the header's colours-used field, which tells a reader that the table has
    // five entries and not the 16 or 256 the depth allows. With a wrong count the rows would seem
    // to start at another byte.
    const int colours = bitCount == 1 ? 2 : bitCount <= 8 ? 5 : 0;
    std::vector<BYTE> out;
    PutLong(out, 40);
    PutLong(out, 3);
    PutLong(out, DWORD(topDown ? -2 : 2));
    PutWord(out, 1);
    PutWord(out, WORD(bitCount));
    for (DWORD v : {0u, 0u, 0u, 0u, DWORD(colours), 0u})
        PutLong(out, v);
    for (int i = 0; i < colours; ++i) {
        // The monochrome table is black and white; its rows use 0 and 1 only.
        const COLORREF c = bitCount == 1 ? (i ? RGB(255, 255, 255) : 0) : table[i];
        out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    auto indexOf = [&](COLORREF c) {
        if (bitCount == 1)
            return c == RGB(255, 255, 255) ? 1 : 0;
        for (int i = 0; i < colours; ++i)
            if (table[i] == c)
                return i;
        return 0;
    };
    // Rows are padded to whole 32-bit units: at 4 bits (12 + 31) / 32 * 4 gives 4 bytes, at 24
    // bits (72 + 31) / 32 * 4 gives 12.
    const size_t stride = (3 * size_t(bitCount) + 31) / 32 * 4;
    for (const COLORREF* row :
         topDown ? std::vector<const COLORREF*>{top, bottom} : std::vector<const COLORREF*>{bottom, top}) {
        std::vector<BYTE> bytes(stride, 0);
        for (int x = 0; x < 3; ++x) {
            if (bitCount >= 24) {
                BYTE* p = &bytes[size_t(x) * size_t(bitCount / 8)];
                p[0] = GetBValue(row[x]), p[1] = GetGValue(row[x]), p[2] = GetRValue(row[x]);
            } else {
                const size_t bit = size_t(x) * size_t(bitCount);
                // The leftmost pixel takes the highest bits. At 4 bits the top row has indexes 1,
                // 2 and 3; the shifts 4, 0 and 4 give the bytes 0x12 and 0x30.
                bytes[bit / 8] |= BYTE(indexOf(row[x]) << (8 - bitCount - int(bit % 8)));
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

TEST(DibImageTest, EveryDepthReadsTopRowFirst)
{
    struct Case {
        int bitCount;
        bool topDown;
    } cases[] = {{4, false}, {8, false}, {24, false}, {32, false}, {24, true}, {8, true}};
    for (const Case& c : cases) {
        const std::vector<BYTE> data = Dib(c.bitCount, c.topDown);
        DibImage image;
        ASSERT_TRUE(ReadDib(data.data(), data.size(), image)) << c.bitCount;
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        EXPECT_EQ(image.At(0, 0), RGB(255, 0, 0)) << c.bitCount << " " << c.topDown;
        EXPECT_EQ(image.At(1, 0), RGB(0, 255, 0));
        EXPECT_EQ(image.At(2, 0), RGB(0, 0, 255));
        EXPECT_EQ(image.At(0, 1), RGB(255, 255, 255));
        EXPECT_EQ(image.At(1, 1), RGB(0, 0, 0));
        EXPECT_EQ(image.At(2, 1), RGB(255, 0, 0));
    }
}

TEST(DibImageTest, MonochromeUsesItsTable)
{
    const std::vector<BYTE> data = Dib(1, false);
    DibImage image;
    ASSERT_TRUE(ReadDib(data.data(), data.size(), image));
    EXPECT_EQ(image.At(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(image.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(image.At(0, 0), RGB(0, 0, 0)) << "red is not in a black and white table";
}

TEST(DibImageTest, BrokenBitmapsAreRefused)
{
    const std::vector<BYTE> good = Dib(24, false);
    DibImage image;
    EXPECT_FALSE(ReadDib(nullptr, 0, image));
    EXPECT_FALSE(ReadDib(good.data(), good.size() - 1, image)) << "the last row cut short";
    EXPECT_FALSE(ReadDib(good.data(), 20, image)) << "the header cut short";
    std::vector<BYTE> compressed = good;
    compressed[16] = 1; // run-length encoded
    EXPECT_FALSE(ReadDib(compressed.data(), compressed.size(), image));
    std::vector<BYTE> depth = good;
    // Byte 14 is the low byte of the bit count. At 16 bits the two rows would take 8 bytes apiece,
    // 56 in all with the header, and 64 are there, so the refusal comes from the depth and not
    // from the length.
    depth[14] = 16;
    EXPECT_FALSE(ReadDib(depth.data(), depth.size(), image));
}

} // namespace

// The toolbar's pictures as the program loads them: 41 images at either size, each unlike every
// other both enabled and disabled, and a disabled picture embossed from its dark pixels rather
// than greyed into a block.
#include "app/ToolbarBitmap.h"
#include "app/ToolbarButtonList.h"
#include "platform/win/WinGdi.h"
#include "res/resource.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

DWORD Bgra(COLORREF colour)
{
    return GetBValue(colour) | GetGValue(colour) << 8 | GetRValue(colour) << 16;
}

struct StripSize {
    UINT id;
    int width;
    int height;
};

const StripSize kSizes[] = {{IDB_TOOLBAR_STANDARD, 16, 15}, {IDB_TOOLBAR_LARGE, 24, 23}};

using Image = std::vector<DWORD>;

std::vector<Image> Cut(const DecodedBitmap& strip, int width)
{
    std::vector<Image> images(size_t(strip.width / width));
    for (size_t i = 0; i < images.size(); ++i)
        for (int y = 0; y < strip.height; ++y)
            for (int x = 0; x < width; ++x)
                images[i].push_back(
                    strip.pixels[size_t(y) * size_t(strip.width) + i * size_t(width) + size_t(x)]);
    return images;
}

int Differences(const Image& a, const Image& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// The fewest pixels any two images differ in: the three mails' digits are the closest pair.
constexpr int kLeastDifference = 6;

void ExpectPairwiseDifferent(const std::vector<Image>& images, const char* what, int width)
{
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GE(Differences(images[i], images[j]), kLeastDifference)
                << what << " images " << i << " and " << j << " at width " << width;
}

class ToolbarImagesTest : public ::testing::TestWithParam<StripSize> {};

TEST_P(ToolbarImagesTest, FortyOneImagesAllUnlikeEnabledAndDisabled)
{
    const StripSize size = GetParam();
    const DecodedBitmap strip = DecodeBitmapResource(size.id);
    ASSERT_EQ(strip.width, CToolbarButtonList::kButtonCount * size.width);
    ASSERT_EQ(strip.height, size.height);
    const DecodedBitmap disabled = EmbossDisabledImages(strip, size.width);
    ASSERT_EQ(disabled.width, strip.width);
    ASSERT_EQ(disabled.height, strip.height);
    ExpectPairwiseDifferent(Cut(strip, size.width), "enabled", size.width);
    ExpectPairwiseDifferent(Cut(disabled, size.width), "disabled", size.width);
}

// A disabled picture keeps its drawing: its shadow pixels fill no solid block, a highlight lies
// under them, and nothing but face, shadow and highlight is left.
TEST_P(ToolbarImagesTest, NoDisabledImageIsAFilledBlock)
{
    const StripSize size = GetParam();
    const DecodedBitmap disabled = EmbossDisabledImages(DecodeBitmapResource(size.id), size.width);
    const DWORD face = Bgra(::GetSysColor(COLOR_BTNFACE));
    const DWORD shadow = Bgra(::GetSysColor(COLOR_BTNSHADOW));
    const DWORD highlight = Bgra(::GetSysColor(COLOR_BTNHIGHLIGHT));
    const std::vector<Image> images = Cut(disabled, size.width);
    ASSERT_EQ(images.size(), size_t(CToolbarButtonList::kButtonCount));
    for (size_t i = 0; i < images.size(); ++i) {
        int shadows = 0, highlights = 0;
        int left = size.width, right = -1, top = size.height, bottom = -1;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const DWORD px = images[i][size_t(y * size.width + x)];
                ASSERT_TRUE(px == face || px == shadow || px == highlight) << "image " << i;
                highlights += px == highlight;
                if (px != shadow)
                    continue;
                ++shadows;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GT(shadows, 0) << "image " << i << " shows nothing";
        EXPECT_GT(highlights, 0) << "image " << i;
        const int box = (right - left + 1) * (bottom - top + 1);
        EXPECT_LT(shadows * 10, box * 9)
            << "image " << i << " is a block of " << right - left + 1 << "x" << bottom - top + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, ToolbarImagesTest, ::testing::ValuesIn(kSizes));

// Pixel by pixel on a strip of two 3x3 images: dark pixels become shadow over a highlight one down
// and right, which stops at its own image's edge; light pixels and the face drop to the face.
TEST(EmbossDisabledImagesTest, ShadowOverHighlightWithinEachImage)
{
    const DWORD face = Bgra(::GetSysColor(COLOR_BTNFACE));
    const DWORD S = Bgra(::GetSysColor(COLOR_BTNSHADOW));
    const DWORD H = Bgra(::GetSysColor(COLOR_BTNHIGHLIGHT));
    const DWORD F = face;
    const DWORD black = 0x000000, red = 0xC00000, white = 0xFFFFFF, yellow = 0xFFE000;
    // clang-format off
    DecodedBitmap strip{6, 3,
                        {
                            F, F, black, /**/ white, red, F,      //
                            F, yellow, F, /**/ F, F, F,           //
                            F, F, F, /**/ F, F, 0x808080,         //
                        }};
    const DecodedBitmap out = EmbossDisabledImages(strip, 3);
    const std::vector<DWORD> expected = {
        F, F, S, /**/ F, S, F, //
        F, F, F, /**/ F, F, H, //
        F, F, F, /**/ F, F, S, //
    };
    // clang-format on
    EXPECT_EQ(out.width, 6);
    EXPECT_EQ(out.height, 3);
    EXPECT_EQ(out.pixels, expected);
    EXPECT_TRUE(EmbossDisabledImages(DecodedBitmap{}, 3).pixels.empty());
}

} // namespace

// The line feeds of a text found in blocks are those a byte-by-byte look finds, wherever they lie
// against the blocks' edges.
#include "core/LineFeeds.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

std::vector<DWORD> ByteByByte(const std::string& text, DWORD base)
{
    std::vector<DWORD> feeds;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            feeds.push_back(base + DWORD(i));
    return feeds;
}

TEST(LineFeedsTest, EveryFeedIsFoundInOrderWithTheBase)
{
    std::mt19937 rng(5);
    for (size_t length : {0, 1, 15, 16, 63, 64, 65, 127, 128, 200, 1000}) {
        for (int density : {0, 2, 40, 100}) {
            std::string text(length, 'x');
            for (char& c : text)
                if (int(rng() % 100) < density)
                    c = '\n';
            std::vector<DWORD> feeds = {7}; // appended to
            FindLineFeeds(text.data(), text.size(), feeds, 1000);
            std::vector<DWORD> expected = {7};
            const std::vector<DWORD> found = ByteByByte(text, 1000);
            expected.insert(expected.end(), found.begin(), found.end());
            EXPECT_EQ(feeds, expected) << length << " bytes, " << density << "% feeds";
        }
    }
}

} // namespace

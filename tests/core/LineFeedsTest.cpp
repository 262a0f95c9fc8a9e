// The line feeds of a text found in blocks are those a byte-by-byte look finds, wherever they lie
// against the blocks' edges, and so are the lines that begin with a given byte, when the text is
// given in pieces that cut lines anywhere.
#include "core/LineFeeds.h"

#include <algorithm>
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

// The lines beginning with '-', numbered by the feeds before them, looked at byte by byte.
std::vector<int> DashLinesByteByByte(const std::string& text)
{
    std::vector<int> lines;
    int feeds = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-' && (i == 0 || text[i - 1] == '\n'))
            lines.push_back(feeds);
        feeds += text[i] == '\n';
    }
    return lines;
}

TEST(LineFeedsTest, LinesBeginningWithTheLeadAreFoundAcrossPieces)
{
    std::mt19937 rng(9);
    for (size_t length : {0, 1, 63, 64, 65, 128, 130, 5000}) {
        for (int density : {0, 3, 40, 100}) {
            for (size_t pieceBytes : {size_t(1), size_t(7), size_t(64), size_t(65), size_t(4096)}) {
                std::string text(length, 'x');
                for (char& c : text) {
                    const int roll = int(rng() % 100);
                    c = roll < density ? '\n' : roll < density + 20 ? '-' : 'x';
                }
                std::vector<DWORD> feeds;
                std::vector<int> dashLines;
                for (size_t at = 0; at < text.size(); at += pieceBytes) {
                    const size_t piece = std::min(pieceBytes, text.size() - at);
                    FindLineFeedsAndLeads(text.data() + at, piece, feeds, DWORD(at), at == 0 || text[at - 1] == '\n',
                                          '-', dashLines);
                }
                EXPECT_EQ(feeds, ByteByByte(text, 0)) << length << " bytes in pieces of " << pieceBytes;
                EXPECT_EQ(dashLines, DashLinesByteByByte(text)) << length << " bytes in pieces of " << pieceBytes;
            }
        }
    }
    // A line that begins at a 64-byte step's first byte, and a text that does not begin a line.
    std::string text = std::string(63, 'x') + "\n-" + std::string(62, 'x') + "\n-";
    std::vector<DWORD> feeds;
    std::vector<int> dashLines = {-1};
    FindLineFeedsAndLeads(text.data(), text.size(), feeds, 0, true, '-', dashLines);
    EXPECT_EQ(dashLines, (std::vector<int>{-1, 1, 2}));
    dashLines.clear();
    feeds.clear();
    FindLineFeedsAndLeads("-ab\n-", 5, feeds, 0, false, '-', dashLines);
    EXPECT_EQ(dashLines, (std::vector<int>{1}));
}

} // namespace

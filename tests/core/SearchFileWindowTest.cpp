// The windowed search over a text file's records: one read serves the records a window holds, and
// the search finds what the pattern's own range search finds.
#include "core/SearchFileWindow.h"

#include "platform/base/CMemFile.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

class CCountingFile : public CMemFile {
public:
    explicit CCountingFile(const std::string& bytes) { Write(bytes.data(), UINT(bytes.size())); }
    UINT Read(void* buffer, UINT count) override
    {
        m_reads.push_back(GetPosition());
        return CMemFile::Read(buffer, count);
    }
    std::vector<DWORD> m_reads;
};

CSearchPattern& Needle()
{
    static CSearchPattern pattern;
    static const bool compiled = pattern.Compile("needle", FALSE, FALSE, FALSE);
    EXPECT_TRUE(compiled);
    return pattern;
}

TEST(SearchFileWindowTest, RecordsInFileOrderShareOneRead)
{
    std::string text;
    std::vector<std::pair<DWORD, DWORD>> records;
    for (int i = 0; i < 1000; ++i) {
        const std::string record = i == 700 ? "a NEEDLE here\r\n" : "plain text\r\n";
        records.emplace_back(DWORD(text.size()), DWORD(record.size()));
        text += record;
    }
    CCountingFile file(text);
    CSearchFileWindow window(&file);
    int found = 0;
    for (const auto& [start, length] : records)
        found += window.Search(Needle(), start, length) ? 1 : 0;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(file.m_reads, (std::vector<DWORD>{0}));
    // The byte after a record is no part of it.
    EXPECT_FALSE(window.Search(Needle(), records[700].first, 3));
    EXPECT_TRUE(window.Search(Needle(), records[700].first, 8));
}

TEST(SearchFileWindowTest, EdgesOfTheWindowAndOfTheFile)
{
    const DWORD size = CSearchFileWindow::kWindowBytes;
    std::string text;
    while (text.size() < size_t(size) * 3)
        text += text.size() % 70 == 69 ? '\n' : 'x';
    text.replace(size - 3, 6, "needle"); // across the first window's end
    text.replace(size_t(size) * 2 + 10, 1, std::string(1, '\0'));
    text.replace(size_t(size) * 2 + 35000, 6, "needle"); // a chunk after a zero byte
    text.replace(text.size() - 6, 6, "needle");
    CCountingFile file(text);
    CSearchFileWindow window(&file);
    EXPECT_FALSE(window.Search(Needle(), 0, 100));
    EXPECT_TRUE(window.Search(Needle(), size - 10, 20));
    EXPECT_EQ(file.m_reads, (std::vector<DWORD>{0, size - 10}));
    // A zero byte in the text, or a text longer than the window: the chunked range search.
    EXPECT_FALSE(window.Search(Needle(), size * 2, 100));
    EXPECT_TRUE(window.Search(Needle(), size * 2, 40000));
    EXPECT_EQ(window.Search(Needle(), size * 2, 40000), Needle().SearchFileRange(&file, size * 2, 40000));
    EXPECT_TRUE(window.Search(Needle(), 0, size + 5));
    // Past the end of the file: what it holds.
    EXPECT_TRUE(window.Search(Needle(), DWORD(text.size()) - 50, 500));
    EXPECT_FALSE(window.Search(Needle(), DWORD(text.size()) + 10, 5));
}

TEST(SearchFileWindowTest, APatternsFixedCharactersCountOnlyWithinTheirRecord)
{
    // The characters of one alternative are found once a window: half of them at the end of one
    // record and half at the start of the next make no match of either.
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("語句", TRUE, TRUE, FALSE));
    const std::string text = "abc語句def語" "句ghi語句";
    CCountingFile file(text);
    CSearchFileWindow window(&file);
    struct Range {
        DWORD start, length;
        BOOL found;
    } ranges[] = {{0, 7, TRUE},  {0, 6, FALSE},  {7, 5, FALSE}, {12, 5, FALSE},
                  {7, 10, TRUE}, {10, 4, TRUE}, {17, 4, TRUE}, {18, 3, FALSE}};
    for (const Range& range : ranges)
        EXPECT_EQ(window.Search(pattern, range.start, range.length), range.found) << range.start;
    EXPECT_EQ(file.m_reads, (std::vector<DWORD>{0}));

    // A text that holds them and a zero byte is searched as the range search finds it.
    const std::string zero = std::string("x語句") + '\0' + "語句";
    CCountingFile zeroFile(zero);
    CSearchFileWindow zeroWindow(&zeroFile);
    EXPECT_EQ(zeroWindow.Search(pattern, 0, DWORD(zero.size())),
              pattern.SearchFileRange(&zeroFile, 0, DWORD(zero.size())));
}

} // namespace

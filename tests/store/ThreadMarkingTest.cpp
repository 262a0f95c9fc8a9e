#include "store/ThreadMarking.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Record {
    WORD wFlags;
    WORD wParent;
};

// The thread order's records by their parents (0: a thread's first article); the marks that result
// from marking around position t, as one character per record.
std::string Marked(std::vector<Record> records, int t, int missing = -1)
{
    MarkThreadAround(
        t, int(records.size()), WORD(0x1000),
        [&](int k) { return k == missing ? nullptr : &records[size_t(k)]; },
        [](const Record* record) { return record->wParent; });
    std::string marks;
    for (const Record& record : records)
        marks += record.wFlags == 0x1000 ? 'x' : '.';
    return marks;
}

TEST(ThreadMarkingTest, MarksTheThreadAroundAPosition)
{
    const std::vector<Record> order = {{0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 4}, {0, 0}};
    const struct {
        int t, missing;
        const char* marks;
    } cases[] = {
        {0, -1, "xxx..."}, {2, -1, "xxx..."},  {1, -1, "xxx..."}, {3, -1, "...xx."},
        {5, -1, ".....x"}, {-1, -1, "......"}, {2, 1, "..x..."}, // a missing record stops the walk back
        {0, 2, "xx...."},                                        // and the walk on
    };
    for (const auto& c : cases)
        EXPECT_EQ(Marked(order, c.t, c.missing), c.marks) << c.t << " " << c.missing;
}

} // namespace

/*
 * Checks GapVector in two ways: that it holds what a std::vector would hold after the same inserts
 * and erases, and that edits close to each other stay cheap. Contents are compared first over
 * short written-out sequences, then over a long random one run side by side with a std::vector.
 * The cost is measured with an element type that counts its own copies and moves in a static
 * counter, which has to be reset before the part being measured.
 */
#include "platform/base/GapVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies through begin() and end(), so every comparison of contents also checks that iteration
// meets each element once and in order.
std::vector<std::string> Contents(const GapVector<std::string>& cells)
{
    return std::vector<std::string>(cells.begin(), cells.end());
}

// Counts the moves and copies an element goes through.
struct Counted {
    // Shared by all instances and never reset by the type itself. Copies count like moves, so the
    // total covers both.
    static inline long s_moves = 0;
    int value = 0;
    Counted() = default;
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& other) : value(other.value) { ++s_moves; }
    Counted(Counted&& other) noexcept : value(other.value) { ++s_moves; }
    Counted& operator=(const Counted& other)
    {
        value = other.value;
        ++s_moves;
        return *this;
    }
    Counted& operator=(Counted&& other) noexcept
    {
        value = other.value;
        ++s_moves;
        return *this;
    }
};

TEST(GapVectorTest, InsertsAndErasesAnywhereAsAVectorDoes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<char, size_t>> steps; // 'i' insert at, 'e' erase at
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"appended", {{'i', 0}, {'i', 1}, {'i', 2}}, {"0", "1", "2"}},
        {"before the first", {{'i', 0}, {'i', 0}, {'i', 0}}, {"2", "1", "0"}},
        {"middle then end", {{'i', 0}, {'i', 1}, {'i', 1}, {'i', 3}}, {"0", "2", "1", "3"}},
        {"erased first and last", {{'i', 0}, {'i', 1}, {'i', 2}, {'e', 0}, {'e', 1}}, {"1"}},
        {"replaced in place", {{'i', 0}, {'i', 1}, {'i', 2}, {'e', 1}, {'i', 1}}, {"0", "4", "2"}},
        {"gap moved back and forth",
         {{'i', 0}, {'i', 1}, {'i', 2}, {'i', 3}, {'e', 3}, {'i', 0}, {'e', 2}},
         {"5", "0", "2"}},
    };
    for (const Case& c : cases) {
        GapVector<std::string> cells;
        // Numbers every step, erases included, and an insert stores the number of its step. In
        // "replaced in place" steps 0 to 2 insert, step 3 erases "1" and step 4 puts "4" there,
        // giving 0 4 2.
        int next = 0;
        for (auto [kind, at] : c.steps) {
            if (kind == 'i')
                cells.insert(at, std::to_string(next));
            else
                cells.erase(at);
            ++next;
        }
        EXPECT_EQ(Contents(cells), c.expected) << c.name;
        EXPECT_EQ(cells.size(), c.expected.size()) << c.name;
    }
}

TEST(GapVectorTest, AgreesWithAVectorOverRandomChangesAndGrowth)
{
    // The fixed seed makes every run use the same sequence, so a failing step can be repeated.
    std::mt19937 random(27);
    GapVector<std::string> cells;
    std::vector<std::string> model;
    for (int step = 0; step < 5000; ++step) {
        // About two steps in three insert, so the contents grow to well over a thousand elements.
        // An empty model always inserts, as there is nothing to erase.
        const bool insert = model.empty() || random() % 3 != 0;
        if (insert) {
            // The extra 1 allows an insert at the end, while an erase needs an existing element.
            const size_t at = random() % (model.size() + 1);
            cells.insert(at, std::to_string(step));
            model.insert(model.begin() + std::ptrdiff_t(at), std::to_string(step));
        } else {
            const size_t at = random() % model.size();
            cells.erase(at);
            model.erase(model.begin() + std::ptrdiff_t(at));
        }
        // One random element is compared at each step to keep the loop fast; the full comparison
        // follows after it.
        const size_t probe = model.empty() ? 0 : random() % model.size();
        ASSERT_EQ(cells.size(), model.size());
        if (!model.empty()) {
            ASSERT_EQ(cells[probe], model[probe]) << "step " << step;
        }
    }
    EXPECT_EQ(Contents(cells), model);
    cells[0] = "changed";
    EXPECT_EQ(cells[0], "changed");
    cells.clear();
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(cells.begin(), cells.end());
    // A cleared container has to be usable again.
    cells.insert(0, "again");
    EXPECT_EQ(Contents(cells), std::vector<std::string>{"again"});
}

// Every row deleted and put back at its place, top to bottom, moves a bounded number of
// elements per row, whatever the length of the list.
TEST(GapVectorTest, RebuildingRowsInPlaceMovesNoOtherRows)
{
    // Closing and reopening the space by shifting all later rows would take about count moves per
    // row, roughly a million for 1000 rows, against the 4000 allowed. The second length shows that
    // the limit per row does not grow with the list.
    for (int count : {1000, 20000}) {
        GapVector<Counted> cells;
        for (int i = 0; i < count; ++i)
            cells.insert(size_t(i), Counted(i));
        // Leaves out the moves made while filling and growing the container.
        Counted::s_moves = 0;
        for (int i = 0; i < count; ++i) {
            cells.erase(size_t(i));
            // The new value differs from the old one, so the check below can tell a row that was
            // replaced from one that was not.
            cells.insert(size_t(i), Counted(i + count));
        }
        EXPECT_LE(Counted::s_moves, 4L * count) << count;
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(cells[size_t(i)].value, i + count);
    }
}

} // namespace

// The paged DWORD array: which pages exist and how many entries each holds after each operation.
#include "core/BigDWordArray.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// No page can have this size, so a slot without a page stays distinct from a page that exists but
// holds 0 entries.
constexpr int kAbsent = -1;

// Entries of every page slot of the table, kAbsent for a slot without a page.
std::vector<int> PageSizes(const CBigDWordArray& a)
{
    std::vector<int> sizes;
    for (int p = 0; p < a.m_pageTable.GetSize(); ++p) {
        const auto* page = static_cast<const CDWordArray*>(a.m_pageTable.GetAt(p));
        sizes.push_back(page ? page->GetSize() : kAbsent);
    }
    return sizes;
}

TEST(CBigDWordArrayTest, PagesAfterEachOperation)
{
    struct Value {
        int index;
        DWORD value;
    };
    // The expected pages follow from 1024 entries a page. Index 5000 is 4 * 1024 + 904, so it
    // lives in page 4, which then needs 905 entries, while the four slots before it stay without
    // pages.
    struct Case {
        const char* name;
        std::function<void(CBigDWordArray&)> run;
        int size;
        std::vector<int> pages;
        std::vector<Value> values;
    } cases[] = {
        {"Add on an empty array", [](CBigDWordArray& a) { a.Add(7); }, 1, {1}, {{0, 7}}},
        {"SetAtGrow far out",
         [](CBigDWordArray& a) { a.SetAtGrow(5000, 9); },
         5001,
         {kAbsent, kAbsent, kAbsent, kAbsent, 905},
         {{5000, 9}, {4096, 0}, {4999, 0}}},
        {"ElementAt on an absent page within the size",
         [](CBigDWordArray& a) {
             a.SetAtGrow(5000, 9);
             // Index 1500 is entry 476 of page 1. Touching it brings that page to 477 entries, and
             // the array size stays 5001.
             EXPECT_EQ(a.ElementAt(1500), 0u);
             a.ElementAt(1500) = 3;
         },
         5001,
         {kAbsent, 477, kAbsent, kAbsent, 905},
         {{1500, 3}, {1024, 0}, {5000, 9}}},
        {"SetSize 2049", [](CBigDWordArray& a) { a.SetSize(2049, 64); }, 2049, {1024, 1024, 1}, {{2048, 0}}},
        {"SetSize 2049 then 1024",
         [](CBigDWordArray& a) {
             a.SetSize(2049);
             a.ElementAt(1023) = 5;
             // Shrinking empties the pages past the new end but keeps them, hence the sizes 1024,
             // 0, 0. Index 1023 is the last one to survive and must keep its 5.
             a.SetSize(1024);
         },
         1024,
         {1024, 0, 0},
         {{1023, 5}}},
        {"SetSize 0",
         [](CBigDWordArray& a) {
             a.SetAtGrow(5000, 9);
             a.Add(1);
             // The emptied page 4 stays in the table with 0 entries, and slots that never had a
             // page still have none.
             a.SetSize(0);
         },
         0,
         {kAbsent, kAbsent, kAbsent, kAbsent, 0},
         {}},
        {"shrink and grow again reads zeros",
         [](CBigDWordArray& a) {
             // Index i holds i + 1. After the cut to 1500, index 1499 still reads 1500, but index
             // 1500 must read 0 and not its old 1501. The last page ends with 3000 - 2048 = 952
             // entries.
             for (DWORD v = 1; v <= 3000; ++v)
                 a.Add(v);
             a.SetSize(1500);
             a.SetSize(3000);
         },
         3000,
         {1024, 1024, 952},
         {{0, 1}, {1499, 1500}, {1500, 0}, {2999, 0}}},
        {"ElementAt beyond the page table grows it, not the size",
         [](CBigDWordArray& a) { a.ElementAt(3000) = 11; },
         0,
         {kAbsent, kAbsent, 953},
         {{3000, 11}}},
        {"negative indexes change nothing",
         [](CBigDWordArray& a) {
             a.SetAtGrow(-1, 5);
             // The write must leave no trace: the next read at the same index gives 0, and neither
             // size nor pages appear.
             a.ElementAt(-5) = 6;
             EXPECT_EQ(a.ElementAt(-5), 0u);
             a.SetSize(-3);
         },
         0,
         {},
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBigDWordArray a;
        c.run(a);
        EXPECT_EQ(a.m_nSize, c.size);
        EXPECT_EQ(a.m_nPageSize, 1024);
        EXPECT_EQ(PageSizes(a), c.pages);
        // Values are read through ElementAt, which can itself create pages, so the page sizes are
        // checked before this loop and again after it.
        for (const Value& v : c.values)
            EXPECT_EQ(a.ElementAt(v.index), v.value) << v.index;
        EXPECT_EQ(PageSizes(a), c.pages); // reading within the pages creates nothing
    }
}

TEST(CBigDWordArrayTest, RandomWritesMatchAFlatArray)
{
    // A fixed seed repeats the same writes on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    CBigDWordArray a;
    std::vector<DWORD> model;
    for (int step = 0; step < 20000; ++step) {
        // Indexes below 300000 spread over up to 293 pages, reached in no order.
        const int index = int(rng() % 300000);
        const DWORD value = rng();
        a.SetAtGrow(index, value);
        if (size_t(index) >= model.size())
            model.resize(size_t(index) + 1);
        // Growing the model fills the gap with zeros, so the comparison below also checks that
        // entries never written read as 0.
        model[size_t(index)] = value;
    }
    ASSERT_EQ(a.m_nSize, int(model.size()));
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(a.ElementAt(int(i)), model[i]) << i;
    for (int p = 0; p < a.m_pageTable.GetSize(); ++p) {
        if (const auto* page = static_cast<const CDWordArray*>(a.m_pageTable[p])) {
            EXPECT_LE(page->GetSize(), 1024);
        }
    }
}

TEST(CBigDWordArrayTest, RuntimeClassCreatesDynamicallyWithSchemaZero)
{
    CRuntimeClass* cls = RUNTIME_CLASS(CBigDWordArray);
    EXPECT_STREQ(cls->m_lpszClassName, "CBigDWordArray");
    EXPECT_EQ(cls->m_wSchema, 0u);
    // CreateObject returns a heap object that the caller owns; the smart pointer deletes it even
    // when a later check fails.
    std::unique_ptr<CObject> created(cls->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CBigDWordArray)));
    EXPECT_EQ(static_cast<CBigDWordArray*>(created.get())->m_nSize, 0);
}

} // namespace

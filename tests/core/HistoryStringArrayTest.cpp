// The combo-box input history: the newest-first use of Remove, SelectOrAdd and TrimFrom, the
// current entry, and its stored form.
#include "core/HistoryStringArray.h"

#include "platform/base/Exceptions.h"
#include "tests/support/ArchiveBytes.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the entries in index order into plain strings, so that a whole history can be compared in
// one expectation.
std::vector<std::string> Entries(const CHistoryStringArray& history)
{
    std::vector<std::string> entries;
    for (int i = 0; i < history.GetSize(); ++i)
        entries.push_back(history[i].str());
    return entries;
}

// Add appends in the order given. The current index is then set directly, so a value that names no
// entry, such as -1, is possible too.
CHistoryStringArray Make(std::initializer_list<const char*> entries, LONG current)
{
    CHistoryStringArray history;
    for (const char* entry : entries)
        history.Add(entry);
    history.m_nCurrent = current;
    return history;
}

// How the search dialog keeps its history of 30.
void Use(CHistoryStringArray& history, const CString& text)
{
    // The order matters: once Remove has taken out an equal entry, SelectOrAdd finds none and puts
    // the text in front as the current one, where it would otherwise only select the old place.
    // Trimming comes last, when the current index is 0 and the entry cut is the oldest.
    history.Remove(text);
    history.SelectOrAdd(text);
    history.TrimFrom(30);
}

// The stored form as text, to compare with string literals.
std::string Stored(CHistoryStringArray& history)
{
    const Bytes bytes = ::Store(history);
    return std::string(bytes.begin(), bytes.end());
}

void Load(CHistoryStringArray& history, const std::string& bytes)
{
    ::Load(history, Bytes(bytes.begin(), bytes.end()));
}

TEST(HistoryStringArrayTest, KeepsTheNewestThirtyWithTheNewestCurrent)
{
    CHistoryStringArray history;
    EXPECT_EQ(history.m_nCurrent, 0);
    std::vector<std::string> newestFirst;
    for (int i = 0; i < 31; ++i) {
        const std::string text = "text" + std::to_string(i);
        Use(history, text.c_str());
        newestFirst.insert(newestFirst.begin(), text);
    }
    // The model has no limit of its own, so text0, the oldest of the 31, is dropped by hand to
    // match the last trim.
    newestFirst.pop_back();
    EXPECT_EQ(Entries(history), newestFirst);
    EXPECT_EQ(history.m_nCurrent, 0);

    // A text already there moves to the front; the history does not grow.
    Use(history, "text10");
    EXPECT_EQ(history.GetSize(), 30);
    EXPECT_EQ(history[0].str(), "text10");
    EXPECT_EQ(history[1].str(), "text30");
    EXPECT_EQ(history.m_nCurrent, 0);
    const std::vector<std::string> entries = Entries(history);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "text10"), 1);
}

TEST(HistoryStringArrayTest, SelectOrAddAndRemove)
{
    CHistoryStringArray history = Make({"a", "b", "c"}, 0);
    // A text that is found keeps its place: its index is returned and becomes the current one. A
    // text not found gives -1, goes to the front and becomes current at index 0.
    EXPECT_EQ(history.SelectOrAdd("c"), 2);
    EXPECT_EQ(history.m_nCurrent, 2);
    EXPECT_EQ(history.SelectOrAdd("C"), -1); // exact comparison
    EXPECT_EQ(Entries(history), (std::vector<std::string>{"C", "a", "b", "c"}));
    EXPECT_EQ(history.m_nCurrent, 0);

    // Remove returns the index it took out, or -1. The current index changes only when it would
    // point past the end: in the last row two entries remain, so 2 becomes 1. An index that stays
    // may name another entry, as in the second row, where 1 meant b and then means c.
    struct Case {
        std::vector<std::string> before;
        LONG current;
        const char* text;
        int result;
        LONG currentAfter;
    } cases[] = {
        {{"a", "b", "c"}, 2, "c", 2, 1}, // the current entry at the end goes: one back
        {{"a", "b", "c"}, 1, "a", 0, 1}, // an entry before the current one: the index stays
        {{"a", "b", "c"}, 0, "b", 1, 0}, {{"a", "b", "c"}, 1, "x", -1, 1},
        {{"a"}, 0, "a", 0, -1},          {{"a", "b", "a"}, 2, "a", 0, 1}, // only the first equal entry goes
    };
    for (const Case& c : cases) {
        CHistoryStringArray h;
        for (const std::string& entry : c.before)
            h.Add(entry.c_str());
        h.m_nCurrent = c.current;
        EXPECT_EQ(h.Remove(c.text), c.result) << c.text;
        EXPECT_EQ(h.m_nCurrent, c.currentAfter) << c.text;
    }
}

TEST(HistoryStringArrayTest, TrimFromKeepsTheCurrentEntry)
{
    CHistoryStringArray history;
    for (int i = 0; i < 40; ++i)
        history.Add(std::to_string(i).c_str());
    // Entry 35 lies beyond the limit but is current, so it is kept behind the first 30: that makes
    // 31 entries, with the current index moved to 30.
    history.m_nCurrent = 35;
    history.TrimFrom(30);
    ASSERT_EQ(history.GetSize(), 31);
    EXPECT_EQ(history[29].str(), "29");
    EXPECT_EQ(history[30].str(), "35");
    EXPECT_EQ(history.m_nCurrent, 30);

    // Index 5 lies within the first 10, so no extra entry is kept and the index stays.
    history.m_nCurrent = 5;
    history.TrimFrom(10);
    EXPECT_EQ(history.GetSize(), 10);
    EXPECT_EQ(history.m_nCurrent, 5);

    history.TrimFrom(20); // nothing beyond
    EXPECT_EQ(history.GetSize(), 10);
}

TEST(HistoryStringArrayTest, StoredFormIsTheStringsAndASixteenBitCurrentIndex)
{
    CHistoryStringArray history = Make({"ab", "表"}, -1);
    const std::string bytes = Stored(history);
    // A 16-bit count, low byte first, then each string behind a length byte, then the index, with
    // -1 as FF FF: 2 + 3 + 3 + 2 = 10 bytes. The length is passed because the literal holds a zero
    // byte, and the literal is split before "ab" because a hexadecimal escape would swallow those
    // letters.
    EXPECT_EQ(bytes, std::string("\x02\x00"
                                 "\x02"
                                 "ab"
                                 "\x02\x95\x5C"
                                 "\xFF\xFF",
                                 10));

    // Loading replaces what was there: the old entry and the index 7 must both go, and FF FF must
    // come back sign-extended as -1.
    CHistoryStringArray loaded = Make({"stale"}, 7);
    Load(loaded, bytes);
    EXPECT_EQ(Entries(loaded), (std::vector<std::string>{"ab", "表"}));
    EXPECT_EQ(loaded.m_nCurrent, -1);

    CHistoryStringArray empty;
    EXPECT_EQ(Stored(empty), std::string("\x00\x00\x00\x00", 4));

    CHistoryStringArray truncated;
    // The first 8 bytes hold the count and both strings, so only the index is missing.
    EXPECT_THROW(Load(truncated, bytes.substr(0, 8)), CArchiveException);
}

TEST(HistoryStringArrayTest, IsCreatedByItsClassName)
{
    CRuntimeClass* cls = CRuntimeClass::FromName("CHistoryStringArray");
    ASSERT_EQ(cls, RUNTIME_CLASS(CHistoryStringArray));
    // The caller owns the object made through the runtime class, so the pointer frees it.
    std::unique_ptr<CObject> object(cls->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_EQ(static_cast<CHistoryStringArray*>(object.get())->m_nCurrent, 0);
}

} // namespace

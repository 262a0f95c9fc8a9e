// The search-string history and its file SRCHSTR.DAT: read and written back byte for byte, the
// newest string on top, at most thirty, and a current index that points nowhere selects nothing.
#include "browser/SearchHistory.h"

#include "../support/ArchiveBytes.h"
#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Points the application's data folder at a test folder, so that Load() and Save() work on a
// SRCHSTR.DAT belonging to this test. The folder is declared before the application and therefore
// outlives it.
class SearchHistoryTest : public ::testing::Test {
protected:
    SearchHistoryTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    // Converted by iterators rather than as a C string, since the counts and indexes contain zero
    // bytes.
    void WriteFile(const Bytes& bytes)
    {
        m_folder.Write("SRCHSTR.DAT", std::string(bytes.begin(), bytes.end()));
    }
    Bytes ReadFile()
    {
        const std::string text = m_folder.Read("SRCHSTR.DAT");
        return Bytes(text.begin(), text.end());
    }
    // The strings of the archive's string array, then the current index.
    static Bytes Stored(std::initializer_list<const char*> strings, WORD current)
    {
        Bytes bytes = W(WORD(strings.size()));
        for (const char* text : strings)
            bytes += Str(text);
        return bytes + W(current);
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMessageBoxResponder m_boxes;
};

} // namespace

TEST_F(SearchHistoryTest, TheFileIsReadAndWrittenBackByteForByte)
{
    // The empty string is a real entry: it must count towards the three and survive the rewrite.
    const Bytes stored = Stored({"検索", "apple", ""}, 1);
    WriteFile(stored);
    CSearchHistory history;
    history.Load();
    ASSERT_EQ(history.Strings().GetSize(), 3);
    EXPECT_EQ(history.Strings()[0].str(), "検索");
    EXPECT_EQ(history.Strings().m_nCurrent, 1);
    ASSERT_TRUE(history.Save());
    EXPECT_EQ(FirstDifference(ReadFile(), stored), "equal");
}

TEST_F(SearchHistoryTest, NewestOnTopOnceAndAtMostThirty)
{
    CSearchHistory history;
    history.Load(); // no file: empty
    EXPECT_EQ(history.Strings().GetSize(), 0);
    // One string more than fits: s0 to s30 are 31, so s0 drops off the end and s1 becomes the
    // last, at index 29.
    for (int i = 0; i < 31; ++i)
        history.Remember(("s" + std::to_string(i)).c_str());
    ASSERT_EQ(history.Strings().GetSize(), CSearchHistory::kMaxStrings);
    EXPECT_EQ(history.Strings()[0].str(), "s30");
    EXPECT_EQ(history.Strings()[29].str(), "s1") << "the oldest went";
    // A string already held moves to the top instead of being added again. The count stays 30 and
    // s30 slides down to index 1.
    history.Remember("s10");
    EXPECT_EQ(history.Strings().GetSize(), 30);
    EXPECT_EQ(history.Strings()[0].str(), "s10");
    EXPECT_EQ(history.Strings()[1].str(), "s30");
    EXPECT_EQ(history.Strings().m_nCurrent, 0);
    ASSERT_TRUE(history.Save());
    const Bytes saved = ReadFile();
    ASSERT_GE(saved.size(), 4u);
    // The file starts with the string count and ends with the current index, so the two ends can
    // be checked without parsing the strings.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 2), W(30));
    EXPECT_EQ(Bytes(saved.end() - 2, saved.end()), W(0));
}

TEST_F(SearchHistoryTest, ACurrentIndexOutsideTheStringsSelectsNothing)
{
    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "history"));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 100), frame, 1));
    // With two strings, 2 is the first index past the end. 0xFFFF and 0x7FFF cover a word that is
    // negative when read as signed and the largest positive one. The combo box reports no
    // selection as -1.
    struct Case {
        WORD current;
        int selected;
    } cases[] = {{1, 1}, {2, -1}, {0xFFFF, -1}, {0x7FFF, -1}, {0, 0}};
    for (const Case& c : cases) {
        WriteFile(Stored({"a", "b"}, c.current));
        CSearchHistory history;
        history.Load();
        history.FillComboBox(&combo);
        EXPECT_EQ(combo.GetCount(), 2);
        EXPECT_EQ(combo.GetCurSel(), c.selected) << c.current;
    }
    frame->DestroyWindow();
}

TEST_F(SearchHistoryTest, ADamagedFileLeavesTheHistoryEmpty)
{
    // The count promises three strings, but the data ends after the first and has no current
    // index. The string that could be read must not stay in the history.
    WriteFile(W(3) + Str("only one"));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CSearchHistory history;
    history.Load();
    EXPECT_EQ(history.Strings().GetSize(), 0);
    EXPECT_EQ(history.Strings().m_nCurrent, -1);
    // Zero unused rules proves that the damage message really appeared.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

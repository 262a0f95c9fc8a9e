// Marks, browse modes, selection by mark, the string search and the upkeep of the area lists, over
// a small announcement document of five articles.
#include "store/AnnDoc.h"

#include "core/SearchPattern.h"
#include "platform/base/CTime.h"
#include "res/resource.h"
#include "store/DoneList.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Answers dialog 251 with the choice the test sets.
class CScriptedDialogs : public IStoreDialogs {
public:
    void SearchString(CArticleDoc*, const CString&, const CString&, const CString&, BOOL) override {}
    void WhosWho(CSortedStringArray*) override {}
    CString GetActiveTitleText(CArticleDoc*) override { return CString(); }
    // Hands back the preset fields unconditionally. With the defaults that is an accepted dialog
    // choosing kind 0, with unmarked and add both off.
    BOOL SelectMarked(CArticleDoc*, int& kind, BOOL& unmarked, BOOL& add) override
    {
        kind = m_nKind;
        unmarked = m_bUnmarked;
        add = m_bAdd;
        return m_bOk;
    }
    BOOL ChangeMarks(CArticleDoc*, int& action, BOOL& all) override
    {
        action = m_nAction;
        all = m_bAll;
        return m_bOk;
    }
    int m_nKind = 0, m_nAction = 0;
    BOOL m_bUnmarked = FALSE, m_bAdd = FALSE, m_bAll = FALSE, m_bOk = TRUE;
};

// Counts the calls a search makes and can stop it part-way. IsCancelled compares the articles
// searched so far with m_nCancelAfter. The default of 1000 is far above the five articles here, so
// a search runs to its end unless a test lowers the limit.
class CCountingProgress : public ISearchProgress {
public:
    BOOL IsCancelled() override { return m_nSearched >= m_nCancelAfter; }
    void CountFound() override { ++m_nFound; }
    void CountSearched() override { ++m_nSearched; }
    void UpdateCounts() override { ++m_nUpdates; }
    int m_nFound = 0, m_nSearched = 0, m_nUpdates = 0, m_nCancelAfter = 1000;
};

// The position of a text is the record index the tests use, so reordering or adding entries breaks
// their expected tables. The loops below also assume exactly five records.
const char* const kTexts[] = {"apple pie", "banana", "apple tart", "cherry", "grape apple"};

class ArticleMarksTest : public StoreListTest {
protected:
    // Builds the document through the import path: the capture file is written and closed, the
    // document is opened, and ImportCaptureFile then turns the five entries into records. The
    // record count is asserted because every helper below indexes records 0 to 4 unchecked.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        COutputFile out;
        ASSERT_TRUE(out.Open("FORUMX\\ANN.NE$", TRUE));
        for (const char* text : kTexts) {
            out.WriteMarkerLine("/)$ANN(20261220103000");
            out.WriteString((std::string("000000") + text + "\n").c_str());
        }
        out.Close();
        ASSERT_TRUE(m_doc.OnOpenDocument(m_folder.Path("FORUMX/ANN.AIX").c_str()));
        m_doc.ImportCaptureFile();
        ASSERT_EQ(m_doc.GetRecordCount(), 5);
        // Anything the import put in the unread list is dropped, so each test starts with that
        // list empty.
        m_unread.RemoveAll();
    }
    // Overwrites the whole flag word of each record, including the selection bit 0x1000, so no
    // selection survives from an earlier case. The vector must hold at least five values.
    void SetFlags(std::vector<WORD> flags)
    {
        for (int i = 0; i < 5; ++i)
            *m_doc.GetRecordFlags(0, i) = flags[i];
    }
    std::vector<WORD> Flags()
    {
        std::vector<WORD> flags;
        for (int i = 0; i < 5; ++i)
            flags.push_back(*m_doc.GetRecordFlags(0, i));
        return flags;
    }
    // Gives one character per record, record 0 first: "10010" means that records 0 and 3 are
    // selected.
    std::string Selected()
    {
        std::string marks;
        for (int i = 0; i < 5; ++i)
            marks += m_doc.IsSelected(0, i) ? '1' : '0';
        return marks;
    }

    // Members are destroyed in reverse order of declaration. The document therefore goes first,
    // while the lists and dialogs that m_lists and m_installedDialogs point to still exist. Keep
    // m_doc last.
    CUnReadList m_unread;
    CCheckedList m_checked;
    CFoundList m_found;
    CDoneList m_done;
    CTestStoreLists m_lists{&m_unread, &m_checked, &m_found, &m_done, nullptr};
    CScriptedDialogs m_dialogs;
    CPlugPointScope<IStoreDialogs> m_installedDialogs{&m_dialogs};
    CAnnDoc m_doc;
};

TEST_F(ArticleMarksTest, MarkFlagsOfEachBrowseMode)
{
    // A record belongs to a mode when its flags under mask equal value. Mode 4 thus asks for bit
    // 0x20 to be clear, while modes 0, 2 and 3 ask for their bit to be set. Mode 2 also needs the
    // area in the found list, and modes 1 and 7 give no flag condition at all.
    struct Case {
        int mode;
        BOOL found;
        BOOL result;
        WORD mask;
        WORD value;
    } cases[] = {
        {0, FALSE, TRUE, 0x40, 0x40}, {1, TRUE, FALSE, 0, 0},       {2, TRUE, TRUE, 0x10, 0x10},
        {2, FALSE, FALSE, 0, 0},      {3, FALSE, TRUE, 0x04, 0x04}, {4, FALSE, TRUE, 0x20, 0},
        {7, TRUE, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        m_app.ViewMode[0] = c.mode;
        m_found.RemoveAll();
        if (c.found)
            m_found.AddUnique("FORUMX", "ANN");
        WORD mask = 0, value = 0;
        EXPECT_EQ(m_doc.GetMarkFlags(mask, value), c.result) << c.mode;
        // The two outputs are compared only on success; their content after FALSE is left open.
        if (c.result) {
            EXPECT_EQ(mask, c.mask) << c.mode;
            EXPECT_EQ(value, c.value) << c.mode;
        }
    }
}

TEST_F(ArticleMarksTest, NewArticlesByTheDateCondition)
{
    const LONG base = LONG(CTime(2026, 12, 20, 0, 0, 0).GetTime());
    m_done.m_ListTime = CTime(base);
    // Old, new, new but undated, exactly at the reset, old.
    const LONG times[] = {base - 10, base + 10, base + 20, base, base - 1};
    for (int i = 0; i < 5; ++i)
        *m_doc.GetRecordTime(0, i) = times[i];
    // Bit 0x80 makes record 2 undated, so its late time must not count as new.
    SetFlags({0, 0, 0x80, 0, 0});
    // Only records 1 and 3 qualify: a time equal to the reset counts as new, and record 2 is
    // passed over. Stepping forward from 1 therefore lands on 3. A failed step leaves the index as
    // it was, and a start beyond the end, such as 99, still finds 3 when going back.
    struct Case {
        bool next;
        int from;
        BOOL result;
        int to;
    } cases[] = {
        {true, -1, TRUE, 1}, {true, 1, TRUE, 3},  {true, 3, FALSE, 3},  {true, 4, FALSE, 4},
        {false, 5, TRUE, 3}, {false, 3, TRUE, 1}, {false, 1, FALSE, 1}, {false, 99, TRUE, 3},
    };
    for (const Case& c : cases) {
        int index = c.from;
        const BOOL result = c.next ? m_doc.FindNext(0, index) : m_doc.FindPrevious(0, index);
        EXPECT_EQ(result, c.result) << c.next << " from " << c.from;
        EXPECT_EQ(index, c.to) << c.next << " from " << c.from;
    }

    // Action 6 puts the new ones one second before the reset; the old ones keep their times.
    m_doc.ChangeMarks(6, TRUE);
    // Record 2 is moved back as well, although its undated bit kept it out of the stepping above.
    const LONG after[] = {base - 10, base - 1, base - 1, base - 1, base - 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*m_doc.GetRecordTime(0, i), after[i]) << i;
    // A second run must change nothing, since base - 1 already lies before the reset.
    m_doc.ChangeMarks(6, TRUE);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*m_doc.GetRecordTime(0, i), after[i]) << i;
}

TEST_F(ArticleMarksTest, ChangeMarksOnTheTarget)
{
    // Records 0, 2 and 4 carry the selection bit 0x1000; records 1 and 3 do not.
    const std::vector<WORD> start = {0x1041, 0x0005, 0x1024, 0x0060, 0x1000};
    // With all FALSE only selected records change; with TRUE, unselected ones do too. Action 0 run
    // on all turns record 3 from 0x0060 into 0x0020, but on the selection leaves it alone. Actions
    // 0 and 1 clear and set 0x40, 3 and 2 clear and set 0x04, 4 and 5 clear and set 0x20. Only
    // setting 0x40 or 0x04 enters the area in its list.
    struct Case {
        int action;
        BOOL all;
        std::vector<WORD> expected;
        bool unreadArea;
        bool checkedArea;
    } cases[] = {
        {0, FALSE, {0x1001, 0x0005, 0x1024, 0x0060, 0x1000}, false, false},
        {0, TRUE, {0x1001, 0x0005, 0x1024, 0x0020, 0x1000}, false, false},
        {1, FALSE, {0x1041, 0x0005, 0x1064, 0x0060, 0x1040}, true, false},
        {2, TRUE, {0x1045, 0x0005, 0x1024, 0x0064, 0x1004}, false, true},
        {3, FALSE, {0x1041, 0x0005, 0x1020, 0x0060, 0x1000}, false, false},
        {4, TRUE, {0x1041, 0x0005, 0x1004, 0x0040, 0x1000}, false, false},
        {5, FALSE, {0x1061, 0x0005, 0x1024, 0x0060, 0x1020}, false, false},
    };
    for (const Case& c : cases) {
        SetFlags(start);
        // Both lists are emptied for each case, so a hit afterwards can only come from this
        // action.
        m_unread.RemoveAll();
        m_checked.RemoveAll();
        m_doc.ChangeMarks(c.action, c.all);
        EXPECT_EQ(Flags(), c.expected) << c.action << "/" << c.all;
        EXPECT_EQ(m_unread.Contains("FORUMX", "ANN"), c.unreadArea) << c.action;
        EXPECT_EQ(m_checked.Contains("FORUMX", "ANN"), c.checkedArea) << c.action;
    }
}

TEST_F(ArticleMarksTest, SelectionByMark)
{
    const LONG base = LONG(CTime(2026, 12, 20, 0, 0, 0).GetTime());
    m_done.m_ListTime = CTime(base);
    // Records 0 and 1 lie after the reset, but record 1 is undated in the flags below, which
    // leaves record 0 as the only new one for kind 1.
    for (int i = 0; i < 5; ++i)
        *m_doc.GetRecordTime(0, i) = i < 2 ? base + 5 : base - 5;
    // unread+found, checked+undated, marked, found+marked, selected beforehand
    const std::vector<WORD> start = {0x0050, 0x0084, 0x0020, 0x0030, 0x1000};
    // Kind 2 trusts bit 0x10 only while the area is in the found list. Without the entry nothing
    // matches, and the inverted choice selects all five. Kind 4 picks records whose 0x20 is clear.
    // Record 4, selected beforehand, stays selected without matching only when add is set, as in
    // "10001".
    struct Case {
        int kind;
        BOOL unmarked;
        BOOL add;
        BOOL inFoundList;
        const char* selected;
    } cases[] = {
        {0, FALSE, FALSE, TRUE, "10000"},  {0, TRUE, FALSE, TRUE, "01111"},  {0, FALSE, TRUE, TRUE, "10001"},
        {1, FALSE, FALSE, TRUE, "10000"},  {1, TRUE, FALSE, TRUE, "01111"},  {2, FALSE, FALSE, TRUE, "10010"},
        {2, FALSE, FALSE, FALSE, "00000"}, {2, TRUE, FALSE, FALSE, "11111"}, {3, FALSE, FALSE, TRUE, "01000"},
        {4, FALSE, FALSE, TRUE, "11001"},  {4, TRUE, FALSE, TRUE, "00110"},
    };
    for (const Case& c : cases) {
        SetFlags(start);
        m_found.RemoveAll();
        if (c.inFoundList)
            m_found.AddUnique("FORUMX", "ANN");
        const int count = m_doc.SelectMarked(c.kind, c.unmarked, c.add);
        EXPECT_EQ(Selected(), c.selected) << c.kind << c.unmarked << c.add << c.inFoundList;
        // The return value is the size of the resulting selection, not the number of matches: the
        // add case matches one record but returns 2.
        EXPECT_EQ(count, int(std::count(c.selected, c.selected + 5, '1')));
    }

    // The command reports the count.
    SetFlags(start);
    m_dialogs.m_nKind = 4;
    m_boxes.OnHelpId(IDS_10158, [](const MessageBoxRequest& request) {
        EXPECT_EQ(request.text.str(), "3 個のアーティクルが選択されています。");
        return IDOK;
    });
    m_doc.OnCmdMsg(CArticleDoc::kCmdSelectMarked, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Selected(), "11001");
}

// Without the browser's dialogs every command that asks one is a cancelled dialog: nothing changes,
// nothing is reported (a box would fail the test).
TEST_F(ArticleMarksTest, WithoutTheDialogsTheCommandsAreCancelled)
{
    // Replaces the fixture's scripted dialogs with a null pointer for the commands below.
    CPlugPointScope<IStoreDialogs> none(nullptr);
    const std::vector<WORD> start = {0x0001, 0x0004, 0x0000, 0x0005, 0x0000};
    SetFlags(start);
    const std::string selected = Selected();
    for (UINT command : {CArticleDoc::kCmdChangeMarks, CArticleDoc::kCmdSelectMarked,
                         CArticleDoc::kCmdSearchText, CArticleDoc::kCmdWhosWho})
        m_doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Flags(), start);
    EXPECT_EQ(Selected(), selected);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(ArticleMarksTest, SearchModes)
{
    CSearchPattern apple;
    ASSERT_TRUE(apple.Compile("apple", FALSE, FALSE, FALSE));
    // apple is in records 0, 2 and 4.
    struct Case {
        int mode;
        BOOL inFoundList;
        BOOL selectedOnly;
        std::vector<WORD> start;
        std::vector<WORD> expected;
        bool listedAfter;
        int found;
    } cases[] = {
        {0, FALSE, FALSE, {0x10, 0x10, 0, 0, 0}, {0x10, 0, 0x10, 0, 0x10}, true, 3},
        {0, TRUE, TRUE, {0x1000, 0x1010, 0x1000, 0, 0}, {0x1010, 0x1000, 0x1010, 0, 0}, true, 2},
        {1, TRUE, FALSE, {0, 0x10, 0, 0, 0}, {0x10, 0x10, 0x10, 0, 0x10}, true, 3},
        {1, FALSE, FALSE, {0, 0x10, 0, 0, 0}, {0x10, 0, 0x10, 0, 0x10}, true, 3},
        {2, TRUE, FALSE, {0x10, 0x10, 0, 0, 0x10}, {0x10, 0, 0, 0, 0x10}, true, 2},
        {2, FALSE, FALSE, {0x10, 0x10, 0, 0, 0}, {0x10, 0x10, 0, 0, 0}, false, 0},
        {2, TRUE, FALSE, {0, 0x10, 0, 0x10, 0}, {0, 0, 0, 0, 0}, false, 0},
        {3, TRUE, FALSE, {0x10, 0x10, 0, 0, 0x10}, {0, 0x10, 0, 0, 0}, true, 1},
        {3, TRUE, FALSE, {0x10, 0, 0x10, 0, 0}, {0, 0, 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SetFlags(c.start);
        m_found.RemoveAll();
        if (c.inFoundList)
            m_found.AddUnique("FORUMX", "ANN");
        CCountingProgress progress;
        m_doc.SearchText(&apple, c.mode, &progress, c.selectedOnly);
        EXPECT_EQ(Flags(), c.expected) << "mode " << c.mode;
        EXPECT_EQ(m_found.Contains("FORUMX", "ANN"), c.listedAfter) << "mode " << c.mode;
        // In mode 1 the count covers the matches of this search only: record 1 keeps its old mark,
        // yet the count is 3, not 4.
        EXPECT_EQ(progress.m_nFound, c.found) << "mode " << c.mode;
    }

    // Mode 0 finding nothing leaves the area out of the list; a cancelled search keeps what it found.
    CSearchPattern none;
    ASSERT_TRUE(none.Compile("kiwi", FALSE, FALSE, FALSE));
    // The area is entered first so that its removal by the empty search can be seen. That call
    // also passes no progress object.
    m_found.AddUnique("FORUMX", "ANN");
    m_doc.SearchText(&none, 0, nullptr, FALSE);
    EXPECT_FALSE(m_found.Contains("FORUMX", "ANN"));
    SetFlags({0, 0, 0, 0, 0});
    CCountingProgress progress;
    // The limit is reached once record 0 has been searched. Its hit stays marked, while the
    // matching records 2 and 4 are never reached.
    progress.m_nCancelAfter = 1;
    m_doc.SearchText(&apple, 0, &progress, FALSE);
    EXPECT_EQ(Flags(), (std::vector<WORD>{0x10, 0, 0, 0, 0}));
    EXPECT_TRUE(m_found.Contains("FORUMX", "ANN"));
}

TEST_F(ArticleMarksTest, AreaListUpkeep)
{
    // One record with the bit is enough to keep the area: 0x40 for the unread list, 0x04 for the
    // checked list.
    struct Case {
        std::vector<WORD> flags;
        bool unread;
        bool checked;
    } cases[] = {
        {{0, 0, 0, 0, 0}, false, false},
        {{0, 0x40, 0, 0, 0}, true, false},
        {{0, 0, 0, 0, 0x04}, false, true},
        {{0x44, 0, 0, 0, 0}, true, true},
    };
    for (const Case& c : cases) {
        SetFlags(c.flags);
        // Both lists hold the area beforehand, so its absence after the call shows a removal.
        m_unread.AddUnique("FORUMX", "ANN");
        m_checked.AddUnique("FORUMX", "ANN");
        m_doc.RemoveFromAreaLists();
        EXPECT_EQ(m_unread.Contains("FORUMX", "ANN"), c.unread);
        EXPECT_EQ(m_checked.Contains("FORUMX", "ANN"), c.checked);

        // The start-up recovery registers the area only in a list that is not built yet.
        m_unread.RemoveAll();
        m_checked.RemoveAll();
        // Marks the checked list as built, so the area must stay out of it even in the cases where
        // a record carries 0x04.
        m_checked.m_nBuilt = 1;
        m_doc.RegisterMarkedArea();
        EXPECT_EQ(m_unread.Contains("FORUMX", "ANN"), c.unread);
        EXPECT_FALSE(m_checked.Contains("FORUMX", "ANN"));
        // Put back so that the next case starts from the same state.
        m_checked.m_nBuilt = 0;
    }
}

} // namespace

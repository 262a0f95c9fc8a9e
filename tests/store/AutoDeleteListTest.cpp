// Automatic deletion: AUTODEL.DAT byte for byte, the kinds of the windows, the marking of new
// articles and the deletion pass by each rule (over the announcement document).
#include "store/AutoDeleteList.h"

#include "platform/base/CTime.h"
#include "store/AnnDoc.h"
#include "store/StoreSeams.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The stored form of one setting (version 0).
Bytes Setting(const std::string& area, const std::string& name, WORD titleMark, WORD textMark,
              SHORT titleDays, SHORT textDays)
{
    // Days are signed but stored as a word, so -1, which means keep for ever, is written as
    // 0xFFFF.
    return W(0) + Str(area) + Str(name) + W(titleMark) + W(textMark) + W(WORD(titleDays)) + W(WORD(textDays));
}

// Every kind default in table order, then own settings: the form a complete list is saved in.
Bytes CompleteFile(const Bytes& ownSettings, WORD ownCount)
{
    // The template setting comes before the count, and the count must equal the number of objects
    // that follow. A caller passing own settings has to give a matching ownCount.
    Bytes file = W(1) + Setting("", "", 0, 0, -1, -1) + W(WORD(kAutoDeleteKinds + ownCount));
    for (int i = 0; i < kAutoDeleteKinds; ++i) {
        // An MFC archive writes a class in full at its first object and afterwards refers back to
        // it by number; here the class has number 1.
        file += i == 0 ? NewClass("CAutoDeleteData") : ClassRef(1);
        // Only the first kind, "$ROOM$", gets a mark and 30 days, so a reader that mixes up the
        // entries is noticed.
        file += Setting("", AutoDeleteKindTable[i].keyword, 0, i == 0 ? 1 : 0, -1, i == 0 ? 30 : -1);
    }
    return file + ownSettings;
}

using AutoDeleteListTest = StoreListTest;

TEST_F(AutoDeleteListTest, FileReadsAndWritesBackByteForByte)
{
    // The file already holds every kind, so loading adds no defaults and saving can reproduce the
    // same bytes.
    const Bytes file = CompleteFile(ClassRef(1) + Setting("FORUMX", "ROOM01", 1, 0, 7, -1), 1);
    WriteFile("AUTODEL.DAT", file);
    CAutoDeleteList list;
    list.LoadSave(FALSE);
    ASSERT_EQ(list.GetCount(), kAutoDeleteKinds + 1);
    const CAutoDeleteData* own = list.Find("FORUMX", "ROOM01", FALSE);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_nTitleOnlyMark, 1);
    EXPECT_EQ(own->m_nTitleOnlyDays, 7);
    EXPECT_EQ(own->m_nTextDays, -1);
    // ROOM02 has no setting of its own, so TRUE makes Find fall back to the default of its kind.
    const CAutoDeleteData* rooms = list.Find("FORUMX", "ROOM02", TRUE);
    ASSERT_NE(rooms, nullptr);
    EXPECT_STREQ(rooms->m_strName, "$ROOM$");
    EXPECT_EQ(rooms->m_nTextDays, 30);
    list.LoadSave(TRUE);
    // FirstDifference gives "equal" for identical contents; otherwise its text appears in the
    // failure.
    EXPECT_EQ(FirstDifference(ReadFile("AUTODEL.DAT"), file), "equal");
}

TEST_F(AutoDeleteListTest, MissingKindDefaultsComeFromTheTemplate)
{
    // The template marks texts and keeps them 5 days; only "$ROOM$" is stored.
    WriteFile("AUTODEL.DAT", W(1) + Setting("", "", 0, 1, -1, 5) + W(1) + NewClass("CAutoDeleteData") +
                                 Setting("", "$ROOM$", 0, 0, -1, -1));
    CAutoDeleteList list;
    list.LoadSave(FALSE);
    // Has to stop the test on a wrong count, because the loop below takes one entry per kind
    // without checking pos.
    ASSERT_EQ(list.GetCount(), kAutoDeleteKinds);
    POSITION pos = list.GetHeadPosition();
    // The loaded list must follow the table's order, including the kinds that were added because
    // the file lacked them.
    for (const AutoDeleteKind& kind : AutoDeleteKindTable) {
        const auto* data = static_cast<const CAutoDeleteData*>(list.GetNext(pos));
        EXPECT_STREQ(data->m_strName, kind.keyword);
        EXPECT_TRUE(data->m_strArea.IsEmpty());
        const bool stored = std::string(kind.keyword) == "$ROOM$";
        // A stored default keeps its own -1; only the added ones take the template's 5 days.
        EXPECT_EQ(data->m_nTextDays, stored ? -1 : 5) << kind.keyword;
    }

    // Without a file the defaults are the template's, which starts with the defaults.
    std::filesystem::remove(m_folder.Path("AUTODEL.DAT"));
    // Both names are cleared so that no stored setting is left for the fresh list. Removing a file
    // that does not exist is no error here.
    std::filesystem::remove(m_folder.Path("AUTODEL.OLD"));
    CAutoDeleteList fresh;
    fresh.LoadSave(FALSE);
    ASSERT_EQ(fresh.GetCount(), kAutoDeleteKinds);
    const CAutoDeleteData* lib = fresh.FindArea("FORUMX", "L01");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->m_nTextMark, 0);
    EXPECT_EQ(lib->m_nTextDays, -1);
}

TEST_F(AutoDeleteListTest, OldMailSettingTakesTheOldUserId)
{
    // Has to be set before the load, because it is during loading that the entry MAIL/MAIL is
    // renamed to this id.
    m_app.OldTavixID = "OLD00001";
    WriteFile("AUTODEL.DAT", W(1) + Setting("", "", 0, 0, -1, -1) + W(1) + NewClass("CAutoDeleteData") +
                                 Setting("MAIL", "MAIL", 1, 1, 3, 3));
    CAutoDeleteList list;
    list.LoadSave(FALSE);
    EXPECT_NE(list.Find("MAIL", "OLD00001", FALSE), nullptr);
    EXPECT_EQ(list.Find("MAIL", "MAIL", FALSE), nullptr);
}

TEST_F(AutoDeleteListTest, KindsOfTheWindows)
{
    struct Case {
        const char* area;
        const char* name;
        const char* keyword;
        const char* kindName;
    } cases[] = {
        {"FORUMX", "ROOM01", "$ROOM$", "会議室"},
        {"FORUMX", "L03", "$LIB$", "ﾗｲﾌﾞﾗﾘ"},
        {"FORUMX", "OR05", "$OLDROOM$", "閉鎖会議室"},
        {"FORUMX", "ANN", "$ANN$", "ﾌｫｰﾗﾑお知らせ"},
        {"FORUMX", "BUL", "$BUL$", "ﾌｫｰﾗﾑ掲示板"},
        {"FORUMX", "OTHER", "", "???"},
        {"HP", "旧PARTY", "$OLDHP$", "閉鎖ﾎｰﾑﾊﾟｰﾃｨ"},
        {"HP", "PARTY", "$HP$", "ﾎｰﾑﾊﾟｰﾃｨ"},
        {"KIOSA", "旧K1", "$OLDKIOSA$", "閉鎖ｷｵｻ"},
        {"KIOSA", "K1", "$KIOSA$", "ｷｵｻ"},
        {"MAIL", "ABC12345", "$MAIL$", "ﾒｰﾙ"},
        {"BILL", "BILL", "$BILL$", "料金情報"},
        {"NEW", "NEW", "$NEW$", "今週のお知らせ"},
        {"CLIP", "C1", "$CLIP$", "ｸﾘｯﾋﾟﾝｸﾞｻｰﾋﾞｽ"},
        {"BBS", "B1", "$BBS$", "掲示板"},
        {"PROFILE", "P", "$PROF$", "ﾌﾟﾛﾌｨｰﾙ"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(MakeAreaKeyword(c.area, c.name), c.keyword) << c.area << "/" << c.name;
        EXPECT_STREQ(GetAreaKindName(c.area, c.name), c.kindName) << c.area << "/" << c.name;
    }
}

TEST_F(AutoDeleteListTest, ListOperations)
{
    CAutoDeleteList list;
    list.AddMissingDefaults();
    for (const char* name : {"ROOM01", "ROOM02"}) {
        auto* own = new CAutoDeleteData;
        own->m_strArea = "FORUMX";
        own->m_strName = name;
        list.AddTail(own);
    }
    // Renaming moves the setting along with its window, so OR02 is found by exact name although
    // nothing was added under it.
    list.Rename("FORUMX", "ROOM02", "FORUMX", "OR02");
    EXPECT_NE(list.Find("FORUMX", "OR02", FALSE), nullptr);
    // Names compare byte for byte.
    EXPECT_EQ(list.Find("forumx", "ROOM01", FALSE), nullptr);
    list.Remove("FORUMX", "ROOM01");
    EXPECT_EQ(list.Find("FORUMX", "ROOM01", FALSE), nullptr);
    // Only the own setting has been removed; the lookup with fallback still reaches the kind's
    // default.
    EXPECT_STREQ(list.Find("FORUMX", "ROOM01", TRUE)->m_strName, "$ROOM$");
    list.RemoveArea("FORUMX");
    // RemoveArea takes the remaining OR02 entry. The kind defaults survive because their area is
    // empty and matches no forum.
    EXPECT_EQ(list.GetCount(), kAutoDeleteKinds);
    // An area and name that belong to no kind have no default, so callers of FindArea must expect
    // null.
    EXPECT_EQ(list.FindArea("ELSEWHERE", "X"), nullptr);
}

TEST_F(AutoDeleteListTest, MarkRuleFollowsTheKindOfArticle)
{
    // The two marks are opposite, so a case passes only if the rule for the right kind of article
    // was used. Bit 0x01 tells that the text is present, and bit 0x20 is the mark: 0x49 becomes
    // 0x69, while 0x68 loses the mark and becomes 0x48.
    CAutoDeleteData setting;
    setting.m_nTextMark = 1;
    setting.m_nTitleOnlyMark = 0;
    struct Case {
        WORD flags;
        WORD expected;
    } cases[] = {
        {0x49, 0x69}, // text present: marked
        {0x69, 0x69},
        {0x48, 0x48}, // title only: to be saved
        {0x68, 0x48},
    };
    for (const Case& c : cases) {
        // ApplyMarkRule changes the flags in place, so each case works on a copy and keeps its
        // input for the message.
        WORD flags = c.flags;
        ApplyMarkRule(&setting, flags);
        EXPECT_EQ(flags, c.expected) << c.flags;
    }
    WORD untouched = 0x69;
    // Without a setting the flags stay as they are; the mark is not cleared.
    ApplyMarkRule(nullptr, untouched);
    EXPECT_EQ(untouched, 0x69);
}

// The deletion pass over an announcement document whose records the cases set.
class AutoDeletePassTest : public StoreListTest {
protected:
    // Connects the document to the list under test. The remembered path gives area FORUMX and
    // window ANN, so the pass uses the "$ANN$" default unless an own setting exists.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        m_list.AddMissingDefaults();
        m_lists.pAutoDeleteList = &m_list;
        m_doc.m_strRememberedPath = m_folder.Path("FORUMX/ANN.AIX").c_str();
    }

    // Appends a record straight to the document's table, filling only the two fields the cases
    // depend on.
    void Add(WORD flags, LONG time)
    {
        auto* record = static_cast<AIdxRecord*>(m_doc.GetTable().Add());
        record->wFlags = flags;
        record->lTime = time;
    }

    CAutoDeleteList m_list;
    CTestStoreLists m_lists;
    CAnnDoc m_doc;
};

TEST_F(AutoDeletePassTest, EachRule)
{
    const LONG now = LONG(CTime::GetCurrentTime().GetTime());
    const LONG day = 86400;
    // Midnight of 1 January 1980 in local time stands for an unknown date; the pass replaces it
    // instead of treating the article as decades old.
    const LONG placeholder = LONG(CTime(1980, 1, 1, 0, 0, 0).GetTime());
    // Flag 0x01 means text present, 0x20 marked, 0x40 unread and 0x80 undated. Only marked, read
    // articles can go. With 3 days, a marked text of 4 days ago is removed and one of 2 days ago
    // stays. The undated case turns 0x21 into 0xA1.
    struct Case {
        const char* what;
        SHORT textDays;
        SHORT titleDays;
        WORD flags;
        LONG time;
        bool removed;
        WORD flagsAfter;
    } cases[] = {
        {"marked text past its days", 3, -1, 0x21, now - 4 * day, true, 0},
        {"marked text within its days", 3, -1, 0x21, now - 2 * day, false, 0x21},
        {"text kept for ever", -1, 0, 0x21, now - 400 * day, false, 0x21},
        {"marked title past its days", -1, 3, 0x20, now - 4 * day, true, 0},
        {"title kept for ever", 0, -1, 0x20, now - 400 * day, false, 0x20},
        {"to be saved", 0, 0, 0x01, now - 400 * day, false, 0x01},
        {"unread is never removed", 0, 0, 0x61, now - 400 * day, false, 0x61},
        {"zero days once the moment passed", 0, 0, 0x21, now - 2, true, 0},
        {"placeholder time becomes now, undated", 0, 0, 0x21, placeholder, false, 0xA1},
        {"both negative change nothing", -1, -1, 0x21, placeholder, false, 0x21},
    };
    for (const Case& c : cases) {
        CAutoDeleteData* setting = m_list.FindArea("FORUMX", "ANN");
        setting->m_nTextDays = c.textDays;
        setting->m_nTitleOnlyDays = c.titleDays;
        // The document is shared by all cases, so the record left by the one before must go first.
        m_doc.GetTable().RemoveAll();
        Add(c.flags, c.time);
        m_doc.ApplyAutoDelete();
        // Stops on a wrong count, since the checks below read record 0.
        ASSERT_EQ(m_doc.GetRecordCount(), c.removed ? 0 : 1) << c.what;
        if (c.removed)
            continue;
        EXPECT_EQ(*m_doc.GetRecordFlags(0, 0), c.flagsAfter) << c.what;
        // A replaced time is the clock at the moment of the pass, which may be later than now, so
        // only a lower bound can be tested. Where both limits are negative the placeholder itself
        // must remain, and the exact comparison applies.
        if (c.time == placeholder && c.flagsAfter & 0x80)
            EXPECT_GE(*m_doc.GetRecordTime(0, 0), now) << c.what;
        else
            EXPECT_EQ(*m_doc.GetRecordTime(0, 0), c.time) << c.what;
    }
}

TEST_F(AutoDeletePassTest, OwnSettingOverridesTheKindAndRemovesFromTheEnd)
{
    // Starts as a copy of the kind's default, which keeps texts for ever; any removal below
    // therefore proves that the own setting's 1 day was used.
    auto* own = new CAutoDeleteData(*m_list.FindArea("FORUMX", "ANN"));
    own->m_strArea = "FORUMX";
    own->m_strName = "ANN";
    own->m_nTextDays = 1;
    m_list.AddTail(own);
    const LONG now = LONG(CTime::GetCurrentTime().GetTime());
    // Six articles two days old, with every second one marked. The one second between them
    // identifies each by its time, and the alternation would expose a pass that skips or hits the
    // wrong record after a removal.
    for (int i = 0; i < 6; ++i)
        Add(WORD(i % 2 ? 0x21 : 0x01), now - 2 * 86400 + i);
    m_doc.ApplyAutoDelete();
    ASSERT_EQ(m_doc.GetRecordCount(), 3);
    // The unmarked records 0, 2 and 4 remain in their order, so position i holds the time offset 2
    // * i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*m_doc.GetRecordTime(0, i), now - 2 * 86400 + 2 * i);
}

} // namespace

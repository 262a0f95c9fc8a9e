// The entries' dialogue driven line by line without a host, for what the simulated host never
// says: a confirmation cut inside a character, damaged sub-forum menus, a host-chosen forum name
// that cannot be a folder.
#include "app/QuilvexApp.h"
#include "areas/EnterForumAP.h"
#include "areas/GetHandleAP.h"
#include "areas/SeekChildForumAP.h"
#include "store/ForumList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class ForumEntryStepsTest : public ::testing::Test {
protected:
    ForumEntryStepsTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_strCurrentID = "QVX00002";
        m_app.m_pForumList = std::make_unique<CForumList>();
    }
    // Offers each text in turn (a trailing "\n" makes it a complete line); the last result.
    static int Feed(CAutoPilot& ap, std::initializer_list<const char*> texts)
    {
        int result = AP_RUNNING;
        for (const char* text : texts) {
            std::string t = text;
            const bool line = !t.empty() && t.back() == '\n';
            if (line)
                t.pop_back();
            result = ap.OnEvent(line ? EV_LINE : EV_PARTIAL, CString(t.c_str()));
            if (result <= AP_DONE)
                return result;
        }
        return result;
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

} // namespace

// The 16 bytes after "確認　" end inside a double-byte character: the handle keeps the whole
// characters before it, never a lead byte alone.
TEST_F(ForumEntryStepsTest, ConfirmedHandleNeverEndsOnALeadByte)
{
    struct Row {
        const char* confirmation;
        const char* handle;
    } rows[] = {
        {"確認　ABCDEFGHIJKLMNOあ でよろしいですか\n", "ABCDEFGHIJKLMNO"},
        {"確認　花子           でよろしいですか\n", "花子"},
        {"確認　短い\n", "短い"},
        {"確認　\n", ""},
        {"確認しました\n", "old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.confirmation);
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* data = new CForumData;
        data->m_strName = "PCTALK";
        data->m_strID1 = "QVX00002";
        data->m_strHandle1 = "old";
        ASSERT_TRUE(m_app.m_pForumList->AddSorted(data));
        int joined = 0;
        CEnterForumAP ap("PCTALK", &joined);
        ap.Begin(nullptr, nullptr);
        Feed(ap, {"＞", "＞GO PCTALK\n", "＜ＰＣＴＡＬＫ＞\n", "1:フォーラム概要\n", "＞", "＞3\n", "：",
                  "：old\n", row.confirmation, "1:はい  2:いいえ\n", "："});
        EXPECT_EQ(joined, 1);
        EXPECT_EQ(data->m_strHandle1, CString(row.handle));
    }
}

// Menus that are no usable menu of sub-forums: the walk fails before it sends anything.
TEST_F(ForumEntryStepsTest, DamagedSubForumMenusFail)
{
    const char* const menus[] = {
        "＜ＢＩＧ＞\r\n 1.ひとつだけ\r\n",
        "＜ＢＩＧ＞\r\n 1.一\r\n 3.三\r\n",
        "＜ＢＩＧ＞\r\n 1.一\r\n 2.二(\\)\r\n",
        "＜ＢＩＧ＞\r\n 1-一\r\n 2.二\r\n",
        "＜ＢＩＧ＞\r\n",
    };
    m_folder.MakeFolder("BIG");
    for (const char* menu : menus) {
        SCOPED_TRACE(menu);
        m_folder.Write("BIG/HEADER.DAT", menu);
        CString list = "stale";
        CSeekChildForumAP ap("BIG", &list);
        EXPECT_TRUE(list.IsEmpty());
        ap.Begin(nullptr, nullptr);
        EXPECT_EQ(Feed(ap, {"＞"}), AP_FAILED);
    }
    CString list;
    CSeekChildForumAP missing("NONE", &list);
    missing.Begin(nullptr, nullptr);
    EXPECT_EQ(Feed(missing, {"＞"}), AP_FAILED) << "no HEADER.DAT";
}

// A maintenance notice in a sub-forum ends the walk with a list that says so.
TEST_F(ForumEntryStepsTest, MaintenanceEndsTheWalkEarly)
{
    m_folder.MakeFolder("BIG");
    m_folder.Write("BIG/HEADER.DAT", "＜ＢＩＧ＞\r\n 1.一\r\n 2.二\r\n");
    CString list;
    CSeekChildForumAP ap("BIG", &list);
    ap.Begin(nullptr, nullptr);
    EXPECT_EQ(Feed(ap, {"＞", "＞1\n", "－現在、保守作業中です。\n", "＞", "＞"}), AP_DONE);
    EXPECT_EQ(list, CString("保守作業中のためすべてのフォーラム名を調べることができません。"));
}

// A forum name the host chose that cannot be a folder gets no record; the dialogue still runs.
TEST_F(ForumEntryStepsTest, HandleFetchMakesNoRecordForARefusedName)
{
    for (const char* name : {"", "..", "A/B", "C:D"}) {
        SCOPED_TRACE(name);
        CGetHandleAP ap(name);
        EXPECT_EQ(m_app.m_pForumList->GetCount(), 0);
        ap.Begin(nullptr, nullptr);
        EXPECT_EQ(Feed(ap, {"FORUM>", "FORUM>OPT\n", "＞", "＞3\n", "現在：花子\n", "：", "：\n", "＞",
                            "＞E\n", "FORUM>"}),
                  AP_DONE);
    }
    CGetHandleAP ap("NEWONE");
    ASSERT_EQ(m_app.m_pForumList->GetCount(), 1);
    ap.Begin(nullptr, nullptr);
    EXPECT_EQ(Feed(ap, {"FORUM>", "FORUM>OPT\n", "＞", "＞3\n", "現在：花子    \n", "：", "：\n", "＞",
                        "＞E\n", "FORUM>"}),
              AP_DONE);
    const CForumData* data = m_app.m_pForumList->Find("NEWONE");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_strID1, CString("QVX00002"));
    EXPECT_EQ(data->m_strHandle1, CString("花子"));
    EXPECT_TRUE(m_folder.Exists("NEWONE"));
}

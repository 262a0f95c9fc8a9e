// The handle change against the simulated service's forum options on an in-memory line: what is
// typed, the handle the host then holds, the pair of the forum's record that takes it, the read
// that an empty handle makes (trailing blanks of the host's line left out), and the refusals.
#include "areas/ChangeHandleAP.h"
#include "store/ForumList.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"

#include <filesystem>

namespace {

class ChangeHandleAPTest : public HostLineSession {
protected:
    CForumData* Register(const char* id1, const char* handle1, const char* id2 = "", const char* handle2 = "")
    {
        auto* data = new CForumData;
        data->m_strName = "HF";
        data->m_strID1 = id1;
        data->m_strHandle1 = handle1;
        data->m_strID2 = id2;
        data->m_strHandle2 = handle2;
        EXPECT_TRUE(m_app.m_pForumList->AddSorted(data));
        return data;
    }
    std::string HostHandle() { return m_fixture.FindForum("HF")->members["QVX00001"]; }
};

const char kForum[] = "member QVX00001 旧名\nscreen\n|＜ＨＦ＞\n";

} // namespace

// The new handle is typed at "：" and confirmed with "1"; the current ID's pair takes it, whichever
// pair that is; without a pair for the ID the host still changes it and the record keeps its own.
TEST_F(ChangeHandleAPTest, TheNewHandleGoesToTheHostAndTheCurrentPair)
{
    struct Case {
        const char* name;
        const char* id1;
        const char* id2;
        const char* handle1;
        const char* handle2;
    } cases[] = {
        {"pair 1", "QVX00001", "", "新しい名", "別人"},
        {"pair 2", "QVX00009", "QVX00001", "他人", "新しい名"},
        {"no pair", "QVX00009", "QVX00008", "他人", "別人"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.m_pForumList = std::make_unique<CForumList>();
        CForumData* data = Register(c.id1, "他人", c.id2, "別人");
        Forum("HF", kForum);
        ASSERT_NO_FATAL_FAILURE(StartAt("HF"));

        EXPECT_EQ(RunAP(new CChangeHandleAP("HF", "新しい名")), AP_DONE) << TypedText();

        EXPECT_EQ(TypedText(), "OPT\r3\r新しい名\r1\rE\r");
        EXPECT_EQ(HostHandle(), "新しい名");
        EXPECT_EQ(data->m_strHandle1, CString(c.handle1));
        EXPECT_EQ(data->m_strHandle2, CString(c.handle2));
        m_typed.clear();
        NewDoc();
    }
}

// An empty handle reads the host's: from byte 6 of its line, trailing half-width blanks, tabs and
// full-width spaces left out. A forum not registered gets a record (the current ID in pair 1) and
// its folder only from the read; the change makes none.
TEST_F(ChangeHandleAPTest, AnEmptyHandleReadsTheHostsOne)
{
    struct Case {
        const char* name;
        bool registered;
        const char* host;
        const char* stored;
    } cases[] = {
        {"registered", true, "ハンドル　 \t", "ハンドル"},
        {"inner blanks stay", true, " 太 郎  ", " 太 郎"},
        {"new forum", false, "新入り", "新入り"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.m_pForumList = std::make_unique<CForumList>();
        std::filesystem::remove_all(m_folder.Path("HF"));
        if (c.registered)
            Register("QVX00001", "古い");
        m_folder.Write("fixture/forums/HF.txt", Cp932ToUtf8(kForum));
        ASSERT_NO_FATAL_FAILURE(StartAt("HF"));
        m_fixture.FindForum("HF")->members["QVX00001"] = c.host;

        EXPECT_EQ(RunAP(new CChangeHandleAP("HF", "")), AP_DONE) << TypedText();

        EXPECT_EQ(TypedText(), "OPT\r3\r\rE\r");
        const CForumData* data = m_app.m_pForumList->Find("HF");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_strID1, CString("QVX00001"));
        EXPECT_EQ(data->m_strHandle1, CString(c.stored));
        EXPECT_EQ(m_folder.Exists("HF"), !c.registered);
        m_typed.clear();
        NewDoc();
    }

    m_app.m_pForumList = std::make_unique<CForumList>();
    ASSERT_NO_FATAL_FAILURE(StartAt("HF"));
    EXPECT_EQ(RunAP(new CChangeHandleAP("HF", "名前")), AP_DONE) << TypedText();
    EXPECT_EQ(m_app.m_pForumList->Find("HF"), nullptr);
}

// The options refused: 10235 for a change, 10234 for the read, -1 at "FORUM>". Congestion at "OPT"
// ends the run with 10210.
TEST_F(ChangeHandleAPTest, RefusedAndCongestedOptions)
{
    struct Case {
        const char* name;
        const char* flags;
        const char* congestionAt;
        const char* handle;
        int result;
        const char* logged;
    } cases[] = {
        {"change refused", "no-option\n", "", "新しい名", AP_FAILED, "ハンドルの設定ができません。"},
        {"read refused", "no-option\n", "", "", AP_FAILED, "ハンドルの取得ができません。"},
        {"congested", "", "OPT", "新しい名", kAborted, "エラーのためオートパイロットを中断しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        m_app.m_pForumList = std::make_unique<CForumList>();
        CForumData* data = Register("QVX00001", "旧名");
        Forum("HF", std::string("member QVX00001 旧名\n") + c.flags + "screen\n|＜ＨＦ＞\n");
        CTavixOptions options;
        options.congestionAt = c.congestionAt;
        ASSERT_NO_FATAL_FAILURE(StartAt("HF", options));

        EXPECT_EQ(RunAP(new CChangeHandleAP("HF", c.handle)), c.result) << TypedText();

        const std::vector<std::string> logged = ErrorLogMessages(ErrorLogText());
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), c.logged) << ErrorLogText();
        EXPECT_EQ(data->m_strHandle1, CString("旧名"));
        EXPECT_EQ(HostHandle(), "旧名");
        m_typed.clear();
        NewDoc();
    }
}

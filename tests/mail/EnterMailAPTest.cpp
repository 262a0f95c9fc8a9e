// The mail entry on the host's bytes: already at "MAIL>", the old and the new mail system, the
// fallback when the new one is refused, and the menu-mode mail menu that ends the run.
#include "mail/EnterMailAP.h"
#include "tests/mail/MailStepsFixture.h"

#include <gtest/gtest.h>

namespace {

class EnterMailAPTest : public MailStepsTest {};

} // namespace

TEST_F(EnterMailAPTest, ReachesTheMailPrompt)
{
    struct Row {
        const char* what;
        int newMailSystem;
        const char* start;
        std::vector<std::pair<std::string, std::string>> dialogue; // host bytes, what is typed then
        int result;
    } rows[] = {
        {"at MAIL> already", 0, "MAIL>", {}, AP_DONE},
        {"old system", 0, "＞", {{"MAIL\r\n", ""}, {"MAIL>", ""}}, AP_DONE},
        {"new system", 1, "FORUM>", {{"GO NEWMAIL\r\n", ""}, {"MAIL>", ""}}, AP_DONE},
        {"new system refused", 1, "＞",
         {{"GO NEWMAIL\r\n◆新メールシステムはご利用できません◆\r\n", ""}, {"＞", "MAIL\r"},
          {"MAIL\r\nMAIL>", ""}},
         AP_DONE},
        {"a notice of the old system is no refusal", 0, "＞",
         {{"MAIL\r\n－お知らせ－\r\n", ""}, {"MAIL>", ""}}, AP_DONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NewDoc();
        m_line = AttachLine();
        Record().m_nNewMailSystem = row.newMailSystem;
        Start(new CEnterMailAP);
        const std::string first = Host(row.start);
        if (row.dialogue.empty()) {
            EXPECT_EQ(first, "");
        } else {
            EXPECT_EQ(first, row.newMailSystem ? "GO NEWMAIL\r" : "MAIL\r");
            for (const auto& [bytes, typed] : row.dialogue)
                EXPECT_EQ(Host(bytes), typed) << bytes;
        }
        EXPECT_EQ(m_result, row.result);
    }
    EXPECT_EQ(ErrorLogText(), "");
}

// The menu-mode mail menu: 10328 with the ID and the hint, the line hung up, 10210, the run
// aborted (-2). Other texts before it change nothing.
TEST_F(EnterMailAPTest, MenuModeMailMenuAbortsTheRun)
{
    Start(new CEnterMailAP);
    EXPECT_EQ(Host("＞"), "MAIL\r");
    Host("MAIL\r\n電子メール\r\n");
    EXPECT_FALSE(Aborted());
    Host("電子メール（1:受信　2:送信　3:送信簿　0:その他　E:終了）\r\n＞");
    EXPECT_TRUE(Aborted());
    EXPECT_EQ(m_result, kStillRunning);
    CCommLine* line = *m_doc->GetLineSlot();
    EXPECT_TRUE(!line || !line->IsConnected());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << ErrorLogText();
    EXPECT_EQ(errors[0], "オートパイロットできません。");
    EXPECT_NE(WithoutCR(ErrorLogText()).find("オートパイロットできません。\n  QVX00001\n  [オプション]-[巡回オプション]で、"
                                             "「SETコマンドを実行しない」のチェックを外してください。\n"),
              std::string::npos);
    EXPECT_EQ(errors[1], "エラーのためオートパイロットを中断しました。");
}

// The library autopilots against a host script on an in-memory line: lines a real host may send
// that the simulated one does not (a question line that only ends with the question, a file-name
// line before its time). Every line typed is echoed; the script's next step must be that line.
#include "areas/ForumDownLoadAP.h"
#include "areas/ForumUpLoadAP.h"
#include "core/Conversions.h"
#include "store/DoneList.h"
#include "tests/support/TavixSession.h"
#include "tests/support/TerminalDocFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Step {
    std::string typed; // without its "\r"
    std::string reply;
};

class LibraryScriptTest : public TerminalDocFixture {
protected:
    LibraryScriptTest()
    {
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_folder.MakeFolder("PCTALK");
        m_folder.MakeFolder("UPLOAD");
    }
    // Runs the autopilot from "LIB>" through the script; its result.
    int RunScript(CAutoPilot* ap, std::vector<Step> script)
    {
        CMemoryLine* line = AttachLine();
        line->Feed("LIB>");
        std::vector<int> results;
        m_doc->StartAutoPilot(new CSequenceAP({[ap] { return ap; }}, results), FALSE);
        size_t next = 0;
        std::string pending;
        for (int turn = 0; turn < 20000 && results.size() < 2 && m_doc->GetAutoPilot(); ++turn) {
            pending += line->TakeWritten();
            for (size_t end; (end = pending.find('\r')) != std::string::npos;) {
                const std::string typed = pending.substr(0, end);
                pending.erase(0, end + 1);
                m_typed.push_back(typed);
                line->Feed(typed + "\r\n");
                if (next < script.size() && script[next].typed == typed)
                    line->Feed(script[next++].reply);
            }
            Pump(10);
        }
        EXPECT_EQ(next, script.size()) << "the script was not played to its end";
        return results.empty() ? kAborted : results[0];
    }

    std::vector<std::string> m_typed;
};

} // namespace

// A question line that only ends with the question is kept in the capture, and its "：" is answered.
TEST_F(LibraryScriptTest, AQuestionLineEndingWithTheQuestionIsKeptAndAnswered)
{
    const int result = RunScript(new CForumDownLoadAP("PCTALK", "L01", "4"),
                                 {{"DOW 4 PROT:BPL", "データ名：X.LZH\r\n説明です\r\n番号4 項目 (1:OK  2:NG  E:終了)\r\n："},
                                  {"E", "LIB>"}});

    EXPECT_EQ(result, AP_DONE);
    EXPECT_EQ(m_typed, (std::vector<std::string>{"DOW 4 PROT:BPL", "E"}));
    const std::string capture = m_folder.Read("PCTALK/L01.NE$");
    const size_t body = capture.find("\r\n") + 2;
    EXPECT_EQ(capture.substr(0, 16), "/)$CONTENT(00004");
    EXPECT_EQ(capture.substr(body), "データ名：X.LZH\r\n説明です\r\n番号4 項目 (1:OK  2:NG  E:終了)\r\n");
}

// The line after the echo of the summary's "1" is kept unread: a file-name line there does not yet
// bring the file's name, a later one does.
TEST_F(LibraryScriptTest, TheFirstLineAfterTheSummaryAnswerIsKeptUnread)
{
    m_folder.Write("desc.txt", "説明一行\r\n");
    const CString file = m_folder.Path("send.bin").c_str();
    const int result = RunScript(
        new CForumUpLoadAP("PCTALK", "L01", "NAME.BIN", file, "BIN", FormatCsvFields5("k", "", "", "", ""),
                           m_folder.Path("desc.txt").c_str()),
        {{"UPL TYPE:BIN PROT:BPL", "データ名を入力してください\r\n："},
         {"NAME.BIN", "データ名：NAME.BIN\r\n1:はい  2:いいえ\r\n："},
         {"1", "キーワード1を入力してください\r\n："},
         {"k", "キーワード：k\r\n1:はい  2:いいえ\r\n："},
         {"1", "キーワード2を入力してください\r\n："},
         {"", "説明を入力してください\r\n"},
         {"/POST", "データ名：NAME.BIN\r\n項目 (1:OK  2:NG  E:終了)\r\n："},
         {"1", "ファイル名は後で伺います\r\n登録を受け付けました\r\nファイル名を入力してください\r\n："},
         {std::string(file), "ファイルを受信しました\r\n－アップロード終了－\r\nデータ番号 1 で登録しました\r\nLIB>"}});

    EXPECT_EQ(result, AP_DONE);
    EXPECT_EQ(m_typed, (std::vector<std::string>{"UPL TYPE:BIN PROT:BPL", "NAME.BIN", "1", "k", "1", "", "説明一行",
                                                 "/POST", "1", std::string(file)}));
    const std::string day = std::string(FormatDate6(CTime::GetCurrentTime()));
    EXPECT_EQ(m_folder.Read("UPLOAD/" + day + "00.LUP"),
              "データ名：NAME.BIN\r\n項目 (1:OK  2:NG  E:終了)\r\nファイル名は後で伺います\r\n登録を受け付けました\r\n"
              "ファイル名を入力してください\r\n：" +
                  std::string(file) + "\r\nファイルを受信しました\r\n－アップロード終了－\r\nデータ番号 1 で登録しました\r\n");
}

// Without a history file nothing is sent: 10216 with its detail, -1 at once.
TEST_F(LibraryScriptTest, AnUploadWithoutItsHistoryFileSendsNothing)
{
    std::filesystem::remove_all(m_folder.Path("UPLOAD"));
    const int result = RunScript(new CForumUpLoadAP("PCTALK", "L01", "NAME.BIN", "send.bin", "BIN", "", "desc.txt"), {});

    EXPECT_EQ(result, AP_FAILED);
    EXPECT_TRUE(m_typed.empty());
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("アップロードに失敗しました。"), std::string::npos) << log;
    EXPECT_NE(log.find("履歴ファイルに書き込めません"), std::string::npos) << log;
}

// The day's names run 00, 01 ... 0Z, 10 ... ZZ; when all 1296 are taken there is none.
TEST_F(LibraryScriptTest, TheDaysHistoryNamesRunThroughTwoCharactersOfDigitsAndLetters)
{
    const CTime day(2026, 12, 27, 12, 0, 0);
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_EQ(std::string(CForumUpLoadAP::FindHistoryPath(day)), m_folder.Path("UPLOAD/26122700.LUP"));
    for (size_t i = 0; i < 36 * 36; ++i) {
        const std::string name = "UPLOAD/261227" + std::string{alphabet[i / 36], alphabet[i % 36]} + ".LUP";
        if (i == 36) {
            EXPECT_EQ(std::string(CForumUpLoadAP::FindHistoryPath(day)), m_folder.Path("UPLOAD/26122710.LUP"));
        }
        m_folder.Write(name, "");
    }
    EXPECT_EQ(std::string(CForumUpLoadAP::FindHistoryPath(day)), "");
    EXPECT_EQ(std::string(CForumUpLoadAP::FindHistoryPath(CTime(2026, 12, 28, 0, 0, 0))),
              m_folder.Path("UPLOAD/26122800.LUP"));
}

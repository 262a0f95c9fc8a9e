// The clipping service against the simulated service on an in-memory line and the manual clock: the
// holder list read from the settings menu, new articles of two holders in one visit, the menu line
// forms, and the failures (no holder list, a holder the list or the host does not know, no count).
#include "areas/ClipReadAP.h"
#include "store/ClipList.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"

#include <filesystem>

namespace {

const char kClip[] = "holder QVX00001 経済\narticle\n|経済の記事一\narticle\n|経済の記事二\n|二行目\narticle\n|経済の記事三\n"
                     "holder QVX00001 科学\narticle\n|科学の記事\n"
                     "holder QVX00001 空\n"
                     "holder QVX00001 no-count 数なし\narticle\n|数なしの記事\n"
                     "holder QVX00001 no-info 情報なし\narticle\n|見えない\n"
                     "holder QVX00009 他人\n";

class ClipAPTest : public HostLineSession {
protected:
    ClipAPTest()
    {
        m_app.m_pClipList = std::make_unique<CClipList>();
        m_folder.MakeFolder("CLIP");
    }
    void StartAtMain(const std::string& clip)
    {
        m_folder.Write("fixture/clip.txt", Cp932ToUtf8(clip));
        HostLineSession::StartAtMain();
    }
    CClipData* Holder(const char* name, const char* id = "QVX00001")
    {
        CClipData* entry = m_app.m_pClipList->Find(id, name);
        if (!entry) {
            entry = new CClipData(id, name);
            entry->m_nInHost = TRUE;
            m_app.m_pClipList->Add(entry);
        }
        return entry;
    }
    MakeAP ReadNew(const CString& fileName)
    {
        return [this, fileName] { return new CClipReadNewAP(&m_nNewsMenu, &m_menuLines, fileName); };
    }
    std::vector<std::string> Logged() const { return ErrorLogMessages(ErrorLogText()); }

    LONG m_nNewsMenu = 0;
    CStringList m_menuLines;
};

} // namespace

// "NN. name (count)": the name before the last blank that a "(" follows; no count is -1; a line
// without "." at its third byte, or numbered 0, is none.
TEST(ClipHolderLineTest, HolderLines)
{
    const struct {
        const char* line;
        bool ok;
        int number;
        const char* name;
        int count;
    } cases[] = {
        {" 1. 経済 (3)", true, 1, "経済", 3},     {"12. 二 語 (0)", true, 12, "二 語", 0},
        {" 2. 括弧なし", true, 2, "括弧なし", -1}, {" 3. 名(1)", true, 3, "名(1)", -1},
        {" 4. a (b) c", true, 4, "a (b) c", -1},  {" 0. 零 (1)", false, 0, "", 0},
        {"1. 短い", false, 0, "", 0},              {" 5.", false, 0, "", 0},
        {"", false, 0, "", 0},                    {"ab. x", false, 0, "", 0},
    };
    for (const auto& c : cases) {
        int number = 0, count = 0;
        CString name;
        ASSERT_EQ(bool(ParseClipHolderLine(c.line, number, name, count)), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(number, c.number) << c.line;
        EXPECT_EQ(std::string(name.GetString()), c.name) << c.line;
        EXPECT_EQ(count, c.count) << c.line;
    }
}

// The settings menu's list: every name a holder of the ID with a file of its own; a list that the
// menu does not show is logged (10226) and changes nothing.
TEST_F(ClipAPTest, TheHolderListComesFromTheSettingsMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartAtMain(kClip));

    EXPECT_EQ(RunAll({[] { return new CClipReadHolderListAP("QVX00001"); }}),
              (std::vector<int>{AP_DONE, CSequenceAP::kDone}));

    EXPECT_EQ(TypedText(), "GO CLIP\r2\r2\r");
    ASSERT_EQ(m_app.m_pClipList->GetCount(), 5);
    const CClipData* economy = m_app.m_pClipList->Find("QVX00001", "経済");
    ASSERT_NE(economy, nullptr);
    EXPECT_EQ(economy->m_strFileName, "CLIP0000");
    EXPECT_TRUE(economy->m_nInHost);
    EXPECT_EQ(m_app.m_pClipList->Find("QVX00001", "科学")->m_strFileName, "CLIP0001");
    EXPECT_EQ(m_app.m_pClipList->Find("QVX00009", "他人"), nullptr);
}

TEST_F(ClipAPTest, NoHolderListIsLogged)
{
    ASSERT_NO_FATAL_FAILURE(StartAtMain(std::string("no-holder-list QVX00001\n") + kClip));

    EXPECT_EQ(RunAll({[] { return new CClipReadHolderListAP("QVX00001"); }}),
              (std::vector<int>{AP_FAILED, CSequenceAP::kDone}));

    EXPECT_EQ(Logged(), std::vector<std::string>{"クリッピングサービスに入れません。"});
    EXPECT_NE(ErrorLogText().find("ホルダ読み取りができません。"), std::string::npos);
    EXPECT_TRUE(m_app.m_pClipList->IsEmpty());
}

// Two holders in one visit: "GO CLIP" and "3" once; three articles asked as "3-1", one as "1";
// each page its own record; the menu's counts read again after each holder.
TEST_F(ClipAPTest, TwoHoldersInOneVisit)
{
    ASSERT_NO_FATAL_FAILURE(StartAtMain(kClip));
    const CString economy = Holder("経済")->m_strFileName, science = Holder("科学")->m_strFileName;

    EXPECT_EQ(RunAll({ReadNew(economy), ReadNew(science)}), (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone}));

    EXPECT_EQ(TypedText(), "GO CLIP\r3\r1\r3-1\r\r\rE\r2\r1\r2\r1\rE\r2\r1\r");
    const std::string capture = File("CLIP/" + std::string(economy.GetString()) + ".NE$");
    std::vector<std::string> pages;
    for (size_t at = capture.find("/)$CONTENTS("); at != std::string::npos;) {
        const size_t next = capture.find("/)$CONTENTS(", at + 1);
        pages.push_back(capture.substr(at + 28, next == std::string::npos ? std::string::npos : next - at - 28));
        at = next;
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"経済の記事三\r\n", "経済の記事二\r\n二行目\r\n", "経済の記事一\r\n"}));
    EXPECT_EQ(File("CLIP/" + std::string(science.GetString()) + ".NE$").substr(28), "科学の記事\r\n");
    EXPECT_TRUE(Done("CLIP", economy) && Done("CLIP", science));
    EXPECT_TRUE(Walked("CLIP", economy) && Walked("CLIP", science));
    EXPECT_NE(m_menuLines.GetHead().Find("(0)"), -1) << "the counts after the reads";
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
}

// What is not read: a file name the list does not hold, a holder with an empty file name (which
// would share CLIP\.NE$), a holder the host does not list (10228); a count of 0 sends nothing; a
// holder without "情報数：" reads nothing; a line without a count lets the host decide.
TEST_F(ClipAPTest, HoldersThatAreNotRead)
{
    const struct Case {
        const char* name;
        const char* holder; // the list's holder name; null: the file name is unknown
        bool emptyFileName;
        int result;
        const char* typed;
        const char* logged;
        bool captured;
    } cases[] = {
        {"unknown file", nullptr, false, AP_FAILED, "", "ホルダ情報が設定されていないため読み取りができません。", false},
        {"empty file name", "経済", true, AP_FAILED, "", "ホルダ情報が設定されていないため読み取りができません。",
         false},
        {"not on the host", "消えた", false, AP_FAILED, "GO CLIP\r3\r", "該当するホルダがホストに設定されていません。",
         false},
        {"count 0", "空", false, AP_DONE, "GO CLIP\r3\r", nullptr, false},
        {"no information count", "情報なし", false, AP_DONE, "GO CLIP\r3\r5\r", nullptr, false},
        {"no count shown", "数なし", false, AP_DONE, "GO CLIP\r3\r4\r1\rE\r2\r1\r", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_typed.clear();
        m_nNewsMenu = 0;
        m_menuLines.RemoveAll();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        m_app.m_pClipList = std::make_unique<CClipList>();
        ASSERT_NO_FATAL_FAILURE(StartAtMain(kClip));
        CString fileName = "CLIP0077";
        if (c.holder) {
            CClipData* entry = Holder(c.holder);
            if (c.emptyFileName)
                entry->m_strFileName.Empty();
            fileName = entry->m_strFileName;
        }

        EXPECT_EQ(RunAll({ReadNew(fileName)}), (std::vector<int>{c.result, CSequenceAP::kDone}));

        EXPECT_EQ(TypedText(), c.typed);
        if (c.logged) {
            EXPECT_EQ(Logged(), std::vector<std::string>{c.logged}) << ErrorLogText();
        } else {
            EXPECT_TRUE(Logged().empty()) << ErrorLogText();
        }
        EXPECT_EQ(m_folder.Exists("CLIP/" + std::string(fileName.GetString()) + ".NE$"), c.captured);
        EXPECT_FALSE(m_folder.Exists("CLIP/.NE$"));
        NewDoc();
    }
}

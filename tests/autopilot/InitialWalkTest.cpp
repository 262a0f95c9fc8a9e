// The first start against the simulated service: the forum names of "MYFORUM", the chosen forums
// entered and registered with their lists, and both calls in turn with dialog 176 between them as
// the application's command 104 shows it. Host names that cannot be folders are never walked.
#include "autopilot/InitialCallAP.h"
#include "autopilot/InitialWalk2Dlg.h"
#include "autopilot/InitialWalkAP.h"

#include "core/InternalNotification.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "res/resource.h"
#include "tests/support/StringListItems.h"
#include "tests/support/TavixSession.h"

#include <filesystem>

namespace {

// A line of the list as the host pads it: the number, the title in 47 bytes, the name at byte 52.
std::string ListLine(const char* number, const std::string& title, const std::string& rest)
{
    std::string line = std::string(number) + "  " + title;
    line.resize(52, ' ');
    return line + rest;
}

TEST(InitialWalkListLineTest, NameFromByte52ToTheFirstBlank)
{
    struct Row {
        std::string line;
        const char* name;
    } rows[] = {
        {ListLine("  1", "パソコン談話室", "PCTALK"), "PCTALK"},
        {ListLine(" 12", "題", "FQVX 2"), "FQVX"},
        {ListLine("007", "題", "LEAD"), "LEAD"},
        {ListLine("  0", "題", "ZERO"), ""},
        {ListLine("   ", "題", "NONUM"), ""},
        {ListLine(" -3", "題", "NEG"), ""},
        {ListLine("  2", "題", ""), ""},
        {ListLine("  2", "題", "X"), "X"},
        {std::string(52, ' ') + "BLANKS", ""},
        {"  3  short", ""},
        {"", ""},
        {"マイフォーラム一覧", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(CInitialWalkAP::ParseListLine(row.line.c_str()), row.name);
    }
}

const char kPcTalk[] = "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ＞\n"
                       "room 1 雑談の部屋\nroom 2 質問の部屋\nlibrary 1 フリーソフト\n";
const char kFQvx[] = "member QVX00001 キュー\nscreen\n|＜ＦＱＶＸ＞\nroom 1 総合\nno-libraries\n";

class InitialWalkTest : public TavixSessionTest {
protected:
    void Forums()
    {
        Forum("PCTALK", kPcTalk);
        Forum("FQVX", kFQvx);
        Forum("CLOSED", "closed ◆現在このフォーラムはメンテナンス中です\n");
    }
    int ForumNotifications() const
    {
        return Queued(kNotifyAllChildren, g_nInternalNotification, kNotifyForumData);
    }
    std::string Handle(const char* forum) const
    {
        const CForumData* data = m_app.m_pForumList->Find(forum);
        return data ? std::string(data->m_strID1) + " " + std::string(data->m_strHandle1) : "<none>";
    }
    bool Has(const std::string& name) const { return m_folder.Exists(name); }
    // A new session of the service on the same port, as the second call finds it.
    void RestartHost(const char* record)
    {
        m_record = std::make_unique<CHostRecord>(m_folder.Path(record));
        m_host = std::make_unique<CTavixHost>(m_fixture, CTavixOptions{}, m_record.get());
        const unsigned short port = m_telnet->Port();
        m_telnet.reset();
        m_telnet = std::make_unique<CTelnetHost>(port);
        m_telnet->SetHost(m_host.get());
    }
    void RunRoot(CAutoPilot* root)
    {
        m_doc->StartAutoPilot(root, FALSE);
        Pump([&] { return !m_doc->GetAutoPilot(); }, 40000);
        EXPECT_FALSE(m_doc->GetAutoPilot()) << "the call did not end";
    }
    int Queued(int kind, UINT message, WPARAM wParam) const
    {
        int count = 0;
        for (POSITION pos = m_app.m_Notifications.GetHeadPosition(); pos;) {
            auto* record = static_cast<CNotificationRecord*>(m_app.m_Notifications.GetNext(pos));
            if (record->m_nKind == kind && record->m_nMessage == message && record->m_wParam == wParam)
                ++count;
        }
        return count;
    }
};

// The list: numbered lines only, the other user's forums not, names that cannot be folders not;
// the list the caller gave is emptied first.
TEST_F(InitialWalkTest, CollectsTheNumberedForumsThatCanBeFolders)
{
    Fixture("myforum.txt", "QVX00001 PCTALK パソコン談話室\n"
                           "QVX00001 |－－ 参加フォーラム －－\n"
                           "QVX00001 ../EVIL 外へ\n"
                           "QVX00002 OTHER 別のID\n"
                           "QVX00001 |  3  short\n"
                           "QVX00001 A/B 区切り\n"
                           "QVX00001 FQVX キュー\n");
    StartHost();
    CStringList forums;
    Fill(forums, {"STALE"});

    const auto results = Run("QVX00001", {[&] { return new CInitialWalkAP(&forums); }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin(), "host: MYFORUM\n");
    EXPECT_EQ(Items(forums), (std::vector<std::string>{"PCTALK", "FQVX"}));
}

// A forum that cannot be entered is passed over, a name that cannot be a folder is neither
// entered nor given a folder or a record; the others are registered with the logged-in ID and
// their lists read as asked; the forum selector is told after each forum walked.
TEST_F(InitialWalkTest, SecondWalkEntersAndRegistersTheChosenForums)
{
    Forums();
    StartHost();
    CStringList chosen;
    Fill(chosen, {"CLOSED", "PCTALK", "../EVIL", "", "FQVX"});

    const auto results =
        Run("QVX00001", {[&] { return new CInitialWalk2AP(&chosen, TRUE, TRUE, FALSE); }}, 60000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    const std::string forum =
        "host: SET PAGE OFF\nhost: OPT\nhost: 3\nhost: \nhost: E\nhost: MES\nhost: LIB\n";
    EXPECT_EQ(CommandsAfterLogin(),
              "host: GO CLOSED\nhost: GO PCTALK\nhost: SEND OFF\n" + forum + "host: GO FQVX\n" + forum);
    EXPECT_EQ(Handle("PCTALK"), "QVX00001 デモ太郎");
    EXPECT_EQ(Handle("FQVX"), "QVX00001 キュー");
    EXPECT_EQ(Handle("CLOSED"), "<none>");
    EXPECT_EQ(m_app.m_pForumList->GetCount(), 2);
    EXPECT_TRUE(Has("PCTALK/ROOMLIST.DAT") && Has("PCTALK/LIBLIST.DAT") && Has("FQVX/ROOMLIST.DAT"));
    EXPECT_FALSE(Has("FQVX/LIBLIST.DAT")) << "the forum has no library";
    EXPECT_TRUE(Has("CLOSED")) << "the folder is made before the entry";
    EXPECT_FALSE(Has("../EVIL") || Has("EVIL"));
    EXPECT_EQ(ForumNotifications(), 2);
}

TEST_F(InitialWalkTest, SecondWalkReadsOnlyTheListsAskedFor)
{
    Forums();
    StartHost();
    struct Row {
        BOOL rooms, libraries;
        bool mes, lib;
    } rows[] = {{FALSE, FALSE, false, false}, {TRUE, FALSE, true, false}, {FALSE, TRUE, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.rooms << row.libraries);
        m_doc.reset();
        m_doc = std::make_unique<CTerminalDoc>();
        ASSERT_TRUE(m_doc->OnNewDocument());
        std::filesystem::remove(m_folder.Path("record.txt"));
        m_record = std::make_unique<CHostRecord>(m_folder.Path("record.txt"));
        m_host = std::make_unique<CTavixHost>(m_fixture, CTavixOptions{}, m_record.get());
        const unsigned short port = m_telnet->Port();
        m_telnet.reset();
        m_telnet = std::make_unique<CTelnetHost>(port);
        m_telnet->SetHost(m_host.get());
        CStringList chosen;
        Fill(chosen, {"PCTALK"});

        const auto results =
            Run("QVX00001", {[&] { return new CInitialWalk2AP(&chosen, row.rooms, row.libraries, TRUE); }},
                60000);

        ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
        const std::string commands = CommandsAfterLogin();
        EXPECT_EQ(commands.find("host: MES\n") != std::string::npos, row.mes) << commands;
        EXPECT_EQ(commands.find("host: LIB\n") != std::string::npos, row.lib) << commands;
        EXPECT_NE(commands.find("host: BBS\n"), std::string::npos) << "the theme list is asked for";
        EXPECT_EQ(Handle("PCTALK"), "QVX00001 デモ太郎");
    }
}

// The first start in process: the first call logs in, collects, logs off and queues command 104;
// its dialog offers the new forums and the user picks one without library lists; the second call
// logs in again, registers that forum, reads its room list, logs off and asks for the save.
TEST_F(InitialWalkTest, BothCallsWithTheChoiceBetween)
{
    Forums();
    Forum("REG", "member QVX00001 登録済み\nscreen\n|＜ＲＥＧ＞\n");
    Fixture("myforum.txt", "QVX00001 PCTALK パソコン談話室\nQVX00001 REG 登録済み\n"
                           "QVX00001 ../EVIL 外へ\nQVX00001 FQVX キュー\n");
    auto* registered = new CForumData;
    registered->m_strName = "REG";
    registered->m_strID1 = "QVX00001";
    ASSERT_TRUE(m_app.m_pForumList->AddSorted(registered));
    StartHost();
    CStringList forums, chosen;

    RunRoot(new CInitialCallAP("QVX00001", 0, &forums));

    EXPECT_EQ(Items(forums), (std::vector<std::string>{"PCTALK", "REG", "FQVX"}));
    const std::string first = CommandsAfterLogin();
    EXPECT_NE(first.find("host: MYFORUM\nhost: BYE\n"), std::string::npos) << first;
    EXPECT_EQ(Queued(kNotifyMainFrame, WM_COMMAND, IDM_INITIAL_WALK_CHOOSE), 1);
    EXPECT_FALSE(m_app.m_bDeferredSave);

    std::vector<std::string> offered;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CInitialWalk2Dlg::IDD, [&](HWND dialog) {
        const int count = int(SendDlgItemMessage(dialog, 384, LB_GETCOUNT, 0, 0));
        for (int line = 0; line < count; ++line) {
            char buffer[64] = {};
            SendDlgItemMessage(dialog, 384, LB_GETTEXT, WPARAM(line), LPARAM(buffer));
            offered.emplace_back(buffer);
        }
        HWND list = GetDlgItem(dialog, 384);
        const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        Click(list, POINT{8, 2 + height + height / 2});
        Click(dialog, 383);
        Click(dialog, IDOK);
    });
    CInitialWalk2Dlg dialog;
    dialog.SetForums(&forums, &chosen);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(offered, (std::vector<std::string>{"PCTALK", "FQVX"}));
    ASSERT_EQ(Items(chosen), std::vector<std::string>{"FQVX"});

    RestartHost("record2.txt");
    RunRoot(new CInitialCall2AP("QVX00001", 0, &chosen, dialog.m_bRoomLists, dialog.m_bLibraryLists,
                                dialog.m_bBBSThemes));

    const std::string second = WithoutCR(m_folder.Read("record2.txt"));
    const std::string walked = second.substr(second.find("host: (password)\n") + 17);
    EXPECT_NE(walked.find("host: GO FQVX\n"), std::string::npos) << walked;
    EXPECT_NE(walked.find("host: MES\nhost: BBS\n"), std::string::npos) << "the theme list last" << walked;
    EXPECT_EQ(walked.find("host: LIB\n"), std::string::npos) << walked;
    EXPECT_EQ(walked.find("PCTALK"), std::string::npos) << walked;
    EXPECT_EQ(Handle("FQVX"), "QVX00001 キュー");
    EXPECT_EQ(Handle("PCTALK"), "<none>");
    EXPECT_TRUE(Has("FQVX/ROOMLIST.DAT"));
    EXPECT_FALSE(Has("FQVX/LIBLIST.DAT"));
    EXPECT_TRUE(m_app.m_bDeferredSave);
    // What the deferred save writes, read back.
    ASSERT_TRUE(m_app.m_pForumList->Save());
    CForumList stored;
    ASSERT_TRUE(stored.Load());
    std::vector<std::string> names;
    for (POSITION pos = stored.GetHeadPosition(); pos;) {
        const auto* data = static_cast<const CForumData*>(stored.GetNext(pos));
        names.push_back(std::string(data->m_strName) + " " + std::string(data->m_strID1) + " " +
                        std::string(data->m_strHandle1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"FQVX QVX00001 キュー", "REG QVX00001 "}));
}

} // namespace

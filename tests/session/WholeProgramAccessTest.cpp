// The whole program's automatic access over every area: quilvex /AQ against the every-area
// fixture works each area under the first ID, logs the second in after "LOG" for its mail, and
// leaves every area's files; the host's record holds each area's commands in the run's order and
// every text sent byte for byte.
#include "app/QuilvexApp.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "platform/base/CFile.h"
#include "store/BillList.h"
#include "tests/e2e/run/EveryAreaRun.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/RecordText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The text's lines as the host records them typed, each "host: " + line.
std::string Typed(const std::string& text)
{
    // Cuts the text at each CR LF. A last line without one is still taken, as substr with npos
    // runs to the end, and a CR LF at the very end adds no empty line. "a\r\n\r\nb" gives "host:
    // a\nhost: \nhost: b\n", and an empty text gives nothing.
    std::string lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines += "host: " + text.substr(at, end - at) + "\n";
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// Takes three bytes at a time as one 24-bit number and writes it as four digits of six bits. The
// result has no line breaks, so the check of the MIME mail needs an attachment whose encoded form
// fits on one line.
std::string Base64(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        unsigned value = 0;
        // Bytes past the end count as zero bits. For the single byte "M" (0x4D) the value is
        // 0x4D0000.
        for (size_t i = 0; i < 3; ++i)
            value = value << 8 | (i < n ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // n bytes fill n + 1 digits and the rest is padding: "M" gives the digits 19 and 16, then
        // two signs, "TQ==".
        for (size_t i = 0; i < 4; ++i)
            out += i <= n ? digits[value >> (18 - 6 * i) & 63] : '=';
    }
    return out;
}

std::string FixtureFile(const std::string& name)
{
    // Opened as binary so that the bytes stay comparable with a downloaded file. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(SourceRoot() + "/hostsim/fixtures/everyarea/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WholeProgramAccessTest : public ::testing::Test {
protected:
    // A file the run did not leave counts as empty text, so a search in it fails with its own
    // message and the loop over the landed files goes on to the next one.
    std::string Data(const std::string& name)
    {
        const std::string path = "data/" + name;
        return m_run.Folder().Exists(path) ? m_run.Folder().Read(path) : "";
    }
    // Gives the work an application object of this process whose data folder is the run's, and
    // makes that folder current because the lists are loaded from the current folder. An ASSERT
    // that fails in the work returns from the lambda alone, so the old folder is set back and the
    // test goes on after the call.
    template <class Work> void InDataFolder(Work&& work)
    {
        CQuilvexApp app;
        app.m_strDataFolder = m_run.DataFolder().c_str();
        const CString before = GetCurrentDirectoryString();
        SetCurrentDirectory(app.m_strDataFolder);
        work(app);
        SetCurrentDirectory(before);
    }
    std::vector<std::string> MailOut()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_run.MailOutFolder()))
            names.push_back(entry.path().filename().string());
        // A directory is iterated in no promised order. The test picks the mails by index, so the
        // file names have to sort in the order it expects: text, MIME, binary, then the second
        // ID's mail.
        std::sort(names.begin(), names.end());
        std::vector<std::string> mails;
        for (const std::string& name : names)
            mails.push_back(m_run.Folder().Read("mail-out/" + name));
        return mails;
    }

    // Made anew with the fixture for each test; the helpers above read what its access left
    // behind.
    CEveryAreaRun m_run;
};

} // namespace

TEST_F(WholeProgramAccessTest, OneAccessWorksEveryArea)
{
    // Both steps are ASSERTs, since without a prepared fixture and a finished access the checks
    // below would only report follow-up failures.
    ASSERT_TRUE(m_run.Prepare()) << m_run.Failure();

    ASSERT_EQ(m_run.RunAccess(), 0) << m_run.Output();

    EXPECT_EQ(ErrorLogMessages(Data("ERRORLOG.TXT")), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    // Asked of the run rather than written here, because this key is also the name of the capture
    // file checked further down.
    const std::string theme = m_run.BBSTheme();
    InDataFolder([&](CQuilvexApp&) {
        CToDoList left;
        left.Load();
        EXPECT_EQ(left.GetCount(), 0) << "every reservation was carried out";
        CWalkList walk;
        walk.LoadSave(FALSE);
        // One entry for each walked room, library, board, theme, group and clip. An entry that
        // still holds the NeverWalked time was kept in the list but not worked.
        for (const auto& [area, key] : std::vector<std::pair<const char*, std::string>>{
                 {"FEVERY", "ROOM01"}, {"FEVERY", "L01"}, {"FEVERY", "ANN"}, {"FEVERY", "BUL"},
                 {"BBS", theme}, {"KIOSA", "GRP1"}, {"CLIP", "CLIP0000"}}) {
            const CForumWalkData* forum = walk.FindForum(area);
            const CRoomWalkData* entry = forum ? forum->Find(key.c_str()) : nullptr;
            // Has to be an ASSERT: the next line reads through the pointer, which is null when the
            // area or the key is not in the list.
            ASSERT_NE(entry, nullptr) << area << " " << key;
            EXPECT_NE(entry->m_LastWalkTime, CRoomWalkData::NeverWalked()) << area << " " << key;
        }
    });

    // Each area's key commands in the run list's order, the second ID after its own log-in.
    const std::string record = WithoutCR(m_run.Record());
    // The entries that end in \n name whole lines; those without it, such as "board: BBS ", give
    // just the start of a line whose rest is left open.
    EXPECT_TRUE(InOrder(record, {"host: QVX00001\n", "host: GO NEW\n", "host: BBS\n", "board: BBS ",
                                 "board: BBS ", "host: MAIL\n", "host: REA TXT00001\n",
                                 "host: DOW MIM00001 PROT:BPL\n", "host: DOWN BIN00001 PROT:BPL\n", "host: COM\n",
                                 "host: UPL TYPE:MIM PROT:BPL\n", "host: UPL TYPE:BIN PROT:BPL\n", "host: GO BILL\n",
                                 "host: GO CLIP\n", "clip: QVX00001 経済 read 2\n", "host: GO FEVERY\n",
                                 "host: ANN\n", "host: BUL\n", "board: FEVERY posted 2 key=ソフト",
                                 "board: FEVERY read 1\n", "host: LIB\n", "host: DOW 3 PROT:BPL\n", "host: LX 02\n",
                                 "upload: FEVERY L2 MYTOOL.LZH 3000\n", "host: MRE ROOM:1\n", "host: 02\n",
                                 "host: COM\n", "host: SMCHK QVX00002\n", "mail: smchk QVX00002\n", "host: LOG\n",
                                 "host: QVX00002\n", "host: MAIL\n", "host: REA TXT00002\n", "host: COM\n",
                                 "host: BBS\n", "host: REA\n", "host: GO KIOSA\n", "host: GRP1\n", "host: COM\n",
                                 "host: MRE\n", "host: GO PROFILE\n", "host: QVX00001\n", "host: /POST\n",
                                 "host: BYE\n"}))
        << record;
    EXPECT_EQ(CountOf(record, "host: GO FEVERY\n"), 1u) << "the forum's items in one visit";
    // What was typed as a secret must not appear in the record in clear.
    for (const char* secret : {"every111", "every222", "grp14417"})
        EXPECT_EQ(record.find(secret), std::string::npos) << secret;

    // Every text sent, as it was written.
    using Run = CEveryAreaRun;
    // The command before the text, the text and the command that ends it are searched as one
    // string, so a line that is lost, added or changed between them makes the search fail.
    EXPECT_NE(record.find("host: 02\nhost: COM\n" + Typed(m_run.Text(Run::kRoomPost)) + "host: /POST\n"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("host: COM\n" + Typed(m_run.Text(Run::kBoardPost)) + "host: /E\n"), std::string::npos);
    EXPECT_NE(record.find("host: COM\n" + Typed(m_run.Text(Run::kBBSPost)) + "host: /E\n"), std::string::npos);
    EXPECT_NE(record.find("host: COM\n" + Typed(m_run.Text(Run::kKiosaPost)) + "host: /POST\n"), std::string::npos);
    EXPECT_NE(record.find("host: 2\n" + Typed(m_run.Text(Run::kProfile)) + "host: /POST\n"), std::string::npos);
    const std::vector<std::string> mails = MailOut();
    ASSERT_EQ(mails.size(), 4u);
    // The two text mails are compared with bare \n line ends, while the binary mail below must
    // match with its CR bytes kept.
    EXPECT_EQ(mails[0], WithoutCR(m_run.Text(Run::kTextMail)));
    EXPECT_NE(mails[1].find("Content-Type: multipart/mixed"), std::string::npos) << mails[1];
    EXPECT_NE(mails[1].find("\r\n\r\nMIME body text\r\n"), std::string::npos) << mails[1];
    // The encoded file has to stand between the blank line that ends the part's headers and the
    // "--" of the next boundary.
    EXPECT_NE(mails[1].find("\r\n\r\n" + Base64(m_run.Text(Run::kMimeFile)) + "\r\n--"), std::string::npos)
        << mails[1];
    EXPECT_EQ(mails[2], m_run.Text(Run::kBinaryMail));
    EXPECT_EQ(mails[3], WithoutCR(m_run.Text(Run::kOtherIDMail)));
    EXPECT_EQ(m_run.Folder().Read("uploads/MYTOOL.LZH"), m_run.Text(Run::kUpload));

    // Each area's captures and files.
    struct Landed {
        // Relative to the data folder, as Data takes it.
        std::string file;
        // Pieces of text that must each occur somewhere in the file; neither their order nor what
        // lies between them is checked.
        std::vector<std::string> holds;
    } landed[] = {
        {"FEVERY/ROOM01.ME$", {"二番目の本文", "三番目の本文"}},
        {"FEVERY/L01.NE$", {"TOOL.LZH"}},
        {"FEVERY/ANN.NE$", {"年始の本文", "二月の本文"}},
        {"FEVERY/BUL.NE$", {"売りますの本文", "新しい本文"}},
        {"BBS/" + m_run.BBSTheme() + ".NE$", {"大物", "大漁でした"}},
        {"KIOSA/GRP1.ME$", {"キオサの本文二"}},
        {"MAIL/QVX00001.NE$", {"明日は十時から。", "A MIME mail with an attachment.", "/)$RBM(", "/)$SM("}},
        {"MAIL/QVX00002.NE$", {"二番目の利用者へのメール。", "/)$SM("}},
        {"BILL/BILL.NE$", {"ご利用状況"}},
        {"PROFILE/PROFILE.NE$", {"一番目の利用者です"}},
        {"NEW/NEW.NE$", {"一月五日の朝に保守を行います。"}},
        {"CLIP/CLIP0000.NE$", {"経済の記事一", "経済の記事二"}},
    };
    for (const Landed& file : landed) {
        const std::string text = WithoutCR(Data(file.file));
        for (const std::string& line : file.holds)
            EXPECT_NE(text.find(line), std::string::npos) << file.file << ": " << line << "\n" << text;
    }
    // Compared whole with the host's own copies, so a single byte damaged in the transfer shows
    // up.
    EXPECT_EQ(Data("DOWNLOAD/TOOL.LZH"), FixtureFile("forums/files/tool.lzh"));
    EXPECT_EQ(Data("DOWNLOAD/REPORT.BIN"), FixtureFile("mail/QVX00001/report.bin"));
    // The statement of this month was taken.
    InDataFolder([](CQuilvexApp&) {
        CBillList bills;
        bills.LoadSave(FALSE);
        const CBillData* bill = bills.FindOrAdd("QVX00001", FALSE);
        // The lambda reads the entry next, so a null here has to end it.
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->m_nValid, 1);
        EXPECT_EQ(bill->m_lCount, 1234);
    });
    // The home party is registered for the windows, though no access works home parties.
    EXPECT_TRUE(std::filesystem::is_directory(m_run.DataFolder() + "/HP"));
    EXPECT_FALSE(Data("HPDB.DAT").empty());
}

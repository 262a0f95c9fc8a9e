/*
 * Sets up a scratch folder, a simulated host and reservations, then runs the built program once
 * for an automatic access that the tests compare with what was reserved. Control runs in a fixed
 * order: the dated fixture must lie there before the host starts on it, the host's port goes to
 * qvxprep, and the data folder that qvxprep fills takes the lists, the texts and last the
 * reservations. Those steps hand each other values through members: the board's day, the BBS
 * theme's log file name, and the texts with their paths. A step that fails leaves its reason in
 * m_failure. RunAccess comes after a successful Prepare, and the record and the opened addresses
 * are read back once it has returned.
 */
#include "tests/e2e/run/EveryAreaRun.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/UploadText.h"
#include "autopilot/WalkList.h"
#include "core/Conversions.h"
#include "mail/MailDB.h"
#include "platform/base/CFile.h"
#include "platform/base/CTime.h"
#include "platform/base/CodePage.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

constexpr long kAccessMs = 120000;
const char kFirstPassword[] = "every111";
const char kSecondPassword[] = "every222";
const char kKiosaPassword[] = "grp14417";
const char kHandle[] = "デモ太郎";
// A tab stands before each level, so this names 釣り under 趣味; it must agree with the two
// directories that WriteLists puts into the BBS tree.
const char kTheme[] = "\t趣味\t釣り";

// Counts bytes, not characters: a Japanese character of the program's code page takes two, so its
// bytes match its screen columns. Text longer than the column would be cut to it.
std::string Padded(std::string text, size_t column)
{
    text.resize(column, ' ');
    return text;
}

// Appends program code-page lines to a fixture file, which holds UTF-8.
bool AppendLine(const std::string& path, const std::string& cp932)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << Cp932ToUtf8(cp932) << "\n";
    return bool(out);
}

// The application object over the data folder, the folder current, for the program's lists.
template <class Work> void InDataFolder(const std::string& folder, Work&& work)
{
    // The work may use relative names such as "BBS", because the data folder is current while it
    // runs. Work that returns early, as in WriteOutgoing when no name is free, still comes back
    // here and the earlier folder is restored.
    CQuilvexApp app;
    app.m_strDataFolder = folder.c_str();
    const CString before = GetCurrentDirectoryString();
    SetCurrentDirectory(app.m_strDataFolder);
    work(app);
    SetCurrentDirectory(before);
}

// The sub-area goes into both the second key and the sub-area field; a caller that needs them to
// differ changes the key afterwards. Parameters 2 to 4 are left to the caller. The item is
// allocated here and handed on to the reservation list in Reserve.
CToDoItem* Item(const char* id, const char* area, const char* subArea, int op, const std::string& param1 = "",
                const std::string& param2 = "")
{
    auto* item = new CToDoItem;
    item->m_strUserID = id;
    item->m_strArea = area;
    item->m_strSecondKey = subArea;
    item->m_strSubArea = subArea;
    item->m_nOpCode = op;
    item->m_strParam[0] = param1.c_str();
    item->m_strParam[1] = param2.c_str();
    return item;
}

} // namespace

CEveryAreaRun::CEveryAreaRun() = default;
CEveryAreaRun::~CEveryAreaRun() = default;

bool CEveryAreaRun::Prepare()
{
    for (const char* folder : {"runtime", "uploads", "mail-out", "bin"})
        m_folder.MakeFolder(folder);
    // The XDG rules ask for a runtime folder that its owner alone can enter, and Qt checks this.
    chmod(m_folder.Path("runtime").c_str(), 0700);
    // Stands in for the desktop's opener: each call appends its arguments, joined by spaces, as
    // one line that Opened reads back. It needs the execute permission set below to be found
    // through PATH.
    m_folder.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_folder.Path("opened.txt") + "'\n");
    chmod(m_folder.Path("bin/xdg-open").c_str(), 0755);
    // Only these three end the preparation at once, as nothing can be built without them. The
    // steps after them run on past a failure, so a later message replaces an earlier one and
    // m_failure is tested at the end.
    if (!CopyFixture() || !StartHost() || !PrepareFolder())
        return false;
    WriteLists();
    WriteOutgoing();
    Reserve();
    return m_failure.empty();
}

// The repository's fixture, with the lines that must name days relative to today: the board's
// posting of three days ago (the board read asks for its day) and the bill's heading naming this
// month (the statement is taken only for the current month).
bool CEveryAreaRun::CopyFixture()
{
    // With an error code given, a failed copy is reported through m_failure instead of being
    // thrown.
    std::error_code error;
    std::filesystem::copy(SourceRoot() + "/hostsim/fixtures/everyarea", m_folder.Path("fixture"),
                          std::filesystem::copy_options::recursive, error);
    if (error) {
        m_failure = "cannot copy the every-area fixture: " + error.message();
        return false;
    }
    const CTime now = CTime::GetCurrentTime();
    const std::string recent = FormatDateSlashed(now - CTimeSpan(3 * 24 * 60 * 60)).GetString();
    // Takes off a two-digit year and its slash: 25/03/09 gives 03/09, the day that the reserved
    // board read asks for.
    m_boardMonthDay = recent.substr(3);
    char month[16];
    std::snprintf(month, sizeof month, "%02d年%02d月", now.GetYear() % 100, now.GetMonth());
    // The columns start at bytes 0, 30, 48 and 66. 利用年月 takes 8 bytes and gets 22 spaces, and this
    // month ends up in the last column; the two before it hold only filler.
    const std::string heading = Padded(Padded(Padded("利用年月", 30) + "xx年xx月", 48) + "yy年yy月", 66) + month;
    // The line starting with "|" is the text of the posting line just before it, so these two must
    // stay in this order. The first line that cannot be written stops the rest.
    if (!AppendLine(m_folder.Path("fixture/forums/FEVERY.txt"), "posting 1 QVX00002 " + recent + " 売ります") ||
        !AppendLine(m_folder.Path("fixture/forums/FEVERY.txt"), "|売りますの本文") ||
        !AppendLine(m_folder.Path("fixture/bills/QVX00001.txt"), heading)) {
        m_failure = "cannot complete the fixture's dated lines";
        return false;
    }
    return true;
}

bool CEveryAreaRun::StartHost()
{
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The program is
    // held in a member because it must still answer during RunAccess.
    m_host = std::make_unique<CChildProgram>(
        BuildFolder() + "/../hostsim/tavixsim",
        std::vector<std::string>{"--fixture", m_folder.Path("fixture"), "--port", "0", "--record",
                                 m_folder.Path("record.txt"), "--uploads", UploadsFolder(), "--mail-out",
                                 MailOutFolder()});
    const std::string output = m_host->ReadUntil("\n");
    // For "port 40123\n" the blank is at 4 and the line end at 10, so the 5 characters from 5 on
    // are the port. The test for the leading "port " also makes sure that a blank was found.
    const size_t blank = output.find(' '), end = output.find('\n');
    if (output.rfind("port ", 0) != 0 || end == std::string::npos) {
        m_failure = "tavixsim did not start: " + m_host->Output();
        return false;
    }
    m_port = output.substr(blank + 1, end - blank - 1);
    return true;
}

bool CEveryAreaRun::PrepareFolder()
{
    // Needs the port from StartHost. The handle is converted because the argument is passed as
    // UTF-8, while the literals here are in the program's code page.
    CChildProgram prepare(BuildFolder() + "/../hostsim/qvxprep",
                          {"--folder", DataFolder(), "--port", m_port, "--user", kFirstID, "--password",
                           kFirstPassword, "--user2", kSecondID, "--password2", kSecondPassword, "--forum",
                           Cp932ToUtf8(std::string(kForum) + ":" + kHandle)});
    if (prepare.Wait(10000) != 0) {
        m_failure = "qvxprep failed: " + prepare.Output();
        return false;
    }
    return true;
}

// The areas' own lists: both IDs receive every kind of mail and the first checks the second's, the
// BBS tree and the clipping holder as an earlier access would have kept them, the group forum with
// its password, one home party.
void CEveryAreaRun::WriteLists()
{
    InDataFolder(DataFolder(), [&](CQuilvexApp&) {
        CMailList mail;
        // FALSE loads and TRUE saves. The loop below relies on the loaded list already holding a
        // record for both IDs.
        mail.LoadSave(FALSE);
        for (const char* id : {kFirstID, kSecondID}) {
            CMailData* record = mail.Find(id);
            record->m_wReceiveKinds = kReceiveText | kReceiveBinary | kReceiveNaplps;
            record->m_nUnconfirmedSent = 0;
        }
        // The first ID asks after the second's mail, which waits: the second still logs in.
        mail.Find(kFirstID)->m_SmchkIDs.AddTail(kSecondID);
        if (!mail.LoadSave(TRUE))
            m_failure = "cannot keep MAILDB.DAT";

        // These are relative to the data folder. The result is not looked at, since a folder that
        // exists already serves as well.
        for (const char* folder : {"BBS", "CLIP", "KIOSA", "HP", "UPLOAD", "DOWNLOAD"})
            CreateDirectory(folder, nullptr);
        CBBSList bbs;
        // A directory is named by its path and holds numbered lines: the top one, with an empty
        // path, lists 趣味, and "\t趣味" lists 釣り, which together give the path in kTheme.
        auto* top = new CBBSDir("");
        top->AddTail("1\tご利用方法");
        top->AddTail("2\t趣味");
        auto* hobby = new CBBSDir("\t趣味");
        hobby->AddTail("1\t釣り");
        bbs.m_DirList.AddReplace(top);
        bbs.m_DirList.AddReplace(hobby);
        bbs.SyncWithFolder();
        bbs.LoadSave(TRUE);
        // The log file name is the key under which Reserve names this theme, in the walk list and
        // in the reservations, so it has to be known before Reserve runs.
        const CBBSData* theme = bbs.FindByTitle(kTheme);
        if (theme)
            m_bbsTheme = theme->m_strLogFileName.GetString();
        else
            m_failure = "the BBS theme was not kept";

        CClipList clip;
        clip.Add(new CClipData(kFirstID, "経済"));
        clip.LoadSave(TRUE);

        CKiosaList kiosas;
        kiosas.Load();
        auto* kiosa = new CKiosaData;
        kiosa->m_strName = kKiosa;
        kiosa->m_strID1 = kSecondID;
        kiosa->m_strHandle1 = "はなこ";
        kiosa->m_strPassword = kKiosaPassword;
        if (!kiosas.AddSorted(kiosa) || !kiosas.Save())
            m_failure = "cannot keep KIOSADB.DAT";

        CHPList homeParties;
        homeParties.Load();
        auto* party = new CHPData;
        party->m_strKey = kHomeParty;
        party->m_strDescription = "山の家";
        party->m_strID1 = kFirstID;
        party->m_strHandle1 = "たろう";
        // A party that the list refuses is still owned here, hence the delete.
        if (!homeParties.AddSorted(party)) {
            delete party;
            m_failure = "cannot register the home party";
        }
        homeParties.Save();
    });
}

// The texts to send, each where the program's editor keeps them (UPLOAD\yymmddNN.STX), and the
// files to attach and upload beside them.
void CEveryAreaRun::WriteOutgoing()
{
    m_sent[kRoomPost] = "SUB:投稿の題\r\n投稿の本文です。\r\n";
    m_sent[kBoardPost] = "新しい件\r\n新しい本文\r\n";
    m_sent[kBBSPost] = "釣果報告\r\n大漁でした\r\n";
    m_sent[kKiosaPost] = "SUB:こんにちは\r\nキオサへの書き込みです\r\n";
    m_sent[kProfile] = "はじめまして\r\nよろしく\r\n";
    m_sent[kTextMail] = "TO: QVX00002\r\nSUB: 会議の件\r\n十時に集合です\r\n";
    m_sent[kMimeText] = "TO: QVX00002\r\nSUB:attached\r\nMIME body text\r\n";
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end: 3 bytes, 16 of text, 2 high bytes and the line end make 23. The binary mail below is
    // counted the same way to 18.
    m_sent[kMimeFile] = std::string("\x00\x01\x02 attached bytes \xff\xfe\r\n", 23);
    m_sent[kBinaryMail] = std::string("\x00\x01\xff binary mail\r\n\x1a", 18);
    m_sent[kOtherIDMail] = "TO: QVX00001\r\nSUB: 返信\r\n了解しました\r\n";
    // As 13 is odd, each run of 256 bytes holds every byte value once: 19 gives 247, and 20 gives
    // 260, which wraps to 4. The upload thus carries zeros, control bytes and line ends.
    for (int i = 0; i < 3000; ++i)
        m_sent[kUpload] += char(i * 13 % 256);
    m_sent[kUploadName] = "MYTOOL.LZH";
    InDataFolder(DataFolder(), [&](CQuilvexApp&) {
        // Only the texts get names from the program. Each file is created before the next name is
        // asked for, so that a name in use can be seen as taken. The UPLOAD folder comes from
        // WriteLists.
        for (Sent text : {kRoomPost, kBoardPost, kBBSPost, kKiosaPost, kProfile, kTextMail, kMimeText, kOtherIDMail}) {
            m_paths[text] = MakeUploadTextPath().GetString();
            if (m_paths[text].empty()) {
                m_failure = "no upload text name is free";
                return;
            }
            // Binary mode keeps the line ends as given, so the file equals m_sent byte for byte.
            // The flush brings out a write error that would otherwise stay hidden in the buffer.
            std::ofstream out(m_paths[text], std::ios::binary);
            out << m_sent[text];
            if (!out.flush())
                m_failure = "cannot write " + m_paths[text];
        }
    });
    m_paths[kMimeFile] = DataFolder() + "/UPLOAD/ATTACH.BIN";
    m_paths[kBinaryMail] = DataFolder() + "/UPLOAD/REPORT.BIN";
    m_paths[kUpload] = DataFolder() + "/UPLOAD/MYTOOL.LZH";
    // The folder object takes names relative to its root, where "data" is what DataFolder returns;
    // so these are the very files that m_paths names.
    for (Sent file : {kMimeFile, kBinaryMail, kUpload})
        m_folder.Write("data/UPLOAD/" + std::filesystem::path(m_paths[file]).filename().string(), m_sent[file]);
    m_folder.Write("data/UPLOAD/MYTOOL.TXT", "アップロードの説明\r\n");
}

// The walk entries due now and the reservations, through the program's lists.
void CEveryAreaRun::Reserve()
{
    InDataFolder(DataFolder(), [&](CQuilvexApp&) {
        CWalkList walk;
        walk.LoadSave(FALSE);
        const struct {
            const char* area;
            std::string key;
            WORD mode;
        } due[] = {{kForum, "ROOM01", kWalkContents}, {kForum, "L01", kWalkTitles}, {kForum, "ANN", kWalkContents},
                   {kForum, "BUL", kWalkTitles},      {"BBS", m_bbsTheme, kWalkTitles}, {"KIOSA", kKiosa, kWalkContents},
                   {"CLIP", kHolder, kWalkContents}};
        for (const auto& entry : due) {
            CRoomWalkData* room = walk.FindOrAddRoom(entry.area, entry.key.c_str());
            room->m_wWalkMode = entry.mode;
            // An interval of 0 makes the entry due on this access.
            room->m_nInterval = 0;
        }
        if (!walk.LoadSave(TRUE))
            m_failure = "cannot keep the walk list";

        CToDoList list;
        // The list sorts an item in as it takes it, so an item's fields are all set before it is
        // added.
        auto add = [&](CToDoItem* item) { list.AddSorted(item); };
        // Parameter 4 carries the path of the text to send, not the text itself.
        auto withText = [&](CToDoItem* item, Sent text) {
            item->m_strParam[4] = m_paths[text].c_str();
            add(item);
        };
        const std::string downloaded = DataFolder() + "/DOWNLOAD/TOOL.LZH";
        withText(Item(kFirstID, kForum, "ROOM02", kToDoPost), kRoomPost);
        add(Item(kFirstID, kForum, "L01", kToDoDownload, "3", downloaded));
        // Added without withText, since its parameter 4 is the description file rather than one of
        // the texts in m_paths. Parameter 1 is the local file and parameter 0 the name it is sent
        // under.
        CToDoItem* upload = Item(kFirstID, kForum, "L02", kToDoUpload, m_sent[kUploadName], m_paths[kUpload]);
        upload->m_strParam[2] = "BIN";
        upload->m_strParam[3] = FormatCsvFields5("ツール", "圧縮", "", "", "");
        upload->m_strParam[4] = (DataFolder() + "/UPLOAD/MYTOOL.TXT").c_str();
        add(upload);
        withText(Item(kFirstID, kForum, "BUL", kToDoBoardPost, "新しい件", "ソフト"), kBoardPost);
        CToDoItem* read = Item(kFirstID, kForum, "BUL", kToDoBoardRead, kSecondID, m_boardMonthDay);
        // The title fills 40 bytes and the posting's number follows: 売ります takes 8, then 32 spaces,
        // then "1". Title, day and number match the posting that CopyFixture appends.
        read->m_strParam[2] = (Padded("売ります", 40) + "1").c_str();
        add(read);
        add(Item(kFirstID, "BBS", "", kToDoThemeList));
        withText(Item(kFirstID, "BBS", m_bbsTheme.c_str(), kToDoBoardPost, "釣果報告", ""), kBBSPost);
        add(Item(kFirstID, "CLIP", "", kToDoClipList));
        add(Item(kFirstID, "BILL", kFirstID, kToDoBillRead, "月毎"));
        for (const auto& [op, title] : {std::pair<int, const char*>{kToDoNewsTitles, ""}, {kToDoNewsRead, "保守のお知らせ"}}) {
            // Unlike the other reservations, the news items carry no user ID. The one that fetches
            // the titles has no title of its own; the other names the article to read.
            CToDoItem* news = Item("", "NEW", "NEW", op, title);
            add(news);
        }
        withText(Item(kFirstID, "MAIL", kFirstID, kToDoTextMailSend, "予約テキスト"), kTextMail);
        CToDoItem* mime = Item(kFirstID, "MAIL", kFirstID, kToDoTextMailSend, "予約MIME");
        // The attachment travels in parameter 3 as the word MIME and the quoted path, while the
        // mail's text goes into parameter 4 as for a plain mail.
        mime->m_strParam[3] = ("MIME \"" + m_paths[kMimeFile] + "\"").c_str();
        withText(mime, kMimeText);
        CToDoItem* binary = Item(kFirstID, "MAIL", kFirstID, kToDoBinaryMailSend, "予約バイナリ", kSecondID);
        binary->m_strParam[2] = "報告書";
        binary->m_strParam[3] = m_paths[kBinaryMail].c_str();
        add(binary);
        withText(Item(kSecondID, "MAIL", kSecondID, kToDoTextMailSend, "予約返信"), kOtherIDMail);
        // The second ID's BBS theme listing comes after its mail: "BBS" typed at "MAIL>".
        add(Item(kSecondID, "BBS", m_bbsTheme.c_str(), kToDoBoardTitles));
        withText(Item(kSecondID, "KIOSA", kKiosa, kToDoPost), kKiosaPost);
        CToDoItem* profileRead = Item(kSecondID, "PROFILE", "PROFILE", kToDoProfileRead, kFirstID, "たろう");
        // Item filled the second key with the sub-area; the profile items keep only the sub-area.
        profileRead->m_strSecondKey.Empty();
        add(profileRead);
        CToDoItem* profile = Item(kSecondID, "PROFILE", kSecondID, kToDoProfileRegister);
        profile->m_strSecondKey.Empty();
        withText(profile, kProfile);
        if (!list.Save())
            m_failure = "cannot keep the reservations";
    });
}

int CEveryAreaRun::RunAccess()
{
    CChildProgram quilvex(BuildFolder() + "/../app/quilvex", {"/AQ", DataFolder()}, Environment());
    // The limit is two minutes. The output is fetched after the wait, so it includes what the
    // program printed up to its end.
    const int code = quilvex.Wait(kAccessMs);
    m_output = quilvex.Output();
    return code;
}

std::vector<std::string> CEveryAreaRun::Environment() const
{
    const char* path = std::getenv("PATH");
    // The bin folder comes first, so the recording xdg-open is found before the desktop's own.
    // Without a PATH no colon is added, as an empty entry would mean the current folder.
    return {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + m_folder.Path("runtime"),
            "QUILVEX_PROFILE=" + m_folder.Path("quilvex.ini"),
            "PATH=" + m_folder.Path("bin") + (path ? std::string(":") + path : std::string())};
}

std::string CEveryAreaRun::Opened() const
{
    // No file means that nothing was opened, which gives an empty string rather than a failed
    // read.
    return m_folder.Exists("opened.txt") ? m_folder.Read("opened.txt") : "";
}

std::string CEveryAreaRun::DataFolder() const
{
    return m_folder.Path("data");
}

std::string CEveryAreaRun::Record() const
{
    return m_folder.Exists("record.txt") ? m_folder.Read("record.txt") : "";
}

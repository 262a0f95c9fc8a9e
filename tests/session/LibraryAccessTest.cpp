// Whole automatic accesses that work a forum's libraries: tavixsim plays the forum with --uploads,
// quilvex /AQ carries out a due walk entry and the reservations, and the test reads the host's
// record, the library's capture as the library window takes it in, DATELIST.DAT, the done list, the
// files downloaded and the upload as the host received it.
#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "core/Conversions.h"
#include "platform/base/CodePage.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/LibDoc.h"
#include "store/RecordFields.h"
#include "store/RoomNameList.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"
#include "tests/store/TestStoreLists.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kToolBytes = std::string("LZH\0\x01\x10\x11\x13\x03\x05", 10) + std::string(5000, 'z');

const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ＞\n"
                      "library 1 フリーソフト\n"
                      "data 3 QVX00003 98/03/01 B files/tool.lzh TOOL.LZH\n|圧縮ツールです。\n"
                      "data 5 QVX00002 98/02/27 T files/readme.txt README.TXT\n|説明書\n"
                      "data 7 QVX00002 97/12/31 T files/readme.txt fail-after=1 BROKEN.TXT\n"
                      "data 8 QVX00002 97/11/02 T files/readme.txt name=../../EVIL.TXT EVIL.TXT\n"
                      "library 2 full 満杯\n";

CToDoItem* Item(const char* subArea, int op, const char* param1, const char* param2 = "")
{
    return ReservationItem("PCTALK", subArea, op, param1, param2);
}

class LibraryAccessTest : public SessionTest {
protected:
    LibraryAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/forums");
        m_folder.MakeFolder("fixture/forums/files");
        m_folder.MakeFolder("uploads");
        m_folder.Write("fixture/forums/files/tool.lzh", kToolBytes);
        m_folder.Write("fixture/forums/files/readme.txt", std::string(3000, 'r') + "\r\n");
        m_folder.Write("fixture/forums/PCTALK.txt", Cp932ToUtf8(kForum));
    }
    bool PrepareForum()
    {
        const std::string port = StartTelnetHost({"--uploads", m_folder.Path("uploads")});
        EXPECT_FALSE(port.empty()) << m_host->Output();
        return Prepare({"--port", port, "--forum", Cp932ToUtf8("PCTALK:デモ太郎")});
    }
    // The settings, and the library's walk entry due now.
    void Settings(BOOL scan, UINT gap)
    {
        InDataFolder([&](CQuilvexApp& app) {
            app.LoadSettings();
            app.LibUseSca = scan;
            app.DaysLibGap = gap;
            app.SaveSettings();
            KeepDueWalks({{"PCTALK", "L01", kWalkTitles}});
            CDateList dates;
            dates.LoadSave(FALSE);
            dates.GetRoomDate("PCTALK", "L01")->m_Date = CTime(1998, 1, 10, 0, 0, 0);
            EXPECT_TRUE(dates.LoadSave(TRUE));
        });
    }
    CTime StoredDate(const char* library)
    {
        CTime date;
        InDataFolder([&](CQuilvexApp&) {
            CDateList dates;
            dates.LoadSave(FALSE);
            date = dates.GetRoomDate("PCTALK", library)->m_Date;
        });
        return date;
    }
    bool Done(const char* library)
    {
        bool done = false;
        InDataFolder([&](CQuilvexApp&) {
            CDoneList list;
            EXPECT_TRUE(list.Load());
            done = list.Find(CDoneItem("PCTALK", library)) != nullptr;
        });
        return done;
    }
    bool Walked(const char* library)
    {
        bool walked = false;
        InDataFolder([&](CQuilvexApp&) {
            CWalkList walk;
            walk.LoadSave(FALSE);
            const CForumWalkData* area = walk.FindForum("PCTALK");
            const CRoomWalkData* entry = area ? area->Find(library) : nullptr;
            walked = entry && entry->m_LastWalkTime != CRoomWalkData::NeverWalked();
        });
        return walked;
    }
};

} // namespace

// The due walk entry becomes a scan from the stored date less the gap; the titles land in the
// library's capture, the newest date in DATELIST.DAT, the library in the done list.
TEST_F(LibraryAccessTest, ADueWalkEntryScansTheLibrary)
{
    ASSERT_TRUE(PrepareForum());
    Settings(TRUE, 5);

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO PCTALK\n", "host: LIB\n", "host: 01\n", "host: SCA DATE:980105\n",
                                 "host: \n", "host: E\n", "host: BYE\n"}))
        << record;
    const std::string capture = WithoutCR(Data("PCTALK/L01.NE$"));
    EXPECT_NE(capture.find("/)$TITLE("), std::string::npos);
    EXPECT_NE(capture.find("TOOL.LZH"), std::string::npos) << capture;
    EXPECT_NE(capture.find("README.TXT"), std::string::npos) << capture;
    EXPECT_EQ(capture.find("BROKEN.TXT"), std::string::npos) << "registered before the date";
    EXPECT_EQ(StoredDate("L01"), CTime(1998, 3, 1, 0, 0, 0));
    EXPECT_TRUE(Done("L01"));
    EXPECT_TRUE(Walked("L01"));
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
}

// With LibUseSca off the walk entry searches from the library list; a gap beyond any range starts
// at the first library date, which the search leaves out of its command.
TEST_F(LibraryAccessTest, WithoutTheScanTheWalkEntrySearchesFromTheLibraryList)
{
    ASSERT_TRUE(PrepareForum());
    Settings(FALSE, 0xFFFFFFF0u);

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO PCTALK\n", "host: LIB\n", "host: SEA LIB:01\n", "host: BYE\n"}))
        << record;
    EXPECT_NE(WithoutCR(Data("PCTALK/L01.NE$")).find("BROKEN.TXT"), std::string::npos);
    EXPECT_EQ(StoredDate("L01"), CTime(1998, 3, 1, 0, 0, 0));
    EXPECT_TRUE(Done("L01"));
}

// In the run list's order of codes: descriptions 3,5-7 with 6 missing, an upload that reaches the
// host whole with its history file, a download byte for byte, a failing and a hostile-named one,
// and a full library; the library window then takes in what came.
TEST_F(LibraryAccessTest, DescriptionsDownloadsAndUploadsOfAnAccess)
{
    ASSERT_TRUE(PrepareForum());
    const std::string data = m_folder.Path("data");
    m_folder.Write("send.bin", kToolBytes);
    m_folder.Write("desc.txt", "アップロードの説明\r\n");
    auto upload = [&](const char* library) {
        CToDoItem* item = Item(library, kToDoUpload, "MYTOOL.LZH", m_folder.Path("send.bin").c_str());
        item->m_strParam[2] = "BIN";
        item->m_strParam[3] = FormatCsvFields5("ツール", "圧縮", "", "", "");
        item->m_strParam[4] = m_folder.Path("desc.txt").c_str();
        return item;
    };
    Reserve({Item("L01", kToDoLibraryDescriptions, "3,5-7"),
             Item("L01", kToDoDownload, "3", (data + "/DOWNLOAD/TOOL.LZH").c_str()),
             Item("L01", kToDoDownload, "7", (data + "/DOWNLOAD/BROKEN.TXT").c_str()),
             Item("L01", kToDoDownload, "8", (data + "/DOWNLOAD/EVIL.TXT").c_str()), upload("L01"), upload("L02")});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO PCTALK\n", "host: LIB\n", "host: 01\n", "host: DOW 3 PROT:BPL\n",
                                 "host: E\n", "host: DOW 5 PROT:BPL\n", "host: E\n", "host: DOW 6 PROT:BPL\n",
                                 "host: DOW 7 PROT:BPL\n", "host: E\n", "host: UPL TYPE:BIN PROT:BPL\n",
                                 "host: MYTOOL.LZH\n", "host: ツール\n", "host: 圧縮\n", "host: /POST\n",
                                 "host: DOW 3 PROT:BPL\n", "host: 1\n", "host: DOW 7 PROT:BPL\n", "host: 1\n",
                                 "host: DOW 8 PROT:BPL\n", "host: 1\n", "host: LX 02\n",
                                 "host: UPL TYPE:BIN PROT:BPL\n", "host: BYE\n"}))
        << record;
    EXPECT_TRUE(Data("DOWNLOAD/TOOL.LZH") == kToolBytes);
    EXPECT_EQ(m_folder.Read("uploads/MYTOOL.LZH"), kToolBytes);
    // The hostile name reached no file: neither beside the data folder nor above it.
    EXPECT_FALSE(m_folder.Exists("EVIL.TXT"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_folder.Root()).parent_path() / "EVIL.TXT"));
    EXPECT_FALSE(m_folder.Exists("data/DOWNLOAD/EVIL.TXT"));
    // One history file: the full library's was deleted again.
    const std::set<std::string> histories = m_folder.Names("data/UPLOAD");
    ASSERT_EQ(histories.size(), 1u);
    const std::string history = Data(("UPLOAD/" + *histories.begin()).c_str());
    EXPECT_EQ(histories.begin()->substr(0, 8), std::string(FormatDate6(CTime::GetCurrentTime())) + "00");
    EXPECT_NE(history.find("データ名：MYTOOL.LZH\r\n"), std::string::npos) << history;
    EXPECT_NE(history.find("－アップロード終了－\r\n"), std::string::npos) << history;
    const std::vector<std::string> logged = Logged();
    auto count = [&](const char* text) { return std::count(logged.begin(), logged.end(), std::string(text)); };
    EXPECT_EQ(count("アーティクルが読み取れません。"), 1) << Data("ERRORLOG.TXT");
    EXPECT_EQ(count("ダウンロードに失敗しました。"), 2) << Data("ERRORLOG.TXT");
    EXPECT_EQ(count("アップロードに失敗しました。"), 1) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Reservations(), std::vector<std::string>{}) << "failed or not, every item is done";

    // The library window takes the descriptions in: one entry per number, 3 with its description.
    InDataFolder([&](CQuilvexApp&) {
        CDoneList done;
        done.Load();
        CUnReadList unread;
        CTestStoreLists lists(&unread, nullptr, nullptr, &done, nullptr);
        CLibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument("PCTALK\\L01.LIX"));
        doc.ImportCaptureFile();
        std::vector<int> numbers;
        for (int i = 0; i < doc.GetRecordCount(); ++i)
            numbers.push_back(ReadRecordWord(doc.GetTable().GetAt(i), CLibDoc::kNumberOffset));
        EXPECT_EQ(numbers, (std::vector<int>{3, 5, 7, 8})) << "a download keeps its description too";
        CString text;
        LONG position = 0;
        ASSERT_TRUE(doc.GetTable().BinarySearch(WORD(3), position));
        const std::string shown = doc.GetArticleText(text, nullptr, 0, doc.MapIndex(int(position))).str();
        EXPECT_NE(shown.find("圧縮ツールです。"), std::string::npos) << shown;
    });
}

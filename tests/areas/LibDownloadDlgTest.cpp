// Dialog 148 as a person uses it: the action and file name preset by the target, the controls
// enabled by the action and the texts, the reservation each action makes under the forum's reading
// ID, and the refusals (10039, 10033, 10038) with the dialog staying open.
#include "areas/LibDownloadDlg.h"

#include "autopilot/ToDoItem.h"
#include "core/Conversions.h"
#include "platform/base/CFile.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "store/DateList.h"
#include "store/ForumList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the library download dialog for a room of PCTALK and checks what it presets, enables,
// reserves and refuses. RunDialog queues the handler, sets the target and opens the dialog. The
// handler then acts on the controls named by these IDs, and an accepted OK leaves one item in the
// keeping subclass. The numbers and title line in the target decide the first action and the
// proposed path, while the date list and the app's settings decide the date and the kind of title
// reading. Two tests need no window: they ask for the proposed name and the default date directly.
constexpr int kDate = 285;
constexpr int kTitles = 242;
constexpr int kDescriptions = 243;
constexpr int kDownload = 280;
constexpr int kNumbers = 244;
constexpr int kPathLabel = 335;
constexpr int kPath = 102;
constexpr int kBrowse = 215;

// A title line as the library window passes it. The file name follows 39 bytes of number, ID, date
// and counts, and the line end comes after it.
const char kToolLine[] = "   3  QVX00003 98/03/01    3017    4 B TOOL.LZH\r\n";

class CKeepingLibDownloadDlg : public CLibDownloadDlg {
public:
    // Takes over the raw pointers given to Reserve, so the items can be read until the dialog
    // object goes out of scope.
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

bool IsEnabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id));
}

class LibDownloadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("DOWNLOAD");
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* forum = new CForumData;
        forum->m_strName = "PCTALK";
        forum->m_strID1 = "QVX00001";
        forum->m_strID2 = "QVX00002";
        m_app.m_pForumList->AddTail(forum);
        m_app.m_pDateList = std::make_unique<CDateList>();
        // The list is new and empty, so GetRoomDate has to create the entry it returns. With the
        // gap of 9 set below, 10 March 1998 gives the preset date 980301.
        m_app.m_pDateList->GetRoomDate("PCTALK", "L01")->m_Date = CTime(1998, 3, 10, 0, 0, 0);
        m_app.DaysLibGap = 9;
        m_app.LibUseSca = TRUE;
    }
    // Runs the dialog for the target; act drives it. The dialog's result.
    INT_PTR RunDialog(const char* numbers, const char* title, std::function<void(HWND)> act,
                      CKeepingLibDownloadDlg& dialog)
    {
        // The handler is queued before DoModal, which would otherwise open a window that nothing
        // closes. The dialog belongs to the caller, so its reserved items can still be read after
        // this returns.
        m_dialogs.OnHelpId(CLibDownloadDlg::IDD, act);
        dialog.SetTarget("PCTALK", "L01", numbers, title);
        return dialog.DoModal();
    }
    std::string DownloadPath(const char* name) const { return m_folder.Path("DOWNLOAD/") + name; }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST(LibDownloadProposalTest, OnlyAPlainDataNameProposesAnEightThreeName)
{
    // The name must have up to eight bytes, a dot and an extension, so the nine of LONGNAME9 and
    // the bare TOOL propose nothing. A missing line end does no harm. ソ is 0x83 0x5C in CP932, and
    // its second byte must not be taken for a backslash, while a real backslash or a control
    // character such as 0x01 or 0x7F rules the name out. The last two rows end before any name
    // begins.
    const struct {
        std::string title;
        const char* name;
    } cases[] = {
        {kToolLine, "TOOL.LZH"},
        {"   3  QVX00003 98/03/01    3017    4 B TOOL.LZH", "TOOL.LZH"},
        {"   3  QVX00003 98/03/01    3017    4 B ソフト.LZH\r\n", "ソフト.LZH"}, // trail byte 0x5C
        {"   3  QVX00003 98/03/01    3017    4 B ..\\TOOL.LZH\r\n", ""},
        {"   3  QVX00003 98/03/01    3017    4 B TO\\OL.LZH\r\n", ""},
        {"   3  QVX00003 98/03/01    3017    4 B TO\x01OL.LZH\r\n", ""},
        {"   3  QVX00003 98/03/01    3017    4 B TOOL.LZ\x7F\r\n", ""},
        {"   3  QVX00003 98/03/01    3017    4 B LONGNAME9.LZH\r\n", ""},
        {"   3  QVX00003 98/03/01    3017    4 B TOOL", ""},
        {"   3  QVX00003 98/03/01    3017    4 B ", ""},
        {"   3  A\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CLibDownloadDlg::ProposeFileName(c.title.c_str())), c.name) << c.title;
}

// One selected entry from the library window: its download with the proposed path in DOWNLOAD.
TEST_F(LibDownloadDlgTest, OneEntryOpensOnItsDownloadWithTheProposedPath)
{
    CKeepingLibDownloadDlg dialog;
    const CString before = GetCurrentDirectoryString();
    const INT_PTR result = RunDialog("3", kToolLine, [&](HWND hwnd) {
        EXPECT_EQ(std::string(WindowText(hwnd)), "ライブラリダウンロード");
        EXPECT_EQ(ControlText(hwnd, 233), "PCTALK ﾗｲﾌﾞﾗﾘ#1");
        EXPECT_EQ(ControlText(hwnd, kDate), "980301");
        EXPECT_EQ(IsDlgButtonChecked(hwnd, kDownload), UINT(BST_CHECKED));
        EXPECT_EQ(ControlText(hwnd, kNumbers), "3");
        EXPECT_EQ(ControlText(hwnd, kPath), DownloadPath("TOOL.LZH"));
        for (int id : {kNumbers, kPath, kPathLabel, kBrowse, IDOK})
            EXPECT_TRUE(IsEnabled(hwnd, id)) << id;
        EXPECT_EQ(ControlText(hwnd, kTitles), "指定日以降登録の全データのタイトルの読み取り");
        EXPECT_EQ(ControlText(hwnd, kDescriptions), "指定したデータの説明の読み取り");
        EXPECT_EQ(ControlText(hwnd, kDownload), "指定したデータのダウンロード");
        // Nothing was typed or chosen, so the item below consists of the presets alone.
        ClickNow(hwnd, IDOK);
    }, dialog);
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    const CToDoItem& item = *dialog.reserved[0];
    EXPECT_EQ(item.m_strUserID, "QVX00001");
    EXPECT_EQ(item.m_strArea, "PCTALK");
    EXPECT_EQ(item.m_strSubArea, "L01");
    EXPECT_EQ(item.m_strSecondKey, "L01");
    EXPECT_EQ(item.m_nOpCode, kToDoDownload);
    // The download keeps the entry number in the first parameter and the full path in the second.
    EXPECT_EQ(item.m_strParam[0], "3");
    EXPECT_EQ(item.m_strParam[1], DownloadPath("TOOL.LZH").c_str());
    // The process's current folder stays where it was.
    EXPECT_EQ(GetCurrentDirectoryString(), before);
}

// From the selector: the titles since the date; the number and path come and go with the action,
// and OK waits for the texts each action needs.
TEST_F(LibDownloadDlgTest, EnablingFollowsTheActionAndTheTexts)
{
    CKeepingLibDownloadDlg dialog;
    // Without numbers the dialog starts on the titles, which need no number or path, so OK is
    // ready at once.
    RunDialog("", "", [&](HWND hwnd) {
        EXPECT_EQ(IsDlgButtonChecked(hwnd, kTitles), UINT(BST_CHECKED));
        EXPECT_EQ(ControlText(hwnd, kPath), "");
        for (int id : {kNumbers, kPath, kPathLabel, kBrowse})
            EXPECT_FALSE(IsEnabled(hwnd, id)) << id;
        EXPECT_TRUE(IsEnabled(hwnd, IDOK));
        ClickNow(hwnd, kDescriptions);
        EXPECT_TRUE(IsEnabled(hwnd, kNumbers));
        EXPECT_FALSE(IsEnabled(hwnd, kPath));
        // The descriptions need a number but no path, so OK stays disabled until the field is
        // filled.
        EXPECT_FALSE(IsEnabled(hwnd, IDOK));
        TypeInto(hwnd, kNumbers, "3,5-7");
        EXPECT_TRUE(IsEnabled(hwnd, IDOK));
        ClickNow(hwnd, kDownload);
        for (int id : {kNumbers, kPath, kPathLabel, kBrowse})
            EXPECT_TRUE(IsEnabled(hwnd, id)) << id;
        EXPECT_FALSE(IsEnabled(hwnd, IDOK)) << "no path yet";
        TypeInto(hwnd, kPath, "/tmp/x");
        EXPECT_TRUE(IsEnabled(hwnd, IDOK));
        // The path "/tmp/x" is still there, so the empty number alone disables OK.
        TypeInto(hwnd, kNumbers, "");
        EXPECT_FALSE(IsEnabled(hwnd, IDOK));
        ClickNow(hwnd, kTitles);
        // Going back to the titles enables OK again although the number is empty, because only the
        // texts of the chosen action count.
        EXPECT_TRUE(IsEnabled(hwnd, IDOK));
        EXPECT_FALSE(IsEnabled(hwnd, kNumbers));
        ClickNow(hwnd, IDCANCEL);
    }, dialog);
    EXPECT_TRUE(dialog.reserved.empty());
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(LibDownloadDlgTest, SeveralEntriesOpenOnTheirDescriptions)
{
    CKeepingLibDownloadDlg dialog;
    // A title line is passed here too, but the numbers name more than one entry, so neither the
    // download nor a file name is proposed.
    RunDialog("3-5,7", kToolLine, [&](HWND hwnd) {
        EXPECT_EQ(IsDlgButtonChecked(hwnd, kDescriptions), UINT(BST_CHECKED));
        EXPECT_EQ(ControlText(hwnd, kPath), "") << "no file name for several entries";
        // "3-3" shrinks to "3", while the neighbours 5, 6 and 7 are left as typed and not joined
        // into a range.
        TypeInto(hwnd, kNumbers, "3-3,5,6,7");
        ClickNow(hwnd, IDOK);
    }, dialog);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    EXPECT_EQ(dialog.reserved[0]->m_nOpCode, kToDoLibraryDescriptions);
    EXPECT_EQ(dialog.reserved[0]->m_strParam[0], "3,5,6,7");
    EXPECT_EQ(dialog.reserved[0]->m_strSecondKey, "L01");
}

// The titles: a scan in the library, or with LibUseSca off a search from the library list.
TEST_F(LibDownloadDlgTest, TitlesAreAScanOrASearchAsTheSettingSays)
{
    for (BOOL scan : {TRUE, FALSE}) {
        m_app.LibUseSca = scan;
        CKeepingLibDownloadDlg dialog;
        RunDialog("", "", [&](HWND hwnd) {
            TypeInto(hwnd, kDate, "980228");
            ClickNow(hwnd, IDOK);
        }, dialog);
        ASSERT_EQ(dialog.reserved.size(), 1u);
        const CToDoItem& item = *dialog.reserved[0];
        EXPECT_EQ(item.m_nOpCode, scan ? kToDoLibraryScanNew : kToDoLibrarySearchNew);
        // The search starts from the library list, so its second key is "L0" instead of the room.
        // m_strSubArea names the room L01 either way.
        EXPECT_EQ(item.m_strSecondKey, scan ? "L01" : "L0");
        EXPECT_EQ(item.m_strSubArea, "L01");
        EXPECT_EQ(item.m_strParam[0], "980228");
    }
}

// Each refusal shows its message and keeps the dialog open for the next try.
TEST_F(LibDownloadDlgTest, RefusedFieldsShowTheirMessageAndTheDialogStays)
{
    // Puts a file at the proposed path, so that the final download has something to overwrite and
    // asks with 10038.
    m_folder.Write("DOWNLOAD/TOOL.LZH", "old");
    // The two rules for 10038 answer in the order they were queued, first No and then Yes. 10033
    // repeats because four of the inputs below bring it up.
    m_boxes.OnMessage(IDS_10039, IDOK)
        .OnMessage(IDS_10033, IDOK, CMessageBoxResponder::Repeat::Always)
        .OnMessage(IDS_10038, IDNO)
        .OnMessage(IDS_10038, IDYES);
    CKeepingLibDownloadDlg dialog;
    const INT_PTR result = RunDialog("3", kToolLine, [&](HWND hwnd) {
        ClickNow(hwnd, kTitles);
        // Month 13 makes the date invalid and brings up 10039.
        TypeInto(hwnd, kDate, "981301");
        ClickNow(hwnd, IDOK);
        ClickNow(hwnd, kDescriptions);
        TypeInto(hwnd, kNumbers, "0");
        ClickNow(hwnd, IDOK);
        TypeInto(hwnd, kNumbers, "3,x");
        ClickNow(hwnd, IDOK);
        ClickNow(hwnd, kDownload);
        // A valid list for descriptions, but a download takes one entry only, so "3,4" and then
        // "3-4" are both refused with 10033.
        TypeInto(hwnd, kNumbers, "3,4");
        ClickNow(hwnd, IDOK);
        TypeInto(hwnd, kNumbers, "3-4");
        ClickNow(hwnd, IDOK);
        TypeInto(hwnd, kNumbers, "3");
        ClickNow(hwnd, IDOK); // the file exists: No
        EXPECT_TRUE(dialog.reserved.empty());
        // The same click as before with nothing changed in between: only the answer to the
        // question decides whether the item is made.
        ClickNow(hwnd, IDOK); // Yes
    }, dialog);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(MessageIds(m_boxes),
              (std::vector<UINT>{IDS_10039, IDS_10033, IDS_10033, IDS_10033, IDS_10033, IDS_10038, IDS_10038}));
    ASSERT_EQ(dialog.reserved.size(), 1u);
    EXPECT_EQ(dialog.reserved[0]->m_strParam[1], DownloadPath("TOOL.LZH").c_str());
}

TEST_F(LibDownloadDlgTest, AForumMissingFromTheForumDatabaseReservesNothing)
{
    // An empty list in place of the fixture's, so PCTALK has no ID to reserve under. The titles
    // are preset and need no text, so OK can be clicked.
    m_app.m_pForumList = std::make_unique<CForumList>();
    CKeepingLibDownloadDlg dialog;
    RunDialog("", "", [&](HWND hwnd) {
        ClickNow(hwnd, IDOK);
        EXPECT_TRUE(::IsWindow(hwnd)) << "the dialog stays";
        ClickNow(hwnd, IDCANCEL);
    }, dialog);
    EXPECT_TRUE(dialog.reserved.empty());
}

// The save-as dialog starts in DOWNLOAD with the proposed name, and the process's folder stays.
TEST_F(LibDownloadDlgTest, BrowseStartsInDownloadAndFillsThePath)
{
    CCommonDialogResponder files;
    // Queued before the click on the browse button. The chosen path lies outside DOWNLOAD, so the
    // field can only have got it from this answer.
    files.ChooseFile(CommonDialogKind::FileSave, "ファイルのダウンロード", "/home/user/got.lzh");
    const CString before = GetCurrentDirectoryString();
    CKeepingLibDownloadDlg dialog;
    RunDialog("3", kToolLine, [&](HWND hwnd) {
        ClickNow(hwnd, kBrowse);
        EXPECT_EQ(ControlText(hwnd, kPath), "/home/user/got.lzh");
        ClickNow(hwnd, IDCANCEL);
    }, dialog);
    ASSERT_EQ(files.Shown().size(), 1u);
    const CommonDialogRequest& asked = files.Shown()[0];
    EXPECT_EQ(asked.initialDir, m_folder.Path("DOWNLOAD"));
    // The folder and the name are handed over separately: the path field holds both, the file
    // dialog gets the bare name.
    EXPECT_EQ(asked.path, "TOOL.LZH");
    // The mask leaves other flags free and asks for these two. OFN_NOCHANGEDIR is what keeps the
    // file dialog from moving the process to another folder.
    EXPECT_EQ(asked.flags & (OFN_HIDEREADONLY | OFN_NOCHANGEDIR), DWORD(OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    EXPECT_EQ(GetCurrentDirectoryString(), before);
}

// The stored newest date less DaysLibGap, never before 1987-01-01 however large the gap.
TEST_F(LibDownloadDlgTest, TheDefaultDateIsTheNewestLessTheGapFlooredAt1987)
{
    // 10 March less 9 days is 1 March. 5 January 1987 less 10 days would be 26 December 1986 and
    // is raised to 870101. The last gap, read as a signed number, would be -16 and move the date
    // forward to 26 March, so it has to be handled as the huge unsigned value it is.
    const struct {
        CTime stored;
        UINT gap;
        const char* date;
    } cases[] = {
        {CTime(1998, 3, 10, 0, 0, 0), 9, "980301"},
        {CTime(1987, 1, 5, 0, 0, 0), 10, "870101"},
        {CTime(1998, 3, 10, 0, 0, 0), 0, "980310"},
        {CTime(1998, 3, 10, 0, 0, 0), 0xFFFFFFF0u, "870101"},
    };
    for (const auto& c : cases) {
        m_app.m_pDateList->GetRoomDate("PCTALK", "L01")->m_Date = c.stored;
        m_app.DaysLibGap = c.gap;
        CLibDownloadDlg dialog;
        // SetTarget alone works out the date, so no window is opened. The stored date and the gap
        // must be in place before it is called.
        dialog.SetTarget("PCTALK", "L01", "", "");
        EXPECT_EQ(std::string(dialog.m_strDate), c.date) << c.gap;
    }
}

// Dialog 369 driven as a person would: the files of a text mail added, ordered and removed, the
// encoding and fragment size chosen, the estimate shown, and the attachment list written back into
// the reservation on OK only, after building the whole mail when the caller asks for that check.
#include "editor/AttachmentDlg.h"

#include "autopilot/ToDoItem.h"
#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

namespace {

// Control ids inside dialog 369, which must agree with the ids in its template. The tests read
// kSize and kLimit as text, and kFragmentLabel is shown and hidden together with kFragment.
constexpr int kFiles = 1263;
constexpr int kSize = 1357;
constexpr int kLimit = 1358;
constexpr int kOpen = 1322;
constexpr int kAdd = 872;
constexpr int kRemove = 873;
constexpr int kUp = 1313;
constexpr int kDown = 1309;
constexpr int kMime = 1356;
constexpr int kUuencode = 569;
constexpr int kSplit = 1362;
constexpr int kFragment = 1244;
constexpr int kFragmentLabel = 1363;

// A click on a row of the list, with Ctrl held to add it to the selection.
void ClickRow(HWND dialog, int row, bool add = false)
{
    // The click lands 5 pixels in and at the middle of the row: row 2 of a list with 16-pixel rows
    // is hit at y = 40. The sum leaves out scrolling, so it only holds while row 0 is at the top
    // of the list.
    HWND list = GetDlgItem(dialog, kFiles);
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    if (add)
        KeyDown(VK_CONTROL);
    Click(list, POINT{5, row * height + height / 2});
    // The release must match the press above, or Ctrl would stay held for the clicks that follow
    // and turn plain selections into additions.
    if (add)
        KeyUp(VK_CONTROL);
    PumpPending();
}

// Each test fills m_item.m_strParam[3] with an attachment list, or leaves it empty, and hands Run
// a callback that plays the user. The dialog works on m_item through a pointer, so the result is
// read from the fixture after Run returns.
class AttachmentDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        // Start from known defaults: encoding 0 is MIME (1 is uuencode), splitting is off, and 60
        // is the fragment size kept for when it is turned on.
        m_app.MailEncoding = 0;
        m_app.MimeMailFragment = 0;
        m_app.MimeMailFragmentSize = 60;
        m_item.m_nOpCode = kToDoTextMailSend;
        m_item.m_strUserID = "ABC12345";
        m_folder.Write("mail.stx", "TO:XYZ98765\r\nSUB:test\r\n\r\nhello\r\n");
        // Parameter 4 names the mail's text, parameter 3 its attachments. The text must exist on
        // disk because a run with the check builds the mail from both.
        m_item.m_strParam[4] = Path("mail.stx");
    }

    // A file of that many bytes under its CP932 name; its program path.
    CString File(const std::string& name, size_t bytes)
    {
        // The name on disk is UTF-8 while the program's paths stay CP932, so the name is converted
        // for writing only and the returned path keeps the original bytes.
        m_folder.Write(Cp932ToUtf8(name), std::string(bytes, 'x'));
        return Path(name);
    }
    CString Path(const std::string& name) const { return CString((m_folder.Root() + "/" + name).c_str()); }

    INT_PTR Run(BOOL check, CDialogResponder::Callback act)
    {
        // The callback has to be registered before DoModal, which does not return until the dialog
        // closes. For the same reason each callback must end with a click that closes it, IDOK or
        // IDCANCEL.
        m_dialogs.OnHelpId(CAttachmentDlg::IDD, std::move(act));
        CAttachmentDlg dialog(&m_item, check);
        return dialog.DoModal();
    }

    CTestFolder m_folder;
    CToDoItem m_item;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
    CCommonDialogResponder m_files;
};

} // namespace

// In CP932 the second byte of a character can equal a backslash, as in 表 and ソ, so the search for
// separators must go by characters and not by bytes. A drive's colon also ends the folder part,
// and a path ending in a separator gives an empty name.
TEST(AttachmentDlgNamesTest, TheNameFollowsTheLastSeparatorOfEitherKind)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\mail\\a.txt", "a.txt"},    {"C:a.txt", "a.txt"}, {"/home/user/日本語/a.txt", "a.txt"},
        {"/home/user/表.txt", "表.txt"}, // 表 ends in 0x5C
        {"/home/user/ソース", "ソース"}, {"a.txt", "a.txt"},   {"/home/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAttachmentDlg::FileNameOf(c.path), c.name) << c.path;
}

// The MIME rows fit 200 + size * 78 / 57 rounded down: 57 bytes become a 76-character base64 line
// plus CR LF, so 200 + 78 = 278. The uuencode rows fit 4 lines plus one for each started 45 bytes:
// 45 gives 5, 46 gives 6. The two largest sizes need 64-bit arithmetic, 6000000000 not even
// fitting an unsigned 32-bit value.
TEST(AttachmentDlgNamesTest, EstimatesPerFile)
{
    struct Case {
        ULONGLONG size, mime, lines;
    } cases[] = {
        {0, 200, 4},
        {57, 278, 6},
        {45, 261, 5},
        {46, 262, 6},
        {3000000000ULL, 4105263357ULL, 66666671ULL},
        {6000000000ULL, 8210526515ULL, 133333338ULL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAttachmentDlg::MimeEstimate(c.size), c.mime) << c.size;
        EXPECT_EQ(CAttachmentDlg::UuencodeEstimate(c.size), c.lines) << c.size;
    }
}

TEST_F(AttachmentDlgTest, ASpecificationOpensWithItsFilesEncodingAndFragmentSize)
{
    const CString a = File("a.bin", 57), b = File("b.bin", 57 * 20);
    m_item.m_strParam[3] = "MIME/100 \"" + a + "\",\"" + b + "\"";
    // The stored default differs from the 100 in the specification, so the 100 expected in the
    // edit field can only come from the specification.
    m_app.MimeMailFragmentSize = 60;
    EXPECT_EQ(Run(FALSE,
                  [&](HWND dialog) {
                      EXPECT_EQ(std::string(WindowText(dialog)), "添付ファイル");
                      EXPECT_EQ(ListBoxLines(dialog, kFiles), (std::vector<std::string>{a.str(), b.str()}));
                      EXPECT_TRUE(Checked(dialog, kMime));
                      EXPECT_FALSE(Checked(dialog, kUuencode));
                      EXPECT_TRUE(Checked(dialog, kSplit));
                      EXPECT_EQ(ControlText(dialog, kFragment), "100");
                      EXPECT_TRUE(IsShown(dialog, kFragment) && IsShown(dialog, kFragmentLabel));
                      // 278 + 1760 bytes
                      EXPECT_EQ(ControlText(dialog, kSize), "2KB");
                      EXPECT_EQ(ControlText(dialog, kLimit), "ﾃｷｽﾄと合わせて3072KBまで");
                      // No row is selected when the dialog opens, and these four buttons act on a
                      // selection.
                      for (int id : {kOpen, kRemove, kUp, kDown})
                          EXPECT_FALSE(Enabled(dialog, id)) << id;
                      ClickNow(dialog, IDCANCEL);
                  }),
              IDCANCEL);
}

TEST_F(AttachmentDlgTest, TheEncodingChangesTheEstimateAndTheSplitControls)
{
    const CString a = File("a.bin", 45);
    // gone.bin is never written, so the list holds a path with no file behind it; the dialog must
    // still open and keep that entry.
    m_item.m_strParam[3] = "uuencode \"" + a + "\",\"" + Path("gone.bin") + "\"";
    m_app.MimeMailFragment = 1; // a uuencoded attachment list never splits
    Run(FALSE, [&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, kUuencode));
        EXPECT_FALSE(Checked(dialog, kSplit));
        EXPECT_EQ(ControlText(dialog, kSize), "5行"); // the missing file adds nothing
        EXPECT_EQ(ControlText(dialog, kLimit), "ﾃｷｽﾄと合わせて3000行まで");
        // The controls must be both hidden and disabled; either state alone fails the test.
        for (int id : {kSplit, kFragment, kFragmentLabel})
            EXPECT_FALSE(IsShown(dialog, id) || Enabled(dialog, id)) << id;
        ClickNow(dialog, kMime);
        // The 45-byte file is estimated at 261 bytes, which shows as 1KB, so the figure is rounded
        // up and a small file does not show as 0KB.
        EXPECT_EQ(ControlText(dialog, kSize), "1KB");
        EXPECT_EQ(ControlText(dialog, kLimit), "ﾃｷｽﾄと合わせて1024KBまで");
        EXPECT_TRUE(IsShown(dialog, kSplit) && Enabled(dialog, kSplit));
        EXPECT_FALSE(IsShown(dialog, kFragment));
        ClickNow(dialog, kSplit);
        EXPECT_TRUE(IsShown(dialog, kFragment) && Enabled(dialog, kFragment));
        // Splitting raises the limit from 1024KB to 3072KB, and the text must follow the check box
        // at once, without waiting for OK.
        EXPECT_EQ(ControlText(dialog, kLimit), "ﾃｷｽﾄと合わせて3072KBまで");
        ClickNow(dialog, IDCANCEL);
    });
    // Cancel must leave the reservation as it was, the missing file included, although the
    // encoding was switched in the dialog.
    EXPECT_EQ(m_item.m_strParam[3], "uuencode \"" + a + "\",\"" + Path("gone.bin") + "\"");
    EXPECT_EQ(m_app.MimeMailFragment, 1);
}

// Only the file's own name decides whether the question is asked; Japanese characters in the
// folders above it do not count.
TEST_F(AttachmentDlgTest, AFileUnderAJapaneseFolderIsAddedWithoutAQuestion)
{
    ASSERT_TRUE(m_folder.MakeFolder(Cp932ToUtf8("日本語")));
    const CString path = File("日本語/a.txt", 10);
    m_files.ChooseFile(CommonDialogKind::FileOpen, "", path);
    Run(FALSE, [&](HWND dialog) {
        ClickNow(dialog, kAdd);
        EXPECT_EQ(ListBoxLines(dialog, kFiles), (std::vector<std::string>{path.str()}));
        ClickNow(dialog, IDOK);
    });
    EXPECT_TRUE(m_boxes.Shown().empty());
    ASSERT_EQ(m_files.Shown().size(), 1u);
    EXPECT_EQ(m_files.Shown()[0].path, "*.*");
    EXPECT_EQ(m_files.Shown()[0].filters,
              (std::vector<std::pair<std::string, std::string>>{{"すべてのﾌｧｲﾙ (*.*)", "*.*"}}));
    // With splitting off the specification says plain MIME, without a slash and a size.
    EXPECT_EQ(m_item.m_strParam[3], "MIME \"" + path + "\"");
}

TEST_F(AttachmentDlgTest, AJapaneseFileNameIsAddedOnlyWhenTheUserInsists)
{
    const CString path = File("添付.txt", 10);
    // The same file is chosen again for the second click on Add, hence the repeating answer.
    m_files.ChooseFile(CommonDialogKind::FileOpen, "", path, CCommonDialogResponder::Repeat::Always);
    // The replies are listed in the order expected: No to the first question, OK to the message
    // that comes between, then Yes to the second question.
    m_boxes.OnMessage(IDS_10455, IDNO).OnMessage(IDS_10456, IDOK).OnMessage(IDS_10455, IDYES);
    Run(FALSE, [&](HWND dialog) {
        ClickNow(dialog, kAdd);
        EXPECT_TRUE(ListBoxLines(dialog, kFiles).empty());
        ClickNow(dialog, kAdd);
        EXPECT_EQ(ListBoxLines(dialog, kFiles), (std::vector<std::string>{path.str()}));
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10455, IDS_10456, IDS_10455}));
    const MessageBoxRequest& question = m_boxes.Shown()[0];
    EXPECT_TRUE(question.text.str().ends_with("このままの名前で添付しますか？  添付.txt"))
        << question.text.str();
    // The mask drops the other style bits, such as an icon. No must be the default button, so that
    // pressing Enter does not add the file.
    EXPECT_EQ(question.type & (MB_YESNO | MB_DEFBUTTON2), UINT(MB_YESNO | MB_DEFBUTTON2));
    // The file was in the list by then, but Cancel keeps it out of the reservation.
    EXPECT_TRUE(m_item.m_strParam[3].IsEmpty());
}

TEST_F(AttachmentDlgTest, FilesMoveUpAndDownAndAreRemovedBySelection)
{
    const CString a = File("a", 1), b = File("b", 1), c = File("c", 1);
    m_item.m_strParam[3] = "MIME \"" + a + "\",\"" + b + "\",\"" + c + "\"";
    Run(FALSE, [&](HWND dialog) {
        ClickRow(dialog, 0);
        EXPECT_TRUE(Enabled(dialog, kOpen) && Enabled(dialog, kRemove) && Enabled(dialog, kDown));
        EXPECT_FALSE(Enabled(dialog, kUp));
        // Two moves take a from row 0 to row 2: a b c, then b a c, then b c a. The second click
        // works without a new selection because selection and caret travel with the file.
        ClickNow(dialog, kDown);
        ClickNow(dialog, kDown);
        EXPECT_EQ(ListBoxLines(dialog, kFiles), (std::vector<std::string>{b.str(), c.str(), a.str()}));
        EXPECT_EQ(SendDlgItemMessage(dialog, kFiles, LB_GETSEL, 2, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, kFiles, LB_GETCARETINDEX, 0, 0), 2);
        EXPECT_FALSE(Enabled(dialog, kDown));
        ClickNow(dialog, kUp);
        EXPECT_EQ(ListBoxLines(dialog, kFiles), (std::vector<std::string>{b.str(), a.str(), c.str()}));
        // Now a in row 1 and c in row 2 are both selected. Moving works on a single row, so Up is
        // off even though a has a row above it, while Remove takes both.
        ClickRow(dialog, 2, true);
        EXPECT_FALSE(Enabled(dialog, kUp) || Enabled(dialog, kDown));
        ClickNow(dialog, kRemove);
        EXPECT_EQ(ListBoxLines(dialog, kFiles), (std::vector<std::string>{b.str()}));
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(m_item.m_strParam[3], "MIME \"" + b + "\"");
}

// OK writes the specification and also the program's settings, which then serve as defaults. The
// sizes 32 and 1024 are the two ends of the accepted range.
TEST_F(AttachmentDlgTest, OkStoresTheChoiceAsTheNextDefaults)
{
    const CString a = File("a", 1);
    struct Case {
        int radio;
        bool split;
        const char* size;
        CString spec;
        int encoding, fragment, fragmentSize;
    } cases[] = {
        {kUuencode, false, "60", "uuencode \"" + a + "\"", 1, 0, 60},
        {kMime, false, "60", "MIME \"" + a + "\"", 0, 0, 60},
        {kMime, true, "32", "MIME/32 \"" + a + "\"", 0, 1, 32},
        {kMime, true, "1024", "MIME/1024 \"" + a + "\"", 0, 1, 1024},
    };
    for (const Case& c : cases) {
        // OK in the previous round changed both the item and the settings, so each case must put
        // them back first.
        m_item.m_strParam[3] = "MIME \"" + a + "\"";
        m_app.MailEncoding = 0;
        m_app.MimeMailFragment = 0;
        m_app.MimeMailFragmentSize = 60;
        Run(FALSE, [&](HWND dialog) {
            ClickNow(dialog, c.radio);
            // The size field is hidden until splitting is on, so the check box is clicked before
            // typing. The sizes in the first two rows are never typed.
            if (c.split) {
                ClickNow(dialog, kSplit);
                TypeInto(dialog, kFragment, c.size);
            }
            ClickNow(dialog, IDOK);
        });
        EXPECT_EQ(m_item.m_strParam[3], c.spec);
        EXPECT_EQ(m_app.MailEncoding, c.encoding) << c.spec.str();
        EXPECT_EQ(m_app.MimeMailFragment, c.fragment) << c.spec.str();
        EXPECT_EQ(m_app.MimeMailFragmentSize, c.fragmentSize) << c.spec.str();
    }
}

TEST_F(AttachmentDlgTest, AFragmentSizeOutsideTheRangeKeepsTheDialogOpen)
{
    const CString a = File("a", 1);
    m_item.m_strParam[3] = "MIME/60 \"" + a + "\"";
    const char kBad[] = "断片サイズは32～1024の範囲の数値を指定してください。";
    m_boxes.OnTextPrefix(kBad, IDOK, CMessageBoxResponder::Repeat::Always);
    Run(FALSE, [&](HWND dialog) {
        // The first two lie just outside 32 to 1024. The others are not plain numbers: empty, a
        // letter O in place of a zero, a sign, and a trailing letter.
        for (const char* size : {"31", "1025", "", "6O", "-40", "00040x"}) {
            TypeInto(dialog, kFragment, size);
            ClickNow(dialog, IDOK);
            EXPECT_TRUE(IsWindow(dialog)) << size;
        }
        // Leading zeros are accepted and the number is read as decimal: 040 is stored as 40, where
        // an octal reading would give 32.
        TypeInto(dialog, kFragment, "040");
        ClickNow(dialog, IDOK);
    });
    EXPECT_EQ(m_boxes.Shown().size(), 6u);
    EXPECT_EQ(m_item.m_strParam[3], "MIME/40 \"" + a + "\"");
}

TEST_F(AttachmentDlgTest, NoFilesLeftEmptiesTheSpecification)
{
    const CString a = File("a", 1);
    m_item.m_strParam[3] = "MIME \"" + a + "\"";
    Run(FALSE, [&](HWND dialog) {
        ClickRow(dialog, 0);
        ClickNow(dialog, kRemove);
        EXPECT_FALSE(Enabled(dialog, kRemove));
        ClickNow(dialog, IDOK);
    });
    // With no files the whole specification goes, not just the names, so no bare encoding word is
    // left behind.
    EXPECT_TRUE(m_item.m_strParam[3].IsEmpty());
}

TEST_F(AttachmentDlgTest, WithTheCheckAMailThatCannotBeBuiltKeepsTheDialogOpen)
{
    const CString a = File("a", 100);
    // The second file does not exist. Without the check it would go unnoticed on OK; here the
    // build fails on it, and the dialog stays open so that the user can remove it.
    m_item.m_strParam[3] = "MIME \"" + a + "\",\"" + Path("gone.bin") + "\"";
    m_boxes.OnTextPrefix("ファイルが開けません。", IDOK);
    Run(TRUE, [&](HWND dialog) {
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        ClickRow(dialog, 1);
        ClickNow(dialog, kRemove);
        ClickNow(dialog, IDOK);
    });
    // One message in all: the second OK builds the mail from the remaining file and passes.
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_item.m_strParam[3], "MIME \"" + a + "\"");
}

TEST_F(AttachmentDlgTest, AFileWithoutAnOpenerSaysSo)
{
    const CString a = File("a.txt", 1);
    m_item.m_strParam[3] = "MIME \"" + a + "\"";
    CScopedEnv path("PATH", m_folder.Root().c_str()); // no desktop opener
    // The message begins with the file's full path, so the path itself serves as the prefix to
    // match.
    m_boxes.OnTextPrefix(a, IDOK);
    Run(FALSE, [&](HWND dialog) {
        ClickRow(dialog, 0);
        ClickNow(dialog, kOpen);
        ClickNow(dialog, IDCANCEL);
    });
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              a + "を開けません。このﾌｧｲﾙにｱﾌﾟﾘｹｰｼｮﾝが関連付けられているか確認してください。"
                  "関連付けについてはWindowsのﾍﾙﾌﾟをご覧ください。");
}

TEST_F(AttachmentDlgTest, TheCheckReadsARelativeTextInTheDataFolderWhateverFolderIsCurrent)
{
    ASSERT_TRUE(m_folder.MakeFolder("UPLOAD"));
    ASSERT_TRUE(m_folder.MakeFolder("elsewhere"));
    m_folder.Write("UPLOAD/26122701.STX", "TO:XYZ98765\r\nSUB:test\r\n\r\nhello\r\n");
    // The path is relative and uses a backslash, as opposed to the absolute one from SetUp. The
    // folder made current below has no UPLOAD in it, so resolving against the current folder would
    // fail and bring up a message.
    m_item.m_strParam[4] = "UPLOAD\\26122701.STX";
    const CString a = File("a", 10);
    m_item.m_strParam[3] = "MIME \"" + a + "\"";
    // As the file dialog may leave it.
    ASSERT_TRUE(SetCurrentDirectory(m_folder.Path("elsewhere").c_str()));
    Run(TRUE, [&](HWND dialog) { ClickNow(dialog, IDOK); });
    SetCurrentDirectory(m_folder.Root().c_str());
    EXPECT_TRUE(m_boxes.Shown().empty()) << (m_boxes.Shown().empty() ? "" : m_boxes.Shown()[0].text.str());
    EXPECT_EQ(m_item.m_strParam[3], "MIME \"" + a + "\"");
}

// The library upload history files read by their labels, and dialog 199 driven as a person would:
// a new upload handed to the editor with its description, a reservation changed in place, the
// history taken over and deleted, and the checks of the registration data.
#include "editor/LibUploadDlg.h"

#include "app/SubsystemPlugPoints.h"
#include "autopilot/ToDoItem.h"
#include "editor/LibUploadFile.h"
#include "platform/base/CodePage.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"
#include "tests/support/TestFolder.h"

#include <memory>

namespace {

// Tests the reader of upload history files on its own and then the upload dialog that uses such
// files. The reader tests write a small labelled file, parse it into a Parsed and compare the
// fields. The dialog tests register a callback that plays the user, run the dialog modally and
// look at what came out: the reservation handed to CTakingEditor for a new upload, or the caller's
// own CToDoItem when one is changed. History files have to be in the UPLOAD folder before the
// dialog opens, and each callback has to close its dialog.
constexpr int kForum = 352;
constexpr int kLibrary = 233;
constexpr int kUserId = 892;
constexpr int kDataName = 219;
// In keyword order, not in id order: the third field is 469 and the fifth 467, so a field has to
// be reached through its index here and not by counting up from 465.
constexpr int kKeywords[5] = {465, 466, 469, 468, 467};
constexpr int kBinary = 213, kText = 227, kNaplps = 1077, kJpeg = 1078;
constexpr int kFile = 102;
constexpr int kBrowse = 429;
constexpr int kHistory = 474;
constexpr int kDelete = 137;

// One upload as the library upload wrote it down, CR LF lines.
const char kNaplpsUpload[] = "ライブラリ#3 へアップロード\r\n"
                             "データ名：お天気図\r\n"
                             "キー (1)：天気\r\n"
                             "　　 (2)：地図\r\n"
                             "　　 (3)：\r\n"
                             "　　 (4)：ABC\r\n"
                             "　　 (5)：最後\r\n"
                             "    属性：NAPLPS\r\n"
                             "補足説明：\r\n"
                             "一行目\r\n"
                             "　二行目\r\n"
                             "項目 (1:OK 2:訂正)\r\n"
                             "ファイル名\r\n"
                             "：/home/user/天気.nap\r\n";

struct Parsed {
    BOOL read = FALSE;
    CString dataName, keywords[5], description, filePath;
    // Starts at -1 so that a type left alone by the reader shows. The test of a missing file
    // expects kLibUploadBinary, so the reader has to set the type even when it returns FALSE.
    int type = -1;
};

// The reader fills its results through the arguments; they are gathered here with its return
// value, so a test can also look at what a failed read left behind.
Parsed Parse(const std::string& path)
{
    Parsed parsed;
    parsed.read = ReadLibUploadFile(path.c_str(), parsed.dataName, parsed.keywords, parsed.type,
                                    parsed.description, parsed.filePath);
    return parsed;
}

class LibUploadFileTest : public ::testing::Test {
protected:
    CTestFolder m_folder;
};

// The external editor's hand-off stands in for the editor: it takes the text and the reservation.
class CTakingEditor : public IExternalEditor {
public:
    void CreateEditFiles(CQuilvexApp&) override {}
    void PollEditFiles(CQuilvexApp&) override {}
    void EmptyEditFiles(CQuilvexApp&) override {}
    // Ownership of the reservation passes with a TRUE result. With take off the method returns
    // before touching the pointer, so the reservation stays the caller's to dispose of.
    BOOL OpenEditor(CQuilvexApp&, const char* text, CToDoItem* reservation, BOOL takeBack) override
    {
        // Counted before the refusal, so a refused call shows up in calls as well.
        ++calls;
        // A null text is recorded as "(null)", which keeps it apart from the empty description
        // that a new upload is expected to pass.
        this->text = text ? text : "(null)";
        this->takeBack = takeBack;
        if (!take)
            return FALSE;
        // The unique_ptr now owns the reservation; a later call that is taken deletes the one
        // before.
        item.reset(reservation);
        return TRUE;
    }
    bool take = true;
    int calls = 0;
    std::string text;
    BOOL takeBack = FALSE;
    std::unique_ptr<CToDoItem> item;
};

// Japanese text is put in as an input method would commit it: whole.
void SetText(HWND dialog, int id, const char* text)
{
    SetDlgItemText(dialog, id, text);
    PumpPending();
}

// Clicks the middle of a row, found from the list's own item height: with a height of 16, row 1 is
// hit at y = 16 + 8 = 24. Rows count from the top of the visible list, so this holds while the
// list is not scrolled.
void ClickHistoryRow(HWND dialog, int row)
{
    HWND list = GetDlgItem(dialog, kHistory);
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    Click(list, POINT{5, row * height + height / 2});
    PumpPending();
}

class LibUploadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        // The two IDs become entries 0 and 1 of the dialog's user ID box; the test that changes a
        // reservation picks entry 1 and expects XYZ98765.
        m_app.TavixID = "ABC12345";
        m_app.TavixID2 = "XYZ98765";
        m_app.UseExternalEditor = 1;
        ASSERT_TRUE(m_folder.MakeFolder("UPLOAD"));
    }

    void WriteHistory(const std::string& name, const std::string& cp932)
    {
        // The text goes out as the bytes given, with no conversion, so the caller's literal has to
        // be in the code page the reader expects.
        m_folder.Write("UPLOAD/" + name, cp932);
    }

    // Runs the dialog for a new upload to library 3 of FORUMX. The dialog object is gone on
    // return, so tests judge the outcome by the result, by m_editor and by the files. The callback
    // is registered before DoModal, which returns once the callback has closed the dialog.
    INT_PTR RunNew(CDialogResponder::Callback act)
    {
        m_dialogs.OnHelpId(CLibUploadDlg::IDD, std::move(act));
        CLibUploadDlg dialog;
        dialog.SetTarget("FORUMX", "L 3", "XYZ98765");
        return dialog.DoModal();
    }

    // The least that passes the checks: a data name, the first keyword and a file. The type is
    // left at the binary default.
    void FillValid(HWND dialog)
    {
        TypeInto(dialog, kDataName, "data");
        TypeInto(dialog, kKeywords[0], "key");
        TypeInto(dialog, kFile, "/home/user/a.bin");
    }

    CTestFolder m_folder;
    CTakingEditor m_editor;
    // Declared after m_editor, so it is destroyed first and the plug point is released while the
    // editor it points to still exists.
    CPlugPointScope<IExternalEditor> m_plug{&m_editor};
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(LibUploadFileTest, TheLabelsGiveTheRegistrationDescriptionAndFile)
{
    m_folder.Write("a.LUP", kNaplpsUpload);
    const Parsed p = Parse(m_folder.Path("a.LUP"));
    EXPECT_TRUE(p.read);
    EXPECT_EQ(p.dataName, "お天気図");
    // The third keyword line has a label and no value; it has to keep its slot, or ABC and the
    // last keyword would move up by one.
    const char* keywords[5] = {"天気", "地図", "", "ABC", "最後"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.keywords[i], keywords[i]) << i;
    EXPECT_EQ(p.type, kLibUploadNaplps);
    // The description is what stands between its label and the 項目 line, with the leading
    // full-width space and the CR LF of each line kept.
    EXPECT_EQ(p.description, "一行目\r\n　二行目\r\n");
    EXPECT_EQ(p.filePath, "/home/user/天気.nap");
}

TEST_F(LibUploadFileTest, TypesAndFileLines)
{
    // The path is taken in the first case, where the 項目 line comes before ファイル名; the second case
    // drops that line and the same path reads as empty. An unknown attribute gives text, while a
    // file with no attribute line stays binary. The attribute label is found after four plain
    // spaces as well as after two full-width ones.
    struct Case {
        const char* text;
        int type;
        const char* file;
    } cases[] = {
        {"　　属性：バイナリ\n項目 (1:OK\nファイル名\n：a.bin\n", kLibUploadBinary, "a.bin"},
        {"　　属性：バイナリ\nファイル名\n：a.bin\n", kLibUploadBinary, ""}, // still registering
        {"　　属性：JPEG画像\n", kLibUploadJpeg, ""},
        {"　　属性：テキスト\n", kLibUploadText, ""},
        {"    属性：？\n", kLibUploadText, ""},
        {"データ名：x\n", kLibUploadBinary, ""},
        {"ファイル名\na.bin\n", kLibUploadBinary, ""},
        {"ファイル名\n", kLibUploadBinary, ""},
    };
    for (const Case& c : cases) {
        m_folder.Write("a.LUP", c.text);
        const Parsed p = Parse(m_folder.Path("a.LUP"));
        EXPECT_EQ(p.type, c.type) << c.text;
        EXPECT_EQ(p.filePath, CString(c.file)) << c.text;
    }
}

TEST_F(LibUploadFileTest, ADescriptionWithoutItsEndRunsToTheEndOfTheFile)
{
    m_folder.Write("a.LUP", "データ名：d\n補足説明：\nline 1\n\nファイル名\n：x\n");
    const Parsed p = Parse(m_folder.Path("a.LUP"));
    // Without the 項目 line nothing closes the description, so the later ファイル名 label and its value
    // become part of it and the path stays empty. The input has bare LF line ends, and the reader
    // hands them back as CR LF.
    EXPECT_EQ(p.description, "line 1\r\n\r\nファイル名\r\n：x\r\n");
    EXPECT_TRUE(p.filePath.IsEmpty());
}

TEST_F(LibUploadFileTest, AFileWithoutLabelsGivesEmptyDataAndAMissingOneFails)
{
    m_folder.Write("a.LUP", "nothing\r\nto see\r\n");
    Parsed p = Parse(m_folder.Path("a.LUP"));
    // Success means that the file could be read, not that a label was found; the empty file below
    // counts as read too.
    EXPECT_TRUE(p.read);
    EXPECT_TRUE(p.dataName.IsEmpty() && p.description.IsEmpty() && p.filePath.IsEmpty());
    EXPECT_EQ(p.type, kLibUploadBinary);
    m_folder.Write("b.LUP", "");
    EXPECT_TRUE(Parse(m_folder.Path("b.LUP")).read);
    p = Parse(m_folder.Path("none.LUP"));
    EXPECT_FALSE(p.read);
    EXPECT_EQ(p.type, kLibUploadBinary);
}

TEST_F(LibUploadDlgTest, ANewUploadGoesToTheEditorWithItsRegistration)
{
    EXPECT_EQ(RunNew([&](HWND dialog) {
                  EXPECT_EQ(std::string(WindowText(dialog)), "ライブラリアップロード");
                  EXPECT_EQ(ControlText(dialog, kForum), "FORUMX");
                  EXPECT_EQ(ControlText(dialog, kLibrary), "ﾗｲﾌﾞﾗﾘ#3");
                  EXPECT_EQ(ControlText(dialog, kUserId), "XYZ98765");
                  EXPECT_TRUE(Checked(dialog, kBinary));
                  SetText(dialog, kDataName, "ﾃﾞｰﾀ");
                  TypeInto(dialog, kKeywords[0], "k1");
                  // Contains a quote and leaves keywords 2 and 4 empty, to try both the escaping
                  // and the gaps in the joined keyword string.
                  TypeInto(dialog, kKeywords[2], "k\"3");
                  TypeInto(dialog, kKeywords[4], "k5");
                  ClickNow(dialog, kJpeg);
                  TypeInto(dialog, kFile, "/home/user/a.jpg");
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    ASSERT_EQ(m_editor.calls, 1);
    // Empty and not "(null)": with no history row chosen the editor still gets a real string.
    EXPECT_EQ(m_editor.text, "");
    EXPECT_TRUE(m_editor.takeBack);
    ASSERT_TRUE(m_editor.item);
    const CToDoItem& item = *m_editor.item;
    EXPECT_EQ(item.m_strUserID, "XYZ98765");
    EXPECT_EQ(item.m_strArea, "FORUMX");
    EXPECT_EQ(item.m_strSecondKey, "L 3");
    EXPECT_EQ(item.m_strSubArea, "L 3");
    EXPECT_EQ(item.m_nOpCode, kToDoUpload);
    EXPECT_EQ(item.m_strParam[0], "ﾃﾞｰﾀ");
    EXPECT_EQ(item.m_strParam[1], "/home/user/a.jpg");
    EXPECT_EQ(item.m_strParam[2], "JPEG");
    // Empty keywords are left out and a quote inside one is doubled: k1, k"3 and k5 become
    // "k1","k""3","k5". The positions 1, 3 and 5 are thus not kept.
    EXPECT_EQ(item.m_strParam[3], "\"k1\",\"k\"\"3\",\"k5\"");
    EXPECT_TRUE(item.m_strParam[4].IsEmpty());
}

TEST_F(LibUploadDlgTest, AnEditorThatDoesNotTakeTheUploadLeavesNoReservation)
{
    m_editor.take = false;
    EXPECT_EQ(RunNew([&](HWND dialog) {
                  FillValid(dialog);
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(m_editor.calls, 1);
    EXPECT_FALSE(m_editor.item);
}

TEST_F(LibUploadDlgTest, TheChecksKeepTheDialogOpenInTheirOrder)
{
    // Named variables, because the cases below keep pointers into them through c_str() and need
    // them alive for the whole loop.
    const std::string name40(40, 'n'), keyword20(20, 'k');
    struct Case {
        const char* dataName;
        const char* keyword1;
        const char* keyword5;
        const char* file;
        UINT message; // 0: accepted
    } cases[] = {
        {"", "", "", "", IDS_10100},
        {"ｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵa", "k", "", "f", IDS_10100}, // 41 bytes
        {"データ", "", "", "", IDS_10101},
        {"データ", "k", "あいうえおかきくけこa", "", IDS_10102},
        {"データ", "k", "", "", IDS_10103},
        {"二十文字のデータ名です二十文字のデータ名", "あいうえおかきくけこ", keyword20.c_str(), "f", 0},
        {name40.c_str(), "k", "", "f", 0},
    };
    // The limits are in bytes, 40 for the data name and 20 for a keyword, and a full-width
    // character takes two. Ten such characters and an "a" make 21 and are refused, while twenty in
    // the data name make exactly 40 and pass. The order shows where several things are wrong at
    // once: the fourth case has a long fifth keyword and no file, and the keyword's message comes
    // first.
    for (const Case& c : cases) {
        m_boxes.OnMessage(c.message, IDOK);
        // The editor is shared by all the cases, so each one compares against the count at its own
        // start.
        const int before = m_editor.calls;
        RunNew([&](HWND dialog) {
            SetText(dialog, kDataName, c.dataName);
            SetText(dialog, kKeywords[0], c.keyword1);
            SetText(dialog, kKeywords[4], c.keyword5);
            SetText(dialog, kFile, c.file);
            ClickNow(dialog, IDOK);
            if (c.message) {
                EXPECT_TRUE(IsWindow(dialog)) << c.dataName;
                EXPECT_EQ(ControlText(dialog, kDataName), c.dataName);
                // A refused OK leaves the dialog open, so it has to be cancelled or DoModal would
                // not return. An accepted one has already closed it.
                ClickNow(dialog, IDCANCEL);
            }
        });
        EXPECT_EQ(m_editor.calls - before, c.message ? 0 : 1) << c.dataName;
        if (c.message) {
            ASSERT_FALSE(m_boxes.Shown().empty());
            // The responder's list grows over the cases; the last entry belongs to this one.
            EXPECT_EQ(m_boxes.Shown().back().messageId, c.message) << c.dataName;
        }
    }
}

TEST_F(LibUploadDlgTest, AReservationIsChangedInPlaceAndKeepsItsDescription)
{
    CToDoItem item;
    item.m_strUserID = "ABC12345";
    item.m_strArea = "FORUMX";
    item.m_strSecondKey = item.m_strSubArea = "L 2";
    item.m_nOpCode = kToDoUpload;
    item.m_strParam[0] = "old";
    item.m_strParam[1] = "/old.txt";
    item.m_strParam[2] = "TXT";
    item.m_strParam[3] = "\"a\",\"b\",\"c\",\"d\",\"e\"";
    item.m_strParam[4] = "/data/UPLOAD/26122701.STX";
    m_dialogs.OnHelpId(CLibUploadDlg::IDD, [&](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kLibrary), "ﾗｲﾌﾞﾗﾘ#2");
        EXPECT_EQ(ControlText(dialog, kDataName), "old");
        EXPECT_EQ(ControlText(dialog, kFile), "/old.txt");
        EXPECT_TRUE(Checked(dialog, kText));
        EXPECT_EQ(ControlText(dialog, kKeywords[1]), "b");
        EXPECT_EQ(ControlText(dialog, kKeywords[4]), "e");
        EXPECT_EQ(ControlText(dialog, kUserId), "ABC12345");
        // CB_SETCURSEL sends the dialog no selection notice, so the new ID reaches the reservation
        // because the box is read later, not through a change handler.
        SendDlgItemMessage(dialog, kUserId, CB_SETCURSEL, 1, 0);
        TypeInto(dialog, kDataName, "new");
        ClickNow(dialog, kNaplps);
        ClickNow(dialog, IDOK);
    });
    CLibUploadDlg dialog;
    // The dialog works on the caller's object and writes the changes back into it, so the item has
    // to outlive the dialog.
    dialog.SetToDoItem(&item);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Changing a reservation does not go through the editor, so the description file named in
    // m_strParam[4] has to stay as it was, which the last check confirms.
    EXPECT_EQ(m_editor.calls, 0);
    EXPECT_EQ(item.m_strUserID, "XYZ98765");
    EXPECT_EQ(item.m_strParam[0], "new");
    EXPECT_EQ(item.m_strParam[2], "NAP");
    EXPECT_EQ(item.m_strParam[3], "\"a\",\"b\",\"c\",\"d\",\"e\"");
    EXPECT_EQ(item.m_strParam[4], "/data/UPLOAD/26122701.STX");
}

TEST_F(LibUploadDlgTest, AnUnknownTypeChecksNoneAndIsSentAsText)
{
    CToDoItem item;
    item.m_strArea = "FORUMX";
    item.m_strSubArea = "L 1";
    item.m_nOpCode = kToDoUpload;
    item.m_strParam[0] = "d";
    item.m_strParam[1] = "f";
    // Matches none of the type strings; no button is checked, and OK with none checked stores TXT.
    item.m_strParam[2] = "XXX";
    item.m_strParam[3] = "\"k\",\"\",\"\",\"\",\"\"";
    m_dialogs.OnHelpId(CLibUploadDlg::IDD, [&](HWND dialog) {
        for (int id : {kBinary, kText, kNaplps, kJpeg})
            EXPECT_FALSE(Checked(dialog, id)) << id;
        ClickNow(dialog, IDOK);
    });
    CLibUploadDlg dialog;
    dialog.SetToDoItem(&item);
    dialog.DoModal();
    EXPECT_EQ(item.m_strParam[2], "TXT");
}

TEST_F(LibUploadDlgTest, TheHistoryIsListedByPathAndFillsTheForm)
{
    // Written before the file that sorts ahead of it, so the expected order comes from the path
    // and not from the time of writing. A file without a data name is listed by its file name, and
    // the .TXT file is not listed.
    WriteHistory("261227AB.LUP", "データ名：second\n");
    WriteHistory("261226ZZ.LUP", kNaplpsUpload);
    WriteHistory("261228AA.LUP", "no labels\n");
    WriteHistory("261228AA.TXT", "データ名：not history\n");
    RunNew([&](HWND dialog) {
        EXPECT_EQ(ListBoxLines(dialog, kHistory),
                  (std::vector<std::string>{"お天気図", "second", "261228AA.LUP"}));
        ClickHistoryRow(dialog, 0);
        EXPECT_EQ(ControlText(dialog, kDataName), "お天気図");
        EXPECT_EQ(ControlText(dialog, kKeywords[1]), "地図");
        EXPECT_EQ(ControlText(dialog, kKeywords[4]), "最後");
        EXPECT_TRUE(Checked(dialog, kNaplps));
        EXPECT_FALSE(Checked(dialog, kBinary));
        EXPECT_EQ(ControlText(dialog, kFile), "/home/user/天気.nap");
        ClickNow(dialog, IDOK);
    });
    ASSERT_TRUE(m_editor.item);
    // The chosen history file supplies the description too, which the form does not show but hands
    // to the editor as the starting text.
    EXPECT_EQ(m_editor.text, "一行目\r\n　二行目\r\n");
    EXPECT_EQ(m_editor.item->m_strParam[2], "NAP");
}

TEST_F(LibUploadDlgTest, DeletingAHistoryFileAsksFirst)
{
    WriteHistory("261226AA.LUP", "データ名：one\n");
    WriteHistory("261226AB.LUP", "データ名：two\n");
    // Two answers to the same question, used in turn: the first Delete is refused and the second
    // confirmed.
    m_boxes.OnMessage(IDS_10104, IDNO).OnMessage(IDS_10104, IDYES);
    RunNew([&](HWND dialog) {
        ClickHistoryRow(dialog, 0);
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ListBoxLines(dialog, kHistory).size(), 2u);
        // No new click on the row: after the refusal the selection has to be still there for this
        // to delete the first file.
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ListBoxLines(dialog, kHistory), (std::vector<std::string>{"two"}));
        ClickNow(dialog, IDCANCEL);
    });
    // The file is deleted at the confirmation, so leaving with Cancel does not bring it back.
    EXPECT_FALSE(m_folder.Exists("UPLOAD/261226AA.LUP"));
    EXPECT_TRUE(m_folder.Exists("UPLOAD/261226AB.LUP"));
    EXPECT_EQ(m_editor.calls, 0);
}

TEST_F(LibUploadDlgTest, BrowseFillsTheFileAndLeavesTheCurrentFolder)
{
    CCommonDialogResponder files;
    files.ChooseFile(CommonDialogKind::FileOpen, "ファイルのアップロード", "/home/user/x.lzh");
    RunNew([&](HWND dialog) {
        ClickNow(dialog, kBrowse);
        EXPECT_EQ(ControlText(dialog, kFile), "/home/user/x.lzh");
        ClickNow(dialog, IDCANCEL);
    });
    ASSERT_EQ(files.Shown().size(), 1u);
    EXPECT_EQ(files.Shown()[0].flags & (OFN_HIDEREADONLY | OFN_NOCHANGEDIR),
              DWORD(OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    // Shown() keeps the path the dialog asked with, not the file that the responder chose.
    EXPECT_EQ(files.Shown()[0].path, "*.*");
}

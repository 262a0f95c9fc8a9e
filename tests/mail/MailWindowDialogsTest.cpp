// Dialogs 224 and 367 as a person uses them: the download dialog's actions enabled by its lists and
// the reservation each makes, with its refusals keeping it open; the attachment dialog's names made
// safe, two attachments of one name opened side by side through the desktop's opener, and Save As
// over an existing file answered No.
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "mail/ExtractAttachmentDlg.h"
#include "mail/MailDB.h"
#include "mail/MailDownloadDlg.h"
#include "mail/MimeMessage.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <functional>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plays a user at the mail download dialog and the attachment dialog, and checks what each leaves
// behind. A test fills the lists or parses a mail, registers answers for the message boxes and
// file dialogs to come, and registers a callback under the dialog's id. DoModal then runs that
// callback, which selects lines, clicks buttons and closes the dialog. Reservations, files and the
// opener's log are mostly checked after DoModal has returned. The answers must be registered
// before the click that brings up their box.
constexpr char kUser[] = "ABC12345";
// Control ids of the download dialog: the action buttons first, then the list of mails, the file
// name field and its browse button.
constexpr int kRead = 588, kBookAdd = 980, kBookReplace = 569, kDelete = 570, kSentBook = 1014;
constexpr int kTargets = 219, kFile = 102, kBrowse = 215;

bool IsEnabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id));
}
bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
// LB_GETSELCOUNT counts only in a multiple-selection list box; on a single-selection one it
// returns LB_ERR, which is -1.
int SelectedCount(HWND dialog, int id)
{
    return int(SendDlgItemMessage(dialog, id, LB_GETSELCOUNT, 0, 0));
}
// A list box sends no LBN_SELCHANGE when a program changes its selection with LB_SETSEL, so the
// notification is sent by hand. Without it the dialog would not update the buttons that depend on
// the selection.
void SelectLine(HWND dialog, int id, int line, bool select)
{
    SendDlgItemMessage(dialog, id, LB_SETSEL, select ? TRUE : FALSE, line);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
    PumpPending();
}

// One line as the dialog's lists hold it. Pass a single character as kind, a space if need be, so
// that the columns after it stay in place.
std::string Title(const char* kind, const char* key)
{
    return std::string("XYZ98765        12/20  ") + kind + " subject                                 " + key;
}

class MailDownloadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("DOWNLOAD");
        m_app.ReservationMessage = FALSE;
        m_app.m_pMailList = std::make_unique<CMailList>();
        // The reservation list is not part of the fixture, so it is emptied before and after each
        // test; a leftover item would break the checks on the number of reservations.
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        AppDialogTest::TearDown();
    }
    static void Fill(CStringList& list, std::initializer_list<std::string> items)
    {
        for (const std::string& item : items)
            list.AddTail(CString(item.c_str()));
    }
    // Shows the dialog over the lists as they are now, so fill them first. The callback has to
    // close the dialog itself with OK or Cancel. Each call registers its callback anew, which lets
    // one test run the dialog several times.
    INT_PTR Run(std::function<void(HWND)> act)
    {
        m_dialogs.OnHelpId(CMailDownloadDlg::IDD, act);
        CMailDownloadDlg dialog;
        dialog.SetLists(&m_a, &m_b, &m_c, &m_d, kUser);
        return dialog.DoModal();
    }
    // The items still belong to the reservation list: the pointers dangle after DeleteAll, so
    // finish with them before clearing.
    std::vector<const CToDoItem*> Reserved()
    {
        std::vector<const CToDoItem*> items;
        CToDoList* list = GetReservationList();
        for (POSITION pos = list->GetHeadPosition(); pos;)
            items.push_back(static_cast<const CToDoItem*>(list->GetNext(pos)));
        return items;
    }

    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
    CStringList m_a, m_b, m_c, m_d;
};

TEST_F(MailDownloadDlgTest, OnlySentMailsOfferTheSentMailBook)
{
    m_app.m_pMailList->Find(kUser)->m_nUnconfirmedSent = 0;
    // The two answers are used in order: the first click on OK meets Cancel, the second meets OK.
    m_boxes.OnMessage(IDS_10349, IDCANCEL).OnMessage(IDS_10349, IDOK);
    bool stayed = false;
    EXPECT_EQ(Run([&](HWND dialog) {
                  EXPECT_EQ(ControlText(dialog, 892), kUser);
                  for (int id : {kRead, kBookAdd, kBookReplace, kDelete})
                      EXPECT_FALSE(IsEnabled(dialog, id)) << id;
                  EXPECT_TRUE(IsEnabled(dialog, kSentBook));
                  EXPECT_TRUE(IsChecked(dialog, kSentBook));
                  EXPECT_TRUE(ListBoxLines(dialog, kTargets).empty());
                  EXPECT_FALSE(IsEnabled(dialog, kFile));
                  ClickNow(dialog, IDOK); // Cancel to 10349: stays
                  // EndDialog only hides the window until the modal loop ends, so IsWindow alone
                  // would still be true for a dialog that had been closed. The result is kept in a
                  // variable because the window is gone once Run returns.
                  stayed = IsWindow(dialog) && IsWindowVisible(dialog);
                  ClickNow(dialog, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(stayed);
    const auto items = Reserved();
    ASSERT_EQ(items.size(), 1u);
    // The sent mail book is reserved under an area of its own, where the read action below uses
    // MAIL.
    EXPECT_EQ(items[0]->m_strArea, "zMAIL");
    EXPECT_EQ(items[0]->m_strUserID, kUser);
    EXPECT_EQ(items[0]->m_strSubArea, kUser);
    EXPECT_EQ(items[0]->m_nOpCode, 544);
    // Two clicks on OK, one of them cancelled, take the count from 0 to exactly 1.
    EXPECT_EQ(m_app.m_pMailList->Find(kUser)->m_nUnconfirmedSent, 1);
}

// One binary mail may get a file name; two may not.
TEST_F(MailDownloadDlgTest, FileNameOnlyForOneBinaryMail)
{
    Fill(m_a, {Title("B", "KEYBIN01")});
    Fill(m_b, {""});
    Fill(m_d, {Title("B", "KEYBIN01")});
    m_boxes.OnMessage(IDS_10038, IDNO);
    Run([&](HWND dialog) {
        EXPECT_TRUE(IsChecked(dialog, kRead));
        EXPECT_TRUE(IsEnabled(dialog, kFile));
        EXPECT_TRUE(IsEnabled(dialog, kBrowse));
        EXPECT_EQ(SelectedCount(dialog, kTargets), 1);
        // Deleting saves nothing, so the name field goes dead with that action and comes back with
        // reading.
        ClickNow(dialog, kDelete);
        EXPECT_FALSE(IsEnabled(dialog, kFile));
        ClickNow(dialog, kRead);
        EXPECT_TRUE(IsEnabled(dialog, kFile));
        // An existing file of DOWNLOAD: asked first, No keeps the dialog and reserves nothing.
        m_folder.Write("DOWNLOAD/HAVE.BIN", "x");
        TypeInto(dialog, kFile, "HAVE.BIN");
        ClickNow(dialog, IDOK);
        EXPECT_TRUE(Reserved().empty());
        // DOWNLOAD has no NEW.BIN, so this name goes through without a question; the single answer
        // to 10038 was spent on HAVE.BIN.
        TypeInto(dialog, kFile, "NEW.BIN");
        ClickNow(dialog, IDOK);
    });
    auto items = Reserved();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->m_nOpCode, 240);
    EXPECT_EQ(items[0]->m_strArea, "MAIL");
    // The first parameter carries the whole list line, the second the file name typed.
    EXPECT_EQ(items[0]->m_strParam[0].str(), Title("B", "KEYBIN01"));
    EXPECT_EQ(items[0]->m_strParam[1], "NEW.BIN");
    GetReservationList()->DeleteAll();

    // Both lists grow together to stay in step. The dialog opens with its lines selected, so two
    // binary mails are chosen from the start and one name cannot serve both.
    m_a.AddTail(CString(Title("B", "KEYBIN02").c_str()));
    m_b.AddTail(CString());
    Run([&](HWND dialog) {
        EXPECT_FALSE(IsEnabled(dialog, kFile));
        ClickNow(dialog, IDCANCEL);
    });
}

// Each action reserves the selected lines of its list; deselected lines stay unreserved, and no
// selection is refused with 10279.
TEST_F(MailDownloadDlgTest, EachActionReservesTheSelectedLines)
{
    const std::string t1 = Title(" ", "KEYTXT01"), t2 = Title("M", "KEYMIM02"), book = Title("A", "KEYBOOK1");
    Fill(m_a, {t1, t2});
    // The entry in the same position as t1 comes back as the third parameter of its read
    // reservation; the other actions leave that parameter empty.
    Fill(m_b, {"taro@example.jp", ""});
    Fill(m_c, {book});
    Fill(m_d, {t1, t2, book});
    struct Case {
        int radio;
        int opCode;
        std::vector<std::string> lines;
    };
    // Adding to and replacing the book offer the same line and differ only in the code, 177
    // against 176. Deleting offers all three lines.
    const Case cases[] = {{kRead, 240, {t1, t2}}, {kBookAdd, 177, {book}}, {kBookReplace, 176, {book}},
                          {kDelete, 248, {t1, t2, book}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        GetReservationList()->DeleteAll();
        m_boxes.OnMessage(IDS_10279, IDOK);
        Run([&](HWND dialog) {
            EXPECT_TRUE(IsChecked(dialog, kRead));
            EXPECT_TRUE(IsEnabled(dialog, kBookAdd));
            ClickNow(dialog, c.radio);
            EXPECT_EQ(ListBoxLines(dialog, kTargets), c.lines);
            EXPECT_EQ(SelectedCount(dialog, kTargets), int(c.lines.size()));
            for (size_t i = 0; i < c.lines.size(); ++i)
                SelectLine(dialog, kTargets, int(i), false);
            ClickNow(dialog, IDOK); // 10279: stays
            SelectLine(dialog, kTargets, 0, true);
            ClickNow(dialog, IDOK);
        });
        const auto items = Reserved();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->m_nOpCode, c.opCode);
        EXPECT_EQ(items[0]->m_strParam[0].str(), c.lines[0]);
        EXPECT_EQ(items[0]->m_strParam[2], c.radio == kRead ? "taro@example.jp" : "");
        EXPECT_EQ(items[0]->m_nHoldState, kHoldNone);
        // No answer left over proves that the refusal really appeared in this round.
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
    }
}

// ---- Dialog 367 ----

std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class ExtractAttachmentDlgTest : public MailDownloadDlgTest {
protected:
    void SetUp() override
    {
        MailDownloadDlgTest::SetUp();
        // A recording opener first on PATH: it notes the path it was given and the file's content.
        m_folder.MakeFolder("bin");
        const std::string opener = m_folder.Path("bin/xdg-open");
        // Each call appends one line, the path, a bar and the content, such as
        // ".../1/same.txt|first". Appending keeps both calls, and the line ends let the test count
        // them.
        m_folder.Write("bin/xdg-open",
                       "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$(cat \"$1\")\" >> \"" + m_folder.Path("opened.log") + "\"\n");
        ::chmod(opener.c_str(), 0755);
        // The old PATH stays behind the new folder, because the script itself still needs cat from
        // it.
        m_path = std::make_unique<CScopedEnv>("PATH", (m_folder.Path("bin") + ":" + std::getenv("PATH")).c_str());

        // Two attachments end up with the same name, one of them written with a path that climbs
        // two folders, and the image has no name at all.
        const std::string mail = Crlf({"MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=zz", "",
                                       "--zz", "Content-Type: text/plain", "", "body", "--zz",
                                       "Content-Type: text/plain; name=\"../../same.txt\"", "", "first", "--zz",
                                       "Content-Type: text/plain; name=\"same.txt\"", "", "second", "--zz",
                                       "Content-Type: image/gif", "Content-Transfer-Encoding: base64", "", "dGhpcmQ=",
                                       "--zz--"});
        m_folder.Write("MAIL.TXT", mail);
        CFile file;
        EXPECT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
        EXPECT_TRUE(m_message.Parse(file, 0, DWORD(mail.size())));
    }
    std::string Opened() const
    {
        return m_folder.Exists("opened.log") ? m_folder.Read("opened.log") : std::string();
    }

    std::unique_ptr<CScopedEnv> m_path;
    CMimeMessage m_message;
    CCommonDialogResponder m_files;
};

TEST_F(ExtractAttachmentDlgTest, HostileAndAlikeNamesOpenSideBySide)
{
    ASSERT_GE(m_message.GetAttachmentCount(), 3);
    const std::string work = m_folder.Path("$$TEMP$$");
    m_dialogs.OnHelpId(CExtractAttachmentDlg::IDD, [&](HWND dialog) {
        const auto names = ListBoxLines(dialog, 1263);
        ASSERT_EQ(names.size(), size_t(m_message.GetAttachmentCount()));
        EXPECT_EQ(names[0], "same.txt"); // only the name after the last separator
        EXPECT_EQ(names[1], "same.txt");
        // A part without a name gets one from its position and type: third attachment, image/gif,
        // so 添付3.GIF.
        EXPECT_EQ(names[2], "添付3.GIF");
        EXPECT_FALSE(IsEnabled(dialog, 872));
        EXPECT_FALSE(IsEnabled(dialog, 1322));
        SelectLine(dialog, 1263, 0, true);
        SelectLine(dialog, 1263, 1, true);
        EXPECT_TRUE(IsEnabled(dialog, 872));
        EXPECT_TRUE(IsEnabled(dialog, 1322));
        ClickNow(dialog, 872);
        ClickNow(dialog, IDCANCEL);
    });
    {
        // The inner block ends the dialog object's life before the last check, which needs its
        // destructor to have run.
        CExtractAttachmentDlg dialog(&m_message, nullptr);
        dialog.DoModal();
        // Each attachment in a file of its own inside the work folder, both handed to the opener.
        // The opener runs on its own: wait (real time) until it has noted both files.
        std::string opened;
        // Gives up after 500 waits of 10 ms, about 5 seconds, and stops sooner once two lines are
        // logged.
        for (int i = 0; i < 500 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
            ::usleep(10000);
            opened = Opened();
        }
        // A numbered folder for each attachment keeps equal names apart.
        EXPECT_NE(opened.find(work + "/1/same.txt|first"), std::string::npos) << opened;
        EXPECT_NE(opened.find(work + "/2/same.txt|second"), std::string::npos) << opened;
        // Taken literally, "../../same.txt" from the folder $$TEMP$$/1 would land exactly here, in
        // the test folder's root.
        EXPECT_FALSE(std::filesystem::exists(m_folder.Path("same.txt")));
        // The window is already closed but the object still lives, and so do its files: an opener
        // may still be reading them.
        EXPECT_TRUE(std::filesystem::exists(work + "/1/same.txt"));
    }
    // The dialog gone, its work folder is gone too.
    EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(ExtractAttachmentDlgTest, SaveAsOverAFileAsksFirst)
{
    m_folder.Write("kept.txt", "keep me");
    const std::string kept = m_folder.Path("kept.txt"), fresh = m_folder.Path("fresh.txt");
    // The first Save As picks the existing file, the second a new one.
    m_files.ChooseFile(CommonDialogKind::FileSave, "", kept.c_str()).ChooseFile(CommonDialogKind::FileSave, "", fresh.c_str());
    m_boxes.OnMessage(IDS_10038, IDNO);
    // The box that follows the save begins with the path of the new file.
    m_boxes.OnTextPrefix(fresh.c_str(), IDOK);
    m_dialogs.OnHelpId(CExtractAttachmentDlg::IDD, [&](HWND dialog) {
        SelectLine(dialog, 1263, 1, true);
        ClickNow(dialog, 1322); // over kept.txt: No
        // The refusal leaves the selection as it was, so a second click saves the same attachment
        // without selecting it again.
        ClickNow(dialog, 1322);
        ClickNow(dialog, IDCANCEL);
    });
    CExtractAttachmentDlg dialog(&m_message, nullptr);
    dialog.DoModal();
    EXPECT_EQ(m_folder.Read("kept.txt"), "keep me");
    EXPECT_EQ(m_folder.Read("fresh.txt"), "second");
    // The save dialog came up with the attachment's name already filled in.
    EXPECT_EQ(m_files.Shown().at(0).path, "same.txt");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace

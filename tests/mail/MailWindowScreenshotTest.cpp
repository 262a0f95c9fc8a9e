// The mail window on screen: a MIME mail with its attachment bar, the attachment dialog (367) opened
// over it from the text pane, and the download dialog (224), grabbed to PNGs for the eye. This file
// is UTF-8; the windows' texts are CP932.
#include "mail/MailDB.h"
#include "mail/MailDoc.h"
#include "mail/MailDownloadDlg.h"
#include "mail/MimeMessage.h"
#include "platform/base/CodePage.h"
#include "store/OutputFile.h"
#include "tests/browser/TitleWindowScreenshotFixture.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The width counts CP932 bytes, so the text is converted before it is padded: a kanji takes two
// columns. Text longer than the width comes back uncut and would push the columns behind it to the
// right.
std::string Field(const char* utf8, size_t width)
{
    std::string text = Utf8ToCp932(utf8);
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// Builds one title line in CP932: 16 columns of sender, 7 of date and blanks, the kind at column
// 23, the subject at 25 and the key at 65. The kind has to be a single character and sender and
// subject must fit their fields, or the key leaves column 65.
std::string Title(const char* sender, const char* kind, const char* subject, const char* key)
{
    return Field(sender, 16) + "12/24  " + kind + " " + Field(subject, 40) + key;
}

class MailWindowScreenshotTest : public TitleWindowScreenshotFixture {
protected:
    void SetUp() override
    {
        TitleWindowScreenshotFixture::SetUp();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_mailTemplate = AddTitleTemplate(IDS_10029, RUNTIME_CLASS(CMailDoc));
        ShowMainFrame(900);
    }
    CMultiDocTemplate* m_mailTemplate = nullptr;
};

TEST_F(MailWindowScreenshotTest, AMimeMailWithItsAttachments)
{
    ASSERT_TRUE(m_folder.MakeFolder("MAIL"));
    // KEY00003 is also the key of the title written under the NEWTITLE marker below, so the
    // waiting mail and its title belong together.
    m_app.m_pMailList->Find("ABC12345")->AddWaitingMail("KEY00003");
    {
        COutputFile out;
        ASSERT_TRUE(out.Open("MAIL\\ABC12345.NE$", FALSE));
        out.WriteMarkerLine("/)$RMT(20261224100000");
        // A host block, an empty line, then the Internet mail. Of the three parts between the zz
        // delimiters the first has no name and is the mail's text; the two with a name are the
        // attachments counted further down.
        const char* lines[] = {"  番号      1",
                               "送信INET GATE          INET    12/24 10:00",
                               "題名：    写真を送ります",
                               "",
                               "From: Yamada Taro <taro@example.jp>",
                               "MIME-Version: 1.0",
                               "Content-Type: multipart/mixed; boundary=zz",
                               "",
                               "--zz",
                               "Content-Type: text/plain; charset=iso-2022-jp",
                               "",
                               "This is the mail text.",
                               "Two files are attached.",
                               "--zz",
                               "Content-Type: image/gif; name=\"photo.gif\"",
                               "Content-Transfer-Encoding: base64",
                               "",
                               "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7",
                               "--zz",
                               "Content-Type: text/plain; name=\"memo.txt\"",
                               "",
                               "a memo",
                               "--zz--"};
        // Title has already converted its text to CP932, so it is written as it is; the lines
        // below are still UTF-8 and are converted one by one.
        out.WriteString((Title("INET GATE", "M", "写真を送ります", "KEY00001") + "\n").c_str());
        for (const char* line : lines)
            out.WriteString((Utf8ToCp932(line) + "\n").c_str());
        out.WriteMarkerLine("/)$SM(20261224110000XYZ98765");
        out.WriteString("TO:XYZ98765\nSUB:Re: schedule\nsee you\n");
        out.WriteMarkerLine("/)$NEWTITLE(20261224120000");
        out.WriteString((Title("DEF23456", " ", "まだホストにあるメール", "KEY00003") + "\n").c_str());
        out.WriteString(Utf8ToCp932("   1 DEF23456 12/24                                   \n").c_str());
        out.Close();
    }
    // The document has the same base name as the capture file, ABC12345. That is the link between
    // them here, as ImportCaptureFile is called without a path.
    const std::string path = m_folder.Path("MAIL/ABC12345.MIX");
    auto* doc = dynamic_cast<CMailDoc*>(m_mailTemplate->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->SetTitle(Utf8ToCp932("メール ABC12345").c_str());
    CTitleFrame* frame = Frame(doc);
    ASSERT_NE(frame, nullptr);
    frame->MDIMaximize();
    m_screen.PumpSettled();
    doc->ImportCaptureFile();
    // One record for each marker line of the capture: the received mail, the sent one and the
    // title still waiting at the host.
    ASSERT_EQ(doc->GetRecordCount(), 3);
    CTitleView* view = frame->GetTitlePane();
    view->MoveTo(0, FALSE);
    // Record 0 is the MIME mail. The text pane's message is looked at after this call and a
    // settled message queue.
    view->ShowArticle(0);
    m_screen.PumpSettled();
    ASSERT_NE(frame->GetTextPane()->GetMimeMessage(), nullptr);
    EXPECT_EQ(frame->GetTextPane()->GetMimeMessage()->GetAttachmentCount(), 2);
    Shoot(frame, "quilvex-mail-window-mime.png");

    // 367 over the window, from the text pane's command.
    CDialogResponder dialogs;
    // Declared outside the handler, which fills it by reference while the dialog is open; the
    // picture is checked and saved after the dialog has gone.
    CScreenShot shot;
    // The rule has to be in place before the command is sent, because the handler is what closes
    // the dialog again.
    dialogs.OnHelpId(367, [&](HWND hwnd) {
        SendDlgItemMessage(hwnd, 1263, LB_SETSEL, TRUE, 0);
        // A list box sends no LBN_SELCHANGE for a selection set by message, so the notification is
        // sent by hand to let the dialog react to the selected attachment.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(1263, LBN_SELCHANGE), LPARAM(GetDlgItem(hwnd, 1263)));
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        Click(hwnd, IDCANCEL);
    });
    frame->GetTextPane()->SendMessage(WM_COMMAND, 32897);
    m_screen.PumpSettled();
    // A rule left unused would mean that dialog 367 never came up.
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(ScreenshotPath("quilvex-mail-attachments.png")));
    std::printf("screenshot: %s\n", ScreenshotPath("quilvex-mail-attachments.png").c_str());
}

using MailDownloadDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(MailDownloadDlgScreenshotTest, WaitingMailsToReceive)
{
    // List c stays empty. Both titles are in a and d, and b has an entry for each of them, the
    // first one empty. The lists are declared before the dialog, which gets their addresses, so
    // they outlive it.
    CStringList a, b, c, d;
    const std::string t1 = Title("DEF23456", " ", "会議のお知らせ", "KEY00003");
    const std::string t2 = Title("INET GATE", "B", "資料", "KEY00004");
    a.AddTail(t1.c_str());
    a.AddTail(t2.c_str());
    b.AddTail("");
    b.AddTail("taro@example.jp");
    d.AddTail(t1.c_str());
    d.AddTail(t2.c_str());
    CScreenShot shot;
    CDialogResponder dialogs;
    // Set up before DoModal, which does not return until the dialog is closed; the cancel is why
    // IDCANCEL is expected below.
    GrabThenCancel(dialogs, CMailDownloadDlg::IDD, shot);
    CMailDownloadDlg dialog;
    dialog.SetLists(&a, &b, &c, &d, "ABC12345");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-mail-download.png");
}

} // namespace

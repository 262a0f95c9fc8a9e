// The mail window over two whole accesses: the first fills MAIL\<ID>.NE$ from tavixsim's mailbox (a
// text mail, a MIME mail with two attachments, a mail split in two message/partial parts, a binary
// mail and two mails left waiting); the window takes it in; dialog 224 reserves the receipt of one
// waiting mail and the deletion of the other on the host; the second access carries both out, and
// the waiting entry is replaced in place by the mail and loses its ">".
#include "core/ShareFile.h"
#include "mail/MailDB.h"
#include "mail/MailDoc.h"
#include "mail/MimeMessage.h"
#include "platform/base/CodePage.h"
#include "platform/os/Clock.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr char kUser[] = "QVX00001";

std::string Partial(int number)
{
    return "From: hanako@example.jp\nSubject: big\nMIME-Version: 1.0\n"
           "Content-Type: message/partial; number=" +
           std::to_string(number) + "; total=2; id=\"split@example.jp\"\n\n" +
           (number == 1 ? "Content-Type: text/plain\n\nfirst half of the split mail\n"
                        : "second half of the split mail\n");
}

// The host's header block of a text mail: number; the sender's name in 16 bytes from byte 4, the
// ID from byte 22 and the date from byte 43; the subject from byte 10; an empty line.
std::string Head(const std::string& id, const std::string& subject)
{
    return "  番号      1\n送信" + id + std::string(16 - id.size(), ' ') + "  " + id + std::string(13, ' ') +
           "12/27 10:00\n題名：    " + subject + "\n\n";
}

class MailWindowAccessTest : public SessionTest {
protected:
    MailWindowAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
    }
    void Box(const std::string& file, const std::string& text)
    {
        m_folder.Write("fixture/mail/QVX00001/" + file, Cp932ToUtf8(text));
    }
    // The ID's mail window in this process over the data folder: the mail database loaded.
    template <class Work> void InMailWindow(Work&& work)
    {
        InDataFolder([&](CQuilvexApp& app) {
            app.ReservationMessage = FALSE;
            app.m_pMailList = std::make_unique<CMailList>();
            ASSERT_TRUE(app.m_pMailList->LoadSave(FALSE));
            CMailDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path("data/MAIL/QVX00001.MIX").c_str()));
            doc.ImportCaptureFile();
            work(app, doc);
            EXPECT_TRUE(doc.OnSaveDocument(m_folder.Path("data/MAIL/QVX00001.MIX").c_str()));
        });
    }
    static int Find(CMailDoc& doc, const char* key)
    {
        for (int i = 0; i < doc.GetRecordCount(); ++i)
            if (std::string(doc.GetMailRecord(i)->chKey, 8) == key)
                return i;
        return -1;
    }
    static std::vector<std::string> Titles(CMailDoc& doc)
    {
        CDC dc;
        EXPECT_TRUE(dc.Attach(CreateRecordingDC(800, 400)));
        doc.DrawTitleLines(&dc, nullptr, POINT{0, 0}, SIZE{8, 16}, 0, 0, 20, 700, 0, 0, 0, nullptr, 0);
        std::vector<std::string> titles;
        for (const auto* call : GetRecording(dc.m_hDC)->OfKind(DrawKind::TextOut))
            titles.push_back(call->text);
        return titles;
    }
    // One selected entry, Ctrl+D, and the dialog driven by act.
    void Reserve(CMailDoc& doc, int index, std::function<void(HWND)> act)
    {
        doc.ClearSelection(nullptr);
        doc.SelectRange(nullptr, 0, index, index);
        CDialogResponder dialogs;
        dialogs.OnHelpId(224, act);
        doc.OnCmdMsg(CMailDoc::kCmdDownloadReservation, CN_COMMAND, nullptr, nullptr);
        PumpPending();
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
    // The entry's bytes as stored in the text file.
    std::string Stored(CMailDoc& doc, int index)
    {
        const MailIndexRecord* record = doc.GetMailRecord(index);
        return Data("MAIL/QVX00001.TXT").substr(record->dwTextOffset, record->dwTextLength);
    }
    std::string Text(CMailDoc& doc, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, index).str();
    }

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CLoopClockDriver m_driver{60000};
    CMessageBoxResponder m_boxes;
};

TEST_F(MailWindowAccessTest, TheWindowTakesInAnAccessAndItsReservationsRunAtTheNext)
{
    // A text mail's text begins with the host's header block, as the host shows it.
    Box("01.txt", "key: TXT00001\nsender: QVX00002\nname: 花子\nsubject: 会議\n\n" + Head("QVX00002", "会議") +
                      "明日は十時から。\n");
    Box("02.txt", "key: MIM00001\nkind: M\nsender: taro@example.jp\nsubject: files\n\n"
                  "From: taro@example.jp\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=zz\n\n"
                  "--zz\nContent-Type: text/plain\n\ntwo files\n--zz\n"
                  "Content-Type: text/plain; name=\"a.txt\"\n\nfile a\n--zz\n"
                  "Content-Type: application/octet-stream; name=\"b.bin\"\nContent-Transfer-Encoding: base64\n\n"
                  "YmluYXJ5\n--zz--\n");
    Box("03.txt", "key: MIM00002\nkind: M\nsender: hanako@example.jp\nsubject: big 1/2\n\n" + Partial(1));
    Box("04.txt", "key: MIM00003\nkind: M\nsender: hanako@example.jp\nsubject: big 2/2\n\n" + Partial(2));
    Box("05.txt", "key: BIN00001\nkind: B\nsender: QVX00004\nsubject: DATA.BIN\nfile: a.bin\n\n");
    Box("06.txt", "key: TXT00002\nsender: QVX00003\nsubject: later\nread: yes\n\n" + Head("QVX00003", "later") +
                      "received at the next access\n");
    Box("07.txt", "key: TXT00003\nsender: QVX00005\nsubject: unwanted\nread: yes\n\n" + Head("QVX00005", "unwanted") +
                      "never read\n");
    m_folder.Write("fixture/mail/QVX00001/a.bin", "bytes");
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port}));
    InDataFolder([](CQuilvexApp&) {
        CMailList list;
        CMailData* record = list.Find(kUser);
        record->m_wReceiveKinds = kReceiveText | kReceiveBinary;
        record->m_nDeleteAfterReading = 1;
        record->m_nListWithoutUnread = 1;
        EXPECT_TRUE(list.LoadSave(TRUE));
    });
    ASSERT_EQ(RunAccess(), 0) << m_output;
    ASSERT_FALSE(Data("MAIL/QVX00001.NE$").empty());

    int waiting = -1, unwanted = -1;
    InMailWindow([&](CQuilvexApp&, CMailDoc& doc) {
        EXPECT_TRUE(Data("MAIL/QVX00001.NE$").empty());
        // Seven listed, five received into their list entries, and the joined mail.
        ASSERT_EQ(doc.GetRecordCount(), 8) << Data("MAIL/QVX00001.TXT");
        const int text = Find(doc, "TXT00001"), mime = Find(doc, "MIM00001"), binary = Find(doc, "BIN00001");
        waiting = Find(doc, "TXT00002");
        unwanted = Find(doc, "TXT00003");
        ASSERT_GE(text, 0);
        ASSERT_GE(mime, 0);
        ASSERT_GE(binary, 0);
        ASSERT_GE(waiting, 0);
        ASSERT_GE(unwanted, 0);
        EXPECT_NE(Text(doc, text).find("明日は十時から。"), std::string::npos);
        {
            // A reply goes to the sender's ID in the header block.
            CTextFile stored;
            ASSERT_TRUE(stored.Open(m_folder.Path("data/MAIL/QVX00001.TXT").c_str(),
                                    CFile::modeRead | CFile::typeText));
            CString address, name, subject, owner;
            EXPECT_TRUE(
                doc.ParseMailReplyAddress(address, name, subject, owner, stored, *doc.GetMailRecord(text), 1));
            EXPECT_EQ(std::string(address), "QVX00002");
            EXPECT_EQ(std::string(subject), "会議");
        }
        EXPECT_EQ(doc.GetMailRecord(binary)->wKind, kMailBinary);
        EXPECT_EQ(doc.GetMailRecord(waiting)->wFlags & CArticleDoc::kTextPresent, 0);
        // The MIME mail's two attachments.
        CShareFile file;
        ASSERT_TRUE(file.Open(m_folder.Path("data/MAIL/QVX00001.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
        DWORD offset = 0, length = 0;
        ASSERT_TRUE(doc.GetTextPart(file, *doc.GetMailRecord(mime), offset, length));
        CMimeMessage message;
        message.Parse(file, offset, length);
        EXPECT_EQ(message.GetAttachmentCount(), 2);
        file.Close();
        // The split mail: both fragments stored with the notice, the joined mail last.
        EXPECT_NE(Stored(doc, Find(doc, "MIM00002")).find("《分割して送られたメールの断片です(1/2)。》"),
                  std::string::npos);
        const std::string joined = Text(doc, 7);
        EXPECT_EQ(std::string(doc.GetMailRecord(7)->chKey, 8), "        ");
        EXPECT_NE(joined.find("first half of the split mail"), std::string::npos) << joined;
        EXPECT_NE(joined.find("second half of the split mail"), std::string::npos) << joined;
        // The two still on the host carry ">".
        const auto titles = Titles(doc);
        ASSERT_EQ(titles.size(), 8u);
        EXPECT_EQ(titles[size_t(waiting)].substr(0, 1), ">");
        EXPECT_EQ(titles[size_t(unwanted)].substr(0, 1), ">");
        EXPECT_EQ(titles[size_t(text)].substr(0, 1), " ");

        GetReservationList()->DeleteAll();
        GetReservationList()->LoadSave(FALSE);
        Reserve(doc, waiting, [](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, 588), UINT(BST_CHECKED));
            Click(dialog, IDOK);
        });
        Reserve(doc, unwanted, [](HWND dialog) {
            Click(dialog, 570);
            PumpPending();
            Click(dialog, IDOK);
        });
        GetReservationList()->DeleteAll();
    });

    ASSERT_EQ(RunAccess(), 0) << m_output;
    const std::string record = Record();
    EXPECT_NE(record.find("host: REA TXT00002"), std::string::npos) << record;
    EXPECT_NE(record.find("mail: deleted TXT00003\n"), std::string::npos) << record;
    InMailWindow([&](CQuilvexApp&, CMailDoc& doc) {
        // Replaced in place: same position, now with its text, no longer waiting.
        ASSERT_EQ(doc.GetRecordCount(), 8);
        EXPECT_EQ(Find(doc, "TXT00002"), waiting);
        EXPECT_NE(doc.GetMailRecord(waiting)->wFlags & CArticleDoc::kTextPresent, 0);
        EXPECT_NE(Text(doc, waiting).find("received at the next access"), std::string::npos);
        const auto titles = Titles(doc);
        EXPECT_EQ(titles[size_t(waiting)].substr(0, 1), " ");
        EXPECT_EQ(titles[size_t(unwanted)].substr(0, 1), " ");
    });
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
}

} // namespace

// The mail window's commands on the selected entries: the senders for Who's Who, the reply wizard's
// preset, the candidate lists of dialog 224, and attachments removed from the stored text (and left
// alone when the new text cannot be written).
#include "tests/mail/MailDocFixture.h"

#include "editor/MailUpWizardDlg.h"
#include "mail/MailDownloadDlg.h"
#include "platform/base/SafeSave.h"
#include "store/SortedStringArray.h"

namespace {

// The strings are copied because the tests compare them after the dialog that owned the list is
// gone. An empty list has a null head position, so the loop is skipped and the result is empty.
std::vector<std::string> Items(CStringList& list)
{
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos).str());
    return items;
}

// Stands in for the user: the two hooks that would run a dialog copy what the command had put into
// it and answer Cancel. The commands themselves run unchanged, so the kept values are the
// command's own presets.
class CKeepingMailDoc : public CMailDoc {
public:
    CString destination, name, quote, ownId;
    // The strings below keep their value until the next run, so this count is what shows that a
    // command did reach the wizard.
    int wizardRuns = 0;
    std::vector<std::string> a, b, c, d;
    std::string userId;

protected:
    INT_PTR RunDownloadDialog(CMailDownloadDlg& dialog) override
    {
        a = Items(*dialog.GetListA());
        b = Items(*dialog.GetListB());
        c = Items(*dialog.GetListC());
        d = Items(*dialog.GetListD());
        userId = dialog.GetUserID().str();
        return IDCANCEL;
    }
    INT_PTR RunUploadWizard(CMailUpWizardDlg& wizard) override
    {
        ++wizardRuns;
        destination = wizard.m_strDestination;
        name = wizard.m_strName;
        quote = wizard.m_strSourceText;
        ownId = wizard.m_strPresetOwnId;
        return IDCANCEL;
    }
};

class MailCommandsTest : public MailEntryTest {
protected:
    void SetUp() override
    {
        // MailDocTest's SetUp is called, not MailEntryTest's, because the latter would open a
        // plain CMailDoc. Doc() casts m_doc without a check and needs the derived type put in
        // here.
        MailDocTest::SetUp();
        auto* doc = new CKeepingMailDoc;
        // EXPECT lets SetUp go on after a failed open, so the raw pointer still reaches m_doc and
        // is freed with it.
        EXPECT_TRUE(doc->OnOpenDocument(IndexPath().c_str()));
        m_doc.reset(doc);
    }
    CKeepingMailDoc& Doc() { return static_cast<CKeepingMailDoc&>(*m_doc); }
    // Only adds to the selection, so a test that moves to another entry calls ClearSelection
    // first. The indexes must exist, as the record pointer is used unchecked.
    void Select(std::initializer_list<int> entries)
    {
        for (int i : entries)
            m_doc->GetMailRecord(i)->wFlags |= CArticleDoc::kSelected;
    }
};

// Widens to at least this many bytes. A longer text is kept whole and pushes the columns after it
// to the right.
std::string Pad(std::string text, size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// A received mail of the host's layout A from the ID.
std::vector<std::string> Received(const std::string& id, const std::string& key, const char* kind = " ")
{
    // The title puts the ID at 0, the kind at 23 (16 + 7), the subject at 25 and the key at 65.
    // The four header lines follow, with the name at 4 and the ID at 22 (4 + 16 + 2), then one
    // body line.
    return {Pad(id, 16) + "12/20  " + kind + " " + Pad("subject", 40) + key, "host line 0",
            "    " + Pad("Sender Name", 16) + "  " + id, "題名：    subject", "host line 3", "body"};
}

TEST_F(MailCommandsTest, WhosWhoGetsEachSenderOnceAndRefusesMailsToSeveralIds)
{
    AddEntry(Received("XYZ98765", "KEY00001"), 0x49, 0);
    AddEntry(Received("XYZ98765", "KEY00002"), 0x49, 0);
    // The two sent mails name their receivers differently, one with a comma in a single TO line,
    // the next with two TO lines. Both count as mail to several IDs.
    AddEntry({"XYZ98765,ABC0012/20    s", "TO:AAA11111,BBB22222"}, 0x49, 2);
    AddEntry({"CCC33333,DDD4412/20    s", "TO:CCC33333", "TO:DDD44444"}, 0x49, 2);
    AddEntry(Received("NOT00000", "KEY00003"), 0x49, 0); // not selected
    Select({0, 1, 2, 3});
    // The answer has to be registered before the call that shows the box.
    m_boxes.OnMessage(IDS_10364, IDOK);
    CSortedStringArray ids;
    EXPECT_TRUE(m_doc->GetSelectedSenderIDs(&ids));
    ASSERT_EQ(ids.GetSize(), 1);
    // ID and name are joined by a backspace character. The name comes from the second line of the
    // mail, as the title holds only the ID.
    EXPECT_EQ(ids.GetAt(0)->str(), "XYZ98765\bSender Name");
    // Two of the selected mails are refused, yet the box appears once for the whole selection.
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST_F(MailCommandsTest, ReplyPresetFromTheSelectedMail)
{
    AddEntry(Received("XYZ98765", "KEY00001"), 0x49, 0);
    AddEntry({"XYZ98765        12/20    s", "TO:XYZ98765", "SUB:s", "sent body"}, 0x49, 2);
    std::vector<std::string> big = Received("BIG00001", "KEY00009");
    // One line of 40000 bytes makes this text too long to quote, which the third run below relies
    // on.
    big.push_back(std::string(40000, 'x'));
    AddEntry(big, 0x49, 0);

    Select({0});
    m_doc->OnCmdMsg(CMailDoc::kCmdUploadReservation, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Doc().destination, "XYZ98765");
    EXPECT_EQ(Doc().name, "Sender Name");
    // The quote starts after the title line, and each quoted line ends in CR LF.
    EXPECT_EQ(Doc().quote, "host line 0\r\n    Sender Name       XYZ98765\r\n題名：    subject\r\nhost line 3\r\nbody\r\n");
    EXPECT_EQ(Doc().ownId, kMailUser);

    // Without this, entry 0 would stay selected beside entry 1, and the command would no longer
    // see a single mail.
    m_doc->ClearSelection(nullptr);
    Select({1});
    m_doc->OnCmdMsg(CMailDoc::kCmdUploadReservation, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Doc().destination, "XYZ98765");
    // A sent mail has no sender's name, so the ID from its title serves as both destination and
    // name. Its body is not quoted.
    EXPECT_EQ(Doc().name, "XYZ98765");
    EXPECT_EQ(Doc().quote, "");

    m_doc->ClearSelection(nullptr);
    Select({2});
    m_boxes.OnMessage(IDS_10375, IDOK);
    m_doc->OnCmdMsg(CMailDoc::kCmdUploadReservation, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Doc().quote, "");
    // The quote was already empty after the run before, so the used-up rule is the proof that the
    // box for an overlong text was shown.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);

    // Two selected: a new mail from the window's ID.
    Select({0, 1});
    m_doc->OnCmdMsg(CMailDoc::kCmdUploadReservation, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Doc().destination, "");
    // One run for each of the four commands, so the empty destination above was set by the last
    // one.
    EXPECT_EQ(Doc().wizardRuns, 4);
}

// The candidates of dialog 224 from the selected entries whose keys still wait on the host.
TEST_F(MailCommandsTest, DownloadListsFromTheWaitingMails)
{
    const std::string waiting = Pad("INET GATE", 16) + "12/20  B " + Pad("a file", 40) + "KEYWAIT1";
    // A list line in columns: the address starts at 28 (24 + 4) and its field is 33 wide, up to
    // 61. The rest is blank to 77.
    const std::string listLine = Pad(Pad("  1 ", 24) + "/   " + Pad("taro@example.jp", 33), 77);
    AddEntry({waiting, listLine, "  題名"}, 0x0048, 0, "KEYWAIT1");
    AddEntry(Received("XYZ98765", "KEYBOOK1", "A"), 0x0049, 0, "KEYBOOK1");
    // This key is not among the waiting ones added below, so the entry must stay out of the four
    // lists although it is selected.
    AddEntry(Received("XYZ98765", "KEYGONE1"), 0x0049, 0, "KEYGONE1");
    AddEntry({"short title", "x"}, 0x0048, 0);
    MailData()->AddWaitingMail("KEYWAIT1");
    MailData()->AddWaitingMail("KEYBOOK1");
    Select({0, 1, 2, 3});

    m_doc->OnCmdMsg(CMailDoc::kCmdDownloadReservation, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Doc().a, std::vector<std::string>{waiting});
    EXPECT_EQ(Doc().b, std::vector<std::string>{"taro@example.jp"});
    EXPECT_EQ(Doc().c, std::vector<std::string>{Received("XYZ98765", "KEYBOOK1", "A")[0]});
    // List D takes both waiting mails in entry order. The INET GATE mail also fills A with its
    // title and B with its address, and the kind A mail fills C.
    EXPECT_EQ(Doc().d, (std::vector<std::string>{waiting, Received("XYZ98765", "KEYBOOK1", "A")[0]}));
    EXPECT_EQ(Doc().userId, kMailUser);
    // Once received, nothing waits: four empty lists.
    MailData()->Remove("KEYWAIT1");
    MailData()->Remove("KEYBOOK1");
    m_doc->OnCmdMsg(CMailDoc::kCmdDownloadReservation, CN_COMMAND, nullptr, nullptr);
    // The first run left all four filled, so they can be empty only if the dialog ran again and
    // was given empty lists.
    EXPECT_TRUE(Doc().a.empty() && Doc().b.empty() && Doc().c.empty() && Doc().d.empty());
}

// A multipart mail with a text part to keep and a GIF part to remove. The GIF part gives no file
// name, so the name in the closing note has to be made up by the command.
std::vector<std::string> GifMail()
{
    return {Pad("INET GATE", 16) + "12/20  M " + Pad("picture", 40) + "KEYGIF01",
            "host line 0",
            "host line 1",
            "",
            "MIME-Version: 1.0",
            "Content-Type: multipart/mixed; boundary=zz",
            "",
            "--zz",
            "Content-Type: text/plain",
            "",
            "see the picture",
            "--zz",
            "Content-Type: image/gif",
            "Content-Transfer-Encoding: base64",
            "",
            "R0lGODlhAQABAAAAACw=",
            "--zz--"};
}

TEST_F(MailCommandsTest, DeletingAttachmentsRepointsTheEntryToTheTextWithoutThem)
{
    AddEntry(GifMail(), 0x49, 0, "KEYGIF01");
    AddEntry({"other", "x"}, 0x49, 4);
    Select({0, 1});
    // Read before the command runs, because this size is where appended text begins.
    const std::string before = m_folder.Read(TextName());
    m_boxes.OnMessage(IDS_10451, IDYES).OnMessage(IDS_10454, IDYES);
    m_doc->OnCmdMsg(CMailDoc::kCmdDeleteAttachments, CN_COMMAND, nullptr, nullptr);
    const MailIndexRecord* record = m_doc->GetMailRecord(0);
    EXPECT_EQ(record->dwTextOffset, before.size());
    const std::string text = StoredText(*m_doc, 0);
    // The file grew by exactly the new text, so the old text is still in place before it.
    EXPECT_EQ(record->dwTextLength, m_folder.Read(TextName()).size() - before.size());
    EXPECT_EQ(text.substr(0, GifMail()[0].size() + 2), GifMail()[0] + "\r\n");
    EXPECT_EQ(text.find("R0lGOD"), std::string::npos);
    EXPECT_NE(text.find("see the picture"), std::string::npos);
    const std::string tail = "\n" + std::string(80, '-') + "\n《添付ファイルを削除しました》\n  添付1.GIF\n";
    // Guards the next line, where a text shorter than the tail would wrap the position and make
    // substr throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The entry without attachments is left alone.
    EXPECT_EQ(m_doc->GetMailRecord(1)->dwTextOffset, DWORD(before.size() - 10));
}

// The new text cannot be written: the entry stays on its original text, which the next compaction
// would otherwise have dropped.
TEST_F(MailCommandsTest, FailedAppendLeavesTheEntryOnItsText)
{
    // AddEntry returns a copy, so these values stay as they were whatever the command does to the
    // record in the table.
    const MailIndexRecord original = AddEntry(GifMail(), 0x49, 0, "KEYGIF01");
    Select({0});
    m_boxes.OnMessage(IDS_10451, IDYES).OnMessage(IDS_10454, IDNO);
    {
        // The faults live only in this block, around the one command.
        CFileFaults faults;
        faults.m_nFailingWrite = 1;
        m_doc->OnCmdMsg(CMailDoc::kCmdDeleteAttachments, CN_COMMAND, nullptr, nullptr);
    }
    EXPECT_EQ(m_doc->GetMailRecord(0)->dwTextOffset, original.dwTextOffset);
    EXPECT_EQ(m_doc->GetMailRecord(0)->dwTextLength, original.dwTextLength);
}

TEST_F(MailCommandsTest, DeletingAttachmentsStopsUnlessAnsweredYes)
{
    const MailIndexRecord original = AddEntry(GifMail(), 0x49, 0, "KEYGIF01");
    Select({0});
    m_boxes.OnMessage(IDS_10451, IDNO);
    m_doc->OnCmdMsg(CMailDoc::kCmdDeleteAttachments, CN_COMMAND, nullptr, nullptr);
    // The entry is still selected from the first run. That run ended at the first box, this one
    // gets past it and ends at the second.
    m_boxes.OnMessage(IDS_10451, IDYES).OnMessage(IDS_10454, IDCANCEL);
    m_doc->OnCmdMsg(CMailDoc::kCmdDeleteAttachments, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(m_doc->GetMailRecord(0)->dwTextOffset, original.dwTextOffset);
}

} // namespace

// What the mail window reads of a stored entry: sender, reply address, subject and receiving ID over
// the host's two header layouts, gateway mails, sent mails and short entries; the text part per kind;
// the title rows drawn on a recording device context.
#include "tests/mail/MailDocFixture.h"

#include "browser/MarkPainter.h"
#include "mail/WhosWhoList.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"

#include <filesystem>

namespace {

// Columns here are counted in bytes, so a full-width character takes up two of the width.
std::string Pad(std::string text, size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// Layout A: name at 4, address at 22; subject at 10 of the third line.
std::vector<std::string> LayoutA(const std::string& name, const std::string& address)
{
    // The address lands at 22 as 4 + 16 + 2. On the third line "題名：" takes 6 bytes and four spaces
    // bring the subject to 10. A name over 16 bytes would shift the address.
    return {"host line 0", "    " + Pad(name, 16) + "  " + address, "題名：    hello there", "host line 3"};
}
// Layout B: name at 6, address at 24 (34 bytes); "題名" at 6 and the subject at 12 of the third line.
std::vector<std::string> LayoutB(const std::string& name, const std::string& address)
{
    // The address starts at 24 (6 + 16 + 2) and its field ends at 57. "tail" follows directly at
    // 58, so a read beyond the field would show up in the parsed address.
    return {"host line 0", "      " + Pad(name, 16) + "  " + Pad(address, 34) + "tail", "      題名  subject B",
            "host line 3"};
}

// The first list is taken by value, so the caller's list stays unchanged and calls can be nested
// to build an entry piece by piece.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "SENDER" and "subject" differ from the names and subjects in the header lines, so an expected
// value tells which line it was read from. Only the binary mail takes both from here.
const std::string kTitle = "SENDER          12/20    subject                                 KEY00001";

TEST_F(MailEntryTest, ReplyAddressTable)
{
    // Needed by the row with the dash sender and a service ID: "knw12345" finds the member
    // KNW12345 despite its case and gets the name, while the address keeps its small letters.
    m_app.m_pWhosWhoList = std::make_unique<CWhosWhoList>();
    m_app.m_pWhosWhoList->Add(new CWhosWhoData("g", "Known Member", "KNW12345"));
    const std::vector<std::string> gatewayBody = {"From: Taro Yamada <taro@example.jp>", "X-Other: 1",
                                                  "Reply-To: reply@example.jp"};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // In these rows flags 0x49 mark a mail whose text is stored and 0x48 one with only its
        // title lines. Kind is 0 for a received mail, 1 for a binary mail and 2 for a sent one.
        WORD flags, kind;
        int mode;
        Parsed expected;
    };
    // Addresses in the header end at the first space, half or full width: "PCV>abc def" gives
    // "PCV>abc". For a gateway sender the From line replaces the address and gets "INET:" in
    // front, but only if it is among the first five lines after the four header lines. With five
    // other lines before it, the address stays "gate" and the name stays "INET GATE". The
    // full-width gateway names count as gateways too.
    const Case cases[] = {
        {"layout A, a service ID", Concat({kTitle}, LayoutA("Taro", "XYZ98765 more")), 0x49, 0, 1,
         {TRUE, "XYZ98765", "Taro", "hello there", kMailUser}},
        {"layout A, another network", Concat({kTitle}, LayoutA("Net", "PCV>abc def")), 0x49, 0, 1,
         {TRUE, "PCV>abc", "Net", "hello there", kMailUser}},
        {"layout A, another network cut at a full-width space", Concat({kTitle}, LayoutA("Net", "NTT>abc　def")),
         0x49, 0, 1, {TRUE, "NTT>abc", "Net", "hello there", kMailUser}},
        {"layout A, CCM with From", Concat(Concat({kTitle}, LayoutA("Ccm", "CCM:xyz")), {"From: bob@ccm.jp"}), 0x49, 0,
         1, {TRUE, "CCM:bob@ccm.jp", "Ccm", "hello there", kMailUser}},
        {"layout B, gateway, mode 0", Concat(Concat({kTitle}, LayoutB("INET GATE", "gate")), gatewayBody), 0x49, 0, 0,
         {TRUE, "INET:taro@example.jp", "Taro Yamada", "subject B", kMailUser}},
        {"layout B, gateway, mode 1", Concat(Concat({kTitle}, LayoutB("INET GATE", "gate")), gatewayBody), 0x49, 0, 1,
         {TRUE, "INET:reply@example.jp", "Taro Yamada", "subject B", kMailUser}},
        {"full-width gateway name, comment", Concat(Concat({kTitle}, LayoutB("ＮＥＴ連携", "gate")),
                                                    {"From: taro@example.jp (Taro Y)"}),
         0x49, 0, 1, {TRUE, "INET:taro@example.jp", "Taro Y", "subject B", kMailUser}},
        {"quoted name", Concat(Concat({kTitle}, LayoutB("ＮＥＴ　連携", "gate")), {"From: \"Hanako\" <h@example.jp>"}),
         0x49, 0, 1, {TRUE, "INET:h@example.jp", "Hanako", "subject B", kMailUser}},
        {"From as the sixth line is not seen",
         Concat(Concat({kTitle}, LayoutB("INET GATE", "gate")), {"1", "2", "3", "4", "5", "From: late@example.jp"}),
         0x49, 0, 1, {TRUE, "gate", "INET GATE", "subject B", kMailUser}},
        {"gateway without From: the name from the address",
         Concat(Concat({kTitle}, LayoutB("INET GATE", "")), {"no header"}), 0x49, 0, 1,
         {TRUE, "", "INET GATE", "subject B", kMailUser}},
        {"forwarded", Concat({kTitle, "回送：FWD54321 forwarded"}, LayoutA("Taro", "XYZ98765")), 0x49, 0, 1,
         {TRUE, "XYZ98765", "Taro", "hello there", "FWD54321"}},
        {"dash sender, another network", Concat({kTitle}, LayoutA("-", "CIS>12345,678")), 0x49, 0, 1,
         {TRUE, "CIS>12345,678", "CIS>12345,678", "hello there", kMailUser}},
        {"dash sender, Who's Who", Concat({kTitle}, LayoutA("-", "knw12345")), 0x49, 0, 1,
         {TRUE, "knw12345", "Known Member", "hello there", kMailUser}},
        {"fewer than four header lines", {kTitle, "one", "two"}, 0x49, 0, 1, {TRUE, "", "", "", kMailUser}},
        {"sent, continued TO", {"XYZ98765        12/20    s", "TO:AAA11111,", "BBB22222", "SUB:s", "body"}, 0x49, 2,
         1, {TRUE, "AAA11111,,BBB22222", "XYZ98765", "", kMailUser}},
        {"sent, two TO lines", {"XYZ98765        12/20    s", "TO:AAA11111", "CC:CCC33333", "TO:BBB22222", "body",
                                "TO:NOT00000"},
         0x49, 2, 1, {TRUE, "AAA11111,BBB22222", "XYZ98765", "", kMailUser}},
        {"title-only, gateway",
         {kTitle, "  1   " + Pad("INET GATE", 16) + "      " + Pad("taro@example.jp", 33), "  2   the subject"}, 0x48,
         0, 1, {TRUE, "INET:taro@example.jp", "taro@example.jp", "the subject", kMailUser}},
        {"title-only, a service ID",
         {kTitle, "  1   " + Pad("XYZ98765", 21) + " " + Pad("Hanako", 33) + "T -      KEY00001", "      the subject"},
         0x48, 0, 1, {TRUE, "XYZ98765", "Hanako", "the subject", kMailUser}},
        {"title-only, an address without a name",
         {kTitle, "  2   " + Pad("taro@example.jp", 21) + " " + Pad("", 33) + "M -      KEY00002", "      mime"}, 0x48,
         0, 1, {TRUE, "taro@example.jp", "", "mime", kMailUser}},
        {"title-only, short", {"short", "x", "y"}, 0x48, 0, 1, {FALSE, "", "", "", kMailUser}},
        {"binary mail", {kTitle, "送信元：XYZ98765  "}, 0x49, 1, 1, {TRUE, "XYZ98765", "SENDER", "subject", kMailUser}},
        {"binary mail, short", {"B", "送信元：XYZ98765"}, 0x49, 1, 1, {FALSE, "", "", "", kMailUser}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entries pile up in one document, so each row is parsed through its own returned
        // record and not by an index.
        const MailIndexRecord record = AddEntry(c.lines, c.flags, c.kind);
        const Parsed parsed = Parse(record, c.mode);
        // FALSE comes from a title too short for its columns. The row still checks the other
        // fields: the texts are empty and the owner is the window's ID.
        EXPECT_EQ(parsed.result, c.expected.result);
        // A sent mail joins its TO lines with a comma. A line that already ends in one therefore
        // gives two: "AAA11111," and "BBB22222" become "AAA11111,,BBB22222". A TO line after the
        // body has begun is not counted.
        EXPECT_EQ(parsed.address, c.expected.address);
        EXPECT_EQ(parsed.name, c.expected.name);
        // Empty for a sent mail, even where the entry has a SUB line.
        EXPECT_EQ(parsed.subject, c.expected.subject);
        // Only the forwarded mail has another owner. Its extra line before the header supplies
        // FWD54321, and the header is then found one line lower.
        EXPECT_EQ(parsed.owner, c.expected.owner);
    }
}

// A record whose text runs past the end of the file gives FALSE for the fixed first lines.
TEST_F(MailEntryTest, EntryCutByTheFileEndGivesFalse)
{
    MailIndexRecord record = AddEntry({"abc", "送信元：XYZ98765"}, 0x49, 1);
    // Changes the local copy only. The record in the document's table keeps its true length.
    record.dwTextLength = 5000;
    m_text.resize(m_text.size() - 12);
    // Five bytes are "abc" and its CR LF, so the file ends where the second line should start.
    m_folder.Write(TextName(), m_text.substr(0, 5));
    EXPECT_FALSE(Parse(record, 1).result);
}

TEST_F(MailEntryTest, TextPartPerKind)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        WORD flags, kind;
        std::string shown;
    };
    // Longer than the 1024 bytes within which the end of the title is looked for, so no body can
    // be found behind it.
    const std::string longTitle(1100, 'x');
    // Kinds 1, 4 and 8 show the whole entry, kinds 0 and 2 leave out the title line. A title-only
    // entry of one line is the exception, as it would otherwise show nothing.
    const Case cases[] = {
        {"received mail without its title", {"title", "a", "b"}, 0x49, 0, "a\r\nb\r\n"},
        {"one-line title-only entry shows its line", {"title only"}, 0x48, 0, "title only\r\n"},
        {"three-line title-only entry", {"title", "list 2", "list 3"}, 0x48, 0, "list 2\r\nlist 3\r\n"},
        {"binary mail whole", {"title", "送信元：X"}, 0x49, 1, "title\r\n送信元：X\r\n"},
        {"absence notice whole", {"notice"}, 0x49, 4, "notice\r\n"},
        {"sent-mail book whole", {"送信簿", "1"}, 0x49, 8, "送信簿\r\n1\r\n"},
        {"sent mail without its title", {"dest", "TO:X", "body"}, 0x49, 2, "TO:X\r\nbody\r\n"},
        {"a title over 1024 bytes shows nothing", {longTitle, "body"}, 0x49, 0, ""},
        {"a binary mail with such a title is whole", {longTitle, "body"}, 0x49, 1, longTitle + "\r\nbody\r\n"},
    };
    // The document starts empty and each row adds one entry, so the row number is also the entry's
    // index. After the nine rows it stands at 9, the MIME mail added next.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddEntry(c.lines, c.flags, c.kind);
        CString text;
        EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, index++).str(), c.shown);
    }
    // A MIME mail shows its text part, or every stored line when encoded text is not hidden.
    AddEntry({"title", "    差出人：ABC12345 山田", "    題名：テスト", "", "MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=b", "", "--b", "", "text",
              "--b", "Content-Type: application/octet-stream", "Content-Transfer-Encoding: base64", "",
              "aGVsbG8=", "--b--"},
             0x49, 0);
    for (int hide : {1, 0}) {
        m_app.HideEncodedText = hide;
        CString text;
        const std::string shown = m_doc->GetArticleText(text, nullptr, 0, index).str();
        // Checks both directions: the encoded line must be missing when hiding is on and present
        // when it is off.
        EXPECT_EQ(shown.find("aGVsbG8=") == std::string::npos, hide != 0) << shown;
        EXPECT_NE(shown.find("text\r\n"), std::string::npos) << shown;
        if (!hide) {
            EXPECT_NE(shown.find("\r\nMIME-Version: 1.0\r\n"), std::string::npos) << shown;
            // The last 7 bytes are "--b--" and its CR LF, so the raw view reaches the final stored
            // line.
            EXPECT_EQ(shown.substr(shown.size() - 7), "--b--\r\n") << shown;
        }
    }
    // A damaged length is held to the file: nothing beyond it is asked for.
    m_doc->GetMailRecord(0)->dwTextLength = 0x7FFFFFF0;
    CString text;
    // Only the first six bytes are compared, because the enlarged length now also covers the
    // entries stored after this one.
    EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, 0).str().substr(0, 6), "a\r\nb\r\n");
    // An index past the last entry gives an empty text.
    EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, 99).str(), "");
}

// The rows: the marks (the sent-mail flag for a sent mail), ">" for a mail waiting on the host,
// the real sender of a gateway mail while MailName bit 0 is set, the selected colours.
TEST_F(MailEntryTest, TitleRowsOnARecordingDC)
{
    const std::string gatewayTitle = Pad("INET GATE", 16) + "12/20  M gateway mail                            KEYGATE1";
    AddEntry(Concat(Concat({gatewayTitle}, LayoutB("INET GATE", "gate")), {"From: \"Yamada Taro\" <taro@example.jp>"}),
             0x49, 0, "KEYGATE1");
    // The added bit 0x1000 marks the entry as selected, so this row must be drawn in the selected
    // colours.
    AddEntry({kTitle, "list line"}, 0x1048, 0, "KEY00001");
    AddEntry({"XYZ98765        12/20    sent", "TO:XYZ98765"}, 0x49, 2);
    // The waiting mark is found by key: this one equals the key in the record of entry 1.
    MailData()->AddWaitingMail("KEY00001");

    auto draw = [&](int mailName) {
        m_app.MailName = mailName;
        CDC dc;
        // The lambda returns a value, so ASSERT, which returns nothing, cannot be used inside it.
        EXPECT_TRUE(dc.Attach(CreateRecordingDC(600, 100)));
        CBrush selection(RGB(0, 0, 128));
        CMarkPainter painter;
        EXPECT_TRUE(painter.Init(&dc, 6, 12));
        // The three colours all differ, so the recorded text colour shows which of them a row was
        // given. Ten rows are asked for, but only three entries exist.
        m_doc->DrawTitleLines(&dc, &painter, POINT{2, 4}, SIZE{6, 12}, 0, 0, 10, 500, RGB(0, 0, 0), RGB(1, 1, 1),
                              RGB(255, 255, 255), &selection, 0);
        std::vector<std::string> texts;
        std::vector<COLORREF> colours;
        for (const auto* call : GetRecording(dc.m_hDC)->OfKind(DrawKind::TextOut)) {
            texts.push_back(call->text);
            colours.push_back(call->state.textColor);
            // The waiting mark is the first character of the text itself, so rows with and without
            // it start at the same x.
            EXPECT_EQ(call->pt.x, 32);
        }
        // One fill for the one selected entry; the other two rows get none.
        EXPECT_EQ(GetRecording(dc.m_hDC)->OfKind(DrawKind::FillRect).size(), 1u);
        return std::make_pair(texts, colours);
    };
    const auto [plain, colours] = draw(0);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0], " " + gatewayTitle);
    EXPECT_EQ(plain[1], ">" + kTitle);
    EXPECT_EQ(plain[2], " XYZ98765        12/20    sent");
    EXPECT_EQ(colours[1], RGB(255, 255, 255));
    EXPECT_EQ(colours[0], RGB(0, 0, 0));
    const auto named = draw(1).first;
    // Only the 16-byte sender column is replaced. The padded name keeps the date and everything
    // after column 16 in place.
    EXPECT_EQ(named[0], " " + Pad("Yamada Taro", 16) + gatewayTitle.substr(16));
    // Received: the waiting mark goes.
    MailData()->Remove("KEY00001");
    EXPECT_EQ(draw(0).first[1], " " + kTitle);
}

// The sent-mail flag reaches the mark painter as bit 0 of its extra argument: the third cell shows
// the document's own mark for the sent mail and the text mark for the received one.
TEST_F(MailEntryTest, SentMailGivesThePainterItsFlag)
{
    // The sent mail goes first, so its cells are recorded before those of the received one.
    AddEntry({"XYZ98765        12/20    sent", "TO:XYZ98765"}, 0x49, 2);
    AddEntry({kTitle, "a", "b", "c", "d"}, 0x49, 0);
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(600, 100)));
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&dc, 6, 12));
    m_doc->DrawTitleLines(&dc, &painter, POINT{0, 0}, SIZE{6, 12}, 0, 0, 2, 500, 0, 0, 0, nullptr, 0);
    const auto cells = GetRecording(dc.m_hDC)->OfKind(DrawKind::BitBlt);
    // Two rows of three cells each. Indexes 2 and 5 are the third cell of the first and of the
    // second row.
    ASSERT_EQ(cells.size(), 6u);
    const int width = painter.GetCellWidth();
    // The marks lie side by side in the source image, so the left edge is the mark's number times
    // the cell width.
    EXPECT_EQ(cells[2]->source.left, CMarkPainter::kDocumentMark * width);
    EXPECT_EQ(cells[5]->source.left, CMarkPainter::kHasText * width);
}

} // namespace

namespace {

// Without its text file the window draws no titles and shows empty texts; a text file shorter than
// the index says gives the entries beyond it nothing, and the next import creates the file.
TEST_F(MailEntryTest, MissingOrShortTextFile)
{
    AddEntry({"title one", "body"}, 0x49, 4);
    AddEntry({"title two", "body two"}, 0x49, 4);
    const std::string whole = m_text;
    // The document stays open with its two index records, and only the texts behind them
    // disappear.
    std::filesystem::remove(m_folder.Path(TextName()));
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(400, 100)));
    m_doc->DrawTitleLines(&dc, nullptr, POINT{0, 0}, SIZE{6, 12}, 0, 0, 5, 300, 0, 0, 0, nullptr, 0);
    EXPECT_TRUE(GetRecording(dc.m_hDC)->OfKind(DrawKind::TextOut).empty());
    CString text;
    EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, 0).str(), "");

    // "title one" and "body" with their CR LF take 11 + 6 = 17 bytes, so entry 0 is complete and
    // entry 1 starts at the end of the file.
    m_folder.Write(TextName(), whole.substr(0, 17)); // the first entry and a piece of the second
    EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, 0).str(), "title one\r\nbody\r\n");
    EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, 1).str(), "");
    EXPECT_EQ(m_doc->GetArticleText(text, nullptr, 0, 2).str(), "");

    // Removed again, so that the import finds no file to append to.
    std::filesystem::remove(m_folder.Path(TextName()));
    WriteCapture({{true, "/)$NPM(" + Stamp(0)}, {false, "new notice"}});
    m_doc->ImportCaptureFile();
    // The two old records stay in the index although their text is gone, and the notice becomes
    // the third. ASSERT keeps the next line from using a record that is not there.
    ASSERT_EQ(m_doc->GetRecordCount(), 3);
    // The capture was written with a bare LF, and the stored text has CR LF.
    EXPECT_EQ(StoredText(*m_doc, 2), "new notice\r\n");
}

} // namespace

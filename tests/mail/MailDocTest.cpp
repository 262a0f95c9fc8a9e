// The mail document's index and import: MAIL\<ID>.MIX written back byte for byte and older versions
// converted, every capture record kind against the exact text file and index records, title-only
// entries replaced or appended, split mails, and the damaged and failing cases.
#include "tests/mail/MailDocFixture.h"

#include "platform/base/SafeSave.h"
#include <filesystem>

namespace {

// Builds one record of the wider layout: 4 + 2 + 2 + 4 + 4 + 8 = 24 bytes, the record size that
// Index puts in the header. Exactly eight characters are copied from the key and no terminator is
// written, so a blank key has to be passed as eight spaces.
Bytes Record(LONG time, WORD flags, WORD kind, DWORD offset, DWORD length, const char* key)
{
    Bytes bytes = D(DWORD(time)) + W(flags) + W(kind) + D(offset) + D(length);
    bytes.insert(bytes.end(), key, key + 8);
    return bytes;
}

// Versions 1 and 2: a 16-bit length, the key at 14 and two unused bytes.
Bytes OldRecord(LONG time, WORD flags, WORD kind, DWORD offset, WORD length, const char* key)
{
    // The shorter length puts the key at 4 + 2 + 2 + 4 + 2 = 14. The two spare bytes after it
    // bring the record back to 24 bytes, so Index can write the same record size for every
    // version.
    Bytes bytes = D(DWORD(time)) + W(flags) + W(kind) + D(offset) + W(length);
    bytes.insert(bytes.end(), key, key + 8);
    return bytes + W(0);
}

// The header takes 2 + 4 + 2 + 2 + 4 = 14 bytes and the records follow without gaps. The count
// comes from the vector, so it always agrees with the records; a test that needs a wrong count has
// to build the header by hand.
Bytes Index(WORD version, DWORD position, WORD level, const std::vector<Bytes>& records)
{
    Bytes bytes = W(version) + D(position) + W(level) + W(24) + D(DWORD(records.size()));
    for (const Bytes& record : records)
        bytes += record;
    return bytes;
}

TEST_F(MailDocTest, VersionFourIndexIsWrittenBackByteForByte)
{
    // The offsets and lengths join up: 0 to 120, 120 to 200, 200 to 260. No text file is written
    // here, so the title-only entry's length of 80 has to come through loading and saving on the
    // strength of the index alone.
    const Bytes index = Index(4, 1, 0,
                              {Record(1766000000, 0x1049, 0, 0, 120, "KEY00001"),
                               Record(1766000100, 0x0048, 0, 120, 80, "KEY00002"),
                               Record(1766000200, 0x0049, 2, 200, 60, "        ")});
    WriteFile("MAIL/ABC12345.MIX", index);
    auto doc = OpenDoc();
    ASSERT_EQ(doc->GetRecordCount(), 3);
    // The position is the DWORD after the version word in the header. A value other than zero
    // shows that it is really read and not just left at its start value.
    EXPECT_EQ(doc->m_nCurrentPosition, 1);
    EXPECT_EQ(doc->GetMailRecord(1)->dwTextLength, 80u);
    EXPECT_EQ(Key(doc->GetMailRecord(1)), "KEY00002");
    ASSERT_TRUE(doc->OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("MAIL/ABC12345.MIX"), index), "equal");
}

TEST_F(MailDocTest, ViewLevelIsSavedAsItIsAndReadBackAsZero)
{
    WriteFile("MAIL/ABC12345.MIX", Index(4, 0, 1, {}));
    auto doc = OpenDoc();
    EXPECT_EQ(doc->m_nViewLevel, 0);
    // Loading has already reset the level to 0, so it is set again by hand. Otherwise the saved
    // word could not show whether saving writes the member as it stands.
    doc->m_nViewLevel = 1;
    ASSERT_TRUE(doc->OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("MAIL/ABC12345.MIX"), Index(4, 0, 1, {})), "equal");
}

// Versions 1-3 load into the current layout and are saved as version 4.
TEST_F(MailDocTest, OlderIndexVersionsAreConverted)
{
    // The text file: a received mail (3 lines) and a title-only line.
    const std::string mail = "title\r\nbody 1\r\nbody 2\r\n";
    const std::string waiting = "waiting title line\r\n";
    m_folder.Write(TextName(), mail + waiting);
    struct Case {
        WORD version;
        // Version 1 gives up its keys: the record holds KEY00002 at the same place as in version
        // 2, but eight spaces are expected after loading. Versions 2 and 3 keep theirs.
        const char* keyAfter;
        DWORD waitingLength; // the title-only entry's stored length 999 becomes its line's
    };
    const Case cases[] = {{1, "        ", DWORD(waiting.size())},
                          {2, "KEY00002", DWORD(waiting.size())},
                          {3, "KEY00002", DWORD(waiting.size())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const LONG t = 1766000000;
        std::vector<Bytes> records;
        // Versions 1 and 2 share one record layout here and differ only in the version word, so
        // the difference in the keys can come only from how the loader treats that word.
        if (c.version <= 2)
            records = {OldRecord(t, 0x49, 0, 0, WORD(mail.size()), "KEY00001"),
                       OldRecord(t, 0x48, 0, DWORD(mail.size()), 999, "KEY00002")};
        else
            records = {Record(t, 0x49, 0, 0, DWORD(mail.size()), "KEY00001"),
                       Record(t, 0x48, 0, DWORD(mail.size()), 999, "KEY00002")};
        WriteFile("MAIL/ABC12345.MIX", Index(c.version, 0, 0, records));
        auto doc = OpenDoc();
        ASSERT_EQ(doc->GetRecordCount(), 2);
        EXPECT_EQ(doc->GetMailRecord(0)->dwTextLength, mail.size());
        EXPECT_EQ(doc->GetMailRecord(0)->dwTextOffset, 0u);
        EXPECT_EQ(Key(doc->GetMailRecord(1)), c.keyAfter);
        EXPECT_EQ(doc->GetMailRecord(1)->dwTextLength, c.waitingLength);
        CString text;
        // The article text leaves out the title line, so these two lines also show that the
        // converted offset and length still frame the first mail correctly.
        EXPECT_EQ(doc->GetArticleText(text, nullptr, 0, 0).str(), "body 1\r\nbody 2\r\n");
        ASSERT_TRUE(doc->OnSaveDocument(IndexPath().c_str()));
        const std::string key1 = c.version == 1 ? "        " : "KEY00001";
        // Offsets, times and flags must come through unchanged. Only the version word, the
        // title-only length and, for version 1, both keys differ from what was loaded.
        const Bytes expected = Index(4, 0, 0,
                                     {Record(t, 0x49, 0, 0, DWORD(mail.size()), key1.c_str()),
                                      Record(t, 0x48, 0, DWORD(mail.size()), c.waitingLength, c.keyAfter)});
        EXPECT_EQ(FirstDifference(ReadFile("MAIL/ABC12345.MIX"), expected), "equal");
    }
}

// A count that the archive cannot hold is refused, and so is an archive cut inside a record.
TEST_F(MailDocTest, DamagedIndexDoesNotOpen)
{
    // A whole index with one record is 14 + 24 = 38 bytes. Cutting 5 leaves a header that still
    // promises one record, followed by only 19 of its 24 bytes.
    Bytes cut = Index(4, 0, 0, {Record(1, 0x49, 0, 0, 10, "KEY00001")});
    cut.resize(cut.size() - 5);
    // A bare header that claims 2,147,483,647 records with no bytes behind it. The count has to be
    // checked against the archive before room is made for that many records.
    const Bytes huge = W(4) + D(0) + W(0) + W(24) + D(0x7FFFFFFF);
    for (const Bytes& bytes : {cut, huge}) {
        WriteFile("MAIL/ABC12345.MIX", bytes);
        // The answer to the failure box is set before the open, because the box comes up inside
        // OnOpenDocument. It is set again in each pass, once for each damaged index.
        m_boxes.OnMessage(AFX_IDP_FAILED_TO_OPEN_DOC, IDOK);
        CMailDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(IndexPath().c_str()));
    }
}

// One capture with every record kind; the text file's bytes and the index records exactly.
TEST_F(MailDocTest, EveryRecordKindIsImported)
{
    // Each record gets its own stamp, running from oldest to newest, so a wrong time in an entry
    // shows which marker it was taken from. The last two belong to the unknown and the cut record
    // and must not turn up in the index.
    const std::string s[] = {Stamp(3), Stamp(2), Stamp(2, 1), Stamp(1), Stamp(1, 1), Stamp(1, 2), Stamp(0, -50),
                             Stamp(0, -40), Stamp(0, -30), Stamp(0, -20), Stamp(0, -10)};
    const std::string waitingTitle = Title("INET GATE", "M", "hello", "KEY00001");
    const std::string rbmTitle = Title("XYZ98765", "B", "a file", "KEY00003");
    // True tags a marker line and false a line of content. A line ahead of the first marker
    // belongs to no record and is dropped. The /)$NOTAMARKER( line is tagged false and has to stay
    // in its mail, whereas /)$UNKNOWN( is tagged true and takes its following line with it.
    WriteCapture({
        {false, "a line before any record"},
        {true, "/)$NEWTITLE(" + s[0]},
        {false, waitingTitle},
        {false, "  1 送信者 INET GATE          /taro@example.jp"},
        {false, "  題名 hello"},
        {true, "/)$RMT(" + s[1]},
        {false, Title("XYZ98765", " ", "text mail", "KEY00002")},
        {false, "line A"},
        {false, "回送：ABC99999 forwarded"},
        {false, "line B"},
        {false, "line C"},
        {false, "body line"},
        {false, "/)$NOTAMARKER( kept in its mail"},
        {false, "last body line"},
        {true, "/)$RM(" + s[2]},
        {false, "legacy A"},
        {false, "差出人XYZ98765 送信者名前です          12/21 ok"},
        {false, "題名：    legacy subject"},
        {false, "legacy body"},
        {true, "/)$SM(" + s[3]},
        {false, "TO:XYZ98765"},
        {false, "SUB:first subject"},
        {false, "SUB:second subject"},
        {false, "sent body"},
        {true, "/)$SM(" + s[4] + "XYZ98765,ABC00001"},
        {false, "no subject here"},
        {true, "/)$TITLE(" + s[5]},
        {false, Title("S1", " ", "t1", "KEY00011")},
        {false, Title("S2", " ", "t2", "KEY00012")},
        {false, Title("S3", " ", "t3", "KEY00013")},
        {false, Title("S4", " ", "t4", "KEY00014")},
        {false, "short title"},
        {true, "/)$RBM(" + s[6]},
        {false, rbmTitle},
        {false, "送信元：XYZ98765"},
        {true, "/)$NPM(" + s[7]},
        {false, "notice line"},
        {true, "/)$SDL(" + s[8]},
        {false, "送信簿(2026/12/20 10:00:00)"},
        {true, "/)$UNKNOWN(" + s[9]},
        {false, "skipped line"},
        {true, "/)$RMT(" + s[10]},
        {false, Title("CUT", " ", "cut", "KEY00099")},
        {false, "only line A"},
    });
    auto doc = OpenDoc();
    doc->ImportCaptureFile();

    // A sent mail has no title line, so the import makes one: a 16-column receiver field,
    // month/day, four spaces and the subject. The receivers come from the marker, not from the TO:
    // line, so the first field is blank and the second is XYZ98765,ABC00001 cut to 16 characters.
    // The first SUB: line wins; with none, the title ends after the spaces.
    CString smTitle1, smTitle2;
    const CTime t3(StampTime(s[3])), t4(StampTime(s[4]));
    smTitle1.Format("%-16.16s%02d/%02d    %s", "", t3.GetMonth(), t3.GetDay(), "first subject\n");
    smTitle2.Format("%-16.16s%02d/%02d    %s", "XYZ98765,ABC0000", t4.GetMonth(), t4.GetDay(), "\n");
    // The formatted titles end in a bare line feed, while the text file ends each line with CR LF.
    auto crlf = [](std::string text) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    // The older record kind also gets a made-up title. It joins two fixed-width pieces of the
    // sender line, then four spaces and the subject, and is stored ahead of the record's own
    // lines.
    const std::string legacyTitle = CString(MidFixedWidthDbcs("差出人XYZ98765 送信者名前です          12/21 ok", 4, 16) +
                                            MidFixedWidthDbcs("差出人XYZ98765 送信者名前です          12/21 ok", 43, 5))
                                        .str() +
                                    "    " + std::string("legacy subject");
    struct Expected {
        std::string text;
        WORD flags, kind;
        const char* key;
        std::string stamp;
    };
    // NEWTITLE makes one entry out of all its lines, while TITLE makes one entry per line, so five
    // entries share s[5]. Title-only entries carry 0x48 and the others 0x49. The key is read from
    // a full title line; a line too short to hold one, or a kind without such a title, gives eight
    // spaces.
    const std::vector<Expected> expected = {
        {waitingTitle + "\r\n  1 送信者 INET GATE          /taro@example.jp\r\n  題名 hello\r\n", 0x48, 0, "KEY00001", s[0]},
        {Title("XYZ98765", " ", "text mail", "KEY00002") +
             "\r\nline A\r\n回送：ABC99999 forwarded\r\nline B\r\nline C\r\nbody line\r\n/)$NOTAMARKER( kept in its "
             "mail\r\nlast body line\r\n",
         0x49, 0, "KEY00002", s[1]},
        {legacyTitle + "\r\nlegacy A\r\n差出人XYZ98765 送信者名前です          12/21 ok\r\n題名：    legacy subject\r\n"
                       "legacy body\r\n",
         0x49, 0, "        ", s[2]},
        {crlf(smTitle1.str()) + "TO:XYZ98765\r\nSUB:first subject\r\nSUB:second subject\r\nsent body\r\n", 0x49, 2,
         "        ", s[3]},
        {crlf(smTitle2.str()) + "no subject here\r\n", 0x49, 2, "        ", s[4]},
        {Title("S1", " ", "t1", "KEY00011") + "\r\n", 0x48, 0, "KEY00011", s[5]},
        {Title("S2", " ", "t2", "KEY00012") + "\r\n", 0x48, 0, "KEY00012", s[5]},
        {Title("S3", " ", "t3", "KEY00013") + "\r\n", 0x48, 0, "KEY00013", s[5]},
        {Title("S4", " ", "t4", "KEY00014") + "\r\n", 0x48, 0, "KEY00014", s[5]},
        {"short title\r\n", 0x48, 0, "        ", s[5]},
        {rbmTitle + "\r\n送信元：XYZ98765\r\n", 0x49, 1, "KEY00003", s[6]},
        {"notice line\r\n", 0x49, 4, "        ", s[7]},
        {"送信簿(2026/12/20 10:00:00)\r\n", 0x49, 8, "        ", s[8]},
    };
    ASSERT_EQ(doc->GetRecordCount(), int(expected.size()));
    // The expected file grows along with the loop. Before entry i is added, its size is exactly
    // the offset that entry must have, so the first entry starts right behind the header and no
    // gap or overlap can pass.
    std::string text = Header();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const MailIndexRecord* record = doc->GetMailRecord(int(i));
        EXPECT_EQ(record->dwTextOffset, text.size());
        EXPECT_EQ(record->dwTextLength, expected[i].text.size());
        EXPECT_EQ(record->wFlags, expected[i].flags);
        EXPECT_EQ(record->wKind, expected[i].kind);
        EXPECT_EQ(Key(record), expected[i].key);
        EXPECT_EQ(record->lTime, StampTime(expected[i].stamp));
        text += expected[i].text;
    }
    // The cut record gives no entry and leaves nothing in the text file.
    EXPECT_EQ(m_folder.Read(TextName()), text);
    // The first four characters of the name are MAIL, so position 4 is the separator to be
    // replaced. The comparison accepts an emptied capture as well as one that is gone.
    EXPECT_LE(m_folder.DiskSize(CaptureName().replace(4, 1, "/")), 0);
    // The import must also mark the user's mail as unread, apart from storing the entries.
    EXPECT_TRUE(m_unread.Contains("MAIL", kMailUser));
}

// A title-only entry is replaced by its mail within 30 days, keeping its selection; beyond them the
// mail is appended.
TEST_F(MailDocTest, TitleOnlyEntryIsReplacedWithinThirtyDays)
{
    // 10 days is well inside the limit and 31 is the first whole day beyond it.
    for (int daysAgo : {10, 31}) {
        SCOPED_TRACE(daysAgo);
        // Both passes share one folder. Without removing the index and the text file, the second
        // pass would open with the entries of the first and the counts below would be wrong.
        std::filesystem::remove(IndexPath());
        std::filesystem::remove(m_folder.Path(TextName()));
        const std::string title = Title("XYZ98765", " ", "subject", "KEY00005");
        WriteCapture({{true, "/)$NEWTITLE(" + Stamp(daysAgo)}, {false, title}, {false, "list line 2"}});
        auto doc = OpenDoc();
        doc->ImportCaptureFile();
        ASSERT_EQ(doc->GetRecordCount(), 1);
        // Selecting the entry sets 0x1000 on top of 0x48. When the mail replaces it, bit 0x0001 is
        // added and the selection is kept, which gives the 0x1049 expected below.
        doc->SelectRange(nullptr, 0, 0, 0);
        WriteCapture({{true, "/)$RMT(" + Stamp(0)}, {false, title}, {false, "A"}, {false, "B"}, {false, "C"},
                      {false, "the mail"}});
        doc->ImportCaptureFile();
        if (daysAgo == 10) {
            ASSERT_EQ(doc->GetRecordCount(), 1);
            EXPECT_EQ(doc->GetMailRecord(0)->wFlags, 0x1049);
            // The entry now points to the whole mail; the second line of the earlier list is no
            // longer part of its text.
            EXPECT_EQ(StoredText(*doc, 0), title + "\r\nA\r\nB\r\nC\r\nthe mail\r\n");
        } else {
            // The old entry remains title-only, with bit 0x0001 clear, and the mail becomes a
            // second entry that does not inherit the selection.
            ASSERT_EQ(doc->GetRecordCount(), 2);
            EXPECT_EQ(doc->GetMailRecord(0)->wFlags & 0x0001, 0);
            EXPECT_EQ(doc->GetMailRecord(1)->wFlags, 0x0049);
        }
        // A second list of the same mail does not replace the mail.
        WriteCapture({{true, "/)$NEWTITLE(" + Stamp(0)}, {false, title}, {false, "list line 2"}});
        const int before = doc->GetRecordCount();
        doc->ImportCaptureFile();
        EXPECT_EQ(doc->GetRecordCount(), before);
    }
}

// One fragment in the message/partial form of MIME. The id is the same for every part and ties
// them together; number gives the place in the order and total tells when the set is complete. The
// first line and the empty line stand before the fragment's own header.
std::vector<std::string> PartialMail(int number, int total)
{
    return {"host header line",
            "",
            "From: taro@example.jp",
            "Content-Type: message/partial; number=" + std::to_string(number) + "; total=" + std::to_string(total) +
                "; id=\"abc@example.jp\"",
            "",
            "body of part " + std::to_string(number)};
}

// A mail sent in two parts over two imports: each fragment stored with the notices, then the joined
// mail added with a blank key and its fragment files gone.
TEST_F(MailDocTest, SplitMailIsJoinedOverTwoImports)
{
    auto capture = [&](int number, const char* key) {
        std::vector<CaptureLine> lines = {{true, "/)$RMT(" + Stamp(0)},
                                          {false, Title("INET GATE", "M", "split", key)},
                                          {false, "A"},
                                          {false, "B"},
                                          {false, "C"}};
        for (const std::string& line : PartialMail(number, 2))
            lines.push_back({false, line});
        WriteCapture(lines);
    };
    // Part 2 comes first, so joining cannot rely on the order of arrival, and the part has to wait
    // in the fragment folder until the next import.
    capture(2, "KEYPART2");
    auto doc = OpenDoc();
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 1);
    // The header lines stay in the stored text, but the body line gives way to the two notice
    // lines, which name the part as 2/2.
    EXPECT_EQ(StoredText(*doc, 0), Title("INET GATE", "M", "split", "KEYPART2") +
                                       "\r\nA\r\nB\r\nC\r\nhost header line\r\n\r\nFrom: taro@example.jp\r\n"
                                       "Content-Type: message/partial; number=2; total=2; id=\"abc@example.jp\"\r\n"
                                       "\r\n《分割して送られたメールの断片です(2/2)。》\r\n"
                                       "《すべての断片が揃ったあとで内容が表示されます。》\r\n");
    const std::string fragments = m_folder.Path(std::string("MAIL/") + kMailUser + " Fragments");
    EXPECT_TRUE(std::filesystem::exists(fragments + "/KEYPART2.FRG"));
    capture(1, "KEYPART1");
    doc->ImportCaptureFile();
    // The three entries are the two fragments and the joined mail, which is added last. The
    // fragments' own entries are not removed by the joining.
    ASSERT_EQ(doc->GetRecordCount(), 3);
    const MailIndexRecord* joined = doc->GetMailRecord(2);
    EXPECT_EQ(Key(joined), "        ");
    EXPECT_EQ(joined->wFlags, 0x49);
    EXPECT_NEAR(double(joined->lTime), double(CTime::GetCurrentTime().GetTime()), 60.0);
    const std::string text = StoredText(*doc, 2);
    EXPECT_NE(text.find("body of part 1"), std::string::npos) << text;
    EXPECT_NE(text.find("body of part 2"), std::string::npos) << text;
    // is_empty throws when the path does not exist, so this also demands that the folder itself is
    // still there.
    EXPECT_TRUE(std::filesystem::is_empty(fragments));
}

// Fragments without a key each get their own file; a key that names another folder stays inside
// the fragment folder.
TEST_F(MailDocTest, FragmentFilesAreNamedSafely)
{
    std::vector<CaptureLine> lines;
    // The third key is exactly eight characters long, so it fills the key field like an ordinary
    // key and reaches the file naming uncut.
    const char* keys[] = {"        ", "        ", "../../xx"};
    int number = 1;
    for (const char* key : keys) {
        lines.push_back({true, "/)$RMT(" + Stamp(0)});
        lines.push_back({false, Title("INET GATE", "M", "split", key)});
        for (const char* head : {"A", "B", "C"})
            lines.push_back({false, head});
        // The numbers run from 1 to 3 of 4, so the set never becomes complete. No joined mail is
        // added and the fragment files are still there to be counted.
        for (const std::string& line : PartialMail(number++, 4))
            lines.push_back({false, line});
    }
    WriteCapture(lines);
    auto doc = OpenDoc();
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 3);
    const std::string fragments = m_folder.Path(std::string("MAIL/") + kMailUser + " Fragments");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fragments)) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".FRG");
    }
    // Three files for three fragments: the second blank key has not overwritten the file of the
    // first.
    EXPECT_EQ(files, 3);
    // If the key were used as a path, one step up from the fragment folder would lead to MAIL and
    // two steps to the root, so both places are checked.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("MAIL/xx.FRG")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("xx.FRG")));
}

// A fragment whose file cannot be written whole is stored whole as an ordinary mail, and no
// fragment file is left.
TEST_F(MailDocTest, FragmentThatCannotBeWrittenIsStoredWhole)
{
    std::vector<CaptureLine> lines = {{true, "/)$RMT(" + Stamp(0)},
                                      {false, Title("INET GATE", "M", "split", "KEYPART1")},
                                      {false, "A"},
                                      {false, "B"},
                                      {false, "C"}};
    for (const std::string& line : PartialMail(1, 2))
        lines.push_back({false, line});
    WriteCapture(lines);
    auto doc = OpenDoc();
    {
        // The block limits the faults to this import; they end with it, before the stored text is
        // read back.
        CFileFaults faults;
        faults.m_nFailingWrite = 2; // after the text file's header line: the fragment file's
        doc->ImportCaptureFile();
    }
    ASSERT_EQ(doc->GetRecordCount(), 1);
    const std::string text = StoredText(*doc, 0);
    EXPECT_NE(text.find("body of part 1"), std::string::npos) << text;
    // The notice must be absent, because a mail announced as a waiting fragment without a file
    // behind it could never be joined.
    EXPECT_EQ(text.find("《分割"), std::string::npos) << text;
    const std::string fragments = m_folder.Path(std::string("MAIL/") + kMailUser + " Fragments");
    EXPECT_TRUE(std::filesystem::is_empty(fragments));
}

// A joined mail that cannot be read stays in the fragment folder instead of being deleted.
TEST_F(MailDocTest, UnreadableJoinedMailIsKept)
{
    const std::string fragments = std::string("MAIL/") + kMailUser + " Fragments";
    ASSERT_TRUE(m_folder.MakeFolder(fragments));
    m_folder.Write(fragments + "/$$000001.EML", "title only\r\n");
    // The leftover file is picked up only in the course of an import. This unrelated notice gives
    // the import something to take, and it is the one entry expected afterwards.
    WriteCapture({{true, "/)$NPM(" + Stamp(0)}, {false, "notice"}});
    auto doc = OpenDoc();
    doc->ImportCaptureFile();
    EXPECT_EQ(doc->GetRecordCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path(fragments + "/$$000001.EML")));
}

// A run whose writes fail leaves the capture, the text file and the index as they were; the next
// run takes every record once.
TEST_F(MailDocTest, FailedWritesKeepTheCaptureAndTakeNothingTwice)
{
    WriteCapture({{true, "/)$NPM(" + Stamp(0)}, {false, "notice 1"}, {true, "/)$NPM(" + Stamp(0)}, {false, "notice 2"}});
    // The bytes are kept before the failing run, because the comparison afterwards must show the
    // capture unchanged and not merely present.
    const std::string capture = m_folder.Read(std::string("MAIL/") + kMailUser + ".NE$");
    auto doc = OpenDoc();
    {
        CFileFaults faults;
        faults.m_nFailingWrite = 1;
        doc->ImportCaptureFile();
    }
    EXPECT_EQ(doc->GetRecordCount(), 0);
    EXPECT_EQ(m_folder.Read(std::string("MAIL/") + kMailUser + ".NE$"), capture);
    // Not even the header line may remain, or the next run would start from a text file that no
    // index entry accounts for.
    EXPECT_LE(m_folder.DiskSize(TextName()), 0);
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 2);
    EXPECT_EQ(StoredText(*doc, 1), "notice 2\r\n");
    // One header and each notice once: the retry has repeated nothing from the failed run.
    EXPECT_EQ(m_folder.Read(TextName()), Header() + "notice 1\r\nnotice 2\r\n");
}

// Damaged captures: a NUL and a ^Z inside lines, a line over 32000 bytes, a bad stamp, a marker at
// the very end.
TEST_F(MailDocTest, DamagedCaptureLosesNothingStored)
{
    WriteCapture({{true, "/)$NPM(" + Stamp(0)}, {false, "before"}});
    auto doc = OpenDoc();
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 1);
    // The ^Z is dropped and the line goes on behind it, so the text becomes "with eof". The
    // unreadable stamp does not cost the record its entry. The marker at the very end has no
    // content and gives none, which makes two new entries after the one already stored.
    std::string damaged = "/)$NPM(2026XX\r\nwith\x1A eof\r\n/)$RBM(" + Stamp(0) + "\r\n" + std::string(40000, 'x') +
                          "\r\n/)$RMT(" + Stamp(0) + "\r\n";
    m_folder.Write(std::string("MAIL/") + kMailUser + ".NE$", damaged);
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 3);
    EXPECT_EQ(StoredText(*doc, 0), "before\r\n");
    EXPECT_EQ(StoredText(*doc, 1), "with eof\r\n");
    // The 40,000 characters plus the line end must all be there, so a long line is neither cut off
    // nor lost at the reading limit.
    EXPECT_GT(doc->GetMailRecord(2)->dwTextLength, 40000u);
}

// A removed entry leaves the text file as it is; the used size drops by its length.
TEST_F(MailDocTest, RemovingAnEntryKeepsItsTextUntilCompaction)
{
    WriteCapture({{true, "/)$NPM(" + Stamp(0)}, {false, "one"}, {true, "/)$NPM(" + Stamp(0)}, {false, "two two"}});
    auto doc = OpenDoc();
    doc->ImportCaptureFile();
    // Both sizes are taken before the removal, since only their change, or lack of it, is checked.
    const auto size = m_folder.Read(TextName()).size();
    const DWORD used = doc->GetCompactedTextSize();
    doc->SelectRange(nullptr, 0, 1, 1);
    doc->DeleteSelectedRecords();
    EXPECT_EQ(m_folder.Read(TextName()).size(), size);
    // The removed text is "two two" with its CR LF: 7 + 2 = 9 bytes.
    EXPECT_EQ(doc->GetCompactedTextSize(), used - 9);
}

} // namespace

// The home-party document: captures into HP\<key>.TXT and the reply tree, the index file byte for
// byte, older indexes converted through the .TM$ file, reply references and title formats.
#include "store/HPDoc.h"

#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/CommentTargetDlg.h"
#include "store/HPList.h"
#include "store/OutputFile.h"
#include "store/RecordKey.h"
#include "store/RoomNameList.h"
#include "store/SortedStringArray.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// "nnn  [yy/mm/dd hh:mm]  ID      title\n"
std::string Header(int number, const char* when, const char* id, const std::string& title)
{
    // The columns are fixed: bracket at 5, date from 6, ID from 23, title from 37. A title too
    // long for the buffer would be cut together with its newline, and the next line would then run
    // into the header.
    char line[200];
    std::snprintf(line, sizeof line, "%03d  [%s]  %s      %s\n", number, when, id, title.c_str());
    return line;
}

// Gives the form in which the text file stores lines. Pass text with bare newlines; an existing
// carriage return would be doubled.
std::string Crlf(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// The ten document bytes start at offset 24, after the key, reply-to, flags and four links (4 + 2
// + 2 + 16). The first two are the article's length in the text file. memcpy avoids an unaligned
// read.
WORD LengthOf(const HIdxRecord* record)
{
    WORD v;
    std::memcpy(&v, reinterpret_cast<const BYTE*>(record) + 24, 2);
    return v;
}

// The article's byte offset in the text file, stored directly after the length.
DWORD OffsetOf(const HIdxRecord* record)
{
    DWORD v;
    std::memcpy(&v, reinterpret_cast<const BYTE*>(record) + 26, 4);
    return v;
}

// Answers the comment target dialog without a window: it notes the number the document had preset,
// enters m_strAnswer in its place and returns m_nAnswer.
class CTestHPDoc : public CHPDoc {
public:
    INT_PTR RunCommentTargetDialog(CCommentTargetDlg& dialog) override
    {
        m_strPreset = dialog.m_strNumber;
        dialog.m_strNumber = m_strAnswer;
        return m_nAnswer;
    }
    // This text remains until the dialog is run, so a test can tell "no dialog" from "dialog with
    // an empty preset".
    CString m_strPreset = "(not shown)";
    CString m_strAnswer;
    INT_PTR m_nAnswer = IDOK;
    using CHPDoc::OnChangeCommentTarget;
};

class HPDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("HP"));
        m_rules.AddMissingDefaults();
        // The lists hold bare pointers to the fixture's own members, so these must live as long as
        // m_lists is in use.
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
    }
    std::string IndexPath() const { return m_folder.Path("HP/HPKEY1.HIX"); }
    std::string Text(CHPDoc& doc, int order, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, order, index).str();
    }
    // Writes the capture that the next ImportCaptureFile reads.
    void WriteCapture(const std::string& text)
    {
        COutputFile out;
        ASSERT_TRUE(out.Open("HP\\HPKEY1.NE$", TRUE));
        // Lines beginning "/)$" are written as the writer's own marker lines.
        for (size_t at = 0; at < text.size();) {
            // The text must end with a newline. Without one, find returns npos, adding 1 wraps it
            // to 0, and the loop would start over at the beginning.
            const size_t end = text.find('\n', at) + 1;
            const std::string line = text.substr(at, end - at);
            // rfind with position 0 is a "starts with" test. The marker is passed without its
            // newline.
            if (line.rfind("/)$", 0) == 0)
                out.WriteMarkerLine(line.substr(0, line.size() - 1).c_str());
            else
                out.WriteString(line.c_str());
            at = end;
        }
        out.Close();
    }
    // Numbers in thread order with their depth, "n:d".
    static std::string ThreadOrder(CHPDoc& doc)
    {
        std::string out;
        for (int t = 0; t < doc.GetThreadCount(); ++t) {
            const HPThreadEntry* entry = doc.GetThreadEntry(t);
            // A space follows each entry, including the last, so expected strings end in a space
            // too.
            out += std::to_string(RecordKeySequence(entry->dwKey)) + ":" + std::to_string(entry->wDepth) + " ";
        }
        return out;
    }

    // Declared before m_lists and so destroyed after it, which keeps its pointers valid to the
    // end.
    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

TEST_F(HPDocTest, CaptureBuildsTheReplyTreeAndIndexBytes)
{
    const std::string a1 = Header(1, "26/12/20 10:30", "ABC12345", "first") + "body one\n";
    const std::string a2 = Header(2, "26/12/20 10:31", "ABC12346", "re:1 answer") + "hello\n";
    const std::string a3 = Header(3, "26/12/20 10:32", "ABC12347", "third") + "RE: 2 in body\nmore\n";
    const std::string a4 = Header(4, "26/12/20 10:33", "ABC12348", "fourth") + "x\n\n#1\n";
    // Lines ahead of the first header belong to no article. The marker line gives the download
    // time, 2026-12-21 08:00:00, and the second copy of a1 has the same time and number as the
    // first.
    WriteCapture("TAVIX> prompt line\nmenu\n/)$MES(20261221080000\n" + a1 + a2 + a3 + a4 + a1);
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();

    ASSERT_EQ(doc.GetRecordCount(), 4); // the repeated first article was skipped
    const std::string header = CArticleDoc::HeaderLineText;
    // The text file starts with its own header line; neither the prompt, the menu, the marker nor
    // the repeated article is stored.
    EXPECT_EQ(m_folder.Read("HP/HPKEY1.TXT"), Crlf(header) + Crlf(a1 + a2 + a3 + a4));
    EXPECT_EQ(Text(doc, 0, 0), Crlf(a1));
    EXPECT_EQ(Text(doc, 0, 3), Crlf(a4));
    // Article 2 names its target in the title and article 3 in the first body line. The #1 of
    // article 4 stands on the third body line and is ignored.
    const WORD replies[] = {0, 1, 2, 0}; // a reference after the second body line does not count
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc.GetTable().GetRecord(i)->wReplyTo, replies[i]) << i;
    EXPECT_EQ(ThreadOrder(doc), "1:0 2:1 3:2 4:0 ");
    const LONG download = LONG(CTime(2026, 12, 21, 8, 0, 0).GetTime());
    LONG time = 0; // the packed record's field, copied out
    std::memcpy(&time, doc.GetRecordTime(0, 2), sizeof time);
    EXPECT_EQ(time, download);
    // Bit 0x80 is clear because the marker supplied a download time; records converted from an
    // older index have it set.
    EXPECT_EQ(*doc.GetRecordFlags(0, 0) & 0xC1, 0x41);
    EXPECT_TRUE(m_unread.Contains("HP", "HPKEY1"));

    // Saved and reopened, the index file is the same byte for byte: version 3, position, level,
    // the table with its extra value, then the thread order of 6-byte entries.
    doc.OnSaveDocument(IndexPath().c_str());
    const Bytes saved = ReadFile("HP/HPKEY1.HIX");
    // After the view level comes the table with its record size, 34, and its count, 4.
    Bytes expected = W(3) + D(0) + W(WORD(doc.m_nViewLevel)) + W(34) + D(4);
    for (int i = 0; i < 4; ++i) {
        const BYTE* r = reinterpret_cast<const BYTE*>(doc.GetTable().GetRecord(i));
        // The packed record in memory is also its stored form, so its 34 bytes can be compared as
        // they are.
        expected += Bytes(r, r + 34);
    }
    // The table's extra value, then the size and count of the thread entries: a 2-byte depth and a
    // 4-byte key each.
    expected += D(0) + W(6) + D(4);
    for (int t = 0; t < 4; ++t)
        expected += W(doc.GetThreadEntry(t)->wDepth) + D(doc.GetThreadEntry(t)->dwKey);
    EXPECT_EQ(FirstDifference(saved, expected), "equal");
    CHPDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    // A version 3 index is complete in itself, so no import is needed before the threads can be
    // read.
    EXPECT_FALSE(reopened.IsConvertPending());
    EXPECT_EQ(ThreadOrder(reopened), "1:0 2:1 3:2 4:0 ");
    reopened.OnSaveDocument(IndexPath().c_str());
    EXPECT_EQ(FirstDifference(ReadFile("HP/HPKEY1.HIX"), saved), "equal");
}

TEST_F(HPDocTest, ReplyBeforeItsTargetIsAdoptedAndTitleOnlyRecordsAreReplaced)
{
    // Both articles consist of a header alone, and the reply to 4 comes before 4 itself.
    WriteCapture(Header(5, "26/12/20 10:35", "ABC12345", "answer #4") +
                 Header(4, "26/12/20 10:34", "ABC12345", "title only"));
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 2);
    EXPECT_EQ(ThreadOrder(doc), "4:0 5:1 ");
    EXPECT_EQ(*doc.GetRecordFlags(0, 0) & CArticleDoc::kTextPresent, 0);
    // The title-only 4 comes again with its body: stored in place, its reply kept under it.
    WriteCapture(Header(4, "26/12/20 10:34", "ABC12345", "title only") + "now a body\n");
    doc.ImportCaptureFile();
    // The key is made from the header's time and number, so the second copy of 4 meets the stored
    // one and the count stays at 2.
    ASSERT_EQ(doc.GetRecordCount(), 2);
    EXPECT_EQ(*doc.GetRecordFlags(0, 0) & CArticleDoc::kTextPresent, CArticleDoc::kTextPresent);
    EXPECT_EQ(ThreadOrder(doc), "4:0 5:1 ");
    EXPECT_EQ(Text(doc, 0, 0), Crlf(Header(4, "26/12/20 10:34", "ABC12345", "title only") + "now a body\n"));
}

TEST_F(HPDocTest, NumbersWrapAndYearsAndTheTextWidth)
{
    // 998 before the wrap, then 999, 1 and a reply to 998 that must find the one just before.
    WriteCapture(Header(998, "05/01/01 10:00", "ABC12345", "old 998") + "a\n" +
                 Header(998, "79/01/02 10:00", "ABC12345", "new 998") + "b\n" +
                 Header(999, "79/01/02 10:01", "ABC12345", "999") + "c\n" +
                 Header(1, "79/01/02 10:02", "ABC12345", "re998") + "d\n");
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 4);
    // Looks the reply up by its number, as its index depends on how the years sort.
    int reply = -1, target = -1;
    for (int i = 0; i < 4; ++i)
        if (RecordKeySequence(doc.GetTable().GetRecord(i)->dwKey) == 1)
            reply = i;
    ASSERT_GE(reply, 0);
    // Going back from 1, the search passes 999 and stops at the 2079 record of 998, two numbers
    // away. The 2005 record lies a full cycle further back.
    ASSERT_TRUE(doc.FindReplyTarget(0, reply, target));
    EXPECT_NE(Text(doc, 0, target).find("new 998"), std::string::npos);

    // 05 is 2005, 79 is 2079, 80 is 1980.
    EXPECT_NE(doc.GetTable().FindKey(MakeRecordKey(CTime(2005, 1, 1, 10, 0, 0), 998)), nullptr);
    WriteCapture(Header(7, "80/01/01 00:00", "ABC12345", "1980") + "e\n");
    doc.ImportCaptureFile();
    EXPECT_NE(doc.GetTable().FindKey(MakeRecordKey(CTime(1980, 1, 1, 0, 0, 0), 7)), nullptr);

    // An article past the 16-bit length: kept up to its last line end below 65536 bytes.
    std::string big = Header(8, "26/12/20 11:00", "ABC12345", "big");
    // With its line end each line takes 100 bytes in the text file, so 700 of them exceed the
    // 65535 a 16-bit length can express. The header takes 42 bytes, so 654 lines fit: 42 + 65400 =
    // 65442, and one more would make 65542.
    const std::string line(98, 'y');
    for (int i = 0; i < 700; ++i)
        big += line + "\n";
    WriteCapture(big + Header(9, "26/12/20 11:01", "ABC12345", "after") + "f\n");
    doc.ImportCaptureFile();
    const HIdxRecord* record = doc.GetTable().FindKey(MakeRecordKey(CTime(2026, 12, 20, 11, 0, 0), 8));
    ASSERT_NE(record, nullptr);
    const WORD length = LengthOf(record);
    // Cutting at a line end may cost up to one 100-byte line below the limit, but no more.
    EXPECT_GT(length, 65535 - 100);
    const std::string stored = m_folder.Read("HP/HPKEY1.TXT").substr(OffsetOf(record), length);
    EXPECT_EQ(stored.substr(stored.size() - 2), "\r\n");
    EXPECT_EQ(stored, Crlf(big).substr(0, length));
    const HIdxRecord* after = doc.GetTable().FindKey(MakeRecordKey(CTime(2026, 12, 20, 11, 1, 0), 9));
    ASSERT_NE(after, nullptr);
    // The next article starts where the kept part ends, so the dropped lines were not written to
    // the text file either.
    EXPECT_EQ(OffsetOf(after), OffsetOf(record) + length);
}

TEST_F(HPDocTest, OlderIndexIsConvertedThroughTheTmFile)
{
    const std::string old = Crlf(Header(1, "26/12/20 10:30", "ABC12345", "old one") + "text\n" +
                                 Header(2, "26/12/20 10:31", "ABC12345", "re:1") + "text2\n");
    // Opening takes the position 5 and the level from the old index but no records; they have to
    // be rebuilt from the text.
    WriteFile("HP/HPKEY1.HIX", W(2) + D(5) + W(1) + W(99)); // version 2: nothing after the level is read
    m_folder.Write("HP/HPKEY1.TXT", old);
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // Opening just marks the conversion as due. ImportCaptureFile carries it out, even with no new
    // capture present.
    EXPECT_TRUE(doc.IsConvertPending());
    EXPECT_EQ(doc.GetRecordCount(), 0);
    EXPECT_EQ(doc.m_nCurrentPosition, 5);
    doc.ImportCaptureFile();
    EXPECT_FALSE(doc.IsConvertPending());
    ASSERT_EQ(doc.GetRecordCount(), 2);
    EXPECT_EQ(*doc.GetRecordFlags(0, 0) & 0xC0, 0xC0); // unread and undated
    EXPECT_EQ(ThreadOrder(doc), "1:0 2:1 ");
    EXPECT_TRUE(m_folder.Exists("HP/HPKEY1.TM$"));
    // Once read, the file is emptied rather than deleted, and size 0 marks it as done.
    EXPECT_EQ(m_folder.DiskSize("HP/HPKEY1.TM$"), 0);
    // Searched for anywhere in the file, since the rebuilt text may have its header line in front.
    EXPECT_NE(m_folder.Read("HP/HPKEY1.TXT").find(old), std::string::npos);
}

TEST_F(HPDocTest, UnreadTmFileIsNeverOverwritten)
{
    // A conversion left unread (its text file could not be opened) stands beside a newer text.
    const std::string pending = Crlf(Header(1, "26/12/20 10:30", "ABC12345", "pending") + "p\n");
    const std::string newer = Crlf(Header(3, "26/12/21 10:30", "ABC12345", "newer") + "n\n");
    // The file is not empty, so it still holds articles that exist nowhere else. Moving the
    // current text over it would lose them.
    m_folder.Write("HP/HPKEY1.TM$", pending);
    m_folder.Write("HP/HPKEY1.TXT", newer);
    WriteFile("HP/HPKEY1.HIX", W(2) + D(0) + W(0));
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    // The pending article alone is imported. The newer text is not indexed here, but it keeps its
    // place at the start of the text file and the pending article goes after it.
    ASSERT_EQ(doc.GetRecordCount(), 1);
    EXPECT_NE(Text(doc, 0, 0).find("pending"), std::string::npos);
    EXPECT_EQ(m_folder.Read("HP/HPKEY1.TXT").substr(0, newer.size()), newer);
    EXPECT_EQ(m_folder.DiskSize("HP/HPKEY1.TM$"), 0);
}

TEST_F(HPDocTest, IndexCutShortKeepsItsWholeRecords)
{
    WriteCapture(Header(1, "26/12/20 10:30", "ABC12345", "a") + "x\n" + Header(2, "26/12/20 10:31", "ABC12345", "re:1") +
                 "y\n");
    {
        // The scope ends this document before its index file is altered on disk.
        CHPDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        doc.ImportCaptureFile();
        doc.OnSaveDocument(IndexPath().c_str());
    }
    Bytes whole = ReadFile("HP/HPKEY1.HIX");
    // 8 bytes of version, position and level, 6 of record size and count, one whole record and 20
    // bytes of the next: 68 in all. The count still says 2.
    whole.resize(2 + 4 + 2 + 2 + 4 + 34 + 20); // the second record cut in half
    WriteFile("HP/HPKEY1.HIX", whole);
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(doc.GetRecordCount(), 1);
    // The cut also removed the stored thread order, so this order must have been rebuilt from the
    // one record left.
    EXPECT_EQ(ThreadOrder(doc), "1:0 ");
}

TEST_F(HPDocTest, CommentTargetChanges)
{
    WriteCapture(Header(1, "26/12/20 10:30", "ABC12345", "a") + "x\n" + Header(2, "26/12/20 10:31", "ABC12345", "re:1") +
                 "y\n" + Header(3, "26/12/20 10:32", "ABC12345", "#2") + "z\n");
    CTestHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    EXPECT_EQ(ThreadOrder(doc), "1:0 2:1 3:2 ");
    doc.OnChangeCommentTarget(); // nothing selected: no dialog
    EXPECT_EQ(doc.m_strPreset, "(not shown)");
    // Selects indexes 1 to 2 of order 0, that is articles 2 and 3, which reply to 1 and 2.
    doc.SelectRange(nullptr, 0, 1, 2);
    doc.m_strAnswer = "0";
    doc.OnChangeCommentTarget(); // different numbers: empty preset; 0 makes roots
    EXPECT_EQ(doc.m_strPreset, "");
    EXPECT_EQ(ThreadOrder(doc), "1:0 2:0 3:0 ");
    doc.m_strAnswer = "1";
    doc.OnChangeCommentTarget();
    // Both selected articles now have the same number, so it is offered as the preset.
    EXPECT_EQ(doc.m_strPreset, "0");
    EXPECT_EQ(ThreadOrder(doc), "1:0 2:1 3:1 ");
    // The override still returns IDOK, so it is the document that has to reject a number above
    // 999.
    doc.m_strAnswer = "1000"; // out of range: unchanged
    doc.OnChangeCommentTarget();
    EXPECT_EQ(ThreadOrder(doc), "1:0 2:1 3:1 ");
}

TEST_F(HPDocTest, SenderListUsesTheTitleFormats)
{
    auto* party = new CHPData;
    // The same name as the index file, which is how the document's formats are found in the
    // application's list.
    party->m_strKey = "HPKEY1";
    party->m_strTitleFormat = "%T [%H]";
    // %X takes the number of the article replied to. "RE1: ok [jiro]" matches because literal text
    // is compared without regard to case.
    party->m_strReplyTitleFormat = "Re%X: %T [%H]";
    m_app.m_pHPList = std::make_unique<CHPList>();
    ASSERT_TRUE(m_app.m_pHPList->AddSorted(party));
    // The spaces after the first handle are trimmed. Articles 1 and 3 therefore give the same
    // sender, and three articles yield two entries.
    WriteCapture(Header(1, "26/12/20 10:30", "ABC12345", "hello [たろう  ]") + "x\n" +
                 Header(2, "26/12/20 10:31", "ABC12346", "RE1: ok [jiro]") + "y\n" +
                 Header(3, "26/12/20 10:32", "ABC12345", "again [たろう]") + "z\n");
    CHPDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    doc.SelectRange(nullptr, 0, 0, 2);
    CSortedStringArray ids;
    ASSERT_TRUE(doc.GetSelectedSenderIDs(&ids));
    ASSERT_EQ(ids.GetSize(), 2);
    // An entry is the ID, a backspace character as separator and the handle.
    EXPECT_EQ(*ids.GetAt(0), "ABC12345\bたろう");
    EXPECT_EQ(*ids.GetAt(1), "ABC12346\bjiro");
}

struct ReplyCase {
    const char* text;
    WORD number;
};

TEST(HPDocTables, FindReplyNumber)
{
    // A usable number is 1 to 999, after "re" in any case or after #. A rejected candidate does
    // not end the search: "Re -5 #6" goes on to 6 and "#0 #999" to 999. In the case starting with
    // 0x82 the letter R is the second byte of a double-byte character, so no "re" is seen.
    const ReplyCase cases[] = {
        {"re:12 title", 12}, {"RE: 7", 7},   {"#123", 123},         {"#1000", 0},     {"Re -5 #6", 6},
        {"rE:+9", 9},        {"RE:あ 5", 0}, {"\x82\x52\x45 3", 0}, {"none", 0},  {"#0 #999", 999},
        {"re", 0},           {"#", 0},       {"ab#12", 12},
    };
    for (const ReplyCase& c : cases)
        EXPECT_EQ(CHPDoc::FindReplyNumber(c.text), c.number) << c.text;
}

TEST(HPDocTables, HeaderLines)
{
    const std::string good = Header(12, "26/12/20 10:30", "ABC12345", "t");
    EXPECT_TRUE(CHPDoc::IsHeaderLine(good.c_str()));
    // Each entry spoils one fixed column: a digit of the number, the brackets, the separators of
    // date and time, the letter that starts the ID and the digit that ends it.
    struct {
        int at;
        char ch;
    } breaks[] = {{0, 'x'}, {5, ' '}, {8, '-'}, {11, '-'}, {14, '_'}, {17, '.'}, {20, ')'}, {23, '1'}, {30, 'Z'}};
    for (const auto& b : breaks) {
        std::string line = good;
        line[size_t(b.at)] = b.ch;
        EXPECT_FALSE(CHPDoc::IsHeaderLine(line.c_str())) << b.at;
    }
    // 38 characters include the first of the title, at index 37. One fewer leaves the title empty,
    // and the line is no longer a header.
    EXPECT_TRUE(CHPDoc::IsHeaderLine((good.substr(0, 38) + "\n").c_str()));
    EXPECT_FALSE(CHPDoc::IsHeaderLine((good.substr(0, 37) + "\n").c_str()));
}

struct FormatCase {
    const char* format;
    const char* text;
    BOOL match;
    const char* number;
    const char* title;
    const char* handle;
};

TEST(HPDocTables, MatchTitleFormat)
{
    // A field runs up to the next literal, so in "%T%H" the title takes everything and the handle
    // stays empty. Text left over after the format is ignored, as with "tail". %% stands for a
    // percent sign, and an unknown letter as in %Q for itself.
    const FormatCase cases[] = {
        {"%T [%H]", "hello [taro]", TRUE, "", "hello", "taro"},
        {"%T (%H)", "hello (taro) tail", TRUE, "", "hello", "taro"},
        {"Re%X: %T", "RE12: subject", TRUE, "12", "subject", ""},
        {"Re%X: %T", "Fw12: subject", FALSE, "", "", ""},
        {"%H:%T", "たろう:題名", TRUE, "", "題名", "たろう"},
        {"【%H】%T", "【はなこ】題", TRUE, "", "題", "はなこ"},
        {"%T%H", "abc", TRUE, "", "abc", ""},
        {"100%% %T", "100% x", TRUE, "", "x", ""},
        {"%Q%T", "Qabc", TRUE, "", "abc", ""},
        {"abc", "ABCdef", TRUE, "", "", ""},
        {"", "anything", TRUE, "", "", ""},
    };
    for (const FormatCase& c : cases) {
        // Fresh strings for each case, so a value left from the case before cannot pass for a
        // result.
        CString number, title, handle;
        EXPECT_EQ(MatchTitleFormat(c.format, c.text, &number, &title, &handle), c.match) << c.format;
        if (!c.match)
            continue;
        EXPECT_EQ(number, c.number) << c.format;
        EXPECT_EQ(title, c.title) << c.format;
        EXPECT_EQ(handle, c.handle) << c.format;
    }
    // More than 28 tokens never match.
    std::string many;
    // Each round adds a literal and a field, so 15 rounds make 30 tokens, two over the limit.
    for (int i = 0; i < 15; ++i)
        many += "a%T";
    EXPECT_FALSE(MatchTitleFormat(many.c_str(), "aaaa", nullptr, nullptr, nullptr));
}

} // namespace

// A forum's board: title lists and whole postings from the capture into BUL.TXT and the 32-byte
// index, repeats merged within 30 days, the index byte for byte (old versions converted), the
// sender IDs and the upload presets.
#include "store/BulDoc.h"
#include "areas/BBSReadDlg.h"
#include "store/BBSDoc.h"

#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "store/SortedStringArray.h"
#include "store/StoreSeams.h"
#include "tests/store/RecordTableBytes.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A title line as the host lists it: number, poster ID, list column, the title blank-padded to 40,
// then the part number when there is one.
std::string TitleLine(const std::string& id, const std::string& column, const std::string& title,
                      const std::string& part = "")
{
    // The fixed part is 6 + 8 + 2 + 5 + 9 = 30 characters, so the title starts at offset 30 and a
    // part number at offset 70. With a part, the title must not be longer than 40 bytes, or the
    // count of blanks below wraps round to a huge number.
    std::string line = "000012" + id + "  " + column + "         " + title;
    if (!part.empty())
        line += std::string(40 - title.size(), ' ') + part;
    return line;
}

// Noon on a day of November 2026, so whole days lie between any two stamps.
std::string Stamp(int day)
{
    return FormatTimeStamp14(CTime(2026, 11, day, 12, 0, 0)).str();
}

// The fields of a record that the tests compare as one value.
struct Posted {
    std::string title;
    WORD flags;
    WORD part;
};

// Puts the arguments of the upload wizard on record instead of running it, and makes the protected
// command callable from a test.
class TestBulDoc : public CBulDoc {
public:
    std::vector<std::string> presets;
    void Upload() { OnUploadReservation(); }

protected:
    void RunUploadWizard(const CString& posterId, const CString& handle, const CString& title, const CString& body,
                         const CString& quote) override
    {
        // The order is poster ID, handle, title, body, quote; the expected lists in the tests
        // follow it.
        presets = {posterId.str(), handle.str(), title.str(), body.str(), quote.str()};
    }
};

class BulDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        m_rules.AddMissingDefaults();
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
        // The folder is new and has no index yet; opening must still succeed and give an empty
        // board. The lists are set up first, so that they are in place for whatever the document
        // does with them.
        ASSERT_TRUE(m_doc.OnOpenDocument(IndexPath().c_str()));
    }

    std::string IndexPath() const { return m_folder.Path("FORUMX/BUL.UIX"); }

    // Lines starting "/)$" go out as marker lines.
    void Import(const std::vector<std::string>& lines)
    {
        // Writes the lines to the board's capture file and imports it. Repeated calls in a test
        // add to the same open document.
        COutputFile out;
        ASSERT_TRUE(out.Open("FORUMX\\BUL.NE$", TRUE));
        for (const std::string& line : lines) {
            if (line.rfind("/)$", 0) == 0)
                out.WriteMarkerLine(line.c_str());
            else
                out.WriteString((line + "\n").c_str());
        }
        // The file has to be closed before the import, which opens it by name and must find all
        // lines written.
        out.Close();
        m_doc.ImportCaptureFile();
    }

    // Copies the records in index order, so the result stays valid when a later import changes the
    // document.
    std::vector<Posted> Records()
    {
        std::vector<Posted> records;
        for (int i = 0; i < m_doc.GetRecordCount(); ++i)
            records.push_back({m_doc.GetRecordTitle(i).str(), m_doc.GetRecord(i)->wFlags, m_doc.GetRecord(i)->PartNumber});
        return records;
    }

    std::string Text(int index)
    {
        CString text;
        return m_doc.GetArticleText(text, nullptr, 0, index).str();
    }

    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    CTestStoreLists m_lists;
    // Declared last and so destroyed first, while the lists it was opened with still exist.
    TestBulDoc m_doc;
};

// EXPECT_EQ on vectors of Posted needs this operator. It has to be in the namespace of Posted to
// be found there.
bool operator==(const Posted& a, const Posted& b)
{
    return a.title == b.title && a.flags == b.flags && a.part == b.part;
}

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails. Flags
// print in hex, as the tests write them; the stream keeps that mode, so it is set back to decimal
// for the part number.
void PrintTo(const Posted& p, std::ostream* os)
{
    *os << "{" << p.title << ", " << std::hex << p.flags << ", " << std::dec << p.part << "}";
}

TEST_F(BulDocTest, TitleLinesAndTheirFields)
{
    const std::string forty(40, 'T');
    // The repeated line gives one record, while parts 1 and 2 of one title stay apart. Lines after
    // the unknown marker are skipped until the next known one. A 40-byte title leaves no blank
    // before its part number. 30 characters are the least a title line can have, so 29 and "short"
    // give nothing: five records remain.
    Import({"/)$TITLE(" + Stamp(1), TitleLine("QVX00001", "11/05", "同じ題"), TitleLine("QVX00001", "11/05", "同じ題"),
            TitleLine("QVX00002", "11/05", "part", "1"), TitleLine("QVX00002", "11/05", "part", "2"),
            "/)$MES(1,2)", TitleLine("QVX00009", "11/05", "after an unknown marker"),
            "/)$TITLE(" + Stamp(2), TitleLine("QVX00003", "11/06", forty, "2"),
            TitleLine("QVX00004", "11/06", ""), // 30 characters: an empty title
            TitleLine("QVX00005", "11/06", "").substr(0, 29), "short"});
    // A title without a part number is stored as part 1.
    EXPECT_EQ(Records(), (std::vector<Posted>{{"同じ題", 0x48, 1}, {"part", 0x48, 1}, {"part", 0x48, 2},
                                              {forty, 0x48, 2}, {"", 0x48, 1}}));
    const BulletinRecord* first = m_doc.GetRecord(0);
    EXPECT_EQ(std::string(first->PosterID, 8), "QVX00001");
    EXPECT_EQ(std::string(first->ListColumn, 5), "11/05");
    EXPECT_EQ(+first->TitleCrc, CBulDoc::ComputeTitleCrc("同じ題"));
    // The time comes from the marker's stamp, not from the line, whose column holds only month and
    // day.
    EXPECT_EQ(+first->lTime, LONG(CTime(2026, 11, 1, 12, 0, 0).GetTime()));
    // The checksum of an empty title is 0xFFFF.
    EXPECT_EQ(+m_doc.GetRecord(4)->TitleCrc, 0xFFFF);
    // The stored text is the title line without its six-digit number, ended with CR LF.
    EXPECT_EQ(Text(0), TitleLine("QVX00001", "11/05", "同じ題").substr(6) + "\r\n");
    EXPECT_EQ(CBulDoc::ComputeTitleCrc("abc"), 0x514A);
    // The import also enters the board in the unread list, by the names of its folder and file.
    EXPECT_TRUE(m_unread.Contains("FORUMX", "BUL"));
}

TEST_F(BulDocTest, WholePostingReplacesItsTitleWithinThirtyDays)
{
    // Both values of the setting must merge postings alike; they differ only in the flags that
    // remain.
    for (const BOOL preserve : {FALSE, TRUE}) {
        SCOPED_TRACE(preserve);
        CKeptFlags kept(preserve);
        // Both passes use the same document, so the second has to start without the records of the
        // first.
        m_doc.DeleteContents();
        const std::string title = TitleLine("QVX00001", "11/01", "お知らせ");
        Import({"/)$TITLE(" + Stamp(1), title});
        m_doc.GetRecord(0)->wFlags |= 0x1004; // selected and checked
        // Ten days after the title, and twice in one capture: both postings go into the record
        // that is there.
        Import({"/)$CONTENTS(" + Stamp(11), title, "本文", "/)$CONTENTS(" + Stamp(11), title, "本文"});
        ASSERT_EQ(m_doc.GetRecordCount(), 1);
        // The title had 0x48, with the marks 0x104C, and the whole posting adds 0x0001. With the
        // setting on, that gives 0x104D; with it off, 0x0004 is dropped and 0x1000 stays, giving
        // 0x1049.
        EXPECT_EQ(+m_doc.GetRecord(0)->wFlags, preserve ? 0x104D : 0x1049);
        EXPECT_EQ(Text(0), title.substr(6) + "\r\n本文\r\n");
        // The record takes over the time of the posting that replaced the title.
        EXPECT_EQ(+m_doc.GetRecord(0)->lTime, LONG(CTime(2026, 11, 11, 12, 0, 0).GetTime()));
        // A title found again does not undo the posting; 31 days on it is another posting.
        Import({"/)$TITLE(" + Stamp(12), title});
        // 12 December 12:00:01 is 31 days and one second after the posting's stamp and 30 days and
        // one second after that of the repeated title, so it is past thirty days from either.
        Import({"/)$CONTENTS(" + FormatTimeStamp14(CTime(2026, 12, 12, 12, 0, 1)).str(), title, "again"});
        EXPECT_EQ(m_doc.GetRecordCount(), 2);
    }
}

TEST_F(BulDocTest, ShortOrMissingTitleLineOfAPosting)
{
    // The first posting has a line too short to be a title line, the second is followed by the end
    // of the file. Neither may leave a record behind.
    Import({"/)$CONTENTS(" + Stamp(1), "too short", "/)$CONTENTS(" + Stamp(1)});
    EXPECT_EQ(m_doc.GetRecordCount(), 0);
}

TEST_F(BulDocTest, IndexVersionThreeByteForByte)
{
    Import({"/)$TITLE(" + Stamp(1), TitleLine("QVX00001", "11/05", "abc")});
    m_doc.OnSaveDocument(IndexPath().c_str());
    const std::string header = CArticleDoc::HeaderLineText;
    // The text file begins with a header line, so the first article does not start at offset 0.
    const DWORD offset = DWORD(header.size() + 1); // its "\n" stored as CR LF
    const std::string text = TitleLine("QVX00001", "11/05", "abc").substr(6) + "\r\n";
    Bytes index = W(3) + D(0) + W(0) + W(32) + D(1);
    // The record is 8 bytes of ID, 5 of list column and a zero byte, then checksum, flags, text
    // length, offset, time and part number: 14 + 2 + 2 + 4 + 4 + 4 + 2 = 32. The title itself is
    // not in the index, only its checksum; the length here is 24 + 3 + 2 = 29.
    index += Bytes{'Q', 'V', 'X', '0', '0', '0', '0', '1', '1', '1', '/', '0', '5', 0} + W(0x514A) + W(0x48) +
             D(DWORD(text.size())) + D(offset) + D(DWORD(CTime(2026, 11, 1, 12, 0, 0).GetTime())) + W(1);
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/BUL.UIX"), index), "equal");
    TestBulDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    // The reopened board has imported nothing, so saving it must give back the same file.
    reopened.OnSaveDocument(IndexPath().c_str());
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/BUL.UIX"), index), "equal");
}

// Old records: ID, list column, a 40-byte title, a spare byte, flags, length, offset, time and, from
// version 2 on, the part number.
Bytes OldRecord(const std::string& title, WORD part, WORD size)
{
    // 13 bytes of ID and column, 40 of title, the spare byte, 2 of flags and three 4-byte numbers
    // make 68; the part number makes 70.
    Bytes record{'Q', 'V', 'X', '0', '0', '0', '0', '1', '1', '1', '/', '0', '5'};
    // The title is copied without a length check and must fit these 40 bytes.
    Bytes name(40, 0);
    std::copy(title.begin(), title.end(), name.begin());
    record += name + Bytes{0} + W(0x49) + D(7) + D(100) + D(1000);
    if (size >= 70)
        record += W(part);
    // Fills up records larger than the known layout: with size 71 one byte of 0xEE follows the
    // part number.
    record.resize(size, 0xEE);
    return record;
}

TEST_F(BulDocTest, OldIndexesAreConvertedAndWrittenAsVersionThree)
{
    // The size does not decide about the part number, the version does: the second case has 70
    // bytes with part 3 in them, but as version 1 it is read as part 1.
    struct Case {
        WORD version, size;
        WORD part;
    } cases[] = {{1, 68, 1}, {1, 70, 1}, {2, 70, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version * 100 + c.size);
        // The title ends in two blanks and the level word is 4, two values that conversion does
        // not carry over as they stand.
        WriteFile("FORUMX/BUL.UIX", W(c.version) + D(0) + W(4) + W(c.size) + D(1) + OldRecord("title  ", 3, c.size));
        TestBulDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        // The stored level of 4 is not taken over from an old index.
        EXPECT_EQ(doc.m_nViewLevel, 0);
        ASSERT_EQ(doc.GetRecordCount(), 1);
        const BulletinRecord* record = doc.GetRecord(0);
        EXPECT_EQ(std::string(record->PosterID, 8), "QVX00001");
        // The record is packed: its fields are compared as copies.
        EXPECT_EQ(DWORD(record->TitleCrc), DWORD(CBulDoc::ComputeTitleCrc("title")));
        EXPECT_EQ(WORD(record->wFlags), 0x49);
        EXPECT_EQ(DWORD(record->dwTextLength), 7u);
        EXPECT_EQ(DWORD(record->dwTextOffset), 100u);
        EXPECT_EQ(+record->lTime, 1000);
        EXPECT_EQ(+record->PartNumber, c.part);
        doc.OnSaveDocument(IndexPath().c_str());
        const Bytes written = ReadFile("FORUMX/BUL.UIX");
        EXPECT_EQ(Bytes(written.begin(), written.begin() + 2), W(3));
    }
}

TEST_F(BulDocTest, DamagedOldIndexesAreRefused)
{
    // The third case has records of 4 bytes, too small for any version; the fourth announces two
    // records and holds one.
    const Bytes cases[] = {
        W(2) + D(0) + W(0) + W(71) + D(1) + OldRecord("t", 1, 71), // too large a record
        W(2) + D(0) + W(0) + W(68) + D(1) + OldRecord("t", 1, 68), // too short for its version
        W(1) + D(0) + W(0) + W(4) + D(1) + Bytes(4, 0),
        W(1) + D(0) + W(0) + W(68) + D(2) + OldRecord("t", 1, 68), // ends before its count
    };
    for (const Bytes& bytes : cases) {
        WriteFile("FORUMX/BUL.UIX", bytes);
        // One answer for each file, registered before the open that needs it.
        m_boxes.OnMessage(AFX_IDP_FAILED_TO_OPEN_DOC, IDOK);
        TestBulDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(IndexPath().c_str()));
        // A refused index stays on disk byte for byte.
        EXPECT_EQ(ReadFile("FORUMX/BUL.UIX"), bytes);
    }
    // Every file brought up its message.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(BulDocTest, SenderIDsAndUploadPresets)
{
    // The second title has asterisks in place of a poster ID.
    Import({"/)$TITLE(" + Stamp(1), TitleLine("QVX00001", "11/01", "one"), TitleLine("********", "11/01", "two"),
            "/)$CONTENTS(" + Stamp(2), TitleLine("QVX00002", "11/02", "三"), "line 2 handle", "body 1", "body 2"});
    m_doc.SelectRange(nullptr, 0, 0, 2);
    CSortedStringArray ids;
    EXPECT_TRUE(m_doc.GetSelectedSenderIDs(&ids));
    // Three records are selected, but the one with the masked ID gives no sender.
    ASSERT_EQ(ids.GetSize(), 2);
    // Each entry is the ID, a backspace character and the handle, which is empty here.
    EXPECT_EQ(ids.GetAt(0)->str(), "QVX00001\b");
    EXPECT_EQ(ids.GetAt(1)->str(), "QVX00002\b"); // a forum board has no handles

    m_doc.Upload(); // three selected: no presets
    // The wizard still runs and gets five empty strings.
    EXPECT_EQ(m_doc.presets, (std::vector<std::string>{"", "", "", "", ""}));
    // Leaves record 2, the whole posting, as the only one selected.
    m_doc.DeselectRange(nullptr, 0, 0, 1);
    m_doc.Upload();
    // The title line and the line after it are not part of the preset body, which starts at the
    // third line of the posting. The second line is left out although this board takes no handle
    // from it.
    EXPECT_EQ(m_doc.presets, (std::vector<std::string>{"QVX00002", "", "三", "body 1\r\nbody 2\r\n", ""}));
}

TEST_F(BulDocTest, ArticleTextIsCutAtItsLimit)
{
    std::vector<std::string> capture = {"/)$CONTENTS(" + Stamp(1), TitleLine("QVX00001", "11/01", "long")};
    // Each line is stored as 100 bytes, 40,000 in all, so the test holds as long as the limit is
    // below that.
    for (int i = 0; i < 400; ++i)
        capture.push_back(std::string(98, 'x'));
    Import(capture);
    // The text is cut at exactly the limit, even within a line, unlike the bill tables that end at
    // a whole line.
    EXPECT_EQ(Text(0).size(), CBulDoc::kMaxArticleText);
}

// Records the wizard's arguments as TestBulDoc does, but on top of CBBSDoc, whose postings have
// handles.
class TestBBSDoc : public CBBSDoc {
public:
    std::vector<std::string> presets;
    void Upload() { OnUploadReservation(); }

protected:
    void RunUploadWizard(const CString& posterId, const CString& handle, const CString& title, const CString& body,
                         const CString& quote) override
    {
        presets = {posterId.str(), handle.str(), title.str(), body.str(), quote.str()};
    }
};

// A BBS theme's postings name the poster's handle at characters 6-21 of their second line.
TEST_F(BulDocTest, BBSPostingsCarryTheHandle)
{
    ASSERT_TRUE(m_folder.MakeFolder("BBS"));
    TestBBSDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path("BBS/B0000001.SIX").c_str()));
    COutputFile out;
    ASSERT_TRUE(out.Open("BBS\\B0000001.NE$", TRUE));
    out.WriteMarkerLine(("/)$CONTENTS(" + Stamp(2)).c_str());
    out.WriteString((TitleLine("QVX00002", "11/02", "題") + "\n").c_str());
    // The label takes five bytes and a blank follows, so the name starts at offset 6. The blanks
    // after it fill the field and must not show up in the handle.
    out.WriteString("ﾊﾝﾄﾞﾙ 山田太郎          \nbody\n");
    out.WriteMarkerLine(("/)$TITLE(" + Stamp(2)).c_str());
    // A title alone has no second line, so this record has no handle to offer.
    out.WriteString((TitleLine("QVX00003", "11/02", "title only") + "\n").c_str());
    out.Close();
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 2);
    doc.SelectRange(nullptr, 0, 0, 1);
    CSortedStringArray ids;
    doc.GetSelectedSenderIDs(&ids);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids.GetAt(0)->str(), "QVX00002\b山田太郎");
    EXPECT_EQ(ids.GetAt(1)->str(), "QVX00003\b");
    // Deselects the title, which leaves the whole posting as the one source of the presets.
    doc.DeselectRange(nullptr, 0, 1, 1);
    doc.Upload();
    EXPECT_EQ(doc.presets, (std::vector<std::string>{"QVX00002", "山田太郎", "題", "body\r\n", ""}));
}

// Stands in for the read dialog: keeps the area and board it was given and notes whether it was
// set to the selected items.
class CTargetBulDoc : public CBulDoc {
public:
    std::vector<std::string> targets;
    std::string area, board;
    void Reserve() { OnDownloadReservation(); }

protected:
    INT_PTR RunReadDialog(CBBSReadDlg& dialog) override
    {
        area = dialog.m_strArea.str();
        board = dialog.m_strSubArea.str();
        targets.clear();
        if (dialog.m_nAction == CBBSReadDlg::kSelectedItems)
            targets.push_back("selected action");
        // Answering with cancel ends the command at the dialog.
        return IDCANCEL;
    }
};

// Of the selected titles, one read 27 days ago is a target, two read 29 and 30 days ago are not
// (10281 once), two whole postings are not (10136 once); the lines take the stored fields apart.
TEST_F(BulDocTest, ReadTargetsOfTheSelectedTitles)
{
    // The current time and not a fixed date, because the age of a title counts from today.
    const CTime now = CTime::GetCurrentTime();
    const auto daysAgo = [&](int days) { return FormatTimeStamp14(CTime(now.GetTime() - days * 86400LL)).str(); };
    Import({"/)$TITLE(" + daysAgo(30), TitleLine("QVX00003", "11/03", "thirty"), "/)$TITLE(" + daysAgo(29),
            TitleLine("QVX00002", "11/02", "old"), "/)$TITLE(" + daysAgo(27), TitleLine("QVX00001", "11/01", "新しい", "3"),
            "/)$CONTENTS(" + daysAgo(1), TitleLine("QVX00004", "11/04", "read"), "body",
            "/)$CONTENTS(" + daysAgo(1), TitleLine("QVX00005", "11/05", "read too"), "body"});
    ASSERT_EQ(m_doc.GetRecordCount(), 5);
    m_doc.SelectRange(nullptr, 0, 0, 4);
    // One answer for each message, though two titles are too old and two postings are already
    // whole: each message appears once for the whole selection.
    m_boxes.OnMessage(IDS_10281, IDOK).OnMessage(IDS_10136, IDOK);
    CStringList targets;
    m_doc.CollectReadTargets(targets);
    ASSERT_EQ(targets.GetCount(), 1);
    // The title takes 6 bytes, so 34 blanks fill its 40 before the part number. The parts are ID,
    // list column and title with one blank between them, not the spacing of the host's line.
    EXPECT_EQ(targets.GetHead().str(), "QVX00001 11/01 新しい" + std::string(34, ' ') + "3");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);

    CTargetBulDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.Reserve(); // nothing selected: the dialog offers the listing
    EXPECT_EQ(doc.area, "FORUMX");
    EXPECT_EQ(doc.board, "BUL");
    // Empty means that the dialog was not set to the selected items.
    EXPECT_TRUE(doc.targets.empty());
}

} // namespace

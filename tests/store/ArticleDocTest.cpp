// The article document base: its files and paths, opening, import of captures written through the
// output file, saving and reopening byte for byte, compaction (also when the text file cannot be
// replaced or the program stops half way), and damaged indexes and captures.
#include "store/ArticleDoc.h"

#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "core/BigDWordArray.h"
#include "core/RecordArray.h"
#include "platform/base/CMemFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "store/CaptureImport.h"
#include "store/OutputFile.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The record of the test area: a number, the flags, the block's time and the text's extent.
struct TestRecord {
    // The key of an article: ReadContents lets a block with a number already in the table replace
    // that record.
    WORD wNumber;
    WORD wFlags;
    LONG lTime;
    // Counted from the start of the text file, header line included, so the first text after the
    // header begins at the header's length.
    DWORD dwTextOffset;
    DWORD dwTextLength;
};

// An area document with one capture of blocks "/)$ART(number,time)" followed by the text.
class CTestArticleDoc : public CArticleDoc {
public:
    // The tests keep these documents as local variables, so a document must not delete itself on
    // closing, as an MFC document with m_bAutoDelete set does. The record size given here, 16
    // bytes, is also what the index stores in front of its records.
    CTestArticleDoc() : m_Table(sizeof(TestRecord)) { m_bAutoDelete = FALSE; }

    // Points at the record in the table, so a write through it, or through the flag and time
    // pointers below, changes the document.
    TestRecord* Record(int index) const { return static_cast<TestRecord*>(m_Table.GetAt(index)); }
    void AddRecord(const TestRecord& record) { *static_cast<TestRecord*>(m_Table.Add()) = record; }

    int GetRecordCount() override { return int(m_Table.GetCount()); }
    WORD* GetRecordFlags(int, int index) override { return &Record(index)->wFlags; }
    LONG* GetRecordTime(int, int index) override { return &Record(index)->lTime; }
    void GetTextExtent(int, int index, DWORD& offset, DWORD& length) override
    {
        offset = Record(index)->dwTextOffset;
        length = Record(index)->dwTextLength;
    }
    // There is a single order of the records, so a position in the view and an index into the
    // table are the same number; the order argument is ignored throughout.
    int ConvertIndex(int, int index) override { return index; }
    void RemoveRecord(int index) override { m_Table.RemoveAt(index); }
    void DrawTitleLines(CDC*, CMarkPainter*, POINT, SIZE, int, int, int, int, COLORREF, COLORREF, COLORREF,
                        CBrush*, int) override
    {
    }
    CString& GetArticleText(CString& text, CView*, int order, int index) override
    {
        return ReadArticleText(text, order, index);
    }
    BOOL UsesRecordSeparators() override { return m_bSeparators; }
    BOOL HasThreadView() override { return m_bThreads; }
    void SelectThread(int order, int index, BOOL add) override
    {
        // Kept for the command test, which compares the arguments it was called with.
        m_threadCalls.push_back({order, index, add});
    }
    // Fills both arrays in table order. SetTextOffsets takes the new offsets back by the same
    // positions, so no record may be added or removed between the two calls.
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override
    {
        const int n = GetRecordCount();
        offsets->SetSize(n);
        lengths->SetSize(n);
        for (int i = 0; i < n; ++i) {
            offsets->ElementAt(i) = Record(i)->dwTextOffset;
            lengths->ElementAt(i) = Record(i)->dwTextLength;
        }
        return n;
    }
    // With separators there is one in front and one after each record, so n records need n + 1 of
    // them: texts of 15 and 20 bytes take 4 + 19 + 24 = 47 bytes. The header line is not counted;
    // callers add it themselves.
    DWORD GetCompactedTextSize() override
    {
        DWORD size = m_bSeparators ? kRecordSeparatorLength : 0;
        for (int i = 0; i < GetRecordCount(); ++i)
            size += Record(i)->dwTextLength + (m_bSeparators ? kRecordSeparatorLength : 0);
        return size;
    }
    void SetTextOffsets(CBigDWordArray* offsets) override
    {
        for (int i = 0; i < GetRecordCount(); ++i)
            Record(i)->dwTextOffset = offsets->ElementAt(i);
        // The index on disk still has the old offsets, so the document has to count as changed
        // until it is saved.
        SetModifiedFlag();
    }
    void Serialize(CArchive& ar) override { SerializeIndex(ar, m_Table); }
    void StoreHead(CArchive& ar, WORD version) { StoreIndexHead(ar, version); }
    WORD LoadHead(CArchive& ar, WORD& viewLevel) { return LoadIndexHead(ar, viewLevel); }
    void DeleteContents() override { m_Table.RemoveAll(); }

    void ImportCaptureFile() override
    {
        // The base deals with the capture file itself and calls back to have it read. A FALSE from
        // ReadContents tells it that nothing was taken in.
        ImportNeCapture([this](const CString& path) { return ReadContents(path, 0); });
    }

    // Reads the capture line by line and collects a block's text until the next marker line or the
    // end of the file closes the block. The record is made at that point, because its extent is
    // known only once the text has been appended to the text file. Returns FALSE just when the
    // capture cannot be opened, before any record is touched.
    BOOL ReadContents(const CString& path, WORD initialFlags)
    {
        CCaptureImport import(this);
        if (!import.Open(path))
            return FALSE;
        CString line, text;
        BOOL inBlock = FALSE;
        TestRecord pending{};
        // Does nothing while no block is open, which is the case at the first marker and after a
        // marker that was passed over.
        auto finishBlock = [&] {
            if (!inBlock)
                return;
            // Comes before the flags: it sets the offset in the pending record and returns the
            // length, and a block without text must not get kTextPresent.
            pending.dwTextLength = import.AppendText(text, pending.dwTextOffset);
            pending.wFlags = WORD(initialFlags | CCaptureImport::kUnread | CCaptureImport::kNew |
                                  (pending.dwTextLength ? CCaptureImport::kTextPresent : 0));
            TestRecord* record = nullptr;
            // Looks for a record of the same number, so that a newer copy takes the place of the
            // old one instead of standing beside it.
            for (int i = 0; i < GetRecordCount() && !record; ++i)
                if (Record(i)->wNumber == pending.wNumber)
                    record = Record(i);
            // Of the old flags only those to be kept are carried over: old 0x1004 and new 0x49
            // with a keep mask of 0x1000 give 0x1049. The old text is no longer referred to and
            // stays in the text file until compaction.
            if (record)
                pending.wFlags = CCaptureImport::MergeKeptFlags(pending.wFlags, record->wFlags);
            else
                record = static_cast<TestRecord*>(m_Table.Add());
            *record = pending;
            import.CountUnit();
        };
        while (import.ReadLine(line)) {
            // The reader decides what a marker is, not the look of the line. A line from the host
            // that reads "/)$ART(9,900)" was not written as a marker and goes into the text.
            if (!import.IsMarkerLine()) {
                if (inBlock)
                    text += line;
                continue;
            }
            // Must run first: ParseMarker overwrites the pending record and Empty drops the text,
            // and both still belong to the block before.
            finishBlock();
            // A marker that is not understood leaves no block open, so the lines after it are
            // dropped up to the next marker.
            inBlock = ParseMarker(line, pending);
            text.Empty();
        }
        // No marker follows the last block, so it is closed here.
        finishBlock();
        import.Finish();
        return TRUE;
    }

    // The compaction's last step fails, or the program stops right after it or right before it.
    enum { kReplace, kReplaceFails, kStopBeforeReplace, kStopAfterReplace } m_nReplace = kReplace;
    // To be set before the document is opened or imports, since it decides how the texts are laid
    // out in the text file.
    BOOL m_bSeparators = FALSE;
    BOOL m_bThreads = FALSE;
    std::vector<std::vector<int>> m_threadCalls;

protected:
    // Lets a test choose how compaction ends. The thrown string stands for the program stopping:
    // it leaves CompactTextFile at once, so none of the steps after the replacement are carried
    // out.
    BOOL ReplaceTextFile(const CString& compacted, const CString& textFile) override
    {
        switch (m_nReplace) {
        case kReplaceFails:
            return FALSE;
        case kStopBeforeReplace:
            throw std::string("stopped");
        case kStopAfterReplace:
            // The compacted file is already in place when the stop comes, unlike in the case
            // above, where the old text file is still there.
            CArticleDoc::ReplaceTextFile(compacted, textFile);
            throw std::string("stopped");
        default:
            return CArticleDoc::ReplaceTextFile(compacted, textFile);
        }
    }

private:
    // "ART(" number "," time ")": a block whose fields are missing or malformed is passed over.
    static BOOL ParseMarker(const CString& line, TestRecord& record)
    {
        // Writes to the record on success only; a refused marker leaves it as it was.
        CString keyword, fields;
        if (!ParseCaptureMarker(line, keyword, fields) || keyword != "ART")
            return FALSE;
        unsigned number = 0;
        long time = 0;
        char close = 0;
        // The three conversions make sure that the time is followed directly by a closing bracket:
        // "1,100)" gives 3, "1,100" gives 2 and "3)" gives 1. Zero is no article number, and one
        // above 65535 would be cut when stored in the WORD.
        if (std::sscanf(fields, "%u,%ld%c", &number, &time, &close) != 3 || close != ')' || number == 0 ||
            number > 0xFFFF)
            return FALSE;
        // Clears the flags and the extent as well, so nothing of the previous block is left;
        // finishBlock fills them in.
        record = TestRecord{WORD(number), 0, LONG(time), 0, 0};
        return TRUE;
    }

    CRecordArray m_Table;
};

// Records what the first status pane was given.
class CStatusRecordingApp : public CQuilvexApp {
public:
    CString GetStatusPaneText() override { return m_strPane; }
    void SetStatusPaneText(const char* text) override
    {
        m_strPane = text;
        // The whole sequence is kept too, because the pane alone shows just the last text.
        m_shown.push_back(text);
    }
    // A text to start from, so that a test can see it put back after a progress display.
    CString m_strPane = "ready";
    std::vector<std::string> m_shown;
};

// Gives each test a fresh folder as the data folder and answers the message boxes itself. The
// handler notes what was asked and replies with m_answer, so a test sets the answer first and
// compares m_messages afterwards.
class ArticleDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names such as "FORUMX\BUL.NE$" are relative to the data folder and so end up in the
        // test's own folder.
        m_app.m_strDataFolder = m_folder.Root().c_str();
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            // A box without a message number is recorded by its help number.
            m_messages.push_back(request.messageId ? request.messageId : request.helpId);
            m_texts.push_back(request.text.str());
            return m_answer;
        });
    }
    // The handler refers to this fixture, which is gone after the test, so the previous one has to
    // be put back.
    void TearDown() override { SetMessageBoxHandler(m_previous); }

    std::string IndexPath() const { return m_folder.Path("FORUMX/BUL.IDX"); }

    // Two sessions of captures: the first stops in the middle of its second article, the second
    // begins after a ^Z that another program left, holds a block with a missing field and a host
    // line that looks like a marker.
    void WriteTwoSessions()
    {
        COutputFile first;
        ASSERT_TRUE(first.Open("FORUMX\\BUL.NE$", TRUE));
        first.WriteMarkerLine("/)$ART(1,100)");
        first.WriteString("first article\n");
        first.WriteMarkerLine("/)$ART(2,200)");
        first.WriteString("cut off in the mid\n");
        first.Close();
        // The DOS end-of-text character now stands in the middle of the capture. Reading must not
        // stop there, or article 4 would be lost.
        m_folder.Write("FORUMX/BUL.NE$", m_folder.Read("FORUMX/BUL.NE$") + "\x1A");
        COutputFile second;
        ASSERT_TRUE(second.Open("FORUMX\\BUL.NE$", TRUE));
        // Just one field, so ParseMarker refuses it and the line below it goes into no record.
        second.WriteMarkerLine("/)$ART(3)");
        second.WriteString("no time: passed over\n");
        second.WriteMarkerLine("/)$ART(4,400)");
        // Sent with WriteString, the second line stays text although it has the form of a marker.
        second.WriteString("漢字の行\n/)$ART(9,900)\nend\n");
        second.Close();
    }

    // Reads each text through the document, so a wrong offset or length in a record shows as a
    // wrong text.
    std::vector<std::string> Texts(CTestArticleDoc& doc)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < doc.GetRecordCount(); ++i) {
            CString text;
            texts.push_back(doc.GetArticleText(text, nullptr, 0, i).str());
        }
        return texts;
    }

    // The header constant ends in one line-end character, which stands in the file as CR LF; hence
    // the last character is exchanged for both.
    std::string Header() const
    {
        std::string header = CArticleDoc::HeaderLineText;
        return header.substr(0, header.size() - 1) + "\r\n";
    }

    CTestFolder m_folder;
    CStatusRecordingApp m_app;
    MessageBoxHandler m_previous;
    std::vector<UINT> m_messages;
    std::vector<std::string> m_texts;
    int m_answer = IDOK;
};

TEST_F(ArticleDocTest, PathsOfTheDocumentFiles)
{
    struct Case {
        const char* path;
        const char* area;
        const char* base;
        const char* text;
    } cases[] = {
        {"C:\\DATA\\FORUMX\\ROOM01.IDX", "FORUMX", "ROOM01", "C:\\DATA\\FORUMX\\ROOM01.TXT"},
        {"/data/MAIL/MAIL.MIX", "MAIL", "MAIL", "/data/MAIL/MAIL.TXT"},
        {"ROOM01.IDX", "", "", "ROOM01.TXT"},
        // The second byte of 表 is a backslash.
        {"/data/表/ANN.IDX", "表", "ANN", "/data/表/ANN.TXT"},
        {"/data/F/表.A.IDX", "F", "表", "/data/F/表.A.TXT"},
    };
    // The base name ends at the first dot and the text path replaces what follows the last one:
    // "表.A.IDX" gives "表" but "表.A.TXT". A bare file name without a folder gives neither an area
    // nor a base name.
    for (const Case& c : cases) {
        CTestArticleDoc doc;
        // The path is set directly, as the names are worked out from the string and no file has to
        // exist.
        doc.m_strRememberedPath = c.path;
        CString area, base, text;
        doc.GetAreaFolder(area);
        doc.GetBaseName(base);
        doc.GetTextFilePath(text);
        EXPECT_STREQ(area, c.area) << c.path;
        EXPECT_STREQ(base, c.base) << c.path;
        EXPECT_STREQ(text, c.text) << c.path;
    }
    EXPECT_STREQ(CArticleDoc::ReplaceExtension("C:\\DATA\\FORUMX\\ROOM01.IDX", ".NE$"),
                 "C:\\DATA\\FORUMX\\ROOM01.NE$");
}

TEST_F(ArticleDocTest, OpeningWithoutAnIndex)
{
    struct Case {
        const char* text; // nullptr: no text file
        int answer;
        BOOL opens;
        size_t questions;
    } cases[] = {
        {nullptr, IDNO, TRUE, 0},
        {"", IDNO, TRUE, 0},
        {"old texts\r\n", IDNO, FALSE, 1},
        {"old texts\r\n", IDYES, TRUE, 1},
    };
    for (const Case& c : cases) {
        // The text of the case before must not count for this one.
        std::remove(m_folder.Path("FORUMX/BUL.TXT").c_str());
        if (c.text)
            m_folder.Write("FORUMX/BUL.TXT", c.text);
        m_messages.clear();
        m_answer = c.answer;
        CTestArticleDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(IndexPath().c_str()), c.opens);
        // An ASSERT, as the first message is read next. The question comes only for a text file
        // that has content; an empty one opens like none at all, even with No as the answer.
        ASSERT_EQ(m_messages.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(m_messages[0], UINT(IDS_10339));
        }
        if (c.opens) {
            EXPECT_EQ(doc.m_bNewDocument, 1);
            EXPECT_EQ(doc.GetRecordCount(), 0);
            EXPECT_STREQ(doc.GetPathName(), IndexPath().c_str());
        }
        // Opening alone writes no index and leaves the texts alone, whichever way the question was
        // answered.
        EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.IDX"));
        if (c.text) {
            EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), c.text);
        }
    }
}

TEST_F(ArticleDocTest, ImportOfTwoSessionsOneCutOffAndOneWithAForgedMarker)
{
    WriteTwoSessions();
    CTestArticleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    EXPECT_TRUE(m_messages.empty());
    // Four markers were written, but the one without a time makes no record.
    ASSERT_EQ(doc.GetRecordCount(), 3);
    const std::vector<std::string> expected = {"first article\r\n", "cut off in the mid\r\n",
                                               "漢字の行\r\n/)$ART(9,900)\r\nend\r\n"};
    EXPECT_EQ(Texts(doc), expected);
    const WORD numbers[] = {1, 2, 4};
    const LONG times[] = {100, 200, 400};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.Record(i)->wNumber, numbers[i]);
        EXPECT_EQ(doc.Record(i)->lTime, times[i]);
        // Text present, new and unread, the three flags that ReadContents gives a block with text.
        EXPECT_EQ(doc.Record(i)->wFlags, 0x49);
    }
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), Header() + expected[0] + expected[1] + expected[2]);
    // A capture that was taken in is removed, otherwise the next import would read it again.
    EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.NE$"));
    // SaveOnUpdate saved the index at once.
    EXPECT_TRUE(m_folder.Exists("FORUMX/BUL.IDX"));

    // A newer copy of article 1 keeps the selection of the old record.
    *doc.GetRecordFlags(0, 0) = 0x1000 | 0x04;
    g_wKeptRecordFlags = 0x1000;
    COutputFile again;
    ASSERT_TRUE(again.Open("FORUMX\\BUL.NE$", TRUE));
    again.WriteMarkerLine("/)$ART(1,150)");
    again.WriteString("first article, edited\n");
    again.Close();
    doc.ImportCaptureFile();
    // The number was known, so the count stays and the first record now refers to the edited text.
    ASSERT_EQ(doc.GetRecordCount(), 3);
    EXPECT_EQ(doc.Record(0)->wFlags, 0x1049);
    EXPECT_EQ(Texts(doc)[0], "first article, edited\r\n");
}

TEST_F(ArticleDocTest, OpenImportSaveAndReopenByteForByte)
{
    WriteTwoSessions();
    // With this off the import leaves the index in memory, so the file read below is the one that
    // SaveModified wrote.
    m_app.SaveOnUpdate = FALSE;
    CTestArticleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.IDX"));
    doc.m_nCurrentPosition = 2;
    doc.m_nViewLevel = 1;
    EXPECT_TRUE(doc.SaveModified());
    const std::string index = m_folder.Read("FORUMX/BUL.IDX");
    const std::string text = m_folder.Read("FORUMX/BUL.TXT");
    // Version 1, the position, the view level, then the table: record size, count, records.
    ASSERT_EQ(index.size(), 2u + 4 + 2 + 2 + 4 + 3 * sizeof(TestRecord));
    EXPECT_EQ(index.substr(0, 14),
              std::string("\x01\x00\x02\x00\x00\x00\x01\x00\x10\x00\x03\x00\x00\x00", 14));

    CTestArticleDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(reopened.m_nCurrentPosition, 2);
    EXPECT_EQ(reopened.m_nViewLevel, 0);
    EXPECT_EQ(reopened.m_bNewDocument, 0);
    EXPECT_EQ(Texts(reopened), Texts(doc));
    // Opening brings back the position but not the view level. It has to be set again for the
    // second save to give the same bytes.
    reopened.m_nViewLevel = 1;
    EXPECT_TRUE(reopened.SaveModified());
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.IDX"), index);
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), text);
}

TEST_F(ArticleDocTest, ACaptureThatCannotBeTakenInStaysUntouched)
{
    WriteTwoSessions();
    const std::string capture = m_folder.Read("FORUMX/BUL.NE$");
    // A capture that a writer holds open is not even tried; a text file that cannot be opened
    // stops the reader with 10018.
    struct Case {
        const char* what;
        bool textIsFolder;
        bool writerHoldsCapture;
        std::vector<UINT> messages;
    } cases[] = {{"text file", true, false, {IDS_10018}}, {"capture", false, true, {}}};
    for (const Case& c : cases) {
        m_messages.clear();
        CTestArticleDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        if (c.textIsFolder) {
            // A folder in its place is what makes the text file impossible to open. It is made
            // after the document was opened, so that the import is the first to meet it.
            ASSERT_TRUE(m_folder.MakeFolder("FORUMX/BUL.TXT"));
        }
        COutputFile writer;
        if (c.writerHoldsCapture) {
            ASSERT_TRUE(writer.Open("FORUMX/BUL.NE$", TRUE));
        }
        m_answer = IDCANCEL;
        doc.ImportCaptureFile();
        // Gives up the capture before it is compared; in the first case the writer was never
        // opened.
        writer.Close();
        EXPECT_EQ(m_messages, c.messages) << c.what;
        EXPECT_EQ(doc.GetRecordCount(), 0) << c.what;
        EXPECT_EQ(m_folder.Read("FORUMX/BUL.NE$"), capture) << c.what;
        // The next case needs the name free again, since there the open writer alone is to stop
        // the import.
        if (c.textIsFolder)
            std::filesystem::remove(m_folder.Path("FORUMX/BUL.TXT"));
    }
}

TEST_F(ArticleDocTest, HeaderLineIsWrittenOnceAndSkippedOnlyWhenPresent)
{
    CTestArticleDoc doc;
    doc.m_strRememberedPath = IndexPath().c_str();
    EXPECT_FALSE(doc.HasHeaderLine());
    doc.WriteHeaderLine();
    // The second call finds the header already there and adds nothing.
    doc.WriteHeaderLine();
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), Header());
    EXPECT_TRUE(doc.HasHeaderLine());

    struct Case {
        std::string bytes;
        DWORD position;
    } cases[] = {{Header() + "text\r\n", DWORD(Header().size())}, {"text\r\n", 0}, {"", 0}};
    for (const Case& c : cases) {
        m_folder.Write("FORUMX/BUL.TXT", c.bytes);
        const std::string path = m_folder.Path("FORUMX/BUL.TXT");
        CFile bytes(path.c_str(), CFile::modeRead);
        CStdioFile text(path.c_str(), CFile::modeRead | CFile::typeText);
        CStdioFile binary(path.c_str(), CFile::modeRead | CFile::typeBinary);
        // The position has to be the same in the file's own bytes whether line ends are translated
        // or not. Without a header the file must stand at 0 again, although its beginning had to
        // be read to find out.
        for (CFile* file :
             {static_cast<CFile*>(&bytes), static_cast<CFile*>(&text), static_cast<CFile*>(&binary)}) {
            doc.SkipHeaderLine(file);
            EXPECT_EQ(file->GetPosition(), c.position) << c.bytes;
        }
    }
    // With this setting off no header is written, even into an empty file.
    m_app.AddTextFileWarning = FALSE;
    m_folder.Write("FORUMX/BUL.TXT", "");
    doc.WriteHeaderLine();
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), "");
}

class ArticleDocCompactionTest : public ArticleDocTest {
protected:
    // Three articles of which the middle one is removed, so that its text is reclaimable.
    void Prepare(CTestArticleDoc& doc, BOOL separators)
    {
        WriteTwoSessions();
        // Set ahead of the import, which writes the separators along with the texts.
        doc.m_bSeparators = separators;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        doc.ImportCaptureFile();
        ASSERT_EQ(doc.GetRecordCount(), 3);
        // Takes away the record alone. The 20 bytes of "cut off in the mid\r\n" remain in the text
        // file for the compaction to reclaim.
        doc.RemoveRecord(1);
        // Puts the index with two records on disk, so that the tests can compare it or open it
        // again.
        ASSERT_TRUE(doc.OnSaveDocument(IndexPath().c_str()));
    }
};

TEST_F(ArticleDocCompactionTest, CompactedFileHoldsExactlyTheTexts)
{
    for (BOOL separators : {FALSE, TRUE}) {
        // The second round must start without the files of the first, or the document would open
        // with their records.
        std::remove(m_folder.Path("FORUMX/BUL.TXT").c_str());
        std::remove(IndexPath().c_str());
        CTestArticleDoc doc;
        Prepare(doc, separators);
        EXPECT_EQ(CArticleDoc::HasRecordSeparators(m_folder.Path("FORUMX/BUL.TXT").c_str()), separators);
        const std::vector<std::string> texts = Texts(doc);
        EXPECT_GT(doc.GetReclaimableSize(), 0u);
        doc.CompactTextFile(FALSE);
        EXPECT_TRUE(m_messages.empty());
        const std::string sep = separators ? std::string(CArticleDoc::RecordSeparator, 4) : "";
        // One separator after the header and one after each text, as GetCompactedTextSize counts
        // them.
        EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), Header() + sep + texts[0] + sep + texts[1] + sep);
        EXPECT_EQ(m_folder.DiskSize("FORUMX/BUL.TXT"),
                  (long long)(Header().size() + doc.GetCompactedTextSize()));
        // The header is in the file but not in the compacted size, so its length remains as the
        // difference.
        EXPECT_EQ(doc.GetReclaimableSize(), Header().size());
        EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.$T$"));
        EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.$I$"));
        CTestArticleDoc reopened;
        // The new document does not learn the layout from the index; it has to be told again.
        reopened.m_bSeparators = separators;
        ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
        EXPECT_EQ(Texts(reopened), texts);
        // Nothing left to reclaim: asked, and No keeps the file.
        m_answer = IDNO;
        // TRUE makes it ask when there is nothing to gain, whereas the call with FALSE above went
        // through without a message.
        reopened.CompactTextFile(TRUE);
        EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10162});
        m_messages.clear();
    }
}

TEST_F(ArticleDocCompactionTest, ClosingCompactsAboveTheThreshold)
{
    // The document has no records, so all of the text is reclaimable. Exactly 16384 bytes are
    // still left alone; 20000 are compacted down to the header line.
    struct Case {
        DWORD reclaimable;
        bool compacts;
    } cases[] = {{20000, true}, {16384, false}};
    for (const Case& c : cases) {
        CTestArticleDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        // Written after opening, which would otherwise ask about a text file without an index.
        m_folder.Write("FORUMX/BUL.TXT", std::string(c.reclaimable, 'x'));
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_EQ(m_folder.DiskSize("FORUMX/BUL.TXT"),
                  c.compacts ? (long long)Header().size() : c.reclaimable);
        EXPECT_TRUE(m_folder.Exists("FORUMX/BUL.IDX"));
    }
}

TEST_F(ArticleDocCompactionTest, AFailedReplaceKeepsBothFiles)
{
    CTestArticleDoc doc;
    Prepare(doc, FALSE);
    const std::string text = m_folder.Read("FORUMX/BUL.TXT");
    const std::string index = m_folder.Read("FORUMX/BUL.IDX");
    const std::vector<std::string> texts = Texts(doc);
    // The compacted file is written in full and then cannot take the place of the old one.
    doc.m_nReplace = CTestArticleDoc::kReplaceFails;
    doc.CompactTextFile(FALSE);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), text);
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.IDX"), index);
    // The finished copy stays beside the text file, while the text file and its index still belong
    // together.
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.$T$"), Header() + texts[0] + texts[1]);
    EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.$I$"));
    // The records in memory must refer to the old file as well; offsets meant for the compacted
    // one would give shifted texts.
    EXPECT_EQ(Texts(doc), texts);
}

TEST_F(ArticleDocCompactionTest, AnInterruptedCompactionPairsTheRightIndex)
{
    // Stopped before the replacement, the old text file is in place; stopped after it, the
    // compacted one is. In both cases opening has to end up with the offsets that fit the file it
    // finds, or the texts come out shifted.
    for (auto stop : {CTestArticleDoc::kStopBeforeReplace, CTestArticleDoc::kStopAfterReplace}) {
        std::remove(m_folder.Path("FORUMX/BUL.TXT").c_str());
        std::remove(IndexPath().c_str());
        std::vector<std::string> texts;
        {
            // The block ends the document's life before the files are opened again, as the end of
            // the program would.
            CTestArticleDoc doc;
            Prepare(doc, FALSE);
            texts = Texts(doc);
            doc.m_nReplace = stop;
            EXPECT_THROW(doc.CompactTextFile(FALSE), std::string);
        }
        CTestArticleDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
        EXPECT_EQ(Texts(reopened), texts);
        EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.$I$"));
        // A stop before the replacement leaves the compacted copy behind; it must not reach the
        // next round.
        std::remove(m_folder.Path("FORUMX/BUL.$T$").c_str());
    }
}

TEST_F(ArticleDocTest, DamagedIndexes)
{
    // Version, position, view level, then the table's record size and count.
    auto header = [](WORD recordSize, DWORD count) {
        std::string bytes("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
        // Appended as they lie in memory, low byte first, which is how the index stores its
        // numbers.
        bytes += std::string(reinterpret_cast<const char*>(&recordSize), 2);
        bytes += std::string(reinterpret_cast<const char*>(&count), 4);
        return bytes;
    };
    const std::string record(reinterpret_cast<const char*>(&(const TestRecord&)TestRecord{7, 0x41, 5, 0, 4}),
                             sizeof(TestRecord));
    struct Case {
        const char* what;
        std::string bytes;
        BOOL opens;
        int count;
    } cases[] = {
        {"as written", header(16, 1) + record, TRUE, 1},
        {"shorter than its count", header(16, 3) + record, FALSE, 0},
        {"cut in a record", header(16, 1) + record.substr(0, 9), FALSE, 0},
        {"larger records", header(20, 1) + record + "abcd", TRUE, 1},
        {"smaller records", header(12, 1) + record.substr(0, 12), TRUE, 1},
        {"no table", std::string("\x01\x00\x00", 3), FALSE, 0},
    };
    m_folder.Write("FORUMX/BUL.TXT", "text\r\n");
    // A table that ends before its count is reached is refused and leaves no records, not even the
    // complete ones. Another record size is no damage: records of 20 or of 12 bytes open, and the
    // number at their start is still 7.
    for (const Case& c : cases) {
        m_messages.clear();
        m_folder.Write("FORUMX/BUL.IDX", c.bytes);
        CTestArticleDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(IndexPath().c_str()), c.opens) << c.what;
        EXPECT_EQ(doc.GetRecordCount(), c.count) << c.what;
        EXPECT_EQ(m_messages, c.opens ? std::vector<UINT>{} : std::vector<UINT>{AFX_IDP_FAILED_TO_OPEN_DOC})
            << c.what;
        // Opening must not write to the index, so a damaged one is still there afterwards.
        EXPECT_EQ(m_folder.Read("FORUMX/BUL.IDX"), c.bytes) << c.what;
        if (c.count) {
            EXPECT_EQ(doc.Record(0)->wNumber, 7) << c.what;
        }
    }
}

TEST_F(ArticleDocTest, ExtentsOutsideTheTextFileReadNothingAndStopCompaction)
{
    m_folder.Write("FORUMX/BUL.TXT", Header() + "one\r\ntwo\r\n");
    m_answer = IDYES; // a text file without an index
    CTestArticleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // After the header the file has 10 bytes. The second extent ends at 5 + 6 = 11, one byte too
    // far. In the third, offset plus length wraps in 32 bits to 0x10, which would seem to lie
    // inside the file, so the check must not trust that sum.
    struct Case {
        DWORD offset;
        DWORD length;
        const char* text;
    } cases[] = {
        {DWORD(Header().size()), 5, "one\r\n"},
        {DWORD(Header().size()) + 5, 6, ""},
        {0xFFFFFFF0u, 0x20, ""},
        {0, 0xFFFFFFFFu, ""},
    };
    for (const Case& c : cases) {
        // Leaves one record at a time, so index 0 is the case's own.
        doc.DeleteContents();
        doc.AddRecord(TestRecord{1, 0x41, 0, c.offset, c.length});
        CString text;
        EXPECT_STREQ(doc.GetArticleText(text, nullptr, 0, 0), c.text) << c.offset;
    }
    const std::string before = m_folder.Read("FORUMX/BUL.TXT");
    // The record of the last case, with its impossible length, is still in the table. IDYES is
    // still the answer, so it is not a declined question that keeps the text file as it was.
    doc.CompactTextFile(TRUE);
    EXPECT_EQ(m_folder.Read("FORUMX/BUL.TXT"), before);
    EXPECT_FALSE(m_folder.Exists("FORUMX/BUL.$T$"));
    CString text;
    // An index past the last record gives an empty text too.
    EXPECT_STREQ(doc.GetArticleText(text, nullptr, 0, 5), "");
}

TEST_F(ArticleDocTest, SelectionOfRanges)
{
    CTestArticleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    for (WORD n = 1; n <= 5; ++n)
        doc.AddRecord(TestRecord{n, 0x40, 0, 0, 0});
    // -1 stands for no selected record and -2 for more than one; otherwise the result is the index
    // of the single one.
    EXPECT_EQ(doc.GetSingleSelection(), -1);
    struct Case {
        bool select;
        int first, last;
        const char* expected; // selected records, "1" for selected
        int single;
    } cases[] = {
        {true, 2, 2, "00100", 2},   {true, 3, 1, "00100", 2}, // first > last: nothing
        {true, 3, 99, "00111", -2}, {false, -5, 3, "00001", 4}, {true, 0, 0, "10001", -2},
    };
    // The cases build on one another. Record 2 is selected, 3..99 is cut to 3..4 and gives
    // "00111", and deselecting -5..3 is cut to 0..3 and leaves "00001"; selecting 0 then makes
    // two.
    for (const Case& c : cases) {
        // Cleared in each round, so the IsModified at the end can only come from a change of the
        // selection after that.
        doc.SetModifiedFlag(FALSE);
        if (c.select)
            doc.SelectRange(nullptr, 0, c.first, c.last);
        else
            doc.DeselectRange(nullptr, 0, c.first, c.last);
        std::string selected;
        for (int i = 0; i < 5; ++i)
            selected += doc.IsSelected(0, i) ? '1' : '0';
        EXPECT_EQ(selected, c.expected) << c.first << ".." << c.last;
        EXPECT_EQ(doc.GetSingleSelection(), c.single);
        EXPECT_EQ(*doc.GetRecordFlags(0, 4) & 0xEFFF, 0x40); // other bits untouched
    }
    // Indexes outside the table count as not selected.
    EXPECT_EQ(doc.IsSelected(0, 5), 0);
    EXPECT_EQ(doc.IsSelected(0, -1), 0);
    doc.ClearSelection(nullptr);
    EXPECT_EQ(doc.GetSingleSelection(), -1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ArticleDocTest, DeletingSelectedRecordsShowsProgressEveryTen)
{
    CTestArticleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // Every sixth record is left unselected, so 25 are deleted and the numbers 6, 12, 18, 24 and
    // 30 remain.
    for (WORD n = 1; n <= 30; ++n)
        doc.AddRecord(TestRecord{n, WORD(n % 6 == 0 ? 0x40 : 0x1040), 0, 0, 0});
    m_app.m_shown.clear();
    doc.DeleteSelectedRecords();
    ASSERT_EQ(doc.GetRecordCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(doc.Record(i)->wNumber, 6 * (i + 1));
    const std::string deleting = LoadStringResource(IDS_10082);
    // 25 deletions pass ten and twenty, which gives two progress texts; then the pane's earlier
    // text is put back.
    const std::vector<std::string> shown = {deleting + "(10)...", deleting + "(20)...", "ready"};
    EXPECT_EQ(m_app.m_shown, shown);
    EXPECT_EQ(m_app.m_strPane, "ready");
    // SaveOnUpdate wrote the index at once.
    CTestArticleDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(reopened.GetRecordCount(), 5);
}

// The update handler's answer, as a menu item would get it.
class CEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_bEnabled = bOn;
    }
    // Neither TRUE nor FALSE at first, so a command whose handler never answers fails the
    // comparison.
    BOOL m_bEnabled = -1;
};

TEST_F(ArticleDocTest, CommandsOfTheDocument)
{
    CTestArticleDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    for (WORD n = 1; n <= 3; ++n)
        doc.AddRecord(TestRecord{n, 0x40, 0, 0, 0});
    // There are three records, so positions 0 to 2 are valid. The command is on only with a thread
    // view and a valid position; 3 and -1 turn it off.
    struct Case {
        BOOL threads;
        int position;
        BOOL enabled;
    } cases[] = {{FALSE, 1, FALSE}, {TRUE, 1, TRUE}, {TRUE, 3, FALSE}, {TRUE, -1, FALSE}, {TRUE, 0, TRUE}};
    for (const Case& c : cases) {
        doc.m_bThreads = c.threads;
        doc.m_nCurrentPosition = c.position;
        CEnableRecorder item;
        item.m_nID = CArticleDoc::kCmdSelectThread;
        item.DoUpdate(&doc, FALSE);
        EXPECT_EQ(item.m_bEnabled, c.enabled) << c.threads << " " << c.position;
    }
    doc.m_nViewLevel = 1;
    doc.m_nCurrentPosition = 2;
    EXPECT_TRUE(doc.OnCmdMsg(CArticleDoc::kCmdSelectThread, CN_COMMAND, nullptr, nullptr));
    // The view level is handed on as the order and the current position as the index. The last
    // case left the thread view on.
    EXPECT_EQ(doc.m_threadCalls, (std::vector<std::vector<int>>{{1, 2, FALSE}}));

    // Compaction from the menu asks when there is nothing to reclaim.
    m_folder.Write("FORUMX/BUL.TXT", Header());
    // With no records left and just the header in the file, there is nothing to gain.
    doc.DeleteContents();
    m_answer = IDNO;
    EXPECT_TRUE(doc.OnCmdMsg(CArticleDoc::kCmdCompactTextFile, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10162});
}

TEST_F(ArticleDocTest, SeparatorAtTheEndAndReclaimableSize)
{
    struct Case {
        const char* what;
        std::string bytes; // "-": no file
        BOOL separators;
        DWORD reclaimable; // with one record of 5 bytes
    } cases[] = {
        {"missing", "-", FALSE, 0},
        {"empty", "", FALSE, 0},
        {"short", " \b\r", FALSE, 0},
        {"only the separator", std::string(CArticleDoc::RecordSeparator, 4), TRUE, 0},
        {"text and separator", "text\r\n" + std::string(CArticleDoc::RecordSeparator, 4), TRUE, 5},
        {"text", "0123456789", FALSE, 5},
    };
    CTestArticleDoc doc;
    doc.m_strRememberedPath = IndexPath().c_str();
    // One record of 5 bytes, so what is reclaimable is the file size less 5 and never below zero:
    // 10 bytes give 5, and the 4 bytes of a lone separator give 0.
    doc.AddRecord(TestRecord{1, 0x41, 0, 0, 5});
    const std::string path = m_folder.Path("FORUMX/BUL.TXT");
    for (const Case& c : cases) {
        std::remove(path.c_str());
        if (c.bytes != "-")
            m_folder.Write("FORUMX/BUL.TXT", c.bytes);
        // Looks at how the file ends; a missing file or one shorter than a separator has none. The
        // document itself was not set to use separators, so their bytes count as reclaimable: 6 +
        // 4 - 5 = 5.
        EXPECT_EQ(CArticleDoc::HasRecordSeparators(path.c_str()), c.separators) << c.what;
        EXPECT_EQ(doc.GetReclaimableSize(), c.reclaimable) << c.what;
    }
}

} // namespace

TEST_F(ArticleDocTest, TheIndexHeadHoldsVersionPositionAndViewLevelAndIsTakenBack)
{
    CTestArticleDoc doc;
    doc.m_nCurrentPosition = 0x01020304;
    doc.m_nViewLevel = 2;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.StoreHead(ar, 3);
        // The archive buffers its output, so it is closed before the file is read back.
        ar.Close();
    }
    file.SeekToBegin();
    // One byte more than the head needs, so that a longer head would be noticed by the count that
    // Read returns.
    BYTE bytes[9] = {};
    ASSERT_EQ(file.Read(bytes, sizeof bytes), 8u);
    // Low byte first: version 3 as a WORD, the position 0x01020304 as 4, 3, 2, 1, then the view
    // level 2 as a WORD.
    const BYTE expected[8] = {3, 0, 4, 3, 2, 1, 2, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);

    file.SeekToBegin();
    CTestArticleDoc reopened;
    CArchive ar(&file, CArchive::load);
    // Starts with a value that was not stored, so the 2 below must have come from the file.
    WORD viewLevel = 9;
    EXPECT_EQ(reopened.LoadHead(ar, viewLevel), 3);
    EXPECT_EQ(viewLevel, 2);
    EXPECT_EQ(reopened.m_nCurrentPosition, 0x01020304);
    EXPECT_EQ(reopened.m_nViewLevel, 0); // the view level is the caller's to take
}

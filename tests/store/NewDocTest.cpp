// The weekly-news document: title lists and fetched texts taken in from the capture, a text
// replacing the title record it was reserved from, the index file of both versions byte for byte,
// and the reservation of chosen items. This file is UTF-8; the store's texts are CP932.
#include "store/NewDoc.h"

#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "browser/MarkPainter.h"
#include "platform/base/Collections.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/NewReadDlg.h"
#include "store/RecordFields.h"
#include "store/RoomNameList.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr LONG kDay = 86400;

// Keeps what the reservation command hands to dialog 229 instead of showing it.
class CReservingNewDoc : public CNewDoc {
public:
    std::vector<std::string> titles, identifiers;
    int opened = 0;

protected:
    INT_PTR RunReadDialog(CNewReadDlg&) override;
};

// Runs each test on NEW.NIX and NEW.TXT in a folder of its own. The kept flags are a global that
// one test changes, so they are set to 0x1004 both before and after each test.
class NewDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("NEW"));
        m_lists.pUnReadList = &m_unread;
        g_wKeptRecordFlags = 0x1004;
    }
    void TearDown() override { g_wKeptRecordFlags = 0x1004; }

    std::string IndexPath() const { return m_folder.Path("NEW/NEW.NIX"); }
    // The heading line as it stands in NEW.TXT, with its newline turned into a line end of two
    // bytes. Its size is also the offset of the first record's text.
    std::string Header() const
    {
        const std::string header = CArticleDoc::HeaderLineText;
        return header.substr(0, header.size() - 1) + "\r\n";
    }
    // Writes the bytes as given, so each capture has to spell out its own line ends.
    void Capture(const std::string& text) { m_folder.Write("NEW/NEW.NE$", text); }
    static std::string Stamp(LONG time) { return FormatTimeStamp14(CTime(time)).str(); }
    // A title of 62 bytes or more fills the field without a terminating zero, so the length is
    // bounded by the field's size.
    static std::string Title(CNewDoc& doc, int index)
    {
        const char* field = static_cast<const char*>(doc.GetTable().GetAt(index));
        return std::string(field, strnlen(field, 62));
    }
    static DWORD Identifier(CNewDoc& doc, int index)
    {
        return ReadRecordDWord(doc.GetTable().GetAt(index), CNIdxRecordTable::kIdentifierOffset);
    }
    static std::string Text(CNewDoc& doc, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, index).str();
    }
    // Replaces the capture file and takes it in; records from earlier imports stay in the
    // document.
    void Import(CNewDoc& doc, const std::string& capture)
    {
        Capture(capture);
        doc.ImportCaptureFile();
    }

    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

// Copies both lists, since the dialog belongs to the command and is gone when a test looks at
// them. They are cleared first so that a second command does not add to the first one's result.
// Returning IDCANCEL ends the command without a reservation.
INT_PTR CReservingNewDoc::RunReadDialog(CNewReadDlg& dialog)
{
    ++opened;
    titles.clear();
    identifiers.clear();
    for (POSITION pos = dialog.GetTitles()->GetHeadPosition(); pos;)
        titles.push_back(dialog.GetTitles()->GetNext(pos).str());
    for (POSITION pos = dialog.GetIdentifiers()->GetHeadPosition(); pos;)
        identifiers.push_back(dialog.GetIdentifiers()->GetNext(pos).str());
    return IDCANCEL;
}

// The strings must be given in list order and with their newlines, because both count towards the
// identifier.
DWORD IdOf(std::vector<const char*> strings)
{
    CStringList list;
    for (const char* s : strings)
        list.AddTail(s);
    return CNewDoc::ComputeTitleBlockId(list);
}

} // namespace

// The top bit is set, the next 15 bits are the length and the low 16 the CRC. "abc" and its
// newline are 4 bytes, giving 0x8004 and A19E; an empty list has length 0 and the CRC's starting
// value FFFF.
TEST(NewDocIdTest, TitleBlockIdentifierIsLengthAndCrcOfTheTitles)
{
    struct Case {
        std::vector<const char*> strings;
        DWORD id;
    } cases[] = {
        {{"abc\n"}, 0x8004A19E},
        {{}, 0x8000FFFF},
        {{"ab", "c\n"}, 0x8004A19E}, // the strings count as one run of bytes
        {{"123456789"}, 0x800929B1},  // the CRC's check value
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(c.strings), c.id);
    // The length runs modulo 32768 and never reaches bit 31's place.
    const std::string big(32768 + 5, 'x');
    EXPECT_EQ(IdOf({big.c_str()}) & 0xFFFF0000, 0x80050000u);
}

// Follows two equal title lists from the capture through text file and index, then through a
// reload. The second list must add no records.
TEST_F(NewDocTest, TitleListsToIndexAndBackByteForByte)
{
    const LONG time = LONG(CTime(2026, 12, 20, 10, 30, 0).GetTime());
    // "short" has no number column and is skipped: it gives no record and does not count in the
    // identifier computed below.
    const std::string block = "/)$TITLE(" + Stamp(time) + "\r\n" + "    1 abc\r\n" + "short\r\n" +
                              "    2 二番目のお知らせ\r\n" + "    3 third\r\n";
    CNewDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // The same list twice, a marker of another kind in between.
    Import(doc, "stray\r\n" + block + "/)$MES(1)\r\nline\r\n" + block);

    const DWORD id = IdOf({"abc\n", "二番目のお知らせ\n", "third\n"});
    ASSERT_EQ(doc.GetRecordCount(), 3);
    const char* titles[] = {"abc", "二番目のお知らせ", "third"};
    std::string texts;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Title(doc, i), titles[i]);
        EXPECT_EQ(Identifier(doc, i), id);
        EXPECT_EQ(*doc.GetRecordFlags(0, i), 0x48);
        EXPECT_EQ(*doc.GetRecordTime(0, i), time);
        // The stored line has the list's date and four blanks, 12 bytes in place of the host's
        // number column, then the title. The 12 in the length calculation below is this prefix.
        const std::string text = std::string("26/12/20    ") + titles[i] + "\r\n";
        EXPECT_EQ(Text(doc, i), text);
        texts += text;
    }
    // The second list's texts stay in the file, referenced by no record.
    EXPECT_EQ(m_folder.Read("NEW/NEW.TXT"), Header() + texts + texts);
    EXPECT_TRUE(m_unread.Contains("NEW", "NEW"));

    // Version 2, position 0, view level 0, record size 80 and three records.
    Bytes index = W(2) + D(0) + W(0) + W(80) + D(3);
    // The first text begins right after the heading line, and each further offset adds the length
    // of the text before it.
    DWORD offset = DWORD(Header().size());
    for (int i = 0; i < 3; ++i) {
        Bytes title(62, 0);
        std::memcpy(title.data(), titles[i], std::strlen(titles[i]));
        const DWORD length = DWORD(12 + std::strlen(titles[i]) + 2);
        index += title + W(0x48) + D(length) + D(offset) + D(DWORD(time)) + D(id);
        offset += length;
    }
    EXPECT_EQ(FirstDifference(ReadFile("NEW/NEW.NIX"), index), "equal");
    CNewDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    ASSERT_TRUE(reopened.OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("NEW/NEW.NIX"), index), "equal");
}

// The last four bytes of a version 1 record are not taken as an identifier: the value stored there
// must load as 0 and be saved as 0. Position 7 is kept, while view level 3 becomes 0.
TEST_F(NewDocTest, VersionOneIndexLoadsWithoutIdentifiersAndSavesAsVersionTwo)
{
    Bytes title(62, 0);
    title[0] = 'x';
    const Bytes record = title + W(0x1048) + D(14) + D(0) + D(1000000) + D(0x8004A19E);
    WriteFile("NEW/NEW.NIX", W(1) + D(7) + W(3) + W(80) + D(1) + record);
    CNewDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    ASSERT_EQ(doc.GetRecordCount(), 1);
    EXPECT_EQ(Identifier(doc, 0), 0u);
    EXPECT_EQ(doc.m_nViewLevel, 0);
    ASSERT_TRUE(doc.OnSaveDocument(IndexPath().c_str()));
    const Bytes saved = title + W(0x1048) + D(14) + D(0) + D(1000000) + D(0);
    EXPECT_EQ(FirstDifference(ReadFile("NEW/NEW.NIX"), W(2) + D(7) + W(0) + W(80) + D(1) + saved), "equal");
}

// The fetched text finds its title record by title and identifier and takes its place: the count
// stays 1, time and text are the new ones, and the marks named by the kept flags remain.
TEST_F(NewDocTest, FetchedTextReplacesItsTitleRecordKeepingTheUsersMarks)
{
    struct Case {
        WORD kept;
        WORD flags; // the replaced record's, after it was selected and checked
    } cases[] = {{0x1004, 0x1004 | 0x49}, {0x1000, 0x1000 | 0x49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        g_wKeptRecordFlags = c.kept;
        std::filesystem::remove(m_folder.Path("NEW/NEW.NIX"));
        std::filesystem::remove(m_folder.Path("NEW/NEW.TXT"));
        const LONG time = LONG(CTime(2026, 12, 20, 10, 30, 0).GetTime());
        CNewDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        Import(doc, "/)$TITLE(" + Stamp(time) + "\r\n    1 abc\r\n");
        ASSERT_EQ(doc.GetRecordCount(), 1);
        *doc.GetRecordFlags(0, 0) |= 0x1004;
        // Six characters of number column, twelve in place of the date, then the title to be
        // matched. The stored text starts behind the number column.
        const std::string first = "    1 ------------abc\r\n";
        // The eight hex digits after the stamp are the identifier of the list holding just "abc",
        // the value checked in the identifier test.
        Import(doc, "/)$CONTENTS(" + Stamp(time + 7 * kDay) + "8004A19E\r\n" + first + "body\r\n");
        ASSERT_EQ(doc.GetRecordCount(), 1);
        EXPECT_EQ(*doc.GetRecordFlags(0, 0), c.flags);
        EXPECT_EQ(*doc.GetRecordTime(0, 0), time + 7 * kDay);
        EXPECT_EQ(Text(doc, 0), "------------abc\r\nbody\r\n");
        EXPECT_EQ(Identifier(doc, 0), 0x8004A19Eu);
    }
}

// Each case puts one title record in front of a text block. A count of 2 means the text was added
// on its own; 1 means that it replaced the title or was dropped.
TEST_F(NewDocTest, TextBlocksThatFindNoTitleRecordStandAlone)
{
    const LONG time = LONG(CTime(2026, 12, 20, 10, 30, 0).GetTime());
    const std::string text = "    1 ------------abc\r\n";
    struct Case {
        const char* name;
        std::string capture;
        int records;
    } cases[] = {
        {"within eight days", "/)$CONTENTS(" + Stamp(time + 8 * kDay) + "8004A19E\r\n" + text, 1},
        {"too old", "/)$CONTENTS(" + Stamp(time + 8 * kDay + 1) + "8004A19E\r\n" + text, 2},
        {"no identifier", "/)$CONTENTS(" + Stamp(time) + "\r\n" + text, 2},
        {"another identifier", "/)$CONTENTS(" + Stamp(time) + "8004a19fzz\r\n" + text, 2},
        {"first line too short", "/)$CONTENTS(" + Stamp(time) + "8004A19E\r\n    1 -----abc\r\nx\r\n", 1},
        {"twice", "/)$CONTENTS(" + Stamp(time) + "8004A19E\r\n" + text + "/)$CONTENTS(" + Stamp(time) +
                      "8004A19E\r\n" + text,
         1},
        {"ends at once", "/)$CONTENTS(" + Stamp(time) + "8004A19E\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.Path("NEW/NEW.NIX"));
        std::filesystem::remove(m_folder.Path("NEW/NEW.TXT"));
        CNewDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        Import(doc, "/)$TITLE(" + Stamp(time) + "\r\n    1 abc\r\n" + c.capture);
        EXPECT_EQ(doc.GetRecordCount(), c.records);
        // Looks at the last record, which is the added text where there are two. A block without
        // an identifier is stored with 0.
        EXPECT_EQ(Identifier(doc, c.records - 1), c.name == std::string("another identifier")
                                                       ? 0x8004A19Fu
                                                       : (c.name == std::string("no identifier") ? 0u : 0x8004A19Eu));
    }
}

// A text block the host left empty does not swallow the marker line after it.
TEST_F(NewDocTest, EmptyTextBlockLeavesTheNextBlock)
{
    const LONG time = LONG(CTime(2026, 12, 20, 10, 30, 0).GetTime());
    CNewDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // Were the second marker taken for the text's first line, the title list would be lost and no
    // "abc" record would appear.
    Import(doc, "/)$CONTENTS(" + Stamp(time) + "8004A19E\r\n/)$TITLE(" + Stamp(time) + "\r\n    1 abc\r\n");
    ASSERT_EQ(doc.GetRecordCount(), 1);
    EXPECT_EQ(Title(doc, 0), "abc");
    EXPECT_EQ(*doc.GetRecordFlags(0, 0), 0x48);
}

TEST_F(NewDocTest, LongTitlesCompareOnTheirFirst62BytesAndAreReservedWhole)
{
    const std::string head(62, 'T');
    // Reserving refuses items by their age, so this test needs a stamp close to the real present
    // instead of a fixed date.
    const LONG now = LONG(CTime::GetCurrentTime().GetTime());
    CReservingNewDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    Import(doc, "/)$TITLE(" + Stamp(now - kDay) + "\r\n    1 " + head + "-one\r\n    2 " + head + "-two\r\n");
    ASSERT_EQ(doc.GetRecordCount(), 1); // the second one counts as the first
    EXPECT_EQ(Title(doc, 0), head);

    *doc.GetRecordFlags(0, 0) |= CArticleDoc::kSelected;
    doc.OnCmdMsg(CNewDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc.opened, 1);
    // Covers both lines in full, including the one that gave no record, as the identifier belongs
    // to the whole list.
    const DWORD id = IdOf({(head + "-one\n").c_str(), (head + "-two\n").c_str()});
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(id));
    // The record holds just 62 bytes of the title, so the ending "-one" has to come from the
    // stored text.
    EXPECT_EQ(doc.titles, std::vector<std::string>{head + "-one"});
    EXPECT_EQ(doc.identifiers, std::vector<std::string>{hex});
}

// Of four selected items two are too old and one already has its text. Each reason is reported
// once, not once per item, and the remaining item still reaches the dialog.
TEST_F(NewDocTest, ReservingRefusesReadAndOldItemsOncePerCommand)
{
    const LONG now = LONG(CTime::GetCurrentTime().GetTime());
    const std::string text = "    1 ------------read\r\n";
    CReservingNewDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    Import(doc, "/)$TITLE(" + Stamp(now - 9 * kDay) + "\r\n    1 old1\r\n    2 old2\r\n" + "/)$CONTENTS(" +
                    Stamp(now - kDay) + "\r\n" + text + "/)$CONTENTS(" + Stamp(now - kDay) + "\r\n" + text +
                    "    2 ------------again\r\n" + "/)$TITLE(" + Stamp(now - kDay) + "\r\n    1 yesterday\r\n");
    ASSERT_EQ(doc.GetRecordCount(), 4); // the second text of "read" is dropped
    for (int i = 0; i < 4; ++i)
        *doc.GetRecordFlags(0, i) |= CArticleDoc::kSelected;

    m_boxes.OnMessage(IDS_10137, IDOK).OnMessage(IDS_10136, IDOK);
    doc.OnCmdMsg(CNewDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(doc.titles, std::vector<std::string>{"yesterday"});
    ASSERT_EQ(doc.identifiers.size(), 1u);
    EXPECT_EQ(doc.opened, 1);

    // Nothing left to reserve: the dialog opens all the same.
    *doc.GetRecordFlags(0, 3) &= WORD(~CArticleDoc::kSelected);
    doc.titles.clear();
    // The earlier rules have been used up, so the second command needs its own pair. Shown keeps
    // counting over both commands, hence 4 below.
    m_boxes.OnMessage(IDS_10137, IDOK).OnMessage(IDS_10136, IDOK);
    doc.OnCmdMsg(CNewDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(m_boxes.Shown().size(), 4u);
    EXPECT_TRUE(doc.titles.empty());
    EXPECT_EQ(doc.opened, 2);
}

// The second block has no identifier, so it stays apart from "abc" and gives one title-only entry
// and one with text to draw.
TEST_F(NewDocTest, TitleLinesShowEachTextsFirstLineAndTheTextIsCapped)
{
    const LONG time = LONG(CTime(2026, 12, 20, 10, 30, 0).GetTime());
    const std::string body(40000, 'b');
    CNewDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    Import(doc, "/)$TITLE(" + Stamp(time) + "\r\n    1 abc\r\n/)$CONTENTS(" + Stamp(time) +
                    "\r\n    1 ------------long\r\n" + body + "\r\n");
    ASSERT_EQ(doc.GetRecordCount(), 2);
    // The text itself is over 40000 bytes long; GetArticleText returns its first 30080.
    EXPECT_EQ(Text(doc, 1).size(), 30080u);
    EXPECT_EQ(Text(doc, 1).substr(0, 18), "------------long\r\n");
    *doc.GetRecordFlags(0, 1) |= CArticleDoc::kSelected;

    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(400, 100)));
    CBrush selection(RGB(0, 0, 128));
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&dc, 6, 12));
    // Five lines are asked for but two records exist, so no more than two lines may be drawn.
    doc.DrawTitleLines(&dc, &painter, POINT{2, 4}, SIZE{6, 12}, 0, 0, 5, 300, RGB(0, 0, 0), RGB(1, 1, 1),
                       RGB(255, 255, 255), &selection, 0);
    CRecordingDC* recording = GetRecording(dc.m_hDC);
    EXPECT_EQ(recording->OfKind(DrawKind::BitBlt).size(), 6u); // three mark cells a line
    const auto texts = recording->OfKind(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "26/12/20    abc");
    EXPECT_EQ(texts[0]->pt.x, 32);
    EXPECT_EQ(texts[0]->state.textColor, RGB(0, 0, 0));
    EXPECT_EQ(texts[1]->text, "------------long");
    EXPECT_EQ(texts[1]->state.textColor, RGB(255, 255, 255));
    const auto fills = recording->OfKind(DrawKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The first line starts at 4 and a line is 12 high, so a fill at 16 belongs to the second,
    // selected line.
    EXPECT_EQ(fills[0]->rect.top, 16);
    // Comes last because the recording is reached through this context.
    dc.DeleteDC();
}

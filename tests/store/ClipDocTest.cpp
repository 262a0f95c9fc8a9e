// A clipping-service holder's articles: a capture written through the output file is imported into
// CLIP\<file name>.TXT and the 14-byte index, saved and reopened byte for byte, and drawn as titles.
#include "store/ClipDoc.h"

#include "app/QuilvexApp.h"
#include "areas/ClipReadDlg.h"
#include "store/ClipList.h"

#include "browser/MarkPainter.h"
#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs a clipping document through its whole cycle on real files in a test folder. WriteCapture
// leaves CLIP0001.NE$, a CClipDoc opened on CLIP0001.CIX imports it, and the tests then compare
// the articles, the text file and the index. The capture must be closed before the import, and the
// document opened before it. SetUp hands the fixture's auto-delete and unread lists to m_lists,
// through which the document reaches them.
class ClipDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        // Capture, text file and index all lie below this folder, so a failure here ends the setup
        // at once.
        ASSERT_TRUE(m_folder.MakeFolder("CLIP"));
        m_rules.AddMissingDefaults();
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
    }

    std::string IndexPath() const { return m_folder.Path("CLIP/CLIP0001.CIX"); }
    std::string Header() const
    {
        // The constant's last character is replaced by CR LF, the line end found in the bytes on
        // disk.
        const std::string header = CArticleDoc::HeaderLineText;
        return header.substr(0, header.size() - 1) + "\r\n";
    }
    std::string Text(CClipDoc& doc, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, index).str();
    }
    // Writes the capture: lines starting "/)$" go out as marker lines, those starting "host:" as the
    // host's text after that prefix, the others as they are.
    void WriteCapture(const std::vector<std::string>& lines)
    {
        // WriteMarkerLine gets its line without a newline, while both WriteString branches append
        // one. The "host:" prefix is what lets a line beginning "/)$" go out as host text:
        // "host:/)$X" fails the first test and is written as "/)$X".
        COutputFile out;
        ASSERT_TRUE(out.Open("CLIP\\CLIP0001.NE$", TRUE));
        for (const std::string& line : lines) {
            if (line.rfind("/)$", 0) == 0)
                out.WriteMarkerLine(line.c_str());
            else if (line.rfind("host:", 0) == 0)
                out.WriteString((line.substr(5) + "\n").c_str());
            else
                out.WriteString((line + "\n").c_str());
        }
        // The import reads the same file, so it has to be closed first.
        out.Close();
    }
    std::vector<std::string> Texts(CClipDoc& doc)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < doc.GetRecordCount(); ++i)
            texts.push_back(Text(doc, i));
        return texts;
    }

    // m_lists holds pointers to the two lists above it. Members are destroyed in reverse order, so
    // it goes before what it points to.
    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

TEST_F(ClipDocTest, TheHoldersOwnAutoDeleteSettingComesBeforeItsKindsDefault)
{
    CClipDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // With no entry for CLIP0001 the answer is a default from AddMissingDefaults, recognisable by
    // its empty area.
    const CAutoDeleteData* byDefault = doc.OwnAutoDeleteSetting();
    ASSERT_NE(byDefault, nullptr);
    EXPECT_TRUE(byDefault->m_strArea.IsEmpty());
    auto* own = new CAutoDeleteData;
    own->m_strArea = "CLIP";
    own->m_strName = "CLIP0001";
    // Appending behind the defaults shows that the more specific entry wins whatever its place in
    // the list. The test does not delete the entry after handing it over.
    m_rules.AddTail(own);
    EXPECT_EQ(doc.OwnAutoDeleteSetting(), own);
}

TEST_F(ClipDocTest, CaptureToIndexAndBack)
{
    // The line before the first marker belongs to no article. Each title line loses its first six
    // characters, so "  2.  株価" is stored as "株価". The ANN marker ends the second article, and
    // "skipped" is not stored.
    WriteCapture({"情報数：2", "/)$CONTENTS(20261220103000", "  1.  円相場が続落", "本文一行目", "本文二行目",
                  "/)$CONTENTS(20261221080000", "  2.  株価", "/)$ANN(20261221090000", "skipped"});
    CClipDoc doc;
    // Nothing in this test has written an index yet, and opening must succeed all the same.
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();

    const std::string first = "円相場が続落\r\n本文一行目\r\n本文二行目\r\n";
    const std::string second = "株価\r\n";
    ASSERT_EQ(Texts(doc), (std::vector<std::string>{first, second}));
    EXPECT_EQ(m_folder.Read("CLIP/CLIP0001.TXT"), Header() + first + second);
    EXPECT_TRUE(m_unread.Contains("CLIP", "CLIP0001"));
    // A size of zero or less stands for an emptied or absent capture: the import has used it up.
    EXPECT_LE(m_folder.DiskSize("CLIP/CLIP0001.NE$"), 0);

    // Version 0, position, view level, then the 14-byte records.
    const DWORD times[] = {DWORD(CTime(2026, 12, 20, 10, 30, 0).GetTime()),
                           DWORD(CTime(2026, 12, 21, 8, 0, 0).GetTime())};
    // Offsets count from the start of the text file: the first article follows the header line,
    // the second follows the first article's bytes.
    const DWORD offsets[] = {DWORD(Header().size()), DWORD(Header().size() + first.size())};
    const DWORD lengths[] = {DWORD(first.size()), DWORD(second.size())};
    // The leading part is 2 + 4 + 2 + 2 + 4 = 14 bytes, ending in the record size and the record
    // count. Each record is 4 + 2 + 4 + 4 = 14 bytes: time, flags, offset and length.
    Bytes index = W(0) + D(0) + W(0) + W(14) + D(2);
    for (int i = 0; i < 2; ++i)
        index += D(times[i]) + W(0x49) + D(offsets[i]) + D(lengths[i]);
    EXPECT_EQ(FirstDifference(ReadFile("CLIP/CLIP0001.CIX"), index), "equal");

    // A stored view level is not taken back; the index writes back the same.
    Bytes leveled = index;
    // Byte 6 is the low byte of the view level, after the 2-byte version and the 4-byte position.
    leveled[6] = 2;
    WriteFile("CLIP/CLIP0001.CIX", leveled);
    CClipDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(reopened.m_nViewLevel, 0);
    EXPECT_EQ(Text(reopened, 0), first);
    // Saving compares against the untouched index, so the level 2 put into the file has to be gone
    // again.
    reopened.OnSaveDocument(IndexPath().c_str());
    EXPECT_EQ(FirstDifference(ReadFile("CLIP/CLIP0001.CIX"), index), "equal");

    // Title lines: the marks in five cells, then the first stored line.
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(400, 100)));
    CBrush selection(RGB(0, 0, 128));
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&dc, 6, 12));
    // Only the second article is selected, which is why its title is expected in white, the last
    // of the three colours passed below.
    doc.SelectRange(nullptr, 0, 1, 1);
    doc.DrawTitleLines(&dc, &painter, POINT{2, 4}, SIZE{6, 12}, 0, 0, 5, 300, RGB(0, 0, 0), RGB(1, 1, 1),
                       RGB(255, 255, 255), &selection, 40);
    const auto texts = GetRecording(dc.m_hDC)->OfKind(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "円相場が続落");
    // The left edge 2 plus five mark cells of width 6 gives 32. The 40 passed as the last argument
    // does not move the title.
    EXPECT_EQ(texts[0]->pt.x, 32); // no horizontal scroll
    EXPECT_EQ(texts[1]->text, "株価");
    EXPECT_EQ(texts[1]->state.textColor, RGB(255, 255, 255));
    dc.DeleteDC();
}

TEST_F(ClipDocTest, MarkerEdgeCases)
{
    // Each case lists a capture and the articles it must give. Dropping six characters from the
    // title line explains the odd texts: "/)$CONTENTS(" used as a title leaves "TENTS(", "123456t"
    // leaves "t", and "ab" leaves an empty title line that is still stored.
    struct Case {
        const char* what;
        std::vector<std::string> capture;
        std::vector<std::string> texts;
    } cases[] = {
        // The second marker is the first article's title line and starts nothing.
        {"two markers in a row", {"/)$CONTENTS(20261220103000", "/)$CONTENTS(20261221080000"},
         {"TENTS(20261221080000\r\n"}},
        {"capture ends after a marker", {"/)$CONTENTS(20261220103000"}, {}},
        {"a marker line of another kind ends the body and is skipped",
         {"/)$CONTENTS(20261220103000", "123456t", "a", "/)$OTHER(", "b"},
         {"t\r\na\r\n"}},
        // A host line that looks like a marker is text.
        {"host line like a marker",
         {"/)$CONTENTS(20261220103000", "123456t", "host:/)$CONTENTS(20261221080000", "x"},
         {"t\r\n/)$CONTENTS(20261221080000\r\nx\r\n"}},
        {"short title line", {"/)$CONTENTS(20261220103000", "ab"}, {"\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The import adds to what is stored, so the previous case's index and text must go first.
        // For the first case there is nothing to remove, which remove() reports by returning
        // false.
        std::filesystem::remove(IndexPath());
        std::filesystem::remove(m_folder.Path("CLIP/CLIP0001.TXT"));
        WriteCapture(c.capture);
        CClipDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        doc.ImportCaptureFile();
        EXPECT_EQ(Texts(doc), c.texts);
    }
}

TEST_F(ClipDocTest, TheSameCaptureTwiceStoresEveryArticleTwice)
{
    const std::vector<std::string> capture = {"/)$CONTENTS(20261220103000", "123456t", "a"};
    CClipDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    WriteCapture(capture);
    doc.ImportCaptureFile();
    // The first import used the capture up, so it is written anew. Articles are not compared with
    // those already stored, so equal ones pile up.
    WriteCapture(capture);
    doc.ImportCaptureFile();
    EXPECT_EQ(Texts(doc), (std::vector<std::string>{"t\r\na\r\n", "t\r\na\r\n"}));
    // Compacting must keep both copies, since each has its own index record.
    doc.CompactTextFile(FALSE);
    EXPECT_EQ(Texts(doc), (std::vector<std::string>{"t\r\na\r\n", "t\r\na\r\n"}));
}

// Stands in for the user at the read dialog. Reserve makes the reservation command callable from a
// test, and the override notes the dialog's preset fields and cancels, so no window opens. An
// empty shown means that the dialog was never asked for.
class CPresetClipDoc : public CClipDoc {
public:
    std::vector<std::string> shown;
    void Reserve() { OnDownloadReservation(); }

protected:
    INT_PTR RunReadDialog(CClipReadDlg& dialog) override
    {
        // The values are copied out as strings because the dialog is only lent for this call.
        shown = {dialog.m_strUserID.str(), dialog.m_strHolderName.str(), dialog.m_strFileName.str()};
        return IDCANCEL;
    }
};

// The download reservation opens dialog 234 for the document's holder; a document whose holder is
// not in the list opens nothing.
TEST_F(ClipDocTest, DownloadReservationPresetsTheHolder)
{
    m_app.m_pClipList = std::make_unique<CClipList>();
    auto* holder = new CClipData("QVX00001", "経済");
    // The holder is matched to the document by this name, which equals the index file's name
    // without its extension.
    holder->m_strFileName = "CLIP0001";
    m_app.m_pClipList->AddTail(holder);
    CPresetClipDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.Reserve();
    EXPECT_EQ(doc.shown, (std::vector<std::string>{"QVX00001", "経済", "CLIP0001"}));
    CPresetClipDoc other;
    // No holder has the file name CLIP0002, so opening succeeds but the reservation must stop
    // before the dialog.
    ASSERT_TRUE(other.OnOpenDocument(m_folder.Path("CLIP/CLIP0002.CIX").c_str()));
    other.Reserve();
    EXPECT_TRUE(other.shown.empty());
}

} // namespace

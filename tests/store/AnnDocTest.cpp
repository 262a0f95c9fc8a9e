// The announcement document end to end: a capture written through the output file is imported
// into ANN.TXT and the index, saved and reopened byte for byte, drawn as title lines and exported.
#include "store/AnnDoc.h"

#include "browser/MarkPainter.h"
#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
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

class AnnDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        m_rules.AddMissingDefaults();
        m_rules.FindArea("FORUMX", "ANN")->m_nTextMark = 1;
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
    }

    std::string IndexPath() const { return m_folder.Path("FORUMX/ANN.AIX"); }
    std::string Header() const
    {
        const std::string header = CArticleDoc::HeaderLineText;
        return header.substr(0, header.size() - 1) + "\r\n";
    }
    std::string Text(CAnnDoc& doc, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, index).str();
    }

    // A stray line, a block of three lines, one of five with a host line that looks like a marker,
    // an empty block, and a block of another area that is passed over.
    void WriteCapture()
    {
        COutputFile out;
        ASSERT_TRUE(out.Open("FORUMX\\ANN.NE$", TRUE));
        out.WriteString("stray line\n");
        out.WriteMarkerLine("/)$ANN(20261220103000");
        out.WriteString("981220 お知らせ一覧\nline 2\nline 3\n");
        out.WriteMarkerLine("/)$ANN(20261221080000");
        out.WriteString("981221 second\n/)$ANN(19990101000000\nc\nd\ne\n");
        out.WriteMarkerLine("/)$ANN(20261221090000");
        out.WriteMarkerLine("/)$BUL(1,2)");
        out.WriteString("not an announcement\n");
        out.Close();
    }

    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

TEST_F(AnnDocTest, CaptureToIndexToExport)
{
    WriteCapture();
    CAnnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();

    // Import: the marker lines stay out of the text file, the forged one is text.
    const std::string first = "981220 お知らせ一覧\r\nline 2\r\nline 3\r\n";
    const std::string second = "981221 second\r\n/)$ANN(19990101000000\r\nc\r\nd\r\ne\r\n";
    ASSERT_EQ(doc.GetRecordCount(), 3);
    EXPECT_EQ(Text(doc, 0), first);
    EXPECT_EQ(Text(doc, 1), second);
    EXPECT_EQ(Text(doc, 2), "");
    EXPECT_EQ(m_folder.Read("FORUMX/ANN.TXT"), Header() + first + second);
    const LONG times[] = {LONG(CTime(2026, 12, 20, 10, 30, 0).GetTime()),
                          LONG(CTime(2026, 12, 21, 8, 0, 0).GetTime()),
                          LONG(CTime(2026, 12, 21, 9, 0, 0).GetTime())};
    const WORD lengths[] = {WORD(first.size()), WORD(second.size()), 0};
    DWORD offset = DWORD(Header().size());
    for (int i = 0; i < 3; ++i) {
        const AIdxRecord* record = doc.GetTable().GetRecord(i);
        EXPECT_EQ(record->lTime, times[i]);
        EXPECT_EQ(record->wFlags, 0x69); // text present, new, unread, marked by the $ANN$ default
        EXPECT_EQ(DWORD(record->dwTextOffset), offset);
        EXPECT_EQ(record->wTextLength, lengths[i]);
        offset += lengths[i];
    }
    EXPECT_TRUE(m_unread.Contains("FORUMX", "ANN"));
    EXPECT_LE(m_folder.DiskSize("FORUMX/ANN.NE$"), 0);

    // The index, saved at once: version, position, level, then the 12-byte records.
    Bytes index = W(1) + D(0) + W(0) + W(12) + D(3);
    for (int i = 0; i < 3; ++i)
        index += D(DWORD(times[i])) + W(0x69) + D(doc.GetTable().GetRecord(i)->dwTextOffset) + W(lengths[i]);
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/ANN.AIX"), index), "equal");
    CAnnDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(reopened.m_nViewLevel, 0);
    EXPECT_EQ(Text(reopened, 1), second);
    reopened.OnSaveDocument(IndexPath().c_str());
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/ANN.AIX"), index), "equal");

    // Title lines: the marks, then the first line from its seventh character on.
    doc.SelectRange(nullptr, 0, 1, 1);
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(400, 100)));
    CBrush selection(RGB(0, 0, 128));
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&dc, 6, 12));
    doc.DrawTitleLines(&dc, &painter, POINT{2, 4}, SIZE{6, 12}, 0, 0, 5, 300, RGB(0, 0, 0), RGB(1, 1, 1),
                       RGB(255, 255, 255), &selection, 0);
    CRecordingDC* recording = GetRecording(dc.m_hDC);
    // Three cells a line, inside the line's mark area of five characters.
    const auto cells = recording->OfKind(DrawKind::BitBlt);
    ASSERT_EQ(cells.size(), 9u);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int top = 4 + int(i / 3) * 12;
        EXPECT_GE(cells[i]->rect.left, 2);
        EXPECT_LE(cells[i]->rect.right, 32);
        EXPECT_GE(cells[i]->rect.top, top);
        EXPECT_LE(cells[i]->rect.bottom, top + 12);
    }
    const auto texts = recording->OfKind(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 2u); // the empty record has no title
    EXPECT_EQ(texts[0]->text, " お知らせ一覧");
    EXPECT_EQ(texts[0]->pt.x, 32);
    EXPECT_EQ(texts[1]->text, " second");
    EXPECT_EQ(texts[1]->state.textColor, RGB(255, 255, 255));
    const auto fills = recording->OfKind(DrawKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->rect.top, 16);
    EXPECT_EQ(fills[0]->rect.right, 302);
    dc.DeleteDC();

    // Export of the selected records: appended over a final ^Z, then overwritten.
    doc.SelectRange(nullptr, 0, 0, 0);
    const std::string target = m_folder.Path("out.txt");
    m_folder.Write("out.txt", "earlier\r\n\x1A");
    CCommonDialogResponder files;
    CDialogResponder dialogs;
    files.ChooseFile(CommonDialogKind::FileSave, "テキストファイルへの出力", target.c_str(),
                     CCommonDialogResponder::Repeat::Always);
    dialogs.OnHelpId(258, [](HWND dialog) { Click(dialog, 796); });
    doc.ExportSelected(0, FALSE);
    EXPECT_EQ(m_folder.Read("out.txt"), "earlier\r\n" + first + second);
    dialogs.OnHelpId(258, [](HWND dialog) { Click(dialog, 797); });
    doc.ExportSelected(0, TRUE);
    EXPECT_EQ(m_folder.Read("out.txt"), " \b\r\n" + first + " \b\r\n" + second + " \b\r\n");
    // Appending with separators to a file that ends with one adds none at the join.
    dialogs.OnHelpId(258, [](HWND dialog) { Click(dialog, 796); });
    doc.DeselectRange(nullptr, 0, 0, 0);
    doc.ExportSelected(0, TRUE);
    EXPECT_EQ(m_folder.Read("out.txt"),
              " \b\r\n" + first + " \b\r\n" + second + " \b\r\n" + second + " \b\r\n");
    EXPECT_EQ(dialogs.UnusedRules(), 0);
}

TEST_F(AnnDocTest, ExportRefusesTheOwnTextFile)
{
    WriteCapture();
    CAnnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    doc.SelectRange(nullptr, 0, 0, 2);
    const std::string before = m_folder.Read("FORUMX/ANN.TXT");
    CCommonDialogResponder files;
    files.ChooseFile(CommonDialogKind::FileSave, "", m_folder.Path("FORUMX/ann.TXT").c_str());
    m_boxes.OnMessage(IDS_10336, IDOK);
    doc.ExportSelected(0, FALSE);
    EXPECT_EQ(m_folder.Read("FORUMX/ANN.TXT"), before);
}

TEST_F(AnnDocTest, BlockBeyondTheLengthFieldIsSplitAtLineEnds)
{
    COutputFile out;
    ASSERT_TRUE(out.Open("FORUMX\\ANN.NE$", TRUE));
    out.WriteMarkerLine("/)$ANN(20261220103000");
    const std::string line(58, 'x');
    std::string whole;
    for (int i = 0; i < 2000; ++i) {
        out.WriteString((line + "\n").c_str());
        whole += line + "\r\n";
    }
    out.WriteMarkerLine("/)$ANN(20261221103000");
    out.WriteString("after\n");
    out.Close();

    CAnnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 3);
    const AIdxRecord* a = doc.GetTable().GetRecord(0);
    const AIdxRecord* b = doc.GetTable().GetRecord(1);
    EXPECT_EQ(a->wTextLength, 65535 / 60 * 60);
    EXPECT_EQ(DWORD(b->dwTextOffset), DWORD(a->dwTextOffset + a->wTextLength));
    EXPECT_EQ(a->lTime, b->lTime);
    EXPECT_EQ(Text(doc, 0) + Text(doc, 1), whole);
    EXPECT_EQ(Text(doc, 2), "after\r\n");
    // Compaction keeps every byte of it.
    doc.CompactTextFile(FALSE);
    EXPECT_EQ(Text(doc, 0) + Text(doc, 1), whole);
}

TEST_F(AnnDocTest, CaptureThatCannotBeOpenedStaysUntouched)
{
    WriteCapture();
    const std::string capture = m_folder.Read("FORUMX/ANN.NE$");
    CAnnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // The text file is held open by another reader of the same path.
    m_boxes.OnMessage(IDS_10018, IDOK);
    CTextFile holder;
    ASSERT_TRUE(holder.Open(m_folder.Path("FORUMX/ANN.NE$").c_str(), CFile::modeRead | CFile::typeText));
    EXPECT_FALSE(doc.ReadContents(m_folder.Path("FORUMX/ANN.NE$").c_str(), 0));
    holder.Close();
    EXPECT_EQ(doc.GetRecordCount(), 0);
    EXPECT_EQ(m_folder.Read("FORUMX/ANN.NE$"), capture);
}

TEST_F(AnnDocTest, AnIndexOfRecordsWithoutBytesIsADamagedIndex)
{
    // Version 1, position 0, view 0, then a table of records of no bytes that claims 0x7FFFFFFF.
    const std::string index("\x01\x00"
                            "\x00\x00\x00\x00"
                            "\x00\x00"
                            "\x00\x00"
                            "\xFF\xFF\xFF\x7F",
                            14);
    m_folder.Write("FORUMX/ANN.AIX", index);
    m_boxes.OnMessage(AFX_IDP_FAILED_TO_OPEN_DOC, IDOK);
    CAnnDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(doc.GetRecordCount(), 0);
    EXPECT_EQ(m_folder.Read("FORUMX/ANN.AIX"), index);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace

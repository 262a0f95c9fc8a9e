// The title window on screen: an announcement area with Japanese titles and a selected row over
// its text, a threaded document in tree order with its indented lines and connectors, and a MIME
// mail in the text pane with the attachment bar under it, grabbed to PNGs for the eye. This file is UTF-8;
// the windows' texts are CP932.
#include "browser/MarkPainter.h"
#include "platform/base/CFile.h"
#include "platform/base/CTime.h"
#include "platform/base/CodePage.h"
#include "platform/win/CDC.h"
#include "store/AnnDoc.h"
#include "store/OutputFile.h"
#include "tests/browser/TitleWindowScreenshotFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A threaded room in memory: titles, depths, flags and a tree order.
class CShotTreeDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CShotTreeDoc)
public:
    struct Line {
        WORD flags;
        WORD depth;
        std::string title; // CP932
    };
    // The level is set after the base call, so whatever the base class left there does not
    // survive. The tree-order test counts on a fresh window starting outside order 1, because a
    // single toggle must land in it.
    BOOL OnNewDocument() override
    {
        const BOOL made = CArticleDoc::OnNewDocument();
        m_nViewLevel = 0;
        return made;
    }
    void GetAreaFolder(CString& folder) override { folder = "FGAME"; }
    void GetBaseName(CString& name) override { name = "ROOM03"; }
    int GetRecordCount() override { return int(m_lines.size()); }
    // The pointer goes straight into m_lines, so a flag written through it changes the record
    // itself. It is valid only until m_lines is assigned again.
    WORD* GetRecordFlags(int order, int index) override { return &At(order, index).flags; }
    LONG* GetRecordTime(int, int) override { return &m_time; }
    void GetTextExtent(int, int, DWORD& offset, DWORD& length) override { offset = length = 0; }
    // The index counts in the order opposite to targetOrder. With the tree {0, 2, 3, 1, 4, 5},
    // position 3 converts to record 1 for order 0, and record 1 is searched for and found at
    // position 3 for order 1. A record missing from the tree gives 0.
    int ConvertIndex(int targetOrder, int index) override
    {
        if (targetOrder == 0)
            return m_tree[size_t(index)];
        for (size_t i = 0; i < m_tree.size(); ++i)
            if (m_tree[i] == index)
                return int(i);
        return 0;
    }
    void RemoveRecord(int) override {}
    BOOL HasThreadView() override { return TRUE; }
    // Depth counts only in tree order; in number order a reply stands at the left edge like any
    // other line.
    WORD GetThreadDepth(int order, int index) override { return order == 1 ? At(order, index).depth : 0; }
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                        CBrush* pSelectionBrush, int hScroll) override
    {
        for (int n = 0; n < count; ++n) {
            Line& line = At(order, first + n);
            const int y = origin.y + n * cell.cy;
            const BOOL selected = (line.flags & kSelected) != 0;
            if (selected) {
                const RECT band{origin.x, y, origin.x + width, y + cell.cy};
                // The band is filled before the marks and the title are drawn, otherwise it would
                // cover them.
                pDC->FillRect(&band, pSelectionBrush);
            }
            pDC->SetTextColor(selected ? selectedTextColor : textColor);
            const int depth = order == 1 ? line.depth : 0;
            // Each depth step is three cells and hScroll shifts left by whole cells. At depth 2
            // with hScroll 0 the line starts 6 cells in, and its connector drops at cell 4 from
            // the top of the row to the middle, then runs right to cell 6.
            const int x = origin.x + (depth * 3 - hScroll) * cell.cx;
            if (depth > 0) {
                pDC->MoveTo(x - 2 * cell.cx, y);
                pDC->LineTo(x - 2 * cell.cx, y + cell.cy / 2);
                pDC->LineTo(x, y + cell.cy / 2);
            }
            const CTime time(m_time);
            // The marks get the first five cells at the indented position, and the title starts
            // right after them, so both move together with depth and scrolling.
            pPainter->DrawMarks(pDC, this, x, y, 5 * cell.cx, cell.cy, line.flags, &time, 0);
            pDC->TextOut(x + 5 * cell.cx, y, line.title.c_str());
        }
    }
    // Fills the caller's string and returns that same string. The title doubles as the article's
    // text, so the text pane has something to show for the current line.
    CString& GetArticleText(CString& text, CView*, int order, int index) override
    {
        text = (At(order, index).title + "\r\n").c_str();
        return text;
    }
    int GetTextExtents(CBigDWordArray*, CBigDWordArray*) override { return 0; }
    DWORD GetCompactedTextSize() override { return 0; }
    void SetTextOffsets(CBigDWordArray*) override {}

    std::vector<Line> m_lines;
    // m_tree[position] is an index into m_lines. It must hold each record once and be set along
    // with m_lines, because At looks rows up without a range check.
    std::vector<int> m_tree;

private:
    Line& At(int order, int index) { return m_lines[size_t(order == 1 ? m_tree[size_t(index)] : index)]; }
    // One fixed time shared by all the lines, so what is passed to the painter does not depend on
    // the clock.
    LONG m_time = 1780000000;
};

IMPLEMENT_DYNCREATE(CShotTreeDoc, CArticleDoc)

class TitleWindowScreenshotTest : public TitleWindowScreenshotFixture {
protected:
    // Both document types are registered before the main frame appears. The tree template is kept
    // because its tests open new documents from it directly, while the announcement test opens its
    // window from an index on disk.
    void SetUp() override
    {
        TitleWindowScreenshotFixture::SetUp();
        AddTitleTemplate(IDS_10041, RUNTIME_CLASS(CAnnDoc));
        m_treeTemplate = AddTitleTemplate(29131, RUNTIME_CLASS(CShotTreeDoc));
        ShowMainFrame(860);
    }

    CMultiDocTemplate* m_treeTemplate = nullptr;
};

TEST_F(TitleWindowScreenshotTest, AnAnnouncementAreaWithASelectedRow)
{
    ASSERT_TRUE(m_folder.MakeFolder("FORUMA"));
    const char* titles[] = {"お知らせ一覧の更新について", "年末年始のアクセスポイント保守のお知らせ",
                            "ﾌｫｰﾗﾑ会議室の再編成", "新しいライブラリを開設しました",
                            "ＳＹＳＯＰからのごあいさつ"};
    {
        // The area is built on disk first. The capture file is closed before the import reads it,
        // and the document that imports it goes out of scope before the window opens the saved
        // index.
        COutputFile out;
        ASSERT_TRUE(out.Open("FORUMA\\ANN.NE$", FALSE));
        for (const char* title : titles) {
            out.WriteMarkerLine("/)$ANN(20261220103000");
            // The literals are UTF-8, so the whole entry is converted to CP932 here, before it is
            // written. The first line carries the date and title, the second the body.
            const std::string text = Utf8ToCp932(std::string("981220 ") + title + "\n本文：" + title +
                                                 "の詳細は会議室をご覧ください。\n");
            out.WriteString(text.c_str());
        }
        out.Close();
        CAnnDoc doc;
        const std::string path = m_folder.Path("FORUMA/ANN.AIX");
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.ImportCaptureFile();
        *doc.GetRecordFlags(0, 3) |= CArticleDoc::kChecked;
        *doc.GetRecordFlags(0, 4) &= WORD(~CArticleDoc::kTextPresent);
        // The flags were changed through pointers into the document, so this save is what carries
        // them to the window: the fourth title is checked and the fifth no longer counts as having
        // text.
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    CDocument* doc = OpenAreaIndex("FORUMA", "ANN");
    ASSERT_NE(doc, nullptr);
    CTitleFrame* frame = Frame(doc);
    ASSERT_NE(frame, nullptr);
    // Rows count from 0, so this moves to the second title.
    frame->GetTitlePane()->MoveTo(1, FALSE);
    Shoot(frame, "quilvex-title-window-announcements.png");
}

TEST_F(TitleWindowScreenshotTest, AThreadedRoomInTreeOrder)
{
    // A null path makes a new untitled document, so OnNewDocument runs and no file is needed. The
    // cast holds because this template was registered with CShotTreeDoc.
    auto* doc = static_cast<CShotTreeDoc*>(m_treeTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    const WORD text = CArticleDoc::kTextPresent;
    const WORD unread = text | CArticleDoc::kUnread;
    // The records stand in number order and vary in flags, so the picture shows read, unread and
    // checked lines, and a last one that has a title but no text.
    doc->m_lines = {
        {text, 0, Utf8ToCp932("#0101 山田 太郎    オフライン閲覧について")},
        {unread, 0, Utf8ToCp932("#0102 佐藤 花子    巡回の設定を教えてください")},
        {text, 1, Utf8ToCp932("#0103 鈴木 一郎    RE:オフライン閲覧について")},
        {unread | CArticleDoc::kChecked, 2, Utf8ToCp932("#0104 山田 太郎    RE^2:オフライン閲覧について")},
        {text, 1, Utf8ToCp932("#0105 高橋 次郎    RE:巡回の設定を教えてください")},
        {CArticleDoc::kUnread, 0, Utf8ToCp932("#0106 田中 三郎    ﾀｲﾄﾙだけの発言")},
    };
    // Reads from the top as #0101, #0103, #0104, #0102, #0105, #0106, with depths 0, 1, 2, 0, 1,
    // 0, so each reply follows its parent.
    doc->m_tree = {0, 2, 3, 1, 4, 5};
    // The window opened on an empty document. The views are told only after both lines and tree
    // are in place, since a repaint looks rows up in both.
    doc->UpdateAllViews(nullptr);
    CTitleFrame* frame = Frame(doc);
    ASSERT_NE(frame, nullptr);
    doc->SetTitle(Utf8ToCp932("FGAME 会議室#3").c_str());
    // The horizontal bar follows the current line for the width the window has then.
    frame->MDIMaximize();
    m_screen.PumpSettled();
    CTitleView* view = frame->GetTitlePane();
    view->ToggleTreeOrder();
    ASSERT_EQ(view->GetOrder(), 1);
    // In tree order, position 2 is record 3, #0104, the most deeply indented line.
    view->MoveTo(2, FALSE);
    Shoot(frame, "quilvex-title-window-tree.png");
}

TEST_F(TitleWindowScreenshotTest, AMimeMailWithItsAttachmentBar)
{
    auto* doc = static_cast<CShotTreeDoc*>(m_treeTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    doc->m_lines = {
        {CArticleDoc::kTextPresent, 0, Utf8ToCp932("ABC12345 山田 太郎    見積書をお送りします")}};
    doc->m_tree = {0};
    doc->UpdateAllViews(nullptr);
    doc->SetTitle(Utf8ToCp932("メール QVX00001").c_str());
    CTitleFrame* frame = Frame(doc);
    ASSERT_NE(frame, nullptr);
    std::string mail;
    // A multipart mail with a text part and two base64 attachments, ended by the closing boundary.
    // The empty strings matter: they separate each set of headers from its body.
    for (const char* line : {"見積書をお送りします",
                             "    差出人：ABC12345 山田 太郎",
                             "    題名：見積書をお送りします",
                             "",
                             "MIME-Version: 1.0",
                             "Content-Type: multipart/mixed; boundary=\"b\"",
                             "",
                             "--b",
                             "Content-Type: text/plain; charset=ISO-2022-JP",
                             "",
                             "お世話になっております。ご依頼の見積書と地図を添付いたします。",
                             "ご査収ください。",
                             "--b",
                             "Content-Type: application/octet-stream; name=\"mitsumori.xls\"",
                             "Content-Transfer-Encoding: base64",
                             "",
                             "aGVsbG8gd29ybGQ=",
                             "--b",
                             "Content-Type: image/gif; name=\"chizu.gif\"",
                             "Content-Transfer-Encoding: base64",
                             "",
                             "R0lGODlh",
                             "--b--"})
        mail += Utf8ToCp932(line) + "\r\n";
    m_folder.Write("MAIL.TXT", mail);
    CFile file;
    // Binary mode keeps the CR LF pairs as they are, so positions in the file agree with
    // mail.size(), which counts the bytes after conversion to CP932. The file stays open until the
    // picture has been taken.
    ASSERT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
    frame->MDIMaximize();
    m_screen.PumpSettled();
    frame->GetTextPane()->SetMailMessage(&file, 0, DWORD(mail.size()));
    // Stops the test if no attachment bar came up, instead of saving a picture without one.
    ASSERT_TRUE(frame->GetAttachmentBar().IsWindowVisible());
    Shoot(frame, "quilvex-title-window-mail.png");
}

} // namespace

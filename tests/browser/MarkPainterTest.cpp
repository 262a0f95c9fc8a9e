// The mark cells of the title lines: the strip per font size, the image per browse mode and record
// flags as the recording context receives them, the cells' placement and the click test.
#include "browser/MarkPainter.h"

#include "app/QuilvexApp.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include "platform/win/RecordingDC.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Runs CMarkPainter against a recording device context and reads the copied cells back as image
// numbers and rectangles. The fixture fills the application's done list, found list and view
// modes, because DrawMarks receives only the document, the area, the flags and the time. Draw
// turns the new bit copies of one call into cells, and Images keeps just their image numbers.
// Apart from the test of a painter without Init, a test calls Init first, since the line height
// given there fixes the cell size.
constexpr std::int64_t kDoneTime = 1'000'000;

// An area document whose names need no path.
class CNamedAreaDoc : public CArticleDoc {
public:
    // The documents are members of the fixture, so they must not delete themselves as an MFC
    // document otherwise may when its last frame closes.
    CNamedAreaDoc(const char* area, const char* name) : m_area(area), m_name(name) { m_bAutoDelete = FALSE; }
    // Folder and base name together are what can match an entry of the found list. FORUMA with
    // ROOM01 is in it and FORUMA with ROOM02 is not, so the two test documents differ only in the
    // name.
    void GetAreaFolder(CString& folder) override { folder = m_area; }
    void GetBaseName(CString& name) override { name = m_name; }

    // No records: the painter asks for the names only.
    int GetRecordCount() override { return 0; }
    // Null does no harm here, because Draw hands the flags and the time to the painter itself.
    WORD* GetRecordFlags(int, int) override { return nullptr; }
    LONG* GetRecordTime(int, int) override { return nullptr; }
    void GetTextExtent(int, int, DWORD& offset, DWORD& length) override { offset = length = 0; }
    int ConvertIndex(int, int index) override { return index; }
    void RemoveRecord(int) override {}
    void DrawTitleLines(CDC*, CMarkPainter*, POINT, SIZE, int, int, int, int, COLORREF, COLORREF, COLORREF,
                        CBrush*, int) override
    {
    }
    CString& GetArticleText(CString& text, CView*, int, int) override { return text; }
    int GetTextExtents(CBigDWordArray*, CBigDWordArray*) override { return 0; }
    DWORD GetCompactedTextSize() override { return 0; }
    void SetTextOffsets(CBigDWordArray*) override {}

private:
    CString m_area, m_name;
};

// One copied cell: where it lands in the device context, and its index in the strip counted in
// cell widths from the left.
struct Blit {
    RECT dest;
    int image;
};

class MarkPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        // A fixed list time lets the cases place an article one second before it, exactly on it
        // and one second after it.
        m_app.m_pDoneList->m_ListTime = CTime(kDoneTime);
        m_app.m_pFoundList = std::make_unique<CFoundList>();
        m_app.m_pFoundList->AddUnique("FORUMA", "ROOM01");
        ASSERT_TRUE(m_dc.Attach(CreateRecordingDC(400, 100)));
    }
    // Detaching first leaves m_dc without a handle, so its destructor has nothing left to delete a
    // second time.
    void TearDown() override { ::DeleteDC(m_dc.Detach()); }

    // Slot 1 chooses the image of the first cell and slot 2 that of the second. The third cell
    // follows the flags and the extra value alone.
    void SetModes(int first, int second)
    {
        m_app.ViewMode[0] = 3; // the mode in effect shows in no cell
        m_app.ViewMode[1] = first;
        m_app.ViewMode[2] = second;
    }

    // The cells one DrawMarks call copies, in drawing order.
    std::vector<Blit> Draw(CMarkPainter& painter, CArticleDoc* doc, int x, int y, int width, int height,
                           WORD flags, std::int64_t time, DWORD extra)
    {
        const CTime stamp(time);
        CRecordingDC* recording = GetRecording(m_dc.m_hDC);
        // The recording keeps the copies of earlier calls, so the count taken before drawing marks
        // where this call's cells begin.
        const size_t before = recording->OfKind(DrawKind::BitBlt).size();
        painter.DrawMarks(&m_dc, doc, x, y, width, height, flags, &stamp, extra);
        const auto blits = recording->OfKind(DrawKind::BitBlt);
        std::vector<Blit> cells;
        for (size_t i = before; i < blits.size(); ++i) {
            const DrawRecord& blit = *blits[i];
            // These checks make the division below exact: the source is one cell wide, starts on a
            // cell boundary and lies in the strip's single row. With medium cells of 12, a source
            // left of 24 is image 2.
            EXPECT_EQ(blit.rop, DWORD(SRCCOPY));
            EXPECT_EQ(blit.source.top, 0);
            EXPECT_EQ(blit.source.right - blit.source.left, painter.GetCellWidth());
            EXPECT_EQ(blit.source.left % painter.GetCellWidth(), 0);
            cells.push_back({blit.rect, blit.source.left / painter.GetCellWidth()});
        }
        return cells;
    }

    std::vector<int> Images(CMarkPainter& painter, CArticleDoc* doc, WORD flags, std::int64_t time,
                            DWORD extra)
    {
        // The area of 60 x 16 has no bearing on the result, since the images do not depend on the
        // placement.
        std::vector<int> images;
        for (const Blit& cell : Draw(painter, doc, 0, 0, 60, 16, flags, time, extra))
            images.push_back(cell.image);
        return images;
    }

    CQuilvexApp m_app;
    CDC m_dc;
    CNamedAreaDoc m_foundArea{"FORUMA", "ROOM01"};
    CNamedAreaDoc m_otherArea{"FORUMA", "ROOM02"};
};

TEST_F(MarkPainterTest, TheLineHeightChoosesTheStrip)
{
    struct Case {
        int lineHeight;
        UINT strip;
        int cellWidth, cellHeight;
    };
    // The heights sit on both sides of each limit: up to 15 takes the small strip, 16 to 23 the
    // medium one, and 24 the large one.
    const Case cases[] = {{15, IDB_MARKS_SMALL, 9, 11},
                          {16, IDB_MARKS_MEDIUM, 12, 15},
                          {23, IDB_MARKS_MEDIUM, 12, 15},
                          {24, IDB_MARKS_LARGE, 18, 22}};
    SetModes(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineHeight);
        CBitmap strip;
        ASSERT_TRUE(strip.LoadBitmap(c.strip));
        BITMAP info{};
        ASSERT_TRUE(strip.GetBitmap(&info));
        // The strip holds its images side by side, so its width must be the image count times the
        // cell width; otherwise image indexes would cut across cells.
        EXPECT_EQ(info.bmWidth, CMarkPainter::kImageCount * c.cellWidth);
        EXPECT_EQ(info.bmHeight, c.cellHeight);

        CMarkPainter painter;
        ASSERT_TRUE(painter.Init(&m_dc, 8, c.lineHeight));
        EXPECT_EQ(painter.GetCellWidth(), c.cellWidth);
        EXPECT_EQ(painter.GetCellHeight(), c.cellHeight);
        const auto cells = Draw(painter, &m_foundArea, 0, 0, 100, 40, 0, kDoneTime, 0);
        // Stops the test before cells[0] is read from a vector that may be empty.
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0].dest.right - cells[0].dest.left, c.cellWidth);
        EXPECT_EQ(cells[0].dest.bottom - cells[0].dest.top, c.cellHeight);
    }
}

TEST_F(MarkPainterTest, EachModeShowsItsImageForTheRecordFlags)
{
    struct Case {
        int mode;
        bool foundArea;
        WORD flags;
        std::int64_t time;
        DWORD extra;
        int image;
    };
    // Most modes are tried with their own bit alone and then with its complement, so no other bit
    // can be deciding. In mode 0, 0x40 gives image 4 and 0xBF gives 5. Mode 1 compares times: at
    // or after the list time gives 6, earlier gives 7, and 0x80 forces 7. Mode 2 also needs the
    // area to be in the found list. Modes -1, 5 and 7 show what the third cell shows.
    const Case cases[] = {
        {0, true, 0x40, 0, 0, 4},          {0, true, 0xBF, 0, 0, 5},
        {1, true, 0, kDoneTime + 1, 0, 6}, {1, true, 0, kDoneTime, 0, 6},
        {1, true, 0, kDoneTime - 1, 0, 7}, {1, true, 0x80, kDoneTime + 1, 0, 7},
        {2, true, 0x10, 0, 0, 0},          {2, true, 0xEF, 0, 0, 1},
        {2, false, 0x10, 0, 0, 1},         {3, true, 0x04, 0, 0, 2},
        {3, true, 0xFB, 0, 0, 3},          {4, true, 0x20, 0, 0, 9},
        {4, true, 0xDF, 0, 0, 8},          {-1, true, 0x01, 0, 0, 10},
        {-1, true, 0xFE, 0, 0, 11},        {-1, true, 0x01, 0, 1, 12},
        {5, true, 0x01, 0, 0, 10},         {7, true, 0x00, 0, 1, 12},
    };
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&m_dc, 8, 16));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " flags " << c.flags << " row image " << c.image);
        SetModes(c.mode, c.mode);
        // Bit 0 of the extra value wins over the flags: with flags 0x01 and extra 1 the third cell
        // is 12, not 10.
        const int third = c.extra & 1 ? 12 : (c.flags & 0x01 ? 10 : 11);
        EXPECT_EQ(Images(painter, c.foundArea ? &m_foundArea : &m_otherArea, c.flags, c.time, c.extra),
                  (std::vector<int>{c.image, c.image, third}));
    }
}

TEST_F(MarkPainterTest, TheCellsFollowTheSecondAndThirdViewModes)
{
    CMarkPainter painter;
    // Height 12 selects the small strip, so the image numbers are shown to hold for cells of width
    // 9 as well.
    ASSERT_TRUE(painter.Init(&m_dc, 8, 12));
    SetModes(3, 4);
    // 0x24 is 0x20 and 0x04: mode 3 finds 0x04 and shows 2, mode 4 finds 0x20 and shows 9, and the
    // clear bit 0x01 gives 11.
    EXPECT_EQ(Images(painter, &m_foundArea, 0x24, 0, 0), (std::vector<int>{2, 9, 11}));
    SetModes(4, 0);
    EXPECT_EQ(Images(painter, &m_foundArea, 0x41, 0, 0), (std::vector<int>{8, 4, 10}));
}

TEST_F(MarkPainterTest, AHiddenArticleNeverShowsTheRedN)
{
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&m_dc, 8, 16));
    SetModes(1, 0);
    // Before, on and a year after the list time: with 0x80 set, the first cell must stay at 7 even
    // for the times that would otherwise give 6.
    for (std::int64_t time : {std::int64_t(0), kDoneTime, kDoneTime + 86400 * 365}) {
        SCOPED_TRACE(time);
        // The added 0x40 changes only the second cell, in mode 0, from 5 to 4.
        EXPECT_EQ(Images(painter, &m_foundArea, 0xC0, time, 0), (std::vector<int>{7, 4, 11}));
        EXPECT_EQ(Images(painter, &m_foundArea, 0x80, time, 0), (std::vector<int>{7, 5, 11}));
    }
}

TEST_F(MarkPainterTest, TheCellsAreCentredByIntegerHalves)
{
    struct Case {
        int x, y, width, height;
        int left, top;
    };
    // Medium cells, 36 x 15 together; a negative half truncates towards zero.
    const Case cases[] = {{10, 20, 40, 16, 12, 20},
                          {10, 20, 41, 18, 12, 21},
                          {10, 20, 31, 15, 8, 20},
                          {10, 20, 30, 13, 7, 19},
                          {0, 0, 0, 0, -18, -7}};
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&m_dc, 8, 20));
    SetModes(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto cells = Draw(painter, &m_foundArea, c.x, c.y, c.width, c.height, 0, 0, 0);
        ASSERT_EQ(cells.size(), 3u);
        for (int cell = 0; cell < 3; ++cell) {
            // Each right edge equals the next left edge, so the three cells touch without gap or
            // overlap.
            EXPECT_EQ(cells[cell].dest.left, c.left + 12 * cell);
            EXPECT_EQ(cells[cell].dest.top, c.top);
            EXPECT_EQ(cells[cell].dest.right, c.left + 12 * (cell + 1));
            EXPECT_EQ(cells[cell].dest.bottom, c.top + 15);
        }
    }
}

TEST_F(MarkPainterTest, HitTestIncludesTheLeftAndTopEdgesOnly)
{
    // x and y are relative to the area, as HitTest takes no origin. A cell of -1 means a miss.
    struct Case {
        int x, y, width, height;
        int cell;
    };
    // Medium cells in an area of 40 x 16 start at x 2, 14 and 26 and end at 38; in one 31 wide
    // they start at -2 and end at 34.
    const Case cases[] = {
        {2, 0, 40, 16, 0},    {1, 0, 40, 16, -1}, {13, 14, 40, 16, 0}, {14, 14, 40, 16, 1},
        {26, 5, 40, 16, 2},   {37, 5, 40, 16, 2}, {38, 5, 40, 16, -1}, {20, 15, 40, 16, -1},
        {20, -1, 40, 16, -1}, {-2, 0, 31, 15, 0}, {-3, 0, 31, 15, -1}, {34, 7, 31, 15, -1},
        {33, 7, 31, 15, 2},
    };
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&m_dc, 8, 16));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ") in " << c.width);
        EXPECT_EQ(painter.HitTest(c.x, c.y, c.width, c.height), c.cell);
    }
}

TEST_F(MarkPainterTest, APainterNotInitialisedDrawsNothing)
{
    CMarkPainter painter;
    SetModes(0, 1);
    // With no copies recorded, the loop in Draw does not run and so does not divide by the cell
    // width.
    EXPECT_TRUE(Draw(painter, &m_foundArea, 0, 0, 40, 16, 0, 0, 0).empty());
}

} // namespace

// Device contexts as views paint through them: the state (objects, colours, clip, saved states)
// behaving as Win32, the fixed-pitch text model on CP932 text, DrawText's layout, what a
// recording context records, memory bitmaps' pixels, and GDI handles that all go in the end.
#include "platform/win/CDC.h"

#include "platform/win/RecordingDC.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Draws through CDC on a recording context and on memory bitmaps, then checks the state, the
// records, the pixels and the number of live GDI handles. The fixture wraps a 200 x 100 recording
// context in m_dc; drawing on it adds records, which tests read through Last or m_recording. A
// window context keeps no pixels, so pixel tests select a bitmap into a memory context and read it
// back with GetPixel. Text is measured in cells half as wide as the font is high, one cell per
// byte, and the expected positions follow from that. TearDown deletes the context before it
// compares the handle count.
LOGFONT MakeLogFont(LONG height, const char* face = "ＭＳ ゴシック")
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(font.lfFaceName, face);
    return font;
}

// The height goes into lfHeight as it stands, in pixels, unlike CreatePointFont, which converts
// from tenths of a point.
BOOL CreateTestFont(CFont& font, LONG height, const char* face = "ＭＳ ゴシック")
{
    const LOGFONT logFont = MakeLogFont(height, face);
    return font.CreateFontIndirect(&logFont);
}

// A 200 x 100 recording context, wrapped as a view gets it, and a check that every handle a
// test made is gone by its end.
class CDCTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Counted before the context is made, because a context is a live handle too.
        m_liveBefore = GetLiveGdiObjectCount();
        // Attach hands the new handle to m_dc, which deletes it in TearDown.
        ASSERT_TRUE(m_dc.Attach(CreateRecordingDC(200, 100)));
        m_recording = GetRecording(m_dc);
        ASSERT_NE(m_recording, nullptr);
    }
    void TearDown() override
    {
        // Deleting the context lets go of whatever is still selected in it; only after that does
        // the count show what a test has left behind.
        m_dc.DeleteDC();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
        EXPECT_EQ(GetLiveGdiObjectCount(), m_liveBefore);
    }

    // Needs at least one record since the last Clear, because back() on an empty list is
    // undefined.
    const DrawRecord& Last() const { return m_recording->Records().back(); }

    CDC m_dc;
    CRecordingDC* m_recording = nullptr;
    int m_liveBefore = 0;
};

TEST_F(CDCTest, SelectObjectAnswersWhatItReplaced)
{
    CFont font;
    // The size is in tenths of a point, so 90 is 9 points.
    ASSERT_TRUE(font.CreatePointFont(90, "ＭＳ ゴシック"));
    CBrush brush(RGB(1, 2, 3));
    CPen pen(PS_SOLID, 0, RGB(4, 5, 6));

    // A new context holds the system font, the white brush and the black pen.
    CFont* oldFont = m_dc.SelectObject(&font);
    ASSERT_NE(oldFont, nullptr);
    // Stock objects have no attached wrapper, so the handles are compared; the test's own objects
    // can be compared by address.
    EXPECT_EQ(oldFont->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(m_dc.SelectObject(&brush)->m_hObject, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(m_dc.SelectObject(&pen)->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(m_dc.GetCurrentFont(), &font); // attached objects come back as themselves
    EXPECT_EQ(m_dc.SelectObject(oldFont), &font);
    EXPECT_EQ(m_dc.SelectStockObject(NULL_BRUSH), &brush);
    EXPECT_EQ(m_dc.SelectStockObject(BLACK_PEN), &pen);
    EXPECT_EQ(m_dc.SelectObject(static_cast<CFont*>(nullptr)), nullptr); // nothing to select
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&m_dc, 4, 4));
    EXPECT_EQ(m_dc.SelectObject(&bitmap), nullptr); // a bitmap goes only into a memory context
}

TEST_F(CDCTest, RestoreDCBringsBackSavedStates)
{
    CFont font;
    ASSERT_TRUE(CreateTestFont(font, -12));
    m_dc.SetTextColor(RGB(255, 0, 0));
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.MoveTo(5, 6);
    // SaveDC answers the depth of the state it saved, counting from 1.
    EXPECT_EQ(m_dc.SaveDC(), 1);

    CFont* systemFont = m_dc.SelectObject(&font);
    m_dc.SetTextColor(RGB(0, 255, 0));
    m_dc.SetBkColor(RGB(1, 1, 1));
    m_dc.SetTextAlign(TA_UPDATECP);
    m_dc.IntersectClipRect(10, 10, 50, 50);
    EXPECT_EQ(m_dc.SaveDC(), 2);

    // Changes made after the second save, which the next restore has to undo.
    m_dc.SelectStockObject(ANSI_FIXED_FONT);
    m_dc.SetTextColor(RGB(0, 0, 255));
    m_dc.SetBkMode(OPAQUE);
    m_dc.MoveTo(7, 8);
    m_dc.IntersectClipRect(0, 0, 20, 20);

    ASSERT_TRUE(m_dc.RestoreDC(-1)); // the last saved state
    EXPECT_EQ(m_dc.GetCurrentFont(), &font);
    EXPECT_EQ(m_dc.GetTextColor(), RGB(0, 255, 0));
    EXPECT_EQ(m_dc.GetBkColor(), RGB(1, 1, 1));
    // The second block never set the mode or the position, so both still come from the first one.
    EXPECT_EQ(m_dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(m_dc.GetTextAlign(), UINT(TA_UPDATECP));
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(5, 6));
    CRect clip;
    EXPECT_EQ(m_dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(clip, CRect(10, 10, 50, 50));

    // The restore took state 2 off the stack, so the next save gets the number 2 again.
    EXPECT_EQ(m_dc.SaveDC(), 2);
    ASSERT_TRUE(m_dc.RestoreDC(1)); // a depth drops the states saved after it
    EXPECT_EQ(m_dc.GetCurrentFont(), systemFont);
    EXPECT_EQ(m_dc.GetTextColor(), RGB(255, 0, 0));
    // These are the flags of a new context, as state 1 was saved before any alignment was set.
    EXPECT_EQ(m_dc.GetTextAlign(), UINT(TA_LEFT | TA_TOP));
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 200, 100));
    EXPECT_FALSE(m_dc.RestoreDC(-1)); // nothing saved any more
    EXPECT_FALSE(m_dc.RestoreDC(1));
    EXPECT_EQ(m_dc.SaveDC(), 1);
    // Depth 2 is beyond the single saved state, and 0 is neither a depth nor a step back from the
    // top.
    EXPECT_FALSE(m_dc.RestoreDC(2));
    EXPECT_FALSE(m_dc.RestoreDC(0));
}

TEST_F(CDCTest, ClipBoxIsTheVisibleAreaNarrowedByTheClip)
{
    CRect clip;
    EXPECT_EQ(m_dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(clip, CRect(0, 0, 200, 100));
    // The rectangle reaches to 300 but the context is only 200 wide, so the right edge ends up at
    // 200.
    SetVisibleRect(m_dc, CRect(50, 0, 300, 80)); // what BeginPaint does with the update rectangle
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(50, 0, 200, 80));
    // Intersecting (50, 0, 200, 80) with (0, 10, 100, 90) leaves (50, 10, 100, 80).
    EXPECT_EQ(m_dc.IntersectClipRect(0, 10, 100, 90), SIMPLEREGION);
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(50, 10, 100, 80));

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(120, 5, 60, 40)); // regions are normalised
    // Selecting a region replaces the clip instead of narrowing it: the right edge is 120 now,
    // beyond the earlier 100.
    EXPECT_EQ(m_dc.SelectObject(&region), SIMPLEREGION);
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(60, 5, 120, 40));
    // The rectangle ends at x 10 and the clip begins at 60, so nothing is left.
    EXPECT_EQ(m_dc.IntersectClipRect(0, 50, 10, 60), NULLREGION);
    m_dc.GetClipBox(&clip);
    EXPECT_TRUE(clip.IsRectNull());
    // Null removes the clip, but the visible rectangle set above still limits the box.
    EXPECT_EQ(m_dc.SelectClipRgn(nullptr), SIMPLEREGION);
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(50, 0, 200, 80));

    m_dc.FillSolidRect(0, 0, 10, 10, RGB(9, 9, 9));
    EXPECT_EQ(Last().state.clip, CRect(50, 0, 200, 80)); // every record carries its clip
}

TEST_F(CDCTest, TextExtentsCountCellsOfTheFixedPitchModel)
{
    // A cell is half the height wide, rounded up, and a double-byte character takes two. "Aあ1ｱ" is
    // 1 + 2 + 1 + 1 = 5 cells of 8, or 40; "漢字 kana" is 9 cells of 6, or 54. A tab counts as one
    // cell here: "表示\tx" is 6 cells of 12, or 72.
    struct Case {
        LONG height;
        const char* text;
        CSize extent;
    } cases[] = {
        {16, "", CSize(0, 16)},
        {16, "abc", CSize(24, 16)},
        {16, "あいう", CSize(48, 16)},
        {16, "Aあ1ｱ", CSize(40, 16)}, // half-width katakana is one byte, one cell
        {-12, "漢字 kana", CSize(54, 12)},
        {0, "ab", CSize(16, 16)},  // height 0: the default 16 pixels
        {15, "xy", CSize(16, 15)}, // 7.5 rounds to 8
        {-24, "表示\tx", CSize(72, 24)},
    };
    for (const Case& c : cases) {
        CFont font;
        ASSERT_TRUE(CreateTestFont(font, c.height));
        CFont* old = m_dc.SelectObject(&font);
        EXPECT_EQ(m_dc.GetTextExtent(CString(c.text)), c.extent) << c.text;
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32(m_dc, c.text, int(std::strlen(c.text)), &size));
        EXPECT_EQ(CSize(size), c.extent) << c.text;
        // The font is destroyed at the end of each pass, so the context gets its old font back
        // first.
        m_dc.SelectObject(old);
    }
}

TEST_F(CDCTest, TextMetricsDescribeAFixedPitchFont)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "ＭＳ ゴシック")); // 9 points at 96 dpi: 12 pixels
    LOGFONT logFont;
    ASSERT_EQ(font.GetLogFont(&logFont), int(sizeof(LOGFONT)));
    // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels; the negative sign asks for character height.
    EXPECT_EQ(logFont.lfHeight, -12);
    EXPECT_STREQ(logFont.lfFaceName, "ＭＳ ゴシック");

    m_dc.SelectObject(&font);
    TEXTMETRIC metrics;
    ASSERT_TRUE(m_dc.GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, 12);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 12);
    EXPECT_GT(metrics.tmDescent, 0);
    EXPECT_EQ(metrics.tmAveCharWidth, 6);
    // The widest character is a double-byte one, two cells of 6.
    EXPECT_EQ(metrics.tmMaxCharWidth, 12);
    // With no leading, lines follow each other at exactly the font's height.
    EXPECT_EQ(metrics.tmInternalLeading + metrics.tmExternalLeading, 0);
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0); // clear means fixed pitch
    m_dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(CDCTest, DrawTextPlacesLinesInTheRectangle)
{
    CFont font;
    ASSERT_TRUE(CreateTestFont(font, 16)); // cells 8 wide, lines 16 high
    m_dc.SelectObject(&font);
    const CRect box(10, 20, 110, 70); // 100 x 50
    // "abcd" is 32 wide in the box of 100: centred it starts at 10 + 34 = 44, on the right at 110
    // - 32 = 78. Twelve cells fit, so the ellipsis leaves nine characters and three dots. A single
    // & is dropped and && shows one, unless DT_NOPREFIX is set; the bytes \x1e and \x1f are not
    // shown either. The tab fills up to the eighth cell.
    struct Case {
        const char* text;
        UINT format;
        CPoint first;
        // Counted from the top of the box to the bottom of the text: centred vertically, 17 above
        // plus 16 of text is 33; at the bottom it is the whole 50.
        int result;
        const char* shown;
    } cases[] = {
        {"abcd", DT_LEFT | DT_SINGLELINE, CPoint(10, 20), 16, "abcd"},
        {"abcd", DT_CENTER | DT_SINGLELINE, CPoint(44, 20), 16, "abcd"},
        {"abcd", DT_RIGHT | DT_SINGLELINE, CPoint(78, 20), 16, "abcd"},
        {"漢字", DT_SINGLELINE | DT_VCENTER, CPoint(10, 37), 33, "漢字"},
        {"漢字", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, CPoint(78, 54), 50, "漢字"},
        {"&File", DT_SINGLELINE, CPoint(10, 20), 16, "File"},
        {"A&&B", DT_SINGLELINE, CPoint(10, 20), 16, "A&B"},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, CPoint(10, 20), 16, "&File"},
        {"保留(\x1eS\x1fﾎ)", DT_SINGLELINE, CPoint(10, 20), 16, "保留(Sﾎ)"},
        {"a\tb", DT_SINGLELINE | DT_EXPANDTABS, CPoint(10, 20), 16, "a       b"},
        {"0123456789abcdef", DT_SINGLELINE | DT_END_ELLIPSIS, CPoint(10, 20), 16, "012345678..."},
        {"one\r\ntwo\nsix", DT_LEFT, CPoint(10, 20), 48, "one\ntwo\nsix"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty recording, so that front() and AllText see only its own
        // lines.
        m_recording->Clear();
        CRect rect = box;
        EXPECT_EQ(m_dc.DrawText(c.text, -1, &rect, c.format), c.result) << c.text;
        EXPECT_EQ(rect, box) << c.text; // only DT_CALCRECT changes it
        ASSERT_FALSE(m_recording->Records().empty()) << c.text;
        const DrawRecord& first = m_recording->Records().front();
        EXPECT_EQ(first.kind, DrawKind::DrawText);
        EXPECT_EQ(CPoint(first.pt), c.first) << c.text;
        // The record keeps the rectangle that was passed in, not the bounds of the text.
        EXPECT_EQ(first.rect, box) << c.text;
        EXPECT_EQ(first.flags, c.format) << c.text;
        EXPECT_EQ(m_recording->AllText(), c.shown) << c.text;
    }
    m_dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(CDCTest, DrawTextWrapsAtBlanksAndAroundDoubleByteCharacters)
{
    CFont font;
    ASSERT_TRUE(CreateTestFont(font, 16));
    m_dc.SelectObject(&font);
    // The widths are in pixels: 80 is ten cells, so "the quick" fits and "brown" moves down, and
    // the blank at the break is dropped. 48 is six cells, or three double-byte characters. 56 is
    // seven cells, which "go 日本" fills exactly. An empty line still counts as a line.
    struct Case {
        const char* text;
        int width;
        const char* lines;
    } cases[] = {
        {"the quick brown fox", 80, "the quick\nbrown fox"},
        {"クリッピングサービス", 48, "クリッ\nピング\nサービ\nス"},
        {"go 日本語です", 56, "go 日本\n語です"},
        {"overwhelming x", 40, "overwhelming\nx"}, // a word wider than the rectangle stays whole
        {"a\r\n\r\nb", 80, "a\n\nb"},
    };
    for (const Case& c : cases) {
        // The height starts at 0, so the bottom edge checked below comes from DT_CALCRECT alone.
        CRect rect(0, 0, c.width, 0);
        const int height = m_dc.DrawText(c.text, -1, &rect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        EXPECT_TRUE(m_recording->Records().empty()) << c.text; // measuring draws nothing

        m_recording->Clear();
        CRect area(0, 0, c.width, 200);
        EXPECT_EQ(m_dc.DrawText(c.text, -1, &area, DT_WORDBREAK | DT_NOPREFIX), height) << c.text;
        std::string lines;
        int widest = 0;
        for (const DrawRecord& record : m_recording->Records()) {
            // Only the first record goes without a newline. Testing lines.empty() alone would lose
            // the break after an empty first line, so the record's address is compared as well.
            lines += (lines.empty() && &record == &m_recording->Records().front() ? "" : "\n") + record.text;
            // One byte is one cell of 8 pixels, so the byte count gives the width.
            widest = std::max(widest, int(record.text.size()) * 8);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        // There is one record for each line, empty ones included: "a", "" and "b" make 48 pixels.
        EXPECT_EQ(height, int(m_recording->Records().size()) * 16) << c.text;
        EXPECT_EQ(rect, CRect(0, 0, widest, height)) << c.text; // the widest line, the last line
        // The next pass expects an empty recording right after measuring.
        m_recording->Clear();
    }
    // Centred captions: each line centred on its own.
    CRect caption(0, 0, 64, 64);
    // "ab" is 16 wide and starts at (64 - 16) / 2 = 24; "abcd" is 32 wide and starts at 16, one
    // line lower.
    m_dc.DrawText("ab\r\nabcd", -1, &caption, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ASSERT_EQ(m_recording->Records().size(), 2u);
    EXPECT_EQ(CPoint(m_recording->Records()[0].pt), CPoint(24, 0));
    EXPECT_EQ(CPoint(m_recording->Records()[1].pt), CPoint(16, 16));
    m_dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(CDCTest, TextOutIsRecordedWithTheFontAndColours)
{
    CFont font;
    ASSERT_TRUE(CreateTestFont(font, -12, "TakaoGothic"));
    CFont* old = m_dc.SelectObject(&font);
    m_dc.SetTextColor(RGB(200, 0, 0));
    m_dc.SetBkColor(RGB(0, 0, 64));
    m_dc.SetBkMode(TRANSPARENT);
    ASSERT_TRUE(m_dc.TextOut(12, 30, CString("件名: テスト")));

    const DrawRecord& record = Last();
    EXPECT_EQ(record.kind, DrawKind::TextOut);
    EXPECT_EQ(record.text, "件名: テスト");
    EXPECT_EQ(CPoint(record.pt), CPoint(12, 30));
    // Here the rectangle bounds the text: 12 bytes give 12 cells of 6, and the height is 12.
    EXPECT_EQ(record.rect, CRect(12, 30, 12 + 12 * 6, 42));
    // There is one advance for each byte, so a double-byte character has two.
    EXPECT_EQ(record.advances, std::vector<int>(12, 6));
    EXPECT_EQ(record.state.textColor, RGB(200, 0, 0));
    EXPECT_EQ(record.state.bkColor, RGB(0, 0, 64));
    EXPECT_EQ(record.state.bkMode, TRANSPARENT);
    EXPECT_EQ(record.state.font.lfHeight, -12);
    EXPECT_STREQ(record.state.font.lfFaceName, "TakaoGothic");
    // The point lies in the sixth cell, with y 35 between 30 and 42.
    EXPECT_EQ(m_recording->TextAt(12 + 6 * 5, 35), &record);
    EXPECT_EQ(m_recording->TextAt(12 + 6 * 12, 35), nullptr); // right of the last cell

    // The terminal's pieces: aligned to the current position, each continues where the last ended.
    m_dc.SetTextAlign(TA_UPDATECP);
    m_dc.MoveTo(6, 60);
    // With TA_UPDATECP the coordinates passed in are ignored, so both calls can pass 0, 0.
    m_dc.TextOut(0, 0, CString("abc"));
    m_dc.SetTextColor(RGB(255, 255, 255));
    m_dc.TextOut(0, 0, CString("選択"));
    EXPECT_EQ(CPoint(Last().pt), CPoint(6 + 18, 60));
    EXPECT_EQ(Last().state.textColor, RGB(255, 255, 255));
    // "abc" moved the position by 3 * 6 = 18 and "選択" by 4 * 6 = 24.
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(6 + 18 + 24, 60));
    // AllText puts a newline between lines, but joins pieces that stand on the same line.
    EXPECT_EQ(m_recording->AllText(), "件名: テスト\nabc選択");
    m_dc.SelectObject(old);
}

TEST_F(CDCTest, TextAlignmentPlacesTheText)
{
    // The default font is 16 high with cells 8 wide, so "abcd" is 32 wide. The alignment says
    // which point of the text lies at (100, 50): on the right, the text starts at 100 - 32 = 68.
    struct Case {
        UINT align;
        CPoint topLeft;
    } cases[] = {
        {TA_LEFT | TA_TOP, CPoint(100, 50)},           {TA_RIGHT | TA_TOP, CPoint(100 - 32, 50)},
        {TA_CENTER | TA_TOP, CPoint(100 - 16, 50)},    {TA_LEFT | TA_BOTTOM, CPoint(100, 50 - 16)},
        {TA_LEFT | TA_BASELINE, CPoint(100, 50 - 14)}, // ascent 14 of 16
    };
    for (const Case& c : cases) {
        m_dc.SetTextAlign(c.align);
        m_dc.TextOut(100, 50, CString("abcd"));
        EXPECT_EQ(CPoint(Last().pt), c.topLeft) << c.align;
    }
}

TEST_F(CDCTest, ExtTextOutRecordsItsRectangleAndAdvances)
{
    m_dc.SetBkColor(RGB(0, 128, 0));
    const CRect run(8, 16, 8 + 5 * 8, 32);
    const INT advances[] = {8, 8, 8, 8, 8};
    // The length and the advances count bytes: 漢 takes two of the five.
    ASSERT_TRUE(m_dc.ExtTextOut(8, 16, ETO_OPAQUE, &run, "ab漢x", 5, advances));
    EXPECT_EQ(Last().kind, DrawKind::ExtTextOut);
    EXPECT_EQ(Last().rect, run);
    EXPECT_EQ(Last().flags, UINT(ETO_OPAQUE));
    EXPECT_EQ(Last().advances, std::vector<int>(advances, advances + 5));
    EXPECT_EQ(Last().state.bkColor, RGB(0, 128, 0));
    // x 32 falls on the second half of 漢, and the whole record is found there.
    EXPECT_EQ(m_recording->TextAt(8 + 8 * 3, 20)->text, "ab漢x");

    // The class library fills solid rectangles with an opaque ExtTextOut and keeps the colour.
    m_dc.FillSolidRect(CRect(30, 10, 20, 0), RGB(9, 8, 7));
    EXPECT_EQ(Last().kind, DrawKind::ExtTextOut);
    EXPECT_EQ(Last().rect, CRect(20, 0, 30, 10)); // normalised
    EXPECT_TRUE(Last().text.empty());
    EXPECT_EQ(m_dc.GetBkColor(), RGB(9, 8, 7));
}

TEST_F(CDCTest, TabbedTextOutGoesToTheStops)
{
    const INT stops[] = {40, 100};
    // The stops count from the origin 10, the last argument, not from the left edge of the
    // context.
    const CSize extent = m_dc.TabbedTextOut(10, 0, CString("a\tb\tc\td"), 2, stops, 10);
    // a at 10, b at stop 50, c at stop 110, d at the next 8-cell stop from the origin (10 + 128)
    EXPECT_EQ(Last().advances, (std::vector<int>{8, 32, 8, 52, 8, 20, 8}));
    EXPECT_EQ(extent, CSize(136, 16));
    // A single stop repeats: the tab reaches 40 and x adds 8.
    EXPECT_EQ(m_dc.GetTabbedTextExtent(CString("\tx"), 1, stops), CSize(48, 16));     // every 40 pixels
    // "ab" ends at 16, the tab goes on to 8 * 8 = 64, and x makes 72.
    EXPECT_EQ(m_dc.GetTabbedTextExtent(CString("ab\tx"), 0, nullptr), CSize(72, 16)); // every 8 cells
}

TEST_F(CDCTest, MemoryBitmapKeepsItsPixels)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&m_dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&m_dc, 6, 4)); // as deep as the display
    BITMAP info;
    ASSERT_EQ(bitmap.GetBitmap(&info), int(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(info.bmBitsPixel, 32);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    // A memory context starts with a bitmap of its own, so there is one to replace.
    ASSERT_NE(oldBitmap, nullptr);

    CBrush blue(RGB(0, 0, 255));
    memory.FillRect(CRect(0, 0, 6, 4), &blue);
    // Four numbers are position and size here: the red square covers the pixels 1 and 2 each way,
    // so (3, 3) stays blue.
    memory.FillSolidRect(1, 1, 2, 2, RGB(255, 0, 0));
    EXPECT_EQ(memory.SetPixel(5, 3, RGB(0, 255, 0)), RGB(0, 255, 0));
    EXPECT_EQ(memory.SetPixel(6, 0, RGB(0, 255, 0)), CLR_INVALID); // outside the bitmap
    struct Case {
        int x;
        int y;
        COLORREF color;
    } cases[] = {
        {0, 0, RGB(0, 0, 255)}, {1, 1, RGB(255, 0, 0)}, {2, 2, RGB(255, 0, 0)}, {3, 3, RGB(0, 0, 255)},
        {5, 3, RGB(0, 255, 0)}, {6, 0, CLR_INVALID},    {0, -1, CLR_INVALID},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memory.GetPixel(c.x, c.y), c.color) << c.x << "," << c.y;
    // Only one, because FillSolidRect is recorded as an ExtTextOut.
    EXPECT_EQ(GetRecording(memory)->OfKind(DrawKind::FillRect).size(), 1u); // memory contexts record too

    // Copied onto the view: the view records the copy and its source.
    ASSERT_TRUE(m_dc.BitBlt(40, 50, 2, 2, &memory, 1, 1, SRCCOPY));
    EXPECT_EQ(Last().kind, DrawKind::BitBlt);
    EXPECT_EQ(Last().rect, CRect(40, 50, 42, 52));
    // The source rectangle is the corner (1, 1) plus the size of 2 x 2.
    EXPECT_EQ(Last().source, CRect(1, 1, 3, 3));
    EXPECT_EQ(Last().rop, DWORD(SRCCOPY));
    EXPECT_EQ(m_dc.GetPixel(40, 50), CLR_INVALID); // a window keeps no pixels

    // Copied onto another memory bitmap, inverted on the way.
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(&m_dc));
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&m_dc, 3, 3));
    CBitmap* otherOld = other.SelectObject(&target);
    ASSERT_TRUE(other.BitBlt(0, 0, 3, 3, &memory, 0, 0, NOTSRCCOPY));
    // Blue inverted is yellow, and the red at (1, 1) becomes cyan below.
    EXPECT_EQ(other.GetPixel(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(other.GetPixel(1, 1), RGB(0, 255, 255));
    // Inverts the top row only, which turns its yellow back into blue.
    ASSERT_TRUE(other.PatBlt(0, 0, 3, 1, DSTINVERT));
    EXPECT_EQ(other.GetPixel(0, 0), RGB(0, 0, 255));

    // A bitmap stays in one context at a time.
    EXPECT_EQ(memory.SelectObject(&target), nullptr);
    // The old bitmaps go back in before the test's own bitmaps are destroyed.
    other.SelectObject(otherOld);
    memory.SelectObject(oldBitmap);
}

TEST_F(CDCTest, CompatibleWithANewMemoryContextIsMonochrome)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(
        bitmap.CreateCompatibleBitmap(&memory, 2, 2)); // the 1 x 1 bitmap it starts with is monochrome
    BITMAP info;
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 2, 2, RGB(200, 200, 200));
    memory.SetPixel(1, 1, RGB(40, 40, 40));
    // A monochrome bitmap holds only black and white: the light grey 200 was stored as white and
    // the dark 40 as black.
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetNearestColor(RGB(10, 10, 200)), RGB(0, 0, 0));
    // The colour context has no need to round and answers the colour itself.
    EXPECT_EQ(m_dc.GetNearestColor(RGB(10, 10, 200)), RGB(10, 10, 200));

    // Monochrome onto colour: black becomes the text colour, white the background colour.
    CDC colour;
    ASSERT_TRUE(colour.CreateCompatibleDC(&m_dc));
    CBitmap colourBitmap;
    ASSERT_TRUE(colourBitmap.CreateCompatibleBitmap(&m_dc, 2, 2));
    CBitmap* colourOld = colour.SelectObject(&colourBitmap);
    colour.SetTextColor(RGB(255, 0, 0));
    colour.SetBkColor(RGB(0, 0, 255));
    colour.BitBlt(0, 0, 2, 2, &memory, 0, 0, SRCCOPY);
    // The source pixel (0, 0) is white and takes the background colour; (1, 1) is black and takes
    // the text colour.
    EXPECT_EQ(colour.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(colour.GetPixel(1, 1), RGB(255, 0, 0));
    colour.SelectObject(colourOld);
    memory.SelectObject(old);
}

TEST_F(CDCTest, LinesRectanglesAndEdgesInPixels)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&m_dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&m_dc, 8, 8));
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));

    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* oldPen = memory.SelectObject(&red);
    memory.MoveTo(0, 0);
    memory.LineTo(4, 0); // the end point is not drawn
    EXPECT_EQ(memory.GetPixel(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(4, 0), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetCurrentPosition(), CPoint(4, 0));
    // The line runs through (0, 7), (1, 6) and (2, 5); its end point (3, 4) stays white, as with
    // LineTo.
    const POINT diagonal[] = {{0, 7}, {3, 4}};
    memory.Polyline(diagonal, 2);
    EXPECT_EQ(memory.GetPixel(1, 6), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(3, 4), RGB(255, 255, 255));

    CBrush green(RGB(0, 255, 0));
    CBrush* oldBrush = memory.SelectObject(&green);
    // The right and bottom edges are exclusive, so the outline runs through the pixels 4 and 7.
    memory.Rectangle(4, 4, 8, 8); // outline in the pen, inside in the brush
    EXPECT_EQ(memory.GetPixel(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(7, 7), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(5, 6), RGB(0, 255, 0));
    // The stock brush and pen go back in, so the test's own are free when they are destroyed.
    memory.SelectObject(oldBrush);
    memory.SelectObject(oldPen);

    memory.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
    CRect edge(0, 0, 8, 8);
    ASSERT_TRUE(memory.DrawEdge(&edge, EDGE_RAISED, BF_RECT | BF_ADJUST));
    EXPECT_EQ(edge, CRect(2, 2, 6, 6)); // moved inside the two-pixel border
    // A raised edge is two rings: the light and dark shadow colours outside, the highlight and
    // shadow colours inside at pixels 1 and 6.
    EXPECT_EQ(memory.GetPixel(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(memory.GetPixel(7, 0), GetSysColor(COLOR_3DDKSHADOW)); // far corners: bottom-right colour
    EXPECT_EQ(memory.GetPixel(1, 1), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(memory.GetPixel(6, 3), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(memory.GetPixel(3, 3), RGB(255, 255, 255));

    memory.Draw3dRect(CRect(2, 2, 6, 6), RGB(1, 1, 1), RGB(2, 2, 2));
    EXPECT_EQ(memory.GetPixel(2, 2), RGB(1, 1, 1));
    // The second colour takes the bottom and right sides with both shared corners, so it shows at
    // (2, 5) and (5, 2).
    EXPECT_EQ(memory.GetPixel(2, 5), RGB(2, 2, 2));
    EXPECT_EQ(memory.GetPixel(5, 2), RGB(2, 2, 2));
    EXPECT_EQ(memory.GetPixel(3, 3), RGB(255, 255, 255));

    const CRect focus(0, 0, 4, 4);
    memory.DrawFocusRect(focus);
    const COLORREF dotted = memory.GetPixel(0, 0);
    memory.DrawFocusRect(focus); // drawing it again takes it away
    // The first drawing must have changed the pixel, or its removal would prove nothing.
    EXPECT_NE(dotted, memory.GetPixel(0, 0));
    memory.SelectObject(oldBitmap);
}

// A surface of another backend: it keeps what it is handed, as a window's widget would paint it.
class CopySurface : public CDrawingSurface {
public:
    // The source is null for drawing without a source bitmap. For a copy, the record's source
    // rectangle tells where in that bitmap to read, and one pixel, its top left, is kept.
    void Draw(const DrawRecord& record, const BitmapPixels* source) override
    {
        kinds.push_back(record.kind);
        if (source)
            copied = source->At(int(record.source.left), int(record.source.top));
    }
    std::vector<DrawKind> kinds;
    COLORREF copied = CLR_INVALID;
};

TEST_F(CDCTest, ASurfaceOwnedElsewhereOutlivesItsContexts)
{
    // The surface is a local of the test, so neither DeleteDC below may destroy it.
    CopySurface surface;
    HDC first = CreateSurfaceDC(surface, 50, 50);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetSurface(first), &surface);
    EXPECT_EQ(GetRecording(first), nullptr); // not a recording
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // Made with an explicit 32 bits, because a context created from null starts out monochrome and
    // would lose the colour.
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, nullptr));
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.SetPixel(1, 0, RGB(10, 20, 30));
    ASSERT_TRUE(BitBlt(first, 0, 0, 1, 1, memory, 1, 0, SRCCOPY));
    EXPECT_EQ(surface.copied, RGB(10, 20, 30)); // the surface gets the source's pixels
    EXPECT_TRUE(DeleteDC(first));

    HDC second = CreateSurfaceDC(surface, 50, 50); // the next paint draws on the same surface
    const RECT rect{0, 0, 5, 5};
    FillRect(second, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // Both contexts added to the same list, in the order of drawing.
    EXPECT_EQ(surface.kinds, (std::vector<DrawKind>{DrawKind::BitBlt, DrawKind::FillRect}));
    DeleteDC(second);
    memory.SelectObject(old);
}

TEST_F(CDCTest, HandlesGoWhenTheirLastUserLetsGo)
{
    // A count of its own, as m_dc is already alive here.
    const int live = GetLiveGdiObjectCount();
    const LOGFONT logFont = MakeLogFont(-12);
    HFONT font = CreateFontIndirect(&logFont);
    HGDIOBJ old = SelectObject(m_dc, font);
    EXPECT_TRUE(DeleteObject(font)); // still selected: it goes when the context lets it go
    EXPECT_EQ(GetLiveGdiObjectCount(), live + 1);
    m_dc.TextOut(0, 0, CString("x"));
    EXPECT_EQ(Last().state.font.lfHeight, -12);
    EXPECT_EQ(SelectObject(m_dc, font), nullptr); // no new use of a deleted handle
    // Selecting the old font back is the last release of the deleted one, so the count drops and
    // its type becomes 0.
    SelectObject(m_dc, old);
    EXPECT_EQ(GetLiveGdiObjectCount(), live);
    EXPECT_EQ(GetObjectType(font), 0u);

    {
        CBrush brush(RGB(1, 1, 1));
        CDC memory;
        memory.CreateCompatibleDC(&m_dc);
        // The brush and the context count as two; the bitmap the context starts with does not add
        // to the count.
        EXPECT_EQ(GetLiveGdiObjectCount(), live + 2);
    }
    EXPECT_EQ(GetLiveGdiObjectCount(), live); // the wrappers deleted what they held

    // A wrapper for a handle nobody attached is temporary and never deletes the handle.
    HBRUSH raw = CreateSolidBrush(RGB(5, 5, 5));
    CBrush* temporary = CBrush::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    // While the temporary wrapper exists, the same handle gives the same wrapper, also when asked
    // through the base class.
    EXPECT_EQ(CGdiObject::FromHandle(raw), temporary);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CBrush)));
    CGdiObject::DeleteTempMap();
    // Clearing the map removed the wrapper only; the brush itself stays the test's to delete.
    EXPECT_EQ(GetObjectType(raw), DWORD(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(raw));
    CDC* view = CDC::FromHandle(m_dc);
    EXPECT_EQ(view, &m_dc); // the attached object itself
    EXPECT_EQ(GetLiveGdiObjectCount(), live);
}

} // namespace

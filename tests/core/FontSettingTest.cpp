// The font setting's text form, its default on small and large screens, and the LOGFONT it gives.
#include "core/FontSetting.h"

#include "platform/win/WinGdi.h"
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Installs display metrics for one test and puts the previous ones back.
class ScopedDisplay {
public:
    // Only the screen width and the vertical resolution are replaced; the other metrics keep the
    // values read here. m_previous is filled before the body runs, so the destructor puts back
    // what was in force before the test's own values.
    ScopedDisplay(int screenWidth, int dpiY) : m_previous(GetDisplayMetrics())
    {
        DisplayMetrics metrics = m_previous;
        metrics.screenWidth = screenWidth;
        metrics.dpiY = dpiY;
        SetDisplayMetrics(metrics);
    }
    ~ScopedDisplay() { SetDisplayMetrics(m_previous); }

private:
    DisplayMetrics m_previous;
};

TEST(FontSettingTest, ParsesTheTextForm)
{
    struct Case {
        const char* text;
        const char* face;
        LONG size;
        int bold;
        int italic;
    } cases[] = {
        {"0,120,1,0,ＭＳ 明朝", "ＭＳ 明朝", 120, 1, 0},
        {"0,90,0,1,FixedSys", "FixedSys", 90, 0, 1},
        {"0,90,0,0,A,B,,C", "A,B,,C", 90, 0, 0}, // the face is all after the fourth comma
        {"0,90,0,0,", "", 90, 0, 0},
        {" 0, -90,+1,  0,X", "X", -90, 1, 0}, // blanks and a sign before a number
        {"0,90,257,258,X", "X", 90, 1, 2},    // the flags keep their low 8 bits
        {"1,90,0,0,X", "", 0, 0, 0},          // the leading field must be 0
        {"0,90,0,0", "", 0, 0, 0},            // no fourth comma
        {"0 ,90,0,0,X", "", 0, 0, 0},         // a number must be followed directly by ","
        {"0,9x,0,0,X", "", 0, 0, 0},
        {"", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The constructor has no way to report a failure: a text it rejects gives an empty face
        // and zero for the size and both flags, as the later rows expect.
        const CFontSetting font(c.text);
        EXPECT_EQ(font.m_strFace, c.face);
        EXPECT_EQ(font.m_nSize, c.size);
        EXPECT_EQ(font.m_bBold, c.bold);
        EXPECT_EQ(font.m_bItalic, c.italic);
    }
}

TEST(FontSettingTest, FormatsWhatItParses)
{
    // The texts are already in the form Format writes, so each result can be compared with its
    // input.
    for (const char* text : {"0,120,1,0,ＭＳ 明朝", "0,0,0,0,FixedSys", "0,-90,1,1,a,b,c", "0,90,0,0,"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CFontSetting(text).Format(), text);
        EXPECT_EQ(CFontSetting(CFontSetting(text).Format()).Format(), text);
    }
}

TEST(FontSettingTest, DefaultFollowsTheScreenWidth)
{
    struct Case {
        int width;
        const char* face;
        LONG size;
    } cases[] = {
        {640, "ＭＳ ゴシック", 90},
        {800, "ＭＳ ゴシック", 90},
        {801, "FixedSys", 0},
        {1024, "FixedSys", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The display has to be installed before the font is made, as the default constructor
        // picks face and size by the screen width. 800 is the last width that gets the 90 size.
        ScopedDisplay display(c.width, 96);
        const CFontSetting font;
        EXPECT_EQ(font.m_strFace, c.face);
        EXPECT_EQ(font.m_nSize, c.size);
        EXPECT_EQ(font.m_bBold, 0);
        EXPECT_EQ(font.m_bItalic, 0);
    }
}

TEST(FontSettingTest, GivesTheLogFontForTheDisplay)
{
    struct Case {
        const char* text;
        int dpi;
        // In pixels: size * dpi / 720, negated, with the size in tenths of a point. 90 at 96 dpi
        // gives -12, 105 gives exactly -14, and 90 at 120 dpi gives -15. A negative size therefore
        // turns positive.
        LONG height;
        LONG weight;
        BYTE italic;
    } cases[] = {
        {"0,90,0,0,ＭＳ ゴシック", 96, -12, 400, 0},
        {"0,0,0,0,FixedSys", 96, 0, 400, 0},
        {"0,0,0,0,FixedSys", 144, 0, 400, 0},
        {"0,95,1,0,X", 96, -12, 700, 0}, // -12.67 truncates toward zero
        {"0,105,0,1,X", 96, -14, 400, 1},
        {"0,90,0,0,X", 120, -15, 400, 0},
        {"0,-90,0,0,X", 96, 12, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.dpi);
        ScopedDisplay display(1024, c.dpi);
        const CFontSetting font(c.text);
        LOGFONT lf;
        // The nonzero fill exposes a member that GetLogFont leaves unset, since the zero checks
        // below would read 0x55 bytes instead.
        std::memset(&lf, 0x55, sizeof lf);
        font.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_STREQ(lf.lfFaceName, font.m_strFace);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfEscapement, 0);
        EXPECT_EQ(lf.lfOrientation, 0);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_EQ(lf.lfStrikeOut, 0);
        EXPECT_EQ(lf.lfOutPrecision, 0);
        EXPECT_EQ(lf.lfClipPrecision, 0);
        EXPECT_EQ(lf.lfQuality, 0);
        EXPECT_EQ(lf.lfPitchAndFamily, 0);
        // The end of the name buffer must be zero even after a short face, so the whole buffer has
        // to be set and not just the text and its terminator.
        EXPECT_EQ(lf.lfFaceName[LF_FACESIZE - 1], 0);
    }
}

TEST(FontSettingTest, CutsALongFaceBetweenCharacters)
{
    // 16 double-byte characters: 15 fit before the terminator.
    CFontSetting font("0,90,0,0,あいうえおかきくけこさしすせそた");
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "あいうえおかきくけこさしすせそ");
    // One single byte in front shifts the cut: 1 + 15 * 2 = 31 bytes and the terminator fill the
    // 32-byte buffer exactly. In the case above 15 characters take 30 bytes, and the one byte
    // still free must not receive half a character.
    CFontSetting mixed("0,90,0,0,aあいうえおかきくけこさしすせそた");
    mixed.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "aあいうえおかきくけこさしすせそ");
}

} // namespace

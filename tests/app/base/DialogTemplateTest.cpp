// The dialog template rewrite, byte by byte: the header kept, the font of the run put in (or in
// place of the template's own), the items moved to the next 4-byte boundary unchanged.
#include "app/base/DialogTemplate.h"

#include "tests/app/TemplateBytes.h"

#include "core/FontSetting.h"
#include "app/QuilvexApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = TemplateBytes;

// The header up to and without the font: fixed part, menu (ordinal), class (default), title.
Bytes Header(DWORD style, WORD items, const std::u16string& title)
{
    // Without a title the header takes 24 bytes: style at 0, extended style at 4, item count at 8,
    // position and size from 10, menu at 18, class at 22. The cuts in the refusal test are chosen
    // against this layout.
    Bytes b;
    AppendDword(b, style);
    AppendDword(b, 0x00000200);
    AppendWord(b, items);
    for (WORD v : {5, 6, 200, 100})
        AppendWord(b, v);
    AppendWord(b, 0xFFFF); // a menu by ordinal
    // The parser gives this ordinal back in decimal, 0x1234 = 4660, which is why a later test
    // expects "#4660".
    AppendWord(b, 0x1234);
    AppendWord(b, 0); // the dialog class
    AppendText(b, title);
    return b;
}

// Two items laid out from a 4-byte boundary: a button by class ordinal with creation data, and an
// edit by class name whose title is an odd number of characters long.
Bytes Items()
{
    Bytes b;
    AppendDword(b, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    AppendDword(b, 0);
    for (WORD v : {7, 7, 50, 14, IDOK})
        AppendWord(b, v);
    AppendWord(b, 0xFFFF);
    AppendWord(b, 0x0080);
    AppendText(b, u"OK");
    // Length in bytes of the creation data, not counting this word. The word 0xBEEF after it is
    // stored low byte first, so it reads back as EF, BE.
    AppendWord(b, 2);
    AppendWord(b, 0xBEEF);
    // An item has to start on a 4-byte boundary. The button is exactly 32 bytes long, so there is
    // nothing to fill here as the data stands; a longer title would need it.
    AppendPad(b);
    AppendDword(b, WS_CHILD | WS_VISIBLE | WS_BORDER);
    AppendDword(b, 0);
    for (WORD v : {7, 30, 80, 12, 1001})
        AppendWord(b, v);
    AppendText(b, u"EDIT");
    AppendText(b, u"abc");
    // No creation data. This word is also the very end of the template, so cutting off one byte
    // splits it.
    AppendWord(b, 0);
    return b;
}

// Joins the three parts with the padding after the font, or after the title when the font is
// empty. The header is taken by value because it grows into the result, and the padding is added
// even when no items follow, so both the sources and the expected results have it.
Bytes Compose(Bytes header, const Bytes& font, const Bytes& items)
{
    header.insert(header.end(), font.begin(), font.end());
    AppendPad(header);
    header.insert(header.end(), items.begin(), items.end());
    return header;
}

// The font part that goes with DS_SETFONT: point size, then face name, with no weight or italic
// fields in between.
Bytes Font(WORD points, const std::u16string& face)
{
    Bytes b;
    AppendWord(b, points);
    AppendText(b, face);
    return b;
}

// Runs the rewrite and copies the global block into a vector, so that two templates compare with
// one EXPECT_EQ. A refusal gives an empty vector. The vector takes GlobalSize bytes, so a block
// even slightly longer than the template would fail the comparison.
Bytes Rewrite(const Bytes& source, const CFontSetting& font)
{
    HGLOBAL copy = RewriteDialogTemplate(source.data(), source.size(), font);
    if (!copy)
        return {};
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(copy));
    Bytes result(bytes, bytes + GlobalSize(copy));
    GlobalUnlock(copy);
    // The caller owns the block that the rewrite returns, and the vector already has its own copy.
    GlobalFree(copy);
    return result;
}

// The size is in tenths of a point: 120 becomes 12 points in the template, and 95 becomes 9, since
// the fraction is dropped.
CFontSetting Setting(const char* face, LONG size)
{
    CFontSetting font;
    font.m_strFace = face;
    font.m_nSize = size;
    return font;
}

// Each source and its expected result are composed from the same items, so a case fails if an item
// byte changes or lands at the wrong offset. With the title "Title" the header is 36 bytes and the
// first font adds 18, making 54, so the items start at 56. In the second case the shorter face
// name moves the items back from 60 to 52.
TEST(DialogTemplateTest, TheFontOfTheRunReplacesOrJoinsTheTemplatesOwn)
{
    const DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    const Bytes items = Items();
    struct Case {
        const char* what;
        Bytes source;
        CFontSetting font;
        Bytes expected;
    } cases[] = {
        {"no font, 9.5 points", Compose(Header(style, 2, u"Title"), {}, items), Setting("ＭＳ ゴシック", 95),
         Compose(Header(style | DS_SETFONT, 2, u"Title"), Font(9, u"ＭＳ ゴシック"), items)},
        {"a font of its own",
         Compose(Header(style | DS_SETFONT, 2, u"設定"), Font(12, u"Old Face Name"), items),
         Setting("FixedSys", 120),
         Compose(Header(style | DS_SETFONT, 2, u"設定"), Font(12, u"FixedSys"), items)},
        {"a title that leaves the font unaligned", Compose(Header(style, 2, u"ab"), {}, items),
         Setting("ＭＳ 明朝", 110),
         Compose(Header(style | DS_SETFONT, 2, u"ab"), Font(11, u"ＭＳ 明朝"), items)},
        {"no items", Compose(Header(style, 0, u""), {}, {}), Setting("A", 80),
         Compose(Header(style | DS_SETFONT, 0, u""), Font(8, u"A"), {})},
    };
    for (const Case& c : cases) {
        const Bytes rewritten = Rewrite(c.source, c.font);
        EXPECT_EQ(rewritten, c.expected) << c.what;
    }
}

// Closes the circle with the parser: what the rewrite produces must be readable as a template,
// with the menu, caption and both items still in place behind the inserted font.
TEST(DialogTemplateTest, TheLayerReadsTheRewrittenTemplate)
{
    const Bytes source = Compose(Header(WS_POPUP, 2, u"Title"), {}, Items());
    const Bytes rewritten = Rewrite(source, Setting("ＭＳ ゴシック", 90));
    DialogTemplateInfo info;
    ASSERT_TRUE(ParseDialogTemplate(rewritten.data(), rewritten.size(), info));
    EXPECT_EQ(info.style, DWORD(WS_POPUP | DS_SETFONT));
    EXPECT_EQ(info.pointSize, 9);
    EXPECT_EQ(info.faceName, "ＭＳ ゴシック");
    EXPECT_EQ(info.caption, "Title");
    EXPECT_EQ(info.menu, "#4660");
    // An assertion rather than an expectation, because the lines below index into the items.
    ASSERT_EQ(info.items.size(), 2u);
    EXPECT_EQ(info.items[0].creationData, (std::vector<BYTE>{0xEF, 0xBE}));
    EXPECT_EQ(info.items[1].className, "EDIT");
    EXPECT_EQ(info.items[1].text, "abc");
}

TEST(DialogTemplateTest, AFaceNameIsCutTo127Characters)
{
    const Bytes source = Compose(Header(WS_POPUP, 0, u"T"), {}, {});
    // The temporary string lives until the end of this full expression, so the pointer from c_str
    // is still valid while the setting is made and the template rewritten.
    const Bytes rewritten = Rewrite(source, Setting(std::string(200, 'x').c_str(), 100));
    EXPECT_EQ(rewritten,
              Compose(Header(WS_POPUP | DS_SETFONT, 0, u"T"), Font(10, std::u16string(127, u'x')), {}));
}

TEST(DialogTemplateTest, WhatIsNotAWholeStandardTemplateIsRefused)
{
    const Bytes whole = Compose(Header(WS_POPUP, 2, u"Title"), {}, Items());
    // The first two words become 1 and 0xFFFF, the mark of an extended dialog template, whose
    // fields are laid out differently from the standard one.
    Bytes extended = whole;
    extended[0] = 1;
    extended[1] = 0;
    extended[2] = 0xFF;
    extended[3] = 0xFF;
    const CFontSetting font = Setting("A", 90);
    EXPECT_EQ(RewriteDialogTemplate(extended.data(), extended.size(), font), nullptr);
    // The whole template is 106 bytes. Cutting at 10 stops after the item count and at 20 inside
    // the menu. Cutting 40 off leaves 66, just after the button's creation data length, so the 2
    // bytes it promises are gone. Cutting 1 off splits the last word.
    for (size_t cut : {size_t(0), size_t(10), size_t(20), whole.size() - 40, whole.size() - 1})
        EXPECT_EQ(RewriteDialogTemplate(whole.data(), cut, font), nullptr) << cut;
    EXPECT_EQ(RewriteDialogTemplate(nullptr, 0, font), nullptr);
}

TEST(DialogTemplateTest, LoadsTheResourceWithTheDialogFontInForce)
{
    // Static, as is the entry table, because the registration is not taken back here and the bytes
    // must outlive the test.
    static const Bytes source = Compose(Header(WS_POPUP, 2, u"Res"), {}, Items());
    static const ResourceEntry entries[] = {{RT_DIALOG, 31401, source.data(), DWORD(source.size())}};
    RegisterResources(entries, 1);
    CQuilvexApp app;
    app.m_DialogFontInForce = Setting("ＭＳ ゴシック", 95);
    app.DialogFont = Setting("Other", 200); // changed during the run: not yet in force
    // The size 95 must arrive as 9 points and the face must be that of the font in force; had
    // DialogFont been used, the comparison below would show "Other" at 20 points.
    HGLOBAL copy = LoadDialogTemplateWithFont(nullptr, MAKEINTRESOURCE(31401));
    ASSERT_NE(copy, nullptr);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(copy));
    EXPECT_EQ(Bytes(bytes, bytes + GlobalSize(copy)),
              Compose(Header(WS_POPUP | DS_SETFONT, 2, u"Res"), Font(9, u"ＭＳ ゴシック"), Items()));
    GlobalUnlock(copy);
    GlobalFree(copy);
    EXPECT_EQ(LoadDialogTemplateWithFont(nullptr, MAKEINTRESOURCE(31499)), nullptr);
}

} // namespace

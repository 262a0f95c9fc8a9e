// CP932 against Unicode at the byte level, including the characters whose mapping is one-way and the
// bytes that other Shift_JIS decoders get wrong.
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

TEST(CodePageTest, KnownCharactersBothWays)
{
    struct Case {
        std::string cp932;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"\xB1", U8(u8"ｱ"), u"ｱ"},
        {"\x95\x5C", U8(u8"表"), u"表"},             // trail byte 0x5C
        {"\x83\x5C\x83\x7C", U8(u8"ソポ"), u"ソポ"}, // trail bytes 0x5C and 0x7C
        {"\x81\x60", U8(u8"～"), u"～"},             // 81 60 reads back as U+FF5E
        {"\x87\x40", U8(u8"①"), u"①"},
        {"\x1A\x1C\x7F\\~", "\x1A\x1C\x7F\\~", u"\x1A\x1C\x7F\\~"}, // control codes and ASCII stay
        {std::string("a\0b", 3), std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"", "", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Cp932ToUtf16(c.cp932), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToCp932(c.utf16), c.cp932) << c.utf8;
    }
    // The compiler's literals are the same bytes as the conversion's.
    EXPECT_EQ(Utf8ToCp932(U8(u8"表示ｱ")), "表示ｱ");
}

TEST(CodePageTest, OneWayMappings)
{
    EXPECT_EQ(Utf8ToCp932(U8(u8"\u301C")), "\x81\x60"); // WAVE DASH
    EXPECT_EQ(Utf8ToCp932(U8(u8"\uFF5E")), "\x81\x60"); // FULLWIDTH TILDE
    EXPECT_EQ(Utf16ToCp932(u"\u301C\uFF5E"), "\x81\x60\x81\x60");
    EXPECT_EQ(Utf8ToCp932(U8(u8"\u00A5")), "\x5C");
    EXPECT_EQ(std::string("〜"), "\x81\x60");
}

TEST(CodePageTest, BadInputIsReplacedAndConversionGoesOn)
{
    const std::string fffd = U8(u8"\uFFFD");
    struct Case {
        std::string cp932;
        std::string utf8;
    } toUnicode[] = {
        {"a\x80"
         "b",
         "a" + fffd + "b"},
        {"a\x85\x40"
         "b",
         "a" + fffd + "b"}, // an unassigned pair is one character
        {"a\x81\n"
         "b",
         "a" + fffd + "\nb"},    // a lead byte never swallows the line end
        {"ab\x95", "ab" + fffd}, // cut off at the end
        {"\xFD\xFE\xFF"
         "c",
         fffd + fffd + fffd + "c"},
    };
    for (const Case& c : toUnicode) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
        std::u16string utf16 = Cp932ToUtf16(c.cp932);
        EXPECT_EQ(utf16.find(u'\uFFFD') != std::u16string::npos, true);
    }
    EXPECT_EQ(Cp932ToUtf16("a\x80"
                           "b"),
              u"a\uFFFDb");

    struct Back {
        std::string utf8;
        std::string cp932;
    } toCp932[] = {
        {U8(u8"a€b"), "a?b"}, // no mapping: one "?" for the whole character
        {U8(u8"x😀y"), "x?y"},
        {"a\xC3"
         "b",
         "a?b"}, // a broken sequence: one "?" a byte
        {"a\xE3\x81", "a??"},
        {"\xFF" + U8(u8"表"), "?\x95\x5C"},
    };
    for (const Back& c : toCp932)
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Utf16ToCp932(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(Utf16ToCp932(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b"); // a lone surrogate
}

TEST(CodePageTest, LongTextsGrowTheOutput)
{
    std::string cp932;
    std::string utf8;
    for (int i = 0; i < 5000; ++i) {
        cp932 += "表ｱa\x80";
        utf8 += U8(u8"表ｱa\uFFFD");
    }
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
    EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8("表ｱa")), "表ｱa");
}

} // namespace

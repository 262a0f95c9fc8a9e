// The program's sources are UTF-8 and its narrow literals reach it as code page 932: these
// literals must be the bytes iconv gives for the same texts, trail bytes 0x5C included.
#include "tests/support/ReferenceTool.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Bytes of a UTF-8 text converted by iconv(1): the independent reference.
std::string IconvToCp932(const std::string& utf8)
{
    return RunReferenceTool({"iconv", "-f", "UTF-8", "-t", "CP932"}, {.input = utf8})
        .value_or("(iconv failed)");
}

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

} // namespace

TEST(LiteralCharset, LiteralsAreWhatIconvMakes)
{
    struct Case {
        const char* literal;
        const char8_t* utf8;
    } cases[] = {
        {"ｱｸｾｽ", u8"ｱｸｾｽ"},
        {"ﾀﾞｳﾝﾛｰﾄﾞ中...", u8"ﾀﾞｳﾝﾛｰﾄﾞ中..."},
        {"◇◆×？", u8"◇◆×？"},
        {"表示", u8"表示"},
        {"常駐ソフト等", u8"常駐ソフト等"},
        {"お知らせ･掲示板", u8"お知らせ･掲示板"},
        {"－現在情報はありません－", u8"－現在情報はありません－"},
        {"Quilvexを２つ同時動作させることはできません。\r\n",
         u8"Quilvexを２つ同時動作させることはできません。\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.literal), IconvToCp932(Utf8(c.utf8))) << c.literal;
}

TEST(LiteralCharset, BytesByHand)
{
    struct Case {
        const char* literal;
        const char* bytes;
    } cases[] = {
        {"ソ", "\x83\x5C"}, {"表", "\x95\x5C"}, {"ｱ", "\xB1"},      {"ﾞ", "\xDE"},
        {"◆", "\x81\x9F"},  {"×", "\x81\x7E"},  {"？", "\x81\x48"}, {"あ", "\x82\xA0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.literal), std::string(c.bytes)) << c.bytes;
    // The trail byte is a backslash, yet the literal goes on after it.
    EXPECT_EQ(std::string("ソ\"").size(), 3u);
    EXPECT_EQ(sizeof("表示"), 5u);
}

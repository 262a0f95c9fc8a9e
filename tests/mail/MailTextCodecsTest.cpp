// The outgoing mail codecs: the widening table against nkf (which widens half-width kana when it
// writes ISO-2022-JP), folding at its byte limits, and header words against fixed bytes.
#include "mail/MailTextCodecs.h"
#include "tests/support/ReferenceTool.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Widen(const std::string& text)
{
    std::string out(text.size() * 2 + 1, '\0');
    WidenHalfWidthKana(text.c_str(), out.data());
    out.resize(std::string(out.c_str()).size());
    return out;
}

// nkf's output for input on its standard input; a missing or failing nkf fails the test.
std::string Nkf(const std::vector<std::string>& options, const std::string& input)
{
    std::vector<std::string> command = {"nkf"};
    command.insert(command.end(), options.begin(), options.end());
    return RunReferenceTool(command, {.input = input}).value_or("");
}

std::vector<std::string> Fold(const std::string& line, int limit, BOOL* doubleByte = nullptr)
{
    CStringArray pieces;
    BOOL flag = -1;
    FoldForJis(CString(line.data(), int(line.size())), limit, pieces, flag);
    if (doubleByte)
        *doubleByte = flag;
    std::vector<std::string> out;
    for (int i = 0; i < pieces.GetSize(); ++i)
        out.emplace_back(static_cast<LPCSTR>(pieces[i]), size_t(pieces[i].GetLength()));
    return out;
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(WidenHalfWidthKana, Cases)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"ｶﾞｷﾞ", "ガギ"},
        {"ﾜﾞ", "ワ゛"},
        {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ", "パピプペポヴ"},
        {"ｱﾞﾟ", "ア゛゜"},
        {"｡｢｣､･ｦｧｰﾝ", "。「」、・ヲァーン"},
        {"abc漢字ｶﾞ", "abc漢字ガ"},
        {"表ｿ", "表ソ"}, // 表 ends in 0x5C, ソ in 0x83 0x5C: trail bytes stay trail bytes
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Widen(c.in), c.out) << c.in;
    // A lone lead byte at the end is copied and nothing past the terminator is read.
    EXPECT_EQ(Widen("a\x82"), "a\x82");
}

TEST(WidenHalfWidthKana, AgreesWithNkfOnEveryKanaAndPair)
{
    // Every half-width byte alone and after every kana: nkf widens to the same JIS X 0208 text.
    std::string input;
    for (int b = 0xA1; b <= 0xDF; ++b) {
        input += char(b);
        input += '\n';
        for (int mark : {0xDE, 0xDF}) {
            input += char(b);
            input += char(mark);
            input += '\n';
        }
    }
    const std::string byNkf = Nkf({"--ic=CP932", "--oc=CP932", "-X"}, input);
    ASSERT_FALSE(byNkf.empty());
    EXPECT_EQ(Widen(input), byNkf);
}

TEST(FoldForJis, Limits)
{
    BOOL doubleByte = 0;
    std::vector<std::string> pieces = Fold(Repeat("漢", 600), 998, &doubleByte);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], Repeat("漢", 496));
    EXPECT_EQ(pieces[1], Repeat("漢", 104));
    EXPECT_TRUE(doubleByte);
    EXPECT_EQ(ToIso2022Jp(CString(pieces[0].c_str())).GetLength(), 998);

    EXPECT_EQ(Fold(Repeat("a", 30), 30, &doubleByte), std::vector<std::string>{Repeat("a", 30)});
    EXPECT_FALSE(doubleByte);
    EXPECT_EQ(Fold(Repeat("a", 31), 30), (std::vector<std::string>{Repeat("a", 30), "a"}));
    EXPECT_EQ(Fold("", 30, &doubleByte), std::vector<std::string>{""});
    EXPECT_FALSE(doubleByte);
    // Widened first: ｶﾞ is one character of two bytes.
    EXPECT_EQ(Fold("ｶﾞ", 30, &doubleByte), std::vector<std::string>{"ガ"});
    EXPECT_TRUE(doubleByte);
    // A limit below the least piece is raised instead of cutting empty pieces forever.
    EXPECT_EQ(Fold("漢字", 2), (std::vector<std::string>{"漢", "字"}));
}

TEST(FoldForJis, EveryPieceFitsItsLimit)
{
    const std::string line = Repeat("ab漢字c", 40) + "ｶﾞ" + Repeat("x", 7) + "全";
    for (int limit : {8, 9, 10, 11, 13, 30, 31, 57}) {
        std::string joined;
        for (const std::string& piece : Fold(line, limit)) {
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(ToIso2022Jp(CString(piece.c_str())).GetLength(), limit) << limit << " " << piece;
            joined += piece;
        }
        EXPECT_EQ(joined, Widen(line)) << limit;
    }
}

TEST(ToIso2022Jp, EscapesAndWidening)
{
    EXPECT_EQ(std::string(ToIso2022Jp("abc")), "abc");
    EXPECT_EQ(std::string(ToIso2022Jp("漢a")), "\x1B$B4A\x1B(Ja");
    EXPECT_EQ(std::string(ToIso2022Jp("漢")), "\x1B$B4A\x1B(J");
    EXPECT_EQ(std::string(ToIso2022Jp("")), "");
}

TEST(ToIso2022Jp, WidenedTextAgreesWithNkf)
{
    // nkf widens half-width kana itself and closes kanji with ESC ( B where we write ESC ( J.
    const std::string lines[] = {"abcｶﾞ漢字 def", "一", "ﾊﾟｿｺﾝ通信ｰﾃｽﾄ｡", "plain", "表示ﾃﾞｰﾀ\\x"};
    for (const std::string& line : lines) {
        std::string byNkf = Nkf({"-S", "-j"}, line);
        ASSERT_FALSE(byNkf.empty()) << line;
        for (size_t at; (at = byNkf.find("\x1B(B")) != std::string::npos;)
            byNkf.replace(at, 3, "\x1B(J");
        EXPECT_EQ(std::string(ToIso2022Jp(CString(Widen(line).c_str()))), byNkf) << line;
    }
}

TEST(Base64Encode, Rfc4648Vectors)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases)
        EXPECT_EQ(
            std::string(Base64Encode(reinterpret_cast<const BYTE*>(c.in), int(std::string(c.in).size()))),
            c.out);
    const BYTE high[] = {0xFF, 0xFE, 0x00};
    EXPECT_EQ(std::string(Base64Encode(high, 3)), "//4A");
}

TEST(EncodeHeaderText, Cases)
{
    struct Case {
        const char* text;
        BOOL local;
        BOOL quotes;
        int limit;
        const char* out;
    } cases[] = {
        {"", FALSE, FALSE, 30, ""},
        {"say \"hi\"", FALSE, FALSE, 30, "say \"hi\""},
        {"say \"hi\"", FALSE, TRUE, 1000, "say \\\"hi\\\""},
        {"Taro", FALSE, TRUE, 1000, "Taro"},
        {"abcdefghij", FALSE, FALSE, 8, "abcdefgh\r\n ij"},
        // "漢字" in ISO-2022-JP is ESC $ B 4 A ; z ESC ( J.
        {"漢字", FALSE, FALSE, 30, "=?ISO-2022-JP?B?GyRCNEE7ehsoSg==?="},
        {"ｶﾞ\"", FALSE, TRUE, 30, "=?ISO-2022-JP?B?GyRCJSwbKEoi?="},
        {"漢字漢字", TRUE, FALSE, 10, "漢字漢字"},
        {"ｶﾞ", TRUE, FALSE, 30, "ガ"},
        {"漢字", FALSE, FALSE, 9, "=?ISO-2022-JP?B?GyRCNEEbKEo=?=\r\n =?ISO-2022-JP?B?GyRCO3obKEo=?="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(EncodeHeaderText(c.text, c.local, c.quotes, c.limit)), c.out) << c.text;
}

} // namespace

// The stored-password scrambler: its stored form byte for byte, round trips over every kind of
// byte, the characters it may write, and the per-user key.
#include "core/Scrambler.h"

#include "platform/win/CWinApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The text is passed as a C string, which ends at the first zero byte, so callers must give texts
// without one.
std::string Scramble(const std::string& plain)
{
    return ScrambleString(CString(plain.c_str())).str();
}
std::string Unscramble(const std::string& text)
{
    return UnscrambleString(CString(text.c_str())).str();
}

// Texts of every length from 1 to 100: pseudo-random bytes 0x01-0xFF, and Japanese text cut
// anywhere.
std::string TestText(int length, unsigned seed)
{
    std::string text;
    unsigned state = seed * 2654435761u + unsigned(length);
    const std::string japanese = "表ソポア漢字ｶﾅ\\|~";
    for (int i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        // For odd seeds, (state >> 16) % 255 is 0 to 254, and adding 1 keeps out the zero that
        // would end the text early. Even seeds take the Japanese bytes by index, so a length can
        // stop between the two bytes of a character.
        text += (seed % 2) ? char(1 + (state >> 16) % 255) : japanese[size_t(i) % japanese.size()];
    }
    return text;
}

// Each byte takes two characters, so the 8 of "password" become 16. The pair '3 stored for "A" is
// not among the pairs of "ABC12345": a pair depends on more than its own byte.
TEST(ScramblerTest, StoredFormIsFixed)
{
    // Files written today are read by every later copy: these forms never change.
    struct Case {
        std::string plain;
        std::string scrambled;
    } cases[] = {
        {"", ""},
        {"A", "'3"},
        {"password", "*z:X* 'K!3/z(7:q"},
        {"ABC12345", "#3(7'K&3&7&3- : "}, // ends in a blank
        {"表ソ\xFF", "*7@7[z`z/W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scramble(c.plain), c.scrambled) << c.plain;
        // Decodes the literal, not the output of Scramble, so a change made alike to both
        // directions still fails.
        EXPECT_EQ(Unscramble(c.scrambled), c.plain) << c.plain;
    }
}

TEST(ScramblerTest, RoundTripsEveryLengthAndByte)
{
    for (unsigned seed = 0; seed < 4; ++seed) {
        for (int length = 1; length <= 100; ++length) {
            const std::string plain = TestText(length, seed);
            const std::string scrambled = Scramble(plain);
            ASSERT_EQ(scrambled.size(), plain.size() * 2) << length;
            ASSERT_EQ(Unscramble(scrambled), plain) << "length " << length << " seed " << seed;
        }
    }
}

TEST(ScramblerTest, WritesOnlyCharactersOfItsTwoTables)
{
    std::set<char> tens;
    std::set<char> units;
    for (unsigned seed = 0; seed < 8; ++seed) {
        for (int length = 1; length <= 100; ++length) {
            const std::string scrambled = Scramble(TestText(length, seed));
            // Even offsets hold the first character of a pair and odd offsets the second.
            for (size_t i = 0; i < scrambled.size(); ++i)
                (i % 2 ? units : tens).insert(scrambled[i]);
        }
    }
    // The exact counts need a sample wide enough to bring up every character: 8 seeds of 5050
    // bytes give 40400 pairs. 26 times 10 makes 260 pairs, enough for 256 byte values.
    EXPECT_EQ(tens.size(), 26u);
    EXPECT_EQ(units.size(), 10u);
    EXPECT_EQ(units.count(' '), 1u);
    for (char c : tens) {
        const bool punctuation = c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') &&
                                 !(c >= 'a' && c <= 'z');
        EXPECT_TRUE(punctuation) << c;
    }
    for (const std::set<char>* table : {&tens, &units}) {
        for (char c : *table) {
            EXPECT_TRUE(c >= ' ' && c < 0x7F) << int(c);
            EXPECT_EQ(std::strchr("=\\%", c), nullptr) << c;
        }
    }
}

TEST(ScramblerTest, BlanksAtTheEndAndOddLengths)
{
    int endingInBlank = 0;
    for (int b = 1; b < 256; ++b) {
        const std::string plain = "pw" + std::string(1, char(b)) + "d";
        const std::string scrambled = Scramble(plain);
        if (scrambled.back() == ' ') {
            ++endingInBlank;
            EXPECT_EQ(Unscramble(scrambled), plain);
        }
        EXPECT_EQ(Unscramble(scrambled + "x"), plain) << b;
        // A fifth character has no partner and adds nothing: the result is that of the two whole
        // pairs before it.
        EXPECT_EQ(Unscramble(scrambled.substr(0, 5)), Unscramble(scrambled.substr(0, 4))) << b;
    }
    // Without this count the check inside the if could pass by never running.
    EXPECT_GT(endingInBlank, 0);
}

TEST(ScramblerTest, DamagedValuesNeverHoldAZeroByte)
{
    // Every pair of characters, in the tables or not, decodes to at most one byte and never to
    // an embedded zero.
    for (int first = ' '; first < 0x7F; ++first) {
        for (int second = ' '; second < 0x7F; ++second) {
            const char text[] = {char(first), char(second), 'a', 'b', '\0'};
            const CString plain = UnscrambleString(text);
            // GetLength counts a zero byte inside the text while strlen stops at it, so the two
            // differ if one was decoded.
            EXPECT_EQ(size_t(plain.GetLength()), std::strlen(plain)) << text;
            EXPECT_LE(plain.GetLength(), 2) << text;
        }
    }
}

TEST(ScramblerTest, TheKeyComesFromTheProfileWhenSet)
{
    const std::string plain = "secret 表ソ";
    const std::string builtIn = Scramble(plain);

    CTestFolder folder;
    CScopedEnv profile("QUILVEX_PROFILE", folder.Path("quilvex.ini").c_str());
    {
        CWinApp app("Quilvex");
        EXPECT_EQ(Scramble(plain), builtIn); // no entry: the built-in key
        ASSERT_TRUE(app.WriteProfileString("Settings", "ScrambleKey", "another key"));
        // The same text was scrambled just before the entry was written, so a key kept from that
        // first call would fail the next check.
        const std::string own = Scramble(plain);
        EXPECT_NE(own, builtIn);
        EXPECT_EQ(Unscramble(own), plain);
    }
    profile.Set(nullptr);
    EXPECT_EQ(Scramble(plain), builtIn);
}

} // namespace

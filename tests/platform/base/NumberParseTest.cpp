// The C run time's number readers, independent of the C locale.
#include "platform/base/NumberParse.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Leading white space and one sign are accepted, then digits up to the first other character. The
// result is kept modulo 2^32 and read as signed: 4294967295 becomes -1 and 4294967296 becomes 0.
TEST(NumberParseTest, AtoiWrapsAtThirtyTwoBits)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"123", 123},
        {"  \t\n-45x", -45},
        {"+6", 6},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"4294967295", -1},
        {"4294967296", 0},
        {"-2147483648", -2147483647 - 1},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"12 34", 12},
        {"0x1F", 0},
        {"\xEF\xBC\x91", 0}, // a full-width digit is no digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtoiWin32(c.text), c.value) << c.text;
    EXPECT_EQ(AtoiWin32(nullptr), 0);
}

// Unlike AtoiWin32, too large a number stops at 4294967295. The minus sign then negates modulo
// 2^32, so -4294967295 gives 1.
TEST(NumberParseTest, StrToULSaturatesAndNegates)
{
    struct Case {
        const char* text;
        DWORD value;
    } cases[] = {
        {"0", 0},
        {" 4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"99999999999999999999999", 4294967295u},
        {"-1", 4294967295u},
        {"-4294967295", 1},
        {"+17z", 17},
        {"x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToUL32(c.text), c.value) << c.text;
}

TEST(NumberParseTest, AtofReadsTheCLocaleWhateverTheLocale)
{
    // A locale with a decimal comma must not change what the files say.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    // The comma ends the number, so "1,5" reads as 1 even where the locale's decimal sign is a
    // comma.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"  -2.25abc", -2.25},
        {"+3", 3},    {"1e3", 1000},
        {".5", 0.5},  {"5.", 5},
        {"1,5", 1},   {"", 0},
        {"abc", 0},   {"+-1", 0},
        {"-", 0},     {"1e-400", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AtofC(c.text), c.value) << c.text;
    // Overflow gives infinity, while 1e-400 above underflows to 0.
    EXPECT_TRUE(std::isinf(AtofC("1e400")));
    EXPECT_LT(AtofC("-1e400"), 0);

    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace

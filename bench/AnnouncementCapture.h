#pragma once
// The capture of a long-kept announcement area that the store and browser benchmarks share: messages
// of eight CP932 lines behind their record markers (about 524 bytes a message), one in a thousand
// holding the search word. The count comes from an environment variable so that a smoke run can
// take fewer.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

constexpr char kAnnouncementWord[] = "ﾏｰｶｰ語";
constexpr int kDefaultAnnouncementCount = 100000;

// The count that the variable names (1..1000000), the default without it.
inline int AnnouncementCount(const char* variable)
{
    const char* text = std::getenv(variable);
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return int(value > 0 && value <= 1000000 ? value : kDefaultAnnouncementCount);
}

// count messages; the same seed gives the same bytes. first numbers the messages' dates, so that
// the parts of an area cut into several captures keep the dates of the whole.
inline std::string MakeAnnouncementCapture(int count, unsigned seed = 9, int first = 0)
{
    std::mt19937 rng(seed);
    static const char* const pieces[] = {"TAVIX ", "お知らせ ", "ｶﾀｶﾅ ",     "フォーラム ", "No.1234 ",
                                         "更新 ",  "ABC12345 ", "漢字の行 ", "OK "};
    std::string text;
    text.reserve(size_t(count) * 540);
    for (int n = 0; n < count; ++n) {
        const int i = first + n;
        char marker[32];
        std::snprintf(marker, sizeof marker, "/)$ANN(2026%02d%02d%02d%02d%02d\r\n", 1 + i % 12, 1 + i % 28,
                      i % 24, i % 60, i % 60);
        text += marker;
        for (int line = 0; line < 8; ++line) {
            const size_t end = text.size() + 50 + rng() % 22;
            if (line == 3 && i % 1000 == 7)
                text += kAnnouncementWord;
            while (text.size() < end)
                text += pieces[rng() % std::size(pieces)];
            text += "\r\n";
        }
    }
    return text;
}

// Every form of literal the clang build's CP932 rewrite meets: compiled by g++ with
// -fexec-charset=CP932 and by g++ on the rewrite, the read-only data must be the same bytes.
#include <cstddef>
#include <string_view>

using namespace std::literals;

#define QVX_SAMPLE_TEXT(x) #x

extern const char* const kCp932Sample[];
const char* const kCp932Sample[] = {
    "ASCII only", "表示", "～〜", "¥100", "\x81\x40あ", "\101い", "う\0012", "え" "お", "\u3042\U00003044",
    R"(生の"文字列"\n)", R"delim(行
を越える)delim", "ｱｸｾｽ①", "'\"\\", QVX_SAMPLE_TEXT(マクロ), "#行頭ではない",
};
extern const char16_t* const kUtf16Sample;
const char16_t* const kUtf16Sample = u"表示";
extern const char8_t* const kUtf8Sample[];
const char8_t* const kUtf8Sample[] = {u8"表示", u8R"(生)"};
extern const wchar_t* const kWideSample;
const wchar_t* const kWideSample = L"表示";
extern const int kNumberSample[];
const int kNumberSample[] = {1'000'000, 0x10'00, 'a', '\''};
extern const std::string_view kViewSample;
const std::string_view kViewSample = "表示"sv;

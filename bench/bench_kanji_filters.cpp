// The kanji filters against glibc iconv over the same mixed Japanese text (ASCII words, kana,
// kanji of both levels and punctuation in CR LF lines), both fed in pieces of 64 KB: 10 MB by
// default, 50 MB with QVX_BENCH_KANJI_MB=50. The JIS and EUC inputs are iconv's own output for the
// Shift-JIS text, and the setup checks that each filter gives the bytes iconv gives (up to the
// older JIS escapes), so both sides do the same work. The pass-through filter's baseline is iconv
// from CP932 to CP932.
#include "bench/BenchRatio.h"
#include "comm/kanji/EUCtoShiftJIS.h"
#include "comm/kanji/JIStoShiftJIS.h"
#include "comm/kanji/ShiftJIStoEUC.h"
#include "comm/kanji/ShiftJIStoJIS.h"
#include "comm/kanji/ThroughFilter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <memory>
#include <random>
#include <string>

namespace {

// 10 MB keeps the default run to seconds: iconv's ISO-2022-JP encoder alone needs over a second a
// pass over 50 MB, and the setup makes and checks every text once more.
size_t TextBytes()
{
    const char* mb = std::getenv("QVX_BENCH_KANJI_MB");
    const long value = mb ? std::strtol(mb, nullptr, 10) : 0;
    return size_t(value > 0 && value <= 1024 ? value : 10) << 20;
}
constexpr size_t kPiece = 64u << 10;

// Row/cell pairs of JIS X 0208 that every code and every converter here maps the same way.
void AppendJis(std::string& sjis, int row, int cell)
{
    BYTE pair[2];
    JisToSjis(BYTE(row + 0x20), BYTE(cell + 0x20), pair);
    sjis += char(pair[0]);
    sjis += char(pair[1]);
}

std::string MakeMixedText()
{
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int punctuation[] = {1, 2, 3, 6, 54, 55};
    static const char* const words[] = {"TAVIX", "forum", "No.", "2024", "mail", "ID", "OK", "(c)", "a-b"};
    const size_t textBytes = TextBytes();
    std::string text;
    text.reserve(textBytes + 256);
    while (text.size() < textBytes) {
        const size_t lineEnd = text.size() + 60 + size_t(pick(20));
        while (text.size() < lineEnd) {
            const int kind = pick(10);
            const int run = 1 + pick(6);
            for (int k = 0; k < run; ++k) {
                if (kind < 2)
                    AppendJis(text, 4, 1 + pick(83)); // hiragana
                else if (kind < 3)
                    AppendJis(text, 5, 1 + pick(86)); // katakana
                else if (kind < 6)
                    AppendJis(text, 16 + pick(32), 1 + pick(51)); // kanji, first level
                else if (kind < 7)
                    AppendJis(text, 48 + pick(36), 1 + pick(4)); // kanji, second level
                else if (kind < 8)
                    AppendJis(text, 1, punctuation[pick(6)]);
            }
            if (kind >= 8) {
                text += words[pick(9)];
                text += ' ';
            }
        }
        text += "\r\n";
    }
    return text;
}

struct Texts {
    std::string sjis, jis, euc;
};

std::string IconvWhole(const char* to, const char* from, const std::string& in);

const Texts& GetTexts()
{
    static const Texts texts = [] {
        Texts t;
        t.sjis = MakeMixedText();
        t.jis = IconvWhole("ISO-2022-JP", "CP932", t.sjis);
        t.euc = IconvWhole("EUC-JP-MS", "CP932", t.sjis);
        return t;
    }();
    return texts;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_kanji_filters: %s\n", what);
    std::exit(1);
}

// iconv over the input in pieces; a character cut at a piece's end waits for the next piece.
size_t IconvPieces(iconv_t cd, const std::string& in, std::string& out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char* dst = out.data();
    size_t room = out.size();
    while (left > 0) {
        size_t piece = std::min(left, kPiece);
        const size_t offered = piece;
        if (iconv(cd, &src, &piece, &dst, &room) == size_t(-1) && errno != EINVAL)
            Fail("iconv refused the text");
        if (piece == offered)
            Fail("iconv made no progress");
        left -= offered - piece;
    }
    iconv(cd, nullptr, nullptr, &dst, &room);
    return out.size() - room;
}

std::string IconvWhole(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        Fail("iconv_open failed");
    std::string out(in.size() * 2 + 16, '\0');
    out.resize(IconvPieces(cd, in, out));
    iconv_close(cd);
    return out;
}

size_t FilterPieces(CKanjiConversionFilter& filter, const std::string& in, std::string* keep = nullptr)
{
    const BYTE* src = reinterpret_cast<const BYTE*>(in.data());
    size_t total = 0;
    for (size_t at = 0; at < in.size(); at += kPiece) {
        BYTE* out;
        int n;
        filter.Convert(&out, &n, src + at, int(std::min(kPiece, in.size() - at)));
        total += size_t(n);
        if (keep)
            keep->append(reinterpret_cast<const char*>(out), size_t(n));
        benchmark::DoNotOptimize(out);
    }
    return total;
}

std::string NewerEscapes(std::string text)
{
    for (auto [older, newer] : {std::pair{"\x1B$@", "\x1B$B"}, std::pair{"\x1B(H", "\x1B(B"}})
        for (size_t at = 0; (at = text.find(older, at)) != std::string::npos; at += 3)
            text.replace(at, 3, newer);
    return text;
}

enum class Kind { Through, JisOut, JisIn, EucOut, EucIn };

struct Setup {
    const std::string* in;
    const char* to;
    const char* from;
};

Setup SetupFor(Kind kind)
{
    const Texts& t = GetTexts();
    switch (kind) {
    case Kind::JisOut:
        return {&t.sjis, "ISO-2022-JP", "CP932"};
    case Kind::JisIn:
        return {&t.jis, "CP932", "ISO-2022-JP"};
    case Kind::EucOut:
        return {&t.sjis, "EUC-JP-MS", "CP932"};
    case Kind::EucIn:
        return {&t.euc, "CP932", "EUC-JP-MS"};
    case Kind::Through:
        break;
    }
    return {&t.sjis, "CP932", "CP932"};
}

std::unique_ptr<CKanjiConversionFilter> MakeFilter(Kind kind)
{
    switch (kind) {
    case Kind::JisOut:
        return std::make_unique<CShiftJIStoOldJIS>();
    case Kind::JisIn:
        return std::make_unique<CJIStoShiftJIS>();
    case Kind::EucOut:
        return std::make_unique<CShiftJIStoEUC>();
    case Kind::EucIn:
        return std::make_unique<CEUCtoShiftJIS>();
    case Kind::Through:
        break;
    }
    return std::make_unique<CThroughFilter>();
}

void Filter_ours(benchmark::State& state, Kind kind)
{
    const Setup setup = SetupFor(kind);
    auto filter = MakeFilter(kind);
    std::string ours;
    FilterPieces(*filter, *setup.in, &ours);
    if (NewerEscapes(ours) != IconvWhole(setup.to, setup.from, *setup.in))
        Fail("a filter and iconv disagree on the text");
    for (auto _ : state) {
        filter->Reset();
        benchmark::DoNotOptimize(FilterPieces(*filter, *setup.in));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(setup.in->size()));
}

void Filter_baseline(benchmark::State& state, Kind kind)
{
    const Setup setup = SetupFor(kind);
    iconv_t cd = iconv_open(setup.to, setup.from);
    if (cd == iconv_t(-1))
        Fail("iconv_open failed");
    std::string out(setup.in->size() * 2 + 16, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(IconvPieces(cd, *setup.in, out));
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(setup.in->size()));
}

} // namespace

// A few passes over megabytes measure steadily; the whole run stays within seconds.
#define QVX_KANJI_BENCH(label, kind)                                                                         \
    BENCHMARK_CAPTURE(Filter_ours, label, kind)                                                              \
        ->Name(#label "/ours")                                                                               \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(3);                                                                                     \
    BENCHMARK_CAPTURE(Filter_baseline, label, kind)                                                          \
        ->Name(#label "/baseline")                                                                           \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(3)

QVX_KANJI_BENCH(SjisThrough, Kind::Through);
QVX_KANJI_BENCH(SjisToOldJis, Kind::JisOut);
QVX_KANJI_BENCH(JisToSjis, Kind::JisIn);
QVX_KANJI_BENCH(SjisToEuc, Kind::EucOut);
QVX_KANJI_BENCH(EucToSjis, Kind::EucIn);

QVX_BENCHMARK_RATIO_MAIN()

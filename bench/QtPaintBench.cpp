// A screenful of Japanese text, 80 columns by 40 rows, painted through the device context of the
// window layer onto an image by the Qt backend, against a bare QPainter drawing the same rows onto
// an image of the same size with the same font. Offscreen: no display is needed.
#include "bench/BenchRatio.h"
#include "platform/win/WinGdi.h"
#include "platform/win/qt/QtPaintTarget.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 40;
constexpr int kCellWidth = 8;
constexpr int kRowHeight = 16;

// Rows of exactly 80 half-width columns: ASCII, kanji, kana and half-width katakana mixed.
std::vector<std::string> ScreenRows()
{
    const std::string pieces[] = {"会議室のお知らせ ", "TAVIX 12:34 ", "ﾃｽﾄ ", "新着アーティクル",
                                  "No.1024 "};
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) {
        std::string row;
        for (int i = r; row.size() < kColumns; ++i) {
            const std::string& piece = pieces[size_t(i) % std::size(pieces)];
            row += row.size() + piece.size() <= kColumns ? piece : std::string(kColumns - row.size(), ' ');
        }
        rows.push_back(row);
    }
    return rows;
}

LOGFONT TerminalFont()
{
    LOGFONT font{};
    font.lfHeight = -kRowHeight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "ＭＳ ゴシック");
    return font;
}

void PaintThroughDC(benchmark::State& state)
{
    EnsureOffscreenQtApplication();
    const std::vector<std::string> rows = ScreenRows();
    CQtPaintTarget target(kColumns * kCellWidth, kRows * kRowHeight);
    HDC dc = target.CreateDC();
    const LOGFONT logFont = TerminalFont();
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(dc, font);
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r)
            TextOut(dc, 0, r * kRowHeight, rows[size_t(r)].c_str(), int(rows[size_t(r)].size()));
        benchmark::DoNotOptimize(target.Bits());
    }
    DeleteDC(dc);
    DeleteObject(font);
}

void PaintWithQPainter(benchmark::State& state)
{
    EnsureOffscreenQtApplication();
    CQtPaintTarget target(kColumns * kCellWidth, kRows * kRowHeight);
    target.SetDirectRows(ScreenRows());
    const LOGFONT font = TerminalFont();
    for (auto _ : state) {
        target.PaintRowsDirectly(font, kRowHeight);
        benchmark::DoNotOptimize(target.Bits());
    }
}

BENCHMARK(PaintThroughDC)->Name("paint_80x40_japanese/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintWithQPainter)->Name("paint_80x40_japanese/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

QVX_BENCHMARK_RATIO_MAIN()

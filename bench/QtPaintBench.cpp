// A screenful of Japanese text, 80 columns by 40 rows, painted through the device context of the
// window layer onto an image by the Qt backend, against a bare QPainter drawing the same rows onto
// an image of the same size with the same font. Offscreen: no display is needed.
#include "bench/BenchRatio.h"
#include "platform/base/CodePage.h"
#include "platform/win/DrawingSurface.h"
#include "platform/win/WinGdi.h"
#include "platform/win/qt/QtSurface.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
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
    const std::string pieces[] = {Utf8ToCp932("会議室のお知らせ "), "TAVIX 12:34 ", Utf8ToCp932("ﾃｽﾄ "),
                                  Utf8ToCp932("新着アーティクル"), "No.1024 "};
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
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", Utf8ToCp932("ＭＳ ゴシック").c_str());
    return font;
}

void PaintThroughDC(benchmark::State& state)
{
    const std::vector<std::string> rows = ScreenRows();
    QImage image(kColumns * kCellWidth, kRows * kRowHeight, QImage::Format_RGB32);
    CQtSurface surface(image, QPoint(0, 0));
    HDC dc = CreateSurfaceDC(surface, image.width(), image.height());
    const LOGFONT logFont = TerminalFont();
    HFONT font = CreateFontIndirect(&logFont);
    SelectObject(dc, font);
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r)
            TextOut(dc, 0, r * kRowHeight, rows[size_t(r)].c_str(), int(rows[size_t(r)].size()));
        benchmark::DoNotOptimize(image.constBits());
    }
    DeleteDC(dc);
    DeleteObject(font);
}

void PaintWithQPainter(benchmark::State& state)
{
    std::vector<QString> rows;
    for (const std::string& row : ScreenRows())
        rows.push_back(QString::fromStdString(Cp932ToUtf8(row)));
    QImage image(kColumns * kCellWidth, kRows * kRowHeight, QImage::Format_RGB32);
    const QFont font = QtFontOf(TerminalFont());
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int r = 0; r < kRows; ++r)
            painter.drawText(QPoint(0, r * kRowHeight + kRowHeight - 3), rows[size_t(r)]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(PaintThroughDC)->Name("paint_80x40_japanese/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintWithQPainter)->Name("paint_80x40_japanese/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need the Qt application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

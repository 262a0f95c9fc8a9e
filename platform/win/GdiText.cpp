/*
 * Measures and places text on a model in which a byte is one cell wide and a cell is half the font
 * height, without looking at any glyphs. A double-byte character thus takes two cells, and loops
 * that could cut one step by CharLength. LayoutText runs in a fixed order: prefixes are removed,
 * the text is split into paragraphs, tabs are expanded, lines are wrapped, then shortened, and
 * finally positioned. Each stage measures what the earlier ones left, so changing the order
 * changes the widths.
 */
#include "platform/win/GdiText.h"

#include "platform/base/Mbcs.h"
#include "platform/win/DrawingSurface.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDefaultFontHeight = 16;
constexpr int kMaxFontHeight = 32767;
constexpr int kTabCells = 8;
constexpr const char kEllipsis[] = "...";

// The scanning loops advance by this value, so it must be at least 1 for them to end.
int CharLength(const std::string& text, size_t at)
{
    return MbcsCharLength(text.data() + at, int(text.size() - at));
}

int Width(const std::string& text, int cell)
{
    return int(text.size()) * cell;
}

// The next tab stop right of pos: the listed stops first, then every interval from the origin.
int NextTabStop(int pos, int tabCount, const INT* tabStops, int tabOrigin, int cell)
{
    // A single positive stop is a repeating interval, not one position. With several stops,
    // positions past the last fall back to eight cells. The interval stays above zero because a
    // cell is at least one pixel wide.
    int interval = kTabCells * cell;
    if (tabStops && tabCount == 1 && tabStops[0] > 0)
        interval = tabStops[0];
    if (tabStops && tabCount > 1) {
        for (int i = 0; i < tabCount; ++i) {
            if (tabOrigin + tabStops[i] > pos)
                return tabOrigin + tabStops[i];
        }
    }
    const int offset = pos - tabOrigin;
    // Gives a stop strictly right of pos, also left of the origin, where division rounds towards
    // zero. With interval 64, offset 70 gives step 2 (128), 64 also gives 2, -64 gives 0 and -100
    // gives -1.
    const int steps =
        offset >= 0 ? offset / interval + 1 : -((-offset) / interval) + ((-offset) % interval ? 0 : 1);
    return tabOrigin + steps * interval;
}

// "&x" shows x (underlined on screen), "&&" shows "&".
std::string StripPrefixes(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); i += size_t(CharLength(text, i))) {
        if (text[i] == '&') {
            // Skips the first of a pair so that the second is copied below; "&Save && Exit"
            // becomes "Save & Exit". A lone mark at the end is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&')
                ++i;
            else
                continue;
        }
        // The program's own marks before the Latin and the kana mnemonic letter: the letters show.
        if (text[i] == '\x1E' || text[i] == '\x1F')
            continue;
        shown.append(text, i, size_t(CharLength(text, i)));
    }
    return shown;
}

std::vector<std::string> SplitParagraphs(const std::string& text)
{
    std::vector<std::string> paragraphs;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i += size_t(CharLength(text, i))) {
        // CR, LF and CR LF each end one paragraph, so "a\r\n\r\nb" gives "a", an empty paragraph
        // and "b".
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end adds no empty paragraph: "a\n" is one line.
    if (start < text.size())
        paragraphs.push_back(text.substr(start));
    return paragraphs;
}

std::string ExpandTabs(const std::string& text)
{
    std::string expanded;
    for (size_t i = 0; i < text.size(); i += size_t(CharLength(text, i))) {
        // Columns count from the start of the paragraph in output bytes. "ab\tc" gets six blanks;
        // a tab already on a stop gets eight.
        if (text[i] == '\t')
            expanded.append(size_t(kTabCells - int(expanded.size()) % kTabCells), ' ');
        else
            expanded.append(text, i, size_t(CharLength(text, i)));
    }
    return expanded;
}

// A paragraph in pieces that a line may end after: runs of blanks, runs of other single-byte
// characters (words), and single double-byte characters.
std::vector<std::string> BreakPieces(const std::string& text)
{
    // The pieces joined together give the text back: "ab  cd" becomes "ab", two blanks, "cd". Only
    // the space counts as blank, so an unexpanded tab stays part of a word.
    std::vector<std::string> pieces;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        if (CharLength(text, i) == 2) {
            i += 2;
        } else {
            const bool blank = text[i] == ' ';
            while (i < text.size() && CharLength(text, i) == 1 && (text[i] == ' ') == blank)
                ++i;
        }
        pieces.push_back(text.substr(start, i - start));
    }
    return pieces;
}

void TrimTrailingBlanks(std::string& line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
}

// Greedy filling: a word or double-byte character that does not fit starts a new line, unless
// the line holds nothing but blanks yet (a word wider than the rectangle overflows it). The
// blanks before a break are dropped.
void WrapParagraph(const std::string& text, int maxWidth, int cell, std::vector<std::string>& lines)
{
    std::string line;
    bool hasInk = false; // the line holds more than blanks
    for (const std::string& piece : BreakPieces(text)) {
        const bool blank = piece[0] == ' ';
        // Blanks never force a break themselves. With cell 8 and width 40, "ab cd ef" keeps "ab
        // cd" (exactly 40) and moves "ef" down.
        if (!blank && hasInk && Width(line, cell) + Width(piece, cell) > maxWidth) {
            TrimTrailingBlanks(line);
            lines.push_back(line);
            // hasInk may stay true, because the piece that forced the break is added to the new
            // line at once.
            line.clear();
        }
        line += piece;
        hasInk = hasInk || !blank;
    }
    // Pushed even when empty, so that an empty paragraph still takes up a line. Blanks at its end
    // stay and count in its width.
    lines.push_back(line);
}

// Shortens a line wider than maxWidth to whole characters and "...".
std::string WithEllipsis(const std::string& line, int maxWidth, int cell)
{
    if (Width(line, cell) <= maxWidth)
        return line;
    // With cell 8, width 64 and ten single-byte characters, room is 40 and five characters stay. A
    // negative room keeps none, and the dots alone may overflow.
    const int room = maxWidth - Width(kEllipsis, cell);
    size_t keep = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t next = i + size_t(CharLength(line, i));
        if (int(next) * cell > room)
            break;
        keep = next;
        i = next;
    }
    return line.substr(0, keep) + kEllipsis;
}

} // namespace

int FontPixelHeight(const LOGFONT& font)
{
    // The sign of lfHeight makes no difference here. Widened first, because the most negative LONG
    // has no positive counterpart.
    const long long height = std::llabs(static_cast<long long>(font.lfHeight));
    return height == 0 ? kDefaultFontHeight : int(std::min<long long>(height, kMaxFontHeight));
}

int FontCellWidth(const LOGFONT& font)
{
    // Rounded up, so even a height of 1 gives a cell of 1. The font's own lfWidth is not used.
    return (FontPixelHeight(font) + 1) / 2;
}

void GetModelTextMetrics(const LOGFONT& font, TEXTMETRIC* metrics)
{
    const int height = FontPixelHeight(font);
    const int cell = FontCellWidth(font);
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = height;
    // An eighth of the height, rounded to nearest; the ascent takes the rest, so both always add
    // up to the height. Height 16 gives 2 and 14.
    metrics->tmDescent = (height + 4) / 8;
    metrics->tmAscent = height - metrics->tmDescent;
    metrics->tmAveCharWidth = cell;
    // Room for a double-byte character, which takes two cells.
    metrics->tmMaxCharWidth = 2 * cell;
    metrics->tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFC;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = font.lfItalic;
    metrics->tmUnderlined = font.lfUnderline;
    metrics->tmStruckOut = font.lfStrikeOut;
    metrics->tmPitchAndFamily = FF_MODERN; // TMPF_FIXED_PITCH clear: fixed pitch
    metrics->tmCharSet = font.lfCharSet;
}

// One entry per byte, so a double-byte character has two. The text itself does not matter, and a
// negative count gives an empty result.
std::vector<int> TextAdvances(const LOGFONT& font, const char*, int count)
{
    return std::vector<int>(size_t(std::max(count, 0)), FontCellWidth(font));
}

int TextWidth(const LOGFONT& font, const char*, int count)
{
    return std::max(count, 0) * FontCellWidth(font);
}

// A tab's advance depends on where it begins, so pos follows the running position from x. With
// height 16 and default stops, "a\tb" from 0 gives 8, 56 and 8.
std::vector<int> TabbedAdvances(const LOGFONT& font, const char* text, int count, int x, int tabCount,
                                const INT* tabStops, int tabOrigin)
{
    const int cell = FontCellWidth(font);
    std::vector<int> advances;
    advances.reserve(size_t(std::max(count, 0)));
    int pos = x;
    for (int i = 0; i < count; ++i) {
        const int advance =
            text[i] == '\t' ? NextTabStop(pos, tabCount, tabStops, tabOrigin, cell) - pos : cell;
        advances.push_back(advance);
        pos += advance;
    }
    return advances;
}

TextLayout LayoutText(const LOGFONT& font, const char* text, int count, const RECT& rect, UINT format)
{
    const int cell = FontCellWidth(font);
    const int lineHeight = FontPixelHeight(font);
    const int maxWidth = rect.right - rect.left;
    // A negative count gives empty text here, not text up to its terminator, so the caller passes
    // the real length.
    std::string source(text ? text : "", text ? size_t(std::max(count, 0)) : 0);
    if (!(format & DT_NOPREFIX))
        source = StripPrefixes(source);

    std::vector<std::string> paragraphs;
    // Line breaks are not split here; they stay in the line and take a cell each. Empty text gives
    // no line at all.
    if (format & DT_SINGLELINE) {
        if (!source.empty())
            paragraphs.push_back(source);
    } else {
        paragraphs = SplitParagraphs(source);
    }
    std::vector<std::string> lines;
    for (std::string& paragraph : paragraphs) {
        // Done before wrapping, so tab columns follow the paragraph and not the wrapped lines.
        if (format & DT_EXPANDTABS)
            paragraph = ExpandTabs(paragraph);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            WrapParagraph(paragraph, maxWidth, cell, lines);
        else
            lines.push_back(paragraph);
    }
    // When only measuring, the full width is reported. The three flags act alike: the end of the
    // line is cut.
    if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(format & DT_CALCRECT)) {
        for (std::string& line : lines)
            line = WithEllipsis(line, maxWidth, cell);
    }

    TextLayout layout;
    layout.height = int(lines.size()) * lineHeight;
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single lines only, and centring wins over bottom. A line
        // taller than the rectangle starts above it when centred.
        if (format & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    for (const std::string& line : lines) {
        const int width = Width(line, cell);
        int x = rect.left;
        // A line wider than the rectangle gets a negative offset and sticks out on both sides;
        // right-aligned it sticks out on the left.
        if (format & DT_CENTER)
            x = rect.left + (maxWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        layout.lines.push_back({line, POINT{x, y}});
        layout.width = std::max(layout.width, width);
        y += lineHeight;
    }
    // After the loop y is the bottom of the last line. In a rectangle from 0 to 100, a centred
    // line of height 16 starts at 42 and gives 58; otherwise the result is the text height.
    // Without lines y was never advanced, so the height of 0 is used.
    const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) && !lines.empty();
    layout.result = placed ? y - rect.top : layout.height;
    return layout;
}

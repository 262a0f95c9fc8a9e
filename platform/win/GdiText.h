#pragma once
// The GDI layer's fixed-pitch text model: metrics, advances, tab stops and the DrawText layout.
// One cell per single-byte character, two per double-byte CP932 character.
#include "platform/win/WinGdi.h"

#include <string>
#include <vector>

void GetModelTextMetrics(const LOGFONT& font, TEXTMETRIC* metrics);

// One advance per byte; each byte of a double-byte character advances one cell.
std::vector<int> TextAdvances(const LOGFONT& font, const char* text, int count);
int TextWidth(const LOGFONT& font, const char* text, int count);

// As TextAdvances, with each tab advancing from where it stands (the text starts at x) to the
// next stop (TabbedTextOut's rules).
std::vector<int> TabbedAdvances(const LOGFONT& font, const char* text, int count, int x, int tabCount,
                                const INT* tabStops, int tabOrigin);

struct TextLayoutLine {
    std::string text;
    POINT pt;
};
struct TextLayout {
    std::vector<TextLayoutLine> lines;
    int width = 0;  // of the widest line
    int height = 0; // of all lines
    int result = 0; // what DrawText answers
};
TextLayout LayoutText(const LOGFONT& font, const char* text, int count, const RECT& rect, UINT format);

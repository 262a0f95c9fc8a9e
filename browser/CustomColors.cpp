#include "browser/CustomColors.h"

#include "core/Conversions.h"
#include "core/DataFile.h"
#include "core/ShareFile.h"

#include <cstring>

namespace {

constexpr char kFileName[] = "COLORS.DAT";
// Far longer than any "r,g,b": a longer line is damage and is skipped whole.
constexpr UINT kMaxLine = 64;

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// One decimal value 0..255 at p; p moves past it and the blanks after it.
BOOL ParseComponent(const char*& p, int& value)
{
    p = SkipBlanks(p);
    if (*p < '0' || *p > '9')
        return FALSE;
    value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > 255)
            return FALSE;
    }
    p = SkipBlanks(p);
    return TRUE;
}

// The next line without its line end; a line longer than kMaxLine is read to its end and reported
// as too long. FALSE at the end of the file.
BOOL ReadLimitedLine(CTextFile& file, CString& line, BOOL& tooLong)
{
    char buffer[kMaxLine + 2];
    tooLong = FALSE;
    if (!file.ReadString(buffer, sizeof buffer))
        return FALSE;
    size_t length = std::strlen(buffer);
    while (length > 0 && buffer[length - 1] != '\n' && length == sizeof buffer - 1) {
        tooLong = TRUE;
        if (!file.ReadString(buffer, sizeof buffer))
            break;
        length = std::strlen(buffer);
    }
    if (length > 0 && buffer[length - 1] == '\n')
        buffer[--length] = '\0';
    if (length > 0 && buffer[length - 1] == '\r')
        buffer[--length] = '\0';
    line = tooLong ? CString() : CString(buffer);
    return TRUE;
}

} // namespace

BOOL ParseCustomColorLine(const char* line, COLORREF& color)
{
    int rgb[3];
    const char* p = line;
    for (int i = 0; i < 3; ++i) {
        if (!ParseComponent(p, rgb[i]))
            return FALSE;
        if (i < 2 && *p++ != ',')
            return FALSE;
    }
    if (*p != '\0')
        return FALSE;
    color = RGB(rgb[0], rgb[1], rgb[2]);
    return TRUE;
}

void LoadCustomColors(COLORREF colors[kCustomColorCount])
{
    for (int i = 0; i < kCustomColorCount; ++i)
        colors[i] = RGB(255, 255, 255);
    CString path;
    if (ResolveDataFilePath(path, kFileName, FALSE, 0).IsEmpty())
        return;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    CString line;
    BOOL tooLong = FALSE;
    for (int i = 0; i < kCustomColorCount && ReadLimitedLine(file, line, tooLong); ++i) {
        COLORREF color;
        if (!tooLong && ParseCustomColorLine(line, color))
            colors[i] = color;
    }
}

BOOL SaveCustomColors(const COLORREF colors[kCustomColorCount])
{
    // Written beside the file and put in its place only when whole, so a failed write never leaves
    // half a palette.
    CDataFileSave save(kFileName);
    CTextFile file;
    return save.Save(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText, [&] {
        for (int i = 0; i < kCustomColorCount; ++i)
            file.WriteString(FormatRgb(colors[i]) + "\n");
    });
}

#pragma once
// The graphics device interface as the program uses it. The display: the system colours and
// metrics and the display's information context, from one display-metrics record (fixed
// defaults headless, the desktop's under Qt). The GDI objects (fonts, brushes, pens, bitmaps,
// rectangular regions) and the device contexts that views paint through; a device context draws
// on a surface that the backend supplies (platform/win/DrawingSurface.h). Text is CP932 bytes
// in every call.
#include "platform/base/Types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_DESKTOP = COLOR_BACKGROUND,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_BTNSHADOW = 16,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
};
constexpr int kSysColorCount = COLOR_INFOBK + 1;

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CYMENU = 15,
    SM_CXFULLSCREEN = 16,
    SM_CYFULLSCREEN = 17,
    SM_CYVSCROLL = 20,
    SM_CXHSCROLL = 21,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
    SM_CXEDGE = 45,
    SM_CYEDGE = 46,
    SM_CXSMICON = 49,
    SM_CYSMICON = 50,
};

// Device capabilities of GetDeviceCaps.
enum : int {
    TECHNOLOGY = 2,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};
// GetDeviceCaps(TECHNOLOGY).
enum : int {
    DT_RASDISPLAY = 1,
    DT_RASPRINTER = 2,
};

// The display as the program sees it. The defaults are a 1024 x 768 screen at 96 dots per inch
// with the classic Windows colours and frame sizes.
struct DisplayMetrics {
    int screenWidth = 1024;
    int screenHeight = 768;
    int dpiX = 96;
    int dpiY = 96;
    COLORREF sysColors[kSysColorCount] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(192, 192, 192), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    int captionHeight = 19;
    int menuHeight = 19;
    int scrollBarSize = 16; // width of a vertical bar, height of a horizontal one
    int borderSize = 1;
    int edgeSize = 2;
    int dialogFrameSize = 3;
    int frameSize = 4;
    int iconSize = 32;
    int smallIconSize = 16;
};

// The window system's backend installs the desktop's values; tests install their own.
void SetDisplayMetrics(const DisplayMetrics& metrics);
const DisplayMetrics& GetDisplayMetrics();

// 0 for an index outside the set, as the system answers.
COLORREF GetSysColor(int index);
int GetSystemMetrics(int index);

struct HDC__;
using HDC = HDC__*;
// Only the "DISPLAY" driver is known; nullptr for any other. Free the context with DeleteDC.
HDC CreateIC(const char* driver, const char* device, const char* output, const void* initData);
// Frees any device context: information, memory or one the window system made.
BOOL DeleteDC(HDC dc);
// 0 for an invalid context or an unknown index. A memory context answers BITSPIXEL with the
// depth of its bitmap; every other context describes the display.
int GetDeviceCaps(HDC dc, int index);

// ---- GDI objects ----

// Opaque handles. Each kind converts to HGDIOBJ as in Win32; back with a cast.
struct HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
using HGDIOBJ = HGDIOBJ__*;
using HFONT = HFONT__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HPALETTE = HPALETTE__*;

// What SelectObject answers for a region it could not select.
inline const HGDIOBJ HGDI_ERROR = reinterpret_cast<HGDIOBJ>(LONG_PTR(-1));
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

enum : DWORD {
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_PAL = 5,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
    OBJ_MEMDC = 10,
};

// Stock objects of GetStockObject: created once, the same handle every time, never deleted.
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    DEFAULT_PALETTE = 15,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
using LPLOGBRUSH = LOGBRUSH*;
enum : UINT {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = BS_NULL,
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};

// A device-dependent bitmap as GetObject describes it; bmBits is always nullptr.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;
// tmPitchAndFamily: the bit is set for a VARIABLE-pitch font, as in Win32.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;

// The text metrics of every font are one fixed-pitch model that matches the column grid of the
// program's views (and the Japanese font of the Qt backend): a font h pixels high (|lfHeight|,
// 16 when 0) has cells w = h / 2 (rounded) wide; a single-byte character takes one cell, a
// double-byte CP932 character (lead byte and the byte after it) two.
HFONT CreateFontIndirect(const LOGFONT* logFont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
// A brush that always paints the current colour of a system colour; like a stock object it is
// never deleted. nullptr for an index outside the set.
HBRUSH GetSysColorBrush(int index);
// Width 0 draws one pixel wide, as width 1 does.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logPen);
// planes must be 1 and bitsPerPixel 1 or 32. bits, when given, holds the rows top down, each
// padded to 16 bits: for 1 bit a pixel the leftmost pixel in the high bit and 1 white; for 32
// bits a pixel blue, green, red and an unused byte.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A 32-bit bitmap of the program's bitmap resource (name: a string or MAKEINTRESOURCE); nullptr
// when there is none or it is not a bitmap that can be read.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// As deep as the context's surface: the display's 32 bits, or the bitmap selected into a memory
// context (a new memory context holds a 1 x 1 monochrome one). 0 x 0 gives a 1 x 1 monochrome
// bitmap, as in Win32. Pixels start black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// NULLREGION or SIMPLEREGION (every region here is one rectangle); ERROR for a bad handle.
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
// LOGFONT, LOGBRUSH, LOGPEN or BITMAP; with a null buffer the size the object needs. Copies at
// most size bytes and returns how many it copied; 0 for a bad handle.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
// Deleting a stock object does nothing and succeeds. An object still selected into a device
// context (or held by a saved state) goes when the last context lets it go.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);

enum : int {
    ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3,
};

// ---- Device contexts ----

// A memory context whose surface is a recording (platform/win/DrawingSurface.h); it paints
// into the pixels of the bitmap selected into it.
HDC CreateCompatibleDC(HDC dc);
// The previous object of that kind; nullptr on failure. A region is copied into the clip and the
// answer is its complexity (cast to HGDIOBJ), HGDI_ERROR on failure. A bitmap goes only into a
// memory context, and into one context at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

enum : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};
enum : UINT {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

COLORREF SetTextColor(HDC dc, COLORREF color); // CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode); // 0 on failure
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align); // GDI_ERROR on failure
UINT GetTextAlign(HDC dc);
// The colour itself on the display; black or white in a monochrome memory context.
COLORREF GetNearestColor(HDC dc, COLORREF color);

enum : int {
    MM_TEXT = 1,
};
// Only MM_TEXT: logical units are pixels. Any other mode fails (0) and leaves MM_TEXT.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);

// The state of the context (objects, colours, modes, position, clip) on a stack. SaveDC answers
// the new depth, 0 on failure; RestoreDC(dc, -1) brings back the last saved state, a positive
// depth the state that SaveDC answered with it, dropping the later ones.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC);

// The clip is one rectangle inside the visible area (the surface, or the part being painted).
// Each answers the complexity of the new clip.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region); // nullptr removes the clip
int GetClipBox(HDC dc, LPRECT rect);

// ---- Text ----

enum : UINT {
    ETO_OPAQUE = 0x0002,
    ETO_CLIPPED = 0x0004,
};
enum : UINT {
    DT_TOP = 0x00000000,
    DT_LEFT = 0x00000000,
    DT_CENTER = 0x00000001,
    DT_RIGHT = 0x00000002,
    DT_VCENTER = 0x00000004,
    DT_BOTTOM = 0x00000008,
    DT_WORDBREAK = 0x00000010,
    DT_SINGLELINE = 0x00000020,
    DT_EXPANDTABS = 0x00000040,
    DT_NOCLIP = 0x00000100,
    DT_EXTERNALLEADING = 0x00000200,
    DT_CALCRECT = 0x00000400,
    DT_NOPREFIX = 0x00000800,
    DT_EDITCONTROL = 0x00002000,
    DT_PATH_ELLIPSIS = 0x00004000,
    DT_END_ELLIPSIS = 0x00008000,
    DT_WORD_ELLIPSIS = 0x00040000,
};

// The text is drawn at the position the text alignment makes of (x, y) (the current position
// with TA_UPDATECP, which then moves past the text).
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED clips the text to it.
// advances, when given, holds one advance per byte (a double-byte character moves by the sum of
// its two).
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* advances);
// Tabs go to the given stops (pixels from tabOrigin): none, every 8 average character widths;
// one, every that many pixels; more, those positions, then every 8 average character widths.
// Answers the extent, width in the low word, height in the high word.
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops,
                   int tabOrigin);
DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount, const INT* tabStops);
// count -1 for a NUL-terminated text. Lines break at CR LF, CR or LF unless DT_SINGLELINE;
// DT_WORDBREAK wraps after blanks and around double-byte characters (a word wider than the
// rectangle stays whole); "&" marks a mnemonic unless DT_NOPREFIX ("&&" draws "&"); DT_VCENTER
// and DT_BOTTOM apply to single lines; DT_EXPANDTABS sets tabs every 8 average character widths;
// the ellipsis flags all shorten a line at its end. DT_CALCRECT draws nothing and sets the right
// and bottom of the rectangle to the widest line and the last line. Answers the height of the
// text (with DT_VCENTER or DT_BOTTOM, from the top of the rectangle to the bottom of the text).
int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// ---- Filling, lines and pixels ----

// A brush may also be a system colour index + 1, as in a window class ((HBRUSH)(COLOR_WINDOW + 1)).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush); // one pixel wide, inside the rectangle
BOOL InvertRect(HDC dc, const RECT* rect);
// Outlined with the pen and filled with the brush, right and bottom edges excluded.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
// From the current position to (x, y), the end point itself not drawn; the position moves there.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// A pixel is drawn with the XOR of a 50% pattern, so drawing twice removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

enum : DWORD {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};
// Every ternary raster operation works on memory bitmaps. A monochrome source turns black into
// the destination's text colour and white into its background colour; a colour source going
// into a monochrome bitmap turns its background colour white and everything else black.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// Pixels exist only in memory bitmaps: GetPixel answers CLR_INVALID elsewhere and outside the
// clip; SetPixel answers the colour it set (CLR_INVALID outside the clip).
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

enum : UINT {
    BDR_RAISEDOUTER = 0x0001,
    BDR_SUNKENOUTER = 0x0002,
    BDR_RAISEDINNER = 0x0004,
    BDR_SUNKENINNER = 0x0008,
    BDR_OUTER = 0x0003,
    BDR_INNER = 0x000C,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};
enum : UINT {
    BF_LEFT = 0x0001,
    BF_TOP = 0x0002,
    BF_RIGHT = 0x0004,
    BF_BOTTOM = 0x0008,
    BF_TOPLEFT = BF_TOP | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_MIDDLE = 0x0800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000,
};
// The 3-D border in the system colours; BF_ADJUST moves the rectangle inside the border.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);

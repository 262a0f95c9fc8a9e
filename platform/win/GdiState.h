#pragma once
// The GDI layer's own state behind the handles, shared by its two halves: the objects and the
// device context state (WinGdi.cpp) and the drawing calls (GdiDrawing.cpp).
#include "platform/win/DrawingSurface.h"
#include "platform/win/GdiRaster.h"

#include <memory>
#include <optional>
#include <vector>

namespace gdi {

struct GdiObject {
    DWORD type = 0;
    bool stock = false;
    int holds = 0;              // device context states (current and saved) that select it
    bool deletePending = false; // deleted while held: goes when the last hold goes
    HDC selectedInto = nullptr; // a bitmap's memory context
    LOGFONT font{};
    LOGBRUSH brush{};
    int sysColor = -1; // a brush of GetSysColorBrush
    LOGPEN pen{};
    PixelBitmap bitmap;
    RECT region{};
};

struct DcState {
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT position{};
    bool clipped = false;
    RECT clip{};
};

enum class ContextKind { Information, Surface, Memory };

struct DeviceContext {
    ContextKind kind = ContextKind::Information;
    CDrawingSurface* surface = nullptr;
    std::unique_ptr<CDrawingSurface> ownedSurface;
    RECT visible{}; // the surface's extent, narrowed to the part being painted
    DcState state;
    std::vector<DcState> saved;
    // A printer's context reports its page, not the screen (pageDpi 0: not a printer's).
    SIZE pageSize{};
    int pageDpi = 0;
};

// An object still usable by handle (not awaiting its deletion); type 0 takes any kind.
GdiObject* Live(HGDIOBJ handle, DWORD type = 0);
// Any object, also one awaiting deletion: the objects that device context states hold.
GdiObject* Held(HGDIOBJ handle);
DeviceContext* FindDC(HDC dc);
// The bitmap a memory context paints; nullptr for any other context.
PixelBitmap* Pixels(const DeviceContext& dc);
// The visible area narrowed by the clip; empty when nothing is left.
RECT ClipBox(const DeviceContext& dc);
const LOGFONT& CurrentFont(const DeviceContext& dc);
DrawState Snapshot(const DeviceContext& dc);
// The colour a brush paints; none for a null brush.
std::optional<COLORREF> BrushColor(const LOGBRUSH& brush);
// The colour a brush handle paints (none for a null brush); false when it is no brush at all.
bool FindBrushColor(HBRUSH brush, std::optional<COLORREF>& color);
RECT NormalisedRect(int left, int top, int right, int bottom);

} // namespace gdi

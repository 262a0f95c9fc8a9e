/*
 * Replays the records of a device context one at a time: Draw opens a painter on the image, shifts
 * its origin, sets the record's clip and then paints by kind. The painter lives for a single call,
 * so a pen, clip or composition mode set for one record does not reach the next. Text is placed
 * cell by cell from the record's advances, with glyph layouts cached across calls and surfaces.
 * Blits turn raster operations into Qt composition modes.
 */
#include "platform/win/qt/QtSurface.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <QTransform>

namespace {

QColor ColorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A RECT excludes its right and bottom edges while QRect's corner point is included: left 10 and
// right 20 become columns 10 to 19, a width of 10.
QRect RectOf(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

Qt::PenStyle PenStyleOf(UINT style)
{
    switch (style) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    // PS_SOLID arrives here, as does any style without a case.
    default:
        return Qt::SolidLine;
    }
}

QPen PenOf(const LOGPEN& pen)
{
    QPen qpen(ColorOf(pen.lopnColor));
    qpen.setStyle(PenStyleOf(pen.lopnStyle));
    // GDI draws a pen of width 0 one pixel wide, hence the minimum of 1.
    qpen.setWidth(std::max<LONG>(1, pen.lopnWidth.x));
    // Qt's default square cap would lengthen each line by half the pen width at both ends.
    qpen.setCapStyle(Qt::FlatCap);
    return qpen;
}

bool HasBrush(const LOGBRUSH& brush)
{
    return brush.lbStyle != BS_NULL;
}

// The laid-out glyphs of single characters by font: a screen of text draws the same few hundred
// characters again and again, and laying one out is most of the cost of drawing it. Bounded: a page
// of rare characters empties it rather than growing it without end.
const QStaticText& CellGlyph(const QFont& font, const QString& fontKey, const std::string& piece)
{
    // Shared by all surfaces. The reference returned is good until the next insert or clear, so
    // the caller draws with it at once and does not keep it.
    static QHash<QString, QStaticText> glyphs;
    // Latin-1 maps each byte to one character, so different byte pairs give different keys without
    // a CP932 conversion on every lookup. The separator keeps the font's key apart from the text.
    const QString key = fontKey + QChar(0x1F) + QString::fromLatin1(piece.data(), int(piece.size()));
    auto found = glyphs.constFind(key);
    if (found != glyphs.constEnd())
        return *found;
    // Emptied before the insert, so the table holds at most 8192 entries.
    if (glyphs.size() >= 8192)
        glyphs.clear();
    QStaticText glyph(QString::fromStdString(Cp932ToUtf8(piece)));
    glyph.setTextFormat(Qt::PlainText);
    glyph.setPerformanceHint(QStaticText::AggressiveCaching);
    // Laid out for the font the painter already has; drawing with another font would make Qt lay
    // the glyph out again.
    glyph.prepare(QTransform(), font);
    return *glyphs.insert(key, glyph);
}

// The characters of CP932 text, each at the x offset of its first byte's cell.
void DrawCells(QPainter& painter, const DrawRecord& record)
{
    const QFont font = painter.font();
    const QString fontKey = font.key();
    int x = record.pt.x;
    const std::string& text = record.text;
    for (size_t i = 0; i < text.size();) {
        // A lead byte at the very end of the text has no partner and is taken as a single byte.
        const bool pair = i + 1 < text.size() && _ismbblead(BYTE(text[i]));
        const size_t length = pair ? 2 : 1;
        int width = 0;
        // Advances are stored per byte, so a pair adds two: 8 and 8 move x by 16. Bytes beyond the
        // end of advances add nothing.
        for (size_t k = i; k < i + length && k < record.advances.size(); ++k)
            width += record.advances[k];
        const std::string piece = text.substr(i, length);
        // Blanks have no ink; they just move x on, and a tab's width is already in its advance.
        if (piece != "\t" && piece != " ")
            painter.drawStaticText(QPointF(x, record.pt.y), CellGlyph(font, fontKey, piece));
        x += width;
        i += length;
    }
}

void DrawTextRecord(QPainter& painter, const DrawRecord& record)
{
    const DrawState& state = record.state;
    // The opaque rectangle is filled before ETO_CLIPPED narrows the clip, and both come before the
    // text so that the background lies beneath it.
    if (record.kind == DrawKind::ExtTextOut && (record.flags & ETO_OPAQUE) && !IsEmpty(record.rect))
        painter.fillRect(RectOf(record.rect), ColorOf(state.bkColor));
    // Intersecting keeps the context's own clip in force; replacing it would let text spill
    // outside the visible region.
    if (record.kind == DrawKind::ExtTextOut && (record.flags & ETO_CLIPPED) && !IsEmpty(record.rect))
        painter.setClipRect(RectOf(record.rect), Qt::IntersectClip);
    // Separate from ETO_OPAQUE: this fills the box of the text itself, within whatever clip now
    // holds.
    if (state.bkMode == OPAQUE) {
        const RECT box = record.TextBox();
        if (!IsEmpty(box))
            painter.fillRect(RectOf(box), ColorOf(state.bkColor));
    }
    painter.setFont(QtFontOf(state.font));
    painter.setPen(ColorOf(state.textColor));
    DrawCells(painter, record);
}

QImage ImageOf(const BitmapPixels& source)
{
    QImage image(source.width, source.height, QImage::Format_RGB32);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            image.setPixelColor(x, y, ColorOf(source.At(x, y)));
    return image;
}

void FillByRop(QPainter& painter, const DrawRecord& record)
{
    const QRect rect = RectOf(record.rect);
    switch (record.rop) {
    case BLACKNESS:
        painter.fillRect(rect, Qt::black);
        break;
    case WHITENESS:
        painter.fillRect(rect, Qt::white);
        break;
    case DSTINVERT:
    case PATINVERT:
        // This mode inverts what is on the image and ignores the source colour, so the white
        // passed below does not show. A green 00FF00 becomes FF00FF.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(rect, Qt::white);
        break;
    // PATCOPY comes here and fills with the brush colour; a null brush leaves the image as it was.
    default:
        if (HasBrush(record.state.brush))
            painter.fillRect(rect, ColorOf(record.state.brush.lbColor));
        break;
    }
}

void DrawBlt(QPainter& painter, const DrawRecord& record, const BitmapPixels* source)
{
    if (!source) {
        FillByRop(painter, record);
        return;
    }
    QImage image = ImageOf(*source);
    // image is a copy made for this call, so inverting it leaves the source pixels alone.
    if (record.rop == NOTSRCCOPY)
        image.invertPixels();
    const QRect from = RectOf(record.source);
    const QRect to = RectOf(record.rect);
    if (record.rop == SRCINVERT)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (record.rop == SRCAND)
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (record.rop == SRCPAINT)
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    // Rectangles of different sizes make Qt scale the image, which is how StretchBlt is served.
    // SRCCOPY sets no mode and simply overwrites, as RGB32 pixels are opaque.
    painter.drawImage(to, image, from);
}

} // namespace

QFont QtFontOf(const LOGFONT& font)
{
    QFont qfont(QStringLiteral("TakaoGothic"));
    // Steers Qt towards another fixed-pitch font if the named family is not installed.
    qfont.setStyleHint(QFont::Monospace);
    qfont.setPixelSize(FontPixelHeight(font));
    // FW_SEMIBOLD is 600, so a weight of 500 stays regular and 700 turns bold.
    qfont.setBold(font.lfWeight >= FW_SEMIBOLD);
    qfont.setItalic(font.lfItalic != 0);
    qfont.setUnderline(font.lfUnderline != 0);
    qfont.setStrikeOut(font.lfStrikeOut != 0);
    // Kerning would pull neighbouring characters off the cell grid when a whole row is drawn in
    // one call.
    qfont.setKerning(false);
    return qfont;
}

void CQtSurface::Draw(const DrawRecord& record, const BitmapPixels* source)
{
    QPainter painter(&m_image);
    // Moved before the clip is set, because the clip and the record's coordinates are both
    // relative to the context: with an origin of 4, 30 its point 0, 0 lands on image pixel 4, 30.
    painter.translate(m_origin);
    if (IsEmpty(record.state.clip))
        return; // nothing of the context is visible
    painter.setClipRect(RectOf(record.state.clip));
    switch (record.kind) {
    case DrawKind::TextOut:
    case DrawKind::ExtTextOut:
    case DrawKind::TabbedTextOut:
    case DrawKind::DrawText:
        DrawTextRecord(painter, record);
        break;
    case DrawKind::FillRect:
        painter.fillRect(RectOf(record.rect), ColorOf(record.color));
        break;
    case DrawKind::FrameRect:
        painter.setPen(ColorOf(record.color));
        // A one-pixel outline covers one column and row more than the QRect's size. For a RECT of
        // 0, 0, 10, 5 the size is cut to 9 by 4, and the outline covers columns 0 to 9 and rows 0
        // to 4.
        painter.drawRect(RectOf(record.rect).adjusted(0, 0, -1, -1));
        break;
    case DrawKind::InvertRect:
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(RectOf(record.rect), Qt::white);
        break;
    case DrawKind::DrawFocusRect: {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(RectOf(record.rect).adjusted(0, 0, -1, -1));
        break;
    }
    case DrawKind::Rectangle:
        painter.setPen(PenOf(record.state.pen));
        // A new painter has no brush, so with a null brush just the outline is drawn.
        if (HasBrush(record.state.brush))
            painter.setBrush(ColorOf(record.state.brush.lbColor));
        painter.drawRect(RectOf(record.rect).adjusted(0, 0, -1, -1));
        break;
    case DrawKind::LineTo:
    case DrawKind::Polyline:
        painter.setPen(PenOf(record.state.pen));
        // Each segment joins a point to the one before it; with fewer than two points nothing is
        // drawn.
        for (size_t i = 1; i < record.points.size(); ++i)
            painter.drawLine(QPoint(record.points[i - 1].x, record.points[i - 1].y),
                             QPoint(record.points[i].x, record.points[i].y));
        break;
    case DrawKind::PatBlt:
        FillByRop(painter, record);
        break;
    case DrawKind::BitBlt:
    case DrawKind::StretchBlt:
        DrawBlt(painter, record, source);
        break;
    case DrawKind::SetPixel:
        painter.setPen(ColorOf(record.color));
        painter.drawPoint(record.pt.x, record.pt.y);
        break;
    case DrawKind::DrawEdge: {
        for (const EdgeBand& band : DecomposeEdge(record.rect, record.edge, record.flags, nullptr))
            painter.fillRect(RectOf(band.rect), ColorOf(band.color));
        break;
    }
    }
}

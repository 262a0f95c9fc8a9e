#include "platform/win/qt/QtSurface.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace {

QColor ColorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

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
    default:
        return Qt::SolidLine;
    }
}

QPen PenOf(const LOGPEN& pen)
{
    QPen qpen(ColorOf(pen.lopnColor));
    qpen.setStyle(PenStyleOf(pen.lopnStyle));
    qpen.setWidth(std::max<LONG>(1, pen.lopnWidth.x));
    qpen.setCapStyle(Qt::FlatCap);
    return qpen;
}

bool HasBrush(const LOGBRUSH& brush)
{
    return brush.lbStyle != BS_NULL;
}

// The characters of CP932 text, each with the x offset of its first byte's cell.
void DrawCells(QPainter& painter, const DrawRecord& record, int height)
{
    int x = record.pt.x;
    const std::string& text = record.text;
    for (size_t i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && _ismbblead(BYTE(text[i]));
        const size_t length = pair ? 2 : 1;
        int width = 0;
        for (size_t k = i; k < i + length && k < record.advances.size(); ++k)
            width += record.advances[k];
        const std::string piece = text.substr(i, length);
        if (piece != "\t" && piece != " ") {
            const QString glyph = QString::fromStdString(Cp932ToUtf8(piece));
            painter.drawText(QRect(x, record.pt.y, std::max(width, 1), height),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, glyph);
        }
        x += width;
        i += length;
    }
}

void DrawTextRecord(QPainter& painter, const DrawRecord& record)
{
    const DrawState& state = record.state;
    const int height = FontPixelHeight(state.font);
    if (record.kind == DrawKind::ExtTextOut && (record.flags & ETO_OPAQUE) && !IsEmpty(record.rect))
        painter.fillRect(RectOf(record.rect), ColorOf(state.bkColor));
    if (record.kind == DrawKind::ExtTextOut && (record.flags & ETO_CLIPPED) && !IsEmpty(record.rect))
        painter.setClipRect(RectOf(record.rect), Qt::IntersectClip);
    if (state.bkMode == OPAQUE) {
        const RECT box = record.TextBox();
        if (!IsEmpty(box))
            painter.fillRect(RectOf(box), ColorOf(state.bkColor));
    }
    painter.setFont(QtFontOf(state.font));
    painter.setPen(ColorOf(state.textColor));
    DrawCells(painter, record, height);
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
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(rect, Qt::white);
        break;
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
    painter.drawImage(to, image, from);
}

} // namespace

QFont QtFontOf(const LOGFONT& font)
{
    QFont qfont(QStringLiteral("TakaoGothic"));
    qfont.setStyleHint(QFont::Monospace);
    qfont.setPixelSize(FontPixelHeight(font));
    qfont.setBold(font.lfWeight >= FW_SEMIBOLD);
    qfont.setItalic(font.lfItalic != 0);
    qfont.setUnderline(font.lfUnderline != 0);
    qfont.setStrikeOut(font.lfStrikeOut != 0);
    qfont.setKerning(false);
    return qfont;
}

void CQtSurface::Draw(const DrawRecord& record, const BitmapPixels* source)
{
    QPainter painter(&m_image);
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
        if (HasBrush(record.state.brush))
            painter.setBrush(ColorOf(record.state.brush.lbColor));
        painter.drawRect(RectOf(record.rect).adjusted(0, 0, -1, -1));
        break;
    case DrawKind::LineTo:
    case DrawKind::Polyline:
        painter.setPen(PenOf(record.state.pen));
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

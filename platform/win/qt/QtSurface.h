#pragma once
// Paints the drawing records of a device context onto an image with QPainter: the client area of a
// window lies at an offset inside the image of the whole window.
#include "platform/win/DrawingSurface.h"

#include <QImage>
#include <QPoint>

class QFont;

class CQtSurface : public CDrawingSurface {
public:
    CQtSurface(QImage& image, QPoint origin) : m_image(image), m_origin(origin) {}
    void Draw(const DrawRecord& record, const BitmapPixels* source) override;

private:
    QImage& m_image;
    QPoint m_origin;
};

// The Qt font of a GDI font. Every face becomes the one fixed-pitch Japanese family, whose
// half-width characters are exactly half its full-width ones, so the cell grid of the text model holds.
QFont QtFontOf(const LOGFONT& font);

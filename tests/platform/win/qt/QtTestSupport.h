#pragma once
// Shared by the on-screen tests: letting Qt and the window system settle, and looking at what was painted.
#include "platform/win/testing/WindowHarness.h"

#include <QCoreApplication>
#include <QImage>
#include <QRect>

// Lets Qt and the window system finish what is pending: painting, queued input.
inline void PumpSettled()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        PumpPending();
    }
}

// Whether anything in the area differs from its top-left pixel.
inline bool PaintedSomething(const QImage& image, QRect area)
{
    const QRgb background = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

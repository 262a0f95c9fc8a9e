#pragma once
// What the on-screen tests look at, for the layer's own Qt tests that hold Qt's types; the program's
// screenshot tests reach the same through ScreenHarness.h.
#include <QImage>
#include <QRect>

// Lets Qt and the window system finish what is pending: painting, queued input.
void PumpSettledOnScreen();
// Whether anything in the area differs from its top-left pixel.
bool PaintedSomething(const QImage& image, QRect area);

#pragma once
// Images to paint on with the Qt backend, for measuring it without a display: a device context of
// the window layer over an image, and the same image painted with a bare QPainter. No Qt types here,
// so that code outside the backend can use them.
#include "platform/win/WinGdi.h"

#include <memory>
#include <string>
#include <vector>

// The offscreen Qt application the fonts need, made once (QT_QPA_PLATFORM defaults to offscreen).
void EnsureOffscreenQtApplication();

// A bare top-level Qt window of that size shown and its events processed, then gone: what a
// program's start costs Qt alone. Needs the Qt application of the program's session.
void ShowBareQtWindow(int width, int height);

class CQtPaintTarget {
public:
    CQtPaintTarget(int width, int height);
    ~CQtPaintTarget();
    CQtPaintTarget(const CQtPaintTarget&) = delete;
    CQtPaintTarget& operator=(const CQtPaintTarget&) = delete;

    // A device context drawing onto the image through the backend; the caller deletes it.
    HDC CreateDC();
    // The rows (CP932) to paint with a bare QPainter, converted here once.
    void SetDirectRows(const std::vector<std::string>& rows);
    // Those rows drawn with a bare QPainter in the font, one row every rowHeight pixels.
    void PaintRowsDirectly(const LOGFONT& font, int rowHeight);
    const void* Bits() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

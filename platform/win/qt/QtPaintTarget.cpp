/*
 * Offers one RGB32 image to two painters: a device context whose records go through CQtSurface,
 * and a plain QPainter that draws stored rows. Both write the same pixels, which Bits exposes. The
 * Qt application has to exist before text is drawn, since Qt's fonts depend on it.
 */
#include "platform/win/qt/QtPaintTarget.h"

#include "platform/base/CodePage.h"
#include "platform/win/DrawingSurface.h"
#include "platform/win/qt/QtSurface.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

void EnsureOffscreenQtApplication()
{
    if (QGuiApplication::instance())
        return;
    // The final 0 keeps a platform the environment already names.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "quilvex";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

void ShowBareQtWindow(int width, int height)
{
    QWidget window;
    window.resize(width, height);
    window.show();
    QCoreApplication::processEvents();
}

struct CQtPaintTarget::Impl {
    // The surface refers to image, so image is declared, and therefore built, first.
    Impl(int width, int height) : image(width, height, QImage::Format_RGB32), surface(image, QPoint(0, 0)) {}
    QImage image;
    CQtSurface surface;
    std::vector<QString> rows;
};

CQtPaintTarget::CQtPaintTarget(int width, int height) : m_impl(std::make_unique<Impl>(width, height)) {}

CQtPaintTarget::~CQtPaintTarget() = default;

HDC CQtPaintTarget::CreateDC()
{
    return CreateSurfaceDC(m_impl->surface, m_impl->image.width(), m_impl->image.height());
}

void CQtPaintTarget::SetDirectRows(const std::vector<std::string>& rows)
{
    m_impl->rows.clear();
    for (const std::string& row : rows)
        m_impl->rows.push_back(QString::fromStdString(Cp932ToUtf8(row)));
}

void CQtPaintTarget::PaintRowsDirectly(const LOGFONT& font, int rowHeight)
{
    QPainter painter(&m_impl->image);
    painter.setFont(QtFontOf(font));
    painter.setPen(Qt::black);
    // The y given to drawText is the baseline: with rowHeight 16, row 0 sits at 13 and row 1 at
    // 29.
    for (size_t r = 0; r < m_impl->rows.size(); ++r)
        painter.drawText(QPoint(0, int(r) * rowHeight + rowHeight - 3), m_impl->rows[r]);
}

const void* CQtPaintTarget::Bits() const
{
    return m_impl->image.constBits();
}

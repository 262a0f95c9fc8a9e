/*
 * Runs the print and preview dialogs and carries a job's pages from an off-screen image to the
 * printer. BeginDocument opens the painter, each BeginPage hands out a surface over a fresh white
 * image, EndPage lays that image on the paper, and EndDocument closes the painter. A job from the
 * print dialog owns its printer; a preview's job borrows the one it is given.
 */
#include "platform/win/qt/QtPrinting.h"

#include "platform/base/CodePage.h"
#include "platform/win/qt/QtDialogs.h"
#include "platform/win/qt/QtSurface.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// The program lays its pages out in screen pixels.
constexpr int kPageDpi = 96;

} // namespace

// m_printer is read from m_owned because owned has been moved from by then, which relies on
// m_owned being declared first.
CQtPrintJob::CQtPrintJob(QPrinter* printer, std::unique_ptr<QPrinter> owned)
    : m_owned(std::move(owned)), m_printer(m_owned ? m_owned.get() : printer)
{
}

CQtPrintJob::~CQtPrintJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

SIZE CQtPrintJob::PageSize() const
{
    // A printable area of 8 by 11 inches gives 768 by 1056, whatever the printer's own resolution.
    const QSizeF inches = m_printer->pageLayout().paintRect(QPageLayout::Inch).size();
    return SIZE{LONG(inches.width() * kPageDpi), LONG(inches.height() * kPageDpi)};
}

int CQtPrintJob::Resolution() const
{
    return kPageDpi;
}

BOOL CQtPrintJob::BeginDocument(const char* name)
{
    m_printer->setDocName(QString::fromStdString(Cp932ToUtf8(name)));
    m_nPages = 0;
    return m_painter.begin(m_printer);
}

CDrawingSurface* CQtPrintJob::BeginPage()
{
    if (!m_painter.isActive())
        return nullptr;
    // Beginning the painter already opened the first page, so newPage is needed from the second
    // on.
    if (m_nPages > 0 && !m_printer->newPage())
        return nullptr;
    const SIZE size = PageSize();
    m_page = QImage(int(size.cx), int(size.cy), QImage::Format_RGB32);
    m_page.fill(Qt::white);
    m_surface = std::make_unique<CQtSurface>(m_page, QPoint(0, 0));
    ++m_nPages;
    return m_surface.get();
}

BOOL CQtPrintJob::EndPage()
{
    if (!m_painter.isActive() || m_page.isNull())
        return FALSE;
    // This size is in printer dots: at 600 dpi an 8 inch width is 4800 dots, so each of its 768
    // image pixels spans 6.25.
    const QRect target = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    m_painter.drawImage(QRect(QPoint(0, 0), target.size()), m_page);
    m_surface.reset();
    return TRUE;
}

void CQtPrintJob::EndDocument(BOOL completed)
{
    // Aborting comes before end, which would otherwise finish the document normally.
    if (!completed)
        m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

bool RunQtPrintDialog(CommonDialogRequest& request, IWindowBackend& backend)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !(request.flags & PD_NOSELECTION));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(request.flags & PD_NOPAGENUMS));
    if (RunQtDialog(dialog, backend) != QDialog::Accepted)
        return false;
    if (printer->printRange() == QPrinter::PageRange) {
        request.flags |= PD_PAGENUMS;
        request.fromPage = printer->fromPage();
        request.toPage = printer->toPage();
    }
    request.copies = printer->copyCount();
    QPrinter* raw = printer.get();
    request.printJob = std::make_shared<CQtPrintJob>(raw, std::move(printer));
    return true;
}

bool RunQtPrintPreview(CommonDialogRequest& request, IWindowBackend& backend)
{
    if (!request.render)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer);
    // The preview may ask for its pages more than once, and each request renders into a new job.
    // Capturing request by reference holds because the dialog runs to its end inside this
    // function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&request](QPrinter* target) { request.render(std::make_shared<CQtPrintJob>(target)); });
    return RunQtDialog(preview, backend) == QDialog::Accepted;
}

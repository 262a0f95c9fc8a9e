#pragma once
// A print job on a Qt printer: each page is drawn at screen resolution, as the program draws its
// windows, and laid on the printer's page scaled to fill it.
#include "platform/win/Printing.h"

#include <QImage>
#include <QPainter>

#include <memory>

class QPrinter;

class CQtPrintJob : public IPrintJob {
public:
    // The printer outlives the job, or the job owns it (owned non-null).
    CQtPrintJob(QPrinter* printer, std::unique_ptr<QPrinter> owned = nullptr);
    ~CQtPrintJob() override;

    SIZE PageSize() const override;
    int Resolution() const override;
    BOOL BeginDocument(const char* name) override;
    CDrawingSurface* BeginPage() override;
    BOOL EndPage() override;
    void EndDocument(BOOL completed) override;

private:
    std::unique_ptr<QPrinter> m_owned;
    QPrinter* m_printer;
    QPainter m_painter;
    QImage m_page;
    std::unique_ptr<CDrawingSurface> m_surface;
    int m_nPages = 0;
};

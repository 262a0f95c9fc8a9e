// A print job on a Qt printer: the program's drawing reaches the printer's pages.
#include "platform/win/qt/QtPrinting.h"

#include "platform/win/CDC.h"
#include "tests/support/TestFolder.h"

#include <QPrinter>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// A two-page job is drawn through a CDC attached to a Qt print job, and the PDF it leaves on disk
// is read back. The calls follow the order of a GDI print job: StartDoc, then StartPage and
// EndPage around each page, then EndDoc.
TEST(QtPrintingTest, PagesDrawnThroughThePrinterContextReachThePdf)
{
    CTestFolder folder;
    const std::string path = folder.Path("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    auto job = std::make_shared<CQtPrintJob>(&printer);
    const SIZE page = job->PageSize();
    // A4 is about 8.27 inches wide, so some 794 pixels, and Letter 8.5 inches, so 816.
    EXPECT_GT(page.cx, 500); // an A4 or Letter page at 96 pixels an inch
    EXPECT_GT(page.cy, page.cx);

    CDC dc;
    ASSERT_TRUE(dc.Attach(CreatePrintJobDC(job)));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), page.cx);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    ASSERT_GT(dc.StartDoc("terminal"), 0);
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(dc.StartPage(), 0);
        dc.TextOut(20, 20, "ターミナルの印刷");
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();

    // Read only after EndDoc and DeleteDC, when the job has been finished.
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos); // two pages
}

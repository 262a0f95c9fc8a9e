// Printing a view: the print dialog's answer gives the job, the class library's run prints the
// pages the view knows of (only the first when it does not say), a failing job is reported, and a
// preview draws into the viewer's job.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/CPrintDialog.h"
#include "platform/win/CView.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pages kept as recordings, with what happened to the document.
class CRecordedJob : public IPrintJob {
public:
    SIZE PageSize() const override { return SIZE{794, 1123}; }
    int Resolution() const override { return 96; }
    BOOL BeginDocument(const char* name) override
    {
        m_name = name;
        return !m_bRefuseDocument;
    }
    // The job owns its pages. Each sits behind a unique_ptr, so the surface handed out stays where
    // it is when m_pages grows, and the test can read the pages after printing has ended.
    CDrawingSurface* BeginPage() override
    {
        m_pages.push_back(std::make_unique<CRecordingDC>());
        return m_pages.back().get();
    }
    BOOL EndPage() override { return TRUE; }
    void EndDocument(BOOL completed) override { m_ended = completed ? "completed" : "dropped"; }

    std::vector<std::string> PageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& page : m_pages)
            texts.push_back(page->AllText());
        return texts;
    }

    BOOL m_bRefuseDocument = FALSE;
    std::string m_name;
    std::string m_ended;
    std::vector<std::unique_ptr<CRecordingDC>> m_pages;
};

// Notes what the print run does with a view. OnPrint stores the page number, the base class then
// calls OnDraw, and OnDraw writes that number, so the recorded text shows which page was asked
// for.
class CPrintedView : public CView {
public:
    UINT m_nPages = 0; // 0: the view does not say how many
    std::vector<std::string> m_calls;
    CSize m_page;

    void OnDraw(CDC* pDC) override
    {
        CString text;
        text.Format("page %d", m_nCurrent);
        pDC->TextOut(10, 10, text);
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The page count has to be set before DoPreparePrinting, which brings up the dialog. With
        // 0 the maximum is left alone and the run stops after page 1.
        if (m_nPages)
            pInfo->SetMaxPage(m_nPages);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        // The text records whether the device context was already a printing one at this call, and
        // m_page the size it then reported.
        m_calls.push_back(pDC->IsPrinting() ? "begin printing" : "begin");
        m_page = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        // Must come before the base call, which reaches OnDraw; otherwise each page would carry
        // the number of the one before.
        m_nCurrent = int(pInfo->m_nCurPage);
        CView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_calls.push_back("end"); }

private:
    int m_nCurrent = 0;
};

class PrintingTest : public WindowTest {
protected:
    void SetUp() override
    {
        m_parent = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100),
                                   CWnd::FromHandle(m_parent), 1));
    }
    void TearDown() override
    {
        ::DestroyWindow(m_parent); // the view deletes itself
        WindowTest::TearDown();
    }
    // The handler holds its own share of the job, and the test keeps another to look into it
    // afterwards. A second call has to put its job in place of the earlier answer.
    void AnswerWith(std::shared_ptr<CRecordedJob> job)
    {
        m_responder.On(CommonDialogKind::Print, "", [job](CommonDialogRequest& request) {
            request.printJob = job;
            return true;
        });
    }

    HWND m_parent = nullptr;
    // Once created it belongs to its window: the DestroyWindow in TearDown makes the view delete
    // itself, so nothing here may delete it or use it after that.
    CPrintedView* m_view = new CPrintedView;
    CCommonDialogResponder m_responder;
};

} // namespace

TEST_F(PrintingTest, ThePagesTheViewKnowsOfArePrinted)
{
    struct Case {
        UINT pages;
        std::vector<std::string> expected;
    } cases[] = {{0, {"page 1"}}, {3, {"page 1", "page 2", "page 3"}}};
    for (const Case& c : cases) {
        auto job = std::make_shared<CRecordedJob>();
        AnswerWith(job);
        m_view->m_nPages = c.pages;
        m_view->m_calls.clear();
        m_view->OnFilePrint();
        EXPECT_EQ(job->PageTexts(), c.expected);
        EXPECT_EQ(job->m_ended, "completed");
        EXPECT_EQ(m_view->m_calls, (std::vector<std::string>{"begin printing", "end"}));
        EXPECT_EQ(m_view->m_page, CSize(794, 1123)); // the page, not the screen
    }
}

TEST_F(PrintingTest, ACancelledDialogPrintsNothingAndAFailedJobIsReported)
{
    // Cancelling makes the view's OnPreparePrinting fail, so the run stops before OnBeginPrinting
    // and m_calls stays empty.
    m_responder.Cancel(CommonDialogKind::Print, "");
    m_view->OnFilePrint();
    EXPECT_TRUE(m_view->m_calls.empty());

    auto job = std::make_shared<CRecordedJob>();
    // The refusal comes from BeginDocument, before any BeginPage, hence a message box and no
    // pages.
    job->m_bRefuseDocument = TRUE;
    AnswerWith(job);
    CMessageBoxResponder boxes;
    boxes.OnMessage(AFX_IDP_FAILED_TO_START_PRINT, IDOK);
    m_view->OnFilePrint();
    EXPECT_TRUE(job->m_pages.empty());
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(PrintingTest, APreviewDrawsIntoTheViewersJobWithoutAPrinterDialog)
{
    auto job = std::make_shared<CRecordedJob>();
    m_responder.On(CommonDialogKind::PrintPreview, "", [job](CommonDialogRequest& request) {
        // Each render runs the whole print again and adds to the same job, so two pages drawn
        // twice give four recordings.
        request.render(job);
        request.render(job); // a viewer may ask again, after a page-setup change
        return true;
    });
    m_view->m_nPages = 2;
    m_view->OnFilePrintPreview();
    EXPECT_EQ(job->PageTexts(), (std::vector<std::string>{"page 1", "page 2", "page 1", "page 2"}));
}

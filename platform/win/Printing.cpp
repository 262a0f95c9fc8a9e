// Printer device contexts over the jobs that the common-dialog handler hands back.
#include "platform/win/Printing.h"

#include <utility>

namespace {

// A printer context's surface: drawing goes to the page begun last, and nowhere between pages.
class CPrintJobSurface : public CDrawingSurface {
public:
    explicit CPrintJobSurface(std::shared_ptr<IPrintJob> job) : m_job(std::move(job)) {}
    void Draw(const DrawRecord& record, const BitmapPixels* source) override
    {
        if (m_page)
            m_page->Draw(record, source);
    }

    // Not null in practice: CreatePrintJobDC refuses an empty pointer before it builds the
    // surface, so the document and page calls use it unchecked.
    std::shared_ptr<IPrintJob> m_job;
    // Borrowed from the job's BeginPage and not deleted here. Non-null means that a page is open,
    // which StartPage and EndPage test.
    CDrawingSurface* m_page = nullptr;
    bool m_documentOpen = false;
    int m_jobId = 0;
};

// The cast yields nullptr for a context with another kind of surface, which the document and page
// calls turn into SP_ERROR.
CPrintJobSurface* JobSurface(HDC dc)
{
    return dynamic_cast<CPrintJobSurface*>(GetSurface(dc));
}

int g_nextJobId = 1;

} // namespace

BOOL PrintDlg(LPPRINTDLG pd)
{
    if (!pd || pd->lStructSize != sizeof(PRINTDLG))
        return FALSE;
    CommonDialogRequest request;
    request.kind = CommonDialogKind::Print;
    request.owner = pd->hwndOwner;
    request.flags = pd->Flags;
    request.fromPage = pd->nFromPage;
    request.toPage = pd->nToPage;
    request.copies = pd->nCopies;
    // The caller's structure is written only below this test, so a cancelled dialog leaves it
    // untouched.
    if (!AskCommonDialogHandler(request) || !request.printJob)
        return FALSE;
    pd->nFromPage = WORD(request.fromPage);
    pd->nToPage = WORD(request.toPage);
    pd->nCopies = WORD(request.copies);
    // Only the two range bits come from the handler. The caller's other bits survive, among them
    // PD_RETURNDC, which is tested next.
    pd->Flags = (pd->Flags & ~(PD_PAGENUMS | PD_SELECTION)) | (request.flags & (PD_PAGENUMS | PD_SELECTION));
    if (pd->Flags & PD_RETURNDC)
        pd->hDC = CreatePrintJobDC(std::move(request.printJob));
    return TRUE;
}

HDC CreatePrintJobDC(std::shared_ptr<IPrintJob> job)
{
    if (!job)
        return nullptr;
    // Size and resolution are read before the move below empties job.
    const SIZE page = job->PageSize();
    const int dpi = job->Resolution();
    HDC dc = CreateSurfaceDC(std::make_unique<CPrintJobSurface>(std::move(job)), page.cx, page.cy);
    SetPrinterPage(dc, page, dpi);
    return dc;
}

IPrintJob* PrintJobOf(HDC dc)
{
    CPrintJobSurface* surface = JobSurface(dc);
    return surface ? surface->m_job.get() : nullptr;
}

int StartDoc(HDC dc, const DOCINFO* info)
{
    CPrintJobSurface* surface = JobSurface(dc);
    if (!surface || surface->m_documentOpen)
        return SP_ERROR;
    if (!surface->m_job->BeginDocument(info && info->lpszDocName ? info->lpszDocName : ""))
        return SP_ERROR;
    // Set only once the job has accepted the document, so a refused start uses up no id and
    // StartDoc can be called again.
    surface->m_documentOpen = true;
    surface->m_jobId = g_nextJobId++;
    return surface->m_jobId;
}

int StartPage(HDC dc)
{
    CPrintJobSurface* surface = JobSurface(dc);
    if (!surface || !surface->m_documentOpen || surface->m_page)
        return SP_ERROR;
    // If the job returns nullptr, no page counts as open, but the document stays open and
    // StartPage may be tried again.
    surface->m_page = surface->m_job->BeginPage();
    return surface->m_page ? 1 : SP_ERROR;
}

int EndPage(HDC dc)
{
    CPrintJobSurface* surface = JobSurface(dc);
    if (!surface || !surface->m_page)
        return SP_ERROR;
    // Cleared before the job ends the page, so later drawing is dropped even when the job reports
    // failure.
    surface->m_page = nullptr;
    return surface->m_job->EndPage() ? 1 : SP_ERROR;
}

int EndDoc(HDC dc)
{
    CPrintJobSurface* surface = JobSurface(dc);
    if (!surface || !surface->m_documentOpen)
        return SP_ERROR;
    // A page still open is ended first, so the job sees EndPage before EndDocument.
    if (surface->m_page)
        EndPage(dc);
    surface->m_documentOpen = false;
    surface->m_job->EndDocument(TRUE);
    return 1;
}

int AbortDoc(HDC dc)
{
    CPrintJobSurface* surface = JobSurface(dc);
    if (!surface || !surface->m_documentOpen)
        return SP_ERROR;
    // Unlike EndDoc, this forgets an open page without calling the job's EndPage.
    surface->m_page = nullptr;
    surface->m_documentOpen = false;
    surface->m_job->EndDocument(FALSE);
    return 1;
}

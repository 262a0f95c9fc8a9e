#pragma once
// Printing: the print dialog, printer device contexts and the document and page calls. There is
// no spooler of the layer's own: the common-dialog handler (a desktop backend, or the tests'
// responder) is the user who picks a printer, and hands back the job that takes the pages.
#include "platform/win/CommDlg.h"
#include "platform/win/DrawingSurface.h"

#include <memory>

// Where the pages of one print job go. The device context of the job draws on the surface of
// the page begun last.
class IPrintJob {
public:
    virtual ~IPrintJob() = default;
    // The page in device pixels and the pixels per inch the device context reports.
    virtual SIZE PageSize() const = 0;
    virtual int Resolution() const = 0;
    virtual BOOL BeginDocument(const char* name) = 0; // CP932
    virtual CDrawingSurface* BeginPage() = 0;         // nullptr: the page cannot be made
    virtual BOOL EndPage() = 0;
    // completed FALSE: the job is dropped (AbortDoc, or printing stopped).
    virtual void EndDocument(BOOL completed) = 0;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    HDC hDC = nullptr; // out with PD_RETURNDC
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
};
using LPPRINTDLG = PRINTDLG*;

// The print dialog through the common-dialog handler (CommonDialogKind::Print); with
// PD_RETURNDC the chosen job's device context (free it with DeleteDC). FALSE when cancelled.
BOOL PrintDlg(LPPRINTDLG pd);

// The device context that draws the pages of a job; nullptr without a job.
HDC CreatePrintJobDC(std::shared_ptr<IPrintJob> job);
// The job behind a printer device context; nullptr for any other.
IPrintJob* PrintJobOf(HDC dc);

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    LPCSTR lpszDocName = nullptr;
    LPCSTR lpszOutput = nullptr;
};

// Win32's results: a positive job id from StartDoc, > 0 from the page calls, SP_ERROR on failure.
constexpr int SP_ERROR = -1;
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

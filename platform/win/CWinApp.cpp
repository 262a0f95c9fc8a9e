/*
 * Holds the application object: its names, its document templates, its idle work and the colours
 * of its dialogs. Constructing the object makes it the one AfxGetApp returns; its destructor
 * deletes the templates and the dialog brush it set. Requests about documents walk the template
 * list, and opening a file picks the template that matches it best. The dialog colours live
 * outside the object but remember which application set them.
 */
#include "platform/win/CWinApp.h"

#include "platform/os/Profile.h"
#include "platform/os/ProgramStart.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/WinGdi.h"

// Drops the dialogs' colours when the application that set them goes.
static void ReleaseDialogBackground(const CWinApp* app);

namespace {
CWinApp* g_app = nullptr;
}

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// As the class library names it: the module's path with its extension replaced by ".HLP".
CString HelpFilePathOfProgram()
{
    std::string path = GetProgramPath();
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "/opt/a.b/tool" keeps its whole path, while
    // "/opt/tool.exe" loses ".exe".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return CString((path + ".HLP").c_str());
}

} // namespace

CWinApp::CWinApp(const char* appName)
    : m_pszAppName(nullptr), m_pszHelpFilePath(nullptr), m_strAppName(appName ? appName : "Quilvex"),
      m_strHelpFilePath(HelpFilePathOfProgram())
{
    // Both pointers refer to the text inside the string members, so changing a string means
    // setting its pointer again.
    m_pszAppName = m_strAppName;
    m_pszHelpFilePath = m_strHelpFilePath;
    g_app = this;
}

CWinApp::~CWinApp()
{
    ReleaseDialogBackground(this);
    // The list owns its templates: they must come from new and be deleted nowhere else.
    while (!m_templateList.IsEmpty())
        delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
    // An application object constructed later has taken this place and keeps it.
    if (g_app == this)
        g_app = nullptr;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    return ProfileGetInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    return ProfileWriteInt(section, entry, value);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    return ProfileGetString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    return ProfileWriteString(section, entry, value);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Without a main window there is none whose closing would end the loop, so the quit message is
    // posted first.
    if (!m_pMainWnd)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // Count 0 runs the base work and the templates' OnIdle and asks for another round; count 1
    // runs the base work again and returns FALSE; higher counts do nothing.
    if (lCount <= 1)
        CWinThread::OnIdle(lCount);
    if (lCount == 0) {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
            GetNextDocTemplate(pos)->OnIdle();
    }
    return lCount < 1;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templateList.AddTail(pTemplate);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* tmpl = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        CDocTemplate::Confidence confidence = tmpl->MatchDocType(lpszFileName, match);
        // Strictly greater, so the first of equally good templates wins and one that answers
        // noAttempt is not chosen.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = tmpl;
            openDoc = match;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }
    // An open document is not loaded a second time: its first view's frame is activated, and it is
    // returned even if it has no view.
    if (bestMatch == CDocTemplate::yesAlreadyOpen && openDoc) {
        POSITION viewPos = openDoc->GetFirstViewPosition();
        if (viewPos) {
            CView* view = openDoc->GetNextView(viewPos);
            if (CFrameWnd* frame = view->GetParentFrame()) {
                frame->ActivateFrame();
                // A child frame's own frame comes to the front too.
                if (CFrameWnd* outer = frame->GetParentFrame(); outer && outer != frame)
                    outer->ActivateFrame();
            }
        }
        return openDoc;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

CWinApp* AfxGetApp()
{
    return g_app;
}

// ---- The dialogs' background ----

namespace {

struct DialogBackground {
    HBRUSH brush = nullptr;
    COLORREF text = 0;
    const CWinApp* owner = nullptr; // the colours go with the application that set them
};

DialogBackground& TheDialogBackground()
{
    // Built on first use, so a global application object can set colours before main starts.
    static DialogBackground background;
    return background;
}

} // namespace

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText)
{
    DialogBackground& background = TheDialogBackground();
    // A brush obtained from AfxDialogBackground is valid only until the colours are set again or
    // their application goes.
    if (background.brush)
        ::DeleteObject(background.brush);
    background.brush = ::CreateSolidBrush(clrCtlBk);
    background.text = clrCtlText;
    background.owner = this;
}

static void ReleaseDialogBackground(const CWinApp* app)
{
    DialogBackground& background = TheDialogBackground();
    if (background.owner != app || !background.brush)
        return;
    ::DeleteObject(background.brush);
    background = DialogBackground{};
}

// Sets the context's colours and returns the brush for the four kinds tested; others, such as edit
// fields and list boxes, get null and an untouched context. The brush stays owned here, so the
// caller must not delete it.
HBRUSH AfxDialogBackground(HDC dc, UINT nCtlColor)
{
    const DialogBackground& background = TheDialogBackground();
    if (!background.brush || (nCtlColor != CTLCOLOR_DLG && nCtlColor != CTLCOLOR_STATIC &&
                              nCtlColor != CTLCOLOR_BTN && nCtlColor != CTLCOLOR_MSGBOX))
        return nullptr;
    // The colour is read back from the brush, so the background behind text matches the dialog's
    // fill.
    LOGBRUSH colour{};
    ::GetObject(background.brush, sizeof colour, &colour);
    ::SetBkColor(dc, colour.lbColor);
    ::SetTextColor(dc, background.text);
    return background.brush;
}

// Documents, views and templates: command routing through view, document, template, frame and
// application; the document manager choosing a template by extension and finding open documents
// by path; views told of changes; loading through Serialize and asking before a modified document
// is closed.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/base/CFile.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs a small application with its own document, view, frame and template classes and watches
// what the framework does with them. Command handlers append a name to g_log; their id ranges
// overlap, so the name logged for a WM_COMMAND sent to the frame shows who was asked first. Other
// tests open documents through a template or the application and look at titles, updates, focus
// and files in a temporary folder. Constructors and destructors keep s_alive counts, which
// TearDown expects to be zero after closing the documents. The ids must stay consecutive, since
// the message maps use them as range ends.
enum : UINT {
    ID_TO_VIEW = 40101,     // view and everyone after it
    ID_TO_DOC = 40102,      // document, template, frame, application
    ID_TO_TEMPLATE = 40103, // template, frame, application
    ID_TO_FRAME = 40104,    // frame, application
    ID_TO_APP = 40105,
    ID_NOBODY = 40106,
    ID_DOC_DISABLES = 40107, // the application handles it, the document's update handler disables it
};

std::vector<std::string> g_log;

class CDvApp : public CWinApp {
public:
    CDvApp() : CWinApp("DocView") {}

protected:
    afx_msg void OnAny(UINT) { g_log.push_back("app"); }
    afx_msg void OnAnyOne() { g_log.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
// The application is last in the route, so its range takes in all the routed ids, 40101 to 40105.
// ID_NOBODY, 40106, lies just outside it and no map here names it.
BEGIN_MESSAGE_MAP(CDvApp, CWinApp)
    ON_COMMAND_RANGE(ID_TO_VIEW, ID_TO_APP, OnAny)
    ON_COMMAND(ID_DOC_DISABLES, OnAnyOne)
END_MESSAGE_MAP()

class CDvDoc : public CDocument {
    DECLARE_DYNCREATE(CDvDoc)
public:
    std::string m_text;
    static int s_alive;
    CDvDoc() { ++s_alive; }
    ~CDvDoc() override { --s_alive; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.Write(m_text.data(), UINT(m_text.size()));
            return;
        }
        char buffer[256];
        UINT n;
        // The text is appended in pieces of up to 256 bytes until Read returns 0. Nothing is
        // cleared here, so m_text has to be empty before loading; DeleteContents does that.
        while ((n = ar.Read(buffer, sizeof buffer)) > 0)
            m_text.append(buffer, n);
        // Lets a test make a file that opens and reads well but fails to load: contents starting
        // with BAD throw after the text has already been taken in.
        if (m_text.rfind("BAD", 0) == 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    void DeleteContents() override { m_text.clear(); }

protected:
    afx_msg void OnAny(UINT) { g_log.push_back("doc"); }
    // The document comes before the application in the route, so its answer stands although the
    // application has a handler for the command.
    afx_msg void OnUpdateDisable(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
int CDvDoc::s_alive = 0;
IMPLEMENT_DYNCREATE(CDvDoc, CDocument)
BEGIN_MESSAGE_MAP(CDvDoc, CDocument)
    ON_COMMAND_RANGE(ID_TO_VIEW, ID_TO_DOC, OnAny)
    ON_UPDATE_COMMAND_UI(ID_DOC_DISABLES, OnUpdateDisable)
END_MESSAGE_MAP()

class CDvView : public CView {
    DECLARE_DYNCREATE(CDvView)
public:
    static int s_alive;
    // The arguments of one OnUpdate call, kept for comparison. The pointers are not owned and may
    // outlive what they point to.
    struct Update {
        CView* sender;
        LPARAM hint;
        CObject* object;
    };
    std::vector<Update> m_updates;
    int m_initialUpdates = 0;
    int m_draws = 0;
    CDvView() { ++s_alive; }
    ~CDvView() override { --s_alive; }
    void OnDraw(CDC*) override { ++m_draws; }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        m_updates.push_back({sender, hint, object});
        // The base call has to stay: the repaint that
        // UpdateAllViewsSkipsTheSenderAndPassesTheHints waits for comes from it.
        CView::OnUpdate(sender, hint, object);
    }
    void OnInitialUpdate() override
    {
        ++m_initialUpdates;
        CView::OnInitialUpdate();
    }

protected:
    afx_msg void OnAny(UINT) { g_log.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
int CDvView::s_alive = 0;
IMPLEMENT_DYNCREATE(CDvView, CView)
BEGIN_MESSAGE_MAP(CDvView, CView)
    ON_COMMAND_RANGE(ID_TO_VIEW, ID_TO_VIEW, OnAny)
END_MESSAGE_MAP()

class CDvFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CDvFrame)
public:
    static int s_alive;
    CDvFrame() { ++s_alive; }
    ~CDvFrame() override { --s_alive; }

protected:
    afx_msg void OnAny(UINT) { g_log.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
int CDvFrame::s_alive = 0;
IMPLEMENT_DYNCREATE(CDvFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CDvFrame, CFrameWnd)
    ON_COMMAND_RANGE(ID_TO_VIEW, ID_TO_FRAME, OnAny)
END_MESSAGE_MAP()

class CDvTemplate : public CMultiDocTemplate {
public:
    CDvTemplate(const char* docStrings)
        : CMultiDocTemplate(29001, RUNTIME_CLASS(CDvDoc), RUNTIME_CLASS(CDvFrame), RUNTIME_CLASS(CDvView))
    {
        // The strings are set by hand, so these templates do not depend on a string table entry
        // for their resource id.
        SetDocStrings(docStrings);
    }

protected:
    afx_msg void OnAny(UINT) { g_log.push_back("template"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDvTemplate, CMultiDocTemplate)
    ON_COMMAND_RANGE(ID_TO_VIEW, ID_TO_TEMPLATE, OnAny)
END_MESSAGE_MAP()

class CEnableUI : public CCmdUI {
public:
    // -1 means that Enable was never called, which matches neither expected value, 1 or 0.
    int m_enabled = -1;
    void Enable(BOOL on) override
    {
        m_enabled = on ? 1 : 0;
        // This override replaces the base method, so it has to set the flag itself. As in MFC,
        // DoUpdate looks at it after the update handlers have run; if it were still clear,
        // DoUpdate would go by whether a command handler exists and enable ID_DOC_DISABLES again.
        m_bEnableChanged = TRUE;
    }
};

class DocViewTest : public WindowTest {
protected:
    void SetUp() override
    {
        g_log.clear();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qvx-docview-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // Seven fields separated by line breaks, in the order of DocStringIndex; the leading break
        // leaves the first one, the window title, empty. The log template is added before the
        // other, and that order decides who gets a file with an unknown extension.
        m_log = new CDvTemplate("\nLog\nLog document\nLog files (*.log)\n.log\nLog.Document\nLog file");
        m_fdb = new CDvTemplate("\nFdb\nFdb document\nFdb files (*.fdb)\n.fdb\nFdb.Document\nFdb file");
        m_app.AddDocTemplate(m_log);
        m_app.AddDocTemplate(m_fdb);
    }
    void TearDown() override
    {
        // Closing must come before the counts, as documents left open by a test are still alive
        // here. It also comes before the folder is removed.
        m_app.CloseAllDocuments(FALSE);
        EXPECT_EQ(CDvDoc::s_alive, 0);
        EXPECT_EQ(CDvView::s_alive, 0);
        EXPECT_EQ(CDvFrame::s_alive, 0);
        std::filesystem::remove_all(m_dir);
        WindowTest::TearDown();
    }
    std::string WriteFile(const char* name, const std::string& contents)
    {
        std::string path = m_dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    static CFrameWnd* FrameOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        // Goes by way of the first view, so a document without views gives nullptr.
        return pos ? doc->GetNextView(pos)->GetParentFrame() : nullptr;
    }

    CDvApp m_app;
    CDvTemplate* m_log = nullptr;
    CDvTemplate* m_fdb = nullptr;
    std::string m_dir;
};

TEST_F(DocViewTest, CommandsRouteThroughViewDocumentTemplateFrameAndApplication)
{
    CDocument* doc = m_log->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(frame->GetActiveFrame(), frame);
    EXPECT_EQ(doc->GetDocTemplate(), m_log);

    struct Case {
        UINT id;
        const char* handler; // nullptr: nobody
        int enabled;         // by DoUpdate with bDisableIfNoHndler
    } cases[] = {
        {ID_TO_VIEW, "view", 1},       {ID_TO_DOC, "doc", 1}, {ID_TO_TEMPLATE, "template", 1},
        {ID_TO_FRAME, "frame", 1},     {ID_TO_APP, "app", 1}, {ID_NOBODY, nullptr, 0},
        {ID_DOC_DISABLES, nullptr, 0},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // The upper half of wParam and lParam are both 0, as for a command chosen from a menu.
        // ID_TO_DOC, for example, lies in the ranges of document, template, frame and application,
        // yet the log must hold just "doc": routing stops at the first handler. For
        // ID_DOC_DISABLES the log stays empty, because a command that its update handler disables
        // is not carried out.
        frame->SendMessage(WM_COMMAND, c.id, 0);
        if (c.handler)
            EXPECT_EQ(g_log, std::vector<std::string>{c.handler}) << c.id;
        else
            EXPECT_TRUE(g_log.empty()) << c.id;
        CEnableUI ui;
        ui.m_nID = c.id;
        ui.DoUpdate(frame, TRUE);
        EXPECT_EQ(ui.m_enabled, c.enabled) << c.id;
    }
}

TEST_F(DocViewTest, TemplateChosenByExtensionAndOpenDocumentFoundByPathIgnoringCase)
{
    // The letter case of both extensions differs from the templates' ".fdb" and ".log", so an
    // exact comparison would not find the right template.
    std::string fdbPath = WriteFile("Data.FDB", "fdb contents");
    std::string logPath = WriteFile("trace.Log", "log contents");

    CDocument* fdb = m_app.OpenDocumentFile(fdbPath.c_str());
    ASSERT_NE(fdb, nullptr);
    EXPECT_EQ(fdb->GetDocTemplate(), m_fdb);
    EXPECT_EQ(static_cast<CDvDoc*>(fdb)->m_text, "fdb contents");
    EXPECT_EQ(fdb->GetTitle(), "Data.FDB");
    EXPECT_FALSE(fdb->IsModified());

    CDocument* log = m_app.OpenDocumentFile(logPath.c_str());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetDocTemplate(), m_log);

    // The same file named in other letters: the open document, its frame brought to the front.
    std::string other = m_dir + "/data.fdb";
    CDocTemplate::Confidence expected = CDocTemplate::yesAlreadyOpen;
    CDocument* match = nullptr;
    EXPECT_EQ(m_fdb->MatchDocType((m_dir + "/DATA.fdb").c_str(), match), expected);
    EXPECT_EQ(match, fdb);
    EXPECT_EQ(m_app.OpenDocumentFile(other.c_str()), fdb);
    // The first child of the desktop is the topmost top-level window. The log document was opened
    // later, so its frame would be in front had the second open not raised this one.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), FrameOf(fdb)->m_hWnd);
    EXPECT_EQ(CDvDoc::s_alive, 2);

    // An extension no template has still opens, with the first template.
    std::string foreign = WriteFile("notes.txt", "x");
    EXPECT_EQ(m_log->MatchDocType(foreign.c_str(), match), CDocTemplate::yesAttemptForeign);
    CDocument* txt = m_app.OpenDocumentFile(foreign.c_str());
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->GetDocTemplate(), m_log);
}

TEST_F(DocViewTest, DocStringFields)
{
    struct Case {
        CDocTemplate::DocStringIndex index;
        const char* text;
    } cases[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "Log"},
        {CDocTemplate::fileNewName, "Log document"},
        {CDocTemplate::filterName, "Log files (*.log)"},
        {CDocTemplate::filterExt, ".log"},
        {CDocTemplate::regFileTypeId, "Log.Document"},
        {CDocTemplate::regFileTypeName, "Log file"},
    };
    for (const Case& c : cases) {
        CString text;
        // The window title is present but empty, and that still counts as success.
        EXPECT_TRUE(m_log->GetDocString(text, c.index));
        EXPECT_EQ(text, c.text);
    }
    // The program's own document string from the string table.
    CDvTemplate fromTable("");
    CMultiDocTemplate program(10003, RUNTIME_CLASS(CDvDoc), RUNTIME_CLASS(CDvFrame), RUNTIME_CLASS(CDvView));
    CString ext;
    EXPECT_TRUE(program.GetDocString(ext, CDocTemplate::filterExt));
    EXPECT_EQ(ext, ".log");
}

TEST_F(DocViewTest, UntitledDocumentsAndFailedOpens)
{
    CDocument* first = m_log->OpenDocumentFile(nullptr);
    CDocument* second = m_log->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // An untitled document is named after the docName field, here "Log", and a running number.
    EXPECT_EQ(first->GetTitle(), "Log1");
    EXPECT_EQ(second->GetTitle(), "Log2");
    CDvView* view = static_cast<CDvView*>(FrameOf(first)->GetActiveView());
    EXPECT_EQ(view->m_initialUpdates, 1);

    // A missing file and a damaged one: no document, no frame left behind.
    EXPECT_EQ(m_app.OpenDocumentFile((m_dir + "/missing.log").c_str()), nullptr);
    std::string bad = WriteFile("bad.log", "BAD data");
    EXPECT_EQ(m_app.OpenDocumentFile(bad.c_str()), nullptr);
    // The two untitled documents are still open, so 2 means that nothing made for the failed opens
    // survived.
    EXPECT_EQ(CDvDoc::s_alive, 2);
    EXPECT_EQ(CDvFrame::s_alive, 2);
}

TEST_F(DocViewTest, UpdateAllViewsSkipsTheSenderAndPassesTheHints)
{
    CDvDoc* doc = static_cast<CDvDoc*>(m_log->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = FrameOf(doc);
    CDvView* first = static_cast<CDvView*>(frame->GetActiveView());
    // A second view of the same document in the same frame.
    CCreateContext context;
    // The context ties the new view to the document; without it UpdateAllViews would not reach the
    // view.
    context.m_pCurrentDoc = doc;
    auto* second = new CDvView;
    ASSERT_TRUE(
        second->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), frame, 2, &context));
    // Drops the updates recorded while the document was opened, so the counts below start from
    // zero.
    first->m_updates.clear();

    CPtrList hintObject;
    doc->UpdateAllViews(first, 7, &hintObject);
    EXPECT_TRUE(first->m_updates.empty());
    ASSERT_EQ(second->m_updates.size(), 1u);
    EXPECT_EQ(second->m_updates[0].sender, first);
    EXPECT_EQ(second->m_updates[0].hint, 7);
    EXPECT_EQ(second->m_updates[0].object, &hintObject);

    doc->UpdateAllViews(nullptr, 3);
    EXPECT_EQ(first->m_updates.size(), 1u);
    EXPECT_EQ(second->m_updates.size(), 2u);

    // The default update repaints: OnDraw runs on the next WM_PAINT.
    frame->ShowWindow(SW_SHOW);
    int draws = first->m_draws;
    first->OnUpdate(nullptr, 0, nullptr);
    first->UpdateWindow();
    EXPECT_GT(first->m_draws, draws);

    // Destroying one view takes it out of the document only.
    second->DestroyWindow();
    EXPECT_EQ(CDvView::s_alive, 1);
    int count = 0;
    // GetNextView moves pos on by reference; the view it returns is not needed.
    for (POSITION pos = doc->GetFirstViewPosition(); pos; doc->GetNextView(pos))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(DocViewTest, AClickMakesAViewTheActiveOne)
{
    CDvDoc* doc = static_cast<CDvDoc*>(m_log->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    CFrameWnd* frame = FrameOf(doc);
    frame->ShowWindow(SW_SHOW);
    CView* first = frame->GetActiveView();
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    auto* second = new CDvView;
    ASSERT_TRUE(
        second->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(20, 0, 40, 10), frame, 2, &context));
    // Creating a second view must not activate it, or the click below would prove nothing.
    ASSERT_EQ(first, frame->GetActiveView());
    Click(second->GetSafeHwnd());
    PumpPending();
    EXPECT_EQ(second, frame->GetActiveView());
    EXPECT_EQ(second->GetSafeHwnd(), ::GetFocus());
    Click(first->GetSafeHwnd());
    PumpPending();
    EXPECT_EQ(first, frame->GetActiveView());
}

TEST_F(DocViewTest, ClosingAModifiedDocumentAsksAndHonoursTheAnswer)
{
    std::string path = WriteFile("keep.log", "old");
    CDvDoc* doc = static_cast<CDvDoc*>(m_app.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    // The handle is kept, not the frame pointer: the frame object is deleted when its window
    // closes, while IsWindow can still be asked about a handle.
    HWND frame = FrameOf(doc)->m_hWnd;
    doc->m_text = "new";
    // Assigning m_text directly tells the document nothing; without the flag it would close with
    // no question.
    doc->SetModifiedFlag();

    {
        CMessageBoxResponder responder;
        responder.OnHelpId(AFX_IDP_ASK_TO_SAVE, IDCANCEL);
        SendMessage(frame, WM_CLOSE, 0, 0);
        ASSERT_EQ(responder.Shown().size(), 1u);
        // The low four bits of the type hold the button set, the others the icon and further
        // options.
        EXPECT_EQ(responder.Shown()[0].type & 0x0F, MB_YESNOCANCEL);
        EXPECT_NE(responder.Shown()[0].text.Find(path.c_str()), -1);
        EXPECT_TRUE(IsWindow(frame)); // cancelled: nothing closes
    }
    {
        CMessageBoxResponder responder;
        responder.OnHelpId(AFX_IDP_ASK_TO_SAVE, IDYES);
        SendMessage(frame, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(frame));
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(CDvDoc::s_alive, 0);

    // Answered no: closed without saving.
    CDvDoc* again = static_cast<CDvDoc*>(m_app.OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    again->m_text = "discarded";
    again->SetModifiedFlag();
    CMessageBoxResponder responder;
    responder.OnHelpId(AFX_IDP_ASK_TO_SAVE, IDNO);
    // Answering no still lets the caller go on, so the result is true. The closing that follows
    // does not save, and the file keeps the text from the first half of the test.
    EXPECT_TRUE(m_app.SaveAllModified());
    m_app.CloseAllDocuments(FALSE);
    std::ifstream in2(path, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "new");
}

} // namespace

// MDI frames: children made through the "MDICLIENT" window, their activation order, the cascade
// and tile arrangements, commands routed to the active child, and closing the active child.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/base/Resources.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"
#include "platform/win/testing/WindowHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drives a main frame and its child frames through a real document template. Open makes a
// document, view and child together, and the tests then activate, arrange or close children and
// ask the main frame which one is active. Command handlers write to one shared log, which shows
// who handled a command and in what order. Live-object counters on the document, view and child
// classes let TearDown prove that closing the main window destroyed them all.
constexpr UINT ID_MDI_VIEW_COMMAND = 40201;
constexpr UINT ID_MDI_MAIN_COMMAND = 40202;
// Shared by the view and main frame handlers; SetUp clears it so that entries of an earlier test
// don't count.
std::vector<std::string> g_mdiLog;

class CMdiDoc : public CDocument {
    // Gives the class the runtime information through which the template creates it by
    // RUNTIME_CLASS; no test constructs one directly.
    DECLARE_DYNCREATE(CMdiDoc)
public:
    // Counts constructions less destructions, so a test can see that an object has gone without
    // touching a pointer to it.
    static int s_alive;
    CMdiDoc() { ++s_alive; }
    ~CMdiDoc() override { --s_alive; }
};
int CMdiDoc::s_alive = 0;
IMPLEMENT_DYNCREATE(CMdiDoc, CDocument)

class CMdiView : public CView {
    DECLARE_DYNCREATE(CMdiView)
public:
    static int s_alive;
    CMdiView() { ++s_alive; }
    ~CMdiView() override { --s_alive; }
    void OnDraw(CDC*) override {}

protected:
    // Logs the title of the view's own document, so an entry such as "view Doc2" tells which child
    // got the command.
    afx_msg void OnViewCommand()
    {
        g_mdiLog.push_back(std::string("view ") + static_cast<const char*>(GetDocument()->GetTitle()));
    }
    DECLARE_MESSAGE_MAP()
};
int CMdiView::s_alive = 0;
IMPLEMENT_DYNCREATE(CMdiView, CView)
BEGIN_MESSAGE_MAP(CMdiView, CView)
    ON_COMMAND(ID_MDI_VIEW_COMMAND, OnViewCommand)
END_MESSAGE_MAP()

class CMdiChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMdiChild)
public:
    static int s_alive;
    std::vector<std::pair<HWND, HWND>> m_activations; // (losing, gaining) of each WM_MDIACTIVATE
    CMdiChild() { ++s_alive; }
    ~CMdiChild() override { --s_alive; }

protected:
    // Either window can be missing, as when the first child is activated or the last one goes, and
    // is then stored as a null handle. The base class still has to run to do the activation work.
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override
    {
        m_activations.emplace_back(pDeactivateWnd ? pDeactivateWnd->m_hWnd : nullptr,
                                   pActivateWnd ? pActivateWnd->m_hWnd : nullptr);
        CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    }
};
int CMdiChild::s_alive = 0;
IMPLEMENT_DYNCREATE(CMdiChild, CMDIChildWnd)

class CMdiMain : public CMDIFrameWnd {
protected:
    afx_msg void OnMainCommand() { g_mdiLog.push_back("main"); }
    DECLARE_MESSAGE_MAP()
};
// The view command is mapped here as well as in the view. An entry "main" for that command
// therefore means that no view took it first.
BEGIN_MESSAGE_MAP(CMdiMain, CMDIFrameWnd)
    ON_COMMAND(ID_MDI_MAIN_COMMAND, OnMainCommand)
    ON_COMMAND(ID_MDI_VIEW_COMMAND, OnMainCommand)
END_MESSAGE_MAP()

class MDITest : public WindowTest {
protected:
    // The order matters: the template must be with the application before a document is opened by
    // path, and the main window must be set before Open, since a new MDI child takes its parent
    // from there.
    void SetUp() override
    {
        g_mdiLog.clear();
        m_template = new CMultiDocTemplate(29002, RUNTIME_CLASS(CMdiDoc), RUNTIME_CLASS(CMdiChild),
                                           RUNTIME_CLASS(CMdiView));
        // The fields are separated by newlines. The second, "Doc", is the base of the titles Doc1,
        // Doc2 and so on; the fifth, ".doc", is the extension by which the application picks this
        // template for a path.
        m_template->SetDocStrings("\nDoc\nDoc\n\n.doc\n\n");
        m_app.AddDocTemplate(m_template);
        m_main = new CMdiMain;
        ASSERT_TRUE(m_main->LoadFrame(29002, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_main->SetTitle("Main");
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 800, 600);
        m_main->ShowWindow(SW_SHOW);
    }
    // Closing the main window has to take the children, views and documents with it and reset
    // m_pMainWnd, so nothing is deleted by hand. The counters are read after the close and before
    // the base class takes down its own part.
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        EXPECT_EQ(m_app.m_pMainWnd, nullptr);
        EXPECT_EQ(CMdiDoc::s_alive, 0);
        EXPECT_EQ(CMdiView::s_alive, 0);
        EXPECT_EQ(CMdiChild::s_alive, 0);
        WindowTest::TearDown();
    }
    // A null path asks for a new, untitled document. The child is reached from the document
    // through its first view's parent frame; null comes back if no document was made, which is why
    // callers assert on the result.
    CMdiChild* Open()
    {
        CDocument* doc = m_template->OpenDocumentFile(nullptr);
        if (!doc)
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        return static_cast<CMdiChild*>(doc->GetNextView(pos)->GetParentFrame());
    }
    // GetWindowRect answers in screen coordinates, while the arrangements are laid out in the MDI
    // client's. Mapping two points converts both corners of the rectangle at once.
    CRect InClient(CWnd* child) const
    {
        CRect rc;
        child->GetWindowRect(&rc);
        ::MapWindowPoints(nullptr, m_main->m_hWndMDIClient, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    CRect ClientArea() const
    {
        CRect rc;
        ::GetClientRect(m_main->m_hWndMDIClient, &rc);
        return rc;
    }

    CWinApp m_app{"MDI"};
    CMultiDocTemplate* m_template = nullptr;
    CMdiMain* m_main = nullptr;
};

// Keeps track of the front-to-back order, which the comments beside the calls list with the active
// child first. Opening puts the new child in front, so the start is c, b, a.
TEST_F(MDITest, ActivationOrderNextPreviousAndClosingTheActiveChild)
{
    CMdiChild* a = Open();
    CMdiChild* b = Open();
    CMdiChild* c = Open();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(m_main->MDIGetActive(), c);
    EXPECT_EQ(m_main->GetActiveFrame(), c);
    EXPECT_EQ(c->GetMDIFrame(), m_main);
    EXPECT_EQ(::GetParent(c->m_hWnd), m_main->m_hWndMDIClient);
    EXPECT_EQ(c->GetActiveDocument()->GetTitle(), "Doc3");
    CString title;
    m_main->GetWindowText(title);
    EXPECT_EQ(title, "Main - Doc3");

    // b lost to c, then c gained from b.
    ASSERT_FALSE(b->m_activations.empty());
    EXPECT_EQ(b->m_activations.back(), std::make_pair(b->m_hWnd, c->m_hWnd));
    EXPECT_EQ(c->m_activations.back(), std::make_pair(b->m_hWnd, c->m_hWnd));

    m_main->MDINext(); // c to the back: b, a, c
    EXPECT_EQ(m_main->MDIGetActive(), b);
    m_main->MDINext(); // a, c, b
    EXPECT_EQ(m_main->MDIGetActive(), a);
    // The reverse of MDINext: the child at the back comes to the front, so a, c, b turns into b,
    // a, c.
    m_main->MDIPrev(); // b, a, c
    EXPECT_EQ(m_main->MDIGetActive(), b);
    c->MDIActivate(); // c, b, a
    EXPECT_EQ(m_main->MDIGetActive(), c);

    // Closing the active child activates the next in the order.
    c->SendMessage(WM_CLOSE);
    EXPECT_EQ(CMdiChild::s_alive, 2);
    EXPECT_EQ(m_main->MDIGetActive(), b);
    // The three children are closed in three ways: WM_CLOSE, MDIDestroy and DestroyWindow.
    // Whichever way is used, the document has to go with its only view, so the count falls to 1
    // here and to 0 at the end.
    b->MDIDestroy();
    EXPECT_EQ(m_main->MDIGetActive(), a);
    EXPECT_EQ(CMdiDoc::s_alive, 1);
    a->DestroyWindow();
    EXPECT_EQ(m_main->MDIGetActive(), nullptr);
    // With no child left, the main frame answers with itself, not with null.
    EXPECT_EQ(m_main->GetActiveFrame(), m_main);
    EXPECT_EQ(CMdiDoc::s_alive, 0);
}

TEST_F(MDITest, CascadeAndTileGeometry)
{
    CMdiChild* a = Open();
    CMdiChild* b = Open();
    CMdiChild* c = Open();
    ASSERT_TRUE(a && b && c);
    const CRect area = ClientArea();
    ASSERT_GT(area.Width(), 0);
    // Taken from the library so that the expected places follow its step without a pixel value
    // fixed here.
    const int step = AfxMDICascadeStep();

    m_main->MDICascade();
    struct Case {
        CMdiChild* child;
        int place;
    } cascade[] = {{a, 0}, {b, 1}, {c, 2}}; // the active one in front, furthest in
    for (const Case& k : cascade) {
        CRect rc = InClient(k.child);
        EXPECT_EQ(rc.left, k.place * step);
        EXPECT_EQ(rc.top, k.place * step);
        // Each child is two steps smaller than the area. The one at place 2 starts at 2 * step and
        // so ends exactly at the area's right and bottom edges.
        EXPECT_EQ(rc.Width(), area.Width() - 2 * step);
        EXPECT_EQ(rc.Height(), area.Height() - 2 * step);
    }

    // Leaves two children, so each tile is half of the area.
    c->DestroyWindow();
    ASSERT_EQ(m_main->MDIGetActive(), b);
    m_main->MDITile(MDITILE_VERTICAL); // side by side, the active one on the left
    EXPECT_EQ(InClient(b), CRect(0, 0, area.Width() / 2, area.Height()));
    // The second tile starts where the first ends and runs to the edge, so it takes the odd pixel:
    // a width of 801 splits into 0 to 400 and 400 to 801.
    EXPECT_EQ(InClient(a), CRect(area.Width() / 2, 0, area.Width(), area.Height()));
    m_main->MDITile(MDITILE_HORIZONTAL); // one above the other
    EXPECT_EQ(InClient(b), CRect(0, 0, area.Width(), area.Height() / 2));
    EXPECT_EQ(InClient(a), CRect(0, area.Height() / 2, area.Width(), area.Height()));

    // A maximised active child hands the state on to the child activated next.
    m_main->MDIMaximize(b);
    BOOL maximized = FALSE;
    EXPECT_EQ(m_main->MDIGetActive(&maximized), b);
    EXPECT_TRUE(maximized);
    a->MDIActivate();
    EXPECT_TRUE(a->IsZoomed());
    EXPECT_FALSE(b->IsZoomed());
    m_main->MDIRestore(a);
    EXPECT_FALSE(a->IsZoomed());
}

// With b in front the view command logs "view Doc2". The main command is not in the view's map, so
// it falls through to the frame, and once a is active the view command logs "view Doc1".
TEST_F(MDITest, CommandsGoToTheActiveChildFirst)
{
    CMdiChild* a = Open();
    CMdiChild* b = Open();
    ASSERT_TRUE(a && b);
    m_main->SendMessage(WM_COMMAND, ID_MDI_VIEW_COMMAND);
    m_main->SendMessage(WM_COMMAND, ID_MDI_MAIN_COMMAND);
    a->MDIActivate();
    m_main->SendMessage(WM_COMMAND, ID_MDI_VIEW_COMMAND);
    EXPECT_EQ(g_mdiLog, (std::vector<std::string>{"view Doc2", "main", "view Doc1"}));
    // Without children the frame itself handles it.
    m_app.CloseAllDocuments(FALSE);
    g_mdiLog.clear();
    m_main->SendMessage(WM_COMMAND, ID_MDI_VIEW_COMMAND);
    EXPECT_EQ(g_mdiLog, std::vector<std::string>{"main"});
}

TEST_F(MDITest, OpeningAnOpenDocumentAgainActivatesItsChild)
{
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qvx-mdi-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    for (const char* name : {"First.DOC", "second.doc"})
        std::ofstream(dir + "/" + name) << "x";

    CDocument* first = m_app.OpenDocumentFile((dir + "/First.DOC").c_str());
    CDocument* second = m_app.OpenDocumentFile((dir + "/second.doc").c_str());
    ASSERT_TRUE(first && second);
    CMDIChildWnd* active = m_main->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveDocument(), second);

    // The file was created as First.DOC and is asked for as first.doc. The open document has to be
    // matched without regard to case and returned, with no third document made.
    EXPECT_EQ(m_app.OpenDocumentFile((dir + "/first.doc").c_str()), first);
    EXPECT_EQ(CMdiDoc::s_alive, 2);
    active = m_main->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveDocument(), first);
    std::filesystem::remove_all(dir);
}

} // namespace

// Ctrl+M of the main frame's table, typed in a child's view, reaches the view as the menu's would.
const BYTE g_mdiAccelerators[] = {0x80 | FVIRTKEY | FCONTROL, 0, 'M', 0, ID_MDI_VIEW_COMMAND & 0xFF,
                                  ID_MDI_VIEW_COMMAND >> 8,   0, 0};
// The entry points at the byte array and does not hold its contents, so both are kept at file
// scope for as long as the resource table may read them.
const ResourceEntry g_mdiAcceleratorResource[] = {
    {WORD(RT_ACCELERATOR), 29003, g_mdiAccelerators, sizeof g_mdiAccelerators}};
// The comma expression runs the registration during static initialisation and yields true. It
// stands below the array it passes, since objects in one file are initialised from top to bottom.
const bool g_mdiAcceleratorsRegistered = (RegisterResources(g_mdiAcceleratorResource, 1), true);

TEST_F(MDITest, TheFramesAcceleratorsWorkInTheActiveChild)
{
    ASSERT_TRUE(g_mdiAcceleratorsRegistered);
    ASSERT_TRUE(m_main->LoadAccelTable(29003));
    CMdiChild* child = Open();
    ASSERT_NE(child, nullptr);
    PumpPending();
    // The key goes to the focused window, so the focus is put in the view, whereas the accelerator
    // table belongs to the main frame.
    child->GetActiveView()->SetFocus();
    PressKey('M', kControl);
    PumpPending();
    EXPECT_EQ(g_mdiLog,
              (std::vector<std::string>{"view " + std::string(child->GetActiveDocument()->GetTitle())}));
    PressKey('M');
    PumpPending();
    EXPECT_EQ(g_mdiLog.size(), 1u); // without Ctrl the key is the view's own
}

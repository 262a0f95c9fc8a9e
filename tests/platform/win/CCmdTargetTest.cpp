// Command routing and the update of command user interface, through command targets that route as
// the frame, view, document and template of the class library do, and as a dialog does; and the
// idle update that reaches the control bars.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

enum : UINT {
    ID_EVERYWHERE = 40001, // every target handles it
    ID_DOC_AND_UP = 40002, // document, template, frame, application
    ID_TEMPLATE_AND_UP = 40003,
    ID_FRAME_AND_APP = 40004,
    ID_APP_ONLY = 40005,
    ID_NOBODY = 40006,
    ID_DISABLED_BY_DOC = 40007, // the document's update handler disables it
    ID_PASSED_ON = 40008,       // the view's update handler passes it on to the document
    ID_COUNTED = 40009,         // handled, but only as long as the handler says so (ON_COMMAND_EX)
};

std::vector<std::string> g_handled;

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Test") {}

protected:
    afx_msg void OnEverywhere() { g_handled.push_back("app"); }
    afx_msg void OnAppCommand() { g_handled.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
    ON_COMMAND(ID_DOC_AND_UP, OnAppCommand)
    ON_COMMAND(ID_TEMPLATE_AND_UP, OnAppCommand)
    ON_COMMAND(ID_FRAME_AND_APP, OnAppCommand)
    ON_COMMAND(ID_APP_ONLY, OnAppCommand)
END_MESSAGE_MAP()

class CTestTemplate : public CCmdTarget {
protected:
    afx_msg void OnCommandHere() { g_handled.push_back("template"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestTemplate, CCmdTarget)
    ON_COMMAND(ID_EVERYWHERE, OnCommandHere)
    ON_COMMAND(ID_DOC_AND_UP, OnCommandHere)
    ON_COMMAND(ID_TEMPLATE_AND_UP, OnCommandHere)
END_MESSAGE_MAP()

// A document asks its template after itself, as the class library's does.
class CTestDoc : public CCmdTarget {
public:
    CTestTemplate* m_pTemplate = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return m_pTemplate && m_pTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg void OnCommandHere() { g_handled.push_back("doc"); }
    afx_msg void OnDisabled() { g_handled.push_back("doc ran a disabled command"); }
    afx_msg void OnUpdateDisabled(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    afx_msg void OnUpdatePassedOn(CCmdUI* cmdUI) { cmdUI->SetCheck(1); }
    afx_msg void OnPassedOn() { g_handled.push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDoc, CCmdTarget)
    ON_COMMAND(ID_EVERYWHERE, OnCommandHere)
    ON_COMMAND(ID_DOC_AND_UP, OnCommandHere)
    ON_COMMAND(ID_DISABLED_BY_DOC, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED_BY_DOC, OnUpdateDisabled)
    ON_COMMAND(ID_PASSED_ON, OnPassedOn)
    ON_UPDATE_COMMAND_UI(ID_PASSED_ON, OnUpdatePassedOn)
END_MESSAGE_MAP()

class CTestView : public CWnd {
public:
    CTestDoc* m_pDocument = nullptr;
    int m_countLeft = 1;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg void OnCommandHere() { g_handled.push_back("view"); }
    afx_msg void OnUpdatePassedOn(CCmdUI* cmdUI)
    {
        cmdUI->SetText("view's text");
        cmdUI->ContinueRouting();
    }
    afx_msg BOOL OnCounted(UINT)
    {
        if (m_countLeft == 0)
            return FALSE;
        --m_countLeft;
        g_handled.push_back("view");
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CWnd)
    ON_COMMAND(ID_EVERYWHERE, OnCommandHere)
    ON_UPDATE_COMMAND_UI(ID_PASSED_ON, OnUpdatePassedOn)
    ON_COMMAND_EX(ID_COUNTED, OnCounted)
END_MESSAGE_MAP()

// The routing a frame does: the active view (which asks its document, which asks its template), the
// frame itself, then the application.
class CTestFrame : public CWnd {
public:
    CTestView* m_pActiveView = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        CWinApp* app = AfxGetApp();
        return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg void OnCommandHere() { g_handled.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
    ON_COMMAND(ID_EVERYWHERE, OnCommandHere)
    ON_COMMAND(ID_DOC_AND_UP, OnCommandHere)
    ON_COMMAND(ID_TEMPLATE_AND_UP, OnCommandHere)
    ON_COMMAND(ID_FRAME_AND_APP, OnCommandHere)
    ON_COMMAND(ID_COUNTED, OnCommandHere)
END_MESSAGE_MAP()

// The routing a dialog does: itself, its owner, then the application.
class CTestDialog : public CWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || !IS_COMMAND_ID(nID))
            return FALSE;
        CWnd* owner = GetParent();
        if (owner && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        CWinApp* app = AfxGetApp();
        return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg void OnButton() { g_handled.push_back("dialog button"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CWnd)
    ON_BN_CLICKED(1001, OnButton)
END_MESSAGE_MAP()

// The item a toolbar button or status pane would be: it records what the update made of it.
class CTestItemUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_check = nCheck; }
    void SetText(LPCTSTR text) override { m_text = text; }

    BOOL m_enabled = -1;
    int m_check = -1;
    std::string m_text;
};

// A control bar updates its item from its parent frame when the idle time asks it to.
class CTestBar : public CWnd {
public:
    CTestItemUI m_item;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        m_item.m_nID = ID_DISABLED_BY_DOC;
        m_item.DoUpdate(GetParent(), TRUE);
        ++m_updates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

public:
    int m_updates = 0;
};

BEGIN_MESSAGE_MAP(CTestBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class CCmdTargetTest : public WindowTest {
protected:
    void SetUp() override
    {
        g_handled.clear();
        m_doc.m_pTemplate = &m_template;
        m_view.m_pDocument = &m_doc;
        m_frame.m_pActiveView = &m_view;
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                     nullptr, nullptr));
        ASSERT_TRUE(m_view.Create(nullptr, nullptr, WS_VISIBLE, RECT{0, 0, 100, 100}, &m_frame, 1));
    }

    CTestApp m_app;
    CTestTemplate m_template;
    CTestDoc m_doc;
    CTestView m_view;
    CTestFrame m_frame;
};

TEST_F(CCmdTargetTest, CommandsGoToTheFirstTargetOfTheChainThatHandlesThem)
{
    struct Case {
        UINT id;
        const char* handler; // nullptr: nobody
    } cases[] = {
        {ID_EVERYWHERE, "view"},     {ID_DOC_AND_UP, "doc"}, {ID_TEMPLATE_AND_UP, "template"},
        {ID_FRAME_AND_APP, "frame"}, {ID_APP_ONLY, "app"},   {ID_NOBODY, nullptr},
        {ID_COUNTED, "view"},        {ID_COUNTED, "frame"}, // the view's ON_COMMAND_EX declined the second
                                                            // time
    };
    for (const Case& c : cases) {
        g_handled.clear();
        m_frame.SendMessage(WM_COMMAND, c.id); // a menu command
        std::vector<std::string> expected;
        if (c.handler)
            expected.push_back(c.handler);
        EXPECT_EQ(g_handled, expected) << c.id;
    }

    // A command that its update handler disables is not carried out.
    g_handled.clear();
    m_frame.SendMessage(WM_COMMAND, ID_DISABLED_BY_DOC);
    EXPECT_TRUE(g_handled.empty());
}

TEST_F(CCmdTargetTest, UpdateHandlersSetTheItemAndItemsWithoutAHandlerAreDisabled)
{
    struct Case {
        UINT id;
        BOOL enabled;
        int check;
        const char* text;
    } cases[] = {
        {ID_DISABLED_BY_DOC, FALSE, -1, ""},
        {ID_APP_ONLY, TRUE, -1, ""}, // no update handler, but a command handler: enabled
        {ID_NOBODY, FALSE, -1, ""},
        // The view's handler sets the text and passes the item on; the document checks it.
        {ID_PASSED_ON, TRUE, 1, "view's text"},
    };
    for (const Case& c : cases) {
        CTestItemUI item;
        item.m_nID = c.id;
        item.DoUpdate(&m_frame, TRUE);
        EXPECT_EQ(item.m_enabled, c.enabled) << c.id;
        EXPECT_EQ(item.m_check, c.check) << c.id;
        EXPECT_EQ(item.m_text, c.text) << c.id;
    }
    // Without bDisableIfNoHndler nothing is touched when no update handler runs.
    CTestItemUI item;
    item.m_nID = ID_NOBODY;
    EXPECT_FALSE(item.DoUpdate(&m_frame, FALSE));
    EXPECT_EQ(item.m_enabled, -1);
}

TEST_F(CCmdTargetTest, ADialogPassesCommandsToItsOwnerThenTheApplication)
{
    CTestDialog dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, m_frame.m_hWnd,
                                nullptr));
    HWND button = CreateLogWindow(WS_CHILD | WS_VISIBLE, dialog.m_hWnd, 1001);
    struct Case {
        UINT id;
        const char* handler;
    } cases[] = {
        {ID_FRAME_AND_APP, "frame"}, // the owner
        {ID_EVERYWHERE, "view"},     // the owner routes on as it always does
        {ID_APP_ONLY, "app"},
        {ID_NOBODY, nullptr},
    };
    for (const Case& c : cases) {
        g_handled.clear();
        dialog.SendMessage(WM_COMMAND, c.id);
        std::vector<std::string> expected;
        if (c.handler)
            expected.push_back(c.handler);
        EXPECT_EQ(g_handled, expected) << c.id;
    }
    // A control's notification stays with the dialog.
    g_handled.clear();
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(g_handled, std::vector<std::string>{"dialog button"});
}

TEST_F(CCmdTargetTest, IdleTimeUpdatesTheControlBarsOfTheMainWindow)
{
    CTestBar bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_VISIBLE, RECT{0, 200, 400, 220}, &m_frame, 2));
    m_app.m_pMainWnd = &m_frame;
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(bar.m_updates, 1) << "once, at idle count 0";
    EXPECT_EQ(bar.m_item.m_enabled, FALSE);
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(bar.m_updates, 1) << "idle time did not start again: nothing happened";
    PostMessage(m_frame.m_hWnd, WM_NULL, 0, 0);
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(bar.m_updates, 2);
    m_app.m_pMainWnd = nullptr;
}

} // namespace

// Frame windows: creation from a resource id, the first pane laid over the client area, the active
// view and its notifications, the initial update, titles, the status-bar message hooks, deletion
// on destroy; the scroll position of a scrolling view, and a form view made from its template.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/CDocument.h"
#include "platform/win/CFormView.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Makes frame windows around a fixture-owned document and checks what creation, activation,
// scrolling and destruction do to them. MakeFrame passes a view class and the document to
// LoadFrame in a create context, and the frame builds the view from that class. CFtView writes its
// notifications to g_frameLog, which tests clear before the steps they check; CFtForm is built
// from a dialog template put together in memory. Tests end by destroying or closing their frames,
// since TearDown expects the s_alive counts to be zero.
std::vector<std::string> g_frameLog;

class CFtView : public CScrollView {
    DECLARE_DYNCREATE(CFtView)
public:
    static int s_alive;
    CFtView() { ++s_alive; }
    ~CFtView() override { --s_alive; }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { g_frameLog.push_back("initial update"); }
    void OnActivateView(BOOL bActivate, CView* pActivate, CView* pDeactive) override
    {
        // Builds texts such as "activate this from this". The word "other" in the first place also
        // stands for a null pActivate, while a null pDeactive adds nothing.
        g_frameLog.push_back(std::string(bActivate ? "activate " : "deactivate ") +
                             (pActivate == this ? "this" : "other") +
                             (pDeactive == this ? " from this"
                              : pDeactive       ? " from other"
                                                : ""));
        // The base class gives an activated view the focus, which
        // InitialUpdateAndActiveViewNotifications checks.
        CScrollView::OnActivateView(bActivate, pActivate, pDeactive);
    }
};
int CFtView::s_alive = 0;
IMPLEMENT_DYNCREATE(CFtView, CScrollView)

// A child dialog template with one static control (id 100), ASCII texts only.
std::vector<BYTE> FormTemplate()
{
    std::vector<BYTE> bytes;
    auto word = [&](WORD w) {
        bytes.push_back(BYTE(w));
        bytes.push_back(BYTE(w >> 8));
    };
    auto dword = [&](DWORD d) {
        word(WORD(d));
        word(WORD(d >> 16));
    };
    auto text = [&](const char* s) {
        // Template texts are 16-bit characters ended by a zero word. The cast to BYTE keeps a
        // negative char from being sign-extended.
        for (; *s; ++s)
            word(WORD(BYTE(*s)));
        word(0);
    };
    // The style has no DS_SETFONT, so no font fields may follow the title; a reader would take
    // them for part of the first item.
    dword(WS_CHILD);
    dword(0);
    word(1); // one item
    for (WORD v : {0, 0, 100, 50})
        word(v);
    word(0); // no menu
    word(0); // the dialog class
    text("");
    // An item must start on a 4-byte boundary. The header comes to 24 bytes with the empty title,
    // so nothing is added now, but a one-letter title would make it 26 and need two more.
    while (bytes.size() % 4)
        bytes.push_back(0);
    dword(WS_CHILD | WS_VISIBLE);
    dword(0);
    for (WORD v : {4, 4, 40, 10})
        word(v);
    word(100);
    // Given by name and not by a predefined class number, so the class must be registered before a
    // form is created.
    text("QvxFormItem"); // a class of the test's own
    text("Name");
    // No creation data follows the item.
    word(0);
    return bytes;
}
const std::vector<BYTE>& SharedFormTemplate()
{
    // Built once and kept until the program ends, so the pointer handed to CFormView stays valid
    // for the life of a form.
    static const std::vector<BYTE> bytes = FormTemplate();
    return bytes;
}

class CFtForm : public CFormView {
    DECLARE_DYNCREATE(CFtForm)
public:
    static int s_alive;
    CFtForm() : CFormView(reinterpret_cast<const DLGTEMPLATE*>(SharedFormTemplate().data())) { ++s_alive; }
    ~CFtForm() override { --s_alive; }
};
int CFtForm::s_alive = 0;
// The frame makes the form through its runtime class, which calls the default constructor; that is
// why the template is supplied there and not passed in.
IMPLEMENT_DYNCREATE(CFtForm, CFormView)

class CFtDoc : public CDocument {
public:
    // The document is a member of the fixture. With automatic deletion it would be deleted when
    // its last view goes, although it was never allocated with new.
    CFtDoc() { m_bAutoDelete = FALSE; }
};

class CFtFrame : public CFrameWnd {
public:
    static int s_alive;
    CFtFrame() { ++s_alive; }
    ~CFtFrame() override { --s_alive; }
};
int CFtFrame::s_alive = 0;

class FrameTest : public WindowTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(CFtFrame::s_alive, 0);
        EXPECT_EQ(CFtView::s_alive, 0);
        EXPECT_EQ(CFtForm::s_alive, 0);
        WindowTest::TearDown();
    }
    // A frame with one view of m_doc.
    CFtFrame* MakeFrame(DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                        CRuntimeClass* viewClass = RUNTIME_CLASS(CFtView))
    {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = &m_doc;
        auto* frame = new CFtFrame;
        // The context is a local variable, so it is valid just for this call, during which the
        // view is created.
        if (!frame->LoadFrame(10005, style, nullptr, &context))
            return nullptr;
        return frame;
    }

    CWinApp m_app{"Frame"};
    CFtDoc m_doc;
};

TEST_F(FrameTest, LoadFrameLaysTheViewOverTheClientAreaAndDeletesAllOnDestroy)
{
    CFtFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsFrameWnd());
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "転送条件受信中...");
    EXPECT_EQ(frame->m_hMenuDefault, ::GetMenu(frame->m_hWnd));
    EXPECT_TRUE(frame->m_bAutoMenuEnable);

    CWnd* pane = frame->GetDlgItem(int(AFX_IDW_PANE_FIRST));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetParentFrame(), frame);
    // Resizing after creation makes the frame lay out the pane again, so the comparison does not
    // rest on the initial size.
    frame->MoveWindow(0, 0, 400, 300);
    CRect client, paneRect;
    frame->GetClientRect(&client);
    pane->GetWindowRect(&paneRect);
    // GetWindowRect gives screen coordinates; they must be turned into the frame's client
    // coordinates before the two rectangles can be compared.
    frame->ScreenToClient(&paneRect);
    EXPECT_EQ(paneRect, client);

    HWND hwnd = frame->m_hWnd;
    frame->DestroyWindow();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(m_doc.GetFirstViewPosition() == nullptr); // the view left the document
}

TEST_F(FrameTest, InitialUpdateAndActiveViewNotifications)
{
    CFtFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // LoadFrame creates the view but does not activate it; InitialUpdateFrame does.
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    g_frameLog.clear();
    frame->InitialUpdateFrame(&m_doc, TRUE);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetActiveDocument(), &m_doc);
    // The view is updated before it is activated, so it has its contents by then. On this first
    // activation the frame names the same view as the old and the new one.
    EXPECT_EQ(g_frameLog, (std::vector<std::string>{"initial update", "activate this from this"}));
    EXPECT_EQ(CWnd::GetFocus(), view);

    g_frameLog.clear();
    frame->SetActiveView(nullptr);
    // No view takes over, so pActivate is null and is logged as "other".
    EXPECT_EQ(g_frameLog, std::vector<std::string>{"deactivate other from this"});
    frame->SetActiveView(view);
    EXPECT_EQ(frame->GetActiveView(), view);
    frame->DestroyWindow();
}

TEST_F(FrameTest, TitlesAndMessageStrings)
{
    m_doc.SetTitle("a.log");
    struct Case {
        DWORD style;
        const char* title;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, "App - a.log"},
        {WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE, "a.log - App"},
        {WS_OVERLAPPEDWINDOW, "転送条件受信中..."}, // not added: the window keeps its own text
    };
    for (const Case& c : cases) {
        CFtFrame* frame = MakeFrame(c.style);
        ASSERT_NE(frame, nullptr);
        // Sets the frame's part of the title; InitialUpdateFrame then joins it with the document's
        // title as the style asks.
        frame->SetTitle("App");
        frame->InitialUpdateFrame(&m_doc, FALSE);
        CString title;
        frame->GetWindowText(title);
        EXPECT_EQ(title, c.title);
        frame->DestroyWindow();
    }

    CFtFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CString message;
    frame->GetMessageString(10003, message); // a document string: the first field, here empty
    EXPECT_EQ(message, "");
    frame->SetMessageText(10006);
    EXPECT_EQ(frame->GetMessageText(), "転送内容受信中...");
    // With a wParam of 0 the text comes from lParam instead of the string table.
    frame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("ready"));
    EXPECT_EQ(frame->GetMessageText(), "ready");
    frame->DestroyWindow();
}

TEST_F(FrameTest, ClosingTheMainFrameEndsTheApplicationsWindow)
{
    CFtFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    m_app.m_pMainWnd = frame;
    HWND hwnd = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(hwnd));
    // The application's pointer does not own the frame; it has to be cleared when the window goes,
    // or it would point to a deleted object.
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

TEST_F(FrameTest, ScrollPositionStaysInsideTheScrollableRange)
{
    CFtFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 400, 300);
    auto* view = static_cast<CFtView*>(frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
    CRect client;
    view->GetClientRect(&client);
    // The arguments after the mapping mode are the total size, the page step and the line step.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(100, 200), CSize(10, 20));
    struct Case {
        CPoint to;
        CPoint expected;
    } cases[] = {
        {CPoint(50, 60), CPoint(50, 60)},
        {CPoint(-5, -5), CPoint(0, 0)},
        {CPoint(5000, 5000), CPoint(1000 - client.Width(), 2000 - client.Height())},
    };
    for (const Case& c : cases) {
        view->ScrollToPosition(c.to);
        EXPECT_EQ(view->GetScrollPosition(), c.expected);
    }
    view->ScrollToPosition(CPoint(0, 0));
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    view->SendMessage(WM_HSCROLL, SB_LINEDOWN);
    // Down by one line and one page, 20 + 200 = 220. SB_LINEDOWN has the same value as
    // SB_LINERIGHT, so the horizontal message moves one line of 10.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(10, 220));
    // Contents smaller than the window do not scroll.
    view->SetScrollSizes(MM_TEXT, CSize(10, 10));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    frame->DestroyWindow();
}

TEST_F(FrameTest, FormViewIsMadeFromItsDialogTemplate)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "QvxFormItem";
    // LoadFrame creates the form's control too, so its window class has to exist before MakeFrame
    // is called.
    RegisterClass(&wc);
    CFtFrame* frame = MakeFrame(WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, RUNTIME_CLASS(CFtForm));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CFtForm::s_alive, 1);
    CWnd* pane = frame->GetDlgItem(int(AFX_IDW_PANE_FIRST));
    ASSERT_NE(pane, nullptr);
    auto* form = dynamic_cast<CFtForm*>(pane);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDocument(), &m_doc);
    CString text;
    ASSERT_NE(form->GetDlgItem(100), nullptr);
    form->GetDlgItemText(100, text);
    EXPECT_EQ(text, "Name");
    frame->InitialUpdateFrame(&m_doc, TRUE);
    EXPECT_EQ(frame->GetActiveView(), form);
    EXPECT_GT(form->GetTotalSize().cx, 0);
    frame->DestroyWindow();
    // A class cannot be unregistered while it still has windows, so the frame goes first.
    UnregisterClass("QvxFormItem", nullptr);
}

// A form's controls move with its scrolling; ResizeParentToFit gives the frame the client area the
// form needs; SaveFocusControl's control gets the focus back when the view is activated again.
TEST_F(FrameTest, FormViewScrollsItsControlsFitsItsFrameAndKeepsTheSavedFocus)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "QvxFormItem";
    RegisterClass(&wc);
    CFtFrame* frame = MakeFrame(WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, RUNTIME_CLASS(CFtForm));
    ASSERT_NE(frame, nullptr);
    auto* form = dynamic_cast<CFtForm*>(frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
    ASSERT_NE(form, nullptr);
    frame->InitialUpdateFrame(&m_doc, TRUE);
    const CSize total = form->GetTotalSize();

    frame->MoveWindow(0, 0, 600, 500);
    form->ResizeParentToFit(TRUE); // larger than the form: shrinks to it
    CRect client;
    form->GetClientRect(&client);
    EXPECT_EQ(client.Size(), total);
    frame->MoveWindow(0, 0, 20, 20);
    form->ResizeParentToFit(TRUE); // smaller: stays
    form->GetClientRect(&client);
    EXPECT_LT(client.Height(), total.cy);
    // With FALSE the frame may grow as well as shrink.
    form->ResizeParentToFit(FALSE);
    form->GetClientRect(&client);
    EXPECT_EQ(client.Size(), total);

    CWnd* item = form->GetDlgItem(100);
    ASSERT_NE(item, nullptr);
    auto itemTop = [&] {
        CRect r;
        item->GetWindowRect(&r);
        form->ScreenToClient(&r);
        return r.top;
    };
    const int top = itemTop();
    // Makes the window lower than the form, so that there is something to scroll.
    frame->MoveWindow(0, 0, 200, 60);
    form->ScrollToPosition(CPoint(0, 5));
    // Read back instead of assuming 5, as the position is limited to the scrollable range.
    const int scrolled = form->GetScrollPosition().y;
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(itemTop(), top - scrolled);
    form->ScrollToPosition(CPoint(0, 0));
    EXPECT_EQ(itemTop(), top);

    EXPECT_FALSE(form->SaveFocusControl()); // the focus is on no control of the form
    item->SetFocus();
    EXPECT_TRUE(form->SaveFocusControl());
    // Takes the focus away from the control; otherwise the check after activation would hold
    // without any restoring.
    frame->SetFocus();
    form->OnActivateView(TRUE, form, form);
    EXPECT_EQ(::GetFocus(), item->m_hWnd);
    frame->DestroyWindow();
    UnregisterClass("QvxFormItem", nullptr);
}

} // namespace

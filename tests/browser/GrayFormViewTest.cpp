// The selector form base: the form from its font-rewritten template, the anchored controls as the
// window grows, shrinks and scrolls, and the gray background by control kind.
#include "app/QuilvexApp.h"
#include "browser/GrayFormView.h"
#include "platform/win/CDC.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The forum selector's form with a table of the test's: the open button moves, the area list
// stretches.
const GrayFormAnchor kTestAnchors[] = {
    {IDC_FSEL_OPEN, kGrayFormMove},
    {IDC_FSEL_AREALIST, kGrayFormStretch},
};

// The frame creates the form through its runtime class, which calls the constructor without
// arguments. The test's choice of anchor count therefore reaches it through a static, read once at
// construction.
class CTestGrayForm : public CGrayFormView {
    DECLARE_DYNCREATE(CTestGrayForm)
public:
    CTestGrayForm() : CGrayFormView(IDD_FORUMSELECT, s_nAnchors, kTestAnchors) {}
    // Opens the color handler to the tests, which can then ask for any control kind without a
    // control of that kind. The window passed is the form itself.
    HBRUSH CtlColor(CDC* dc, UINT kind) { return OnCtlColor(dc, this, kind); }
    static int s_nAnchors;
};
int CTestGrayForm::s_nAnchors = 2;
IMPLEMENT_DYNCREATE(CTestGrayForm, CGrayFormView)

class CGfDoc : public CDocument {
public:
    // The document is a member of the fixture, so closing its last view must not delete it.
    CGfDoc() { m_bAutoDelete = FALSE; }
};

// Each test opens one frame over the fixture's document. TearDown destroys that frame before the
// members go, and m_app, declared first, outlives the document.
class GrayFormViewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        DiscardPendingMessages();
    }
    // Returns null when the frame cannot be created or its pane is not a CTestGrayForm, so callers
    // assert on the result before using it.
    CTestGrayForm* Open(int anchors)
    {
        // Must be set before Create, which constructs the form.
        CTestGrayForm::s_nAnchors = anchors;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestGrayForm);
        context.m_pCurrentDoc = &m_doc;
        m_frame = new CFrameWnd;
        if (!m_frame->Create(nullptr, "form", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0,
                             &context)) {
            // Cleared so that TearDown does not call DestroyWindow on a frame that was not
            // created.
            m_frame = nullptr;
            return nullptr;
        }
        auto* form = dynamic_cast<CTestGrayForm*>(m_frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)));
        m_frame->InitialUpdateFrame(&m_doc, TRUE);
        return form;
    }
    // The rectangle is in the form's client coordinates, so scrolling shows in it: a control at
    // top 100 reads 75 once the form is scrolled down by 25.
    CRect ControlRect(CWnd* form, UINT id)
    {
        CRect r;
        form->GetDlgItem(int(id))->GetWindowRect(&r);
        form->ScreenToClient(&r);
        return r;
    }
    // The frame sized so that the form's client area is cx by cy.
    void SizeClient(CWnd* form, int cx, int cy)
    {
        // Adding the missing difference to the frame's size leaves borders and caption out of the
        // sum: a client 200 high in a frame 240 high, asked for 260, makes the frame 300 high.
        CRect client, frame;
        form->GetClientRect(&client);
        m_frame->GetWindowRect(&frame);
        m_frame->SetWindowPos(nullptr, 0, 0, frame.Width() + cx - client.Width(),
                              frame.Height() + cy - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }

    CQuilvexApp m_app;
    CGfDoc m_doc;
    CFrameWnd* m_frame = nullptr;
};

TEST_F(GrayFormViewTest, FrameFitsTheFormAndAnchoredControlsFollowTheBottomEdgeAsATable)
{
    CTestGrayForm* form = Open(2);
    ASSERT_NE(form, nullptr);
    const CSize total = form->GetTotalSize();
    CRect client;
    form->GetClientRect(&client);
    EXPECT_EQ(client.Size(), total) << "the frame is sized to the form";
    const CRect open0 = ControlRect(form, IDC_FSEL_OPEN);
    const CRect list0 = ControlRect(form, IDC_FSEL_AREALIST);
    const CRect still0 = ControlRect(form, IDC_FSEL_ADDFORUM); // not in the table

    struct Case {
        const char* what;
        int grow;   // client height - total height
        int scroll; // asked scroll position
    };
    // The order matters: each case starts from the size the one before left, so an offset wrongly
    // kept after growing or shrinking would show in the next case.
    const Case cases[] = {
        {"taller", 60, 0},
        {"back to the form's height", 0, 0},
        {"lower and scrolled", -40, 25},
        {"lower, scrolled back", -40, 0},
        {"taller again", 30, 0},
        {"back", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every resize starts unscrolled, so the position left by the previous case does not enter
        // the result.
        form->ScrollToPosition(CPoint(0, 0));
        SizeClient(form, total.cx, total.cy + c.grow);
        form->ScrollToPosition(CPoint(0, c.scroll));
        // Read back rather than assumed: a form that fits its window has nothing to scroll and
        // must stay at 0, while 40 hidden lines leave room for the 25 asked.
        const int y = form->GetScrollPosition().y;
        EXPECT_EQ(y, c.grow < 0 ? c.scroll : 0);
        // Growing by 60 gives a shift of 60; lower by 40 and scrolled by 25 gives -25. Lower but
        // unscrolled gives 0: anchored controls do not move up with the edge but keep their
        // template place and are reached by scrolling.
        const int shift = c.grow > 0 ? c.grow : -y; // where the form's bottom line now is
        const CRect open = ControlRect(form, IDC_FSEL_OPEN);
        EXPECT_EQ(open.left, open0.left);
        EXPECT_EQ(open.Width(), open0.Width());
        EXPECT_EQ(open.Height(), open0.Height());
        EXPECT_EQ(open.top, open0.top + shift);
        const CRect list = ControlRect(form, IDC_FSEL_AREALIST);
        EXPECT_EQ(list.left, list0.left);
        EXPECT_EQ(list.Width(), list0.Width());
        // The top only scrolls while the bottom takes the shift. Grown by 60 the list is 60
        // taller; scrolled by 25 both edges move up by 25 and its height is the template's.
        EXPECT_EQ(list.top, list0.top - y);
        EXPECT_EQ(list.bottom, list0.bottom + shift);
        const CRect still = ControlRect(form, IDC_FSEL_ADDFORUM);
        EXPECT_EQ(still.top, still0.top - y);
    }
}

TEST_F(GrayFormViewTest, AnEmptyTableMovesNothing)
{
    // The table pointer is still passed, so the count of 0 alone must keep its entries from being
    // used.
    CTestGrayForm* form = Open(0);
    ASSERT_NE(form, nullptr);
    const CSize total = form->GetTotalSize();
    const CRect open0 = ControlRect(form, IDC_FSEL_OPEN);
    const CRect list0 = ControlRect(form, IDC_FSEL_AREALIST);
    SizeClient(form, total.cx, total.cy + 50);
    EXPECT_EQ(ControlRect(form, IDC_FSEL_OPEN), open0);
    EXPECT_EQ(ControlRect(form, IDC_FSEL_AREALIST), list0);
    // The extra 50 belong to the window, not to the form, whose scroll size stays as it was.
    EXPECT_EQ(form->GetTotalSize(), total);
}

TEST_F(GrayFormViewTest, GrayBrushForButtonsDialogAndStaticsOnlyWhileTheFlagIsSet)
{
    CTestGrayForm* form = Open(2);
    ASSERT_NE(form, nullptr);
    CClientDC dc(form);
    struct Case {
        UINT kind;
        bool gray;
    };
    // All seven CTLCOLOR kinds are listed; edits, list boxes, message boxes and scroll bars must
    // not turn gray even with the flag set.
    const Case cases[] = {{CTLCOLOR_MSGBOX, false}, {CTLCOLOR_EDIT, false}, {CTLCOLOR_LISTBOX, false},
                          {CTLCOLOR_BTN, true},     {CTLCOLOR_DLG, true},   {CTLCOLOR_SCROLLBAR, false},
                          {CTLCOLOR_STATIC, true}};
    // The flag changes while the form is open, so the handler has to look at it on each call, not
    // just at creation.
    for (BOOL flag : {FALSE, TRUE}) {
        m_app.m_bGrayDialogs = flag;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "flag " << flag << " kind " << c.kind);
            // A color other than the gray one, so that a match below comes from this call and not
            // from the previous case.
            dc.SetBkColor(RGB(1, 2, 3));
            HBRUSH brush = form->CtlColor(&dc, c.kind);
            if (flag && c.gray) {
                ASSERT_NE(brush, nullptr);
                LOGBRUSH info{};
                ASSERT_NE(::GetObject(brush, sizeof info, &info), 0);
                EXPECT_EQ(info.lbColor, kGrayFormColor);
                EXPECT_EQ(dc.GetBkColor(), kGrayFormColor);
            } else {
                // Which brush comes back is left open here, null included; it just must not be the
                // gray one.
                if (brush) {
                    LOGBRUSH info{};
                    if (::GetObject(brush, sizeof info, &info)) {
                        EXPECT_NE(info.lbColor, kGrayFormColor);
                    }
                }
            }
        }
    }
}

} // namespace

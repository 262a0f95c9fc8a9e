// The title window's text pane in a frame that answers the one-key notifications: the browser
// text's settings applied at creation and on notification 16, typed keys turned into actions (a
// double-byte character never), the editing commands disabled, and the shared context menu.
#include "browser/TextView.h"

#include "app/QuilvexApp.h"
#include "browser/OneKeyData.h"
#include "core/InternalNotification.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/Clipboard.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/PopupMenuResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A frame that records the one-key actions its text pane sends and answers each as told (1 unless
// the test says otherwise).
class COneKeyFrame : public CFrameWnd {
public:
    std::vector<int> actions;
    // Replies by action number; an action without an entry is answered with 1.
    std::map<int, LRESULT> answers;
    int closeOn = -1; // the action that closes the window, as moving to another area may
    // Optional second record, owned by the test, for when the frame is gone before the actions can
    // be read.
    std::vector<int>* sentTo = nullptr;

protected:
    afx_msg LRESULT OnInternalNotification(WPARAM code, LPARAM action)
    {
        if (code != kNotifyOneKey)
            return 0;
        // Recording comes before the possible DestroyWindow below, because the frame deletes
        // itself with its window and its members can't be touched afterwards. That is also why the
        // closing branch returns a constant instead of looking in answers.
        actions.push_back(int(action));
        if (sentTo)
            sentTo->push_back(int(action));
        if (int(action) == closeOn) {
            DestroyWindow();
            return 1;
        }
        const auto answer = answers.find(int(action));
        return answer == answers.end() ? 1 : answer->second;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(COneKeyFrame, CFrameWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.TextSpacing = 0.0;
        // Done before the first window exists, since the frame's message map and the view both
        // work with the registered message number.
        RegisterInternalNotification();
        ResetClipboard();
        // An empty key map; tests fill in the keys they need with Assign.
        m_app.m_pOneKeyData = std::make_unique<COneKeyData>();
        m_view = NewView(m_frame);
    }
    void TearDown() override
    {
        // A destroyed frame has freed itself, so a test that destroys one must null or replace the
        // pointer before this loop reads its handle.
        for (COneKeyFrame* frame : {m_frame, m_second})
            if (frame && ::IsWindow(frame->m_hWnd))
                frame->DestroyWindow();
        if (m_main && ::IsWindow(m_main->m_hWnd))
            m_main->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        DiscardPendingMessages();
        ResetClipboard();
    }

    // Creates a visible frame with a text view inside and gives that view the focus, so keys typed
    // next go to the newest view. The frame is stored through the reference before its window is
    // created, which lets TearDown find it. The checks are EXPECTs because a fatal assertion can't
    // be used in a function that returns a value.
    CTextView* NewView(COneKeyFrame*& frame)
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTextView);
        frame = new COneKeyFrame;
        EXPECT_TRUE(frame->Create(nullptr, "Text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 300),
                                  nullptr, nullptr, 0, &context));
        auto* view = static_cast<CTextView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        EXPECT_NE(view, nullptr);
        frame->SetActiveView(view);
        view->SetFocus();
        PumpPending();
        return view;
    }
    // Replaces the key's whole action list. The array belongs to the application's key map, which
    // must therefore exist.
    void Assign(char key, std::vector<WORD> actions)
    {
        CWordArray* array = m_app.m_pOneKeyData->GetActions(BYTE(key));
        array->RemoveAll();
        for (WORD action : actions)
            array->Add(action);
    }
    // Asks the view through the normal command update and returns what it passed to Enable. The
    // result stays -1 if no handler answers, because DoUpdate is told not to disable unhandled
    // commands; -1 matches neither TRUE nor FALSE.
    BOOL IsEnabled(UINT id)
    {
        struct CRecorder : CCmdUI {
            void Enable(BOOL on) override { enabled = on; }
            BOOL enabled = -1;
        } ui;
        ui.m_nID = id;
        ui.DoUpdate(m_view, FALSE);
        return ui.enabled;
    }
    // The first text the view paints, after a repaint.
    DrawRecord PaintedText()
    {
        CRecordingDC* recording = HeadlessBackend().Recording(m_view->m_hWnd);
        // Records of earlier paints are dropped first, and UpdateWindow paints at once, so the
        // record found below comes from this repaint.
        recording->Clear();
        m_view->Invalidate();
        m_view->UpdateWindow();
        for (const DrawRecord& record : recording->Records())
            if (record.IsText() && !record.text.empty())
                return record;
        ADD_FAILURE() << "no text painted";
        return DrawRecord{};
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    COneKeyFrame* m_frame = nullptr;
    COneKeyFrame* m_second = nullptr;
    CFrameWnd* m_main = nullptr;
    CTextView* m_view = nullptr;
};

TEST_F(TextViewTest, TheBrowserTextSettingsApplyAgainOnNotificationSixteen)
{
    m_view->SetText("first\nsecond\n");
    EXPECT_EQ(m_view->GetLineHeight(), 16) << "no text font: the context's own";

    m_app.TextFont = CFontSetting("0,180,1,0,ＭＳ ゴシック");
    LOGFONT logFont{};
    m_app.TextFont.GetLogFont(&logFont);
    m_app.m_pTextFont = std::make_unique<CFont>();
    ASSERT_TRUE(m_app.m_pTextFont->CreateFontIndirect(&logFont));
    m_app.TextSpacing = 0.5;
    const COLORREF colours[4] = {RGB(1, 2, 3), RGB(250, 250, 200), RGB(9, 9, 9), RGB(0, 0, 128)};
    std::copy(std::begin(colours), std::end(colours), m_app.TextColor);

    // Settings changed elsewhere show only once the notification comes.
    EXPECT_NE(PaintedText().state.textColor, colours[0]);
    EXPECT_EQ(m_view->SendMessage(g_nInternalNotification, kNotifyDisplaySettings), 0);
    // A negative lfHeight gives the character height, so the sign is turned. With spacing 0.5 a
    // height of 13 would give int(19.5) = 19: the fraction is cut off.
    const int fontHeight = -int(logFont.lfHeight);
    EXPECT_EQ(m_view->GetLineHeight(), int(1.5 * fontHeight));
    // The same handle, so the view uses the application's font object itself and not a copy.
    EXPECT_EQ(HFONT(m_view->SendMessage(WM_GETFONT)), HFONT(*m_app.m_pTextFont));
    const DrawRecord text = PaintedText();
    EXPECT_EQ(text.text, "first");
    EXPECT_EQ(text.state.textColor, colours[0]);
    EXPECT_EQ(text.state.bkColor, colours[1]);
    EXPECT_EQ(text.state.font.lfWeight, FW_BOLD);
    EXPECT_EQ(m_view->SendMessage(g_nInternalNotification, kNotifyOneKey, 3), 0) << "other codes do nothing";
}

TEST_F(TextViewTest, TypedKeysRunTheirActionsUntilOneAnswersZero)
{
    Assign('N', {3});
    Assign('K', {1, 3, 11});
    Assign('A', {7});
    // Action 3 is the only one answered with 0. For K, action 1 gets the default 1 and the key
    // goes on, action 3 gets 0, and 11 is never sent.
    m_frame->answers[3] = 0;
    struct Case {
        const char* typed;
        std::vector<int> sent;
    } cases[] = {
        {"n", {3}},    // lower case runs the upper-case key
        {"K", {1, 3}}, // the second answer 0 stops the third
        {"!", {}},     // a key without actions is taken and does nothing
        {"ア", {}},    // 83 41: the trail byte is no "A"
        {"ｱ", {}},     // half-width katakana is no key either
        {"アA", {7}},  {"漢字A", {7}},
    };
    for (const Case& c : cases) {
        m_frame->actions.clear();
        TypeChars(c.typed);
        PumpPending();
        EXPECT_EQ(m_frame->actions, c.sent) << c.typed;
    }
}

TEST_F(TextViewTest, AnActionThatClosesTheWindowEndsTheKey)
{
    // Action 5 destroys the window while the key is still being handled, and the frame answers 1,
    // which would normally let action 6 follow. The view has to notice that it is gone and stop.
    Assign('Q', {5, 6});
    std::vector<int> sent; // outlives the frame
    m_frame->sentTo = &sent;
    m_frame->closeOn = 5;
    // Kept apart because the view object goes away with its window.
    const HWND view = m_view->m_hWnd;
    TypeChars("Q");
    PumpPending();
    EXPECT_FALSE(::IsWindow(view));
    EXPECT_EQ(sent, std::vector<int>{5});
    // Both objects have deleted themselves; TearDown must not read them.
    m_frame = nullptr;
    m_view = nullptr;
}

TEST_F(TextViewTest, WithoutAMapTypedKeysGoOnAsUsual)
{
    // The map goes away after the view was made, so the view has to cope with a null map when the
    // key arrives.
    m_app.m_pOneKeyData.reset();
    TypeChars("N");
    PumpPending();
    EXPECT_TRUE(m_frame->actions.empty());
}

TEST_F(TextViewTest, TheEditingCommandsStayDisabled)
{
    m_view->SetText("text to copy\n");
    // Gives the copy command a selection to work on.
    m_view->SendMessage(WM_COMMAND, 57642); // select all
    struct Case {
        UINT id;
        BOOL enabled;
    } cases[] = {{57635, FALSE}, {57637, FALSE}, {57632, FALSE}, {57634, TRUE}, {57642, TRUE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsEnabled(c.id), c.enabled) << c.id;
}

TEST_F(TextViewTest, TheContextMenuOutlivesAnyOneOfItsViews)
{
    // The menu takes its texts from the main window's menu when the first view is made.
    m_frame->DestroyWindow();
    m_view = nullptr;
    // With its last view gone the shared menu is gone too, so the next view builds it afresh.
    EXPECT_EQ(CTextView::GetContextMenu(), nullptr);
    CMenu bar;
    CMenu edit;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(edit.CreatePopupMenu());
    // The literal is split after \x1e because C is a hex digit and would otherwise be read as part
    // of the escape. The same goes for A and E below.
    edit.AppendMenu(MF_STRING, 57634,
                    "コピー(\x1e"
                    "C)\tCtrl+C");
    edit.AppendMenu(MF_STRING, 57642,
                    "すべてを選択(\x1e"
                    "A)\tCtrl+A");
    // Detach hands the popup to the bar, and the bar later to the window, so the local CMenu
    // objects don't destroy them.
    bar.AppendMenu(MF_POPUP, UINT_PTR(edit.Detach()),
                   "編集(\x1e"
                   "E)");
    m_main = new CFrameWnd;
    ASSERT_TRUE(m_main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    ::SetMenu(m_main->m_hWnd, bar.Detach());
    m_app.m_pMainWnd = m_main;

    m_view = NewView(m_frame);
    CTextView* second = NewView(m_second);
    // Destroying the second view must leave the menu alone while the first still uses it.
    m_second->DestroyWindow();
    m_second = nullptr;
    ASSERT_NE(CTextView::GetContextMenu(), nullptr);
    ASSERT_EQ(CTextView::GetContextMenu()->GetMenuItemCount(), 11);

    m_view->SetText("some text\n");
    // Has to be in place before the click, as it picks select all from the menu that opens with
    // the copy item.
    CPopupMenuResponder menus;
    menus.OnFirstItem(57634, 57642); // "すべてを選択"
    RightClick(m_view->m_hWnd, POINT{40, 5});
    PumpPending();
    ASSERT_EQ(menus.Shown().size(), 1u);
    // The main menu's text without its "(\x1eC)" part and shortcut.
    EXPECT_EQ(menus.Shown()[0].firstText, "コピー");
    EXPECT_EQ(menus.Shown()[0].owner, m_frame->m_hWnd);
    EXPECT_EQ(m_view->GetCaretPosition(), CPoint(0, 1)) << "the chosen command reached the view";
    CString text;
    ASSERT_TRUE(m_view->GetSelectedText(text));
    // The selected text comes back with \r\n where the view was given \n.
    EXPECT_EQ(text.str(), "some text\r\n");
    (void)second;
}

} // namespace

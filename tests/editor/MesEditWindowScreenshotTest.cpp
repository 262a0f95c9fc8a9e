// The message editor's window on screen as the program opens it: a text mail's Japanese text in
// the editor, the tool bar of the document's commands (the sixth button its attachments) and the
// status panes, grabbed to a PNG for the eye. This file is UTF-8; the window's texts are CP932.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/InternalNotification.h"
#include "editor/MesEditDoc.h"
#include "editor/MesEditDocumentPlug.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The test sets up by hand the parts of the application object that the editor uses, opens the
// main frame and has OpenMessageEditor put a mail into a child window. It then wraps and selects
// text, lets the screen settle, saves the grab and closes the frame. The picture is left for a
// person to judge; the checks cover the setup steps, the saving and the tool bar's height.
TEST(MesEditWindowScreenshotTest, AMailInTheEditorWithItsToolBarAndPanes)
{
    CScreenHarness screen;
    CTestFolder folder;
    CQuilvexApp app;
    RegisterInternalNotification();
    app.m_strDataFolder = folder.Root().c_str();
    app.m_pVobiKeyList = std::make_unique<CVobiKeyCustomizeList>();
    app.m_pVobiKeyList->SetDefaults();
    LOGFONT logFont{};
    app.MesEditFont.GetLogFont(&logFont);
    app.m_pMesEditFont = std::make_unique<CFont>();
    ASSERT_TRUE(app.m_pMesEditFont->CreateFontIndirect(&logFont));
    app.DialogFont.GetLogFont(&logFont);
    auto statusFont = std::make_unique<CFont>();
    ASSERT_TRUE(statusFont->CreateFontIndirect(&logFont));
    // The application gets a plain pointer while statusFont keeps the ownership, so the font has
    // to last until the windows that draw with it are closed.
    app.m_pDialogFont = statusFont.get();
    app.MesEditColumns = 40;
    app.MesEditShowNewline = 1;
    app.MesEditShowStatusBar = 1;
    // These three classes decide what OpenMessageEditor creates, and the casts to CMesEditView and
    // CMesEditFrame further down depend on them.
    app.AddDocTemplate(new CMultiDocTemplate(IDS_10030, RUNTIME_CLASS(CMesEditDoc),
                                             RUNTIME_CLASS(CMesEditFrame), RUNTIME_CLASS(CMesEditView)));
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    main->MoveWindow(20, 20, 760, 480);
    main->ShowWindow(SW_SHOW);

    auto* item = new CToDoItem;
    item->m_strUserID = "ABC01234";
    item->m_strArea = "MAIL";
    item->m_nOpCode = kToDoTextMailSend;
    CMesEditDocumentPlug plug;
    // Declared after plug, so it is destroyed first and the plug is uninstalled while it still
    // exists.
    CPlugPointScope<IMessageEditorDocument> installed(&plug);
    ASSERT_TRUE(OpenMessageEditor(Utf8ToCp932("TO:XYZ98765\r\nSUB:来週の打ち合わせ\r\n\r\n"
                                              "お世話になっております。来週の打ち合わせの件で、"
                                              "資料を添付いたしますのでご確認ください。\r\n"
                                              "①日時は火曜の午後、\t場所は第二会議室です。\r\n"
                                              "よろしくお願いします。")
                                      .c_str(),
                                  item, TRUE));
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    child->ShowWindow(SW_SHOWMAXIMIZED);
    auto* view = dynamic_cast<CMesEditView*>(child->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(view, nullptr);
    // The long paragraph wrapped at 40 columns, its second half selected.
    view->MoveCaret(3, 0, FALSE, CQvxEditView::kScrollAsNeeded);
    view->RunCommand(CQvxEditView::kCmdFormat, FALSE);
    view->MoveCaret(4, 6, FALSE, CQvxEditView::kScrollAsNeeded);
    view->MoveCaret(5, 10, TRUE, CQvxEditView::kScrollAsNeeded);

    screen.PumpSettled();
    const CScreenShot shot = screen.Grab(main->m_hWnd);
    const std::string path = ScreenshotPath("mesedit_window.png");
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    CRect bar;
    static_cast<CMesEditFrame*>(child)->GetToolBar().GetWindowRect(&bar);
    EXPECT_GT(bar.Height(), 20) << "the tool bar is laid out";

    CMessageBoxResponder answers;
    // SendMessage returns after the close has been handled, so the answer must be registered
    // before it.
    answers.OnMessage(IDS_10077, IDYES, CMessageBoxResponder::Repeat::Always);
    main->SendMessage(WM_CLOSE);
    // The close destroys the frame, so the application must not keep a pointer to it.
    app.m_pMainWnd = nullptr;
    screen.PumpSettled();
    DiscardPendingMessages();
}

} // namespace

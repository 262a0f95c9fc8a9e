// The forum selector on screen over a fixture forum: its rooms with walk marks, a room whose
// last-read record is flagged ("＞") and the notice of rooms closed on the host, at the form's size
// and taller (the bottom buttons follow the edge, the area list grows); grabbed to PNGs for the eye.
// This file is UTF-8; the windows' texts are CP932.
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "browser/ForumSelectDoc.h"
#include "browser/ForumSelectView.h"
#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A line is laid out by column: RoomLine(1, 12, ...) gives " 1", nine blanks, "(  12)" and eleven
// blanks, 28 characters in all, so the title starts at column 28. The padding is plain ASCII; the
// title alone needs conversion to CP932.
std::string RoomLine(int n, int count, const char* title)
{
    char line[64];
    std::snprintf(line, sizeof line, "%2d         (%4d)           ", n, count);
    return line + Utf8ToCp932(title);
}

class CScreenDoc : public CForumSelectDoc {
public:
    // The document lives on the test's stack, so the framework must not delete it when its last
    // view goes.
    CScreenDoc() { m_bAutoDelete = FALSE; }
};

TEST(ForumSelectorScreenshotTest, ARoomListWithMarksAndRoomsClosedOnTheHost)
{
    CScreenHarness screen;
    CTestFolder folder;
    CQuilvexApp app;
    app.m_strDataFolder = folder.Root().c_str();
    app.m_bGrayDialogs = TRUE;
    app.m_pForumList = std::make_unique<CForumList>();
    app.m_pWalkList = std::make_unique<CWalkList>();
    for (const char* name : {"FGAME", "FPC", "FTRAVEL"}) {
        auto* data = new CForumData;
        data->m_strName = name;
        data->m_strID1 = "ABC12345";
        data->m_strHandle1 = Utf8ToCp932("やまだ").c_str();
        ASSERT_TRUE(app.m_pForumList->AddSorted(data));
        folder.MakeFolder(name);
    }
    folder.Write("FGAME/ROOMLIST.DAT",
                 Utf8ToCp932("番号       (未読)           タイトル\r\n") + RoomLine(1, 12, "総合案内") + "\r\n" +
                     RoomLine(2, 3, "新作ゲームの話題") + "\r\n" + RoomLine(4, 0, "攻略情報") + "\r\n" +
                     RoomLine(6, 25, "雑談") + "\r\n");
    // ROOM02 stands in both files, ROOM05 only in this one: with no line in ROOMLIST.DAT it is the
    // room closed on the host.
    folder.Write("FGAME/ROOMDB.DAT", "ROOM02\t0\t5\t0\t" + RoomLine(2, 3, "新作ゲームの話題") + "\r\nROOM05\t0\t9\t0\t" +
                                         RoomLine(5, 0, "旧・レトロゲーム") + "\r\n");
    // The walk list starts empty, so both entries are created here. Rooms 1 and 6 get different
    // modes, while 2 and 4 stay without an entry for comparison.
    app.m_pWalkList->FindOrAddRoom("FGAME", "ROOM01")->m_wWalkMode = 1;
    app.m_pWalkList->FindOrAddRoom("FGAME", "ROOM06")->m_wWalkMode = 2;

    CScreenDoc doc;
    // No template opens this document, so its list is set by hand, before the view exists. The
    // application keeps ownership.
    doc.m_pForumList = app.m_pForumList.get();
    // The frame creates the view from this context while its own window is being created.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CForumSelectView);
    context.m_pCurrentDoc = &doc;
    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, Utf8ToCp932("フォーラム").c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(40, 40, 500, 400), nullptr, nullptr, 0, &context));
    frame->InitialUpdateFrame(&doc, TRUE);
    auto* view = static_cast<CForumSelectView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(view, nullptr);
    // SetCurSel sends no LBN_SELCHANGE, so the load is called directly here, and the area line's
    // notification is sent by hand below.
    view->m_KindList.SetCurSel(CForumSelectView::kRooms);
    view->LoadForum();
    view->m_AreaList.SetCurSel(3);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEL_AREALIST, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view->m_AreaList.m_hWnd));
    screen.PumpSettled();
    // The two files hold seven lines together, heading included, so ten can be reached only with
    // lines from elsewhere.
    ASSERT_GE(view->m_AreaList.GetCount(), 10);

    const CScreenShot shot = screen.Grab(frame->m_hWnd);
    const std::string path = ScreenshotPath("forum_selector.png");
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));

    CRect open0;
    view->m_OpenButton.GetWindowRect(&open0);
    CRect rect;
    frame->GetWindowRect(&rect);
    // SWP_NOMOVE keeps the top left corner, so any change in the button's screen position comes
    // from the added height alone.
    frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height() + 160, SWP_NOMOVE | SWP_NOZORDER);
    screen.PumpSettled();
    CRect open1;
    view->m_OpenButton.GetWindowRect(&open1);
    EXPECT_EQ(open1.top - open0.top, 160) << "the buttons follow the bottom edge";
    const CScreenShot taller = screen.Grab(frame->m_hWnd);
    const std::string tallerPath = ScreenshotPath("forum_selector_taller.png");
    ASSERT_TRUE(taller.Save(tallerPath));
    std::printf("screenshot: %s\n", tallerPath.c_str());

    // The frame and its view go while the document on the stack is still alive.
    frame->DestroyWindow();
    screen.PumpSettled();
    DiscardPendingMessages();
}

} // namespace

// A conference room's title window on screen: titles and messages taken in from the room's captures,
// shown in thread order with the replies indented under what they answer and the tree's connectors,
// grabbed to a PNG for the eye. This file is UTF-8; the windows' texts are CP932.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/TextView.h"
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "core/InternalNotification.h"
#include "platform/base/CodePage.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/OutputFile.h"
#include "store/RoomDoc.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// A CP932 field padded with blanks to its width in bytes.
std::string Field(const char* utf8, size_t width)
{
    std::string text = Utf8ToCp932(utf8);
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// A message as the host sends it: the kind-1 header, the line with the answered number, the body and
// the closing blank and backspace.
std::string Message(int number, const char* id, const char* handle, const char* title, int replyTo,
                    const char* body)
{
    char head[32];
    std::snprintf(head, sizeof head, "%05d/%05d ", number, 7);
    char second[40];
    std::snprintf(second, sizeof second, "%-23s%05d\n", "", replyTo);
    return head + Field(id, 8) + "  " + Field(handle, 16) + " " + Utf8ToCp932(title) + "\n" +
           (replyTo ? std::string(second) : std::string("\n")) + Utf8ToCp932(body) + " \b\n";
}

class RoomWindowScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        for (auto [setting, font] : {std::pair{&m_app.TitleFont, &m_app.m_pTitleFont},
                                     std::pair{&m_app.TextFont, &m_app.m_pTextFont}}) {
            LOGFONT logFont{};
            setting->GetLogFont(&logFont);
            *font = std::make_unique<CFont>();
            ASSERT_TRUE((*font)->CreateFontIndirect(&logFont));
        }
        m_app.ViewMode[0] = 0;
        m_app.ViewMode[1] = 0;
        m_app.ViewMode[2] = 3;
        m_roomTemplate = new CMultiDocTemplate(IDS_10015, RUNTIME_CLASS(CRoomDoc), RUNTIME_CLASS(CTitleFrame),
                                               RUNTIME_CLASS(CTitleView));
        m_app.AddDocTemplate(m_roomTemplate);
        m_main = new CMDIFrameWnd; // deletes itself with its window
        ASSERT_TRUE(m_main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(20, 20, 900, 540);
        m_main->ShowWindow(SW_SHOW);
        m_screen.PumpSettled();
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    CScreenHarness m_screen;
    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMultiDocTemplate* m_roomTemplate = nullptr;
    CMDIFrameWnd* m_main = nullptr;
};

TEST_F(RoomWindowScreenshotTest, ARoomInThreadOrder)
{
    ASSERT_TRUE(m_folder.MakeFolder("FGAME"));
    {
        COutputFile out;
        ASSERT_TRUE(out.Open("FGAME\\ROOM03.TT$", FALSE));
        out.WriteMarkerLine("/)$TITLE(20261224100000");
        out.WriteString(Utf8ToCp932(" 108 ABC12345 12/24 10:30      12 ﾀｲﾄﾙだけの発言です\n").c_str());
        out.Close();
        ASSERT_TRUE(out.Open("FGAME\\ROOM03.ME$", FALSE));
        out.WriteMarkerLine("/)$MESDLM(20261224110000");
        const std::string messages =
            Message(101, "ABC12345", "山田 太郎", "オフライン閲覧について", 0,
                    "会議室の読み方を教えてください。") +
            Message(102, "DEF23456", "佐藤 花子", "巡回の設定を教えてください", 0,
                    "巡回の時刻はどこで決めますか。") +
            Message(103, "GHI34567", "鈴木 一郎", "RE:オフライン閲覧について", 101,
                    "タイトル一覧から選びます。") +
            Message(104, "ABC12345", "山田 太郎", "RE^2:オフライン閲覧について", 103,
                    "ありがとうございました。") +
            Message(105, "JKL45678", "高橋 次郎", "RE:オフライン閲覧について", 101,
                    "スレッド表示も便利です。") +
            Message(106, "********", "匿名", "RE:巡回の設定を教えてください", 102, "タイマーの設定です。") +
            Message(107, "DEF23456", "佐藤 花子", "RE^2:巡回の設定を教えてください", 106, "できました。");
        out.WriteString(messages.c_str());
        out.Close();
    }
    const std::string path = m_folder.Path("FGAME/ROOM03.IDX");
    auto* doc = dynamic_cast<CRoomDoc*>(m_roomTemplate->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->SetTitle(Utf8ToCp932("FGAME 会議室#3").c_str());
    POSITION pos = doc->GetFirstViewPosition();
    auto* frame = dynamic_cast<CTitleFrame*>(doc->GetNextView(pos)->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    frame->MDIMaximize();
    m_screen.PumpSettled();
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 8);
    CTitleView* view = frame->GetTitlePane();
    if (view->GetOrder() != 1)
        view->ToggleTreeOrder();
    ASSERT_EQ(view->GetOrder(), 1);
    view->MoveTo(2, FALSE);
    m_screen.PumpSettled();

    const CScreenShot shot = m_screen.Grab(m_main->m_hWnd);
    const std::string png = ScreenshotPath("quilvex-room-window-thread-order.png");
    ASSERT_TRUE(shot.Save(png));
    std::printf("screenshot: %s\n", png.c_str());
    CRect list;
    view->GetWindowRect(&list);
    m_main->ScreenToClient(&list);
    const int menu = m_screen.MenuBarHeight(m_main->m_hWnd);
    EXPECT_TRUE(shot.PaintedSomething(
        RECT{list.left + 2, list.top + menu + 2, list.right - 20, list.top + menu + 40}));
}

} // namespace

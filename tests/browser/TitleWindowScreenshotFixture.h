#pragma once
// The title windows' screenshot fixture: an application with the title and text fonts, the main
// frame on screen, a template per test document class, and a shot of the maximised window that
// must have painted its list.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/TextView.h"
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "core/InternalNotification.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

class TitleWindowScreenshotFixture : public ::testing::Test {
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
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }
    // Templates are added before the main frame is shown.
    CMultiDocTemplate* AddTitleTemplate(UINT id, CRuntimeClass* documentClass)
    {
        auto* docTemplate =
            new CMultiDocTemplate(id, documentClass, RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView));
        m_app.AddDocTemplate(docTemplate);
        return docTemplate;
    }
    void ShowMainFrame(int width)
    {
        m_main = new CMDIFrameWnd; // deletes itself with its window
        ASSERT_TRUE(m_main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(20, 20, width, 540);
        m_main->ShowWindow(SW_SHOW);
        m_screen.PumpSettled();
    }
    static CTitleFrame* Frame(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return dynamic_cast<CTitleFrame*>(doc->GetNextView(pos)->GetParentFrame());
    }
    // Grabs the main frame with frame maximised into the screenshot folder.
    void Shoot(CTitleFrame* frame, const char* name)
    {
        frame->MDIMaximize();
        m_screen.PumpSettled();
        const CScreenShot shot = m_screen.Grab(m_main->m_hWnd);
        const std::string path = ScreenshotPath(name);
        ASSERT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        CRect list;
        frame->GetTitlePane()->GetWindowRect(&list);
        m_main->ScreenToClient(&list);
        const int menu = m_screen.MenuBarHeight(m_main->m_hWnd);
        EXPECT_TRUE(shot.PaintedSomething(
            RECT{list.left + 2, list.top + menu + 2, list.right - 20, list.top + menu + 40}))
            << "the list";
    }

    CScreenHarness m_screen;
    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMDIFrameWnd* m_main = nullptr;
};

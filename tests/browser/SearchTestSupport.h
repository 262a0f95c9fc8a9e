#pragma once
// A data folder with forums whose announcements hold a few short articles, an application with an
// MDI main frame, and the announcements' template, so that the string search opens real area
// windows and marks real records.
#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "app/base/QuilvexChildWnd.h"
#include "app/base/WSData.h"
#include "core/InternalNotification.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/AnnDoc.h"
#include "store/ForumList.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "tests/store/TestStoreLists.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Enforces the window limit on code 20 as the program's main frame does, and keeps the commands
// it receives.
class CSearchTestMainFrame : public CMDIFrameWnd {
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(UINT(LOWORD(wParam)));
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM)
    {
        if (wParam == kNotifyWindowLimit)
            GetQuilvexApp()->m_pWorkspaceList->CloseSurplusWindows();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// An area window counted toward the window limit, with a record of its own in the workspace list.
class CSearchTestFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CSearchTestFrame)
public:
    void ActivateFrame(int nCmdShow = -1) override
    {
        if (m_bFirstActivation && !m_pWSData) {
            auto record = std::make_unique<CWSData>();
            GetQuilvexApp()->m_pWorkspaceList->AddHead(record.get());
            m_pWSData = record.release();
            if (s_onOpen)
                s_onOpen(this);
        }
        CQuilvexChildWnd::ActivateFrame(nCmdShow);
    }
    // Called as each new area window opens.
    static inline std::function<void(CSearchTestFrame*)> s_onOpen;
};

class CSearchTestView : public CView {
    DECLARE_DYNCREATE(CSearchTestView)
public:
    void OnDraw(CDC*) override {}
};

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // FORUMn/ANN.AIX and ANN.TXT holding one article per text, imported from a capture.
    void MakeAnnouncements(const char* forum, const std::vector<std::string>& texts);
    void AddForum(const char* forum);
    // The area's document as its open window holds it; null when it is not open.
    CAnnDoc* OpenDocument(const char* forum);
    // The found flags of the stored records, one character per record: '1' found, '0' not.
    std::string FoundFlags(const char* forum);
    int OpenCountedWindows();

    CTestFolder m_folder;
    std::unique_ptr<CQuilvexApp> m_app;
    CSearchTestMainFrame* m_main = nullptr;
    CMultiDocTemplate* m_template = nullptr;
    CFoundList m_found;
    CUnReadList m_unread;
    CTestStoreLists m_lists{&m_unread, nullptr, &m_found, nullptr, nullptr};
};

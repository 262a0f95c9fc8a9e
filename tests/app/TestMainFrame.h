#pragma once
// A stand-in for the program's main frame in the application tests: an MDI frame that logs the
// internal notifications it gets and enforces the window limit on code 20, with child frames of the
// program's frame base that log theirs too, and a fixture that builds them on a manual clock.
#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "app/base/QuilvexChildWnd.h"
#include "app/base/WSData.h"
#include "platform/os/Clock.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"
#include "platform/win/testing/WindowHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct ReceivedNotification {
    std::string window; // "main" or the child's name
    WPARAM code;
    LPARAM lParam;
    bool operator==(const ReceivedNotification&) const = default;
};

// Every notification the test windows got, in order.
std::vector<ReceivedNotification>& ReceivedNotifications();

class CTestMainFrame : public CMDIFrameWnd {
public:
    // Answers code 22 as the program's main frame does.
    BOOL m_bAnswerProbe = TRUE;

protected:
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CTestDocument : public CDocument {
    DECLARE_DYNCREATE(CTestDocument)
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

// A child frame whose record the test hands over before it opens. On code 3 it closes when the
// path is the one it shows, as an area window does.
class CTestChildFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)
public:
    void ActivateFrame(int nCmdShow = -1) override;
    // Codes this frame answers with a result: code -> answer.
    std::vector<std::pair<WPARAM, LRESULT>> m_answers;
    // Called on each notification before it is logged (a test may queue or pump from here).
    std::function<void(WPARAM)> m_onNotification;
    std::string m_strName;
    std::string m_strPath;
    static inline CWSData* s_pNextRecord = nullptr;
    static inline std::string s_strNextName;

protected:
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new child frame shown as the template shows a new document; record may be nullptr.
    CTestChildFrame* Open(const char* name, CWSData* record = nullptr);
    CRect InClient(CWnd* child) const;
    CRect ClientArea() const;

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    std::unique_ptr<CQuilvexApp> m_app;
    CMultiDocTemplate* m_template = nullptr;
    CTestMainFrame* m_main = nullptr;
};

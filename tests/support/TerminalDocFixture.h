#pragma once
// A terminal document on an in-memory line, in a test folder as the data folder, on the manual
// clock; a recording autopilot stands for the running root.
#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "comm/TerminalDoc.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "tests/support/MemoryLine.h"
#include "tests/support/TestFolder.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct ReceivedEvent {
    bool complete;
    std::string text;
    bool operator==(const ReceivedEvent&) const = default;
};

// Records every event; the result and an action of the test may be set per call.
class CRecordingAP : public CAutoPilot {
    DECLARE_DYNAMIC(CRecordingAP)
public:
    AutoPilotResult Step() override
    {
        events.push_back({m_bLineComplete != FALSE, m_strText.str()});
        if (onStep)
            return onStep(*this);
        return AP_RUNNING;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const ReceivedEvent& e : events)
            if (e.complete)
                lines.push_back(e.text);
        return lines;
    }

    std::vector<ReceivedEvent> events;
    std::function<AutoPilotResult(CRecordingAP&)> onStep;
};

class TerminalDocFixture : public ::testing::Test {
protected:
    TerminalDocFixture() : m_scopedClock(m_clock)
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_previousHandler = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_messages.push_back(request.messageId);
            return m_answer;
        });
    }
    ~TerminalDocFixture() override
    {
        m_doc.reset();
        SetMessageBoxHandler(m_previousHandler);
    }

    void SetUp() override { NewDoc(); }

    // One terminal document at a time, as in the program: the old one goes (and writes its log)
    // before the new one opens the log.
    void NewDoc()
    {
        m_doc.reset();
        m_doc = std::make_unique<CTerminalDoc>();
        ASSERT_TRUE(m_doc->OnNewDocument());
    }

    // A connected line owned by the document.
    // Replaces (and frees) the line attached before, if any.
    CMemoryLine* AttachLine(BOOL telnet = FALSE)
    {
        auto* line = new CMemoryLine;
        line->SetTelnet(telnet);
        CCommLine*& slot = *m_doc->GetLineSlot();
        delete slot;
        slot = line;
        return line;
    }
    CRecordingAP* StartRecorder()
    {
        auto* ap = new CRecordingAP;
        m_doc->StartAutoPilot(ap, FALSE);
        return ap;
    }
    void Pump(DWORD advanceMs = 10)
    {
        m_clock.Advance(advanceMs);
        m_doc->PollGuarded();
    }
    std::string ErrorLogText() const
    {
        return m_folder.Exists("ERRORLOG.TXT") ? m_folder.Read("ERRORLOG.TXT") : "";
    }

    CTestFolder m_folder;
    CManualClock m_clock{100000};
    CScopedClock m_scopedClock;
    CQuilvexApp m_app;
    std::unique_ptr<CTerminalDoc> m_doc;
    std::vector<UINT> m_messages;
    int m_answer = IDYES;
    MessageBoxHandler m_previousHandler;
};

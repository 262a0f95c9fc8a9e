// The step model driven by the terminal document's real pump over an in-memory line, on the manual
// clock: wait modes, the child pattern, timer waits, the "more>" skipper and the prompt waiter.
#include "autopilot/AutoPilot.h"
#include "autopilot/ErrorLog.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"
#include <filesystem>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CRecordingAP, CAutoPilot)

namespace {

// A log-in-like dialogue: waits for the prompt "ID?" through a child, answers, collects lines up to
// "WELCOME", pauses a second and says "GO".
class CScriptedAP : public CStepAutoPilot<CScriptedAP> {
public:
    AutoPilotResult FirstStep() override
    {
        steps.push_back("first");
        Send("LOGIN\r");
        return RunChild(new CWaitPromptAP("ID?"), &CScriptedAP::AfterPrompt);
    }
    AutoPilotResult AfterPrompt()
    {
        steps.push_back(m_bChildOK ? "prompt ok" : "prompt failed");
        Send("user\r");
        m_nWaitMode = WAIT_LINE;
        SetStep(&CScriptedAP::CollectLine);
        return AP_RUNNING;
    }
    AutoPilotResult CollectLine()
    {
        lines.push_back(m_strText.str());
        if (m_strText != "WELCOME")
            return AP_RUNNING;
        StartTimerWait(1000);
        SetStep(&CScriptedAP::AfterPause);
        return AP_RUNNING;
    }
    AutoPilotResult AfterPause()
    {
        steps.push_back("paused");
        Send("GO\r");
        return AP_DONE;
    }

    std::vector<std::string> steps;
    std::vector<std::string> lines;
};

// One child whose first step ends it with the given result; the parent records how it went on.
class CEndingChildAP : public CStepAutoPilot<CEndingChildAP> {
public:
    explicit CEndingChildAP(AutoPilotResult result) : m_result(result) {}
    AutoPilotResult FirstStep() override { return m_result; }

private:
    AutoPilotResult m_result;
};

// What a parent saw of its child's end; it outlives the run, which deletes the parent.
struct ChildOutcome {
    BOOL continued = FALSE;
    BOOL childOK = FALSE;
};

class CParentAP : public CStepAutoPilot<CParentAP> {
public:
    CParentAP(CAutoPilot* child, ChildOutcome* outcome) : m_pFirstChild(child), m_pOutcome(outcome) {}
    ~CParentAP() override { delete m_pFirstChild; } // when the run never began it
    AutoPilotResult FirstStep() override
    {
        CAutoPilot* child = m_pFirstChild;
        m_pFirstChild = nullptr;
        return RunChild(child, &CParentAP::AfterChild);
    }
    AutoPilotResult AfterChild()
    {
        m_pOutcome->continued = TRUE;
        m_pOutcome->childOK = m_bChildOK;
        return AP_DONE;
    }

private:
    CAutoPilot* m_pFirstChild;
    ChildOutcome* m_pOutcome;
};

// The wait mode and result are the test's; every step records what it saw.
class CProbeAP : public CAutoPilot {
public:
    AutoPilotResult Step() override
    {
        ++runs;
        sawComplete = m_bLineComplete;
        sawText = m_strText.str();
        sawChildOK = m_bChildOK;
        return AP_RUNNING;
    }
    void SetWaitMode(LONG mode) { m_nWaitMode = mode; }

    int runs = 0;
    BOOL sawComplete = FALSE;
    std::string sawText;
    BOOL sawChildOK = FALSE;
};

// A chain of WAIT_NOW steps, each noting the text it was offered, ending in a text wait.
class CChainAP : public CStepAutoPilot<CChainAP> {
public:
    AutoPilotResult FirstStep() override { return Note("first", WAIT_NOW, &CChainAP::Second); }
    AutoPilotResult Second() { return Note("second", WAIT_NOW, &CChainAP::Third); }
    AutoPilotResult Third() { return Note("third", WAIT_TEXT, &CChainAP::Third); }
    AutoPilotResult Note(const char* name, LONG mode, StepFunction next)
    {
        seen.push_back(std::string(name) + ":" + m_strText.str());
        m_nWaitMode = mode;
        m_pfnStep = next;
        return AP_RUNNING;
    }
    std::vector<std::string> seen;
};

// Starts differently from the dialogue it derives from, with a step of its own.
class CDerivedStartAP : public CChainAP {
public:
    AutoPilotResult FirstStep() override
    {
        seen.push_back("derived");
        m_nWaitMode = WAIT_TEXT;
        SetStep(&CDerivedStartAP::OwnStep);
        return AP_RUNNING;
    }
    AutoPilotResult OwnStep()
    {
        seen.push_back("own:" + m_strText.str());
        return AP_DONE;
    }
};

class AutoPilotPumpTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
    }
    template <class T> T* Run(T* ap)
    {
        m_doc->StartAutoPilot(ap, FALSE);
        return ap;
    }
    BOOL Running() const { return m_doc->GetAutoPilot() != nullptr; }

    CMemoryLine* m_line = nullptr;
};

TEST_F(AutoPilotPumpTest, ScriptedDialoguePassesPromptLineChildAndTimer)
{
    CScriptedAP* ap = Run(new CScriptedAP);
    Pump();
    EXPECT_EQ(m_line->TakeWritten(), "LOGIN\r");
    ASSERT_NE(ap->GetChild(), nullptr);

    // The child's first event only arms it; the prompt arrives as a partial line.
    m_line->Feed("ID");
    Pump();
    EXPECT_EQ(m_line->TakeWritten(), "");
    m_line->Feed("?");
    Pump();
    EXPECT_EQ(ap->GetChild(), nullptr);
    EXPECT_EQ(m_line->TakeWritten(), "user\r");

    // Partial lines do not reach a line wait.
    m_line->Feed("user\r\nnoise\r\nWELC");
    Pump();
    m_line->Feed("OME\r\nafter");
    Pump();
    EXPECT_EQ(ap->lines, (std::vector<std::string>{"ID?user", "noise", "WELCOME"}));

    Pump(990);
    EXPECT_EQ(m_line->TakeWritten(), "");
    EXPECT_TRUE(Running());
    Pump(10);
    EXPECT_EQ(m_line->TakeWritten(), "GO\r");
    EXPECT_FALSE(Running());
}

TEST(AutoPilotDispatchTest, WaitModesRunTheStepOnlyForTheirEvents)
{
    struct Case {
        LONG mode;
        int event;
        const char* text;
        AutoPilotResult result;
        int runs;
        BOOL complete;
        BOOL childOK;
    } cases[] = {
        {WAIT_TEXT, EV_PARTIAL, "ab", AP_RUNNING, 1, FALSE, FALSE},
        {WAIT_TEXT, EV_LINE, "ab", AP_RUNNING, 1, TRUE, FALSE},
        {WAIT_LINE, EV_PARTIAL, "ab", AP_RUNNING, 0, FALSE, FALSE},
        {WAIT_LINE, EV_LINE, "ab", AP_RUNNING, 1, TRUE, FALSE},
        {WAIT_CHILD, EV_LINE, "ab", AP_RUNNING, 0, FALSE, FALSE},
        {WAIT_CHILD, EV_CHILD_OK, "", AP_RUNNING, 1, FALSE, TRUE},
        {WAIT_CHILD, EV_CHILD_FAILED, "", AP_RUNNING, 1, FALSE, FALSE},
        {5, EV_LINE, "ab", AP_FAILED, 0, FALSE, FALSE},
        {-1, EV_PARTIAL, "", AP_FAILED, 0, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " event " << c.event);
        CProbeAP ap;
        ap.SetWaitMode(c.mode);
        EXPECT_EQ(ap.OnEvent(c.event, c.text), c.result);
        EXPECT_EQ(ap.runs, c.runs);
        if (c.runs) {
            EXPECT_EQ(ap.sawComplete, c.complete);
            EXPECT_EQ(ap.sawChildOK, c.childOK);
            if (c.mode != WAIT_CHILD) {
                EXPECT_EQ(ap.sawText, c.text);
            }
        }
    }
}

TEST(AutoPilotDispatchTest, WaitNowChainRunsInOneCallOnTheSameEvent)
{
    CChainAP ap;
    ap.Begin(nullptr, nullptr);
    EXPECT_EQ(ap.OnEvent(EV_LINE, "x"), AP_RUNNING);
    // Every step of the chain runs on this one event; WAIT_NOW reads no text, and the text wait that
    // Third sets takes the next event, not this one again.
    EXPECT_EQ(ap.seen, (std::vector<std::string>{"first:", "second:", "third:"}));
    EXPECT_EQ(ap.OnEvent(EV_PARTIAL, "y"), AP_RUNNING);
    EXPECT_EQ(ap.seen.back(), "third:y");
}

TEST(AutoPilotDispatchTest, DerivedClassStartsThroughItsOwnFirstStep)
{
    CDerivedStartAP ap;
    ap.Begin(nullptr, nullptr);
    EXPECT_EQ(ap.OnEvent(EV_LINE, "x"), AP_RUNNING);
    EXPECT_EQ(ap.OnEvent(EV_LINE, "y"), AP_DONE);
    EXPECT_EQ(ap.seen, (std::vector<std::string>{"derived", "own:y"}));
}

TEST(AutoPilotDispatchTest, NoStepSetFails)
{
    CChainAP ap;
    EXPECT_EQ(ap.Step(), AP_FAILED);
}

TEST_F(AutoPilotPumpTest, TimerWaitAcrossTheTickWrap)
{
    // The timer starts 400 ms before the tick counter wraps.
    m_clock.Advance(0xFFFFFE70u - 100000u);
    NewDoc();
    m_line = AttachLine();
    CScriptedAP* ap = Run(new CScriptedAP);
    Pump();
    Pump();
    m_line->Feed("ID?");
    Pump();
    m_line->Feed("\r\nWELCOME\r\n");
    Pump();
    m_line->TakeWritten();
    Pump(999);
    EXPECT_TRUE(Running());
    EXPECT_EQ(ap->steps.back(), "prompt ok");
    Pump(1);
    EXPECT_FALSE(Running());
    EXPECT_EQ(m_line->TakeWritten(), "GO\r");
}

TEST_F(AutoPilotPumpTest, ChildResultsReachTheParentThroughThePump)
{
    struct Case {
        AutoPilotResult childResult;
        BOOL continued;
        BOOL childOK;
    } cases[] = {
        {AP_DONE, TRUE, TRUE},
        {AP_FAILED, TRUE, FALSE},
        {AP_ABORT, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childResult);
        ChildOutcome outcome;
        Run(new CParentAP(new CEndingChildAP(c.childResult), &outcome));
        Pump(); // begins the child
        ASSERT_TRUE(Running());
        Pump(); // the child's first step ends it, and the parent's continuation (or the abort) ends the run
        EXPECT_FALSE(Running());
        EXPECT_EQ(outcome.continued, c.continued);
        EXPECT_EQ(outcome.childOK, c.childOK);
    }
}

TEST(AutoPilotDispatchTest, AbortPassesEveryAncestorAndDeletesTheChain)
{
    ChildOutcome inner;
    ChildOutcome outer;
    CParentAP root(new CParentAP(new CEndingChildAP(AP_ABORT), &inner), &outer);
    root.Begin(nullptr, nullptr);
    EXPECT_EQ(root.OnEvent(EV_PARTIAL, ""), AP_RUNNING);
    EXPECT_EQ(root.OnEvent(EV_PARTIAL, ""), AP_RUNNING); // the middle one begins its child
    EXPECT_EQ(root.OnEvent(EV_PARTIAL, ""), AP_ABORT);
    EXPECT_FALSE(inner.continued);
    EXPECT_FALSE(outer.continued);
    EXPECT_EQ(root.GetChild(), nullptr);
}

TEST_F(AutoPilotPumpTest, MorePromptShownBrieflyIsNotAnswered)
{
    m_app.TraceSendData = 1;
    CProbeAP* ap = Run(new CProbeAP);
    m_line->Feed("more>");
    Pump();
    Pump(2000);
    m_line->Feed("\r\nnext");
    Pump();
    Pump(5000);
    EXPECT_EQ(m_line->TakeWritten(), "");
    EXPECT_FALSE(m_folder.Exists("SENDDATA.TR"));
    EXPECT_EQ(ap->sawText, "next");
}

TEST_F(AutoPilotPumpTest, MorePromptAnsweredOnceAfterThreeSeconds)
{
    m_app.TraceSendData = 1;
    CProbeAP* ap = Run(new CProbeAP);
    ap->SetWaitMode(WAIT_LINE);
    m_line->Feed("more>");
    Pump();
    Pump(3000);
    EXPECT_EQ(m_line->TakeWritten(), "");
    Pump(1);
    EXPECT_EQ(m_line->TakeWritten(), "\r");
    Pump(5000);
    EXPECT_EQ(m_line->TakeWritten(), "");
    EXPECT_NE(m_folder.Read("SENDDATA.TR").find("Skipping more> prompt:\r\n"), std::string::npos);

    // The echoed prompt line is no line of the dialogue.
    m_line->Feed("\r\nline\r\n");
    Pump();
    EXPECT_EQ(ap->runs, 1);
    EXPECT_EQ(ap->sawText, "line");
}

TEST_F(AutoPilotPumpTest, OnlyTheDeepestAutopilotAnswersMore)
{
    ChildOutcome outcome;
    auto* parent = Run(new CParentAP(new CWaitPromptAP("never"), &outcome));
    Pump();
    ASSERT_NE(parent->GetChild(), nullptr);
    m_line->Feed("more>");
    Pump();
    Pump(3001);
    Pump(3001);
    EXPECT_EQ(m_line->TakeWritten(), "\r");
}

TEST_F(AutoPilotPumpTest, WaitPromptMatchesWildcardOnThePartialLine)
{
    struct Case {
        const char* received;
        BOOL ends;
    } cases[] = {
        {"CCS(7)>", TRUE},
        {"CCS(12)>", FALSE},
        {"CCS()>", FALSE},
        {"CCS(7)> ", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        NewDoc();
        m_line = AttachLine();
        ChildOutcome outcome;
        Run(new CParentAP(new CWaitPromptAP("CCS(?)>"), &outcome));
        Pump();
        Pump();
        m_line->Feed(c.received);
        Pump();
        EXPECT_EQ(outcome.continued, c.ends);
        EXPECT_EQ(Running(), !c.ends);
        m_doc->StopAutoPilot();
    }
}

TEST_F(AutoPilotPumpTest, CongestionNoticeOnACompleteLineHangsUp)
{
    const std::string notice = "現在、サービスは大変混雑しています。後ほどのご利用をお願いします。";
    struct Case {
        std::string received;
        BOOL congested;
    } cases[] = {
        {notice, FALSE},
        {notice + "\r\n", TRUE},
        {"x" + notice + "\r\n", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        NewDoc();
        m_line = AttachLine();
        BOOL congested = FALSE;
        CRecordingAP* ap = StartRecorder();
        ap->onStep = [&](CRecordingAP& self) {
            if (self.IsCongested())
                congested = TRUE;
            return AP_RUNNING;
        };
        m_line->Feed(c.received);
        Pump();
        EXPECT_EQ(congested, c.congested);
        EXPECT_EQ(m_line->IsConnected(), !c.congested);
        const BOOL logged =
            ErrorLogText().find(std::string(LoadStringResource(IDS_10248))) != std::string::npos;
        EXPECT_EQ(logged, c.congested);
        m_doc->StopAutoPilot();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
    }
}

} // namespace

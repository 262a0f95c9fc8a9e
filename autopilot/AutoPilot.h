#pragma once
// The base of every autopilot: a host dialogue as a state machine that never blocks. The terminal
// document owns the root of a run and feeds it every received line and, at every poll, the partial
// line; received text always reaches the deepest child first.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include <memory>

class CCommLine;
class CTerminalDoc;

using AutoPilotResult = int;
enum : AutoPilotResult { AP_RUNNING = 1, AP_DONE = 0, AP_FAILED = -1, AP_ABORT = -2 };

enum AutoPilotEvent : int { EV_PARTIAL = 0, EV_LINE = 1, EV_CHILD_OK = 2, EV_CHILD_FAILED = 3 };

enum AutoPilotWaitMode : int { WAIT_TEXT = 0, WAIT_LINE = 1, WAIT_NOW = 2, WAIT_CHILD = 3, WAIT_TIMER = 4 };

class CAutoPilot : public CObject {
    DECLARE_DYNAMIC(CAutoPilot)
public:
    // A host page prompt stands unanswered this long before the skipper answers it with a CR.
    static constexpr DWORD kMorePromptWaitMs = 3000;

    CAutoPilot();
    ~CAutoPilot() override;
    CAutoPilot(const CAutoPilot&) = delete;
    CAutoPilot& operator=(const CAutoPilot&) = delete;

    virtual AutoPilotResult Begin(CCommLine** ppLine, CTerminalDoc* pTerminalDoc);
    virtual void DeleteChild();
    virtual AutoPilotResult Start();
    virtual AutoPilotResult Step() = 0;
    // The deepest running autopilot answers.
    virtual CString& GetErrorText(CString& out);

    // The entry for every event of the terminal document's pump: skips "more>" pages, then
    // dispatches until a step chooses a wait other than WAIT_NOW or the dialogue ends.
    AutoPilotResult OnEvent(int event, const CString& text);
    // One dispatch: to the child while there is one, otherwise to the current step as the wait mode
    // allows.
    AutoPilotResult Dispatch(int event, const CString& text);

    // No line break is added: commands carry their own "\r".
    void Send(const CString& text);
    // The host opens a B Plus transfer next: mode 1 the autopilot is about to send a file, 2 to
    // receive one; path is the local file it named, the only file the transfer may touch besides a
    // bare name in DOWNLOAD or UPLOAD.
    void ExpectBPlus(LONG mode, const CString& path);

    // TRUE when the complete line is the service's congestion notice: the entry is logged and the
    // line hung up; the caller logs 10210 and aborts.
    BOOL IsCongested();
    // The same, with 10210 logged too: the caller aborts.
    BOOL IsCongestionAbort();

    // What a call achieved, kept in the application's lists and mirrored into the two-machine
    // journal: the walk of a room was carried out now; the newest data date of a room rose to
    // time (never lowered); an area/item received new data during this access.
    static void MarkWalked(const char* forum, const char* room);
    static void UpdateReadDate(const char* forum, const char* room, CTime time);
    static void AddDoneItem(const char* area, const char* item);

    CAutoPilot* GetChild() const { return m_pChild.get(); }
    CTerminalDoc* GetTerminalDoc() const { return m_pTerminalDoc; }

protected:
    // The child pattern: wait for the child's end, adopt it and begin it on this autopilot's line.
    // The caller sets the continuation step before, as the order of the pattern asks.
    void AdoptChild(CAutoPilot* child);
    // The pause idiom: the next step runs at the first event after ms milliseconds.
    void StartTimerWait(DWORD ms);

    std::unique_ptr<CAutoPilot> m_pChild;
    CCommLine** m_ppLine = nullptr;
    CCommLine** m_ppHangUpLine = nullptr;
    CTerminalDoc* m_pTerminalDoc = nullptr;
    // Start sets the real wait; text waits until then, so a plain Step override sees every event.
    LONG m_nWaitMode = WAIT_TEXT;
    LONG m_nMoreState = 0;
    DWORD m_dwMoreTick = 0;
    BOOL m_bLineComplete = FALSE;
    CString m_strText;
    BOOL m_bChildOK = FALSE;
    DWORD m_dwTimerStart = 0;
    DWORD m_dwTimerLength = 0;
    CString m_strError;

private:
    void SkipMorePrompt(int& event, const CString& text);
};

// What every autopilot derived directly from the base shares: its current step as a member function
// of its own class, a start that runs the first step at the next event, and a step that calls the
// current one. A class derived from such an autopilot starts differently by overriding FirstStep.
template <class T> class CStepAutoPilot : public CAutoPilot {
public:
    using StepFunction = AutoPilotResult (T::*)();

    AutoPilotResult Start() override
    {
        m_nWaitMode = WAIT_NOW;
        m_pfnStep = &CStepAutoPilot::RunFirstStep;
        return AP_RUNNING;
    }
    AutoPilotResult Step() override { return m_pfnStep ? (static_cast<T*>(this)->*m_pfnStep)() : AP_FAILED; }
    virtual AutoPilotResult FirstStep() = 0;

protected:
    // Steps of a class derived from T convert to T's step type.
    template <class D> void SetStep(AutoPilotResult (D::*step)())
    {
        m_pfnStep = static_cast<StepFunction>(step);
    }
    // The child pattern in its order: wait for the child, create it, set the continuation, adopt and
    // begin it; the child's first step runs at the next event.
    template <class D> AutoPilotResult RunChild(CAutoPilot* child, AutoPilotResult (D::*next)())
    {
        m_nWaitMode = WAIT_CHILD;
        SetStep(next);
        AdoptChild(child);
        return AP_RUNNING;
    }

    StepFunction m_pfnStep = nullptr;

private:
    AutoPilotResult RunFirstStep() { return FirstStep(); }
};

// A child that ends when a received text, a complete line or the partial line, matches the pattern
// ("?" matches any one byte). It never fails and has no time-out of its own.
class CWaitPromptAP : public CStepAutoPilot<CWaitPromptAP> {
    DECLARE_DYNAMIC(CWaitPromptAP)
public:
    explicit CWaitPromptAP(const char* pattern) : m_strPattern(pattern) {}
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ArmStep();
    AutoPilotResult TestStep();

    CString m_strPattern;
};

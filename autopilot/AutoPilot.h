#pragma once
// The base of every autopilot: a host dialogue as a state machine that never blocks. The terminal
// document owns the root of a run and feeds it every received line and, at every poll, the partial
// line.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CCommLine;
class CTerminalDoc;

using AutoPilotResult = int;
enum : AutoPilotResult { AP_RUNNING = 1, AP_DONE = 0, AP_FAILED = -1, AP_ABORT = -2 };

enum AutoPilotEvent : int { EV_PARTIAL = 0, EV_LINE = 1, EV_CHILD_OK = 2, EV_CHILD_FAILED = 3 };

enum AutoPilotWaitMode : int { WAIT_TEXT = 0, WAIT_LINE = 1, WAIT_NOW = 2, WAIT_CHILD = 3, WAIT_TIMER = 4 };

class CAutoPilot : public CObject {
    DECLARE_DYNAMIC(CAutoPilot)
public:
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

    // The entry for every event of the terminal document's pump.
    AutoPilotResult OnEvent(int event, const CString& text);
    AutoPilotResult Dispatch(int event, const CString& text);

    // No line break is added: commands carry their own "\r".
    void Send(const CString& text);
    // The host opens a B Plus transfer next: mode 1 the autopilot is about to send a file, 2 to
    // receive one; path is the local file it named, the only file the transfer may touch besides a
    // bare name in DOWNLOAD or UPLOAD.
    void ExpectBPlus(LONG mode, const CString& path);

    CAutoPilot* GetChild() const { return m_pChild; }
    CTerminalDoc* GetTerminalDoc() const { return m_pTerminalDoc; }

protected:
    CAutoPilot* m_pChild = nullptr; // owned
    CCommLine** m_ppLine = nullptr;
    CCommLine** m_ppHangUpLine = nullptr;
    CTerminalDoc* m_pTerminalDoc = nullptr;
    LONG m_nWaitMode = WAIT_TEXT;
    LONG m_nMoreState = 0;
    DWORD m_dwMoreTick = 0;
    BOOL m_bLineComplete = FALSE;
    CString m_strText;
    BOOL m_bChildOK = FALSE;
    DWORD m_dwTimerStart = 0;
    DWORD m_dwTimerLength = 0;
    CString m_strError;
};

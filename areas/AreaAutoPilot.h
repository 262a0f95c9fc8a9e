#pragma once
// The base of the area autopilots: the first step sees the text current at the first event (the
// prompt at which the autopilot was started), the three waits the host dialogues are written in, and
// the opening of a room's capture file.
#include "areas/RoomCapture.h"
#include "autopilot/AutoPilot.h"

template <class T> class CAreaAutoPilot : public CStepAutoPilot<T> {
public:
    AutoPilotResult Start() override
    {
        CStepAutoPilot<T>::Start();
        this->m_nWaitMode = WAIT_TEXT;
        return AP_RUNNING;
    }

protected:
    using Next = AutoPilotResult (T::*)();

    // next runs on the next text, partial or complete.
    AutoPilotResult WaitText(Next next)
    {
        this->m_nWaitMode = WAIT_TEXT;
        this->SetStep(next);
        return AP_RUNNING;
    }
    // next runs on this same event.
    AutoPilotResult WaitNowStep(Next next)
    {
        this->SetStep(next);
        return this->Step();
    }
    // next runs on the next complete line.
    AutoPilotResult WaitLine(Next next)
    {
        this->m_nWaitMode = WAIT_LINE;
        this->SetStep(next);
        return AP_RUNNING;
    }
    // The next complete line (the echo of what was sent) is passed over; next runs on the texts
    // after it.
    AutoPilotResult SkipLine(Next next)
    {
        m_pfnAfterSkip = next;
        this->m_nWaitMode = WAIT_LINE;
        this->SetStep(&CAreaAutoPilot::SkippedStep);
        return AP_RUNNING;
    }
    // Sends text and waits until a received text is exactly prompt; then next runs at once.
    AutoPilotResult WaitPrompt(const char* prompt, Next next)
    {
        m_pszPrompt = prompt;
        m_pfnAfterPrompt = next;
        return WaitText(&CAreaAutoPilot::PromptStep);
    }
    // Opens <forum>\<room><extension> for appending the capture: TRUE when open. Otherwise result is
    // what the step returns: a file in use is tried again from retry after a second; a name that
    // can name no file fails (logged), since it would be retried for ever.
    BOOL OpenCapture(COutputFile& file, const CString& forum, const CString& room, const char* extension,
                     Next retry, AutoPilotResult& result)
    {
        switch (OpenRoomCaptureLogged(file, forum, room, extension)) {
        case CAPTURE_OPEN:
            return TRUE;
        case CAPTURE_BUSY:
            this->SetStep(retry);
            this->StartTimerWait(kCaptureRetryMs);
            result = AP_RUNNING;
            return FALSE;
        default:
            result = AP_FAILED;
            return FALSE;
        }
    }

private:
    static constexpr DWORD kCaptureRetryMs = 1000;

    AutoPilotResult SkippedStep()
    {
        this->m_nWaitMode = WAIT_TEXT;
        this->SetStep(m_pfnAfterSkip);
        return AP_RUNNING;
    }
    AutoPilotResult PromptStep()
    {
        if (this->m_strText != m_pszPrompt)
            return AP_RUNNING;
        this->SetStep(m_pfnAfterPrompt);
        return this->Step();
    }

    Next m_pfnAfterSkip = nullptr;
    Next m_pfnAfterPrompt = nullptr;
    const char* m_pszPrompt = "";
};

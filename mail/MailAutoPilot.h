#pragma once
// The base of the autopilots that work at the host's mail prompt: the ID logged in and its mail
// record, the mail capture MAIL\<ID>.NE$, and the line's hang-up.
#include "areas/AreaAutoPilot.h"
#include "autopilot/ErrorLog.h"
#include "comm/CommLine.h"
#include "mail/MailCapture.h"
#include "res/resource.h"

class CMailData;

// The ID logged in now, and its mail record (made from the settings when missing; null without
// the application's mail list).
CString CurrentMailId();
CMailData* CurrentMailRecord();
// The title's 8-byte key (columns 65-72); shorter titles give what is there.
CString MailTitleKey(const CString& title);

inline constexpr char kMailPrompt[] = "MAIL>";
inline constexpr char kNoMail[] = "－あなた宛のメールはありません－";
inline constexpr char kWrongNumber[] = "◆番号の選択に誤りがあります◆";
inline constexpr char kDownloadEnd[] = "－ダウンロード終了－";
inline constexpr char kAnswerPrompt[] = "：";

template <class T> class CMailAutoPilot : public CAreaAutoPilot<T> {
protected:
    using Next = AutoPilotResult (T::*)();

    // TRUE when the capture is open; otherwise result is what the step returns (a busy file is
    // tried again from retry after a second, an ID that names no file fails).
    BOOL OpenMailCapture(CMailCapture& capture, Next retry, AutoPilotResult& result)
    {
        return this->OpenCapture(capture.File(), "MAIL", CurrentMailId(), ".NE$", retry, result);
    }
    // Waits with a child for a text that matches pattern; next runs when it came.
    AutoPilotResult WaitPromptChild(const char* pattern, Next next)
    {
        return this->RunChild(new CWaitPromptAP(pattern), next);
    }
    // The service's congestion notice in a complete line outside a mail: logged (10210); the
    // caller aborts the run.
    BOOL Congested()
    {
        if (!this->IsCongested())
            return FALSE;
        ErrorLog(IDS_10210);
        return TRUE;
    }
    void HangUpLine()
    {
        CCommLine** slot = this->m_ppHangUpLine ? this->m_ppHangUpLine : this->m_ppLine;
        if (slot && *slot)
            (*slot)->HangUp();
    }
    // A mail leaves the host only once its record is on the disk: FALSE (logged with the title)
    // when the capture lost a write or cannot be flushed, and the mail must stay.
    static BOOL CanDeleteOnHost(CMailCapture& capture, const CString& title)
    {
        if (capture.Flush())
            return TRUE;
        ErrorLog(IDS_10325, "MAIL", CurrentMailId(), title);
        return FALSE;
    }
};

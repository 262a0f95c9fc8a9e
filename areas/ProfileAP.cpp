/*
 * Runs the profile area's dialogues as chains of steps that send an answer and wait for the host's
 * next line or prompt. The two mode switchers serve as children: reading first makes sure of the
 * reading mode, while registering and deleting first return to the menu. Reading and registering
 * share one capture file, which each opens before it sends anything, and each writes a marker line
 * with ID, start time and name ahead of the text.
 */
#include "areas/ProfileAP.h"

#include "app/QuilvexApp.h"
#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/TextUpAP.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "platform/base/CTime.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CEnterProfileAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CEnterProfileReadModeAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CExitProfileReadModeAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CProfileDeregisterAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CProfileReadAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CProfileRegisterAP, CAutoPilot)

namespace {

const char kArea[] = "PROFILE";
const char kCapture[] = "PROFILE\\PROFILE.NE$";
const char kMenuPrompt[] = "＞";
const char kReadPrompt[] = "：";
const char kMaintenance[] = "－現在、保守作業中です。";
const char kNoMember[] = "◆該当する利用者はいません◆";
const char kInputError[] = "◆入力データエラー◆";
const char kNextIdPrompt[] = "ID（改行で終了）";
const char kMarker[] = "/)$PROFILE(";
constexpr DWORD kBusyRetryMs = 1000;

// The configured user's name for the ID, empty when no configured user has it.
CString UserNameOf(const CString& id)
{
    const CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    // An empty ID would otherwise match a configured ID that is itself empty.
    if (!app || id.IsEmpty())
        return CString();
    if (id == app->TavixID)
        return app->UserName;
    if (id == app->TavixID2)
        return app->UserName2;
    if (id == app->TavixID3)
        return app->UserName3;
    return CString();
}

} // namespace

// ---- Entering the area and its modes ----

AutoPilotResult CEnterProfileAP::FirstStep()
{
    Send("GO PROFILE\r");
    return SkipLine(&CEnterProfileAP::EnteringStep);
}

AutoPilotResult CEnterProfileAP::EnteringStep()
{
    if (IsCongestionAbort())
        return AP_ABORT;
    if (m_strText == kMenuPrompt)
        return AP_DONE;
    if (m_bLineComplete && BeginsWith(m_strText, kMaintenance)) {
        ErrorLog(IDS_10452, kArea, "", m_strText);
        return AP_FAILED;
    }
    return AP_RUNNING;
}

AutoPilotResult CEnterProfileReadModeAP::FirstStep()
{
    // In the reading mode a sent line is taken as an ID, so "1" may go out only from the menu.
    if (m_strText == kReadPrompt)
        return AP_DONE;
    Send("1\r");
    return WaitPrompt(kReadPrompt, &CEnterProfileReadModeAP::DoneStep);
}

AutoPilotResult CExitProfileReadModeAP::FirstStep()
{
    if (m_strText == kMenuPrompt)
        return AP_DONE;
    // An empty answer ends the reading mode, as the host's own prompt for the next ID says.
    Send("\r");
    return WaitPrompt(kMenuPrompt, &CExitProfileReadModeAP::DoneStep);
}

// ---- Deletion ----

AutoPilotResult CProfileDeregisterAP::FirstStep()
{
    return RunChild(new CExitProfileReadModeAP, &CProfileDeregisterAP::MenuStep);
}

AutoPilotResult CProfileDeregisterAP::MenuStep()
{
    Send("4\r");
    return SkipLine(&CProfileDeregisterAP::AnswerStep);
}

AutoPilotResult CProfileDeregisterAP::AnswerStep()
{
    if (m_strText == kMenuPrompt)
        return AP_DONE;
    // The step names itself again, so each reading prompt is answered with "1", however many come,
    // until the menu is back.
    if (m_strText == kReadPrompt) {
        Send("1\r");
        return SkipLine(&CProfileDeregisterAP::AnswerStep);
    }
    return AP_RUNNING;
}

// ---- Reading ----

CProfileReadAP::CProfileReadAP(const CString& userId, const CString& handle)
    : m_strUserID(userId), m_strHandle(handle), m_strStartTime(FormatTimeStamp14(CTime::GetCurrentTime()))
{
}

AutoPilotResult CProfileReadAP::FirstStep()
{
    if (!m_File.Open(kCapture, TRUE)) {
        // While the capture file cannot be opened, the step repeats itself after a second's wait;
        // nothing has been sent yet, so the host is not kept in the middle of a dialogue.
        SetStep(&CProfileReadAP::FirstStep);
        StartTimerWait(kBusyRetryMs);
        return AP_RUNNING;
    }
    return RunChild(new CEnterProfileReadModeAP, &CProfileReadAP::ReadModeStep);
}

AutoPilotResult CProfileReadAP::ReadModeStep()
{
    Send(m_strUserID + "\r");
    return SkipLine(&CProfileReadAP::FirstLineStep);
}

AutoPilotResult CProfileReadAP::FirstLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (m_strText == kNoMember || m_strText == kInputError) {
        ErrorLog(IDS_10355, kArea, "", m_strUserID, m_strText);
        // No marker has been written yet, so a refused ID leaves no record in the file.
        m_File.Close();
        return WaitPrompt(kReadPrompt, &CProfileReadAP::DoneStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    // Written only now that the first line is known to be no refusal. The start time dates from
    // the constructor, so waiting for the file does not change it.
    m_File.WriteMarkerLine(CString(kMarker) + m_strUserID + m_strStartTime + m_strHandle);
    m_Lines.RemoveAll();
    m_Lines.Add(m_strText);
    m_bPromptSeen = FALSE;
    return WaitText(&CProfileReadAP::CollectStep);
}

// Looks at the last line only, so the same words earlier in a profile stay. A last line that is
// just the prompt is removed; one that ends in it, such as "abcID（改行で終了）", is cut to "abc".
void CProfileReadAP::DropNextIdPrompt(CStringArray& lines)
{
    if (lines.GetSize() == 0)
        return;
    CString& last = lines[lines.GetSize() - 1];
    const int n = int(std::strlen(kNextIdPrompt));
    if (last == kNextIdPrompt)
        lines.RemoveAt(lines.GetSize() - 1);
    else if (last.GetLength() > n && std::strcmp(last.GetString() + last.GetLength() - n, kNextIdPrompt) == 0)
        last = last.Left(last.GetLength() - n);
}

// The reading prompt is a single "：", which may also be the start of a profile line still coming
// in. It counts as the end only after standing for more than kPromptStandMs: first seen at tick
// 10000, it can end the run at 11501 but not at 11500. Other text or a completed line starts the
// wait anew.
AutoPilotResult CProfileReadAP::CollectStep()
{
    const BOOL atPrompt = !m_bLineComplete && m_strText == kReadPrompt;
    if (m_bPromptSeen && atPrompt && GetTickCount() - m_dwPromptTick > kPromptStandMs) {
        DropNextIdPrompt(m_Lines);
        for (int i = 0; i < m_Lines.GetSize(); ++i)
            WriteHostLine(m_File, m_Lines[i]);
        m_File.Close();
        AddDoneItem(kArea, kArea);
        return AP_DONE;
    }
    if (m_bPromptSeen && !atPrompt)
        m_bPromptSeen = FALSE;
    else if (!m_bPromptSeen && atPrompt) {
        m_dwPromptTick = GetTickCount();
        m_bPromptSeen = TRUE;
    }
    if (m_bLineComplete) {
        m_bPromptSeen = FALSE;
        m_Lines.Add(m_strText);
    }
    return AP_RUNNING;
}

// ---- Registration ----

CProfileRegisterAP::CProfileRegisterAP(const CString& userId, const CString& path)
    : m_strPath(path), m_strUserID(userId), m_strStartTime(FormatTimeStamp14(CTime::GetCurrentTime()))
{
}

AutoPilotResult CProfileRegisterAP::FirstStep()
{
    if (!m_File.Open(kCapture, TRUE)) {
        SetStep(&CProfileRegisterAP::FirstStep);
        StartTimerWait(kBusyRetryMs);
        return AP_RUNNING;
    }
    // Both failures below come before anything is sent, and each closes what this step has opened.
    if (!m_TextFile.Open(m_strPath, CFile::modeRead | CFile::typeText)) {
        ErrorLog(IDS_10206, kArea, m_strUserID, m_strPath);
        m_File.Close();
        return AP_FAILED;
    }
    if (m_TextFile.GetLength() == 0) {
        ErrorLog(IDS_10354, kArea, m_strUserID, m_strPath);
        m_TextFile.Close();
        m_File.Close();
        return AP_FAILED;
    }
    return RunChild(new CExitProfileReadModeAP, &CProfileRegisterAP::MenuStep);
}

AutoPilotResult CProfileRegisterAP::MenuStep()
{
    Send("2\r");
    return SkipLine(&CProfileRegisterAP::UploadedStep);
}

AutoPilotResult CProfileRegisterAP::UploadedStep()
{
    // The child works on m_TextFile through a pointer, so the file must stay open until
    // PostedStep. m_strSent receives the text for the record.
    return RunChild(new CTextFileUpAP(&m_TextFile, TRUE, nullptr, nullptr, &m_strSent),
                    &CProfileRegisterAP::PostedStep);
}

AutoPilotResult CProfileRegisterAP::PostedStep()
{
    m_TextFile.Close();
    Send("/POST\r");
    return WaitLine(&CProfileRegisterAP::FirstQuestionStep);
}

AutoPilotResult CProfileRegisterAP::FirstQuestionStep()
{
    // The record is written once the host has answered "/POST" with a line, before its questions
    // are answered. For an ID that is not configured the marker ends after the time.
    m_File.WriteMarkerLine(CString(kMarker) + m_strUserID + m_strStartTime + UserNameOf(m_strUserID));
    m_File.WriteString(m_strSent);
    m_File.Close();
    AddDoneItem(kArea, kArea);
    return WaitPrompt(kReadPrompt, &CProfileRegisterAP::SecondQuestionStep);
}

// Answers the first reading prompt after the post; FirstQuestionStep sent nothing and only waited
// for it.
AutoPilotResult CProfileRegisterAP::SecondQuestionStep()
{
    Send("2\r");
    return WaitPrompt(kReadPrompt, &CProfileRegisterAP::ThirdQuestionStep);
}

AutoPilotResult CProfileRegisterAP::ThirdQuestionStep()
{
    // The second prompt takes "1", after which the host must return to the menu for the run to
    // end.
    Send("1\r");
    return WaitPrompt(kMenuPrompt, &CProfileRegisterAP::DoneStep);
}

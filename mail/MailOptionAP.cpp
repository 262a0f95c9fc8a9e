/*
 * Drives the host's mail option menu with two chains of steps, which mostly send a choice, read
 * its echo line and wait for the next prompt. Both enter the mail area, send "OPT" and check the
 * title line before choosing anything, and leave with "E" until the mail prompt is back. The
 * notice chain splits in ChosenStep into registering and cancelling and joins again in
 * AnsweredStep. Only its DoneStep changes the mail record, so a walk that stops earlier leaves the
 * recorded state as it was.
 */
#include "mail/MailOptionAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/TextUpAP.h"
#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"

IMPLEMENT_DYNAMIC(CRegisterNPMessageAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CSetMimeOptionAP, CAutoPilot)

namespace {

const char kNoticeDetail[] = "不在通知の操作ができません。";
const char kMimeDetail[] = "MIMEオプションの設定ができません。";
const char kRegistered[] = "登録";

} // namespace

CRegisterNPMessageAP::CRegisterNPMessageAP(const CString& path) : m_strPath(path), m_bRegister(path.IsEmpty() ? 0 : 1)
{
}

// Both files are opened before the mail area is entered, so a file that cannot be opened fails the
// walk before any option is touched. Cancelling opens neither and leaves the earlier copy in
// place; the options dialog offers that copy as the starting text of the next notice.
AutoPilotResult CRegisterNPMessageAP::FirstStep()
{
    if (m_bRegister) {
        if (!m_file.Open(m_strPath, CFile::modeRead)) {
            ErrorLog(IDS_10206, "MAIL", CurrentMailId(), "不在通知");
            return AP_FAILED;
        }
        if (!m_copy.Open("MAIL\\" + CurrentMailId() + ".OUT", FALSE))
            return AP_FAILED;
    }
    return RunChild(new CEnterMailAP, &CRegisterNPMessageAP::EnteredStep);
}

AutoPilotResult CRegisterNPMessageAP::EnteredStep()
{
    Send("OPT\r");
    return WaitLine(&CRegisterNPMessageAP::EchoStep);
}

AutoPilotResult CRegisterNPMessageAP::EchoStep()
{
    return WaitLine(&CRegisterNPMessageAP::TitleStep);
}

// Without the option title no choice is sent, since the numbers would go to something other than
// this menu. The error is logged at once, but the walk fails only after the mail prompt has come
// back.
AutoPilotResult CRegisterNPMessageAP::TitleStep()
{
    if (!BeginsWith(m_strText, kMailOptionTitle)) {
        ErrorLog(IDS_10254, "MAIL", CurrentMailId(), kNoticeDetail);
        return WaitPromptChild(kMailPrompt, &CRegisterNPMessageAP::FailedStep);
    }
    return WaitPromptChild(kMenuPrompt, &CRegisterNPMessageAP::MenuStep);
}

AutoPilotResult CRegisterNPMessageAP::FailedStep()
{
    return AP_FAILED;
}

AutoPilotResult CRegisterNPMessageAP::MenuStep()
{
    Send("1\r");
    return WaitLine(&CRegisterNPMessageAP::MenuEchoStep);
}

AutoPilotResult CRegisterNPMessageAP::MenuEchoStep()
{
    return WaitPromptChild(kMenuPrompt, &CRegisterNPMessageAP::NoticeMenuStep);
}

// The first menu's "1" led to this second one, where "1" registers and "3" cancels.
AutoPilotResult CRegisterNPMessageAP::NoticeMenuStep()
{
    Send(m_bRegister ? "1\r" : "3\r");
    return WaitLine(&CRegisterNPMessageAP::ChosenStep);
}

// Cancelling is followed directly by a question; registering has one more line to read before the
// text is typed.
AutoPilotResult CRegisterNPMessageAP::ChosenStep()
{
    if (!m_bRegister)
        return WaitPromptChild(kAnswerPrompt, &CRegisterNPMessageAP::CancelStep);
    return WaitLine(&CRegisterNPMessageAP::TypeStep);
}

// The child gets pointers to both files and works on them after this step has returned, which is
// why they are members and not locals.
AutoPilotResult CRegisterNPMessageAP::TypeStep()
{
    return RunChild(new CTextFileUpAP(&m_file, TRUE, &m_copy, nullptr, nullptr), &CRegisterNPMessageAP::TypedStep);
}

AutoPilotResult CRegisterNPMessageAP::TypedStep()
{
    Send("/POST\r");
    return WaitLine(&CRegisterNPMessageAP::PostEchoStep);
}

AutoPilotResult CRegisterNPMessageAP::PostEchoStep()
{
    return WaitText(&CRegisterNPMessageAP::PostAnswerStep);
}

// Called again for further text until one of two answers is known. A line opening with the
// registered word leads to one question, answered "1". A bare answer prompt is answered "2" first,
// and the question after it "1". Other text just keeps the step waiting.
AutoPilotResult CRegisterNPMessageAP::PostAnswerStep()
{
    if (BeginsWith(m_strText, kRegistered))
        return WaitPromptChild(kAnswerPrompt, &CRegisterNPMessageAP::RegisterStep);
    if (m_strText == kAnswerPrompt) {
        Send("2\r");
        return WaitLine(&CRegisterNPMessageAP::SecondQuestionStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CRegisterNPMessageAP::RegisterStep()
{
    Send("1\r");
    return WaitLine(&CRegisterNPMessageAP::AnsweredStep);
}

AutoPilotResult CRegisterNPMessageAP::SecondQuestionStep()
{
    return WaitPromptChild(kAnswerPrompt, &CRegisterNPMessageAP::SecondAnswerStep);
}

AutoPilotResult CRegisterNPMessageAP::SecondAnswerStep()
{
    Send("1\r");
    return WaitLine(&CRegisterNPMessageAP::AnsweredStep);
}

AutoPilotResult CRegisterNPMessageAP::CancelStep()
{
    Send("1\r");
    return WaitLine(&CRegisterNPMessageAP::AnsweredStep);
}

// Both ways of registering and the cancelling meet here, with the option menu's prompt still to
// come.
AutoPilotResult CRegisterNPMessageAP::AnsweredStep()
{
    return WaitPromptChild(kMenuPrompt, &CRegisterNPMessageAP::LeaveStep);
}

AutoPilotResult CRegisterNPMessageAP::LeaveStep()
{
    Send("E\r");
    return WaitLine(&CRegisterNPMessageAP::LeftEchoStep);
}

AutoPilotResult CRegisterNPMessageAP::LeftEchoStep()
{
    return WaitPromptChild(kMailPrompt, &CRegisterNPMessageAP::DoneStep);
}

// Runs once the mail prompt is back after the last answer. The record is changed before the
// selector windows are told to update, and the copy is open only when a notice was registered.
AutoPilotResult CRegisterNPMessageAP::DoneStep()
{
    if (CMailData* record = CurrentMailRecord())
        record->m_nAbsenceNotice = m_bRegister ? kAbsenceRegistered : kAbsenceNotRegistered;
    if (m_copy.IsOpen())
        m_copy.Close();
    if (CQuilvexApp* app = GetQuilvexApp())
        app->UpdateSelectorWindows();
    return AP_DONE;
}

AutoPilotResult CSetMimeOptionAP::FirstStep()
{
    return RunChild(new CEnterMailAP, &CSetMimeOptionAP::EnteredStep);
}

AutoPilotResult CSetMimeOptionAP::EnteredStep()
{
    Send("OPT\r");
    return WaitLine(&CSetMimeOptionAP::EchoStep);
}

AutoPilotResult CSetMimeOptionAP::EchoStep()
{
    return WaitLine(&CSetMimeOptionAP::TitleStep);
}

// The same check as for the notice: a missing title ends in FailedStep without a choice being
// sent.
AutoPilotResult CSetMimeOptionAP::TitleStep()
{
    if (!BeginsWith(m_strText, kMailOptionTitle)) {
        ErrorLog(IDS_10254, "MAIL", CurrentMailId(), kMimeDetail);
        return WaitPromptChild(kMailPrompt, &CSetMimeOptionAP::FailedStep);
    }
    return WaitPromptChild(kMenuPrompt, &CSetMimeOptionAP::MenuStep);
}

AutoPilotResult CSetMimeOptionAP::FailedStep()
{
    return AP_FAILED;
}

AutoPilotResult CSetMimeOptionAP::MenuStep()
{
    Send("4\r");
    return WaitLine(&CSetMimeOptionAP::MenuEchoStep);
}

AutoPilotResult CSetMimeOptionAP::MenuEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CSetMimeOptionAP::QuestionStep);
}

// Menu choice "4" asked this question; the answer "2" is the one that switches the option on.
AutoPilotResult CSetMimeOptionAP::QuestionStep()
{
    Send("2\r");
    return WaitLine(&CSetMimeOptionAP::AnswerEchoStep);
}

AutoPilotResult CSetMimeOptionAP::AnswerEchoStep()
{
    return WaitPromptChild(kMenuPrompt, &CSetMimeOptionAP::LeaveStep);
}

AutoPilotResult CSetMimeOptionAP::LeaveStep()
{
    Send("E\r");
    return WaitLine(&CSetMimeOptionAP::LeftEchoStep);
}

AutoPilotResult CSetMimeOptionAP::LeftEchoStep()
{
    return WaitPromptChild(kMailPrompt, &CSetMimeOptionAP::DoneStep);
}

AutoPilotResult CSetMimeOptionAP::DoneStep()
{
    return AP_DONE;
}

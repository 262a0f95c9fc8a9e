/*
 * Drives the host's setup menus for a group forum, one step for each expected line or prompt. Both
 * jobs run CEnterKiosaSetupModeAP as a child, test m_bChildOK, answer the menus and leave with
 * "E". They then count lines up to the room line, give it to UpdateKiosaEntry and wait for the
 * last "＞". The record pointer is looked up at construction and kept for the whole run, so the
 * list must not drop the record meanwhile. A step that returns AP_RUNNING stays in place until
 * more text arrives.
 */
#include "areas/KiosaSetupAP.h"

#include "app/QuilvexApp.h"
#include "areas/EnterKiosaAP.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/TextUpAP.h"
#include "comm/SendDataTrace.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/KiosaList.h"

IMPLEMENT_DYNAMIC(CEnterKiosaSetupModeAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CKiosaUploadOpeningMessageAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CKiosaChangeRoomTitleAP, CAutoPilot)

namespace {

// Full-width characters, which the steps compare with the whole of m_strText; a room prompt with
// its ASCII ">" does not match.
const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
// After the last "E" the echo and the list header pass; the third line is room 1's.
constexpr int kRoomLineAfterExit = 3;

CKiosaData* FindKiosa(const CString& name)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pKiosaList ? app->m_pKiosaList->FindByName(name) : nullptr;
}

} // namespace

// ---- the setup mode

CEnterKiosaSetupModeAP::CEnterKiosaSetupModeAP(const CString& name, const CString& password)
    : m_strPassword(password), m_strName(name)
{
}

AutoPilotResult CEnterKiosaSetupModeAP::FirstStep()
{
    Send("SETUP\r");
    return WaitLine(&CEnterKiosaSetupModeAP::QuestionStep);
}

AutoPilotResult CEnterKiosaSetupModeAP::QuestionStep()
{
    return RunChild(new CWaitPromptAP(kAnswerPrompt), &CEnterKiosaSetupModeAP::AnswerStep);
}

AutoPilotResult CEnterKiosaSetupModeAP::SendPassword(Next next)
{
    // The trace has to resume straight after the send, or later traffic would be missing from it.
    SuspendSendTrace();
    Send(m_strPassword + "\r");
    ResumeSendTrace();
    return SkipLine(next);
}

AutoPilotResult CEnterKiosaSetupModeAP::AnswerStep()
{
    return SendPassword(&CEnterKiosaSetupModeAP::FirstReplyStep);
}

// "＞" as the first reply means the password was taken. Another "：" is a refusal: it is logged once
// here, and RetryStep handles what follows.
AutoPilotResult CEnterKiosaSetupModeAP::FirstReplyStep()
{
    if (m_strText == kMenuPrompt)
        return AP_DONE;
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    ErrorLog(IDS_10447, "KIOSA", m_strName);
    return SendPassword(&CEnterKiosaSetupModeAP::RetryStep);
}

// After a refusal "＞" counts as failure, since the host shows it when it stops asking. Until then
// each further "：" gets the same password, because the host goes on waiting for an answer.
AutoPilotResult CEnterKiosaSetupModeAP::RetryStep()
{
    if (m_strText == kMenuPrompt)
        return AP_FAILED;
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    return SendPassword(&CEnterKiosaSetupModeAP::RetryStep);
}

// ---- the opening message

CKiosaUploadOpeningMessageAP::CKiosaUploadOpeningMessageAP(const CString& name, const CString& textFile,
                                                           LONG* unreadCount)
    : m_strName(name), m_strTextFile(textFile), m_pKiosa(FindKiosa(name)), m_pUnread(unreadCount)
{
}

AutoPilotResult CKiosaUploadOpeningMessageAP::FirstStep()
{
    if (!m_pKiosa) {
        ErrorLog(IDS_10238, "KIOSA", m_strName);
        return AP_FAILED;
    }
    // The password is read from the record now, not at construction, so a change made in between
    // is used.
    return RunChild(new CEnterKiosaSetupModeAP(m_strName, m_pKiosa->m_strPassword2),
                    &CKiosaUploadOpeningMessageAP::SetupStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::SetupStep()
{
    if (!m_bChildOK)
        return AP_FAILED;
    Send("1\r");
    return WaitLine(&CKiosaUploadOpeningMessageAP::MessageMenuStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::MessageMenuStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaUploadOpeningMessageAP::ChangeStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::ChangeStep()
{
    Send("2\r");
    return SkipLine(&CKiosaUploadOpeningMessageAP::ChangeAnswerStep);
}

// Answers each "：" with 1 and comes back to itself, so the number of questions does not matter;
// "＞" ends the loop. SkipLine is needed because the answered "：" stands until its line ends and
// would otherwise be answered twice.
AutoPilotResult CKiosaUploadOpeningMessageAP::ChangeAnswerStep()
{
    if (m_strText == kMenuPrompt)
        return InputStep();
    if (m_strText == kAnswerPrompt) {
        Send("1\r");
        return SkipLine(&CKiosaUploadOpeningMessageAP::ChangeAnswerStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CKiosaUploadOpeningMessageAP::InputStep()
{
    Send("1\r");
    m_nLines = 0;
    return WaitLine(&CKiosaUploadOpeningMessageAP::TextStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::TextStep()
{
    // The echo passes; the line after it opens the text input.
    if (++m_nLines < 2)
        return AP_RUNNING;
    // CTextUpAP gets this string by pointer, and StoreStep later writes what it holds to the local
    // file.
    m_strUploaded.Empty();
    return RunChild(new CTextUpAP(m_strTextFile, TRUE, nullptr, nullptr, &m_strUploaded),
                    &CKiosaUploadOpeningMessageAP::UploadedStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::UploadedStep()
{
    Send("/POST\r");
    return SkipLine(&CKiosaUploadOpeningMessageAP::PostAnswerStep);
}

// The host may go straight back to the menu, which skips both questions. Otherwise 2 answers the
// first one, and RegisterStep answers the second with 1.
AutoPilotResult CKiosaUploadOpeningMessageAP::PostAnswerStep()
{
    if (m_strText == kMenuPrompt)
        return StoreStep();
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("2\r");
    return WaitLine(&CKiosaUploadOpeningMessageAP::ShowAnsweredStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::ShowAnsweredStep()
{
    return RunChild(new CWaitPromptAP(kAnswerPrompt), &CKiosaUploadOpeningMessageAP::RegisterStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::RegisterStep()
{
    Send("1\r");
    return WaitLine(&CKiosaUploadOpeningMessageAP::RegisteredStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::RegisteredStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaUploadOpeningMessageAP::StoreStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::StoreStep()
{
    CString name, message;
    // A file that sent no line leaves the stored message as it was.
    if (!m_strUploaded.IsEmpty() && MakeAreaFileName("KIOSA", m_pKiosa->m_strName + ".DAT", name, message) &&
        m_File.Open(name, FALSE)) {
        m_File.WriteString(m_strUploaded);
        m_File.Close();
    }
    // Sent whether or not the file was written, so a local failure does not leave the session
    // inside the menu.
    Send("E\r");
    return WaitLine(&CKiosaUploadOpeningMessageAP::LeaveMenuStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::LeaveMenuStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaUploadOpeningMessageAP::LeaveSetupStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::LeaveSetupStep()
{
    // The first "E" left the message menu; this one leaves the setup mode.
    Send("E\r");
    m_nLines = 0;
    return WaitLine(&CKiosaUploadOpeningMessageAP::RoomLineStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::RoomLineStep()
{
    // Counts 1 and 2 keep waiting; at 3 m_strText holds the room line.
    if (++m_nLines < kRoomLineAfterExit)
        return AP_RUNNING;
    UpdateKiosaEntry(m_strName, m_strText, m_pUnread);
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaUploadOpeningMessageAP::DoneStep);
}

AutoPilotResult CKiosaUploadOpeningMessageAP::DoneStep()
{
    return AP_DONE;
}

// ---- the room title

CKiosaChangeRoomTitleAP::CKiosaChangeRoomTitleAP(const CString& name, const CString& title, LONG* unreadCount)
    : m_strName(name), m_strTitle(title), m_pKiosa(FindKiosa(name)), m_pUnread(unreadCount)
{
}

AutoPilotResult CKiosaChangeRoomTitleAP::FirstStep()
{
    if (!m_pKiosa) {
        ErrorLog(IDS_10238, "KIOSA", m_strName);
        return AP_FAILED;
    }
    return RunChild(new CEnterKiosaSetupModeAP(m_strName, m_pKiosa->m_strPassword2),
                    &CKiosaChangeRoomTitleAP::SetupStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::SetupStep()
{
    if (!m_bChildOK)
        return AP_FAILED;
    Send("2\r");
    return WaitLine(&CKiosaChangeRoomTitleAP::TitleQuestionStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::TitleQuestionStep()
{
    return RunChild(new CWaitPromptAP(kAnswerPrompt), &CKiosaChangeRoomTitleAP::TitleAnswerStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::TitleAnswerStep()
{
    Send(m_strTitle + "\r");
    return SkipLine(&CKiosaChangeRoomTitleAP::ConfirmedStep);
}

// "＞" goes to BackStep without further questions. "：" leads through two answers of 1, the second
// sent by SecondAnswerStep.
AutoPilotResult CKiosaChangeRoomTitleAP::ConfirmedStep()
{
    if (m_strText == kMenuPrompt)
        return BackStep();
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    return WaitLine(&CKiosaChangeRoomTitleAP::SecondQuestionStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::SecondQuestionStep()
{
    return RunChild(new CWaitPromptAP(kAnswerPrompt), &CKiosaChangeRoomTitleAP::SecondAnswerStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::SecondAnswerStep()
{
    Send("1\r");
    return WaitLine(&CKiosaChangeRoomTitleAP::BackStep);
}

// Both paths meet here and wait for the menu, so that "E" is typed at a standing prompt.
AutoPilotResult CKiosaChangeRoomTitleAP::BackStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaChangeRoomTitleAP::LeaveSetupStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::LeaveSetupStep()
{
    // One "E" is enough, as the title question returns to the setup menu itself, not to a menu
    // below it.
    Send("E\r");
    m_nLines = 0;
    return WaitLine(&CKiosaChangeRoomTitleAP::RoomLineStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::RoomLineStep()
{
    if (++m_nLines < kRoomLineAfterExit)
        return AP_RUNNING;
    // m_pUnread may be null: UpdateKiosaEntry tests it before writing.
    UpdateKiosaEntry(m_strName, m_strText, m_pUnread);
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CKiosaChangeRoomTitleAP::DoneStep);
}

AutoPilotResult CKiosaChangeRoomTitleAP::DoneStep()
{
    return AP_DONE;
}

/*
 * Connects to the host if needed, logs one ID in and brings the session to the main prompt. The
 * steps form a chain: access, connection prompt, user ID, password, then MainStep, which reads the
 * welcome text and branches off to save news, to leave a closed user group or to prepare the host.
 * WaitText, WaitNow and SkipLine set the wait mode and the next step together, and the steps share
 * the received text in m_strText. A refusal by the host goes through Fail, which logs it, hangs up
 * and aborts.
 */
#include "autopilot/LoginAP.h"
#include "core/TextUtils.h"

#include "core/Conversions.h"
#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessAP.h"
#include "autopilot/ByeAP.h"
#include "autopilot/ErrorLog.h"
#include "comm/CommLine.h"
#include "comm/SendDataTrace.h"
#include "mail/MailDB.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "store/DoneList.h"
#include "store/TwoMachineJournal.h"

IMPLEMENT_DYNAMIC(CLoginAP, CAutoPilot)

namespace {

// Compared with the end of the text, so what stands before these 24 bytes does not matter.
const char kConnectionPromptEnd[] = "nter Connection-ID  --->";
const char kUserPrompt[] = " Enter User-ID  --->";
const char kPasswordPrompt[] = " Enter Password --->";
const char kUserError[] = " User-ID Error";
const char kPasswordError[] = " Password ERROR";
const char kDoubleLogin[] = "◆二重ログインです◆";
const char kMainPrompt[] = "＞";
// The second character tells this from kReadMail, so neither text begins with the other and the
// order of the tests is free.
const char kUnreadMail[] = "－－メール";
const char kReadMail[] = "－メール";
const char kAbsence[] = "－現在，不在通知が登録されています－";
const char kNewsHeading[] = "今週のお知らせ    NEW";
const char kNewsRule[] = "      = = = = = = = = = = = = = = = = = = = = = = =";
const char kNewsPagePrompt[] = "番号またはコマンド (改行で次頁)";
const char kClearScreen[] = "[2J[1;1H";
const char kNewsFile[] = "NEW\\NEW.NE$";
const char kBadId[] = "[ｵﾌﾟｼｮﾝ]-[ﾕｰｻﾞ情報]のIDが正しくありません。";
const char kBadIdOrPassword[] = "[ｵﾌﾟｼｮﾝ]-[ﾕｰｻﾞ情報]のIDまたはﾊﾟｽﾜｰﾄﾞが正しくありません。";

// TRUE when the ID is in the application's list; PrepCheckStep then leaves the menu and page
// commands out.
BOOL IsWalkOptimized(const CQuilvexApp* app, const CString& id)
{
    if (!app)
        return FALSE;
    for (POSITION pos = app->WalkOptimizedIDs.GetHeadPosition(); pos;)
        if (app->WalkOptimizedIDs.GetNext(pos) == id)
            return TRUE;
    return FALSE;
}

// Null when the ID has no mail record, or when there is no application or mail list; callers then
// skip what they would have noted.
CMailData* MailRecord(const CString& id)
{
    // Looked up, not made: a record is created where the user works with the ID's mail.
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pMailList)
        return nullptr;
    for (POSITION pos = app->m_pMailList->GetHeadPosition(); pos;) {
        auto* mail = static_cast<CMailData*>(app->m_pMailList->GetNext(pos));
        if (mail->m_strUserID == id)
            return mail;
    }
    return nullptr;
}

} // namespace

// Takes password and group flag from the first of the three configured users whose ID matches. An
// unknown ID leaves the password empty, which FirstStep refuses. Where the caller gives no news
// list or flag, the pointers go to the object's own members, so later steps need no null test; a
// caller's list and flag are reset here and must outlive the log-in.
CLoginAP::CLoginAP(const CString& id, int group, BOOL prepareHost, BOOL clearMarks, CStringList* newsLines,
                   int* newsFlag)
    : m_strID(id), m_nGroup(group), m_bClearMarks(clearMarks), m_bPrepareHost(prepareHost),
      m_pNewsLines(newsLines ? newsLines : &m_OwnNewsLines),
      m_pNewsFlag(newsFlag ? newsFlag : &m_nOwnNewsFlag)
{
    if (const CQuilvexApp* app = GetQuilvexApp()) {
        const struct {
            const CString& id;
            const CString& password;
            BOOL cug;
        } users[] = {{app->TavixID, app->TavixPassword, app->CUG},
                     {app->TavixID2, app->TavixPassword2, app->CUG2},
                     {app->TavixID3, app->TavixPassword3, app->CUG3}};
        for (const auto& user : users) {
            // Without the test for empty, an empty m_strID would match an unused user entry.
            if (!user.id.IsEmpty() && user.id == m_strID) {
                m_strPassword = user.password;
                m_bCug = user.cug;
                break;
            }
        }
    }
    m_pNewsLines->RemoveAll();
    *m_pNewsFlag = 0;
}

// For prompts: the step sees the text while its line is still open, and it stays the current step
// until it names another.
AutoPilotResult CLoginAP::WaitText(AutoPilotResult (CLoginAP::*next)())
{
    m_nWaitMode = WAIT_TEXT;
    SetStep(next);
    return AP_RUNNING;
}

// For handing over text already received: the next step runs on the same m_strText without waiting
// for more from the host.
AutoPilotResult CLoginAP::WaitNow(AutoPilotResult (CLoginAP::*next)())
{
    m_nWaitMode = WAIT_NOW;
    SetStep(next);
    return AP_RUNNING;
}

// Used after a Send to pass over the echo of the command. Without it the next step could take the
// echoed line for the host's answer. There is one slot for the step to follow, so a skip must
// finish before another begins.
AutoPilotResult CLoginAP::SkipLine(AutoPilotResult (CLoginAP::*next)())
{
    m_pfnAfterSkip = next;
    m_nWaitMode = WAIT_LINE;
    SetStep(&CLoginAP::SkippedLineStep);
    return AP_RUNNING;
}

AutoPilotResult CLoginAP::SkippedLineStep()
{
    // The skipped line is not looked at; the stored step starts with the text after it.
    m_nWaitMode = WAIT_TEXT;
    m_pfnStep = m_pfnAfterSkip;
    return AP_RUNNING;
}

void CLoginAP::HangUpLine()
{
    // The pointers lead to the owner's line pointer, so a line that has gone since is seen as null
    // and nothing is hung up.
    CCommLine** slot = m_ppHangUpLine ? m_ppHangUpLine : m_ppLine;
    if (slot && *slot)
        (*slot)->HangUp();
}

// Writes the reason with the ID and an optional hint, hangs up, then logs the general failure
// entry. A wrong ID, for example, gives the text of IDS_10457, the ID and kBadId, followed by a
// second entry for IDS_10210. The result is AP_ABORT, so a step can return this call directly.
AutoPilotResult CLoginAP::Fail(UINT id, const char* detail2)
{
    ErrorLog(id, nullptr, nullptr, m_strID, detail2);
    HangUpLine();
    ErrorLog(IDS_10210);
    return AP_ABORT;
}

AutoPilotResult CLoginAP::FirstStep()
{
    // Tested before any dialling, so incomplete user settings cost no connection.
    if (m_strID.IsEmpty() || m_strPassword.IsEmpty()) {
        ErrorLog(IDS_10212, nullptr, nullptr, m_strID);
        ErrorLog(IDS_10210);
        return AP_ABORT;
    }
    const CQuilvexApp* app = GetQuilvexApp();
    // A group of -1 asks for a change of ID on the present connection; other values are dialled
    // directly.
    if (m_nGroup == -1) {
        if (app && app->m_bLineUp) {
            // The connection takes another ID's log-in: no dialling.
            Send("LOG\r");
            return WaitText(&CLoginAP::UserStep);
        }
        // The connection is bound to the previous ID: leave it and dial the same group again.
        m_nGroupInUse = app ? app->m_nCurrentGroup : 0;
        return ByeStep();
    }
    m_nGroupInUse = m_nGroup;
    return AccessStep();
}

AutoPilotResult CLoginAP::ByeStep()
{
    // The outcome of the log-off is not examined; AccessStep dials next.
    return RunChild(new CByeAP(TRUE), &CLoginAP::AccessStep);
}

AutoPilotResult CLoginAP::AccessStep()
{
    // Stored before the access runs, because a later log-in with group -1 takes the group to dial
    // from here.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_nCurrentGroup = m_nGroupInUse;
    return RunChild(new CAccessAP(m_nGroupInUse, m_strID, m_strPassword), &CLoginAP::AccessDoneStep);
}

AutoPilotResult CLoginAP::AccessDoneStep()
{
    if (!m_bChildOK) {
        // The access logged its own reason.
        ErrorLog(IDS_10210);
        return AP_ABORT;
    }
    return WaitText(&CLoginAP::WaitIdStep);
}

// Stays the current step until the user-ID prompt appears. The connection prompt is answered on
// the way if it comes; a line that goes straight to the user-ID prompt needs no answer.
AutoPilotResult CLoginAP::WaitIdStep()
{
    if (m_strText.GetLength() >= 24 && EndsWith(m_strText, kConnectionPromptEnd)) {
        Send("ＳＶＣ\r");
        return SkipLine(&CLoginAP::WaitIdStep);
    }
    // WAIT_NOW matters here: the prompt has already arrived, and waiting for more text would wait
    // for something the host does not send before its answer.
    if (m_strText == kUserPrompt)
        return WaitNow(&CLoginAP::UserStep);
    return AP_RUNNING;
}

AutoPilotResult CLoginAP::UserStep()
{
    // Coming from WaitIdStep the prompt is already in m_strText; after "LOG" it has yet to arrive,
    // and other text is passed over.
    if (m_strText != kUserPrompt)
        return WaitText(&CLoginAP::UserStep);
    Send(m_strID + "\r");
    return WaitText(&CLoginAP::PasswordStep);
}

AutoPilotResult CLoginAP::PasswordStep()
{
    // The answer to the user ID is either an error or the password prompt. Other text, such as the
    // echo of the ID, keeps the step waiting.
    if (m_strText == kUserError)
        return Fail(IDS_10457, kBadId);
    if (IsCongestionAbort())
        return AP_ABORT;
    if (m_strText != kPasswordPrompt)
        return AP_RUNNING;
    // The send trace is suspended around this one Send, which keeps the password out of it; it
    // must be resumed before anything else is sent.
    SuspendSendTrace();
    Send(m_strPassword + "\r");
    ResumeSendTrace();
    // Must come before MainStep, which raises the new-mail flag and the absence notice that are
    // reset here. The host has not accepted the password yet, so the reset also happens for a
    // log-in that is then refused.
    LoginBookkeeping();
    return WaitText(&CLoginAP::MainStep);
}

void CLoginAP::LoginBookkeeping()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    app->m_strCurrentID = m_strID;
    app->m_bNewMail = FALSE;
    app->m_bNewMailAnnounced = FALSE;
    app->m_bMexpSent = FALSE;
    app->m_bMailSentThisLogin = FALSE;
    app->m_bSendOffSent = FALSE;
    // A new log-in, dialled or by "LOG", starts with the host's own line count and page mode.
    app->m_nMimeHostSettings = 0;
    app->m_nHostLineCount = 0;
    // Assumed until the welcome text says otherwise: MainStep sets the notice when the host
    // reports one.
    if (CMailData* mail = MailRecord(m_strID))
        mail->m_nAbsenceNotice = kAbsenceNotRegistered;
    if (m_bClearMarks && app->m_pDoneList) {
        // One time is taken for both uses, so the done list and the journal record the same moment
        // of the reset.
        const CTime now = CTime::GetCurrentTime();
        app->m_pDoneList->Reset(now);
        app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyRepaintTitles, 0);
        JournalWriteDoneListReset(now);
    }
}

// Runs repeatedly over the welcome text until the main prompt ends it. Errors and the prompt are
// tested on unfinished text, the mail, absence and news lines after their line end.
AutoPilotResult CLoginAP::MainStep()
{
    if (m_strText == kPasswordError)
        return Fail(IDS_10457, kBadIdOrPassword);
    if (m_strText == kDoubleLogin)
        return Fail(IDS_10457, kDoubleLogin);
    if (BeginsWith(m_strText, kMainPrompt))
        return WaitNow(m_bCug ? &CLoginAP::CugPromptStep : &CLoginAP::PrepareStep);
    if (!m_bLineComplete)
        return AP_RUNNING;
    CQuilvexApp* app = GetQuilvexApp();
    if (BeginsWith(m_strText, kUnreadMail)) {
        if (app)
            app->m_bNewMail = TRUE;
    } else if (BeginsWith(m_strText, kReadMail)) {
        // Mail that has been read counts as new mail only when the ID's record has
        // m_nListWithoutUnread set; without a record it does not.
        const CMailData* mail = MailRecord(m_strID);
        if (app && mail && mail->m_nListWithoutUnread)
            app->m_bNewMail = TRUE;
    } else if (BeginsWith(m_strText, kAbsence)) {
        if (CMailData* mail = MailRecord(m_strID))
            mail->m_nAbsenceNotice = kAbsenceRegistered;
    } else if (BeginsWith(m_strText, kNewsHeading)) {
        // The rule under the heading opens the notice.
        m_nWaitMode = WAIT_LINE;
        // The opening rule is consumed as a line of its own. NewsStep takes a rule for the end of
        // the notice and would otherwise stop before the first news line.
        SetStep(&CLoginAP::NewsStartStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CLoginAP::NewsStartStep()
{
    *m_pNewsFlag = 1;
    return WaitText(&CLoginAP::NewsStep);
}

// Collects complete lines until the closing rule. The page prompt's line is not collected, so the
// pages join up without a gap.
AutoPilotResult CLoginAP::NewsStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, kNewsRule))
        return WaitNow(&CLoginAP::SaveNewsStep);
    if (BeginsWith(m_strText, kNewsPagePrompt))
        return WaitText(&CLoginAP::NewsPageStep);
    m_pNewsLines->AddTail(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CLoginAP::NewsPageStep()
{
    // The paging line is followed by the main prompt; an empty answer brings the next page, and
    // NewsStep goes on after the echo.
    if (!BeginsWith(m_strText, kMainPrompt))
        return AP_RUNNING;
    Send("\r");
    return SkipLine(&CLoginAP::NewsStep);
}

AutoPilotResult CLoginAP::SaveNewsStep()
{
    // Appended: news saved by an earlier log-in may not have been imported yet.
    if (!m_NewsFile.Open(kNewsFile, TRUE)) {
        // The step names itself again, so the open is tried anew after each wait of kNewsRetryMs
        // until it succeeds. The collected lines stay in the list meanwhile.
        SetStep(&CLoginAP::SaveNewsStep);
        StartTimerWait(kNewsRetryMs);
        return AP_RUNNING;
    }
    m_NewsFile.WriteMarkerLine(CString("/)$TITLE(") + FormatTimeStamp14(CTime::GetCurrentTime()));
    for (POSITION pos = m_pNewsLines->GetHeadPosition(); pos;)
        m_NewsFile.WriteString(m_pNewsLines->GetNext(pos) + "\n");
    m_NewsFile.Close();
    CAutoPilot::AddDoneItem("NEW", "NEW");
    // The news came in the middle of the welcome text, so MainStep carries on with what follows
    // it.
    return WaitText(&CLoginAP::MainStep);
}

AutoPilotResult CLoginAP::CugPromptStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // The configured command leads from the closed user group to the main service; "GO QVX" stands
    // in when there is no application object.
    Send((app ? app->CUGtoTAVIX : CString("GO QVX")) + "\r");
    m_nWaitMode = WAIT_LINE;
    SetStep(&CLoginAP::CugServiceStep);
    return AP_RUNNING;
}

AutoPilotResult CLoginAP::CugServiceStep()
{
    return RunChild(new CWaitPromptAP(kMainPrompt), &CLoginAP::CugDoneStep);
}

AutoPilotResult CLoginAP::CugDoneStep()
{
    Send("1\r");
    // Cleared so that the next main prompt takes MainStep to PrepareStep; left set, it would send
    // the group command again.
    m_bCug = FALSE;
    return SkipLine(&CLoginAP::MainStep);
}

// Without preparation the log-in is complete at this prompt. Otherwise the SET commands go out one
// at a time, each after the main prompt that answers the one before.
AutoPilotResult CLoginAP::PrepareStep()
{
    if (!m_bPrepareHost)
        return WaitNow(&CLoginAP::DoneStep);
    Send("SET DLM ON\r");
    return SkipLine(&CLoginAP::PrepCheckStep);
}

AutoPilotResult CLoginAP::PrepCheckStep()
{
    // A clear-screen sequence in the answer to the first command ends the log-in, with IDS_10329
    // as the hint. It is tested before the prompt, since such text does not begin with it.
    if (BeginsWith(m_strText, kClearScreen))
        return Fail(IDS_10328, LoadStringResource(IDS_10329));
    if (!BeginsWith(m_strText, kMainPrompt))
        return AP_RUNNING;
    if (IsWalkOptimized(GetQuilvexApp(), m_strID))
        return WaitNow(&CLoginAP::DoneStep);
    Send("SET MENU OFF\r");
    return SkipLine(&CLoginAP::MenuOffStep);
}

AutoPilotResult CLoginAP::MenuOffStep()
{
    // Waits for the prompt that shows the menu command is done; PageOffStep does the same for the
    // page command.
    if (!BeginsWith(m_strText, kMainPrompt))
        return AP_RUNNING;
    Send("SET PAGE OFF\r");
    return SkipLine(&CLoginAP::PageOffStep);
}

AutoPilotResult CLoginAP::PageOffStep()
{
    if (!BeginsWith(m_strText, kMainPrompt))
        return AP_RUNNING;
    return WaitNow(&CLoginAP::DoneStep);
}

AutoPilotResult CLoginAP::DoneStep()
{
    // Reached by successful log-ins alone, with or without preparation; the failing paths abort
    // before it.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->UpdateSelectorWindows();
    return AP_DONE;
}

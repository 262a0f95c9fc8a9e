/*
 * Runs a dialogue with the host as a chain of steps, each sending an answer and naming the step
 * that takes the next text. The head lines shown by REA are held in m_HeadLines while the whole
 * mail is downloaded to a work file. They reach the capture in TransferStep, once the host has
 * reported the end of the download, so a refused download leaves no record. m_bKeep and m_bError
 * carry the outcome on to the keep-or-delete answer and the final result.
 */
#include "mail/ReceiveMimeMailAP.h"

#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"
#include "mail/MimeMultipartReader.h"
#include "mail/ReceiveTextMailAP.h"
#include "mail/SafeFileName.h"
#include "platform/os/Clock.h"

IMPLEMENT_DYNAMIC(CReceiveMimeMailAP, CAutoPilot)

namespace {

const char kActionPrompt[] = "action:";
const char kMorePrompt[] = "more>";
constexpr int kHeadLinesAlwaysWritten = 2;
constexpr int kMimeLineCount = 9;

} // namespace

// Without a mail record m_bKeep is 1, so the mail stays on the host. The stamp is taken here once,
// so the record carries the time at which the autopilot was made, not the end of the download.
CReceiveMimeMailAP::CReceiveMimeMailAP(const CString& title)
    : m_pRecord(CurrentMailRecord()), m_bKeep(!m_pRecord || !m_pRecord->m_nDeleteAfterReading ? 1 : 0),
      m_strTitle(title), m_strKey(MailTitleKey(title)), m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime()))
{
}

CString CReceiveMimeMailAP::MakeTemporaryPath(const CString& key)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return MakePath(app ? app->m_strDataFolder : CString(),
                    CString("DOWNLOAD\\") + MakeSafeAttachmentName(key) + ".TMP");
}

AutoPilotResult CReceiveMimeMailAP::FirstStep()
{
    // FirstStep is also the step handed to OpenMailCapture, so it can be entered again and what
    // stands before that call must bear repeating.
    m_bGluedAction = 0;
    m_bGluedMore = 0;
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CReceiveMimeMailAP::FirstStep, result))
        return result;
    return RunChild(new CEnterMailAP, &CReceiveMimeMailAP::EnterStep);
}

AutoPilotResult CReceiveMimeMailAP::EnterStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // A second MIME mail in a row finds the flag at 1 and 9 lines and goes straight to REA. If
    // either value differs, both SET commands are sent again.
    if (app && app->m_nMimeHostSettings == 1 && app->m_nHostLineCount == kMimeLineCount)
        return ReadStep();
    Send("SET LINE 9\r");
    return SkipLine(&CReceiveMimeMailAP::SetPageStep);
}

AutoPilotResult CReceiveMimeMailAP::SetPageStep()
{
    if (m_strText != kMailPrompt)
        return AP_RUNNING;
    Send("SET PAGE ON\r");
    return SkipLine(&CReceiveMimeMailAP::SetPageDoneStep);
}

AutoPilotResult CReceiveMimeMailAP::SetPageDoneStep()
{
    if (m_strText != kMailPrompt)
        return AP_RUNNING;
    if (CQuilvexApp* app = GetQuilvexApp()) {
        // Noted only after the host has answered both commands. EnterStep reads these values for
        // the next mail, and CReceiveMailsAP reads the flag to run the cleanup before a mail of
        // another kind.
        app->m_nMimeHostSettings = 1;
        app->m_nHostLineCount = kMimeLineCount;
    }
    return ReadStep();
}

AutoPilotResult CReceiveMimeMailAP::ReadStep()
{
    Send("REA " + m_strKey + "\r");
    return SkipLine(&CReceiveMimeMailAP::FirstTextStep);
}

AutoPilotResult CReceiveMimeMailAP::FirstTextStep()
{
    if (m_strText == kMailPrompt)
        return EndStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (Congested())
        return AP_ABORT;
    // A mail that the host cannot show is logged, taken out of the record by its key and ended
    // without a download.
    if (IsUnreadableMailNotice(m_strText)) {
        ErrorLog(IDS_10214, "MAIL", CurrentMailId(), m_strTitle);
        if (m_pRecord)
            m_pRecord->Remove(m_strKey);
        return EndStep();
    }
    m_HeadLines.Add(m_strText);
    return WaitText(&CReceiveMimeMailAP::HeadStep);
}

// For a text that ends with prompt: TRUE once it has stood longer than the glued wait. A text
// that does not end with it clears the flag.
BOOL CReceiveMimeMailAP::Glued(const char* prompt, int& flag, DWORD& tick)
{
    if (!EndsWith(m_strText, prompt)) {
        flag = 0;
        return FALSE;
    }
    // The first sight of the prompt only starts the clock, so the caller has to come back with the
    // text still standing.
    if (!flag) {
        flag = 1;
        tick = GetTickCount();
        return FALSE;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000800 it is 0x900, or 2304 ms, which is past the wait of 2000.
    return GetTickCount() - tick > kGluedPromptMs;
}

AutoPilotResult CReceiveMimeMailAP::HeadStep()
{
    // The whole mail fitted the screen, or the host paused after its 9 lines.
    if (m_strText == kActionPrompt)
        return HeadEndStep("SAV\r");
    if (m_strText == kMorePrompt)
        return HeadEndStep("E\r");
    // Glued changes the flag, so its value from before the call is kept to tell a prompt that
    // stood already from one seen for the first time.
    const BOOL wasGluedAction = m_bGluedAction;
    if (Glued(kActionPrompt, m_bGluedAction, m_dwGluedActionTick))
        return HeadEndStep("SAV\r");
    const BOOL wasGluedMore = m_bGluedMore;
    if (Glued(kMorePrompt, m_bGluedMore, m_dwGluedMoreTick))
        return HeadEndStep("E\r");
    // A glued prompt that stands already is not collected again.
    if ((wasGluedAction && m_bGluedAction) || (wasGluedMore && m_bGluedMore))
        return AP_RUNNING;
    // An unfinished line is left for a later call; collecting it now would put the same line into
    // the head in pieces.
    if (m_bLineComplete)
        m_HeadLines.Add(m_strText);
    return AP_RUNNING;
}

// The two prompts need different answers, SAV for "action:" and E for "more>", but both lead back
// to the mail prompt, where DOW can be sent.
AutoPilotResult CReceiveMimeMailAP::HeadEndStep(const char* answer)
{
    Send(answer);
    return WaitLine(&CReceiveMimeMailAP::HeadEchoStep);
}

AutoPilotResult CReceiveMimeMailAP::HeadEchoStep()
{
    return WaitPrompt(kMailPrompt, &CReceiveMimeMailAP::DownloadStep);
}

AutoPilotResult CReceiveMimeMailAP::DownloadStep()
{
    Send("DOW " + m_strKey + " PROT:BPL\r");
    return WaitLine(&CReceiveMimeMailAP::DownloadEchoStep);
}

AutoPilotResult CReceiveMimeMailAP::DownloadEchoStep()
{
    m_strTempPath = MakeTemporaryPath(m_strKey);
    // The receiver is prepared before FileNameStep answers with the same path, because the host
    // may start sending as soon as it has the name.
    ExpectBPlus(2, m_strTempPath);
    return WaitPrompt(kAnswerPrompt, &CReceiveMimeMailAP::FileNameStep);
}

AutoPilotResult CReceiveMimeMailAP::FileNameStep()
{
    Send(m_strTempPath + "\r");
    return SkipLine(&CReceiveMimeMailAP::TransferStep);
}

void CReceiveMimeMailAP::WriteRecord()
{
    m_Capture.Marker("RMT", m_strStamp);
    m_Capture.Line(m_strTitle);
    // The head ends after its first empty line from the third on; the first two are written even
    // when empty.
    for (INT_PTR i = 0; i < m_HeadLines.GetSize(); ++i) {
        m_Capture.Line(m_HeadLines[i]);
        if (i >= kHeadLinesAlwaysWritten && m_HeadLines[i].IsEmpty())
            break;
    }
}

AutoPilotResult CReceiveMimeMailAP::TransferStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A line beginning with this mark in place of the end text means that the download was
    // refused: no record is written and the keep-or-delete question is not answered.
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10215, "MAIL", CurrentMailId(), m_strTitle, m_strText);
        return EndStep();
    }
    if (m_strText != kDownloadEnd)
        return AP_RUNNING;
    // Marker, title and head must go in first, since the reader then writes the mail's text into
    // the same capture.
    WriteRecord();
    const CString path = m_strTempPath;
    const BOOL read = m_Capture.Run([&path](COutputFile& file) {
        CMimeMultipartReader reader;
        return reader.ReadFile(path, &file);
    });
    if (read) {
        DeleteOrTruncateFile(m_strTempPath);
    } else {
        // The downloaded file stays, and so does the mail on the host.
        ErrorLog(IDS_10215, "MAIL", CurrentMailId(), m_strTitle, m_strText);
        m_bKeep = 1;
        m_bError = 1;
    }
    return WaitPrompt(kAnswerPrompt, &CReceiveMimeMailAP::AnswerStep);
}

AutoPilotResult CReceiveMimeMailAP::AnswerStep()
{
    // Deleting needs both a cleared m_bKeep and the consent of CanDeleteOnHost. A download that
    // could not be read has set m_bKeep to 1 by now, so its mail is kept even when the ID's option
    // asks for deletion.
    if (m_bKeep || !CanDeleteOnHost(m_Capture, m_strTitle)) {
        Send("2\r");
    } else {
        Send("1\r");
        if (m_pRecord)
            m_pRecord->Remove(m_strKey);
    }
    return WaitLine(&CReceiveMimeMailAP::EndStep);
}

AutoPilotResult CReceiveMimeMailAP::EndStep()
{
    return WaitPrompt(kMailPrompt, &CReceiveMimeMailAP::FinishStep);
}

AutoPilotResult CReceiveMimeMailAP::FinishStep()
{
    m_Capture.Close();
    AddDoneItem("MAIL", CurrentMailId());
    return m_bError ? AP_FAILED : AP_DONE;
}

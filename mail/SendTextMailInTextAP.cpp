/*
 * Sends the same kind of line array in two ways: typed after COM, or written to a temporary file
 * and uploaded. Both listen in their ConfirmStep, where complete lines go first to Refused, which
 * spots the host's questions, and then to m_sent, which handles the notices. The mail's own record
 * is written when the expected prompt shows, and Sent closes the run at the mail prompt. The lines
 * belong to the caller and must outlive the sender.
 */
#include "mail/SendTextMailInTextAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/TextUpAP.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/MailDB.h"
#include "platform/base/CFile.h"

IMPLEMENT_DYNAMIC(CSendTextMailInTextAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CSendTextMailInBPlusAP, CAutoPilot)

namespace {

const char kTypedEnd[] = "－送信完了－";
const char kUploadedEnd[] = "送信 (1:送信する　2:しない)";
const char kUploadEnd[] = "－アップロード終了－";

} // namespace

// The record is marked at its first unconfirmed mail; further ones return early, so the selectors
// are not refreshed again for a mark already set.
void MarkMailSent()
{
    CMailData* record = CurrentMailRecord();
    if (!record || record->m_nUnconfirmedSent != 0)
        return;
    record->m_nUnconfirmedSent = 1;
    if (CQuilvexApp* app = GetQuilvexApp()) {
        app->m_bMailSentThisLogin = TRUE;
        app->UpdateSelectorWindows();
    }
}

void LogHeaderLinesNotRecognised(const CString& reservation)
{
    ErrorLog(IDS_10445, "MAIL", CurrentMailId(), reservation);
    ErrorLog(IDS_10446);
}

CSendTextMailInTextAP::CSendTextMailInTextAP(const CStringArray* lines, const CString& reservation)
    : CMailSenderAP(lines, reservation)
{
}

AutoPilotResult CSendTextMailInTextAP::FirstStep()
{
    AutoPilotResult result = AP_RUNNING;
    // Nothing has been sent yet, so this step can be entered again when OpenMailCapture comes back
    // to it.
    if (!OpenMailCapture(Capture(), &CSendTextMailInTextAP::FirstStep, result))
        return result;
    Send("COM\r");
    return WaitLine(&CSendTextMailInTextAP::EchoStep);
}

AutoPilotResult CSendTextMailInTextAP::EchoStep()
{
    // A second line has to pass after COM before the text is typed.
    return WaitLine(&CSendTextMailInTextAP::TypeStep);
}

AutoPilotResult CSendTextMailInTextAP::TypeStep()
{
    return RunChild(new CStringArrayUpAP(m_pLines, TRUE, nullptr), &CSendTextMailInTextAP::TypedStep);
}

AutoPilotResult CSendTextMailInTextAP::TypedStep()
{
    Send("/POST\r");
    return WaitLine(&CSendTextMailInTextAP::PostEchoStep);
}

AutoPilotResult CSendTextMailInTextAP::PostEchoStep()
{
    m_sent.Restart();
    return WaitText(&CSendTextMailInTextAP::ConfirmStep);
}

AutoPilotResult CSendTextMailInTextAP::ConfirmStep()
{
    // The prompt has no line end and is therefore tested first. The record is written only here,
    // so a mail that ends in one of Refused's questions leaves no sent record.
    if (m_strText == kMailPrompt) {
        m_sent.WriteSentRecord();
        return Sent();
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    AutoPilotResult result = AP_RUNNING;
    if (Refused(result))
        return result;
    m_sent.TakeLine(m_strText, kTypedEnd);
    return AP_RUNNING;
}

CSendTextMailInBPlusAP::CSendTextMailInBPlusAP(const CStringArray* lines, const CString& reservation)
    : CMailSenderAP(lines, reservation)
{
}

CSendTextMailInBPlusAP::~CSendTextMailInBPlusAP()
{
    // Empty until FirstStep has created the file, so after a failed open there is nothing to
    // delete.
    if (!m_strTempPath.IsEmpty())
        DeleteOrTruncateFile(m_strTempPath);
}

AutoPilotResult CSendTextMailInBPlusAP::FirstStep()
{
    const CString path = MakePath(MakePath(GetDataFolderPath(""), "UPLOAD"), "$$MAIL$$.TMP");
    CFile file;
    BOOL written = FALSE;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        // Kept before writing starts, so that the destructor deletes a half-written file too.
        m_strTempPath = path;
        try {
            for (INT_PTR i = 0; m_pLines && i < m_pLines->GetSize(); ++i) {
                const CString line = m_pLines->GetAt(i) + "\r\n";
                file.Write(line.GetString(), UINT(line.GetLength()));
            }
            file.Close();
            written = TRUE;
        } catch (CException&) {
            file.Abort();
        }
    }
    if (!written) {
        ErrorLog(IDS_10217, "MAIL", CurrentMailId(), m_strReservation);
        return AP_FAILED;
    }
    return OpenStep();
}

// A step of its own, so that coming back for the capture does not write the file again.
AutoPilotResult CSendTextMailInBPlusAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(Capture(), &CSendTextMailInBPlusAP::OpenStep, result))
        return result;
    Send("UPL TYPE:TXT PROT:BPL\r");
    return WaitLine(&CSendTextMailInBPlusAP::EchoStep);
}

AutoPilotResult CSendTextMailInBPlusAP::EchoStep()
{
    return WaitPrompt(kAnswerPrompt, &CSendTextMailInBPlusAP::NameStep);
}

AutoPilotResult CSendTextMailInBPlusAP::NameStep()
{
    // The transfer has to be expected before the name is sent, since the name can set it off.
    ExpectBPlus(1, m_strTempPath);
    Send(m_strTempPath + "\r");
    return SkipLine(&CSendTextMailInBPlusAP::TransferStep);
}

AutoPilotResult CSendTextMailInBPlusAP::TransferStep()
{
    if (m_strText == kUploadEnd)
        return WaitPrompt(kAnswerPrompt, &CSendTextMailInBPlusAP::QuestionStep);
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10216, "MAIL", CurrentMailId(), m_strReservation, m_strText);
        return WaitPrompt(kMailPrompt, &CSendTextMailInBPlusAP::FailedStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CSendTextMailInBPlusAP::FailedStep()
{
    Capture().Close();
    return AP_FAILED;
}

AutoPilotResult CSendTextMailInBPlusAP::QuestionStep()
{
    Send("2\r");
    return WaitLine(&CSendTextMailInBPlusAP::AnswerEchoStep);
}

AutoPilotResult CSendTextMailInBPlusAP::AnswerEchoStep()
{
    m_sent.Restart();
    return WaitText(&CSendTextMailInBPlusAP::ConfirmStep);
}

AutoPilotResult CSendTextMailInBPlusAP::ConfirmStep()
{
    // While a notice is being captured, a text equal to the prompt is not taken for the host's
    // question. The record is written before the answer goes out, but the mail is marked as sent
    // only in SentStep.
    if (m_strText == kAnswerPrompt && !m_sent.IsCapturing()) {
        m_sent.WriteSentRecord();
        return SendQuestionStep();
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    AutoPilotResult result = AP_RUNNING;
    if (Refused(result))
        return result;
    m_sent.TakeLine(m_strText, kUploadedEnd);
    return AP_RUNNING;
}

AutoPilotResult CSendTextMailInBPlusAP::SendQuestionStep()
{
    // Of the choices shown in kUploadedEnd, 1 sends the mail and 2 does not.
    Send("1\r");
    return WaitLine(&CSendTextMailInBPlusAP::SendEchoStep);
}

AutoPilotResult CSendTextMailInBPlusAP::SendEchoStep()
{
    return WaitPrompt(kMailPrompt, &CSendTextMailInBPlusAP::SentStep);
}

AutoPilotResult CSendTextMailInBPlusAP::SentStep()
{
    return Sent();
}

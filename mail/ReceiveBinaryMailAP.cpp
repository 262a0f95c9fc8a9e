/*
 * Runs the host dialogue as a chain of steps, each naming the one that handles the next input. The
 * normal path requests the download, answers with a local path, waits for the transfer to end,
 * writes the record and then answers the keep-or-delete prompt. A refused request or failed
 * transfer goes to EndStep instead, so neither record nor deletion follows. The stamp taken at
 * construction serves both the generated file name and the record's marker.
 */
#include "mail/ReceiveBinaryMailAP.h"

#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "mail/BinaryMailPath.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"

IMPLEMENT_DYNAMIC(CReceiveBinaryMailAP, CAutoPilot)

namespace {

constexpr int kKindColumn = 23;
constexpr int kSubjectColumn = 25;

} // namespace

// Without a mail record m_bKeep is 1, so the mail is kept. The initializer of m_bKeep reads
// m_pRecord, which must therefore stay declared before it.
CReceiveBinaryMailAP::CReceiveBinaryMailAP(const CString& title, const CString& fileName, const CString& senderName)
    : m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime())), m_pRecord(CurrentMailRecord()),
      m_bKeep(!m_pRecord || !m_pRecord->m_nDeleteAfterReading ? 1 : 0), m_strTitle(title), m_strFileName(fileName),
      m_strKey(MailTitleKey(title)), m_strSenderName(senderName)
{
}

AutoPilotResult CReceiveBinaryMailAP::FirstStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CReceiveBinaryMailAP::FirstStep, result))
        return result;
    return RunChild(new CEnterMailAP, &CReceiveBinaryMailAP::EnterStep);
}

AutoPilotResult CReceiveBinaryMailAP::EnterStep()
{
    Send("DOWN " + m_strKey + " PROT:BPL\r");
    return WaitLine(&CReceiveBinaryMailAP::PathStep);
}

AutoPilotResult CReceiveBinaryMailAP::PathStep()
{
    if (!m_strFileName.IsEmpty())
        m_strPath = m_strFileName;
    else
        m_strPath = MakeBinaryMailPath(m_strTitle.GetLength() > kSubjectColumn ? m_strTitle.Mid(kSubjectColumn) : CString(),
                                       m_strStamp);
    return WaitText(&CReceiveBinaryMailAP::AskStep);
}

AutoPilotResult CReceiveBinaryMailAP::AskStep()
{
    if (Congested())
        return AP_ABORT;
    if (m_strText == kWrongNumber || m_strText == kNoMail) {
        ErrorLog(IDS_10214, "MAIL", CurrentMailId(), m_strTitle);
        return EndStep();
    }
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    if (m_strPath.IsEmpty()) {
        // Every name is taken: no transfer, and the mail stays on the host for a later run.
        ErrorLog(IDS_10215, "MAIL", CurrentMailId(), m_strTitle);
        Send("E\r");
        return WaitLine(&CReceiveBinaryMailAP::EndStep);
    }
    // The receiver is prepared before the path is sent, since the host may start the transfer as
    // soon as it has the answer.
    ExpectBPlus(2, m_strPath);
    Send(m_strPath + "\r");
    return SkipLine(&CReceiveBinaryMailAP::TransferStep);
}

AutoPilotResult CReceiveBinaryMailAP::TransferStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A line beginning with this mark ends the step as a failure, and its text goes into the log.
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10215, "MAIL", CurrentMailId(), m_strTitle, m_strText);
        return EndStep();
    }
    if (m_strText != kDownloadEnd)
        return AP_RUNNING;
    // Written only after the end line has been seen, so the capture does not name a file whose
    // transfer failed.
    m_Capture.Marker("RBM", m_strStamp);
    m_Capture.Line(m_strTitle);
    if (!m_strSenderName.IsEmpty())
        m_Capture.Line("送信元：" + m_strSenderName);
    const BOOL naplps = m_strTitle.GetLength() > kKindColumn && m_strTitle[kKindColumn] == 'N';
    m_Capture.Line(naplps ? "NAPLPS メールです。以下のファイル名で受信しました。"
                          : "バイナリメールです。以下のファイル名で受信しました。");
    m_Capture.Line(m_strPath);
    return WaitPrompt(kAnswerPrompt, &CReceiveBinaryMailAP::AnswerStep);
}

AutoPilotResult CReceiveBinaryMailAP::AnswerStep()
{
    // Deletion needs both the setting and the consent of CanDeleteOnHost, and the key leaves the
    // record only when "1" was sent.
    if (m_bKeep || !CanDeleteOnHost(m_Capture, m_strTitle)) {
        Send("2\r");
    } else {
        Send("1\r");
        if (m_pRecord)
            m_pRecord->Remove(m_strKey);
    }
    return WaitLine(&CReceiveBinaryMailAP::EndStep);
}

AutoPilotResult CReceiveBinaryMailAP::EndStep()
{
    return WaitPrompt(kMailPrompt, &CReceiveBinaryMailAP::FinishStep);
}

AutoPilotResult CReceiveBinaryMailAP::FinishStep()
{
    m_Capture.Close();
    AddDoneItem("MAIL", CurrentMailId());
    return AP_DONE;
}

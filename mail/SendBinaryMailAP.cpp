/*
 * Uploads one file as a binary mail and then gives the host its destinations one at a time. After
 * upload and subject, RecordStep writes the capture record and starts a loop through
 * NextDestinationStep, DestinationStep, AnswerStep and, for an accepted destination, ConfirmStep.
 * m_strRemaining shrinks with each round while m_strDestinations stays whole for the record. When
 * the list is used up, m_bAnyAccepted chooses between sending and cancelling, and m_bSent decides
 * the result.
 */
#include "mail/SendBinaryMailAP.h"

#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "mail/SendTextMailInTextAP.h"
#include "mail/SentMailCapture.h"

IMPLEMENT_DYNAMIC(CSendBinaryMailAP, CAutoPilot)

namespace {

const char kUploadEnd[] = "－アップロード終了－";
const char kSentEnd[] = "－送信完了－";
const char kSentText[] = "以下のファイルをバイナリメールで送信しました。";
const char kConfirmStart[] = "確認";
const char kConfirmEnd[] = "(1:OK  2:NG) ";
const char kConfirmAlone[] = " (1:OK  2:NG)";

// The question is known either whole, from its first word to its closing blank, or by its choices
// alone at the start of a row.
BOOL IsConfirmationRow(const CString& row)
{
    return (BeginsWith(row, kConfirmStart) && EndsWith(row, kConfirmEnd)) || BeginsWith(row, kConfirmAlone);
}

} // namespace

CSendBinaryMailAP::CSendBinaryMailAP(const CString& path, const CString& reservation, const CString& destinations,
                                     const CString& subject)
    : m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime())), m_strSubject(subject), m_strPath(path),
      m_strReservation(reservation), m_strDestinations(destinations)
{
}

// Cuts the next non-empty item off the front of remaining. From ",A,,B" the first call gives "A",
// the second "B", and the third returns FALSE.
BOOL CSendBinaryMailAP::TakeDestination(CString& remaining, CString& destination)
{
    // An empty item would be an empty answer, which ends the host's list early.
    while (!remaining.IsEmpty()) {
        const int comma = remaining.Find(',');
        if (comma < 0) {
            destination = remaining;
            remaining.Empty();
        } else {
            destination = remaining.Left(comma);
            remaining = remaining.Mid(comma + 1);
        }
        if (!destination.IsEmpty())
            return TRUE;
    }
    return FALSE;
}

BOOL CSendBinaryMailAP::IsConfirmation(const CString& line)
{
    if (IsConfirmationRow(line))
        return TRUE;
    const int row = CSentMailCapture::kRowBytes;
    // The question may stand in the last row of a longer line, so the full rows before it are
    // skipped: with rows of n bytes, a line of 2n + 5 is tested from byte 2n. A line that fills
    // its rows exactly leaves an empty rest, which does not match.
    return line.GetLength() > row && IsConfirmationRow(line.Mid(line.GetLength() / row * row));
}

AutoPilotResult CSendBinaryMailAP::FirstStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CSendBinaryMailAP::FirstStep, result))
        return result;
    // No CEnterMailAP is run here, so the host must already be where it takes mail commands.
    Send("UPL TYPE:BIN PROT:BPL\r");
    return SkipLine(&CSendBinaryMailAP::NamePromptStep);
}

AutoPilotResult CSendBinaryMailAP::NamePromptStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    // The transfer is prepared before the name is sent, because the host may start it as soon as
    // it has the name.
    ExpectBPlus(1, m_strPath);
    Send(m_strPath + "\r");
    return SkipLine(&CSendBinaryMailAP::TransferStep);
}

AutoPilotResult CSendBinaryMailAP::TransferStep()
{
    if (m_strText == kUploadEnd)
        return WaitText(&CSendBinaryMailAP::SubjectStep);
    // A refused upload ends here before anything is recorded, and as m_bSent is still 0 the result
    // is AP_FAILED.
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10216, "MAIL", CurrentMailId(), m_strReservation, m_strText);
        return EndStep();
    }
    return AP_RUNNING;
}

AutoPilotResult CSendBinaryMailAP::SubjectStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send(m_strSubject + "\r");
    return SkipLine(&CSendBinaryMailAP::SendQuestionStep);
}

AutoPilotResult CSendBinaryMailAP::SendQuestionStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    return WaitLine(&CSendBinaryMailAP::RecordStep);
}

AutoPilotResult CSendBinaryMailAP::RecordStep()
{
    m_Capture.Marker("SM", m_strStamp + m_strReservation);
    m_Capture.Line("TO:" + m_strDestinations);
    m_Capture.Line("SUB:" + m_strSubject);
    m_Capture.Line(kSentText);
    m_Capture.Line(m_strPath);
    MarkMailSent();
    m_strRemaining = m_strDestinations;
    return NextDestinationStep();
}

AutoPilotResult CSendBinaryMailAP::NextDestinationStep()
{
    if (!TakeDestination(m_strRemaining, m_strCurrent))
        return WaitText(&CSendBinaryMailAP::EndListStep);
    return WaitText(&CSendBinaryMailAP::DestinationStep);
}

AutoPilotResult CSendBinaryMailAP::DestinationStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send(m_strCurrent + "\r");
    // Cleared for each destination, so that one addressee's notice does not hide the refusal of
    // the next.
    m_bNotice = 0;
    return SkipLine(&CSendBinaryMailAP::AnswerStep);
}

AutoPilotResult CSendBinaryMailAP::AnswerStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    const CString& line = m_strText;
    // This comes before the test for a refusal: once a notice has begun, its lines go into the
    // capture, and one that begins with the refusal mark no longer counts as a refusal.
    if (HandleAbsenceNotice(line) > 0) {
        m_Capture.Marker("NPM", m_strStamp);
        m_bNotice = 1;
    }
    if (IsConfirmation(line)) {
        const int row = CSentMailCapture::kRowBytes;
        // The end of a notice and the question can arrive as one line. The full rows are still
        // notice text and are written, while the last row with the question is left out.
        if (m_bNotice && line.GetLength() > row && !IsConfirmationRow(line))
            m_Capture.Line(line.Left(line.GetLength() / row * row));
        // One accepted destination is enough for the mail to be sent, even if others are refused.
        m_bAnyAccepted = 1;
        return WaitText(&CSendBinaryMailAP::ConfirmStep);
    }
    // A refusal brings no confirmation, so the loop goes straight on to the next destination.
    if (!m_bNotice && BeginsWith(line, "◆")) {
        ErrorLog(IDS_10217, "MAIL", CurrentMailId(), m_strCurrent, line);
        return NextDestinationStep();
    }
    if (m_bNotice)
        m_Capture.Line(line);
    return AP_RUNNING;
}

AutoPilotResult CSendBinaryMailAP::ConfirmStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    return SkipLine(&CSendBinaryMailAP::NextDestinationStep);
}

AutoPilotResult CSendBinaryMailAP::EndListStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("\r");
    return WaitLine(&CSendBinaryMailAP::AfterListStep);
}

AutoPilotResult CSendBinaryMailAP::AfterListStep()
{
    // If no destination was accepted, the next question gets an empty answer in place of 1, and
    // the autopilot ends with AP_FAILED.
    return WaitText(m_bAnyAccepted ? &CSendBinaryMailAP::SendStep : &CSendBinaryMailAP::CancelStep);
}

AutoPilotResult CSendBinaryMailAP::SendStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    m_nLines = 0;
    return WaitLine(&CSendBinaryMailAP::SentLineStep);
}

AutoPilotResult CSendBinaryMailAP::SentLineStep()
{
    // The first line after the answer is passed over whatever it says; the second one decides
    // whether the mail counts as sent.
    if (++m_nLines < 2)
        return WaitLine(&CSendBinaryMailAP::SentLineStep);
    if (m_strText == kSentEnd) {
        m_bSent = 1;
        m_Capture.Close();
        AddDoneItem("MAIL", CurrentMailId());
    }
    return EndStep();
}

AutoPilotResult CSendBinaryMailAP::CancelStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("\r");
    return SkipLine(&CSendBinaryMailAP::EndStep);
}

AutoPilotResult CSendBinaryMailAP::EndStep()
{
    return WaitText(&CSendBinaryMailAP::FinishStep);
}

AutoPilotResult CSendBinaryMailAP::FinishStep()
{
    // Success, refusal and cancelling all wait here for the mail prompt, so the autopilot does not
    // end in the middle of the host's output.
    if (m_strText != kMailPrompt)
        return AP_RUNNING;
    return m_bSent ? AP_DONE : AP_FAILED;
}

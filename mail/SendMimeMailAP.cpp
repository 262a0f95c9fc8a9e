/*
 * Turns the encoder's lines into one work file or several part files and uploads them in order.
 * FirstStep prepares the files, then the steps from UploadStep to PartDoneStep run for each entry
 * of m_partFiles, with m_nPart as their shared index. After the last one RecordStep encodes the
 * mail a second time for the capture. The encoder belongs to the caller and has to live until
 * then.
 */
#include "mail/SendMimeMailAP.h"

#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MailEncoders.h"
#include "mail/SendTextMailInTextAP.h"
#include "mail/SplitMimeMail.h"
#include "platform/base/CFile.h"

#include <climits>

IMPLEMENT_DYNAMIC(CSendMimeMailAP, CAutoPilot)

namespace {

const char kUploadEnd[] = "－アップロード終了－";

CString UploadPath(const CString& name)
{
    return MakePath(MakePath(GetDataFolderPath(""), "UPLOAD"), name);
}

// Every line with CR LF; FALSE when the file cannot be created or written.
BOOL WriteLines(const CString& path, const CStringArray& lines)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    try {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            const CString line = lines[i] + "\r\n";
            file.Write(line.GetString(), UINT(line.GetLength()));
        }
        file.Close();
        return TRUE;
    } catch (CException&) {
        file.Abort();
        return FALSE;
    }
}

} // namespace

// Widened to 64 bits before multiplying: 64 gives 65536, while 4194304 would give 2^32 and is held
// at 0xFFFFFFFF. A negative size becomes a huge unsigned one and ends at the same limit.
DWORD CSendMimeMailAP::PartBytes(int splitSize)
{
    const unsigned long long bytes = static_cast<unsigned long long>(static_cast<unsigned>(splitSize)) * 1024ULL;
    return bytes > 0xFFFFFFFFULL ? DWORD(0xFFFFFFFFUL) : DWORD(bytes);
}

CSendMimeMailAP::CSendMimeMailAP(CMimeMailEncoder* encoder, const CString& reservation, int splitSize)
    : m_strStamp(FormatTimeStamp14(CTime::GetCurrentTime())), m_pEncoder(encoder), m_strReservation(reservation),
      m_strWorkFile(UploadPath("$$MAIL$$.TMP")), m_nSplitSize(splitSize)
{
}

// Covers success and failure alike, which is why the steps below do not delete the parts
// themselves.
CSendMimeMailAP::~CSendMimeMailAP()
{
    for (INT_PTR i = 0; i < m_partFiles.GetSize(); ++i)
        DeleteOrTruncateFile(m_partFiles[i]);
}

AutoPilotResult CSendMimeMailAP::FirstStep()
{
    CStringArray lines;
    CString error;
    if (!m_pEncoder->Encode(lines, FALSE, error)) {
        ErrorLog(IDS_10206, "MAIL", CurrentMailId(), m_strReservation, error);
        return AP_FAILED;
    }
    if (!WriteLines(m_strWorkFile, lines)) {
        DeleteOrTruncateFile(m_strWorkFile);
        ErrorLog(IDS_10217, "MAIL", CurrentMailId(), m_strReservation, "");
        return AP_FAILED;
    }
    // Without a split size, or when the split yields no parts, the work file itself becomes the
    // single entry. Otherwise 3 parts give $$EML001.EML to $$EML003.EML, names that must match
    // those SplitMimeMail writes.
    const int parts = m_nSplitSize != 0 ? SplitMimeMail(m_strWorkFile, PartBytes(m_nSplitSize), CurrentMailId()) : 0;
    if (parts > 0) {
        for (int n = 1; n <= parts; ++n) {
            CString name;
            name.Format("$$EML%03d.EML", n);
            m_partFiles.Add(UploadPath(name));
        }
        DeleteOrTruncateFile(m_strWorkFile);
    } else {
        m_partFiles.Add(m_strWorkFile);
    }
    m_nPart = 0;
    return CaptureStep();
}

// Kept apart from FirstStep because OpenMailCapture is handed the step to come back to; coming
// back to FirstStep would encode and cut the mail again.
AutoPilotResult CSendMimeMailAP::CaptureStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenMailCapture(m_Capture, &CSendMimeMailAP::CaptureStep, result))
        return result;
    return UploadStep();
}

AutoPilotResult CSendMimeMailAP::UploadStep()
{
    Send("UPL TYPE:MIM PROT:BPL\r");
    return WaitLine(&CSendMimeMailAP::EchoStep);
}

AutoPilotResult CSendMimeMailAP::EchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CSendMimeMailAP::NameStep);
}

AutoPilotResult CSendMimeMailAP::NameStep()
{
    const CString& path = m_partFiles[m_nPart];
    // Announced before the name goes out, because the transfer can begin as soon as the host has
    // the name.
    ExpectBPlus(1, path);
    Send(path + "\r");
    return WaitText(&CSendMimeMailAP::TransferStep);
}

AutoPilotResult CSendMimeMailAP::TransferStep()
{
    if (m_strText == kUploadEnd)
        return SubjectPromptStep();
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10216, "MAIL", CurrentMailId(), m_strReservation, m_strText);
        return WaitPromptChild(kMailPrompt, &CSendMimeMailAP::FailedStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CSendMimeMailAP::FailedStep()
{
    return AP_FAILED;
}

AutoPilotResult CSendMimeMailAP::SubjectPromptStep()
{
    return WaitPromptChild(kAnswerPrompt, &CSendMimeMailAP::SubjectStep);
}

AutoPilotResult CSendMimeMailAP::SubjectStep()
{
    CString subject = m_pEncoder->GetSubject();
    // m_nPart counts from 0, so the second of 3 parts gets "[2/3]"; a mail sent whole keeps its
    // plain subject.
    if (m_partFiles.GetSize() > 1) {
        CString number;
        number.Format("[%d/%d]", m_nPart + 1, int(m_partFiles.GetSize()));
        subject += number;
    }
    Send(subject + "\r");
    return WaitLine(&CSendMimeMailAP::SubjectEchoStep);
}

AutoPilotResult CSendMimeMailAP::SubjectEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CSendMimeMailAP::FirstAnswerStep);
}

AutoPilotResult CSendMimeMailAP::FirstAnswerStep()
{
    Send("1\r");
    return WaitLine(&CSendMimeMailAP::FirstEchoStep);
}

AutoPilotResult CSendMimeMailAP::FirstEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CSendMimeMailAP::SecondAnswerStep);
}

AutoPilotResult CSendMimeMailAP::SecondAnswerStep()
{
    Send("1\r");
    // Reset for each part, since SecondEchoStep lets two lines pass before the part is done.
    m_nEchoLines = 0;
    return WaitLine(&CSendMimeMailAP::SecondEchoStep);
}

AutoPilotResult CSendMimeMailAP::SecondEchoStep()
{
    if (++m_nEchoLines < 2)
        return WaitLine(&CSendMimeMailAP::SecondEchoStep);
    return PartDoneStep();
}

AutoPilotResult CSendMimeMailAP::PartDoneStep()
{
    // With 3 parts the index goes to 1 and 2 and uploads again; at 3 the mail prompt is awaited.
    // Between parts the next UPL goes out without waiting for that prompt.
    if (++m_nPart < m_partFiles.GetSize())
        return UploadStep();
    return WaitPromptChild(kMailPrompt, &CSendMimeMailAP::RecordStep);
}

AutoPilotResult CSendMimeMailAP::RecordStep()
{
    m_Capture.Marker("SM", m_strStamp + m_strReservation);
    CStringArray lines;
    CString error;
    // The uploads are over by now, so a failing Encode leaves the marker without text but the mail
    // still counts as sent.
    if (m_pEncoder->Encode(lines, TRUE, error))
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            m_Capture.Line(lines[i]);
    MarkMailSent();
    m_Capture.Close();
    AddDoneItem("MAIL", CurrentMailId());
    return AP_DONE;
}

/*
 * Reads the mail file whole, encodes it with its attachments and hands the result to a child
 * sender. A MIME mail goes straight to CSendMimeMailAP; otherwise the mail becomes lines, which
 * CSendMEXPAP counts before CountedStep picks typing or upload. The children work on pointers to
 * the encoder and the lines held here, so those members must live until SenderStep. That step
 * turns the child's outcome into this run's own.
 */
#include "mail/SendTextMailAP.h"

#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "mail/SendMEXPAP.h"
#include "mail/SendMimeMailAP.h"
#include "mail/SendTextMailInTextAP.h"

IMPLEMENT_DYNAMIC(CSendTextMailAP, CAutoPilot)

namespace {

// The whole file, as many bytes as its status reports; FALSE when it cannot be read.
BOOL ReadWholeFile(const CString& path, CString& text)
{
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return FALSE;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > ULONGLONG(INT_MAX))
            return FALSE;
        std::string bytes(size_t(length), '\0');
        // An empty file skips the read and succeeds with empty text; a read that returns fewer
        // bytes shortens the text to what came.
        const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), UINT(bytes.size()));
        text = CString(bytes.data(), int(read));
        file.Close();
        return TRUE;
    } catch (CException&) {
        return FALSE;
    }
}

} // namespace

CString CSendTextMailAP::EncodingOf(const CString& word)
{
    return word == "MIME" || word == "uuencode" ? word : CString();
}

CSendTextMailAP::CSendTextMailAP(const CString& path, const CString& attachmentSpec, const CString& reservation)
    : m_strPath(path), m_strReservation(reservation)
{
    CString word;
    ParseAttachmentSpec(attachmentSpec, word, m_nSplitSize, m_attachmentPaths);
    m_strEncoding = EncodingOf(word);
    // Without a known encoding the list stays empty, and the mail takes the uuencode path with its
    // text alone.
    if (!m_strEncoding.IsEmpty())
        for (INT_PTR i = 0; i < m_attachmentPaths.GetSize(); ++i)
            m_attachmentList.AddTail(m_attachmentPaths[i]);
}

AutoPilotResult CSendTextMailAP::Fail(const CString& detail)
{
    ErrorLog(IDS_10206, "MAIL", CurrentMailId(), m_strReservation, detail);
    return AP_FAILED;
}

AutoPilotResult CSendTextMailAP::FirstStep()
{
    if (!ReadWholeFile(m_strPath, m_strMailText))
        return Fail(m_strPath);
    CString error;
    if (m_strEncoding == "MIME") {
        m_pMime = std::make_unique<CMimeMailEncoder>(CurrentMailId(), m_nSplitSize != 0);
        if (!m_pMime->Prepare(m_strMailText, m_attachmentList, error))
            return Fail(m_strPath + " " + error);
        return RunChild(new CSendMimeMailAP(m_pMime.get(), m_strReservation, m_nSplitSize),
                        &CSendTextMailAP::SenderStep);
    }
    m_pUuencode = std::make_unique<CUuencodeMailEncoder>();
    if (!m_pUuencode->Prepare(m_strMailText, m_attachmentList, error) ||
        !m_pUuencode->Encode(m_linesToSend, FALSE, error))
        return Fail(m_strPath + " " + error);
    // The child's constructor already fills m_nCountedLines, so CountedStep has the count even
    // when no MEXP is needed.
    return RunChild(new CSendMEXPAP(kMailPrompt, m_linesToSend, &m_nCountedLines), &CSendTextMailAP::CountedStep);
}

AutoPilotResult CSendTextMailAP::CountedStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    const UINT limit = app ? app->SendTextMailInBPlus : 10;
    // The host's lines decide, not the array's: five lines of 100 bytes count 2 each, make 10, and
    // at the fallback limit of 10 are uploaded; a count of 9 would be typed.
    if (UINT(m_nCountedLines) < limit)
        return RunChild(new CSendTextMailInTextAP(&m_linesToSend, m_strReservation), &CSendTextMailAP::SenderStep);
    return RunChild(new CSendTextMailInBPlusAP(&m_linesToSend, m_strReservation), &CSendTextMailAP::SenderStep);
}

AutoPilotResult CSendTextMailAP::SenderStep()
{
    return m_bChildOK ? AP_DONE : AP_FAILED;
}

#pragma once
// Sends a mail written offline (a text beginning with its "TO:" and "SUB:" lines) as a reserved
// item says: the text with its attachments uuencoded behind it, typed at the host or, when it
// takes many lines, uploaded with B Plus. A MIME mail goes to the MIME sender.
#include "mail/MailAutoPilot.h"
#include "mail/MailEncoders.h"

#include <memory>

class CSendTextMailAP : public CMailAutoPilot<CSendTextMailAP> {
    DECLARE_DYNAMIC(CSendTextMailAP)
public:
    // The reservation's attachment field: the encoding ("MIME" or "uuencode", optionally "/" and the
    // split size), a blank and the quoted paths.
    CSendTextMailAP(const CString& path, const CString& attachmentSpec, const CString& reservation);
    AutoPilotResult FirstStep() override;

    // The encoding that the attachment field's first word names: "MIME", "uuencode" or empty.
    static CString EncodingOf(const CString& word);

protected:
    AutoPilotResult CountedStep();
    AutoPilotResult SenderStep();
    AutoPilotResult Fail(const CString& detail);

    CString m_strPath;
    CString m_strReservation;
    CStringArray m_attachmentPaths;
    CStringList m_attachmentList;
    CString m_strEncoding;
    CStringArray m_linesToSend;
    std::unique_ptr<CUuencodeMailEncoder> m_pUuencode;
    std::unique_ptr<CMimeMailEncoder> m_pMime;
    CString m_strMailText;
    int m_nCountedLines = 0;
    int m_nSplitSize = 0;
};

#pragma once
// What the senders of a mail keep of the host's confirmation in MAIL\<ID>.NE$: the "/)$SM(" record
// (the stamp, the reservation text and every line sent), written once, and an "/)$NPM(" record for
// each recipient's absence notice the host reports. The host wraps its answers into rows of 80
// bytes, so one received line may end one notice and start the next.
#include "mail/MailCapture.h"
#include "platform/base/Collections.h"

// The length of the notice row that ends line ("<ID>不在通知："), or 0 when line is no such answer.
int HandleAbsenceNotice(const CString& line);

class CSentMailCapture {
public:
    static constexpr int kRowBytes = 80;

    CSentMailCapture(const CStringArray* lines, const CString& reservation, const CString& stamp);

    CMailCapture& Capture() { return m_capture; }
    // The sent record, unless it is written already.
    void WriteSentRecord();
    // A complete line of the host's confirmation, endMarker being the text that ends it.
    void TakeLine(CString line, const char* endMarker);
    // Before the host's confirmation: nothing of it is captured yet.
    void Restart()
    {
        m_bSentWritten = 0;
        m_bCapturing = 0;
    }
    BOOL IsCapturing() const { return m_bCapturing; }

private:
    CMailCapture m_capture;
    const CStringArray* m_pLines;
    CString m_strReservation;
    CString m_strStamp;
    int m_bSentWritten = 0;
    int m_bCapturing = 0;
};

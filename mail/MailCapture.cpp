/*
 * Sends each write through Run, so a throwing write sets a flag.
 */
#include "mail/MailCapture.h"

#include "platform/base/Exceptions.h"

void CMailCapture::Marker(const CString& keyword, const CString& stamp)
{
    Run([&](COutputFile& file) {
        file.WriteMarkerLine(CString(kCaptureMarker) + keyword + "(" + stamp + "\n");
        return TRUE;
    });
}

void CMailCapture::Line(const CString& text)
{
    Run([&](COutputFile& file) {
        file.WriteString(text + "\n");
        return TRUE;
    });
}

// The flag is never cleared, so after one lost write each later call answers FALSE, even if the
// file works again.
BOOL CMailCapture::Flush()
{
    if (m_bFailed)
        return FALSE;
    if (!m_file.Flush())
        m_bFailed = TRUE;
    return !m_bFailed;
}

void CMailCapture::Close()
{
    try {
        m_file.Close();
    } catch (CException&) {
        m_bFailed = TRUE;
    }
}

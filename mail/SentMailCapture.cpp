/*
 * Sorts the host's confirmation lines into the sent record and the absence-notice records of one
 * capture. HandleAbsenceNotice measures a notice at the end of a line; TakeLine uses that length
 * to open a record, then adds lines to it until the end marker. m_bCapturing carries this state
 * from one line to the next.
 */
#include "mail/SentMailCapture.h"

#include "core/TextUtils.h"

#include <cstring>

namespace {

const char kNoticeEnd[] = "不在通知：";

bool IsIdByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-' ||
           c == '_';
}

} // namespace

int HandleAbsenceNotice(const CString& line)
{
    const int endBytes = int(std::strlen(kNoticeEnd));
    const int length = line.GetLength();
    if (!EndsWith(line, kNoticeEnd))
        return 0;
    // The last, partly filled row is the notice: a 98-byte line gives 98 % 80 = 18, so its last 18
    // bytes are taken. A remainder of 0 counts as no notice.
    const int row = length % CSentMailCapture::kRowBytes;
    if (row == 0 || row < endBytes)
        return 0;
    const char* text = line.GetString();
    for (int i = length - row; i < length - endBytes; ++i)
        if (!IsIdByte(static_cast<unsigned char>(text[i])))
            return 0;
    return row;
}

CSentMailCapture::CSentMailCapture(const CStringArray* lines, const CString& reservation, const CString& stamp)
    : m_pLines(lines), m_strReservation(reservation), m_strStamp(stamp)
{
}

void CSentMailCapture::WriteSentRecord()
{
    if (m_bSentWritten)
        return;
    m_capture.Marker("SM", m_strStamp + m_strReservation);
    for (INT_PTR i = 0; m_pLines && i < m_pLines->GetSize(); ++i)
        m_capture.Line(m_pLines->GetAt(i));
    m_bSentWritten = 1;
}

void CSentMailCapture::TakeLine(CString line, const char* endMarker)
{
    const int notice = HandleAbsenceNotice(line);
    if (notice > 0) {
        WriteSentRecord();
        // What precedes the notice belongs to the record still open, so it is written before the
        // new marker.
        if (m_bCapturing && line.GetLength() > kRowBytes) {
            m_capture.Line(line.Left(line.GetLength() - notice));
            line = line.Right(notice);
        }
        m_capture.Marker("NPM", m_strStamp);
        m_bCapturing = 1;
    }
    if (line == endMarker)
        m_bCapturing = 0;
    if (line.GetLength() > kRowBytes) {
        // An end marker alone on the last row closes the record: the full rows before it are kept,
        // the marker is not.
        const int whole = line.GetLength() / kRowBytes * kRowBytes;
        if (m_bCapturing && line.Mid(whole) == endMarker) {
            m_capture.Line(line.Left(whole));
            m_bCapturing = 0;
        }
    }
    if (m_bCapturing)
        m_capture.Line(line);
}

/*
 * Sends a text to the host line by line without running too far ahead of its echo. FirstStep opens
 * the source through BeginText, then SendStep takes a line from GetNextLine, sends it and waits;
 * SentStep counts the echo and tries the next line. When the lines run out, DrainStep waits until
 * m_nInFlight is back to 0 and Finish calls EndText. The derived classes differ only in where the
 * lines come from: a file, a memory block or a string array.
 */
#include "autopilot/TextUpAP.h"

#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "store/OutputFile.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CFlyingTextUpAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CTextFileUpAP, CFlyingTextUpAP)
IMPLEMENT_DYNAMIC(CTextUpAP, CTextFileUpAP)
IMPLEMENT_DYNAMIC(CMemoryUpAP, CFlyingTextUpAP)
IMPLEMENT_DYNAMIC(CStringArrayUpAP, CFlyingTextUpAP)

namespace {

// One trailing CR LF, or else one LF or CR.
void RemoveLineEnd(CString& line)
{
    int length = line.GetLength();
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n')
        length -= 2;
    else if (length >= 1 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        length -= 1;
    if (length != line.GetLength())
        line = line.Left(length);
}

} // namespace

// ---- CFlyingTextUpAP ----

CFlyingTextUpAP::CFlyingTextUpAP(BOOL stopAtEnd, COutputFile* echo, CStringList* list, CString* text)
    : m_pEcho(echo), m_pList(list), m_bStopAtEnd(stopAtEnd), m_pText(text)
{
    const CQuilvexApp* app = GetQuilvexApp();
    // Read once, so a later change of the setting does not affect an upload under way. A window of
    // 0 sends one line at a time.
    m_nWindow = app ? int(app->FlyingTextUp) : 0;
}

AutoPilotResult CFlyingTextUpAP::FirstStep()
{
    if (!BeginText())
        return AP_FAILED;
    return SendStep();
}

// A line goes out when no more than the window wait for their echo; every event after a line went
// out gives the next one its chance, so a window of n lets n + 1 lines be on their way.
AutoPilotResult CFlyingTextUpAP::SendStep()
{
    if (m_nInFlight > m_nWindow) {
        m_nWaitMode = WAIT_TEXT;
        SetStep(&CFlyingTextUpAP::SentStep);
        return AP_RUNNING;
    }
    CString line;
    BOOL ended = TRUE;
    // Lines that would end the host's input are skipped, not sent, and the lines behind them still
    // go out.
    do {
        if (!GetNextLine(line, ended))
            return DrainStep();
    } while (m_bStopAtEnd && IsHostEndOfTextLine(line));
    if (!ended) {
        // The last text of a block that stops without a line end.
        Send(line);
        Copy(line);
        return DrainStep();
    }
    Send(line + "\r");
    ++m_nInFlight;
    Copy(line + "\n");
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CFlyingTextUpAP::SentStep);
    return AP_RUNNING;
}

AutoPilotResult CFlyingTextUpAP::SentStep()
{
    // Counted first, so that the echo just received can make room for the next line at once.
    CountEcho();
    return SendStep();
}

AutoPilotResult CFlyingTextUpAP::DrainStep()
{
    if (m_nInFlight == 0)
        return Finish();
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CFlyingTextUpAP::DrainEchoStep);
    return AP_RUNNING;
}

AutoPilotResult CFlyingTextUpAP::DrainEchoStep()
{
    CountEcho();
    return DrainStep();
}

AutoPilotResult CFlyingTextUpAP::Finish()
{
    return EndText() ? AP_DONE : AP_FAILED;
}

// Any complete line from the host counts, without comparison to what was sent. The test for a
// positive count keeps extra host lines from driving it negative, which would let more lines out
// than the window allows.
void CFlyingTextUpAP::CountEcho()
{
    if (m_bLineComplete && m_nInFlight > 0)
        --m_nInFlight;
}

void CFlyingTextUpAP::Copy(const CString& text)
{
    if (m_pEcho)
        m_pEcho->WriteString(text);
    if (m_pList)
        m_pList->AddTail(text);
    if (m_pText)
        *m_pText += text;
}

// ---- CTextFileUpAP ----

CTextFileUpAP::CTextFileUpAP(CTextFile* file, BOOL stopAtEnd, COutputFile* echo, CStringList* list,
                             CString* text)
    : CFlyingTextUpAP(stopAtEnd, echo, list, text), m_pFile(file)
{
}

BOOL CTextFileUpAP::BeginText()
{
    return TRUE;
}

BOOL CTextFileUpAP::GetNextLine(CString& line, BOOL& ended)
{
    if (!m_pFile || !m_pFile->ReadLine(line, kMaxLine))
        return FALSE;
    RemoveLineEnd(line);
    // Set even for a last line without a line end, so every line of a file goes out with CR.
    ended = TRUE;
    return TRUE;
}

BOOL CTextFileUpAP::EndText()
{
    return TRUE;
}

// ---- CTextUpAP ----

CTextUpAP::CTextUpAP(const CString& path, BOOL stopAtEnd, COutputFile* echo, CStringList* list, CString* text)
    : CTextFileUpAP(nullptr, stopAtEnd, echo, list, text), m_strPath(path)
{
}

BOOL CTextUpAP::BeginText()
{
    if (!m_file.Open(m_strPath, CFile::modeRead | CFile::typeText))
        return FALSE;
    // The inherited GetNextLine reads through this pointer, which stays null until the file is
    // open.
    m_pFile = &m_file;
    return TRUE;
}

BOOL CTextUpAP::EndText()
{
    m_pFile = nullptr;
    m_file.Close();
    return TRUE;
}

// ---- CMemoryUpAP ----

CMemoryUpAP::CMemoryUpAP(HGLOBAL text) : CFlyingTextUpAP(FALSE, nullptr, nullptr, nullptr), m_hText(text)
{
    if (!m_hText)
        return;
    // This m_pText is the class's own and hides the base's CString pointer of the same name, which
    // is null here and is the one Copy tests. The block stays locked until the destructor, as the
    // lines are read straight from it.
    m_pText = static_cast<const char*>(GlobalLock(m_hText));
    if (m_pText) {
        // Never beyond the block, even when its text lacks the NUL.
        const void* end = std::memchr(m_pText, 0, GlobalSize(m_hText));
        m_nLength = end ? size_t(static_cast<const char*>(end) - m_pText) : GlobalSize(m_hText);
    }
}

CMemoryUpAP::~CMemoryUpAP()
{
    if (!m_hText)
        return;
    if (m_pText)
        GlobalUnlock(m_hText);
    GlobalFree(m_hText);
}

BOOL CMemoryUpAP::BeginText()
{
    return m_pText != nullptr;
}

BOOL CMemoryUpAP::GetNextLine(CString& line, BOOL& ended)
{
    if (m_nPosition >= m_nLength)
        return FALSE;
    const char* start = m_pText + m_nPosition;
    const size_t rest = m_nLength - m_nPosition;
    // One byte past the piece tells a line of exactly kMaxPiece bytes from a longer one.
    const size_t scan = rest < kMaxPiece + 1 ? rest : kMaxPiece + 1;
    size_t count = 0;
    while (count < scan && start[count] != '\r' && start[count] != '\n')
        ++count;
    if (count < scan) {
        line = CString(start, int(count));
        size_t skip = 1;
        // CR LF is one line end. The LF is checked against rest, not scan: after a line of exactly
        // 30000 bytes the CR is the last byte scanned and the LF lies just beyond.
        if (start[count] == '\r' && count + 1 < rest && start[count + 1] == '\n')
            skip = 2;
        m_nPosition += count + skip;
        ended = TRUE;
        return TRUE;
    }
    // No line end was found and the rest fits in one piece, so this is the unterminated end of the
    // text. A text that ends with a line end never gets here and yields no extra empty line.
    if (rest <= kMaxPiece) {
        line = CString(start, int(rest));
        m_nPosition = m_nLength;
        ended = FALSE;
        return TRUE;
    }
    // A piece of a longer line ends on a whole character: a CP932 pair is never split.
    count = EndsInLeadByte(start, int(kMaxPiece)) ? kMaxPiece - 1 : kMaxPiece;
    line = CString(start, int(count));
    m_nPosition += count;
    ended = TRUE;
    return TRUE;
}

BOOL CMemoryUpAP::EndText()
{
    return TRUE;
}

// ---- CStringArrayUpAP ----

CStringArrayUpAP::CStringArrayUpAP(const CStringArray* lines, BOOL stopAtEnd, COutputFile* echo)
    : CFlyingTextUpAP(stopAtEnd, echo, nullptr, nullptr), m_pLines(lines)
{
}

BOOL CStringArrayUpAP::BeginText()
{
    return TRUE;
}

BOOL CStringArrayUpAP::GetNextLine(CString& line, BOOL& ended)
{
    if (!m_pLines || m_nNext >= m_pLines->GetSize())
        return FALSE;
    line = m_pLines->GetAt(m_nNext++);
    // Works on the copy in line; the caller's array is not changed.
    RemoveLineEnd(line);
    ended = TRUE;
    return TRUE;
}

BOOL CStringArrayUpAP::EndText()
{
    return TRUE;
}

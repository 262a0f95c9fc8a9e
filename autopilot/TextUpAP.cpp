#include "autopilot/TextUpAP.h"

#include "app/QuilvexApp.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CFlyingTextUpAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CTextUpAP, CFlyingTextUpAP)
IMPLEMENT_DYNAMIC(CMemoryUpAP, CFlyingTextUpAP)

// Each complete line from the host is taken as the echo of one line sent.
AutoPilotResult CFlyingTextUpAP::Step()
{
    if (!m_bOpened) {
        if (!OpenText())
            return AP_FAILED;
        m_bOpened = TRUE;
    } else if (m_bLineComplete && m_nLinesAhead > 0) {
        --m_nLinesAhead;
    }
    const int limit = int(GetQuilvexApp()->FlyingTextUp) > 0 ? int(GetQuilvexApp()->FlyingTextUp) : 1;
    CString line;
    while (!m_bAllSent && m_nLinesAhead < limit) {
        if (!ReadNextLine(line)) {
            m_bAllSent = TRUE;
            break;
        }
        Send(line + "\r");
        ++m_nLinesAhead;
    }
    return m_bAllSent && m_nLinesAhead == 0 ? AP_DONE : AP_RUNNING;
}

CTextUpAP::CTextUpAP(const char* path, int option1, int option2, int option3, int option4)
    : m_strPath(path), m_nOptions{option1, option2, option3, option4}
{
}

BOOL CTextUpAP::OpenText()
{
    return m_file.Open(m_strPath, CFile::modeRead | CFile::typeText);
}

BOOL CTextUpAP::ReadNextLine(CString& line)
{
    return m_file.ReadString(line);
}

CMemoryUpAP::CMemoryUpAP(HGLOBAL text) : m_hText(text)
{
    if (!m_hText)
        return;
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

BOOL CMemoryUpAP::OpenText()
{
    return m_pText != nullptr;
}

// Lines end in CR LF or LF alone; a text ending in a line end has no empty line after it.
BOOL CMemoryUpAP::ReadNextLine(CString& line)
{
    if (m_nPosition >= m_nLength)
        return FALSE;
    const char* start = m_pText + m_nPosition;
    const void* lf = std::memchr(start, '\n', m_nLength - m_nPosition);
    size_t count = lf ? size_t(static_cast<const char*>(lf) - start) : m_nLength - m_nPosition;
    m_nPosition += lf ? count + 1 : count;
    if (count > 0 && start[count - 1] == '\r')
        --count;
    line = CString(start, int(count));
    return TRUE;
}

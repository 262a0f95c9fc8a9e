/*
 * Decides in the constructor whether a mail is long enough for MEXP and sends the command once the
 * autopilot calls FirstStep. Store writes the count through the caller's pointer at once, so the
 * caller has it even when nothing is sent. The flag SentStep sets in the application object makes
 * later runs finish without sending.
 */
#include "mail/SendMEXPAP.h"

#include "app/QuilvexApp.h"
#include "core/ShareFile.h"

#include <climits>

IMPLEMENT_DYNAMIC(CSendMEXPAP, CAutoPilot)

namespace {

constexpr int kMaxReadLine = 32000;

} // namespace

CSendMEXPAP::CSendMEXPAP(const char* prompt, CTextFile& file, int* count)
    : m_strPrompt(prompt), m_pCount(count ? count : &m_nOwnCount)
{
    long long total = 0;
    CString line;
    while (file.ReadLine(line, kMaxReadLine))
        total += CountedLines(line.GetLength());
    // CSendSysopMailAP types the mail from this same open file next.
    file.SeekToBegin();
    Store(total);
}

CSendMEXPAP::CSendMEXPAP(const char* prompt, const CStringArray& lines, int* count)
    : m_strPrompt(prompt), m_pCount(count ? count : &m_nOwnCount)
{
    long long total = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        total += CountedLines(lines[i].GetLength());
    Store(total);
}

void CSendMEXPAP::Store(long long total)
{
    *m_pCount = total > INT_MAX ? INT_MAX : int(total);
    // Judged on the full total, not on the count cut to INT_MAX: 299 needs no MEXP, 300 does.
    m_bNeeded = total >= kLongMailLines ? 1 : 0;
}

AutoPilotResult CSendMEXPAP::FirstStep()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!m_bNeeded || !app || app->m_bMexpSent)
        return AP_DONE;
    Send("MEXP\r");
    return WaitLine(&CSendMEXPAP::EchoStep);
}

AutoPilotResult CSendMEXPAP::EchoStep()
{
    return RunChild(new CWaitPromptAP(m_strPrompt), &CSendMEXPAP::SentStep);
}

AutoPilotResult CSendMEXPAP::SentStep()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_bMexpSent = TRUE;
    return AP_DONE;
}

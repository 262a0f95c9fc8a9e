/*
 * Checks a message file locally, then drives the host's posting dialogue as a chain of steps:
 * AnswerStep reads the reply to "COM", a CTextUpAP child sends the file, and UploadedStep ends the
 * text. The refused and the posted path both end in PromptStep, which waits for the room prompt.
 * m_nPosted carries the outcome there: it is 0 until PostedStep sets it, and a late limit notice
 * puts it back to 0.
 */
#include "areas/MesSayAP.h"

#include "autopilot/ErrorLog.h"
#include "autopilot/TextUpAP.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CMesSayAP, CAutoPilot)

namespace {

constexpr int kMaxLine = 32000;
const char* const kRefusals[] = {"◆", "－登録個数が最大のため登録出来ません－",
                                 "－発言数が制限を越えました－"};
const char kLimitReached[] = "－発言数が制限を越えました－";

} // namespace

CMesSayAP::CMesSayAP(const CString& forum, const CString& room, const CString& messageFilePath)
    : m_strForum(forum), m_strRoom(room), m_strPath(messageFilePath)
{
}

// The first "SUB:" and the first "RE:" line answer the host's prompts and lines that would end the
// host's input are never sent: a body is any other line.
BOOL CMesSayAP::HasBody() const
{
    CTextFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::typeText))
        return FALSE;
    BOOL subjectSeen = FALSE;
    BOOL replySeen = FALSE;
    CString line;
    while (file.ReadLine(line, kMaxLine)) {
        if (!subjectSeen && BeginsWith(line, "SUB:")) {
            subjectSeen = TRUE;
            continue;
        }
        if (!replySeen && BeginsWith(line, "RE:")) {
            replySeen = TRUE;
            continue;
        }
        if (!IsHostEndOfTextLine(line))
            return TRUE;
    }
    return FALSE;
}

AutoPilotResult CMesSayAP::FirstStep()
{
    // Tested before anything is sent, so a file that cannot be opened or has only header lines
    // never starts the dialogue on the host.
    if (!HasBody()) {
        ErrorLog(IDS_10439, m_strForum, m_strRoom, m_strPath);
        return AP_FAILED;
    }
    Send("COM\r");
    return SkipLine(&CMesSayAP::AnswerStep);
}

AutoPilotResult CMesSayAP::AnswerStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    for (const char* refusal : kRefusals) {
        if (BeginsWith(m_strText, refusal)) {
            ErrorLog(IDS_10237, m_strForum, m_strRoom, m_strText);
            // m_nPosted is still 0 here, so the room prompt will end the run with AP_FAILED.
            return WaitText(&CMesSayAP::PromptStep);
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    return RunChild(new CTextUpAP(m_strPath, TRUE, nullptr, nullptr, nullptr), &CMesSayAP::UploadedStep);
}

// The text went out as far as it could; the host's answer to "/POST" decides.
AutoPilotResult CMesSayAP::UploadedStep()
{
    Send("/POST\r");
    return WaitLine(&CMesSayAP::PostedStep);
}

AutoPilotResult CMesSayAP::PostedStep()
{
    m_nPosted = 1;
    return WaitText(&CMesSayAP::PromptStep);
}

AutoPilotResult CMesSayAP::PromptStep()
{
    // A limit notice after "/POST" undoes the mark PostedStep has set; the run still waits for the
    // prompt and then fails.
    if (m_bLineComplete && BeginsWith(m_strText, kLimitReached)) {
        ErrorLog(IDS_10237, m_strForum, m_strRoom, m_strText);
        m_nPosted = 0;
        return AP_RUNNING;
    }
    if (MatchWildcard(m_strPromptPattern, m_strText))
        return m_nPosted ? AP_DONE : AP_FAILED;
    return AP_RUNNING;
}

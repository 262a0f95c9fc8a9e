/*
 * Enters a forum with "GO" and leaves the session at "FORUM>" with paging and menus dealt with.
 * DecideStep sorts out refusals, then HeaderStep reads line by line, saves the header text and
 * branches to joining, paging, the forum menu or a split forum. The joining and paging branches
 * come back to HeaderStep; the menu branch and a direct "FORUM>" lead through SettingsStep to
 * HandleStep. m_pHandle points at the ID's stored handle, so a write through it changes the stored
 * value.
 */
#include "areas/EnterForumAP.h"

#include "app/QuilvexApp.h"
#include "areas/AreaSession.h"
#include "areas/GetHandleAP.h"
#include "areas/SeekChildForumAP.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CEnterForumAP, CAutoPilot)

namespace {

const char kForumPrompt[] = "FORUM>";
const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
const char kJoinMenu[] = "1:フォーラム概要";
const char kPaging[] = "続き (";
const char kConfirm[] = "確認　";
constexpr int kGluedPagingAt = 80;
constexpr int kGluedPagingMinLength = 87;

} // namespace

CEnterForumAP::CEnterForumAP(const CString& forum, int* joined)
    : m_strForum(forum), m_pJoined(joined ? joined : &m_nOwnJoined)
{
    *m_pJoined = 0;
    // A forum missing from the list can still be entered; it only has no record in which a handle
    // could be kept.
    if (const CQuilvexApp* app = GetQuilvexApp(); app && app->m_pForumList)
        m_pForumData = app->m_pForumList->Find(forum);
    m_pHandle = FindCurrentHandleSlot(m_pForumData);
}

AutoPilotResult CEnterForumAP::FirstStep()
{
    // Remembered because a refused "GO" may return to the prompt it was sent from, which
    // RefusedStep has to recognise.
    m_strStartPrompt = m_strText;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_nHostPauseState = IsCurrentIdWalkOptimized() ? 0 : 2;
    Send("GO " + m_strForum + "\r");
    return SkipLine(&CEnterForumAP::DecideStep);
}

AutoPilotResult CEnterForumAP::DecideStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // kForumRefusals ends with a null pointer. The file is opened further down, so a refused entry
    // does not touch HEADER.DAT.
    for (const char* const* notice = kForumRefusals; *notice; ++notice) {
        if (BeginsWith(m_strText, *notice)) {
            ErrorLog(IDS_10229, m_strForum, nullptr, m_strText);
            return WaitText(&CEnterForumAP::RefusedStep);
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    CString name, message;
    // A name that cannot be a folder gets no header file; the entry goes on.
    if (MakeAreaFileName(m_strForum, "HEADER.DAT", name, message))
        m_HeaderFile.Open(name, FALSE);
    m_bPromptSeen = FALSE;
    // This line was already taken from the host, so it is saved here; HeaderStep sees only what
    // follows.
    WriteHeader(m_strText);
    return WaitText(&CEnterForumAP::HeaderStep);
}

AutoPilotResult CEnterForumAP::RefusedStep()
{
    // Either prompt shows that the refusal is over; until then the rest of its text is passed by.
    if (m_strText == kMenuPrompt || m_strText == m_strStartPrompt)
        return AP_FAILED;
    return AP_RUNNING;
}

void CEnterForumAP::WriteHeader(const CString& line)
{
    if (m_HeaderFile.IsOpen())
        m_HeaderFile.WriteString(line + "\n");
}

AutoPilotResult CEnterForumAP::HeaderStep()
{
    if (m_strText == kForumPrompt)
        return SettingsStep();
    if (m_strText == kMenuPrompt) {
        // A lone "＞" may be followed by more text, so it counts as a split forum's menu only after
        // standing longer than kSplitPromptMs. Any other text starts the measurement anew.
        if (!m_bPromptSeen) {
            m_bPromptSeen = TRUE;
            m_dwPromptTick = GetTickCount();
        } else if (GetTickCount() - m_dwPromptTick > kSplitPromptMs) {
            return SplitStep();
        }
        return AP_RUNNING;
    }
    m_bPromptSeen = FALSE;
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, kJoinMenu))
        return JoinStep();
    if (IsForumMenuLine(m_strText))
        return WaitPrompt(kMenuPrompt, &CEnterForumAP::MenuStep);
    if (BeginsWith(m_strText, kPaging))
        return WaitPrompt(kMenuPrompt, &CEnterForumAP::PageOffStep);
    // The paging notice can follow an 80-byte line without a break: the first 80 bytes are saved
    // as header text and the notice is dropped. The length is tested first because memcmp reads at
    // offset 80.
    if (m_strText.GetLength() >= kGluedPagingMinLength &&
        std::memcmp(m_strText.GetString() + kGluedPagingAt, kPaging, std::strlen(kPaging)) == 0) {
        WriteHeader(m_strText.Left(kGluedPagingAt));
        return WaitPrompt(kMenuPrompt, &CEnterForumAP::PageOffStep);
    }
    WriteHeader(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CEnterForumAP::PageOffStep()
{
    Send("SET PAGE OFF\r");
    return SkipLine(&CEnterForumAP::PageOnStep);
}

AutoPilotResult CEnterForumAP::PageOnStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    // An empty line continues the interrupted text, which HeaderStep goes on reading where it left
    // off.
    Send("\r");
    return WaitText(&CEnterForumAP::HeaderStep);
}

AutoPilotResult CEnterForumAP::MenuStep()
{
    // A forum that shows its menu does not stop at "FORUM>" by itself; with the menu off it does.
    Send("SET MENU OFF\r");
    return SkipLine(&CEnterForumAP::MenuDoneStep);
}

AutoPilotResult CEnterForumAP::MenuDoneStep()
{
    if (m_strText != kForumPrompt)
        return AP_RUNNING;
    return SettingsStep();
}

// The caller's flag is set as soon as the join menu appears, before the host has accepted
// anything.
AutoPilotResult CEnterForumAP::JoinStep()
{
    *m_pJoined = 1;
    return WaitPrompt(kMenuPrompt, &CEnterForumAP::JoinHandleStep);
}

AutoPilotResult CEnterForumAP::JoinHandleStep()
{
    Send("3\r");
    // A copy is sent because JoinAgreeStep may overwrite the stored handle; without one an empty
    // line goes out.
    m_strJoinHandle = m_pHandle ? *m_pHandle : CString();
    return SkipLine(&CEnterForumAP::JoinConfirmStep);
}

AutoPilotResult CEnterForumAP::JoinConfirmStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send(m_strJoinHandle + "\r");
    // The echo first; the line after it is the host's confirmation.
    return SkipLine(&CEnterForumAP::JoinAgreeStep);
}

AutoPilotResult CEnterForumAP::JoinAgreeStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    const int start = int(std::strlen(kConfirm));
    // What the host confirms replaces the stored handle, cut to kHandleBytes and without trailing
    // blanks. Any other line leaves the handle alone.
    if (BeginsWith(m_strText, kConfirm) && m_pHandle) {
        const CString rest = m_strText.Mid(start);
        int length = rest.GetLength() < kHandleBytes ? rest.GetLength() : kHandleBytes;
        // Never half a character: a lead byte at the cut goes with its trail byte.
        if (EndsInLeadByte(rest.GetString(), length))
            --length;
        *m_pHandle = TrimRightBlanks(rest.Left(length));
    }
    return WaitPrompt(kAnswerPrompt, &CEnterForumAP::JoinLastStep);
}

AutoPilotResult CEnterForumAP::JoinLastStep()
{
    // Confirms the handle; the second "1" joins. Both go whatever the host confirmed.
    Send("1\r");
    return SkipLine(&CEnterForumAP::JoinFinalStep);
}

AutoPilotResult CEnterForumAP::JoinFinalStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    // HeaderStep takes over again, so text after joining goes into the header file too and
    // "FORUM>" ends the entry as usual.
    return SkipLine(&CEnterForumAP::HeaderStep);
}

AutoPilotResult CEnterForumAP::SettingsStep()
{
    CQuilvexApp* app = GetQuilvexApp();
    // The flag lives in the application, not in this object, so later entries skip the command
    // while it is set.
    if (app && !app->m_bSendOffSent) {
        app->m_bSendOffSent = TRUE;
        Send("SEND OFF\r");
        return SkipLine(&CEnterForumAP::ForumPageOffStep);
    }
    // Nothing was sent, so there is no echo to skip; the prompt already shown is the one the next
    // step looks for.
    return WaitNowStep(&CEnterForumAP::ForumPageOffStep);
}

AutoPilotResult CEnterForumAP::ForumPageOffStep()
{
    // For an ID with the optimized walk "SET PAGE OFF" is left out and only the prompt is awaited.
    if (IsCurrentIdWalkOptimized())
        return WaitPrompt(kForumPrompt, &CEnterForumAP::HandleStep);
    return WaitPrompt(kForumPrompt, &CEnterForumAP::ForumPromptStep);
}

AutoPilotResult CEnterForumAP::ForumPromptStep()
{
    Send("SET PAGE OFF\r");
    return SkipLine(&CEnterForumAP::HandleWaitStep);
}

AutoPilotResult CEnterForumAP::HandleWaitStep()
{
    return WaitPrompt(kForumPrompt, &CEnterForumAP::HandleStep);
}

AutoPilotResult CEnterForumAP::HandleStep()
{
    // The host is asked only when the forum has a record and its handle is empty; a handle taken
    // over while joining saves this.
    if (m_pForumData && m_pHandle && m_pHandle->IsEmpty())
        return RunChild(new CGetHandleAP(m_strForum), &CEnterForumAP::HandleDoneStep);
    return AP_DONE;
}

AutoPilotResult CEnterForumAP::HandleDoneStep()
{
    // The handle is a convenience: the entry stands at "FORUM>" either way.
    return AP_DONE;
}

AutoPilotResult CEnterForumAP::SplitStep()
{
    // The walk reads the menu back from the file.
    m_HeaderFile.Close();
    return RunChild(new CSeekChildForumAP(m_strForum, &m_strSubForums), &CEnterForumAP::SplitDoneStep);
}

AutoPilotResult CEnterForumAP::SplitDoneStep()
{
    // Both outcomes end in AP_FAILED because the session never reached this forum's own "FORUM>".
    // Success differs in that the subforums are logged and the forum is added to m_SplitForumList.
    if (!m_bChildOK) {
        ErrorLog(IDS_10396, m_strForum, "");
        return AP_FAILED;
    }
    ErrorLog(IDS_10394, m_strForum, "", m_strSubForums);
    ErrorLog(IDS_10395, m_strForum, "");
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_SplitForumList.AddTail(m_strForum);
    return AP_FAILED;
}

/*
 * Steps through the group forum's option menu to answer the host's handle question, then leaves
 * and reads the room list that follows. The constructor looks up the record and the current ID's
 * handle string, and FirstStep gives up without sending anything if that string is missing. Steps
 * that wait for a prompt return AP_RUNNING until it arrives.
 */
#include "areas/KiosaChangeHandleAP.h"

#include "app/QuilvexApp.h"
#include "areas/AreaSession.h"
#include "areas/KiosaRoomLine.h"
#include "core/TextUtils.h"
#include "store/KiosaList.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CKiosaChangeHandleAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
const char kCurrent[] = "現在：";
const char kConfirm[] = "確認";
// After "E" the echo and the list header pass; the third line is room 1's.
constexpr int kRoomLineAfterExit = 3;

} // namespace

CKiosaChangeHandleAP::CKiosaChangeHandleAP(const CString& name, const CString& newHandle, LONG* unreadCount)
    : m_strName(name), m_strNewHandle(newHandle), m_pUnread(unreadCount)
{
    const CQuilvexApp* app = GetQuilvexApp();
    m_pKiosa = app && app->m_pKiosaList ? app->m_pKiosaList->FindByName(name) : nullptr;
    m_pHandle = FindCurrentHandleSlot(m_pKiosa);
}

AutoPilotResult CKiosaChangeHandleAP::FirstStep()
{
    if (!m_pHandle)
        return AP_FAILED;
    // OPT is sent from the menu prompt, so a session inside a room leaves it first. Otherwise the
    // next step is called directly, because the text it must test may already be there.
    if (IsKiosaRoomPrompt(m_strText)) {
        Send("E\r");
        return SkipLine(&CKiosaChangeHandleAP::LeftRoomStep);
    }
    return LeftRoomStep();
}

AutoPilotResult CKiosaChangeHandleAP::LeftRoomStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("OPT\r");
    return SkipLine(&CKiosaChangeHandleAP::OptionMenuStep);
}

AutoPilotResult CKiosaChangeHandleAP::OptionMenuStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("1\r");
    // The echo passes; the line after it is the handle's.
    return SkipLine(&CKiosaChangeHandleAP::CurrentLineStep);
}

AutoPilotResult CKiosaChangeHandleAP::CurrentLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // The record's handle is written here only when reading; with a new handle this line passes
    // unused.
    if (m_strNewHandle.IsEmpty() && BeginsWith(m_strText, kCurrent))
        *m_pHandle = TrimRightBlanks(m_strText.Mid(int(std::strlen(kCurrent))));
    return WaitText(&CKiosaChangeHandleAP::HandleQuestionStep);
}

AutoPilotResult CKiosaChangeHandleAP::HandleQuestionStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send(m_strNewHandle + "\r");
    return SkipLine(&CKiosaChangeHandleAP::ConfirmLineStep);
}

AutoPilotResult CKiosaChangeHandleAP::ConfirmLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // The confirmation is optional: if this line does not begin with it, no answer is sent and the
    // wait for the menu starts at once.
    if (BeginsWith(m_strText, kConfirm))
        return WaitText(&CKiosaChangeHandleAP::ConfirmStep);
    return WaitText(&CKiosaChangeHandleAP::TopMenuStep);
}

AutoPilotResult CKiosaChangeHandleAP::ConfirmStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    return SkipLine(&CKiosaChangeHandleAP::TopMenuStep);
}

AutoPilotResult CKiosaChangeHandleAP::TopMenuStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("E\r");
    m_nLinesAfterExit = 0;
    return WaitLine(&CKiosaChangeHandleAP::ListLineStep);
}

AutoPilotResult CKiosaChangeHandleAP::ListLineStep()
{
    // Counts 1 and 2 pass by; at 3 the current line is handed on. TopMenuStep resets the counter
    // before the first line.
    if (++m_nLinesAfterExit < kRoomLineAfterExit)
        return AP_RUNNING;
    UpdateKiosaEntry(m_strName, m_strText, m_pUnread);
    return WaitText(&CKiosaChangeHandleAP::DoneStep);
}

AutoPilotResult CKiosaChangeHandleAP::DoneStep()
{
    return m_strText == kMenuPrompt ? AP_DONE : AP_RUNNING;
}

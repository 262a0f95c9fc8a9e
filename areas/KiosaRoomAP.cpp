/*
 * Moves the session from a group forum's top into its room, and fits the general forum autopilots
 * to that room. CEnterKiosaRoomAP sends the menu choice and waits, unless the room prompt already
 * stands. The other classes give their base the area "KIOSA" and their own prompt pattern, and
 * inherit the rest.
 */
#include "areas/KiosaRoomAP.h"

#include "app/QuilvexApp.h"
#include "areas/EnterKiosaAP.h"
#include "autopilot/ErrorLog.h"
#include "res/resource.h"

// Names CAutoPilot as the parent, passing over the CAreaAutoPilot template that the class derives
// from.
IMPLEMENT_DYNAMIC(CEnterKiosaRoomAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CKiosaMReadAP, CForumMReadAP)
IMPLEMENT_DYNAMIC(CKiosaRTNAP, CForumRTNAP)
IMPLEMENT_DYNAMIC(CKiosaReadAP, CForumReadAP)
IMPLEMENT_DYNAMIC(CKiosaSayAP, CMesSayAP)
IMPLEMENT_DYNAMIC(CKiosaRCAP, CForumRCAP)

AutoPilotResult CEnterKiosaRoomAP::FirstStep()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_nHostPauseState = 2;
    if (IsKiosaRoomPrompt(m_strText))
        return AP_DONE;
    Send("1\r");
    return SkipLine(&CEnterKiosaRoomAP::WaitRoomStep);
}

AutoPilotResult CEnterKiosaRoomAP::WaitRoomStep()
{
    if (IsCongestionAbort())
        return AP_ABORT;
    return IsKiosaRoomPrompt(m_strText) ? AP_DONE : AP_RUNNING;
}

CKiosaMReadAP::CKiosaMReadAP(const CString& name, const CString& option) : CForumMReadAP("KIOSA", name, option)
{
    // Assigned in the body, because an inherited member cannot be set in the initializer list.
    m_strPromptPattern = kKiosaRoomPattern;
}

CKiosaRTNAP::CKiosaRTNAP(const CString& name, const CString& command) : CForumRTNAP("KIOSA", name, command)
{
    m_strPromptPattern = kKiosaRoomPattern;
}

CKiosaReadAP::CKiosaReadAP(const CString& name, const CString& numbers, BOOL last)
    : CForumReadAP("KIOSA", name, numbers, last)
{
    m_strPromptPattern = kKiosaRoomPattern;
}

CKiosaSayAP::CKiosaSayAP(const CString& name, const CString& messageFilePath)
    : CMesSayAP("KIOSA", name, messageFilePath)
{
    m_strPromptPattern = kKiosaRoomPattern;
}

CKiosaRCAP::CKiosaRCAP(const CString& name, const CString& argument) : CForumRCAP("KIOSA", name, argument)
{
    m_strPromptPattern = kKiosaRoomPattern;
}

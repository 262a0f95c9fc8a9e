/*
 * Talks to the host to list the user's forums, and later visits the chosen ones one after another.
 * The first autopilot sends one command, passes over its echo and parses lines until the main
 * prompt. The second is a loop made of steps: m_posNext remembers the place in the list and
 * m_strForum the forum being read, and ForumDoneStep leads back to NextForumStep. Optional reads
 * are left out by calling the following step directly instead of starting a child.
 */
#include "autopilot/InitialWalkAP.h"

#include "app/QuilvexApp.h"
#include "areas/BBSReadSettingAP.h"
#include "areas/EnterBBSAP.h"
#include "areas/EnterForumAP.h"
#include "areas/GetHandleAP.h"
#include "areas/LibListAP.h"
#include "areas/MesListAP.h"
#include "core/InternalNotification.h"
#include "platform/base/CFile.h"
#include "store/AreaFolder.h"

IMPLEMENT_DYNAMIC(CInitialWalkAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CInitialWalk2AP, CAutoPilot)

namespace {

const char kMainPrompt[] = "＞";

BOOL IsFolderName(const CString& name)
{
    CString message;
    return CheckAreaName(name, message);
}

} // namespace

// ---- CInitialWalkAP ----

CInitialWalkAP::CInitialWalkAP(CStringList* forums) : m_pForums(forums) {}

// With the number 3 at the start and "FABC  12" from byte 52 on, the result is "FABC". A number of
// zeros alone, such as "000", gives an empty text, as does a line of 52 bytes or fewer.
CString CInitialWalkAP::ParseListLine(const CString& line)
{
    const int length = line.GetLength();
    int at = 0;
    while (at < length && line[at] == ' ')
        ++at;
    // The digits are looked at one by one and not converted, so a long number cannot overflow.
    BOOL aboveZero = FALSE;
    for (; at < length && line[at] >= '0' && line[at] <= '9'; ++at)
        aboveZero = aboveZero || line[at] != '0';
    if (!aboveZero || length <= kNameColumn)
        return CString();
    const CString rest = line.Mid(kNameColumn);
    const int blank = rest.Find(' ');
    return blank < 0 ? rest : rest.Left(blank);
}

AutoPilotResult CInitialWalkAP::FirstStep()
{
    if (m_pForums)
        m_pForums->RemoveAll();
    Send("MYFORUM\r");
    m_nWaitMode = WAIT_LINE;
    SetStep(&CInitialWalkAP::EchoStep);
    return AP_RUNNING;
}

AutoPilotResult CInitialWalkAP::EchoStep()
{
    // The line just received is the command's echo and is not parsed. From here the text is looked
    // at before its line ends, because the prompt is not followed by a line end.
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CInitialWalkAP::ListStep);
    return AP_RUNNING;
}

// No "＞" leaves the dialogue waiting until the access is ended by other means.
AutoPilotResult CInitialWalkAP::ListStep()
{
    if (m_strText == kMainPrompt)
        return AP_DONE;
    // A line still arriving is left alone; parsing it now could collect a shortened name.
    if (!m_bLineComplete)
        return AP_RUNNING;
    m_strName = ParseListLine(m_strText);
    // Lines that are not list entries arrive here as an empty name and go through the same
    // folder-name check.
    if (m_pForums && IsFolderName(m_strName))
        m_pForums->AddTail(m_strName);
    return AP_RUNNING;
}

// ---- CInitialWalk2AP ----

CInitialWalk2AP::CInitialWalk2AP(CStringList* forums, BOOL roomLists, BOOL libraryLists, BOOL bbsThemes)
    : m_pForums(forums), m_bRoomLists(roomLists), m_bLibraryLists(libraryLists), m_bBBSThemes(bbsThemes)
{
}

AutoPilotResult CInitialWalk2AP::FirstStep()
{
    m_posNext = m_pForums ? m_pForums->GetHeadPosition() : nullptr;
    return NextForumStep();
}

// A forum that cannot be entered is passed over; the entry has logged why.
AutoPilotResult CInitialWalk2AP::NextForumStep()
{
    while (m_posNext) {
        // GetNext moves m_posNext on before the child starts, so a return to NextForumStep takes
        // the following forum whether or not this one could be entered.
        m_strForum = m_pForums->GetNext(m_posNext);
        CString folder, message;
        if (!MakeAreaFolderPath(m_strForum, folder, message))
            continue;
        // The result is ignored: the folder may exist already from an earlier walk.
        CreateDirectory(folder, nullptr);
        return RunChild(new CEnterForumAP(m_strForum, nullptr), &CInitialWalk2AP::EnteredStep);
    }
    if (!m_bBBSThemes)
        return AP_DONE;
    return RunChild(new CEnterBBSAP, &CInitialWalk2AP::BBSEnteredStep);
}

// The theme list is read from the top menu whatever the entry gave.
AutoPilotResult CInitialWalk2AP::BBSEnteredStep()
{
    return RunChild(new CBBSReadSettingAP(""), &CInitialWalk2AP::BBSReadStep);
}

AutoPilotResult CInitialWalk2AP::BBSReadStep()
{
    return AP_DONE;
}

// The handle read registers the forum with the logged-in ID; its result is not examined, nor are
// those of the lists.
AutoPilotResult CInitialWalk2AP::EnteredStep()
{
    // The handle and the lists are read inside the forum, so a failed entry skips them and goes to
    // the next name.
    if (!m_bChildOK)
        return NextForumStep();
    return RunChild(new CGetHandleAP(m_strForum), &CInitialWalk2AP::HandleReadStep);
}

AutoPilotResult CInitialWalk2AP::HandleReadStep()
{
    if (m_bRoomLists)
        return RunChild(new CMesListAP(m_strForum, nullptr), &CInitialWalk2AP::RoomListReadStep);
    return RoomListReadStep();
}

AutoPilotResult CInitialWalk2AP::RoomListReadStep()
{
    if (m_bLibraryLists)
        return RunChild(new CLibListAP(m_strForum), &CInitialWalk2AP::ForumDoneStep);
    return ForumDoneStep();
}

AutoPilotResult CInitialWalk2AP::ForumDoneStep()
{
    // Posted once for each forum that was entered, after its last read, so the windows are told
    // when the requested lists have been gone through.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyForumData, 0);
    return NextForumStep();
}

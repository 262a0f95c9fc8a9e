/*
 * Visits the entries of one stored BBS menu and calls itself for submenus, so the tree is walked
 * depth first. For each entry a child autopilot enters it, the text that follows tells a board
 * from a submenu, and "E" leads back to the menu, where EntryStep takes the next entry. The usage
 * guide of the top menu is saved to a file by a second autopilot.
 */
#include "areas/BBSReadSettingAP.h"

#include "app/QuilvexApp.h"
#include "areas/BBSMenu.h"
#include "areas/BoardFiles.h"
#include "areas/EnterBBSAP.h"
#include "autopilot/ErrorLog.h"
#include "core/InternalNotification.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/BBSList.h"

IMPLEMENT_DYNAMIC(CBBSReadSettingAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CBBSReadUsageAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kBoardPrompt[] = "BBS>";
const char kMoreLine[] = "続き (";
constexpr DWORD kRetryMs = 1000;

} // namespace

// With no stored node for the path the entry list stays empty, and FirstStep then ends with
// AP_DONE without sending anything.
CBBSReadSettingAP::CBBSReadSettingAP(const CString& path) : m_strPath(path)
{
    const CQuilvexApp* app = GetQuilvexApp();
    const CBBSDir* node = app && app->m_pBBSList ? app->m_pBBSList->m_DirList.Find(path) : nullptr;
    if (!node)
        return;
    m_bStored = TRUE;
    for (POSITION pos = node->GetHeadPosition(); pos;)
        m_Entries.AddTail(node->GetNext(pos));
}

AutoPilotResult CBBSReadSettingAP::FirstStep()
{
    m_posEntry = m_Entries.GetHeadPosition();
    return EntryStep();
}

AutoPilotResult CBBSReadSettingAP::EntryStep()
{
    while (m_posEntry) {
        // GetNext moves m_posEntry on before the child runs, so coming back through LeftStep
        // continues with the following entry.
        const CString& entry = m_Entries.GetNext(m_posEntry);
        const int tab = entry.Find('\t');
        if (tab < 0)
            continue;
        const CString number = entry.Left(tab);
        if (m_strPath.IsEmpty() && number == "1")
            return RunChild(new CBBSReadUsageAP, &CBBSReadSettingAP::LeaveStep);
        // The top menu's path is empty, so its entry "3" TAB "News" gets the path TAB "News", and
        // an entry below it adds one more TAB and name.
        m_strEntryPath = m_strPath + "\t" + entry.Mid(tab + 1);
        // A tree that nests without end (or loops back) would be walked for ever.
        if (m_strEntryPath.GetLength() > kMaxBBSPathBytes) {
            ErrorLog(IDS_10021, nullptr, nullptr, m_strEntryPath);
            continue;
        }
        return RunChild(new CEnterBBSSubMenuAP(number, m_strEntryPath), &CBBSReadSettingAP::EnteredStep);
    }
    return AP_DONE;
}

AutoPilotResult CBBSReadSettingAP::EnteredStep()
{
    return WaitText(&CBBSReadSettingAP::LookStep);
}

AutoPilotResult CBBSReadSettingAP::LookStep()
{
    // The board prompt means the entry is a theme with nothing below it to walk. Otherwise a
    // nested walker takes the submenu's entries in its constructor, so that menu must already be
    // in the BBS list. The nested walker stops at its own menu; the "E" that leaves it is sent
    // here.
    if (m_strText == kBoardPrompt)
        return LeaveStep();
    return RunChild(new CBBSReadSettingAP(m_strEntryPath), &CBBSReadSettingAP::LeaveStep);
}

AutoPilotResult CBBSReadSettingAP::LeaveStep()
{
    Send("E\r");
    return WaitLine(&CBBSReadSettingAP::LeaveEchoStep);
}

AutoPilotResult CBBSReadSettingAP::LeaveEchoStep()
{
    return WaitPrompt(kMenuPrompt, &CBBSReadSettingAP::LeftStep);
}

AutoPilotResult CBBSReadSettingAP::LeftStep()
{
    return EntryStep();
}

AutoPilotResult CBBSReadUsageAP::FirstStep()
{
    switch (OpenBoardFile(m_File, "BBS", "USAGE.TXT")) {
    // Nothing has been sent yet, so the step can simply be run again after a second.
    case BOARD_FILE_BUSY:
        SetStep(&CBBSReadUsageAP::FirstStep);
        StartTimerWait(kRetryMs);
        return AP_RUNNING;
    case BOARD_FILE_REFUSED:
        return AP_FAILED;
    default:
        break;
    }
    Send("1\r");
    return SkipLine(&CBBSReadUsageAP::TextStep);
}

AutoPilotResult CBBSReadUsageAP::TextStep()
{
    // Tested before m_bLineComplete because a prompt stands without a line end. The file is closed
    // before the notification goes out, so those told of it find it complete.
    if (m_strText == kMenuPrompt) {
        m_File.Close();
        if (CQuilvexApp* app = GetQuilvexApp())
            app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyBBSList, 0);
        return AP_DONE;
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (IsCongestionAbort())
        return AP_ABORT;
    if (!BeginsWith(m_strText, kMoreLine))
        m_File.WriteString(m_strText + "\n");
    return AP_RUNNING;
}

/*
 * Works out the route between two tab-separated menu paths in the constructor, then walks it:
 * UpStep repeats until m_nLevelsUp is 0, after which DownStep and LookStep take turns over m_Down.
 * m_strReached is the key of the stored menu the session stands in and must grow with each step
 * down, because DownStep looks up the next entry's number under it. Failures go through FailStep,
 * so that they too end at a prompt.
 */
#include "areas/MoveBBSPathAP.h"

#include "app/QuilvexApp.h"
#include "areas/EnterBBSAP.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "res/resource.h"
#include "store/BBSList.h"

IMPLEMENT_DYNAMIC(CMoveBBSPathAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kBoardPrompt[] = "BBS>";

const CBBSDir* FindMenu(const CString& path)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pBBSList ? app->m_pBBSList->m_DirList.Find(path) : nullptr;
}

// The entry's number in the menu, or FALSE when the menu has no entry of that name.
BOOL FindEntryNumber(const CBBSDir& menu, const CString& name, CString& number)
{
    for (POSITION pos = menu.GetHeadPosition(); pos;) {
        const CString& entry = menu.GetNext(pos);
        const int tab = entry.Find('\t');
        // An entry is a number, a tab and a name: with "12", tab, "Music", the name "Music" gives
        // "12". An entry without a tab is passed over.
        if (tab >= 0 && entry.Mid(tab + 1) == name) {
            number = entry.Left(tab);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

// From A, B, C to A, B, D, E two names are shared: one level up, then D and E down. m_strReached
// starts as a tab and "B", since the first shared name is left out of the key.
CMoveBBSPathAP::CMoveBBSPathAP(const CString& from, const CString& to) : m_strTarget(to)
{
    CStringList a, b;
    SplitTabList(from, a);
    SplitTabList(to, b);
    int common = 0;
    POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
    while (pa && pb) {
        const POSITION nextB = pb;
        const CString& x = a.GetNext(pa);
        const CString& y = b.GetNext(pb);
        if (x != y) {
            // GetNext has already moved pb on; stepping back keeps the first differing name in the
            // way down.
            pb = nextB;
            break;
        }
        if (common > 0)
            m_strReached += "\t" + y;
        ++common;
    }
    m_nLevelsUp = a.GetCount() - common;
    while (pb)
        m_Down.AddTail(b.GetNext(pb));
}

AutoPilotResult CMoveBBSPathAP::FirstStep()
{
    m_posDown = m_Down.GetHeadPosition();
    return UpStep();
}

AutoPilotResult CMoveBBSPathAP::UpStep()
{
    if (m_nLevelsUp <= 0)
        return DownStep();
    --m_nLevelsUp;
    Send("E\r");
    return WaitLine(&CMoveBBSPathAP::UpEchoStep);
}

AutoPilotResult CMoveBBSPathAP::UpEchoStep()
{
    return WaitPrompt(kMenuPrompt, &CMoveBBSPathAP::UpDoneStep);
}

AutoPilotResult CMoveBBSPathAP::UpDoneStep()
{
    return UpStep();
}

AutoPilotResult CMoveBBSPathAP::DownStep()
{
    if (!m_posDown)
        return WaitText(&CMoveBBSPathAP::LookStep);
    m_strName = m_Down.GetNext(m_posDown);
    const CBBSDir* menu = FindMenu(m_strReached);
    CString number;
    if (!menu || !FindEntryNumber(*menu, m_strName, number))
        return FailStep();
    m_strReached += "\t" + m_strName;
    return RunChild(new CEnterBBSSubMenuAP(number, m_strReached), &CMoveBBSPathAP::EnteredStep);
}

AutoPilotResult CMoveBBSPathAP::EnteredStep()
{
    if (!m_bChildOK)
        return FailStep();
    return WaitText(&CMoveBBSPathAP::LookStep);
}

// After a step down: "BBS>" is the theme, and must come exactly after the last.
AutoPilotResult CMoveBBSPathAP::LookStep()
{
    const BOOL theme = m_strText == kBoardPrompt;
    // m_posDown already stands on the name after the one just entered, so null means that was the
    // last.
    if (m_posDown) {
        if (theme)
            return FailStep();
        return DownStep();
    }
    return theme ? AP_DONE : FailStep();
}

AutoPilotResult CMoveBBSPathAP::FailStep()
{
    // With a prompt already there the failure is reported at once; otherwise it is held back until
    // one comes.
    if (m_strText == kMenuPrompt || m_strText == kBoardPrompt)
        return FailWaitStep();
    return WaitText(&CMoveBBSPathAP::FailWaitStep);
}

AutoPilotResult CMoveBBSPathAP::FailWaitStep()
{
    if (m_strText != kMenuPrompt && m_strText != kBoardPrompt)
        return AP_RUNNING;
    ErrorLog(IDS_10021, nullptr, nullptr, m_strTarget);
    return AP_FAILED;
}

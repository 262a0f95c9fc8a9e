/*
 * Two autopilots for the host's clipping holders: one reads the holder names from the settings
 * menu, the other captures one holder's articles from the news menu. Both bring the stored holder
 * list into line with what the host shows and then notify the windows. Successive article reads
 * share the caller's menu flag and menu lines: the first enters the menu and fills them, later
 * ones start at ChooseStep. The lines are collected again after a read, so the next choice sees
 * current numbers and counts.
 */
#include "areas/ClipReadAP.h"

#include "app/QuilvexApp.h"
#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/InternalNotification.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/ClipList.h"
#include "store/TwoMachineJournal.h"

IMPLEMENT_DYNAMIC(CClipReadHolderListAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CClipReadNewAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kQuestion[] = "：";
const char kPagePrompt[] = "next>";
const char kSettingsHeading[] = "設定内容変更";
const char kNewsHeading[] = "ニュースを読む";
const char kCount[] = "情報数：";
const char kNoHolderList[] = "ホルダ読み取りができません。";
const char kNoArticles[] = "アーティクル読み取りができません。";
constexpr int kHolderAt = 4;
// The heading is four double-byte characters, so the number starts at byte 8.
constexpr int kCountBytes = 8;
constexpr DWORD kRetryMs = 1000;

CClipList* ClipList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pClipList.get() : nullptr;
}

void NotifySelectors()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyClipList, 0);
}

} // namespace

// Splits a menu line by columns: number, "." at index 2, name from index 4. " 3. PC news (12)"
// gives 3, "PC news" and 12; " 3. PC news" gives the whole name and count -1, meaning not stated.
// On FALSE name and count are untouched, though number may have been set.
BOOL ParseClipHolderLine(const CString& line, int& number, CString& name, int& count)
{
    // The length test comes first because index 2 is read next.
    if (line.GetLength() < kHolderAt || line[2] != '.')
        return FALSE;
    number = int(StringToInt(line));
    if (number <= 0)
        return FALSE;
    const CString part = line.Mid(kHolderAt);
    const int blank = part.ReverseFind(' ');
    const int paren = part.ReverseFind('(');
    // The parenthesis counts only right after the last blank, so one inside a name stays part of
    // it. The test for blank >= 0 matters for "(12)": there blank is -1 and paren 0, and the
    // second condition alone would hold.
    if (blank >= 0 && paren == blank + 1) {
        name = part.Left(blank);
        count = int(StringToInt(part.Mid(paren + 1)));
    } else {
        name = part;
        count = -1;
    }
    return TRUE;
}

CClipReadHolderListAP::CClipReadHolderListAP(const CString& userId) : m_strUserID(userId) {}

AutoPilotResult CClipReadHolderListAP::FirstStep()
{
    Send("GO CLIP\r");
    return WaitLine(&CClipReadHolderListAP::EchoStep);
}

AutoPilotResult CClipReadHolderListAP::EchoStep()
{
    return WaitPrompt(kMenuPrompt, &CClipReadHolderListAP::TopStep);
}

AutoPilotResult CClipReadHolderListAP::TopStep()
{
    Send("2\r");
    return WaitLine(&CClipReadHolderListAP::SettingsStep);
}

AutoPilotResult CClipReadHolderListAP::SettingsStep()
{
    // Entered with whatever line follows the "2"; until the prompt stands it waits and comes back
    // to itself.
    if (m_strText != kMenuPrompt)
        return WaitPrompt(kMenuPrompt, &CClipReadHolderListAP::SettingsStep);
    Send("2\r");
    return SkipLine(&CClipReadHolderListAP::HeadingStep);
}

AutoPilotResult CClipReadHolderListAP::HeadingStep()
{
    // A prompt before the heading means the host showed no holder list.
    if (m_strText == kMenuPrompt) {
        ErrorLog(IDS_10226, nullptr, nullptr, kNoHolderList);
        return AP_FAILED;
    }
    if (m_bLineComplete && BeginsWith(m_strText, kSettingsHeading)) {
        m_Names.RemoveAll();
        return WaitText(&CClipReadHolderListAP::NamesStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CClipReadHolderListAP::NamesStep()
{
    // The stored list is synchronised only at the closing prompt, so a listing broken off halfway
    // cannot replace it with part of the names.
    if (m_strText == kMenuPrompt) {
        if (CClipList* list = ClipList())
            list->SyncWithHost(m_strUserID, m_Names);
        NotifySelectors();
        return AP_DONE;
    }
    if (m_bLineComplete && m_strText.GetLength() > kHolderAt)
        m_Names.AddTail(m_strText.Mid(kHolderAt));
    return AP_RUNNING;
}

CClipReadNewAP::CClipReadNewAP(LONG* newsMenu, CStringList* menuLines, const CString& fileName)
    : m_pNewsMenu(newsMenu), m_strFileName(fileName), m_pMenuLines(menuLines)
{
    // A holder without a file name of its own would share CLIP\.NE$ with every other such holder.
    const CClipList* list = ClipList();
    const CClipData* holder = list && !fileName.IsEmpty() ? list->FindByFileName(fileName) : nullptr;
    // The id and name are copied, so later steps do not depend on the record while SyncMenu
    // updates the list. Without a holder the name stays empty and FirstStep fails.
    if (holder) {
        m_strUserID = holder->m_strID;
        m_strHolderName = holder->m_strHolderName;
    }
}

AutoPilotResult CClipReadNewAP::FirstStep()
{
    if (m_strHolderName.IsEmpty()) {
        ErrorLog(IDS_10227, "CLIP", m_strFileName);
        return AP_FAILED;
    }
    // A set flag means an earlier read left the session in the news menu with its lines collected,
    // so entering it again is skipped.
    if (*m_pNewsMenu)
        return ChooseStep();
    Send("GO CLIP\r");
    return WaitLine(&CClipReadNewAP::EnterEchoStep);
}

AutoPilotResult CClipReadNewAP::EnterEchoStep()
{
    return WaitPrompt(kMenuPrompt, &CClipReadNewAP::EnterTopStep);
}

AutoPilotResult CClipReadNewAP::EnterTopStep()
{
    Send("3\r");
    return SkipLine(&CClipReadNewAP::NewsHeadingStep);
}

AutoPilotResult CClipReadNewAP::NewsHeadingStep()
{
    if (m_strText == kMenuPrompt) {
        ErrorLog(IDS_10226, "CLIP", m_strFileName, kNoArticles);
        return AP_FAILED;
    }
    if (m_bLineComplete && BeginsWith(m_strText, kNewsHeading)) {
        m_pMenuLines->RemoveAll();
        return WaitText(&CClipReadNewAP::MenuLinesStep);
    }
    return AP_RUNNING;
}

// The holder lines of the menu bring the holder list up to date.
void CClipReadNewAP::SyncMenu()
{
    CStringList names;
    for (POSITION pos = m_pMenuLines->GetHeadPosition(); pos;) {
        int number = 0, count = 0;
        CString name;
        // Lines that do not parse as holders, such as blank ones, are left out of the names.
        if (ParseClipHolderLine(m_pMenuLines->GetNext(pos), number, name, count))
            names.AddTail(name);
    }
    if (CClipList* list = ClipList())
        list->SyncWithHost(m_strUserID, names);
    NotifySelectors();
}

AutoPilotResult CClipReadNewAP::MenuLinesStep()
{
    if (m_strText == kMenuPrompt) {
        // The flag is set only after the whole menu is in, since a later read trusts it to mean
        // that the lines are usable.
        SyncMenu();
        *m_pNewsMenu = 1;
        return ChooseStep();
    }
    if (m_bLineComplete)
        m_pMenuLines->AddTail(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CClipReadNewAP::ChooseStep()
{
    for (POSITION pos = m_pMenuLines->GetHeadPosition(); pos;) {
        int number = 0, count = 0;
        CString name;
        // The name must match exactly, and the first match is taken.
        if (!ParseClipHolderLine(m_pMenuLines->GetNext(pos), number, name, count) || name != m_strHolderName)
            continue;
        // Zero articles finish the holder without a read; -1, a line without a count, goes on and
        // asks the host.
        if (count == 0)
            return FinishStep();
        CString command;
        command.Format("%d\r", number);
        Send(command);
        return WaitLine(&CClipReadNewAP::CountEchoStep);
    }
    ErrorLog(IDS_10228, "CLIP", m_strFileName, kNoArticles);
    return AP_FAILED;
}

AutoPilotResult CClipReadNewAP::CountEchoStep()
{
    return WaitLine(&CClipReadNewAP::CountStep);
}

AutoPilotResult CClipReadNewAP::CountStep()
{
    // Without the count line there is nothing to capture: the holder is finished as soon as the
    // menu prompt returns.
    if (!BeginsWith(m_strText, kCount))
        return WaitPrompt(kMenuPrompt, &CClipReadNewAP::FinishStep);
    m_nCount = int(StringToInt(m_strText.Mid(kCountBytes)));
    JournalWriteClipHolder(m_strUserID, m_strFileName, m_strHolderName);
    return OpenStep();
}

AutoPilotResult CClipReadNewAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    // The file must be open before the range is sent, since the articles follow at once. This step
    // is passed as the one to come back to when the open does not succeed yet.
    if (!OpenCapture(m_File, "CLIP", m_strFileName, ".NE$", &CClipReadNewAP::OpenStep, result))
        return result;
    return WaitPrompt(kMenuPrompt, &CClipReadNewAP::RangeStep);
}

AutoPilotResult CClipReadNewAP::RangeStep()
{
    CString range;
    // Asks for the articles from the highest number down to 1: a count of 12 sends "12-1", a
    // single article just "1".
    if (m_nCount == 1)
        range = "1\r";
    else
        range.Format("%d-1\r", m_nCount);
    Send(range);
    return SkipLine(&CClipReadNewAP::RangeEchoStep);
}

void CClipReadNewAP::BeginPage()
{
    m_File.WriteMarkerLine("/)$CONTENTS(" + FormatTimeStamp14(CTime::GetCurrentTime()));
}

AutoPilotResult CClipReadNewAP::RangeEchoStep()
{
    BeginPage();
    return WaitNowStep(&CClipReadNewAP::PageStep);
}

AutoPilotResult CClipReadNewAP::PageStep()
{
    // The whole text is compared, so a line that merely ends in a prompt is still written as
    // article text. Testing the prompts first keeps them out of the file.
    if (m_strText == kMenuPrompt)
        return EndStep();
    if (m_strText == kPagePrompt) {
        Send("\r");
        return SkipLine(&CClipReadNewAP::PageEchoStep);
    }
    if (m_bLineComplete)
        WriteHostLine(m_File, m_strText);
    return AP_RUNNING;
}

// A new page gets its own record marker before its text is handled, just as the first page does in
// RangeEchoStep.
AutoPilotResult CClipReadNewAP::PageEchoStep()
{
    BeginPage();
    return WaitNowStep(&CClipReadNewAP::PageStep);
}

AutoPilotResult CClipReadNewAP::EndStep()
{
    // Closed before the holder is reported as done, so that the capture is complete by then.
    m_File.Close();
    JournalWriteClipHolder(m_strUserID, m_strFileName, m_strHolderName);
    AddDoneItem("CLIP", m_strFileName);
    Send("E\r");
    return WaitLine(&CClipReadNewAP::EndEchoStep);
}

AutoPilotResult CClipReadNewAP::EndEchoStep()
{
    return WaitPrompt(kQuestion, &CClipReadNewAP::EndQuestionStep);
}

AutoPilotResult CClipReadNewAP::EndQuestionStep()
{
    Send("2\r");
    return WaitLine(&CClipReadNewAP::ReadEchoStep);
}

AutoPilotResult CClipReadNewAP::ReadEchoStep()
{
    return WaitPrompt(kQuestion, &CClipReadNewAP::ReadQuestionStep);
}

AutoPilotResult CClipReadNewAP::ReadQuestionStep()
{
    Send("1\r");
    return SkipLine(&CClipReadNewAP::BackStep);
}

// Back in the news menu: its lines again, with the counts as they are now.
AutoPilotResult CClipReadNewAP::BackStep()
{
    // The prompt without the heading means the news menu did not come back; the read fails and the
    // holder is not marked as walked.
    if (m_strText == kMenuPrompt)
        return AP_FAILED;
    if (m_bLineComplete && BeginsWith(m_strText, kNewsHeading)) {
        m_pMenuLines->RemoveAll();
        return WaitText(&CClipReadNewAP::BackLinesStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CClipReadNewAP::BackLinesStep()
{
    if (m_strText == kMenuPrompt)
        return FinishStep();
    if (m_bLineComplete)
        m_pMenuLines->AddTail(m_strText);
    return AP_RUNNING;
}

// Common end for a holder read to the end and for one with nothing to read, so both are journaled
// and marked as walked.
AutoPilotResult CClipReadNewAP::FinishStep()
{
    JournalWriteClipHolder(m_strUserID, m_strFileName, m_strHolderName);
    MarkWalked("CLIP", m_strFileName);
    return AP_DONE;
}

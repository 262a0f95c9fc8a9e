/*
 * Carries out one ID's reserved address book changes on the host as chains of steps: a step looks
 * at the line or prompt just received, sends an answer and names the step to run next.
 * CAddressBookAP walks the run list and hands an item to a child that begins and ends at the menu
 * prompt, so the next item can follow directly. An item leaves the list when its work succeeded
 * and stays there otherwise. At the end of the items the book is read back into the address file,
 * and that read also leaves the book.
 */
#include "mail/AddressBookAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/ReceiveTextMailAP.h"
#include "platform/base/CFile.h"

IMPLEMENT_DYNAMIC(CAddressBookAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CAddressBookDelAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CAddressBookChangeAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CAddressBookAddAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CAddressBookReadAP, CAutoPilot)

namespace {

const char kMenu[] = "＞";
const char kGroupFull[] = "－宛先ID最終登録－";
constexpr int kListEndBytes = 12;

// A name relative to the data folder, as the output file takes it, for the file operations.
CString InDataFolder(const CString& name)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app ? MakePath(app->m_strDataFolder, name) : name;
}

BOOL IsRefusal(const CString& line)
{
    return line.Left(2) == "◆";
}

} // namespace

// This and EntryId are defined here, not in the header, so a class derived from CAddressGroupAP in
// another source file would not link without an instantiation of its own.
template <class T> int CAddressGroupAP<T>::LeadingNumber(const CString& line)
{
    return LeadingDecimal(line.GetString());
}

template <class T> CString CAddressGroupAP<T>::EntryId(const CString& line)
{
    // Three places for the number, a colon and a blank come first: "  3: ABC001  NAME" leaves
    // "ABC001  NAME", whose first blank is at 6, so the ID is "ABC001". With no blank, or one
    // right at the start, the rest is returned as it is.
    const CString rest = line.Mid(5);
    const int blank = rest.Find(' ');
    return blank > 0 ? rest.Left(blank) : rest;
}

// ---- CAddressBookAP ----

CAddressBookAP::CAddressBookAP(CToDoList* runList, POSITION* current, POSITION* next)
    : m_pRunList(runList), m_pCurrent(current), m_pNext(next)
{
}

AutoPilotResult CAddressBookAP::FirstStep()
{
    return RunChild(new CEnterMailAP, &CAddressBookAP::EnteredStep);
}

AutoPilotResult CAddressBookAP::EnteredStep()
{
    Send("ADD\r");
    return WaitPromptChild(kMenu, &CAddressBookAP::MenuStep);
}

// The executor's current item is the first of the run, so next is set back to it and NextItemStep
// takes it in the same way as the later ones.
AutoPilotResult CAddressBookAP::MenuStep()
{
    *m_pNext = *m_pCurrent;
    return NextItemStep();
}

// Takes one item, or ends the run at the end of the list or at an item of another ID or kind; next
// is then put back to that item so that the executor does not pass over it. GetNext has moved next
// on before an item is worked on, which is why ItemResult may remove the node.
AutoPilotResult CAddressBookAP::NextItemStep()
{
    *m_pCurrent = *m_pNext;
    m_pItem = nullptr;
    if (!*m_pCurrent)
        return RunChild(new CAddressBookReadAP, &CAddressBookAP::ReadEndedStep);
    m_pItem = static_cast<CToDoItem*>(m_pRunList->GetNext(*m_pNext));
    if (m_pItem->m_strUserID != CurrentMailId() || !IsAddressBookCode(m_pItem->m_nOpCode)) {
        *m_pNext = *m_pCurrent;
        m_pItem = nullptr;
        return RunChild(new CAddressBookReadAP, &CAddressBookAP::ReadEndedStep);
    }
    const CToDoItem& item = *m_pItem;
    switch (item.m_nOpCode) {
    case kToDoAddressDelete:
        return RunChild(new CAddressBookDelAP(item.m_strParam[0], item.m_strParam[1]), &CAddressBookAP::ItemEndedStep);
    case kToDoAddressGroupDelete:
        return RunChild(new CAddressBookDelAP(item.m_strParam[0], CString()), &CAddressBookAP::ItemEndedStep);
    case kToDoAddressChange:
        return RunChild(new CAddressBookChangeAP(item.m_strParam[0], item.m_strParam[1], item.m_strParam[2]),
                        &CAddressBookAP::ItemEndedStep);
    case kToDoAddressAdd:
        return RunChild(new CAddressBookAddAP(item.m_strParam[0], item.m_strParam[1]), &CAddressBookAP::ItemEndedStep);
    // The empty member makes the child rename the group. The new name is in parameter 1 here,
    // while a member change has its new ID in parameter 2.
    case kToDoAddressGroupRename:
        return RunChild(new CAddressBookChangeAP(item.m_strParam[0], CString(), item.m_strParam[1]),
                        &CAddressBookAP::ItemEndedStep);
    // These two work at the mail prompt, not in the book: the book is left, the mail received and
    // the book entered again, so that the next item finds the menu.
    case kToDoAddressFromMailReplace:
    case kToDoAddressFromMailAdd:
        Send("E\r");
        return WaitPromptChild(kMailPrompt, &CAddressBookAP::MailLeftStep);
    // Nothing to send: the read at the end of the run does the work, so the item counts as done at
    // once.
    case kToDoAddressRead:
        return ItemResult(TRUE);
    // A code in the accepted range but without a case here leaves its item in the list, and the
    // walk goes on.
    default:
        return ItemResult(FALSE);
    }
}

AutoPilotResult CAddressBookAP::ItemEndedStep()
{
    return ItemResult(m_bChildOK);
}

AutoPilotResult CAddressBookAP::MailLeftStep()
{
    const BOOL replace = m_pItem->m_nOpCode == kToDoAddressFromMailReplace;
    return RunChild(new CReceiveTextMailAP(m_pItem->m_strParam[0], replace ? "EXC" : "APP"),
                    &CAddressBookAP::ReceivedStep);
}

AutoPilotResult CAddressBookAP::ReceivedStep()
{
    m_bReceived = m_bChildOK;
    Send("ADD\r");
    return WaitPromptChild(kMenu, &CAddressBookAP::MenuAgainStep);
}

AutoPilotResult CAddressBookAP::MenuAgainStep()
{
    return ItemResult(m_bReceived);
}

AutoPilotResult CAddressBookAP::ItemResult(BOOL succeeded)
{
    // The current position names the item's node, which goes with it; the next step takes the
    // position from the next one.
    if (succeeded)
        m_pRunList->RemoveAndDelete(m_pItem);
    m_pItem = nullptr;
    return NextItemStep();
}

AutoPilotResult CAddressBookAP::ReadEndedStep()
{
    return AP_DONE;
}

// ---- CAddressBookDelAP ----

CAddressBookDelAP::CAddressBookDelAP(const CString& group, const CString& ids)
    : CAddressGroupAP(group, IDS_10257), m_strIds(ids)
{
}

CString CAddressBookDelAP::Detail() const
{
    return "グループ名：" + m_strGroup + "  ＩＤ" + m_strIds;
}

AutoPilotResult CAddressBookDelAP::FirstStep()
{
    // m_ids is the working list from which EntryLineStep strikes the IDs it finds; m_strIds stays
    // as given for the log and for recognizing the deletion of a whole group.
    SplitCommaList(m_strIds, m_ids);
    Send("3\r");
    return SkipEchoFindGroup(&CAddressBookDelAP::GroupsStep);
}

AutoPilotResult CAddressBookDelAP::GroupsStep()
{
    // After a refusal nothing more is sent: the prompt that ended the list is taken as the menu's,
    // where a child has to end.
    if (m_bError)
        return AP_FAILED;
    if (m_nGroup == 0) {
        ErrorLog(IDS_10255, "MAIL", m_strUserId, "グループ名：" + m_strGroup + "  ＩＤ：" + m_strIds);
        Send("M\r");
        return WaitPromptChild(kMenu, &CAddressBookDelAP::FailedAtMenuStep);
    }
    CString number;
    number.Format("%d\r", m_nGroup);
    Send(number);
    return SkipLine(&CAddressBookDelAP::EntryLineStep);
}

// Gathers the numbers of the wanted IDs from the group's entry lines. For the IDs "A1,B2" and the
// lines "  1: A1", "  2: C3" and "  4: B2", m_strEntries becomes "1,4" and m_ids ends empty.
AutoPilotResult CAddressBookDelAP::EntryLineStep()
{
    // Tested before the check for a complete line, since a prompt waits for input and need not
    // have a line end.
    if (m_strText == kMenu)
        return EntriesDoneStep();
    if (!m_bLineComplete || m_strText.GetLength() <= 5)
        return AP_RUNNING;
    const CString id = EntryId(m_strText);
    const int number = LeadingNumber(m_strText);
    POSITION at = m_ids.Find(id);
    if (at && number != 0) {
        m_ids.RemoveAt(at);
        CString entry;
        entry.Format(m_strEntries.IsEmpty() ? "%d" : ",%d", number);
        m_strEntries += entry;
    }
    return AP_RUNNING;
}

AutoPilotResult CAddressBookDelAP::EntriesDoneStep()
{
    if (!m_ids.IsEmpty())
        ErrorLog(IDS_10256, "MAIL", m_strUserId, "グループ名：" + m_strGroup + "  ＩＤ：" + JoinWithCommas(m_ids));
    // m_strIds decides, not m_ids, which is just as empty once every ID has been found; testing
    // that one would send 0 and delete the whole group.
    if (m_strIds.IsEmpty()) {
        Send("0\r");
    } else if (m_strEntries.IsEmpty()) {
        Send("E\r");
        return WaitPromptChild(kMenu, &CAddressBookDelAP::FailedAtMenuStep);
    } else {
        Send(m_strEntries + "\r");
    }
    return SkipLine(&CAddressBookDelAP::ConfirmStep);
}

// Answers 1 whenever the answer prompt comes and returns to itself after the echo, so the number
// of questions before the menu need not be known.
AutoPilotResult CAddressBookDelAP::ConfirmStep()
{
    if (m_strText == kMenu)
        return AP_DONE;
    if (m_strText == kAnswerPrompt) {
        Send("1\r");
        return SkipLine(&CAddressBookDelAP::ConfirmStep);
    }
    return AP_RUNNING;
}

AutoPilotResult CAddressBookDelAP::FailedAtMenuStep()
{
    return AP_FAILED;
}

// ---- CAddressBookChangeAP ----

CAddressBookChangeAP::CAddressBookChangeAP(const CString& group, const CString& member, const CString& value)
    : CAddressGroupAP(group, IDS_10260), m_strMember(member), m_strValue(value)
{
}

CString CAddressBookChangeAP::Detail() const
{
    return "グループ名：" + m_strGroup + "  " + m_strMember + "->" + m_strValue;
}

AutoPilotResult CAddressBookChangeAP::FirstStep()
{
    Send("2\r");
    return SkipEchoFindGroup(&CAddressBookChangeAP::GroupsStep);
}

AutoPilotResult CAddressBookChangeAP::GroupsStep()
{
    if (m_bError)
        return AP_FAILED;
    if (m_nGroup == 0) {
        ErrorLog(IDS_10258, "MAIL", m_strUserId, Detail());
        Send("M\r");
        return WaitPromptChild(kMenu, &CAddressBookChangeAP::FailedAtMenuStep);
    }
    CString number;
    number.Format("%d\r", m_nGroup);
    Send(number);
    m_nEntry = 0;
    return SkipLine(&CAddressBookChangeAP::EntryLineStep);
}

AutoPilotResult CAddressBookChangeAP::EntryLineStep()
{
    if (m_strText == kMenu)
        return EntriesDoneStep();
    if (!m_bLineComplete || m_strText.GetLength() <= 5)
        return AP_RUNNING;
    const int number = LeadingNumber(m_strText);
    if (number != 0 && EntryId(m_strText) == m_strMember)
        m_nEntry = number;
    return AP_RUNNING;
}

AutoPilotResult CAddressBookChangeAP::EntriesDoneStep()
{
    // Without a member, 0 chooses the group itself, and the value sent afterwards is its new name.
    if (m_strMember.IsEmpty()) {
        Send("0\r");
    } else if (m_nEntry == 0) {
        ErrorLog(IDS_10259, "MAIL", m_strUserId, "グループ名" + m_strGroup + "  " + m_strMember + "->" + m_strValue);
        Send("E\r");
        return WaitPromptChild(kMenu, &CAddressBookChangeAP::FailedAtMenuStep);
    } else {
        CString number;
        number.Format("%d\r", m_nEntry);
        Send(number);
    }
    return SkipLine(&CAddressBookChangeAP::ValuePromptStep);
}

AutoPilotResult CAddressBookChangeAP::ValuePromptStep()
{
    return WaitPromptChild(kAnswerPrompt, &CAddressBookChangeAP::ValueEchoStep);
}

AutoPilotResult CAddressBookChangeAP::ValueEchoStep()
{
    // Two lines follow the value: the echo, passed over by ValueAnswerStep, and the host's answer,
    // which RefusedPromptStep examines.
    Send(m_strValue + "\r");
    return WaitLine(&CAddressBookChangeAP::ValueAnswerStep);
}

AutoPilotResult CAddressBookChangeAP::ValueAnswerStep()
{
    return WaitLine(&CAddressBookChangeAP::RefusedPromptStep);
}

AutoPilotResult CAddressBookChangeAP::RefusedPromptStep()
{
    if (IsRefusal(m_strText)) {
        ErrorLog(IDS_10260, "MAIL", m_strUserId, Detail(), m_strText);
        m_bError = 1;
    }
    return WaitPromptChild(kAnswerPrompt, &CAddressBookChangeAP::ConfirmStep);
}

AutoPilotResult CAddressBookChangeAP::ConfirmStep()
{
    // After a refusal an empty line goes out in place of the confirming 1. Both ways lead back to
    // the menu, where the flag has chosen the step that reports the result.
    Send(m_bError ? "\r" : "1\r");
    return WaitPromptChild(kMenu, m_bError ? &CAddressBookChangeAP::FailedAtMenuStep : &CAddressBookChangeAP::DoneAtMenuStep);
}

AutoPilotResult CAddressBookChangeAP::FailedAtMenuStep()
{
    return AP_FAILED;
}

AutoPilotResult CAddressBookChangeAP::DoneAtMenuStep()
{
    return AP_DONE;
}

// ---- CAddressBookAddAP ----

CAddressBookAddAP::CAddressBookAddAP(const CString& group, const CString& ids)
    : m_strUserId(CurrentMailId()), m_strGroup(group), m_strIds(ids)
{
}

CString CAddressBookAddAP::Detail(const CString& ids) const
{
    return "グループ名：" + m_strGroup + "  ＩＤ：" + ids;
}

AutoPilotResult CAddressBookAddAP::FirstStep()
{
    SplitCommaList(m_strIds, m_ids);
    Send("1\r");
    return WaitLine(&CAddressBookAddAP::ChoiceEchoStep);
}

AutoPilotResult CAddressBookAddAP::ChoiceEchoStep()
{
    // The line in hand is the echo of the choice; the host's verdict comes in the one after it.
    // IDs and confirmations use the same pair of steps.
    return WaitLine(&CAddressBookAddAP::ChoiceAnswerStep);
}

AutoPilotResult CAddressBookAddAP::ChoiceAnswerStep()
{
    if (IsRefusal(m_strText)) {
        ErrorLog(IDS_10261, "MAIL", m_strUserId, Detail(m_strIds), m_strText);
        return WaitPromptChild(kMenu, &CAddressBookAddAP::FailedAtMenuStep);
    }
    return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::NamePromptStep);
}

AutoPilotResult CAddressBookAddAP::NamePromptStep()
{
    Send(m_strGroup + "\r");
    return WaitLine(&CAddressBookAddAP::NameEchoStep);
}

AutoPilotResult CAddressBookAddAP::NameEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::KindPromptStep);
}

AutoPilotResult CAddressBookAddAP::KindPromptStep()
{
    Send("1\r");
    return WaitLine(&CAddressBookAddAP::KindEchoStep);
}

AutoPilotResult CAddressBookAddAP::KindEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::IdPromptStep);
}

// At the host's "：" for the next ID.
AutoPilotResult CAddressBookAddAP::IdPromptStep()
{
    if (m_ids.IsEmpty()) {
        Send("\r");
        return WaitLine(&CAddressBookAddAP::EndEchoStep);
    }
    // Removed as it is sent, so m_ids holds just the IDs the host has not been given;
    // ConfirmAnswerStep logs them as left over.
    m_strId = m_ids.RemoveHead();
    Send(m_strId + "\r");
    return WaitLine(&CAddressBookAddAP::IdEchoStep);
}

AutoPilotResult CAddressBookAddAP::IdEchoStep()
{
    return WaitLine(&CAddressBookAddAP::IdAnswerStep);
}

AutoPilotResult CAddressBookAddAP::IdAnswerStep()
{
    // A refused ID is logged alone and the next one tried: with "A1,B2,C3" and B2 refused, C3 is
    // still sent and the child can end as done.
    if (IsRefusal(m_strText)) {
        ErrorLog(IDS_10261, "MAIL", m_strUserId, Detail(m_strId), m_strText);
        return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::IdPromptStep);
    }
    return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::ConfirmPromptStep);
}

AutoPilotResult CAddressBookAddAP::ConfirmPromptStep()
{
    Send("1\r");
    return WaitLine(&CAddressBookAddAP::ConfirmEchoStep);
}

AutoPilotResult CAddressBookAddAP::ConfirmEchoStep()
{
    return WaitLine(&CAddressBookAddAP::ConfirmAnswerStep);
}

AutoPilotResult CAddressBookAddAP::ConfirmAnswerStep()
{
    // At this line the host takes no more IDs and goes back to the menu by itself. That is a
    // success if the ID just confirmed was the last; otherwise the rest is logged and the child
    // fails.
    if (m_strText != kGroupFull)
        return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::IdPromptStep);
    if (m_ids.IsEmpty())
        return WaitPromptChild(kMenu, &CAddressBookAddAP::DoneAtMenuStep);
    ErrorLog(IDS_10262, "MAIL", m_strUserId, Detail(JoinWithCommas(m_ids)));
    return WaitPromptChild(kMenu, &CAddressBookAddAP::FailedAtMenuStep);
}

AutoPilotResult CAddressBookAddAP::EndEchoStep()
{
    return WaitPromptChild(kAnswerPrompt, &CAddressBookAddAP::EndPromptStep);
}

AutoPilotResult CAddressBookAddAP::EndPromptStep()
{
    Send("\r");
    return WaitLine(&CAddressBookAddAP::EndSecondEchoStep);
}

AutoPilotResult CAddressBookAddAP::EndSecondEchoStep()
{
    return WaitPromptChild(kMenu, &CAddressBookAddAP::DoneAtMenuStep);
}

AutoPilotResult CAddressBookAddAP::FailedAtMenuStep()
{
    return AP_FAILED;
}

AutoPilotResult CAddressBookAddAP::DoneAtMenuStep()
{
    return AP_DONE;
}

// ---- CAddressBookReadAP ----

CAddressBookReadAP::CAddressBookReadAP() : m_strUserId(CurrentMailId()) {}

CAddressBookReadAP::~CAddressBookReadAP()
{
    // A listing broken off: the side file goes, the address file stays as it was.
    if (m_file.IsOpen()) {
        m_file.Close();
        DeleteFile(InDataFolder(SidePath()));
    }
}

AutoPilotResult CAddressBookReadAP::FirstStep()
{
    // The listing is not asked for until the side file is open, or its lines would have nowhere to
    // go. While opening fails, the step sets itself again and retries after the timer, with no
    // limit.
    if (!m_file.Open(SidePath(), FALSE)) {
        SetStep(&CAddressBookReadAP::FirstStep);
        StartTimerWait(1000);
        return AP_RUNNING;
    }
    m_file.SetPlainText();
    Send("4\r");
    return WaitLine(&CAddressBookReadAP::ChoiceEchoStep);
}

AutoPilotResult CAddressBookReadAP::ChoiceEchoStep()
{
    return WaitLine(&CAddressBookReadAP::ChoiceAnswerStep);
}

AutoPilotResult CAddressBookReadAP::ChoiceAnswerStep()
{
    // Refused: the book is taken as empty.
    if (IsRefusal(m_strText))
        return EndPromptStep();
    return WaitPromptChild(kMenu, &CAddressBookReadAP::ListPromptStep);
}

AutoPilotResult CAddressBookReadAP::ListPromptStep()
{
    Send("1\r");
    return SkipLine(&CAddressBookReadAP::ListLineStep);
}

AutoPilotResult CAddressBookReadAP::ListLineStep()
{
    // A line still coming in is left until it is complete, so that no part of it is written twice
    // or compared too early.
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (m_strText.Left(kListEndBytes) == kAddressListEnd)
        return EndPromptStep();
    m_file.WriteString(m_strText + "\n");
    return AP_RUNNING;
}

AutoPilotResult CAddressBookReadAP::EndPromptStep()
{
    // Done before the wait, so that a connection lost while leaving the book no longer costs the
    // finished listing. After a refusal nothing has been written, and the empty file replaces the
    // address file.
    Commit();
    return WaitPromptChild(kMenu, &CAddressBookReadAP::LeftStep);
}

AutoPilotResult CAddressBookReadAP::LeftStep()
{
    Send("E\r");
    return WaitPromptChild(kMailPrompt, &CAddressBookReadAP::DoneStep);
}

BOOL CAddressBookReadAP::Commit()
{
    // The result of the flush is kept for the test below: if the lines could not be written, the
    // side file is deleted and the old address file stays, instead of being replaced by a cut-off
    // listing.
    const BOOL written = m_file.Flush();
    m_file.Close();
    const CString side = InDataFolder(SidePath());
    if (!written || !MoveFileEx(side, InDataFolder(AddressPath()), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFile(side);
        ErrorLog(IDS_10325, "MAIL", m_strUserId, AddressPath());
        return FALSE;
    }
    return TRUE;
}

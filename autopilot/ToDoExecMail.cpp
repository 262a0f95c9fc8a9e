// The executor's mail branch: the host is taken to "MAIL>" once for a run of mail items, then the
// item's receiving autopilot runs; after a receive the host's paging that MIME receiving set is
// undone unless the next item of the ID receives a MIME mail again.
#include "app/QuilvexApp.h"
#include "autopilot/ToDoExecAP.h"
#include "mail/AddressBookAP.h"
#include "mail/DeleteMailAP.h"
#include "mail/EnterMailAP.h"
#include "mail/MailOptionAP.h"
#include "mail/MailSDLAP.h"
#include "mail/MailWalkAP.h"
#include "mail/MimeCleanupAP.h"
#include "mail/ReceiveMailAP.h"
#include "mail/SendBinaryMailAP.h"
#include "mail/SendTextMailAP.h"
#include "mail/SmchkAP.h"

namespace {

// Address-book work outside the area "MAIL" has no host book to change: the item stays, untouched.
BOOL IsMailItemWithoutAutopilot(const CToDoItem& item)
{
    return CAddressBookAP::IsAddressBookCode(item.m_nOpCode) && item.m_strArea != "MAIL";
}

} // namespace

AutoPilotResult CToDoAP::MailStep()
{
    const int code = m_pCurrentItem->m_nOpCode;
    const CQuilvexApp* app = GetQuilvexApp();
    // The log-in saw no new mail: nothing to fetch.
    if (code == kToDoNewMailReceive && (!app || !app->m_bNewMail))
        return ItemDoneStep();
    if (IsMailItemWithoutAutopilot(*m_pCurrentItem))
        return GoNext();
    if (m_strCurrentArea == "MAIL")
        return MailOperationStep();
    MoveFinishedToDoneList();
    return RunChild(new CEnterMailAP, &CToDoAP::MailEnteredStep);
}

AutoPilotResult CToDoAP::MailEnteredStep()
{
    // An entry that did not reach "MAIL>" aborted the run; the result is not looked at otherwise.
    const CQuilvexApp* app = GetQuilvexApp();
    m_strCurrentArea = "MAIL";
    m_strCurrentSubArea = app ? app->m_strCurrentID : CString();
    return MailOperationStep();
}

AutoPilotResult CToDoAP::MailOperationStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    // The book's run takes this item and the ones of the ID after it, deleting those it carried out;
    // it leaves the next position at the first item it did not take, and the current item is gone
    // or stays behind.
    if (CAddressBookAP::IsAddressBookCode(item.m_nOpCode))
        return RunChild(new CAddressBookAP(m_pRunList, &m_posCurrent, &m_posNext), &CToDoAP::NextAfterChildStep);
    switch (item.m_nOpCode) {
    case kToDoNewMailReceive:
        return RunChild(new CMailWalkAP, &CToDoAP::MailReceivedStep);
    case kToDoMailReceive:
        return RunChild(new CReceiveMailAP(item.m_strParam[0], item.m_strParam[1], item.m_strParam[2]),
                        &CToDoAP::MailReceivedStep);
    case kToDoTextMailSend:
        return RunChild(new CSendTextMailAP(item.m_strParam[4], item.m_strParam[3], item.m_strParam[0]),
                        &CToDoAP::MailSentStep);
    case kToDoAbsenceRegister:
        return RunChild(new CRegisterNPMessageAP(item.m_strParam[4]), &CToDoAP::MailSentStep);
    case kToDoAbsenceCancel:
        return RunChild(new CRegisterNPMessageAP(CString()), &CToDoAP::MailSentStep);
    case kToDoMimeOption:
        return RunChild(new CSetMimeOptionAP, &CToDoAP::MailSentStep);
    case kToDoSendBookGet:
        return RunChild(new CMailSDLAP, &CToDoAP::ItemDoneStep);
    case kToDoMailDelete:
        // Done whatever the host answered: the key has left the waiting mails either way.
        return RunChild(new CDeleteMailAP(item.m_strParam[0]), &CToDoAP::ItemDoneStep);
    case kToDoBinaryMailSend:
        return RunChild(new CSendBinaryMailAP(item.m_strParam[3], item.m_strParam[0], item.m_strParam[1],
                                              item.m_strParam[2]),
                        &CToDoAP::MailSentStep);
    default:
        return ItemDoneStep();
    }
}

AutoPilotResult CToDoAP::MailSentStep()
{
    return m_bChildOK ? ItemDoneStep() : GoNext();
}

BOOL CToDoAP::NeedsMimeCleanup() const
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || app->m_nMimeHostSettings != 1 || !m_posNext)
        return FALSE;
    POSITION pos = m_posNext;
    const CToDoItem* next = static_cast<const CToDoItem*>(m_pRunList->GetNext(pos));
    if (next->m_strUserID != app->m_strCurrentID)
        return FALSE;
    return !(next->m_nOpCode == kToDoMailReceive && next->m_strArea == "MAIL" && IsMimeMailListLine(next->m_strParam[0]));
}

AutoPilotResult CToDoAP::MailReceivedStep()
{
    m_bSavedChildResult = m_bChildOK;
    if (NeedsMimeCleanup())
        return RunChild(new CMimeCleanupAP, &CToDoAP::MailCleanedStep);
    return MailCleanedStep();
}

AutoPilotResult CToDoAP::MailCleanedStep()
{
    return m_bSavedChildResult ? ItemDoneStep() : GoNext();
}

AutoPilotResult CToDoAP::OtherIdMailStep()
{
    MoveFinishedToDoneList();
    if (m_pCurrentItem->m_nOpCode != kToDoOtherIdMailCheck)
        return ItemDoneStep();
    // The check may drop the other ID's new-mail walks behind this item, moving the next position on.
    return RunChild(new CSmchkAP(m_pCurrentItem->m_strParam[0], m_pRunList, &m_posNext), &CToDoAP::ItemDoneStep);
}

/*
 * Runs three child autopilots in turn; the lister fills m_Entries and the receiver gets the same
 * list by address, so it is cleared only after both have ended.
 */
#include "mail/MailWalkAP.h"

#include "mail/EnterMailAP.h"
#include "mail/MailListAP.h"
#include "mail/ReceiveMailsAP.h"

IMPLEMENT_DYNAMIC(CMailWalkAP, CAutoPilot)

AutoPilotResult CMailWalkAP::FirstStep()
{
    return RunChild(new CEnterMailAP, &CMailWalkAP::ListStep);
}

AutoPilotResult CMailWalkAP::ListStep()
{
    return RunChild(new CMailListAP(&m_Entries), &CMailWalkAP::ReceiveStep);
}

AutoPilotResult CMailWalkAP::ReceiveStep()
{
    return RunChild(new CReceiveMailsAP(&m_Entries), &CMailWalkAP::DoneStep);
}

AutoPilotResult CMailWalkAP::DoneStep()
{
    m_Entries.clear();
    return AP_DONE;
}

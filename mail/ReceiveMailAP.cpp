/*
 * Picks the autopilot for a mail by the character at index 23 of its list line, runs it as a child
 * and finishes when it has ended.
 */
#include "mail/ReceiveMailAP.h"

#include "mail/ReceiveBinaryMailAP.h"
#include "mail/ReceiveMimeMailAP.h"
#include "mail/ReceiveTextMailAP.h"

IMPLEMENT_DYNAMIC(CReceiveMailAP, CAutoPilot)

namespace {

constexpr int kKindColumn = 23;

} // namespace

BOOL IsMimeMailListLine(const CString& title)
{
    // The index counts from zero, so a line needs at least 24 characters to have a kind.
    return title.GetLength() > kKindColumn && title[kKindColumn] == 'M';
}

CReceiveMailAP::CReceiveMailAP(const CString& title, const CString& action, const CString& senderName)
    : m_strTitle(title), m_strAction(action), m_strSenderName(senderName)
{
}

AutoPilotResult CReceiveMailAP::FirstStep()
{
    // A title without a kind character names no mail this program can receive.
    if (m_strTitle.GetLength() <= kKindColumn)
        return AP_FAILED;
    switch (m_strTitle[kKindColumn]) {
    case ' ':
    case 'S':
        return RunChild(new CReceiveTextMailAP(m_strTitle, CString()), &CReceiveMailAP::EndedStep);
    case 'M':
        return RunChild(new CReceiveMimeMailAP(m_strTitle), &CReceiveMailAP::EndedStep);
    case 'A':
        return RunChild(new CReceiveTextMailAP(m_strTitle, "SAV"), &CReceiveMailAP::EndedStep);
    case 'B':
    case 'N':
        // The action is passed as the local file name here; when it is empty, the child makes a
        // name from the subject.
        return RunChild(new CReceiveBinaryMailAP(m_strTitle, m_strAction, m_strSenderName),
                        &CReceiveMailAP::EndedStep);
    default:
        return AP_FAILED;
    }
}

AutoPilotResult CReceiveMailAP::EndedStep()
{
    // Reports done without looking at how the child ended.
    return AP_DONE;
}

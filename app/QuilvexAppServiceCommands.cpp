// The service menu's areas of one fixed index (weekly news, bills, profiles, each ID's mail) and the
// file menu's terminal window. None needs a connection; a mail item waits for its ID.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "comm/TerminalFrame.h"
#include "comm/TerminalView.h"
#include "platform/win/CCmdTarget.h"
#include "res/resource.h"

namespace {

// The three mail items in menu order, each with its ID's setting and its mnemonic digit.
struct MailItem {
    UINT command;
    CString CQuilvexApp::*id;
    char digit;
};

const MailItem kMailItems[] = {
    {IDM_MAIL1, &CQuilvexApp::TavixID, '1'},
    {IDM_MAIL2, &CQuilvexApp::TavixID2, '2'},
    {IDM_MAIL3, &CQuilvexApp::TavixID3, '3'},
};

const MailItem* FindMailItem(UINT command)
{
    for (const MailItem& item : kMailItems)
        if (item.command == command)
            return &item;
    return nullptr;
}

} // namespace

void CQuilvexApp::OnFixedArea(UINT id)
{
    switch (id) {
    case IDM_WEEKLY_NEWS:
        OpenAreaIndex("NEW", "NEW");
        break;
    case IDM_BILL:
        OpenAreaIndex("BILL", "BILL");
        break;
    case IDM_PROFILE:
        OpenAreaIndex("PROFILE", "PROFILE");
        break;
    default:
        break;
    }
}

void CQuilvexApp::OnMail(UINT id)
{
    const MailItem* item = FindMailItem(id);
    if (!item || (this->*item->id).IsEmpty())
        return;
    OpenAreaIndex("MAIL", this->*item->id);
}

void CQuilvexApp::OnUpdateMail(CCmdUI* pCmdUI)
{
    const MailItem* item = FindMailItem(pCmdUI->m_nID);
    if (!item || (this->*item->id).IsEmpty()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    // The menu names the ID in place of the static caption.
    CString caption = "メール ";
    caption += this->*item->id;
    caption += "(\x1e";
    caption += item->digit;
    caption += ")";
    pCmdUI->SetText(caption);
}

CTerminalDoc* CQuilvexApp::ShowTerminalWindow(int group)
{
    if (m_pTerminalFrame)
        ShowFrame(m_pTerminalFrame);
    else
        OpenTerminalWindow(group);
    return m_pTerminalView ? m_pTerminalView->GetDocument() : nullptr;
}

void CQuilvexApp::OnTerminal()
{
    ShowTerminalWindow(-1);
}

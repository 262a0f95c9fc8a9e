// The application's commands of the browser: its settings dialogs, the browse modes, the
// next-article fallbacks and stopping at each page.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "browser/BrowserSettingsDlg.h"
#include "browser/ConfirmOptionsDlg.h"
#include "browser/OneKeyBrowseDlg.h"
#include "browser/WorkspaceSettingsDlg.h"
#include "core/InternalNotification.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "res/resource.h"

namespace {

// Applies the browser's settings and handles its mode and article commands at application level.
// The settings commands let a dialog edit the application's own values, then tell the windows what
// changed. Fonts are rebuilt as a set, and the old set is handed to the caller so that it can
// outlive the switch. Browse modes are translated from command ids through one table, which serves
// both the command and its check mark.
std::unique_ptr<CFont> MakeViewFont(const CFontSetting& setting)
{
    LOGFONT logFont{};
    setting.GetLogFont(&logFont);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&logFont);
    return font;
}

struct ModeCommand {
    UINT id;
    int mode;
};
constexpr ModeCommand kModeCommands[] = {
    {IDM_MODE_UNREAD, kBrowseUnread},   {IDM_MODE_NEW, kBrowseNew},     {IDM_MODE_SEARCH, kBrowseFound},
    {IDM_MODE_CHECKED, kBrowseChecked}, {IDM_MODE_SAVED, kBrowseSaved},
};

// -1 for a command that is no browse mode.
int ModeOfCommand(UINT id)
{
    for (const ModeCommand& command : kModeCommands)
        if (command.id == id)
            return command.mode;
    return -1;
}

// Compares on and off only: a change from 1 to 2 does not count, one from 0 to 2 does.
BOOL Changed(int before, int after)
{
    return (before != 0) != (after != 0);
}

} // namespace

// Each exchange installs the new font and moves the old one into the result. The caller has to
// hold that result until the windows have switched; dropping it deletes the old fonts at once.
CQuilvexApp::CViewFonts CQuilvexApp::CreateFonts()
{
    CViewFonts previous;
    previous.title = std::exchange(m_pTitleFont, MakeViewFont(TitleFont));
    previous.text = std::exchange(m_pTextFont, MakeViewFont(TextFont));
    previous.mesEdit = std::exchange(m_pMesEditFont, MakeViewFont(MesEditFont));
    previous.terminal = std::exchange(m_pTerminalFont, MakeViewFont(TerminalFont));
    previous.selector = std::exchange(m_pSelectorFont, MakeViewFont(SelectorFont));
    return previous;
}

void CQuilvexApp::OnBrowserSettings()
{
    // The dialog writes into the application itself, so the old values must be copied before it
    // opens.
    const int hScroll = TitleHScroll;
    const int mailName = MailName;
    const int hideEncoded = HideEncodedText;
    if (CBrowserSettingsDlg::EditSettings(*this, m_pMainWnd) != IDOK)
        return;
    UpdateKeptRecordFlags();
    // The general notification goes out after every OK; the three below only when their own
    // setting was switched on or off.
    PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyBrowserSettings, 0);
    if (Changed(hScroll, TitleHScroll))
        PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyTitleHScroll, TitleHScroll);
    if (Changed(mailName, MailName))
        PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyMailNames, 0);
    if (Changed(hideEncoded, HideEncodedText))
        PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyHideEncodedText, 0);
}

void CQuilvexApp::OnConfirmations()
{
    CConfirmOptionsDlg::EditSettings(*this, m_pMainWnd);
}

void CQuilvexApp::OnWindowsFonts()
{
    if (CWorkspaceSettingsDlg::EditSettings(*this, m_pMainWnd) != IDOK)
        return;
    // The windows still draw with the old fonts until they have taken the new ones.
    CViewFonts previous = CreateFonts();
    // The old fonts are deleted when the method returns, which is after this send.
    SendNotificationToDescendants(kNotifyDisplaySettings, 0);
}

void CQuilvexApp::OnOneKey()
{
    if (!m_pOneKeyData)
        return;
    COneKeyBrowseDlg dialog(m_pOneKeyData.get(), m_pMainWnd);
    dialog.DoModal();
}

void CQuilvexApp::OnBrowseMode(UINT id)
{
    SetBrowseMode(ModeOfCommand(id));
}

void CQuilvexApp::OnUpdateBrowseMode(CCmdUI* pCmdUI)
{
    // The first entry of ViewMode is the current mode, so one item of the group gets the mark.
    pCmdUI->SetCheck(ViewMode[0] == ModeOfCommand(pCmdUI->m_nID) ? 1 : 0);
}

// Falls back to the first area. OnExpressNext takes the same way and differs only in the flag,
// which both set before the jump.
void CQuilvexApp::OnNextArticle()
{
    m_bExpressNext = FALSE;
    GoToFirstArea();
}

void CQuilvexApp::OnPrevArticle()
{
    // No window moved back: there is no list to start from backwards.
    m_bExpressNext = FALSE;
}

void CQuilvexApp::OnExpressNext()
{
    m_bExpressNext = TRUE;
    GoToFirstArea();
}

void CQuilvexApp::OnStopAtPage()
{
    // Any nonzero value counts as on and turns to 0, so the setting is 0 or 1 after a toggle.
    StopAtPage = StopAtPage == 0 ? 1 : 0;
}

void CQuilvexApp::OnUpdateStopAtPage(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(StopAtPage != 0 ? 1 : 0);
}

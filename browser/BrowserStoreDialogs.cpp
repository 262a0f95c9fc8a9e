/*
 * Forwards the store's dialog requests to the browser's dialogs, so the store code needs to know
 * only the interface. Most calls pass the main window as parent and hand the dialog's answer
 * straight back.
 */
#include "browser/BrowserStoreDialogs.h"

#include "app/QuilvexApp.h"
#include "browser/ChangeMarkDlg.h"
#include "browser/SearchStringDlg.h"
#include "browser/SelectMarkedDlg.h"
#include "browser/TitleFrame.h"
#include "mail/WhosWhoDlg.h"
#include "store/ArticleDoc.h"

namespace {

CWnd* MainWindow()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pMainWnd : nullptr;
}

} // namespace

BOOL CBrowserStoreDialogs::ChangeMarks(CArticleDoc*, int& action, BOOL& allArticles)
{
    return CChangeMarkDlg::Ask(action, allArticles, MainWindow());
}

BOOL CBrowserStoreDialogs::SelectMarked(CArticleDoc*, int& kind, BOOL& unmarked, BOOL& add)
{
    CQuilvexApp* app = GetQuilvexApp();
    // Without an application the view mode is passed as -1.
    return CSelectMarkedDlg::Ask(app ? app->ViewMode[0] : -1, kind, unmarked, add, MainWindow());
}

void CBrowserStoreDialogs::SearchString(CArticleDoc*, const CString& area, const CString& base,
                                        const CString& text, BOOL severalSelected)
{
    CSearchStringDlg::Run(nullptr, area, base, text, severalSelected);
}

void CBrowserStoreDialogs::WhosWho(CSortedStringArray* ids)
{
    CWhosWhoDlg dialog(TRUE, 0, 0, 0, MainWindow());
    // Set before DoModal, because the dialog runs to its end inside that call. The array stays the
    // caller's.
    dialog.m_pOfferedSenders = ids;
    dialog.DoModal();
}

CString CBrowserStoreDialogs::GetActiveTitleText(CArticleDoc* doc)
{
    return CTitleFrame::GetActiveTitleText(doc);
}

/*
 * Shared steps of the upload wizards' first pages: looking up names and titles, handling the quote
 * buttons, running page 2, and finishing with either an open editor or reservations. Most helpers
 * take the page as a plain window or dialog and keep no state between calls. For text files,
 * ChooseUploadTextFiles yields the paths and ReserveWizardTextFiles makes one reservation from
 * each.
 */
#include "editor/WizardSupport.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/HistoryStringArray.h"
#include "core/SplitMessageFile.h"
#include "editor/UpWizardPage2Dlg.h"
#include "mail/ResTitleFormatList.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"

CString GetUserNameOf(const CString& id)
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    // An empty id is turned away first; otherwise it would match an account slot that is not
    // filled in and return that slot's name.
    if (!app || id.IsEmpty())
        return CString();
    if (id == app->TavixID)
        return app->UserName;
    if (id == app->TavixID2)
        return app->UserName2;
    if (id == app->TavixID3)
        return app->UserName3;
    return CString();
}

CString MakeWizardReplyTitle(const CString& area, const CString& subArea, const CString& answered)
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    // An empty list stands in when the application has none, so the title is still made by the
    // same routine. It must live as long as the reference below.
    const CResTitleFormatList none;
    const CResTitleFormatList& formats = app && app->m_pResTitleFormats ? *app->m_pResTitleFormats : none;
    CString title;
    return formats.MakeReplyTitle(title, area, subArea, answered);
}

void FillHistoryCombo(CComboBox* combo, const CHistoryStringArray& history)
{
    if (!combo)
        return;
    combo->ResetContent();
    for (int i = 0; i < history.GetSize(); ++i)
        combo->AddString(history[i]);
    // Strings are added in history order to match the current index. An index outside the history
    // clears the edit text instead.
    if (history.m_nCurrent >= 0 && history.m_nCurrent < history.GetSize())
        combo->SetCurSel(history.m_nCurrent);
    else
        combo->SetWindowText("");
}

void EnableControl(CWnd* dialog, int id, BOOL enable)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->EnableWindow(enable);
}

namespace {
constexpr int kQuoteNone = 502;
constexpr int kQuoteSelection = 503;
constexpr int kQuoteWhole = 504;
} // namespace

BOOL CheckWizardTitle(const CString& title)
{
    if (title.GetLength() <= kMaxWizardTitle)
        return TRUE;
    AfxMessageBox(IDS_10054);
    return FALSE;
}

int CheckedQuoteMode(const CWnd* dialog)
{
    if (dialog->IsDlgButtonChecked(kQuoteNone))
        return 0;
    // With none of the three buttons checked the result is 2.
    return dialog->IsDlgButtonChecked(kQuoteSelection) ? 1 : 2;
}

void CheckQuoteMode(CWnd* dialog, int mode)
{
    // Relies on the three ids being consecutive: mode 1 checks 503, and a mode outside 0 to 2
    // falls back to 502.
    dialog->CheckRadioButton(kQuoteNone, kQuoteWhole, kQuoteNone + (mode >= 0 && mode <= 2 ? mode : 0));
}

void EnableQuoteModes(CWnd* dialog, BOOL enable)
{
    for (int id : {kQuoteNone, kQuoteSelection, kQuoteWhole})
        EnableControl(dialog, id, enable);
}

BOOL RunWizardPage2(CDialog* page1, CUpWizardPage2Dlg& page2)
{
    const INT_PTR result = page2.DoModal();
    // Cancelling page 2 ends the whole wizard. The back button also returns FALSE but leaves page
    // 1 open, so the caller should simply stop there.
    if (result == IDCANCEL)
        page1->EndDialog(IDCANCEL);
    return result == IDOK;
}

void OpenWizardMessage(CDialog* page1, const CString& text, CToDoItem* item)
{
    page1->EndDialog(IDOK);
    // The item is deleted here only if no editor opened; after a success this function no longer
    // touches it.
    if (!OpenMessageEditor(text, item, TRUE))
        delete item;
}

void ShowControl(CWnd* dialog, int id, BOOL show)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CString TextAfterLines(const CString& text, int lineCount)
{
    int start = 0;
    for (int i = 0; i < lineCount; ++i) {
        const int end = text.Find("\r\n", start);
        // Too few line breaks give an empty string. For "a\r\nb" and one line, the break is at 1,
        // the start moves to 3 and "b" is left.
        if (end < 0)
            return CString();
        start = end + 2;
    }
    return text.Mid(start);
}

BOOL ChooseUploadFile(CWnd* parent, CString& path)
{
    CFileDialog dialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "すべてのﾌｧｲﾙ (*.*)|*.*||",
                       parent);
    // The dialog structure holds only a pointer to the title, so this string must outlive DoModal.
    const CString title = LoadStringResource(IDS_10074);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

BOOL ChooseUploadTextFiles(CWnd* parent, CStringList& files)
{
    CString path;
    if (!ChooseUploadFile(parent, path))
        return FALSE;
    return SplitMessageFile(path, files);
}

namespace {
void ReserveTextFiles(const CStringList& files, const CToDoItem& pattern, BOOL pathInParam3)
{
    CToDoList* reservations = GetReservationList();
    for (POSITION pos = files.GetHeadPosition(); pos;) {
        const CString& path = files.GetNext(pos);
        auto* item = new CToDoItem;
        item->m_strUserID = pattern.m_strUserID;
        item->m_strArea = pattern.m_strArea;
        item->m_strSecondKey = pattern.m_strSecondKey;
        item->m_strSubArea = pattern.m_strSubArea;
        item->m_nOpCode = pattern.m_nOpCode;
        for (int i = 0; i < 5; ++i)
            item->m_strParam[i] = pattern.m_strParam[i];
        // The path goes into index 2 or 3 and also into index 4, over the pattern's values; the
        // other of 2 and 3 keeps what the pattern had.
        item->m_strParam[pathInParam3 ? 2 : 3] = path;
        item->m_strParam[4] = path;
        item->m_nHoldState = pattern.m_nHoldState;
        item->m_strExtra = pattern.m_strExtra;
        reservations->AddSorted(item);
    }
    // Saved once, after all the items are in the list.
    reservations->Save();
}
} // namespace

void ReserveWizardTextFiles(CDialog* page1, const CStringList& files, CToDoItem pattern, BOOL pathInParam3)
{
    // Asked while page 1 is still open to be the parent, and only once, so every file gets the
    // same hold state. The pattern is a copy, so the caller's item keeps its own.
    pattern.m_nHoldState = AskReservationHold(kHoldNone, page1);
    page1->EndDialog(IDOK);
    ReserveTextFiles(files, pattern, pathInParam3);
}

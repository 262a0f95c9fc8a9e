/*
 * Ties one message text to the reservation that will send it, from opening the editor window to
 * closing it. SetToDoItem takes the reservation and sets the title and line limit. OnReserve saves
 * the text, then hands the reservation to the list; the other ways out either give it back or let
 * it die with the document. The text itself lives in the first view, so loading and saving need
 * that view. The item's m_strParam[4] holds the message file's path, and while it is empty the
 * message has no file to go back to.
 */
#include "editor/MesEditDoc.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/UploadText.h"
#include "core/PathUtils.h"
#include "editor/AttachmentDlg.h"
#include "editor/CheckAttachedMail.h"
#include "editor/LibUploadDlg.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SafeSave.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/HPList.h"

namespace {

constexpr int kExtendedHomePartyLines = 101;
constexpr int kHomePartyLines = 21;
constexpr int kAbsenceNoticeLines = 100;
constexpr int kProfileLines = 100;
constexpr int kMailLines = 3000;

BOOL HasStxExtension(const CString& path)
{
    const int length = path.GetLength();
    // The length test comes first, so a name shorter than the extension never gives Mid a negative
    // start.
    return length >= 4 && path.Mid(length - 4).CompareNoCase(".STX") == 0;
}

BOOL IsAbsolutePath(const char* path)
{
    return path[0] == '/' || path[0] == '\\';
}

} // namespace

IMPLEMENT_DYNCREATE(CMesEditDoc, CDocument)

// clang-format off
BEGIN_MESSAGE_MAP(CMesEditDoc, CDocument)
    ON_COMMAND(IDM_RESERVE, OnReserve)
    ON_UPDATE_COMMAND_UI(IDM_RESERVE, OnUpdateAlwaysEnabled)
    ON_COMMAND(IDM_CANCEL_RESERVATION, OnCancelReservation)
    ON_UPDATE_COMMAND_UI(IDM_CANCEL_RESERVATION, OnUpdateAlwaysEnabled)
    ON_COMMAND(IDM_CANCEL_EDIT, OnCancelEdit)
    ON_UPDATE_COMMAND_UI(IDM_CANCEL_EDIT, OnUpdateCancelEdit)
    ON_COMMAND(IDM_MODIFY_INFO, OnModifyInfo)
    ON_UPDATE_COMMAND_UI(IDM_MODIFY_INFO, OnUpdateModifyInfo)
    ON_COMMAND(IDM_ATTACHMENTS, OnAttachments)
    ON_UPDATE_COMMAND_UI(IDM_ATTACHMENTS, OnUpdateAttachments)
END_MESSAGE_MAP()
// clang-format on

CMesEditDoc::CMesEditDoc() = default;

CMesEditDoc::~CMesEditDoc() = default;

CString CMesEditDoc::MakeUploadFileName()
{
    return MakeUploadTextPath();
}

// On FALSE, resolved is left untouched, so callers must test the result before they use it.
BOOL CMesEditDoc::ResolveMessagePath(const char* path, CString& resolved)
{
    if (!path || !*path)
        return FALSE;
    if (IsAbsolutePath(path)) {
        resolved = path;
        return TRUE;
    }
    // A stored relative name means the data folder, never the current folder or an option.
    if (!IsDataFolderRelativeName(path))
        return FALSE;
    resolved = GetDataFolderPath(path);
    return TRUE;
}

CMesEditView* CMesEditDoc::GetFirstEditView() const
{
    // The cast gives null when the first view is of another class, so callers have to check for
    // null even when a view exists.
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<CMesEditView*>(GetNextView(pos)) : nullptr;
}

// ---- The opener's calls ----

void CMesEditDoc::SetText(const char* text)
{
    if (CMesEditView* view = GetFirstEditView()) {
        view->SetText(text);
        view->Invalidate();
    }
}

void CMesEditDoc::SetToDoItem(CToDoItem* item, BOOL)
{
    // Deletes a reservation held before. Passing null just clears it and leaves the title and
    // limit as they were.
    m_pToDoItem.reset(item);
    if (!item)
        return;
    // A reference into the item: the full path written below replaces the stored relative name
    // there, so a later OnReserve saves to the same file. A name that can't be resolved stays as
    // it is.
    CString& path = item->m_strParam[4];
    CString resolved;
    if (!path.IsEmpty() && ResolveMessagePath(path, resolved)) {
        path = resolved;
        m_strPathName = resolved;
    }
    SetTitle(item->GetTitle());
    ChooseLineLimit(*item);
    SetModifiedFlag(TRUE);
    CMesEditView* view = GetFirstEditView();
    if (!view)
        return;
    view->m_strQuotePrefix = item->m_strExtra;
    // The view gets its own copy of the limit, so this has to follow ChooseLineLimit.
    view->m_nLineLimit = m_nLineLimit;
    view->UpdateScrollRange();
    view->Invalidate();
    if (item->m_nOpCode == kToDoTextMailSend)
        if (auto* frame = dynamic_cast<CMesEditFrame*>(view->GetParentFrame()))
            frame->ShowAttachmentButton();
}

void CMesEditDoc::ChooseLineLimit(const CToDoItem& item)
{
    // The area is tested before the operation, and a case that fits nothing keeps the limit in
    // force, 300 at first. An absence notice in "MAIL" gets 100 lines, while a text mail in "MAIL"
    // falls through to the last branch and gets 3000. A home party missing from the list also
    // keeps the old limit.
    if (item.m_strArea == "HP") {
        const CQuilvexApp* app = GetQuilvexApp();
        const CHPData* party = app && app->m_pHPList ? app->m_pHPList->Find(item.m_strSubArea) : nullptr;
        if (party)
            m_nLineLimit = party->m_bExtended ? kExtendedHomePartyLines : kHomePartyLines;
    } else if (item.m_strArea == "MAIL" && item.m_nOpCode == kToDoAbsenceRegister) {
        m_nLineLimit = kAbsenceNoticeLines;
    } else if (item.m_strArea == "PROFILE") {
        m_nLineLimit = kProfileLines;
    } else if (item.m_nOpCode == kToDoTextMailSend || item.m_nOpCode == kToDoSysopMail) {
        m_nLineLimit = kMailLines;
    }
}

// ---- Reading and writing the message file ----

void CMesEditDoc::Serialize(CArchive& ar)
{
    if (CMesEditView* view = GetFirstEditView())
        view->SerializeText(ar);
}

BOOL CMesEditDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

BOOL CMesEditDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    CString path;
    if (!ResolveMessagePath(lpszPathName, path))
        return FALSE;
    CMesEditView* view = GetFirstEditView();
    // Flags older than their text belong to a text since changed elsewhere.
    BOOL loadFlags = FALSE;
    CString flagsPath;
    if (HasStxExtension(path)) {
        flagsPath = GetLineFlagsPath(path);
        CFileStatus text, flags;
        // Equal times count as current, since a save writes the text first and the flags right
        // after it. Text at 10:00:05 with flags at 10:00:05 loads them; text at 10:00:06 does not.
        // Either file missing means no flags.
        loadFlags = CFile::GetStatus(path, text) && CFile::GetStatus(flagsPath, flags) &&
                    text.m_mtime <= flags.m_mtime;
    }
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    // The flags describe lines, so they can be applied only after the text has been read into the
    // view.
    if (loadFlags && view)
        view->ReadLineFlags(flagsPath);
    return TRUE;
}

BOOL CMesEditDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // Without the view there is no text, and an empty file must not replace the one on disk.
    CMesEditView* view = GetFirstEditView();
    if (!view)
        return FALSE;
    const CString path = lpszPathName;
    m_strFailedPath.Empty();
    CFile file;
    CFileException error;
    const BOOL saved = SafeSaveFile(
        file, path, path + ".tmp", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
        [&] {
            // Without the flush on delete, an exception in Serialize can't push a half-written
            // buffer to the file while the archive is destroyed. A good save therefore depends on
            // the explicit Close to write the rest.
            CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
            Serialize(ar);
            ar.Close();
        },
        nullptr, &error);
    // The document stays marked as modified on both failure paths, and the failed path tells the
    // caller which of the two files to report.
    if (!saved) {
        m_strFailedPath = path;
        return FALSE;
    }
    // Only texts in the upload folder have a flags file beside them; any other path is finished
    // once its text is saved.
    if (IsUploadTextPath(path)) {
        const CString flagsPath = GetLineFlagsPath(path);
        if (!view->GetLines().WriteFlags(flagsPath)) {
            // The old flags would fold the new text's lines wrongly; hard breaks only is honest.
            DeleteFile(flagsPath);
            m_strFailedPath = flagsPath;
            return FALSE;
        }
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CMesEditDoc::ReportCannotSave(const CString& path)
{
    CString text;
    text.LoadString(IDS_10123);
    text += "\r\n";
    text += path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, IDS_10123);
}

// ---- The commands ----

void CMesEditDoc::OnReserve()
{
    // Without a reservation there is nothing to save or queue, and the window just closes.
    if (m_pToDoItem) {
        // This refers into the item, so assigning or emptying it changes the reservation itself.
        // It must not be used after the item has been released below.
        CString& path = m_pToDoItem->m_strParam[4];
        const BOOL newName = path.IsEmpty();
        if (newName) {
            path = MakeUploadFileName();
            if (path.IsEmpty()) {
                // Every code of the day is taken: the reservation stays with the window.
                ReportCannotSave(GetDataFolderPath("UPLOAD"));
                return;
            }
        }
        if (!OnSaveDocument(path)) {
            ReportCannotSave(m_strFailedPath);
            // A name whose text never reached the disk must not go to the list with the item later.
            if (newName)
                path.Empty();
            return;
        }
        m_strPathName = path;
        // A refused attachment check leaves the window open with the reservation still here. The
        // text is already on disk and the item keeps its path, so the next attempt saves over the
        // same file.
        if (m_pToDoItem->m_nOpCode == kToDoTextMailSend && !m_pToDoItem->m_strParam[3].IsEmpty() &&
            !CheckAttachedMail(m_pToDoItem->m_strUserID, path, m_pToDoItem->m_strParam[3]))
            return;
        // Release empties the pointer before the window closes, so the document's destructor can't
        // delete an item that now belongs to the list.
        AddReservation(m_pToDoItem.release());
    }
    OnCloseDocument();
}

void CMesEditDoc::OnCancelReservation()
{
    if (AfxMessageBox(IDS_10077, MB_YESNO) != IDYES)
        return;
    SetModifiedFlag(FALSE);
    // The reservation is not handed on, so it is deleted together with the document.
    OnCloseDocument();
}

void CMesEditDoc::OnCancelEdit()
{
    if (m_pToDoItem) {
        // A message that was never saved has no file for the list to point to, so it can't be
        // given back; the menu update disables the command by the same test.
        if (m_pToDoItem->m_strParam[4].IsEmpty())
            return;
        if (AfxMessageBox(IDS_10163, MB_YESNO) != IDYES)
            return;
        ReturnReservation();
    }
    SetModifiedFlag(FALSE);
    OnCloseDocument();
}

void CMesEditDoc::ReturnReservation()
{
    CToDoList* reservations = GetReservationList();
    // The list owns the item from here, and the document's pointer is null, so a later close can't
    // return it twice. Text typed since the last save is not written.
    reservations->AddSorted(m_pToDoItem.release());
    reservations->Save();
}

void CMesEditDoc::OnModifyInfo()
{
    // The board message's registration dialog comes with the boards.
    if (m_pToDoItem && m_pToDoItem->m_nOpCode == kToDoUpload) {
        CLibUploadDlg dialog(AfxGetMainWnd());
        dialog.SetToDoItem(m_pToDoItem.get());
        dialog.DoModal();
    }
}

void CMesEditDoc::OnAttachments()
{
    if (m_pToDoItem && m_pToDoItem->m_nOpCode == kToDoTextMailSend) {
        // The dialog works on the document's own item, so it must end before the item is released;
        // being modal, it does.
        CAttachmentDlg dialog(m_pToDoItem.get(), FALSE, AfxGetMainWnd());
        dialog.DoModal();
    }
}

void CMesEditDoc::OnUpdateCancelEdit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pToDoItem && !m_pToDoItem->m_strParam[4].IsEmpty());
}

void CMesEditDoc::OnUpdateModifyInfo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pToDoItem &&
                   (m_pToDoItem->m_nOpCode == kToDoUpload || m_pToDoItem->m_nOpCode == kToDoBoardPost));
}

void CMesEditDoc::OnUpdateAttachments(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pToDoItem && m_pToDoItem->m_nOpCode == kToDoTextMailSend);
}

void CMesEditDoc::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---- Closing ----

void CMesEditDoc::ActivateOwnFrame()
{
    CMesEditView* view = GetFirstEditView();
    if (auto* child = view ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr)
        child->MDIActivate();
}

BOOL CMesEditDoc::SaveModified()
{
    // Several editor windows may be open when the application closes, so the one in question comes
    // to the front before the message box.
    ActivateOwnFrame();
    // With no file to return to, agreeing discards the message. Otherwise the reservation goes
    // back to the list. Answering anything but yes returns FALSE, which stops the closing and
    // leaves the reservation here.
    if (!m_pToDoItem || m_pToDoItem->m_strParam[4].IsEmpty()) {
        if (AfxMessageBox(IDS_10077, MB_YESNO) != IDYES)
            return FALSE;
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    if (AfxMessageBox(IDS_10163, MB_YESNO) != IDYES)
        return FALSE;
    ReturnReservation();
    SetModifiedFlag(FALSE);
    return TRUE;
}

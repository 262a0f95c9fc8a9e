/*
 * Holds the forum and area chosen in the selector and acts on them. The view writes both names and
 * names the list file to watch; the reservation commands then pick a dialog by the area's prefix,
 * and CheckWatchedFile tells the views whether that file changed. AddForum registers a record in
 * the application's list and has the views refill.
 */
#include "browser/ForumSelectDoc.h"

#include "app/QuilvexApp.h"
#include "areas/AnnDownloadDlg.h"
#include "areas/BBSReadDlg.h"
#include "areas/KiosaDownloadDlg.h"
#include "areas/LibDownloadDlg.h"
#include "core/PathUtils.h"
#include "editor/BoardUpWizardDlg.h"
#include "editor/LibUploadDlg.h"
#include "editor/UpWizardDlg.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"

#include <cstring>
#include <memory>

namespace {

bool StartsWith(const CString& text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CForumSelectDoc, CDocument)

// clang-format off
BEGIN_MESSAGE_MAP(CForumSelectDoc, CDocument)
    ON_COMMAND(IDM_UPLOAD_RESERVE, OnUploadReservation)
    ON_UPDATE_COMMAND_UI(IDM_UPLOAD_RESERVE, OnUpdateUploadReservation)
    ON_COMMAND(IDM_DOWNLOAD_RESERVE, OnDownloadReservation)
    ON_UPDATE_COMMAND_UI(IDM_DOWNLOAD_RESERVE, OnUpdateDownloadReservation)
END_MESSAGE_MAP()
// clang-format on

CForumSelectDoc::CForumSelectDoc()
{
    CQuilvexApp* app = GetQuilvexApp();
    // Borrowed from the application, and null without one; AddForum and OnUploadReservation test
    // for that.
    m_pForumList = app ? app->m_pForumList.get() : nullptr;
}

BOOL CForumSelectDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    SetTitle("フォーラム");
    return TRUE;
}

void CForumSelectDoc::Serialize(CArchive&) {}

BOOL CForumSelectDoc::AddForum(CForumData* data)
{
    // Takes ownership at once, so each early return below deletes the record.
    std::unique_ptr<CForumData> record(data);
    if (!m_pForumList)
        return FALSE;
    if (m_pForumList->Find(record->m_strName)) {
        AfxMessageBox(IDS_10026);
        return FALSE;
    }
    // The name becomes a folder of the data folder: one that would leave it is no forum name.
    CString folder, message;
    // The path is checked before the record is added, so a refused name leaves the list as it was.
    if (!MakeAreaFolderPath(record->m_strName, folder, message) || !m_pForumList->AddSorted(record.get())) {
        AfxMessageBox(IDS_10393);
        return FALSE;
    }
    // The list holds the record from here on; keeping it in the unique_ptr as well would delete it
    // under the list.
    record.release();
    CreateDirectory(folder); // an existing folder is no failure
    m_pForumList->Save();
    UpdateAllViews(nullptr, kForumListChanged);
    return TRUE;
}

void CForumSelectDoc::WatchFile(const char* path)
{
    m_strWatchedPath = path;
    // Cleared first so that a missing file does not keep the status of the one watched before.
    m_WatchedStatus = CFileStatus();
    m_bWatchedFilePresent = !m_strWatchedPath.IsEmpty() && CFile::GetStatus(m_strWatchedPath, m_WatchedStatus);
}

void CForumSelectDoc::CheckWatchedFile()
{
    // WatchFile overwrites both members, so the old state is copied before it takes the new one. A
    // file rewritten at the same size still counts as changed through its time.
    const BOOL wasPresent = m_bWatchedFilePresent;
    const CFileStatus was = m_WatchedStatus;
    WatchFile(m_strWatchedPath);
    const BOOL same = wasPresent == m_bWatchedFilePresent && was.m_mtime == m_WatchedStatus.m_mtime &&
                      was.m_size == m_WatchedStatus.m_size;
    UpdateAllViews(nullptr, same ? kListFileUnchanged : kListFileChanged);
}

void CForumSelectDoc::OnUploadReservation()
{
    // The record supplies the IDs and handles the dialogs are preset with, so without a registered
    // forum no dialog opens.
    const CForumData* forum = m_pForumList ? m_pForumList->Find(m_strCurrentForum) : nullptr;
    if (!forum)
        return;
    if (StartsWith(m_strCurrentArea, "ROOM")) {
        CUpWizardDlg wizard;
        wizard.SetTarget(m_strCurrentForum, m_strCurrentArea, "", "", "", "", "", "", forum->m_strID1,
                         forum->m_strHandle1, forum->m_strID2, forum->m_strHandle2, forum->m_strID3,
                         forum->m_strHandle3);
        wizard.DoModal();
    } else if (StartsWith(m_strCurrentArea, "L")) {
        CLibUploadDlg upload;
        upload.SetTarget(m_strCurrentForum, m_strCurrentArea, forum->m_strID1);
        upload.DoModal();
    } else if (m_strCurrentArea == "BUL") {
        CBoardUpWizardDlg wizard;
        wizard.SetTarget(m_strCurrentForum, "BUL", nullptr, nullptr, nullptr, nullptr, nullptr);
        wizard.DoModal();
    }
}

void CForumSelectDoc::OnUpdateUploadReservation(CCmdUI* pCmdUI)
{
    // These conditions mirror the branches of OnUploadReservation and must change with them. "ANN"
    // is absent because nothing is uploaded there, and an empty area disables the command.
    pCmdUI->Enable(StartsWith(m_strCurrentArea, "ROOM") || StartsWith(m_strCurrentArea, "L") ||
                   m_strCurrentArea == "BUL");
}

void CForumSelectDoc::OnDownloadReservation()
{
    // Unlike uploading, this needs no forum record: the dialogs are given the names alone.
    if (StartsWith(m_strCurrentArea, "ROOM")) {
        CKiosaDownloadDlg download;
        download.SetTarget(m_strCurrentForum, m_strCurrentArea, "");
        download.DoModal();
    } else if (StartsWith(m_strCurrentArea, "L")) {
        CLibDownloadDlg download;
        download.SetTarget(m_strCurrentForum, m_strCurrentArea, "", "");
        download.DoModal();
    } else if (m_strCurrentArea == "ANN") {
        CAnnDownloadDlg download;
        download.SetForum(m_strCurrentForum);
        download.DoModal();
    } else if (m_strCurrentArea == "BUL") {
        CBBSReadDlg download;
        download.SetTarget(m_strCurrentForum, "BUL", nullptr);
        download.DoModal();
    }
}

void CForumSelectDoc::OnUpdateDownloadReservation(CCmdUI* pCmdUI)
{
    // Same tests as the branches of OnDownloadReservation, "ANN" included.
    pCmdUI->Enable(StartsWith(m_strCurrentArea, "ROOM") || StartsWith(m_strCurrentArea, "L") ||
                   m_strCurrentArea == "ANN" || m_strCurrentArea == "BUL");
}

#pragma once
// The forum selector's document: the forum and area chosen in its view, the list file the view
// shows (watched, so that an access that rewrites it rebuilds the list), the registration of new
// forums, and the Access menu's reservations for the chosen area. Nothing of it is stored.
#include "platform/base/CFile.h"
#include "platform/win/CDocument.h"

class CCmdUI;
class CForumData;
class CForumList;

class CForumSelectDoc : public CDocument {
    DECLARE_DYNCREATE(CForumSelectDoc)
public:
    // The hints of UpdateAllViews.
    enum Hint : LPARAM { kForumListChanged = 0, kListFileChanged = 1, kListFileUnchanged = 2 };

    CForumSelectDoc();

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

    // Registers the forum (the call owns the record): FALSE after message 10026 for a name present
    // already; the forum's folder is made and the database saved.
    BOOL AddForum(CForumData* data);
    void WatchFile(const char* path);
    // Hint 1 when the watched file appeared, went or was written since, else hint 2.
    void CheckWatchedFile();

    CForumList* m_pForumList; // the application's, not owned
    CString m_strWatchedPath;
    BOOL m_bWatchedFilePresent = FALSE;
    CFileStatus m_WatchedStatus;
    CString m_strCurrentForum;
    CString m_strCurrentArea;

protected:
    afx_msg void OnUploadReservation();
    afx_msg void OnUpdateUploadReservation(CCmdUI* pCmdUI);
    afx_msg void OnDownloadReservation();
    afx_msg void OnUpdateDownloadReservation(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

#pragma once
// The class library's document: the data behind one or more views, with its path and title, the
// modified flag that makes closing ask to save, and loading and saving through Serialize.
#include "platform/base/CArchive.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/win/CCmdTarget.h"

class CDocTemplate;
class CFrameWnd;
class CView;

// The prompt before a modified document is closed ("%1": its name); also the box's help id.
#ifndef AFX_IDP_ASK_TO_SAVE
#define AFX_IDP_ASK_TO_SAVE 0xF10D
#endif
// The report of a save that failed; also the box's help id.
#ifndef AFX_IDP_FAILED_TO_SAVE_DOC
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#endif

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // Leaves its template's list of documents.
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle); // and the titles of the frames that show it
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file name part of the path.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- Views ----
    void AddView(CView* pView);
    // The last view of an auto-deleting document closes it.
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // ---- Life ----
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; on failure the contents are cleared and FALSE returned.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes beside the file first and replaces it only once all was on the disk; a save that
    // failed is reported (AFX_IDP_FAILED_TO_SAVE_DOC) and leaves the file as it was.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys every frame that shows the document, clears it and (auto-deleting) deletes it.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // TRUE when the document may go: unmodified, or saved or discarded as the user answers.
    virtual BOOL SaveModified();
    // TRUE unless the frame is the document's last and the user cancels.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    virtual void OnChangedViewList();
    virtual void OnIdle();
    // Saves to the document's path; FALSE (nothing asked yet) when it has none.
    virtual BOOL DoFileSave();
    // Saves to lpszPathName, or where the user chooses when it is nullptr: the file dialog comes
    // later, so a document without a path is not saved and this returns FALSE.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);

    // Through the document's own map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    friend class CDocTemplate;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
};

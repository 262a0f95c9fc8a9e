/*
 * Keeps the list of views on a document and drives loading, saving and closing around it. AddView
 * and RemoveView change the list and the view's back pointer together, then call
 * OnChangedViewList, which closes an auto-deleting document once the list is empty. Opening and
 * saving both run Serialize over an archive. CanCloseFrame asks about unsaved changes through
 * SaveModified, while OnCloseDocument closes without asking, so the question has to come first.
 * Closing may delete the object, so nothing may touch the document after OnCloseDocument or after
 * its last view is removed.
 */
#include "platform/win/CDocument.h"

#include "platform/base/CFile.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/base/SafeSave.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CView.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views that outlive the document must not reach back into it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    // The derived parts are already destroyed here, so RemoveDocument may use this pointer as a
    // plain CDocument and no more.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    // The title is the last part of the path; '\\' may be a trail byte, so only '/' separates.
    const char* name = m_strPathName;
    // "/data/log.txt" gives "log.txt"; a path without '/' becomes the title as it stands.
    for (const char* p = name; *p; ++p)
        if (*p == '/')
            name = p + 1;
    SetTitle(name);
}

void CDocument::AddView(CView* pView)
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt.
        POSITION here = pos;
        if (m_viewList.GetNext(pos) == pView) {
            m_viewList.RemoveAt(here);
            pView->m_pDocument = nullptr;
            // This call may delete the document, hence the immediate return.
            OnChangedViewList();
            return;
        }
    }
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    // While OnCloseDocument runs, m_bAutoDelete is FALSE, so removing the last view falls through
    // to the loop, which then has nothing to do.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    // The file is opened before the contents are cleared, so a path that cannot be opened leaves
    // the present document intact.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe))
        return FALSE;
    DeleteContents();
    SetModifiedFlag(TRUE); // until it has all been read
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
    } catch (CException&) {
        file.Abort();
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // A failure half way must not leave the old file truncated: write a copy, then replace.
    const CString path = lpszPathName;
    CFile file;
    BOOL saved = FALSE;
    try {
        saved = SafeSaveFile(file, path, path + ".tmp",
                             CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, [&] {
                                 // The archive is closed inside the callback so that its buffered
                                 // data is in the file before SafeSaveFile carries on.
                                 CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
                                 Serialize(ar);
                                 ar.Close();
                             });
    } catch (CUserException&) {
        return FALSE; // the document has told the user already
    } catch (CException&) {
        saved = FALSE;
    }
    if (!saved) {
        AfxMessageBox(AFX_IDP_FAILED_TO_SAVE_DOC, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Cleared on success alone: after a failed save the document still asks when it is closed.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames deletes the views, and the last view would close the document again.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The head is fetched anew on each pass, because destroying one frame can remove several views
    // and would invalidate a stored position.
    while (!m_viewList.IsEmpty()) {
        CView* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // The view may be deleted by now, so its pointer is just compared; finding it still at the
        // head shows that it is attached, and removing it keeps the loop from running forever.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view); // a view whose window outlived its frame
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // A document that does not delete itself stays behind, without views, and can be filled again.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt = LoadStringResource(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace("%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A save that fails returns FALSE, which stops the close just as Cancel does.
        return DoFileSave();
    default: // IDNO
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName));
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    if (!lpszPathName || !*lpszPathName)
        return FALSE;
    CString path = lpszPathName;
    if (!OnSaveDocument(path))
        return FALSE;
    // The path changes after the file has been written, so a failed save keeps the old name. With
    // bReplace FALSE the path and title stay, though the modified flag has been cleared.
    if (bReplace)
        SetPathName(path);
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Views without a frame are passed over, so they do not keep the question from being asked.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame != pFrame)
            return TRUE; // another frame still shows the document
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

void CDocument::OnIdle() {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

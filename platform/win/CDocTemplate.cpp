/*
 * Ties a document class, a frame class and a view class to one resource id and creates matching
 * sets of them at run time. Opening a file creates the document first, then the frame with a
 * creation context naming the view class, then loads or initialises the document, and lastly
 * updates the frame. The base class walks documents through GetFirstDocPosition and GetNextDoc,
 * while CMultiDocTemplate keeps the actual list and deletes what is left in it. Each listed
 * document points back to its template, so adding and removing must change both sides together.
 */
#include "platform/win/CDocTemplate.h"

#include "platform/base/Resources.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CView.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    m_strDocStrings = LoadStringResource(nIDResource);
}

// Fields are separated by newlines and counted from 0. In "A\nB\nC", index 1 skips one newline,
// starts at 2, ends at 3 and gives "B"; index 3 runs out of newlines and returns FALSE. An empty
// field still returns TRUE, so callers check the text too.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int field = 0; field < int(index); ++field) {
        int newline = m_strDocStrings.Find('\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

// Open documents are checked first, so a file already open is reported as such whatever its
// extension. Paths are compared as text without regard to case; two spellings of one file do not
// match. With the extension ".txt", "NOTES.TXT" is native and "notes.doc" foreign.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path = lpszPathName;
        if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    CDocument* doc = dynamic_cast<CDocument*>(object);
    // An object of the wrong class is deleted here, as nobody else holds it; if none was created,
    // the delete does nothing.
    if (!doc) {
        delete object;
        return nullptr;
    }
    // The call is virtual, so a derived template also enters the document in its list.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context lives on this stack frame, so nothing may keep a pointer to it after LoadFrame.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails deletes itself (PostNcDestroy).
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses; those saved before it stay saved.
BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document takes it out of the list: work on a copy.
    std::vector<CDocument*> docs;
    for (POSITION pos = GetFirstDocPosition(); pos;)
        docs.push_back(GetNextDoc(pos));
    // The copy holds plain pointers, so closing one document must not delete another that is still
    // to come.
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}

void CDocTemplate::OnIdle()
{
    for (POSITION pos = GetFirstDocPosition(); pos;)
        GetNextDoc(pos)->OnIdle();
}

// ---- CMultiDocTemplate ----

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents whose frames are already gone (or never had one) still belong to no one else.
    while (!m_docList.IsEmpty()) {
        CDocument* doc = static_cast<CDocument*>(m_docList.GetHead());
        // Unlinking before the delete shortens the list, which ends the loop, and clears the
        // document's pointer to this dying template.
        RemoveDocument(doc);
        delete doc;
    }
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    for (POSITION pos = m_docList.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the comparison, so the node to remove has to be remembered.
        // A document not in the list only loses its template pointer.
        POSITION here = pos;
        if (m_docList.GetNext(pos) == pDoc) {
            m_docList.RemoveAt(here);
            return;
        }
    }
}

// With the name "Doc" and a count of 2 the title is "Doc3". The number is used up even if
// OnNewDocument then fails.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    GetDocString(name, docName);
    CString title;
    title.Format("%s%u", name, ++m_nUntitledCount);
    pDocument->SetTitle(title);
}

// A null path makes a new untitled document. Returns nullptr on failure, with neither frame nor
// document left behind.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE; // a failed frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored before the failure paths below, which rely on it to have the document deleted along
    // with its last view.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow(); // the last view goes and takes the document
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is recorded only after a successful load.
        doc->SetPathName(lpszPathName);
    }
    // Comes last so that the views get their first update from a document that is already filled.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

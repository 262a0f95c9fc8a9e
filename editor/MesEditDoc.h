#pragma once
// The document of one message written in the built-in editor: its text in UPLOAD/<date><code>.STX
// with the soft breaks beside it in the .ST$ file, and the reservation that will carry it to the
// host, which it owns until the reservation list takes it.
#include "platform/win/CDocument.h"

#include <memory>

class CMesEditView;
class CToDoItem;

class CMesEditDoc : public CDocument {
    DECLARE_DYNCREATE(CMesEditDoc)
public:
    static constexpr int kDefaultLineLimit = 300;

    CMesEditDoc();
    ~CMesEditDoc() override;

    // The full path of a new message file whose .STX and .ST$ are both free; empty when no code of
    // the day is left. Updates LastStxName.
    static CString MakeUploadFileName();
    // A message file's path as the document uses it: absolute paths as they are, a name relative to
    // the data folder made into its path there; FALSE for a name that would leave the data folder.
    static BOOL ResolveMessagePath(const char* path, CString& resolved);

    // The whole text of the first view.
    void SetText(const char* text);
    // The document owns item from now on; takeBack matters only to the external editor.
    void SetToDoItem(CToDoItem* item, BOOL takeBack);
    CToDoItem* GetToDoItem() const { return m_pToDoItem.get(); }
    int GetLineLimit() const { return m_nLineLimit; }

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The .STX, then the .ST$, each saved over its old one only once complete. FALSE (reported by
    // the caller) when either failed; a failed .ST$ leaves no stale flags beside the new text.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL SaveModified() override;

    // The path that the last failed save could not write.
    const CString& GetFailedPath() const { return m_strFailedPath; }

    afx_msg void OnReserve();
    afx_msg void OnCancelReservation();
    afx_msg void OnCancelEdit();
    afx_msg void OnModifyInfo();
    afx_msg void OnAttachments();
    afx_msg void OnUpdateCancelEdit(CCmdUI* pCmdUI);
    afx_msg void OnUpdateModifyInfo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAttachments(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CMesEditView* GetFirstEditView() const;
    void ChooseLineLimit(const CToDoItem& item);
    // Shows the frame this document's question is about.
    void ActivateOwnFrame();
    // The unchanged reservation back into the list, the list saved.
    void ReturnReservation();
    void ReportCannotSave(const CString& path);

    std::unique_ptr<CToDoItem> m_pToDoItem;
    int m_nLineLimit = kDefaultLineLimit;
    CString m_strFailedPath;
};

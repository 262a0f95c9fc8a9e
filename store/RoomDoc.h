#pragma once
// A conference room (ROOMnn.IDX in its forum's folder, a group forum's room KIOSA\<name>.KIX): one
// 24-byte record per message with the reply tree, the thread order beside it, and the captures .TT$,
// .ME$ and .M2$ that the room autopilots leave for the next import. Closed rooms (.OIX, .OKX) are
// COldRoomDoc.
#include "core/RecordArray.h"
#include "store/ArticleDoc.h"
#include "store/IdxRecordTable.h"

class CShareFile;
class CUpWizardDlg;
class CKiosaDownloadDlg;

// One line of the thread order: its depth (0 for a root) and its message number.
struct ThreadOrderEntry {
    WORD wDepth;
    WORD wNumber;
};
static_assert(sizeof(ThreadOrderEntry) == 4);

class CRoomDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CRoomDoc)
public:
    static constexpr WORD kIndexVersion = 2;
    // A message's text keeps lines only while it is shorter than this.
    static constexpr DWORD kMaxMessageText = 30000;
    static constexpr UINT kCmdImportTextFile = 32771;
    static constexpr UINT kCmdImportTitleFile = 32784;
    static constexpr UINT kCmdReserveUpload = 32789;
    static constexpr UINT kCmdReserveDownload = 32790;

    CRoomDoc();
    ~CRoomDoc() override;

    CIdxRecordTable& GetTable() { return m_Index; }
    int GetThreadCount() const { return int(m_ThreadOrder.GetCount()); }
    const ThreadOrderEntry* GetThreadEntry(int position) const;

    // ---- The captures ----
    void ImportCaptureFile() override;
    // One message file: wExtraFlags on every new record; nDelimiterMode 0 decide by the file, 1
    // delimited from the start, 2 delimiters ignored; nTitleOnlyMode 0 title lines start records too,
    // 1 only message headers do. FALSE when it or the text file could not be opened.
    BOOL ImportMessageCapture(const CString& strPath, WORD wExtraFlags, int nDelimiterMode,
                              int nTitleOnlyMode);
    BOOL ImportTitleCapture(const CString& strPath, WORD wExtraFlags);
    // 0 no header; 1, 2 message headers (five-, three-digit numbers); 3, 4 title lines.
    static int ClassifyHeaderLine(const CString& strLine, BOOL bMessageHeadersOnly);

    // ---- The reply tree and the thread order ----
    void BuildThreadOrder() override;
    // The position in the index table of (order, index); -1 when there is no such record.
    int ToRecordIndex(int nOrder, int nIndex);

    // ---- The article document's operations ----
    int GetRecordCount() override { return int(m_Index.GetCount()); }
    WORD* GetRecordFlags(int order, int index) override;
    LONG* GetRecordTime(int order, int index) override;
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int targetOrder, int index) override;
    void RemoveRecord(int index) override;
    void SelectThread(int order, int index, BOOL add) override;
    BOOL GetSelectedSenderIDs(CSortedStringArray* ids) override;
    BOOL HasThreadView() override { return TRUE; }
    BOOL IsAreaOpen() override { return TRUE; }
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF unusedColor,
                        COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) override;
    CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) override;
    WORD GetThreadDepth(int order, int index) override;
    BOOL FindReplyTarget(int order, int index, int& target) override;
    BOOL HasArticleNumbers() override { return TRUE; }
    BOOL AskArticleNumber(int order, int unused, int& index) override;
    BOOL UsesRecordSeparators() override { return TRUE; }
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    // The sender's ID of a header or title line of kind 1-4 (empty for any other kind), and the
    // handle where the kind carries one.
    static CString SenderIdOf(const CString& line, int kind);
    static CString HandleOf(const CString& line, int kind);

protected:
    // The least forms of the reservation dialogs; a test looks at what they were given.
    virtual INT_PTR RunUpWizard(CUpWizardDlg& wizard);
    virtual INT_PTR RunDownloadDialog(CKiosaDownloadDlg& dialog);

    afx_msg void OnImportTextFile();
    afx_msg void OnImportTitleFile();
    afx_msg void OnReserveUpload();
    afx_msg void OnReserveDownload();
    DECLARE_MESSAGE_MAP()

private:
    struct MessageImport;

    BOOL ImportMessageFile(const CString& path, WORD extraFlags, int delimiterMode, int titleOnlyMode,
                           BOOL removeAfter);
    BOOL ImportTitleFile(const CString& path, WORD extraFlags, BOOL removeAfter);
    BOOL OpenTextFileForImport(CShareFile& text);
    void FinishImport();
    void InsertMessages(const CRecordArray& messages);
    CString GetErrorFilePath();
    void ShowImportStatus(UINT id, int count);

    // After a load: the links and the thread order checked against the records, rebuilt from the
    // reply-to numbers when they disagree.
    void RepairAfterLoad();
    BOOL LinksAreSound();
    BOOL ThreadOrderIsSound();
    void RelinkFromReplies();
    BOOL ReadFirstLine(CFile& file, DWORD offset, CString& line);
    void DrawThreadLines(CDC* pDC, POINT origin, SIZE cell, const IdxRecord* record, int depth, int hScroll);
    IdxRecord* RecordAt(int order, int index);

    CIdxRecordTable m_Index;
    CRecordArray m_ThreadOrder;
    // What the flag and time accessors hand out for a position without a record.
    WORD m_wAbsentFlags = 0;
    LONG m_lAbsentTime = 0;
};

// A closed room (OR%06d.OIX, KIOSA\旧%06d.OKX): read like a room, nothing reserved for it.
class COldRoomDoc : public CRoomDoc {
    DECLARE_DYNCREATE(COldRoomDoc)
public:
    BOOL IsAreaOpen() override { return FALSE; }

protected:
    afx_msg void OnReserveUpload();
    afx_msg void OnReserveDownload();
    afx_msg void OnUpdateReserveUpload(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReserveDownload(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// Field tests of the header layouts: a field of digits (with leading blanks when bLeadingBlanks; then
// blanks alone pass too), empty passing; and a user ID field, "********" or a valid user ID.
BOOL IsNumberField(const char* pszField, BOOL bLeadingBlanks);
BOOL IsUserIdField(const char* pszField);

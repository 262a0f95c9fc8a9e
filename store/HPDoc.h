#pragma once
// A home party's articles (HP\<key>.HIX, .TXT, capture .NE$; .TM$ while older data is converted):
// 34-byte records in key order with the reply tree, and the thread order of 6-byte entries.
#include "core/RecordArray.h"
#include "store/ArticleDoc.h"
#include "store/HIdxRecordTable.h"

class CCommentTargetDlg;

#pragma pack(push, 1)
struct HPThreadEntry {
    WORD wDepth;
    DWORD dwKey;
};
#pragma pack(pop)
static_assert(sizeof(HPThreadEntry) == 6);

class CHPDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CHPDoc)
public:
    static constexpr WORD kIndexVersion = 3;
    // The widest text that the 16-bit length field describes.
    static constexpr DWORD kMaxTextLength = 0xFFFF;
    static constexpr UINT kCmdImportTextFile = 32771;
    static constexpr UINT kCmdChangeCommentTarget = 32828;

    CHPDoc();
    ~CHPDoc() override;

    CHIdxRecordTable& GetTable() { return m_Index; }
    int GetThreadCount() const { return int(m_ThreadOrder.GetCount()); }
    const HPThreadEntry* GetThreadEntry(int position) const;
    BOOL IsConvertPending() const { return m_bConvert; }

    // One capture or text file; extraFlags on every record. FALSE when it or the text file could
    // not be opened (nothing is read then).
    BOOL ReadContents(const char* capturePath, WORD extraFlags);
    static BOOL IsHeaderLine(const CString& line);
    // The first reference to a message number 1-999 ("re", "RE:", "#"); 0 when none.
    static WORD FindReplyNumber(const char* text);

    int GetRecordCount() override { return int(m_Index.GetCount()); }
    WORD* GetRecordFlags(int order, int index) override;
    LONG* GetRecordTime(int order, int index) override;
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int targetOrder, int index) override;
    void RemoveRecord(int index) override;
    void SelectThread(int order, int index, BOOL add) override;
    BOOL GetSelectedSenderIDs(CSortedStringArray* ids) override;
    void ImportCaptureFile() override;
    BOOL HasThreadView() override { return TRUE; }
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF unusedColor,
                        COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) override;
    CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) override;
    WORD GetThreadDepth(int order, int index) override;
    void BuildThreadOrder() override;
    BOOL FindReplyTarget(int order, int index, int& target) override;
    BOOL UsesRecordSeparators() override { return FALSE; }
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    // The record's table position for (order, index); -1 when there is none.
    int ToRecordIndex(int order, int index);
    // Sets every selected record's reply number (0-999) and relinks it.
    void ChangeCommentTarget(WORD replyTo);

protected:
    // The chosen file, or FALSE when the dialog was cancelled; a test answers instead.
    virtual BOOL AskImportFile(CString& path);
    virtual INT_PTR RunCommentTargetDialog(CCommentTargetDlg& dialog);
    afx_msg void OnImportTextFile();
    afx_msg void OnChangeCommentTarget();
    DECLARE_MESSAGE_MAP()

private:
    HIdxRecord* RecordAt(int order, int index);
    int ThreadPositionOf(DWORD key);
    void DrawTreeLines(CDC* pDC, POINT origin, SIZE cell, const HIdxRecord* record, int depth, int hScroll);

    CHIdxRecordTable m_Index;
    CRecordArray m_ThreadOrder;
    BOOL m_bConvert = FALSE;
    WORD m_wAbsentFlags = 0;
    LONG m_lAbsentTime = 0;
};

// Fits text to a title format of "%T" (title), "%H" (handle), "%X" (number) and literal text
// compared without letter case; text left over is allowed. Each output may be null.
BOOL MatchTitleFormat(const char* format, const char* text, CString* number, CString* title, CString* handle);

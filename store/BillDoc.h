#pragma once
// What the service charged each ID (BILL\BILL.BIX, BILL.TXT, capture BILL.NE$): one record per
// monthly table or daily table of one month, its text the document's own header line and the table.
#include "store/ArticleDoc.h"
#include "store/BIdxRecordTable.h"

class CBillReadDlg;

#pragma pack(push, 1)
struct BillRecord {
    WORD wKind; // 0 monthly table, 1 daily table
    WORD wYear;
    WORD wMonth;
    LONG lTime; // the capture time
    WORD wFlags;
    DWORD dwTextOffset;
    WORD wTextLength;
    char achUserID[8]; // NUL-padded
};
#pragma pack(pop)
static_assert(sizeof(BillRecord) == CBIdxRecordTable::kRecordSize);

class CBillDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CBillDoc)
public:
    static constexpr DWORD kMaxTextLength = 0xFFFF;
    static constexpr DWORD kMaxArticleRead = 30080;
    static constexpr UINT kCmdReserveDownload = 32790;

    CBillDoc() = default;

    CBIdxRecordTable& GetTable() { return m_Table; }
    BillRecord* GetRecord(int index) const { return static_cast<BillRecord*>(m_Table.GetAt(index)); }

    int GetRecordCount() override { return int(m_Table.GetCount()); }
    WORD* GetRecordFlags(int order, int index) override;
    LONG* GetRecordTime(int order, int index) override;
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int, int index) override { return index; }
    void RemoveRecord(int index) override { m_Table.RemoveAt(index); }
    void ImportCaptureFile() override;
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF unusedColor,
                        COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) override;
    CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) override;
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;
    void Serialize(CArchive& ar) override { SerializeIndex(ar, m_Table); }
    void DeleteContents() override { m_Table.RemoveAll(); }

    // Takes in "/)$MON(" and "/)$DAY(" blocks; FALSE when the text file or the capture could not
    // be opened (nothing is taken in then).
    BOOL ReadContents(const char* capturePath, WORD baseFlags);

protected:
    // Dialog 220, which makes the reservation; a test answers instead.
    virtual INT_PTR RunReadDialog(CBillReadDlg& dialog);
    afx_msg void OnReserveDownload();
    DECLARE_MESSAGE_MAP()

private:
    void FileRecord(const BillRecord& record, BOOL keepLatest);

    CBIdxRecordTable m_Table;
};

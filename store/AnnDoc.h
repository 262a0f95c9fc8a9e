#pragma once
// A forum's announcements (<forum>/ANN.AIX, ANN.TXT, capture ANN.NE$): one record per visit of the
// announcement command, its title line the first line of its text.
#include "store/AIdxRecordTable.h"
#include "store/ArticleDoc.h"

class CAnnDownloadDlg;

class CAnnDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CAnnDoc)
public:
    // The longest text that the 16-bit length field holds.
    static constexpr DWORD kMaxTextLength = 0xFFFF;
    static constexpr UINT kCmdReserveDownload = 32790;

    CAnnDoc() = default;

    CAIdxRecordTable& GetTable() { return m_Table; }

    int GetRecordCount() override { return int(m_Table.GetCount()); }
    WORD* GetRecordFlags(int order, int index) override;
    LONG* GetRecordTime(int order, int index) override;
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int targetOrder, int index) override;
    void RemoveRecord(int index) override;
    void ImportCaptureFile() override;
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF unusedColor,
                        COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) override;
    CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) override;
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    // Takes in a capture of "/)$ANN(" blocks; FALSE when the text file or the capture could not be
    // opened (nothing is taken in then).
    BOOL ReadContents(const char* capturePath, WORD baseFlags);

protected:
    // Dialog 156 for the document's forum, which makes the reservation; a test looks at it instead.
    virtual INT_PTR RunDownloadDialog(CAnnDownloadDlg& dialog);
    afx_msg void OnReserveDownload();
    DECLARE_MESSAGE_MAP()

private:
    CAIdxRecordTable m_Table;
};

#pragma once
// The articles of one clipping-service holder (CLIP\<file name>.CIX, .TXT, capture .NE$): one
// record per "/)$CONTENTS(" block, its text the title line without its first six characters and
// the body as captured.
#include "store/ArticleDoc.h"
#include "store/CIdxRecordTable.h"

class CClipReadDlg;

class CClipDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CClipDoc)
public:
    static constexpr UINT kCmdReserveDownload = 32790;

    CClipDoc() = default;

    CCIdxRecordTable& GetTable() { return m_Table; }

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

    // Takes in a capture of "/)$CONTENTS(" blocks; FALSE when the text file or the capture could
    // not be opened (nothing is taken in then).
    BOOL ReadContents(const char* capturePath, WORD baseFlags);

protected:
    // Dialog 234 for the document's holder, which makes the reservation; a test looks at it instead.
    virtual INT_PTR RunReadDialog(CClipReadDlg& dialog);
    afx_msg void OnDownloadReservation();
    DECLARE_MESSAGE_MAP()

private:
    CCIdxRecordTable m_Table;
};

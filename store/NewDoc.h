#pragma once
// The weekly news (NEW\NEW.NIX, NEW.TXT, capture NEW.NE$): title-only records from the listed titles
// and text records of items read in full. A title list carries an identifier computed from its
// titles, so that a text fetched through a reservation replaces the title record it came from.
#include "store/ArticleDoc.h"
#include "store/NIdxRecordTable.h"

class CNewReadDlg;
class CStringList;

class CNewDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CNewDoc)
public:
    static constexpr WORD kIndexVersion = 2; // version 1 carried no identifiers
    static constexpr UINT kCmdReserveDownload = 32790;

    CNewDoc() = default;

    CNIdxRecordTable& GetTable() { return m_Table; }

    // Bit 31 set, bits 16-30 the strings' total length modulo 32768, bits 0-15 their CRC-16.
    static DWORD ComputeTitleBlockId(const CStringList& titles);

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

    // Takes in a capture of "/)$TITLE(" and "/)$CONTENTS(" blocks; FALSE when the text file or the
    // capture could not be opened (nothing is taken in then).
    BOOL ReadContents(const char* capturePath, WORD baseFlags);

    afx_msg void OnReserveDownload();

protected:
    // Opens dialog 229; the hook the tests stand in for.
    virtual INT_PTR RunReadDialog(CNewReadDlg& dialog);

private:
    class CImport;
    // The whole title of a title-only record: its text's first line after the date and blanks, or
    // the 62-byte field when the text cannot be read.
    CString FullTitleOf(int index);

    CNIdxRecordTable m_Table;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// A forum's library (<forum>/Lnn.LIX, Lnn.TXT, capture Lnn.NE$): one entry per data number, its text
// beginning with the library's list line. The records stand in ascending number order; the views see
// them through MapIndex, newest first unless LibOrder asks for number order.
#include "store/ArticleDoc.h"
#include "store/LIdxRecordTable.h"

class CLibDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CLibDoc)
public:
    // Field offsets of the 14-byte record.
    static constexpr int kTimeOffset = 0;
    static constexpr int kNumberOffset = 4;
    static constexpr int kFlagsOffset = 6;
    static constexpr int kTextOffsetOffset = 8;
    static constexpr int kTextLengthOffset = 12;
    // The longest text that the 16-bit length field holds.
    static constexpr DWORD kMaxTextLength = 0xFFFF;
    // The longest list line, its line end counted.
    static constexpr int kMaxListLineLength = 255;

    CLibDoc();

    CLIdxRecordTable& GetTable() { return m_Table; }
    int GetListOrder() const { return m_nListOrder; }

    // The record position of a display position, and back (the mapping is its own inverse).
    int MapIndex(int position) const;
    // The first line of the record's text with its line end; empty when the text file cannot be read.
    CString GetFirstLine(int record);

    // The list line of one entry; a data name that would make it longer than kMaxListLineLength is
    // cut at a whole character.
    static CString LibraryListLine(long number, const CString& uploaderId, const CString& date, long size,
                                   long count, const CString& type, const CString& name);

    // Takes in one capture of title lists, title-and-contents entries and downloaded entries; FALSE
    // when the text file or the capture could not be opened (nothing is taken in then).
    BOOL ReadContents(const char* capturePath, WORD newFlags);

    // The selected data numbers in display order as runs ("3-5,7"), and the first selected entry's
    // list line as the sample; what the download reservation hands its dialog.
    void CollectDownloadNumbers(CString& numbers, CString& sample);

    // The library upload dialog for this library, with the forum's reading ID; nothing when the
    // forum is not in the forum database.
    void OnUploadReservation();

    // The library download dialog for this library, with the selected numbers and the first
    // selected entry's list line.
    void OnDownloadReservation();

    static constexpr UINT kCmdUploadReservation = 32789;
    static constexpr UINT kCmdDownloadReservation = 32790;

    BOOL OnNewDocument() override;
    int GetRecordCount() override { return int(m_Table.GetCount()); }
    WORD* GetRecordFlags(int order, int index) override;
    LONG* GetRecordTime(int order, int index) override;
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int targetOrder, int index) override;
    void RemoveRecord(int index) override;
    BOOL GetSelectedSenderIDs(CSortedStringArray* ids) override;
    void ImportCaptureFile() override;
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF unusedColor,
                        COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) override;
    CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) override;
    BOOL HasArticleNumbers() override { return TRUE; }
    BOOL AskArticleNumber(int order, int unused, int& index) override;
    void OnBrowserOptionsChanged() override;
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // A position past the table reads as an empty record, so a stale view position cannot crash.
    BYTE* RecordAt(int position) const;
    // The record shown at a display position.
    BYTE* DisplayedRecord(int position) const { return RecordAt(MapIndex(position)); }

    CLIdxRecordTable m_Table;
    int m_nListOrder = 0;
    alignas(4) mutable BYTE m_AbsentRecord[CLIdxRecordTable::kRecordSize] = {};
};

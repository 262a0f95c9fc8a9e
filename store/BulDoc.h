#pragma once
// A forum's bulletin board (<forum>\BUL.UIX, BUL.TXT, capture BUL.NE$): one 32-byte record per
// posting listed or read, a posting found again within 30 days merged into its record.
#include "store/ArticleDoc.h"
#include "store/UIdxRecordTable.h"
#include <cstddef>
#include <string>

class CBBSReadDlg;
class CCaptureImport;

#pragma pack(push, 1)
struct BulletinRecord {
    char PosterID[8];   // zero-filled when shorter, no terminator when full
    char ListColumn[5]; // columns 16-20 of the title line, the same way
    BYTE reserved;      // written 0
    WORD TitleCrc;
    WORD wFlags;
    DWORD dwTextLength; // line ends counted as CR LF
    DWORD dwTextOffset;
    LONG lTime; // the capture block's time stamp
    WORD PartNumber;
};
#pragma pack(pop)
static_assert(sizeof(BulletinRecord) == 32 && offsetof(BulletinRecord, wFlags) == 16 &&
              offsetof(BulletinRecord, dwTextOffset) == 22 && offsetof(BulletinRecord, PartNumber) == 30);

class CBulDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CBulDoc)
public:
    static constexpr UINT kCmdDownloadReservation = 32790;
    static constexpr UINT kCmdUploadReservation = 32789;
    static constexpr DWORD kMaxArticleText = 30080;
    static constexpr WORD kIndexVersion = 3;

    CBulDoc() = default;

    CUIdxRecordTable& GetTable() { return m_Table; }
    BulletinRecord* GetRecord(int index) const { return static_cast<BulletinRecord*>(m_Table.GetAt(index)); }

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
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    // Takes in a capture of "/)$TITLE(" and "/)$CONTENTS(" blocks, newFlags added to every record;
    // FALSE when the text file or the capture could not be opened (nothing is taken in then).
    virtual BOOL ReadContents(const char* capturePath, WORD newFlags);
    // The BBS's postings carry the poster's handle on their second line.
    virtual BOOL IsBBS() { return FALSE; }

    // The title stored in a record's text: characters 24-63 of its first line, trailing blanks off.
    static CString TitleOfText(const std::string& text);
    CString GetRecordTitle(int index);
    // Appends the record, or merges it into its earlier copy of the last 30 days.
    void AddOrMergeRecord(const BulletinRecord& record, const CString& title, CCaptureImport& import);
    static WORD ComputeTitleCrc(const char* title);

    // The target lines of the selected records that can still be read: ID, list column, the title
    // padded to 40 and the part number; 10136 and 10281 shown at most once each.
    void CollectReadTargets(CStringList& targets);

protected:
    afx_msg void OnDownloadReservation();
    // Dialog 308 with its target lines; a test looks at it instead.
    virtual INT_PTR RunReadDialog(CBBSReadDlg& dialog);
    afx_msg void OnUploadReservation();
    // The board wizard with its presets; a test looks at them instead.
    virtual void RunUploadWizard(const CString& posterId, const CString& handle, const CString& title,
                                 const CString& body, const CString& quote);
    DECLARE_MESSAGE_MAP()

private:
    void ReadOldRecords(CArchive& ar, WORD version);

    CUIdxRecordTable m_Table;
};

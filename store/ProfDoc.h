#pragma once
// The profiles read (PROFILE\PROFILE.FIX, PROFILE.TXT, capture PROFILE.NE$): one record per user ID
// in ID order, holding the latest text received for it. The open document is known to the
// application, which the Who's Who and registration dialogs ask about profiles through it.
#include "store/ArticleDoc.h"
#include "store/FIdxRecordTable.h"

class CTime;
class CProfReserveDlg;
class CProfileRegisterReserveDlg;

struct ProfileRecord {
    LONG lTime;        // the reading that last changed the text
    LONG lLastReading; // the latest reading, changed or not
    WORD wFlags;
    WORD wNumber; // 0
    DWORD dwTextOffset;
    DWORD dwTextLength;
    char achUserID[8]; // NUL-padded
};
static_assert(sizeof(ProfileRecord) == CFIdxRecordTable::kRecordSize);

class CProfDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CProfDoc)
public:
    // A profile keeps lines only while its text is shorter than this.
    static constexpr int kMaxProfileText = 30000;
    static constexpr UINT kCmdReserveDownload = 32790;
    static constexpr UINT kCmdReserveUpload = 32789;

    CProfDoc();
    ~CProfDoc() override;

    CFIdxRecordTable& GetTable() { return m_Table; }
    ProfileRecord* GetRecord(int index) const { return static_cast<ProfileRecord*>(m_Table.GetAt(index)); }

    BOOL HasProfile(LPCTSTR userId);
    // The profile without its header line, and its latest reading; empty and 1987-01-01 when none.
    void GetProfileText(LPCTSTR userId, CString* text, CTime* lastReading);
    void CloseWindow();
    void ActivateNextWindow();

    int GetRecordCount() override { return int(m_Table.GetCount()); }
    WORD* GetRecordFlags(int, int index) override { return &GetRecord(index)->wFlags; }
    LONG* GetRecordTime(int, int index) override { return &GetRecord(index)->lTime; }
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int, int index) override { return index; }
    void RemoveRecord(int index) override { m_Table.RemoveAt(index); }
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
    void DeleteContents() override { m_Table.RemoveAll(); }

    // Takes in "/)$PROFILE(" blocks; FALSE when the text file or the capture could not be opened
    // (nothing is taken in then).
    BOOL ReadContents(const char* capturePath, WORD baseFlags);

    // The IDs and handles of the selected profiles, alternately, from their header lines.
    void GetSelectedProfiles(CStringList& list);

protected:
    // Dialogs 325 and 326, which make the reservations; a test answers instead.
    virtual INT_PTR RunReserveDialog(CProfReserveDlg& dialog);
    virtual INT_PTR RunRegisterDialog(CProfileRegisterReserveDlg& dialog);
    afx_msg void OnReserveDownload();
    afx_msg void OnReserveUpload();
    DECLARE_MESSAGE_MAP()

private:
    // The record's whole stored text; FALSE when the text file cannot be read.
    BOOL ReadStoredText(const ProfileRecord* record, std::string& text);

    CFIdxRecordTable m_Table;
};

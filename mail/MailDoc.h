#pragma once
// One user ID's mail window: MAIL\<ID>.MIX (the index, the document's path) beside MAIL\<ID>.TXT
// (the texts back to back). The mail autopilots only append to MAIL\<ID>.NE$, which the document
// takes in whenever its window is activated, deactivated or refreshed.
#include "store/ArticleDoc.h"
#include "store/MIdxRecordTable.h"

class CMailData;
class CMailDownloadDlg;
class CMailUpWizardDlg;
class CStdioFile;
class CTextFile;

// The kind word of a mail entry.
enum MailEntryKind : WORD {
    kMailReceived = 0x0000,
    kMailBinary = 0x0001,
    kMailSent = 0x0002,
    kMailNotice = 0x0004,
    kMailSentBook = 0x0008,
};

class CMailDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CMailDoc)
public:
    static constexpr WORD kIndexVersion = 4;
    static constexpr UINT kCmdUploadReservation = 32789;
    static constexpr UINT kCmdDownloadReservation = 32790;
    static constexpr UINT kCmdDeleteAttachments = 32899;
    // Kinds whose text has no host header block: binary mail, absence notices, sent-mail books.
    static constexpr WORD kKindsWithoutHeader = 0x000D;
    // A quote longer than this is refused for a reply.
    static constexpr int kMaxQuoteLength = 0x7580;
    // The part of an entry in which its title line must end.
    static constexpr DWORD kTitleSearchBytes = 1024;

    CMailDoc() = default;
    ~CMailDoc() override = default;

    CMIdxRecordTable& GetTable() { return m_Table; }
    MailIndexRecord* GetMailRecord(int index) { return m_Table.GetRecord(index); }

    // ---- The area document's operations ----
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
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
    BOOL ShowArticle(CView* pTitleView, int order, int index, CView* pTextView) override;
    void OnSenderNamesChanged() override;
    int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) override;
    DWORD GetCompactedTextSize() override;
    void SetTextOffsets(CBigDWordArray* offsets) override;

    // Takes the capture's records into the text file and the index. FALSE when the files could not
    // be opened or a write failed: then the text file and the index are as they were before the
    // run, so the capture, left as it is, is taken in whole next time and nothing twice.
    virtual BOOL ReadContents(const char* capturePath, WORD extraFlags);

    // The mail-database record of the window's user ID, made when missing; null only without the
    // application's mail list.
    CMailData* GetMailData();
    // The window's user ID: the document's base name.
    CString GetUserID();

    // Sender (or destination), reply address, subject and receiving ID of a stored entry, read from
    // the text file opened in text mode. mode 1 prefers a "Reply-To: " line. The outputs keep what
    // the caller put in them where nothing is found; FALSE when the entry could not be read.
    BOOL ParseMailReplyAddress(CString& address, CString& name, CString& subject, CString& ownerId,
                               CTextFile& file, const MailIndexRecord& record, int mode);

    // The extent of the entry's text part: without its title line, or whole for the kinds without
    // a header block and for a title-only entry of one line. FALSE when none can be found.
    BOOL GetTextPart(CFile& file, const MailIndexRecord& record, DWORD& offset, DWORD& length);

    // A gateway's sender name ("INET GATE", "ＮＥＴ連携", "ＮＥＴ　連携"); with orDash also "-".
    static BOOL IsGatewayName(const CString& name, BOOL orDash);

protected:
    // The mail writing wizard and dialog 224 shown modally; a test looks at them instead.
    virtual INT_PTR RunUploadWizard(CMailUpWizardDlg& wizard);
    virtual INT_PTR RunDownloadDialog(CMailDownloadDlg& dialog);

    afx_msg void OnUploadReservation();
    afx_msg void OnDownloadReservation();
    afx_msg void OnDeleteAttachments();
    DECLARE_MESSAGE_MAP()

private:
    void ConvertOldRecords(WORD version);
    BOOL DeleteAttachmentsOf(CFile& file, int index, BOOL recordNames);

    CMIdxRecordTable m_Table;
};

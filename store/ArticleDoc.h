#pragma once
// The common base of every area document: an index file (the document's path) beside a text file
// that holds the articles' texts back to back. The browser windows draw every area through the
// virtual operations below; the derived documents own their index table and capture layout.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/win/CDocument.h"
#include <functional>

class CAutoDeleteData;
class CBigDWordArray;
class CDC;
class CBrush;
class CFile;
class CView;
class CSortedStringArray;
class CMarkPainter;
class CSearchPattern;
class ISearchProgress;

class CArticleDoc : public CDocument {
    DECLARE_DYNAMIC(CArticleDoc)
public:
    // Written at the start of every text file while AddTextFileWarning is on.
    static const char HeaderLineText[];
    // Follows every text in the files of documents that use it: blank, backspace, CR, LF.
    static constexpr char RecordSeparator[] = " \b\r\n";
    static constexpr int kRecordSeparatorLength = 4;
    static constexpr int kMaxLineLength = 32000;

    CArticleDoc() = default;
    ~CArticleDoc() override = default;

    // ---- The class library's document operations ----
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Never asks: compacts when worthwhile, then saves the index, and always lets the document go.
    BOOL SaveModified() override;

    // ---- Compaction ----
    void CompactTextFile(BOOL bAsk);
    DWORD GetReclaimableSize();
    static BOOL HasRecordSeparators(LPCTSTR path);

    // ---- The virtual operations of every area document ----
    virtual int GetRecordCount() = 0;
    virtual WORD* GetRecordFlags(int order, int index) = 0;
    virtual LONG* GetRecordTime(int order, int index) = 0;
    virtual void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) = 0;
    virtual int ConvertIndex(int targetOrder, int index) = 0;
    virtual void RemoveRecord(int index) = 0;
    virtual void SelectThread(int order, int index, BOOL add);
    virtual BOOL GetSelectedSenderIDs(CSortedStringArray* ids);
    virtual void ImportCaptureFile();
    virtual BOOL HasThreadView();
    virtual BOOL IsAreaOpen();
    virtual void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order,
                                int first, int count, int width, COLORREF textColor, COLORREF unusedColor,
                                COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) = 0;
    virtual CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) = 0;
    virtual BOOL ShowArticle(CView* pTitleView, int order, int index, CView* pTextView);
    virtual WORD GetThreadDepth(int order, int index);
    virtual void GetDocumentPath(CString& path);
    virtual void GetAreaFolder(CString& folder);
    virtual void GetBaseName(CString& name);
    virtual void GetTextFilePath(CString& path);
    virtual void BuildThreadOrder();
    virtual BOOL FindReplyTarget(int order, int index, int& target);
    virtual BOOL HasArticleNumbers();
    virtual BOOL AskArticleNumber(int order, int unused, int& index);
    virtual BOOL UsesRecordSeparators();
    virtual void SaveIfImmediate();
    virtual void OnBrowserOptionsChanged();
    // The deletion pass of the area's automatic-deletion setting, at the end of every opening.
    virtual void ApplyAutoDelete();
    virtual void OnSenderNamesChanged();
    virtual WORD GetLastArticleNumber();
    virtual int GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths) = 0;
    virtual DWORD GetCompactedTextSize() = 0;
    virtual void SetTextOffsets(CBigDWordArray* offsets) = 0;
    virtual void WriteHeaderLine();
    virtual void SkipHeaderLine(CFile* file);
    virtual BOOL HasHeaderLine();

    // ---- Selection: the 0x1000 bit of the records, in number order unless an order is given ----
    void ClearSelection(CView* pSender);
    WORD IsSelected(int order, int index);
    void SelectRange(CView* pSender, int order, int first, int last);
    void DeselectRange(CView* pSender, int order, int first, int last);
    // The only selected position; -1 when none is selected, -2 when more than one is.
    int GetSingleSelection();
    // Removes every selected record, from the last down so that positions still to visit stay.
    virtual void DeleteSelectedRecords();

    // ---- Navigation and marks ----
    // The next (previous) record after (before) index that is new by the date condition.
    BOOL FindNext(int order, int& index);
    BOOL FindPrevious(int order, int& index);
    // The date condition of the new-articles mode: dated, and not earlier than the accumulated done
    // list's time.
    BOOL IsNewRecord(int order, int index);
    // The mask and value that the records of the current browse mode have; FALSE for the mode of new
    // articles and for search results in an area without any.
    BOOL GetMarkFlags(WORD& mask, WORD& value);
    // Action 0-6 of the mark-change dialog on every record, or on the selected ones.
    void ChangeMarks(int action, BOOL allArticles);
    // Selects the records with (or without) the mark of kind 0-4; the count selected.
    int SelectMarked(int kind, BOOL unmarked, BOOL add);

    // ---- The application's area lists ----
    void AddToUnreadAreas();
    void AddToCheckedAreas();
    // Drops the area from the unread (checked) areas when no record is unread (checked).
    void RemoveFromAreaLists();
    virtual void RegisterMarkedArea();
    BOOL IsInFoundAreas();

    // ---- Search and export ----
    // mode 0 new search, 1 add to the results, 2 narrow them, 3 exclude from them.
    virtual void SearchText(CSearchPattern* pattern, int mode, ISearchProgress* pProgress, BOOL selectedOnly);
    virtual void ExportSelected(int order, BOOL separators);
    void GetActiveTitleText(CString& text);

    // Keeps the terminal's line running during long loops of the store.
    static void PollTerminalLine();
    // The automatic-deletion setting of an area's item (null without one), for the capture readers.
    static const CAutoDeleteData* AutoDeleteSetting(const CString& area, const CString& item);
    // The same for the document's own area folder and base name.
    const CAutoDeleteData* OwnAutoDeleteSetting();

    static constexpr WORD kSelected = 0x1000;

    // Menu commands of every area document.
    static constexpr UINT kCmdCompactTextFile = 32805;
    static constexpr UINT kCmdSelectThread = 32871;
    static constexpr UINT kCmdChangeMarks = 32859;
    static constexpr UINT kCmdSelectMarked = 32860;
    static constexpr UINT kCmdSearchText = 32861;
    static constexpr UINT kCmdAutoDeleteSettings = 32864;
    static constexpr UINT kCmdWhosWho = 32885;

    // The record flags of every area.
    static constexpr WORD kTextPresent = 0x01;
    static constexpr WORD kChecked = 0x04;
    static constexpr WORD kNew = 0x08;
    static constexpr WORD kFound = 0x10;
    static constexpr WORD kAutoDelete = 0x20;
    static constexpr WORD kUnread = 0x40;
    static constexpr WORD kUndated = 0x80;

    // Area folder and base name of a document path: the components before and after the last
    // separator ("\" or "/"), stepping over the second byte of double-byte characters.
    static CString AreaFolderOf(const CString& path);
    static CString BaseNameOf(const CString& path);
    // path up to its last '.' followed by extension (".TXT", ".NE$").
    static CString ReplaceExtension(const CString& path, const char* extension);

    int m_bNewDocument = 0;
    int m_nCurrentPosition = 0;
    int m_nViewLevel = 0;
    CString m_strRememberedPath;

protected:
    // The family import of one ".NE$" capture: readCapture takes it in and answers FALSE when it
    // could not open its files, and then the capture stays untouched for the next import.
    void ImportNeCapture(const std::function<BOOL(const CString&)>& readCapture);
    // The index layout that the bill, announcement and library documents share: the version (1 unless
    // told), the current position, the view level (read back as 0), then the table.
    void SerializeIndex(CArchive& ar, CObject& table, WORD version = 1);
    // The head every index file starts with: its version, the current position, the view level.
    void StoreIndexHead(CArchive& ar, WORD version);
    // Takes the current position back; answers the stored version, the view level is the caller's.
    WORD LoadIndexHead(CArchive& ar, WORD& viewLevel);
    // The record's text, read within the text file's bounds: empty when the extent lies outside it.
    CString& ReadArticleText(CString& text, int order, int index);
    // The start of a title row of the one-line documents: the selection band, the text colour and
    // the marks in the first markCells cells. Answers the row's y.
    int BeginTitleRow(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int row, int width,
                      WORD flags, LONG time, int markCells, COLORREF textColor, COLORREF selectedTextColor,
                      CBrush* pSelectionBrush);
    // Replaces the text file by the compacted copy in one step; FALSE leaves both files.
    virtual BOOL ReplaceTextFile(const CString& compacted, const CString& textFile);

    afx_msg void OnCompactTextFile();
    afx_msg void OnSelectThread();
    afx_msg void OnUpdateSelectThread(CCmdUI* pCmdUI);
    afx_msg void OnChangeMarks();
    afx_msg void OnSelectMarked();
    afx_msg void OnSearchText();
    afx_msg void OnAutoDeleteSettings();
    afx_msg void OnWhosWho();
    DECLARE_MESSAGE_MAP()

private:
    CString GetIndexSidePath();
    CString GetCompactionPath();
    void RecoverInterruptedCompaction();
    void ShowStatus(const CString& text);
    void ChangeRange(CView* pSender, int order, int first, int last, BOOL select);
};

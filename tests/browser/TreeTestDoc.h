#pragma once
// An area document in memory for the title window's tests: records with flags, times, titles,
// texts and thread depths, a tree order given as a permutation, and a complaint for every index
// outside 0..count - 1 that reaches it.
#include "store/ArticleDoc.h"

#include <string>
#include <vector>

class CTreeTestDoc : public CArticleDoc {
    DECLARE_DYNCREATE(CTreeTestDoc)
public:
    struct Record {
        WORD flags = kTextPresent;
        LONG time = 0;
        WORD depth = 0;
        std::string title;
        std::string text;
    };

    CTreeTestDoc() = default;
    // Opens in number order, as a window a person last left so.
    BOOL OnNewDocument() override;

    // The records in number order; tree[i] is the number index at tree position i (empty: the
    // tree order is the number order).
    void SetRecords(std::vector<Record> records, std::vector<int> tree = {});
    Record& At(int numberIndex) { return m_records[size_t(numberIndex)]; }
    WORD Flags(int numberIndex) const { return m_records[size_t(numberIndex)].flags; }
    int NumberIndex(int order, int index) const;

    void GetAreaFolder(CString& folder) override { folder = m_strArea; }
    void GetBaseName(CString& name) override { name = m_strRoom; }
    void GetDocumentPath(CString& path) override { path = m_strPath; }

    int GetRecordCount() override { return int(m_records.size()); }
    WORD* GetRecordFlags(int order, int index) override;
    LONG* GetRecordTime(int order, int index) override;
    void GetTextExtent(int order, int index, DWORD& offset, DWORD& length) override;
    int ConvertIndex(int targetOrder, int index) override;
    void RemoveRecord(int index) override;
    BOOL HasThreadView() override { return m_bThreaded; }
    WORD GetThreadDepth(int order, int index) override;
    void DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                        int count, int width, COLORREF textColor, COLORREF unusedColor,
                        COLORREF selectedTextColor, CBrush* pSelectionBrush, int hScroll) override;
    CString& GetArticleText(CString& text, CView* pTitleView, int order, int index) override;
    BOOL FindReplyTarget(int order, int index, int& target) override;
    int GetTextExtents(CBigDWordArray*, CBigDWordArray*) override { return 0; }
    DWORD GetCompactedTextSize() override { return 0; }
    void SetTextOffsets(CBigDWordArray*) override {}
    void ImportCaptureFile() override { ++m_nImports; }
    void OnBrowserOptionsChanged() override { ++m_nOptionChanges; }
    void OnSenderNamesChanged() override { ++m_nSenderNameChanges; }

    CString m_strArea = "FTEST";
    CString m_strRoom = "ROOM01";
    CString m_strPath;
    BOOL m_bThreaded = TRUE;
    // The number index each comment answers (-1: none), by number index.
    std::vector<int> m_replyTo;

    // What reached the document.
    std::vector<int> m_shown; // GetArticleText, as number indexes
    struct Draw {
        int order, first, count, hScroll;
    };
    std::vector<Draw> m_draws;
    int m_nOutOfRange = 0;
    int m_nImports = 0;
    int m_nOptionChanges = 0;
    int m_nSenderNameChanges = 0;

private:
    // The number index, or -1 (complained about) outside the list.
    int Checked(int order, int index);

    std::vector<Record> m_records;
    std::vector<int> m_tree;
    Record m_spare; // what an index outside the list gets, so the test goes on to report it
};

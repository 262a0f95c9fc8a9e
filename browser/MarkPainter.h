#pragma once
// The three mark cells at the start of every line of an article list: the marks of the current
// and the previous browse mode and whether the article has its text, and which cell a click hit.
#include "platform/base/CObject.h"
#include "platform/win/CDC.h"

class CArticleDoc;
class CTime;

class CMarkPainter : public CObject {
public:
    // The images of a strip, in its order.
    enum Image {
        kFound,
        kNotFound,
        kChecked,
        kNotChecked,
        kUnread,
        kRead,
        kNew,
        kNotNew,
        kSaved,
        kAutoDelete,
        kHasText,
        kTitleOnly,
        kDocumentMark,
        kImageCount
    };

    CMarkPainter() = default;
    ~CMarkPainter() override;
    CMarkPainter(const CMarkPainter&) = delete;
    CMarkPainter& operator=(const CMarkPainter&) = delete;

    // Loads the strip for the title font's line height and selects it into a memory context
    // compatible with dc. FALSE when the strip or the context cannot be had.
    BOOL Init(CDC* dc, int charWidth, int lineHeight);

    // The three cells centred in the mark area whose top left is (x, y). time: the record's
    // time stamp; extra bit 0 asks for the document's own mark in the third cell.
    void DrawMarks(CDC* dc, CArticleDoc* doc, int x, int y, int width, int height, WORD flags,
                   const CTime* time, DWORD extra);

    // The cell (0, 1, 2) under a point relative to the mark area's top left; -1 for none.
    int HitTest(int x, int y, int width, int height) const;

    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }

private:
    // The image a cell shows for a browse mode (-1 and unknown modes: the text mark).
    static int ImageFor(int mode, CArticleDoc* doc, WORD flags, const CTime* time, DWORD extra);
    void Release();
    POINT CellOrigin(int width, int height) const;

    CBitmap m_Strip;
    CDC m_MemoryDC;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
};

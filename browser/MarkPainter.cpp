#include "browser/MarkPainter.h"

#include "app/QuilvexApp.h"
#include "platform/base/CTime.h"
#include "platform/win/CRect.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"

namespace {

struct Strip {
    UINT id;
    int cellWidth;
    int cellHeight;
};

// One strip a title font size: small fonts below 16 pixels, large from 24.
Strip StripFor(int lineHeight)
{
    if (lineHeight < 16)
        return {IDB_MARKS_SMALL, 9, 11};
    if (lineHeight < 24)
        return {IDB_MARKS_MEDIUM, 12, 15};
    return {IDB_MARKS_LARGE, 18, 22};
}

CQuilvexApp* App()
{
    return AfxGetApp() ? GetQuilvexApp() : nullptr;
}

// Without an application (and so without lists) every article is new and none is found.
BOOL IsNew(WORD flags, const CTime* time)
{
    if ((flags & CArticleDoc::kUndated) || !time)
        return FALSE;
    CQuilvexApp* app = App();
    const CTime since = app && app->m_pDoneList ? app->m_pDoneList->m_ListTime : CTime(0);
    return *time >= since;
}

BOOL IsFound(CArticleDoc* doc, WORD flags)
{
    // The flag first: the area's names cost a lookup of the document's path.
    if (!(flags & CArticleDoc::kFound) || !doc)
        return FALSE;
    CQuilvexApp* app = App();
    if (!app || !app->m_pFoundList)
        return FALSE;
    CString area, name;
    doc->GetAreaFolder(area);
    doc->GetBaseName(name);
    return app->m_pFoundList->Contains(area, name);
}

// The browse modes of the first and second cell; both the unread mode without an application.
int CellMode(int cell)
{
    CQuilvexApp* app = App();
    return app ? app->ViewMode[cell + 1] : 0;
}

} // namespace

CMarkPainter::~CMarkPainter()
{
    Release();
}

void CMarkPainter::Release()
{
    // The context goes first, so the strip is no longer selected when it is deleted.
    if (m_MemoryDC.GetSafeHdc())
        m_MemoryDC.DeleteDC();
    if (m_Strip.GetSafeHandle())
        m_Strip.DeleteObject();
    m_nCellWidth = m_nCellHeight = 0;
}

BOOL CMarkPainter::Init(CDC* dc, int /*charWidth*/, int lineHeight)
{
    Release();
    const Strip strip = StripFor(lineHeight);
    if (!m_Strip.LoadBitmap(strip.id))
        return FALSE;
    if (!m_MemoryDC.CreateCompatibleDC(dc)) {
        m_Strip.DeleteObject();
        return FALSE;
    }
    m_MemoryDC.SelectObject(&m_Strip);
    m_nCellWidth = strip.cellWidth;
    m_nCellHeight = strip.cellHeight;
    return TRUE;
}

int CMarkPainter::ImageFor(int mode, CArticleDoc* doc, WORD flags, const CTime* time, DWORD extra)
{
    switch (mode) {
    case 0:
        return flags & CArticleDoc::kUnread ? kUnread : kRead;
    case 1:
        return IsNew(flags, time) ? kNew : kNotNew;
    case 2:
        return IsFound(doc, flags) ? kFound : kNotFound;
    case 3:
        return flags & CArticleDoc::kChecked ? kChecked : kNotChecked;
    case 4:
        return flags & CArticleDoc::kAutoDelete ? kAutoDelete : kSaved;
    default:
        if (extra & 1)
            return kDocumentMark;
        return flags & CArticleDoc::kTextPresent ? kHasText : kTitleOnly;
    }
}

POINT CMarkPainter::CellOrigin(int width, int height) const
{
    // Integer halves truncate towards zero: a narrow area puts the cells left of it.
    return {(width - 3 * m_nCellWidth) / 2, (height - m_nCellHeight) / 2};
}

void CMarkPainter::DrawMarks(CDC* dc, CArticleDoc* doc, int x, int y, int width, int height, WORD flags,
                             const CTime* time, DWORD extra)
{
    if (!m_MemoryDC.GetSafeHdc())
        return; // not initialised: nothing to draw from
    const POINT origin = CellOrigin(width, height);
    const int modes[3] = {CellMode(0), CellMode(1), -1};
    for (int cell = 0; cell < 3; ++cell) {
        const int image = ImageFor(modes[cell], doc, flags, time, extra);
        dc->BitBlt(x + origin.x + cell * m_nCellWidth, y + origin.y, m_nCellWidth, m_nCellHeight, &m_MemoryDC,
                   image * m_nCellWidth, 0, SRCCOPY);
    }
}

int CMarkPainter::HitTest(int x, int y, int width, int height) const
{
    const POINT origin = CellOrigin(width, height);
    const POINT point{x, y};
    for (int cell = 0; cell < 3; ++cell) {
        const int left = origin.x + cell * m_nCellWidth;
        const RECT rect{left, origin.y, left + m_nCellWidth, origin.y + m_nCellHeight};
        if (PtInRect(&rect, point))
            return cell;
    }
    return -1;
}

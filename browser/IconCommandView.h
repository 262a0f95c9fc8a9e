#pragma once
// The icon command window's view: the application's icon list as a scrolling grid of icons with
// captions. A double click or Enter runs an icon, the arrow keys move the selection, a drag moves
// an icon to another place in the list, and Delete or the context menu takes one out after asking.
// The view keeps no copy of the icons: every paint, hit and command reads the list as it is then.
#include "platform/win/CView.h"

#include <memory>

class CIconArray;
class CMenu;

class CIconCommandView : public CView {
    DECLARE_DYNCREATE(CIconCommandView)
public:
    CIconCommandView();
    ~CIconCommandView() override;

    // The icon under the point (client coordinates), or -1.
    int HitTest(CPoint point) const;
    // The index before which a dragged icon dropped at the point goes, or -1 outside the window.
    int DropIndex(CPoint point) const;
    // A cell's top-left corner in grid coordinates (the top row not subtracted).
    CPoint CellOrigin(int index) const;
    // Selects the icon (an index outside the list is ignored), scrolling it into view on request.
    void Select(int index, BOOL ensureVisible);
    // Measures cells, icons and captions with the selector font.
    void CalcLayout();
    // Scrolls by a scroll-bar code; the new top row also goes to the frame's workspace record.
    void ScrollTo(UINT code, int position);

    int GetSelection() const { return m_nSelection; }
    int GetTopRow() const { return m_nTopRow; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }
    BOOL IsDragging() const { return m_bDragging; }
    CMenu* GetContextMenu() const { return m_pContextMenu.get(); }

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnDelete();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnOpen();
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static CIconArray* Icons();
    int IconCount() const;
    void Execute(int index);
    // The caption rectangle of an icon in client coordinates.
    CRect CaptionRect(int index) const;
    CRect CellRect(int index) const;
    void RepaintRect(const CRect& rect);

    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
    int m_nIconWidth = 32;
    int m_nIconHeight = 32;
    int m_nIconX = 0;
    int m_nIconY = 0;
    int m_nTextX = 0;
    int m_nTextY = 0;
    int m_nTextWidth = 0;
    int m_nTextHeight = 0;
    int m_nColumns = 1;
    int m_nRows = 0;
    int m_nVisibleRows = 0;
    int m_nTopRow = 0;
    int m_nSelection = 0;
    BOOL m_bDragging = FALSE;
    int m_nDragSource = 0;
    BOOL m_bDragShown = FALSE;
    HCURSOR m_hDragCursor = nullptr;
    HCURSOR m_hNoDropCursor = nullptr;
    HCURSOR m_hArrowCursor = nullptr;
    std::unique_ptr<CMenu> m_pContextMenu;
};

#pragma once
// A grid of small two-state buttons with optional labels above, to the left or on the buttons.
// A click toggles a button; dragging a rectangle gives all its buttons the opposite of the state
// of the button where the drag began. The owner reads the states when it needs them.
#include "platform/win/CWnd.h"

#include <memory>

class CSwitchButtons : public CWnd {
public:
    CSwitchButtons();
    ~CSwitchButtons() override;

    // Geometry in dialog units of parent; the label arrays are kept, not copied.
    void Setup(CWnd* parent, int columns, int rows, int cellCount, int originX, int originY, int cellWidth,
               int cellHeight, const char* const* columnLabels, int columnLabelCount,
               BOOL columnLabelsOnLines, const char* const* rowLabels, int rowLabelCount,
               BOOL rowLabelsOnLines, const char* const* cellLabels, int cellLabelCount);
    // cellCount states, 0 off and 1 on; FALSE before Setup.
    BOOL SetStates(const BYTE* states);
    BOOL GetStates(BYTE* states) const;

    static constexpr const char* kClassName = "quilvex:switchbuttons";

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Hit {
        int column;
        int row;
        BOOL valid;
    };

    void ComputeGeometry();
    Hit HitTest(CPoint point);
    CRect CellRect(int column, int row) const;
    BOOL InDrag(int column, int row) const;
    void InvalidateCell(int column, int row);
    void InvalidateDrag();
    void CreateBitmaps(CDC* dc);
    void DeleteBitmaps();
    void DrawLabels(CDC* dc);
    void DrawCells(CDC* dc, const CRect& update);

    CWnd* m_pParent = nullptr;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellCount = 0;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nPixelOriginX = 0;
    int m_nPixelOriginY = 0;
    int m_nPixelCellWidth = 0;
    int m_nPixelCellHeight = 0;
    const char* const* m_pColumnLabels = nullptr;
    int m_nColumnLabelCount = 0;
    BOOL m_bColumnLabelsOnLines = FALSE;
    const char* const* m_pRowLabels = nullptr;
    int m_nRowLabelCount = 0;
    BOOL m_bRowLabelsOnLines = FALSE;
    const char* const* m_pCellLabels = nullptr;
    int m_nCellLabelCount = 0;
    int m_nColumnLabelShift = 0;
    int m_nRowLabelShift = 0;
    BOOL m_bReady = FALSE;
    std::unique_ptr<BYTE[]> m_pStates;
    BOOL m_bBitmapsReady = FALSE;
    std::unique_ptr<CBitmap> m_pOnBitmap;
    std::unique_ptr<CBitmap> m_pOffBitmap;
    std::unique_ptr<CBitmap> m_pDragBitmap;
    BOOL m_bDragging = FALSE;
    int m_nDragStartColumn = 0;
    int m_nDragEndColumn = 0;
    int m_nDragStartRow = 0;
    int m_nDragEndRow = 0;
    BYTE m_nDragState = 0;
    BOOL m_bGeometryReady = FALSE;

    static int s_nUseCount;
};

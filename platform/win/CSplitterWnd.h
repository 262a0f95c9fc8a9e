#pragma once
// The class library's splitter window: a grid of panes (usually views) in one window, with split
// bars between the rows and columns that the user drags. A static splitter has its rows and
// columns fixed at creation; each row and column has an ideal size and a minimum below which it is
// not shown, and the last row and column take what the others leave.
#include "platform/win/CFrameWnd.h"

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // nRows x nCols panes (up to 16 each) for CreateView to fill.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // The pane (row, col) as an object of pViewClass with id IdFromRowCol(row, col), sizeInit its
    // ideal size. Without a context the active pane's document is used and the view is sent
    // WM_INITIALUPDATE. FALSE when the view cannot be made.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // The current size (as last laid out) and the minimum.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    CWnd* GetPane(int row, int col) const;
    // Whether the window is one of the panes, and where.
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    int IdFromRowCol(int row, int col) const { return int(AFX_IDW_PANE_FIRST) + row * 16 + col; }

    // Places the panes for the splitter's size and the rows' and columns' ideal sizes.
    virtual void RecalcLayout();
    // The frame's active view when it is a pane, else the pane with the focus; nullptr when neither.
    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    // A view pane becomes the frame's active view (and so gets the focus); another pane the focus.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

protected:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };
    // Gives the sizes of one direction out of nSize.
    static void LayoutRowCol(std::vector<CRowColInfo>& info, int nSize, int nSizeSplitter);
    CRect PaneRect(int row, int col) const;
    // The split bar under the point: the row (vertical tracking) or column boundary; -1 when none.
    int HitTestRowBar(CPoint point) const;
    int HitTestColBar(CPoint point) const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CRowColInfo> m_pRowInfo;
    std::vector<CRowColInfo> m_pColInfo;
    int m_cxSplitterGap = 7; // the split bar between two columns
    int m_cySplitterGap = 7;
    int m_cxBorder = 2; // around the panes
    int m_cyBorder = 2;
    // A drag of a split bar: the row or column before it, and where the pointer grabbed it.
    int m_nTrackRow = -1;
    int m_nTrackCol = -1;
    CPoint m_ptTrackOffset{0, 0};

    DECLARE_MESSAGE_MAP()
};

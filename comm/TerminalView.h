#pragma once
// The terminal window's view: 80-column display rows of the terminal document with a caret, a
// mouse selection, copy and paste, typed input for the host and a right-button menu. Its timer and
// the line's data-arrived message drive the document's receive pump. It enters itself in the
// application's window registry while it exists.
#include "platform/win/CDC.h"
#include "platform/win/CMenu.h"
#include "platform/win/CView.h"

class CTerminalDoc;

class CTerminalView : public CView {
    DECLARE_DYNCREATE(CTerminalView)
public:
    static constexpr UINT_PTR kPollTimer = 101;
    static constexpr UINT kPollMs = 10;
    static constexpr UINT_PTR kDragTimer = 106;
    static constexpr UINT kDragMs = 50;
    // The scroll bar's range is 16-bit while the row count is not bounded.
    static constexpr double kScrollSpan = 32000.0;

    CTerminalView();

    CTerminalDoc* GetDocument() const;
    // Long operations elsewhere call it to keep the line serviced.
    void PollLine();
    // The text and CR through the document's send path.
    BOOL SendLine(const CString& text);
    void OnSettingsChanged();
    void EnterFollowMode();
    void LeaveFollowMode();
    BOOL IsFollowing() const { return m_bFollow; }
    int GetTopRow() const { return m_nTopRow; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    // (column, row) of the caret.
    CPoint GetCaretCell() const { return CPoint(m_caret.col, m_caret.row); }

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    struct Cell {
        int row = 0;
        int col = 0;
        bool operator==(const Cell&) const = default;
        bool operator<(const Cell& o) const { return row < o.row || (row == o.row && col < o.col); }
    };
    struct Selection {
        BOOL has = FALSE;
        Cell start;
        Cell end;
    };

    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasDialEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void ReadFontMetrics();
    void ReadColours();
    void RecomputeScrollState();
    void SetTopRow(int top);
    CString RowText(int row);
    int LastRow() const { return m_nRowCount > 0 ? m_nRowCount - 1 : 0; }
    void DrawRow(CDC* pDC, int row, int right);
    void InvalidateRows(int first, int last);
    void NormaliseSelection();
    void RedrawSelectionChange();
    void RefreshCaret();
    void MoveCaretIntoView();
    Cell PointToCell(CPoint point);
    void DragStep();
    void EndDrag();
    void UpdateFrameBars();
    void ShowTerminalMessage(UINT id);

    CFont m_font;
    int m_nCharWidth = 8;
    int m_nCharHeight = 16;
    int m_nRowHeight = 16;
    COLORREF m_colours[4]{};
    BOOL m_bHasFocus = FALSE;
    int m_nRowCount = 0;
    int m_nLoggedRowCount = 0;
    int m_nTopRow = 0;
    int m_nMaxTopRow = 0;
    double m_dScrollScale = 1.0;
    int m_nVisibleRows = 0;
    BOOL m_bFollow = TRUE;
    Cell m_caret;
    Cell m_anchor;
    Selection m_selection;
    Selection m_previousSelection;
    BOOL m_bCaretShown = FALSE;
    CPoint m_lastMouse{0, 0};
    BOOL m_bDragging = FALSE;
    CMenu m_contextMenu;
};

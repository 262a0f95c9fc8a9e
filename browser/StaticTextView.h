#pragma once
// The read-only text pane of the title windows: one article or one mail as display lines of at most
// 80 columns, with a caret, a keyboard and mouse selection, copy, and the attachment notice of a
// mail. The title window's lower pane is its derived CTextView.
#include "browser/TextLineArray.h"
#include "platform/win/CView.h"

#include <memory>

class CFile;
class CMimeMessage;

class CStaticTextView : public CView {
    DECLARE_DYNCREATE(CStaticTextView)
public:
    static constexpr UINT_PTR kDragTimer = 106;
    static constexpr UINT kDragMs = 50;
    // A longer selection is refused as a search string.
    static constexpr int kMaxSelectedText = 30000;

    CStaticTextView();
    ~CStaticTextView() override;

    // Replaces the lines by the text; scroll position, caret and anchor back to the top.
    BOOL SetText(const char* text);
    // Parses the stored mail at (offset, length) of the open file, shows it and, when it has
    // attached files, hands the notice to the frame's attachment bar.
    BOOL SetMailMessage(CFile* file, DWORD offset, DWORD length);
    // Shows the held mail again (HideEncodedText may have changed).
    BOOL RefreshMessage();
    // FALSE without a selection, or after message 10140 (text left empty) when it is too large.
    BOOL GetSelectedText(CString& text);
    CString GetLine(int line);
    CString GetLineWithBreak(int line);
    // Acts as the Page Down (Page Up) key and says TRUE, or says FALSE when the page already shows
    // the end (the start) with the caret on it.
    BOOL PageDown();
    BOOL PageUp();
    BOOL SetLineSpacing(double spacing);
    // Lets the held mail go and hides the frame's attachment bar.
    void Clear();

    // The notice of a mail's attached files: their count, the text, CR LF and each name followed
    // by two blanks; empty when it has none.
    static CString FormatAttachmentNotice(const CMimeMessage& message);

    int GetLineCount() const { return int(m_lines.GetCount()); }
    const TextLineRecord* GetLineRecord(int line) const;
    int GetTopLine() const { return m_nTopLine; }
    int GetVisibleLines() const { return m_nVisibleLines; }
    int GetLineHeight() const { return m_nLineHeight; }
    // (column, line) of the caret and of the anchor.
    CPoint GetCaretPosition() const { return CPoint(m_caret.column, m_caret.line); }
    CPoint GetAnchorPosition() const { return CPoint(m_anchor.column, m_anchor.line); }
    const CMimeMessage* GetMimeMessage() const { return m_pMessage.get(); }

protected:
    struct Position {
        int line = 0;
        int column = 0;
        bool operator==(const Position&) const = default;
        bool operator<(const Position& o) const
        {
            return line < o.line || (line == o.line && column < o.column);
        }
    };
    struct Selection {
        BOOL active = FALSE;
        Position start;
        Position end;
        bool operator==(const Selection&) const = default;
    };

    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Text, background, selected text, selected background.
    void SetColours(const COLORREF colours[4]);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnFileAttachment();
    afx_msg void OnUpdateFileAttachment(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void AppendText(const char* text, int length);
    void ReadMetrics();
    void Recalc(BOOL repaint, BOOL reset);
    int LineLength(int line) const;
    Position ClampPosition(Position position, BOOL forward) const;
    // The top line that shows line, starting from top.
    int TopShowing(int line, int top) const;
    void ScrollTo(int top);
    // Moves the caret (the anchor too unless extend) with the top asked for.
    void MoveCaret(Position position, int top, BOOL extend);
    // The caret position and top line the key asks for; FALSE for a key that moves nothing here.
    BOOL KeyTarget(UINT key, BOOL ctrl, Position& position, int& top) const;
    void MoveByKey(UINT key, BOOL ctrl, BOOL shift);
    void NormaliseSelection();
    void RedrawSelectionChange();
    void PaintLines(int first, int last);
    void DrawLine(CDC* pDC, int line, int right);
    void UpdateCaret();
    void HideCaretIfShown();
    int TextWidth(CDC* pDC, const CString& text, int length) const;
    Position HitTest(CPoint point);
    void DragStep();
    // The selected text; FALSE as soon as it grows beyond limit (no limit when negative).
    BOOL CollectSelectedText(CString& text, int limit);
    void ShowMessage(UINT id);

    COLORREF m_crText = 0;
    COLORREF m_crBackground = 0;
    COLORREF m_crSelectedText = 0;
    COLORREF m_crSelectedBackground = 0;
    double m_dLineSpacing = 0.0;
    HFONT m_hFont = nullptr;
    CFont m_defaultFont;
    CTextLineArray m_lines;
    int m_nCharWidth = 8;
    int m_nFontHeight = 16;
    int m_nLineHeight = 16;
    Position m_caret;
    Position m_anchor;
    BOOL m_bCaretShown = FALSE;
    BOOL m_bHasFocus = FALSE;
    BOOL m_bDragging = FALSE;
    CPoint m_lastMouse{0, 0};
    Selection m_selection;
    Selection m_previousSelection;
    int m_nVisibleLines = 1;
    int m_nTopLine = 0;
    int m_nScrollMax = 0;
    std::unique_ptr<CMimeMessage> m_pMessage;
};

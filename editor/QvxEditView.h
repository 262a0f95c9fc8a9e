#pragma once
// The built-in editor control: the lines of a CEditLines text in a fixed-pitch layout with a caret,
// a selection, scrolling, the mouse, typed characters and the input method, the key dispatcher
// that runs the bound editor commands, and the painting that marks what the host or the readers'
// machines may not take. Editing itself is the window-free CEditOperations underneath.
#include "editor/EditOperations.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/CView.h"

#include <memory>
#include <string>

class CArchive;
class CBitmap;
class CFont;
class CStatusBar;

class CQvxEditView : public CView, public CEditOperations {
    DECLARE_DYNCREATE(CQvxEditView)
public:
    static constexpr UINT_PTR kDragTimer = 110;
    static constexpr UINT kDragMs = 100;
    static constexpr int kWorkBufferBytes = 32000;
    static constexpr int kDefaultLineLimit = 3000;
    static constexpr int kHorzRange = 1024;
    // The frame's status bar, whose first pane explains the mark at the caret.
    static constexpr UINT kStatusBarId = 109;
    // Scroll hints of MoveCaret: scroll only as needed, or not at all.
    static constexpr int kScrollAsNeeded = -1;
    static constexpr int kNoScroll = -2;
    // The run batcher draws at most this many bytes with one call.
    static constexpr int kMaxRunBytes = 512;

    // Attribute bits of a classified line's bytes.
    enum : BYTE {
        kAttrMachineDependent = 0x01,
        kAttrTab = 0x02,
        kAttrColumn80 = 0x04,
        kAttrTooManyLines = 0x08,
        kAttrHostEndOfText = 0x10,
        kAttrLead = 0x20,
        kAttrTrail = 0x40,
        kAttrMarked = 0x1F,
    };
    // Colour pairs by index.
    enum {
        kColorNormal,
        kColorSelected,
        kColorMarked,
        kColorMarkedSelected,
        kColorNewline,
        kColorSelectedNewline,
        kColorCount
    };

    // Editor command codes.
    enum : WORD {
        kCmdNothing = 10,
        kCmdClearSelection = 80,
        kCmdExtend = 90,
        kCmdLeft = 100,
        kCmdRight = 110,
        kCmdUp = 120,
        kCmdDown = 130,
        kCmdWordStart = 200,
        kCmdWordEnd = 210,
        kCmdPreviousWord = 220,
        kCmdNextWord = 230,
        kCmdPageUp = 300,
        kCmdPageDown = 310,
        kCmdLineStart = 400,
        kCmdLineEnd = 410,
        kCmdNextLineStart = 420,
        kCmdParagraphStart = 430,
        kCmdParagraphEnd = 440,
        kCmdTextStart = 450,
        kCmdTextEnd = 460,
        kCmdPreviousCheck = 500,
        kCmdNextCheck = 510,
        kCmdCut = 10000,
        kCmdCopy = 10010,
        kCmdPaste = 10020,
        kCmdQuotedPaste = 10030,
        kCmdFilePaste = 10040,
        kCmdDeleteSelection = 10100,
        kCmdDelete = 10110,
        kCmdBackspace = 10120,
        kCmdUndo = 10200,
        kCmdRedo = 10210,
        kCmdFormat = 10300,
        kCmdAutoFormatOn = 10310,
        kCmdAutoFormatOff = 10320,
        kCmdAutoFormatToggle = 10330,
        kCmdReserve = 20000,
        kCmdCancelReservation = 20010,
        kCmdCancelEdit = 20020,
        kCmdEditInfo = 20030,
        kCmdAttachments = 20040,
    };

    CQvxEditView();
    ~CQvxEditView() override;

    // ---- For the document ----
    void SetText(const char* text);
    void SerializeText(CArchive& ar);
    BOOL ReadLineFlags(const char* path);
    BOOL WriteLineFlags(const char* path);

    // ---- For the commands and the editing ----
    // The caret and the anchor, start first; TRUE when they differ. Any pointer may be null.
    BOOL GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) const;
    void MoveCaret(int line, int column, BOOL extend, int hint) override;
    void SelectLines(int from, int to);
    int GetDisplayColumn(int line, int offset) const;
    void HitTest(int x, int y, int& line, int& column) const;
    // The line's attributes into m_attributes, kept until another line is classified or the text
    // changes.
    void ClassifyLine(int line);
    void BeginUndoStep();
    void EndUndoStep();
    void UpdateScrollRange() override;
    void UpdateCaretAndIme(BOOL force);
    void ApplySettings();

    BOOL OnKey(UINT vk);
    int ColumnToIndex(int line, int column, BOOL before) const;
    static UINT GetCharClass(const char* ch);
    // Runs one command code; extend when code 90 came just before it in the same binding.
    void RunCommand(WORD code, BOOL extend);
    void CmdCopy();
    void CmdDelete();
    void CmdUndo();

    // The check table's verdict on one double-byte code (lead x 256 + trail).
    static BOOL IsMachineDependent(UINT code);
    // The message of the mark nearest before the caret on its line; empty when there is none.
    CString GetCheckMessage();

    int GetTopLine() const { return m_nTopLine; }
    int GetLeftColumn() const { return m_nLeftColumn; }
    int GetVisibleLines() const { return m_nVisibleLines; }
    int GetVisibleColumns() const { return m_nVisibleColumns; }
    int GetCharWidth() const { return m_nCharWidth; }
    int GetFontHeight() const { return m_nFontHeight; }
    int GetLinePitch() const { return m_nLinePitch; }
    const CByteArray& GetAttributes() const { return m_attributes; }
    UINT GetClipboardFormat() const { return m_nClipboardFormat; }
    const COLORREF* GetTextColors() const { return m_textColors; }
    const COLORREF* GetBackColors() const { return m_backColors; }

    int m_nLineLimit = kDefaultLineLimit;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;
    void RepaintLines(int first, int last) override;
    // The binding of a key: its command codes into commands; FALSE when the key has none.
    virtual BOOL FindKeyBinding(BYTE modifiers, BYTE vk, CWordArray& commands) const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditClear();
    afx_msg void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnPasteQuoted();
    afx_msg void OnUpdatePasteQuoted(CCmdUI* pCmdUI);
    afx_msg void OnPasteFile();
    afx_msg void OnFormat();
    afx_msg void OnAutoFormat();
    afx_msg void OnUpdateAutoFormat(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLinePane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateColumnPane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLineCountPane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLineLimitPane(CCmdUI* pCmdUI);
    afx_msg LRESULT OnEmulatedCopy(WPARAM, LPARAM);
    afx_msg LRESULT OnEmulatedCut(WPARAM, LPARAM);
    afx_msg LRESULT OnEmulatedClear(WPARAM, LPARAM);
    afx_msg LRESULT OnEmulatedPaste(WPARAM, LPARAM);
    afx_msg LRESULT OnEmulatedUndo(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    struct Range {
        BOOL active;
        int startLine, startColumn, endLine, endColumn;
    };
    Range CurrentSelection() const;
    void OnCaretMoved(int hint, const Range& before);
    void RepaintSelectionChange(const Range& before, const Range& now);
    void InvalidateLine(int line);
    void ShowCheckMessage();
    CStatusBar* GetStatusBar() const;
    void ReadMetrics();
    void UpdateVisibleArea();
    void ScrollVertically(int top, BOOL trackOnly);
    void ScrollHorizontally(int left, BOOL trackOnly);
    void SetScrollBars();
    void HideCaretIfShown();
    void SetImeFont();
    void InsertTypedInput();
    void RunInStep(void (CQvxEditView::*command)());
    BOOL EmulatesEdit() const;
    int LineLength(int line) const;
    int LineCount() const { return m_pLines->GetSize(); }

    // Commands (QvxEditViewCommands.cpp).
    void CmdLeft(BOOL extend);
    void CmdRight(BOOL extend);
    void CmdUpDown(int delta, BOOL extend);
    void CmdPage(int direction, BOOL extend);
    void CmdWordStart(BOOL extend);
    void CmdWordEnd(BOOL extend);
    void CmdPreviousWord(BOOL extend);
    void CmdNextWord(BOOL extend);
    void CmdParagraph(BOOL toEnd, BOOL extend);
    void CmdCheck(BOOL forward, BOOL extend);
    void CmdCut();
    void CmdPaste();
    void CmdQuotedPaste();
    void CmdFilePaste();
    // A file's bytes at the caret, as they are: never re-wrapped.
    void InsertFileText(std::string bytes);
    void CmdDeleteSelection();
    void CmdBackspace();
    void CmdRedo();
    void CmdFormat();
    void ApplyUndoPlace(const EditUndoPlace& place);
    BOOL DeleteSelectionIfAny();
    int PreviousCharStart(int line, int column) const;
    int NextCharEnd(int line, int column) const;
    BOOL IsMarkedAt(int line, int offset);
    BOOL BuildClipboardBlocks(HGLOBAL& own, HGLOBAL& text) const;
    void InsertClipboardText(UINT format);

    // Painting (QvxEditViewPaint.cpp).
    void DrawLine(CDC* pDC, int line);
    void CreateNewlineMarks(CDC* pDC);
    void SelectedBytes(int line, int& from, int& to) const;

    int m_nTopLine = 0;
    int m_nVisibleLines = 1;
    int m_nLeftColumn = 0;
    int m_nVisibleColumns = 1;
    int m_nCharWidth = 1;
    int m_nFontHeight = 1;
    int m_nLinePitch = 1;
    CByteArray m_attributes;
    int m_nClassifiedLine = -1;
    // The check commands' own copy: painting classifies every visible line between two steps of
    // a check walk, which would otherwise classify the walked line again at every step.
    CByteArray m_checkAttributes;
    int m_nCheckClassifiedLine = -1;
    BOOL m_bCaretCreated = FALSE;
    BOOL m_bCaretShown = FALSE;
    BOOL m_bHasFocus = FALSE;
    HCURSOR m_hIBeamCursor = nullptr;
    HCURSOR m_hMarginCursor = nullptr;
    int m_nDragMode = 0;
    int m_nDragOriginLine = 0;
    UINT m_nLastMouseFlags = 0;
    CPoint m_lastMousePoint{0, 0};
    std::unique_ptr<char[]> m_pWorkBuffer;
    COLORREF m_textColors[kColorCount] = {};
    COLORREF m_backColors[kColorCount] = {};
    CFont* m_pFont = nullptr;
    std::unique_ptr<CFont> m_pDefaultFont;
    int* m_pShowNewline;
    int* m_pCheckHankakuKana;
    std::unique_ptr<CBitmap> m_pNewlineMark;
    std::unique_ptr<CBitmap> m_pSelectedNewlineMark;
    BYTE m_nPendingLead = 0;
    CString m_strTypedInput;
    UINT m_nClipboardFormat = 0;
};

#pragma once
// The editing half of the editor control: inserting text at the caret, deleting a range, and
// keeping paragraphs wrapped to the configured width with the Japanese line-breaking rules. The
// editor view derives from it and answers the three hooks that show a change on the screen; every
// change goes through the text's record-building operations with the open undo step.
#include "editor/EditLines.h"
#include <climits>
#include <memory>
#include <string>
#include <vector>

class CQuilvexApp;

class CEditOperations {
public:
    // Lines past the text's end in a repaint request: every visible line from the first on.
    static constexpr int kToBottom = INT_MAX;
    // The widths the settings dialog allows; a stored width outside them uses the nearer one.
    static constexpr int kMinColumns = 32;
    static constexpr int kMaxColumns = 78;

    // The settings are read through the application object at each use, so a change applies at once.
    explicit CEditOperations(CQuilvexApp& app);
    virtual ~CEditOperations();
    CEditOperations(const CEditOperations&) = delete;
    CEditOperations& operator=(const CEditOperations&) = delete;

    // The text at the caret; a quoted paste is never wrapped and loses a last line that holds only
    // the quote prefix. The caret ends after the text.
    void InsertText(const char* text, BOOL quoted);
    // The text between two positions, start not after end; the caret ends at the start.
    void DeleteRange(int startLine, int startColumn, int endLine, int endColumn);
    // Re-wraps every paragraph that touches first..last, mapping the caret; the changed lines come
    // back as firstChanged..lastChanged (firstChanged > lastChanged when nothing changed).
    void ReflowRange(int first, int last, int& caretLine, int& caretColumn, int& firstChanged,
                     int& lastChanged);
    // Re-wraps the one paragraph start..end.
    void WrapParagraph(int start, int end, int& caretLine, int& caretColumn, int& firstChanged,
                       int& lastChanged);
    void BuildKinsokuTables();
    // Whether the character at ch is in a kinsoku table (none is built: never).
    static BOOL IsInCharTable(const char* ch, const BYTE* table);

    // The wrap width and the hang columns as the wrapping uses them.
    int GetWrapColumns() const;
    int GetHangColumns() const;
    // The display column after bytes [0, length) of a text: a TAB runs to the next multiple of 8.
    static int DisplayColumnOf(const char* text, int length);

    CEditLines& GetLines() { return *m_pLines; }

    // The view's members that editing reads and moves.
    int m_nCaretLine = 0;
    int m_nCaretColumn = 0;
    int m_nAnchorLine = 0;
    int m_nAnchorColumn = 0;
    BOOL m_bAutoFormat;
    CString m_strQuotePrefix;
    CEditUndoStep* m_pOpenStep = nullptr; // the running user action's step; the view owns it

protected:
    // Showing a change. The view's versions scroll, place the caret and repaint; these keep only
    // the caret, so that the editing can run without a window.
    virtual void UpdateScrollRange() {}
    virtual void MoveCaret(int line, int column, BOOL extend, int hint);
    // Lines first..last changed (last may be kToBottom).
    virtual void RepaintLines(int first, int last);

    std::unique_ptr<CEditLines> m_pLines;
    std::unique_ptr<BYTE[]> m_pNotAtBegin;
    std::unique_ptr<BYTE[]> m_pNotAtEnd;
    int* m_pColumns;
    int* m_pExtraColumns;
    int* m_pTabSetting;
    CString* m_pNotAtBeginSetting;
    CString* m_pNotAtEndSetting;

private:
    struct Change;
    void FinishEdit(const Change& change);
    std::unique_ptr<CEditLine> JoinAcross(int startLine, int startColumn, int endLine, int endColumn) const;
    bool IsQuoted(int line) const;
    void FindBreaks(const std::string& text, std::vector<int>& breaks) const;
    bool BreakNotAllowedAfter(const std::string& text, size_t pos, size_t size) const;
};

#pragma once
// The editor's text: its lines in order (owned), every change to them recordable as undo records,
// the text read and written through an archive, and the soft breaks kept in a side file.
#include "editor/EditLine.h"
#include "editor/EditUndo.h"
#include "platform/base/Collections.h"
#include <memory>

class CArchive;

// The array is the design's; only the operations below may change it, so it is not open to callers.
class CEditLines : protected CPtrArray {
public:
    using CPtrArray::GetCount;
    using CPtrArray::GetSize;
    using CPtrArray::IsEmpty;

    // A line longer than this is cut into soft lines when a text is split; and no more lines than
    // one past this are made from a text.
    static constexpr int kMaxLineBytes = 10000;
    static constexpr int kMaxLines = 10000;

    CEditLines() = default;
    ~CEditLines() override;
    CEditLines(const CEditLines&) = delete;
    CEditLines& operator=(const CEditLines&) = delete;

    // No check of the index: callers test it against the line count first.
    CString& GetLineText(int index) { return Line(index)->m_strText; }
    const CString& GetLineText(int index) const { return Line(index)->m_strText; }
    BYTE GetLineFlag(int index) const { return Line(index)->m_nFlag; }
    const CEditLine* GetLine(int index) const { return Line(index); }

    // Each change records itself in step when one is given. A record that cannot be built for
    // want of memory marks the step incomplete; the change is made all the same.
    void InsertLine(int index, std::unique_ptr<CEditLine> line, CEditUndoStep* step);
    // n lines at index: copies of source's lines while it has them, empty hard lines after that.
    // When the lines themselves cannot be made nothing is inserted and CMemoryException is raised.
    void InsertLines(int index, int count, const CObArray* source, CEditUndoStep* step);
    void DeleteLines(int index, int count, CEditUndoStep* step);
    void SetLine(int index, std::unique_ptr<CEditLine> line, CEditUndoStep* step);
    // Every line goes; the history stays.
    void RemoveAll();

    // The lines of a NUL-terminated text, without history.
    void SetText(const char* text);
    // The archive's whole file as one text.
    void LoadText(CArchive& ar);
    // Every line followed by CR LF: soft breaks too, which only the flag file tells apart.
    void SaveText(CArchive& ar) const;
    // The flag file holds one byte a line, the line's flag, and nothing else. One that does not fit
    // these lines (another length, or bytes other than 0 and 1) is not theirs and changes nothing;
    // TRUE when the flags were taken.
    BOOL ReadFlags(const char* path);
    // Writes the flag file so that a failure at any moment leaves the previous one whole; FALSE
    // (with the reason in error, when given) when it could not be written. The caller reports it.
    BOOL WriteFlags(const char* path, CFileException* error = nullptr) const;

    CEditUndoList m_history;

private:
    CEditLine* Line(int index) const { return static_cast<CEditLine*>(GetAt(index)); }
    void AppendSplitLine(const char* bytes, int length, BYTE flag);
};

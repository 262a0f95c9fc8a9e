#pragma once
// The editor's undo history: a record per primitive line change, a step per user action, and the
// list of steps with the position of the last one applied.
#include "platform/base/Collections.h"

class CEditLine;
class CEditLines;

// Where the view's caret, selection and scroll position were when a step was opened or closed.
struct EditUndoPlace {
    int caretLine = 0;
    int caretColumn = 0;
    int anchorLine = 0;
    int anchorColumn = 0;
    int topLine = 0;
    int leftColumn = 0;
};

class CEditUndoRecord : public CObject {
public:
    enum Type { insertLine = 0, insertLines = 1, deleteLines = 2, replaceLine = 3 };

    CEditUndoRecord(int index, int count, int type) : m_nIndex(index), m_nCount(count), m_nType(type) {}
    ~CEditUndoRecord() override;
    CEditUndoRecord(const CEditUndoRecord&) = delete;
    CEditUndoRecord& operator=(const CEditUndoRecord&) = delete;

    void Revert(CEditLines& lines) const;
    void Reapply(CEditLines& lines) const;

    int m_nIndex;
    int m_nCount;
    int m_nType;
    CObArray m_removed;  // CEditLine objects taken out of the text, in line order; owned
    CObArray m_inserted; // copies of the lines put into the text, in line order; owned
};

// One user action: its records in the order the changes were made (owned).
class CEditUndoStep : public CObList {
public:
    ~CEditUndoStep() override;

    // The lines this step keeps alive, which the history's 500-line budget counts.
    int GetSavedLineCount() const;

    // A record of this step could not be built; the step can never be undone.
    BOOL m_bIncomplete = FALSE;
    EditUndoPlace m_before;
    EditUndoPlace m_after;
};

// The steps, oldest at the head (owned).
class CEditUndoList : public CObList {
public:
    ~CEditUndoList() override;

    void AddStep(CEditUndoStep* step); // ownership passes
    BOOL Undo(CEditLines& lines, EditUndoPlace& place);
    BOOL Redo(CEditLines& lines, EditUndoPlace& place);
    BOOL CanUndo() const { return m_current != nullptr; }
    BOOL CanRedo() const { return !IsEmpty() && m_current != GetTailPosition(); }

    // The node of the last step applied to the text; nullptr when nothing can be undone.
    POSITION m_current = nullptr;

private:
    void DeleteAllSteps();
    void DropRedoTail();
    void TrimToBudget();
};

/*
 * Moves the text back and forth along a list of steps by replaying each step's line records.
 * m_current divides the list: the steps up to and including its node are in the text, those after
 * it wait for redo. With steps A, B and C, two undos leave m_current on A; a redo then applies B
 * again, while adding D deletes B and C first.
 */
#include "editor/EditUndo.h"

#include "editor/EditLines.h"
#include <memory>

namespace {

// The history keeps the newest steps that together hold about this many lines.
constexpr int kSavedLineBudget = 500;

void DeleteLinesOf(CObArray& lines)
{
    for (int i = 0; i < lines.GetSize(); ++i)
        delete static_cast<CEditLine*>(lines.GetAt(i));
    lines.RemoveAll();
}

std::unique_ptr<CEditLine> CopyOf(const CObArray& lines, int index)
{
    // SetLine takes ownership of the line it is given, so it gets a copy and the record can be
    // replayed again.
    return std::make_unique<CEditLine>(*static_cast<const CEditLine*>(lines.GetAt(index)));
}

} // namespace

CEditUndoRecord::~CEditUndoRecord()
{
    DeleteLinesOf(m_removed);
    DeleteLinesOf(m_inserted);
}

void CEditUndoRecord::Revert(CEditLines& lines) const
{
    switch (m_nType) {
    case insertLine:
    case insertLines:
        lines.DeleteLines(m_nIndex, m_nCount, nullptr);
        break;
    case deleteLines:
        lines.InsertLines(m_nIndex, m_nCount, &m_removed, nullptr);
        break;
    case replaceLine:
        lines.SetLine(m_nIndex, CopyOf(m_removed, 0), nullptr);
        break;
    }
}

void CEditUndoRecord::Reapply(CEditLines& lines) const
{
    switch (m_nType) {
    case insertLine:
    case insertLines:
        lines.InsertLines(m_nIndex, m_nCount, &m_inserted, nullptr);
        break;
    case deleteLines:
        lines.DeleteLines(m_nIndex, m_nCount, nullptr);
        break;
    case replaceLine:
        lines.SetLine(m_nIndex, CopyOf(m_inserted, 0), nullptr);
        break;
    }
}

CEditUndoStep::~CEditUndoStep()
{
    for (POSITION pos = GetHeadPosition(); pos;)
        delete static_cast<CEditUndoRecord*>(GetNext(pos));
}

int CEditUndoStep::GetSavedLineCount() const
{
    int count = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CEditUndoRecord*>(GetNext(pos));
        // A replaced line counts twice when its old and new text are both held.
        count += record->m_removed.GetSize() + record->m_inserted.GetSize();
    }
    return count;
}

CEditUndoList::~CEditUndoList()
{
    DeleteAllSteps();
}

void CEditUndoList::DeleteAllSteps()
{
    for (POSITION pos = GetHeadPosition(); pos;)
        delete static_cast<CEditUndoStep*>(GetNext(pos));
    RemoveAll();
    // The old value would point at a node that no longer exists.
    m_current = nullptr;
}

void CEditUndoList::AddStep(CEditUndoStep* step)
{
    std::unique_ptr<CEditUndoStep> owned(step);
    if (owned->m_bIncomplete) {
        // The text no longer matches what the history could restore: none of it may be undone.
        DeleteAllSteps();
        return;
    }
    DropRedoTail();
    // With the redo tail gone, m_current is the tail or null, and trimming keeps the tail, so
    // m_current cannot be left dangling. The new step is not counted here.
    TrimToBudget();
    // A step is itself a CObList; without the cast, AddTail's list overload would append its
    // records instead of the step.
    m_current = AddTail(static_cast<CObject*>(owned.release()));
}

void CEditUndoList::DropRedoTail()
{
    POSITION pos = m_current;
    if (pos)
        GetNext(pos);
    else
        pos = GetHeadPosition();
    while (pos) {
        POSITION doomed = pos;
        // GetNext moves pos off the node before RemoveAt destroys it.
        delete static_cast<CEditUndoStep*>(GetNext(pos));
        RemoveAt(doomed);
    }
}

// From the newest step back, the steps stay until their lines pass the budget; the step that
// passes it stays too, so the newest step is kept whatever it holds.
void CEditUndoList::TrimToBudget()
{
    int total = 0;
    POSITION pos = GetTailPosition();
    while (pos) {
        // With steps of 200 lines each, the third from the end brings the total to 600, and
        // everything older is deleted.
        total += static_cast<CEditUndoStep*>(GetPrev(pos))->GetSavedLineCount();
        if (total > kSavedLineBudget)
            break;
    }
    while (pos) {
        POSITION doomed = pos;
        delete static_cast<CEditUndoStep*>(GetPrev(pos));
        RemoveAt(doomed);
    }
}

BOOL CEditUndoList::Undo(CEditLines& lines, EditUndoPlace& place)
{
    if (!m_current)
        return FALSE;
    POSITION pos = m_current;
    auto* step = static_cast<CEditUndoStep*>(GetPrev(pos));
    m_current = pos;
    // Each index fits the text as it was when that change was made, so the last change must be
    // reverted first.
    for (POSITION record = step->GetTailPosition(); record;)
        static_cast<CEditUndoRecord*>(step->GetPrev(record))->Revert(lines);
    place = step->m_before;
    return TRUE;
}

BOOL CEditUndoList::Redo(CEditLines& lines, EditUndoPlace& place)
{
    if (!CanRedo())
        return FALSE;
    POSITION pos = m_current;
    if (pos)
        GetNext(pos);
    else
        pos = GetHeadPosition();
    m_current = pos;
    auto* step = static_cast<CEditUndoStep*>(GetAt(pos));
    for (POSITION record = step->GetHeadPosition(); record;)
        static_cast<const CEditUndoRecord*>(step->GetNext(record))->Reapply(lines);
    place = step->m_after;
    return TRUE;
}

// The editor's commands: the key dispatcher over the user's bindings, caret movement by
// characters, lines, words, pages, paragraphs and marks, the clipboard in both formats, file
// paste, deleting, undo and formatting.
#include "editor/QvxEditView.h"

#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/base/CFile.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/Clipboard.h"
#include "res/resource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The five ids below travel as the wParam of posted WM_COMMAND messages in RunCommand, so each
// must stay equal to the id its command handler is mapped to.
constexpr UINT kCmdReserveId = 205;
constexpr UINT kCmdCancelReservationId = 204;
constexpr UINT kCmdCancelEditId = 32867;
constexpr UINT kCmdEditInfoId = 481;
constexpr UINT kCmdAttachmentsId = 32897;
// Upper bound of one read in CmdFilePaste. It must not exceed the size of the buffer behind
// m_pWorkBuffer, so raise kWorkBufferBytes (32000) before raising this.
constexpr int kFileReadLimit = 30000;

// These bits form the modifier half of a binding's key. OnKey combines them and FindKeyBinding
// passes them on unchanged, so Ctrl+Shift arrives as 0x18.
constexpr BYTE kModShift = 0x10;
constexpr BYTE kModCtrl = 0x08;
constexpr BYTE kModAlt = 0x04;

// Must equal the value GetCharClass returns for blanks, because the word commands test its result
// against this bit.
constexpr UINT kClassBlank = 0x01;

// Keys that type characters: left to the translation when neither Ctrl nor Alt is held.
bool TypesCharacter(UINT vk)
{
    // Letters, digits and the numeric keypad, without 0x6C. Keys outside these ranges, such as
    // Enter or the arrows, are looked up as bindings even without a modifier.
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= 0x60 && vk <= 0x6B) ||
           (vk >= 0x6D && vk <= 0x6F);
}

bool InRange(UINT code, UINT first, UINT last)
{
    return code >= first && code <= last;
}

bool IsBlankClass(UINT mask)
{
    return (mask & kClassBlank) != 0;
}

} // namespace

// ---- Key dispatcher ----

BOOL CQvxEditView::FindKeyBinding(BYTE modifiers, BYTE vk, CWordArray& commands) const
{
    // Without a list every key counts as unbound, and OnKey then reports it as not handled.
    const CVobiKeyCustomizeList* list = GetQuilvexApp()->m_pVobiKeyList.get();
    const CVobiKeyCustomizeData* binding = list ? list->Find(modifiers, vk) : nullptr;
    if (!binding)
        return FALSE;
    // The codes are copied, so the caller's loop does not depend on the list entry while the
    // commands run.
    commands.Copy(binding->m_Commands);
    return TRUE;
}

// Returns TRUE when a binding consumed the key and FALSE when the key should go on to ordinary
// translation. All commands of one binding share a single undo step, except that a lone undo or
// redo runs outside any step.
BOOL CQvxEditView::OnKey(UINT vk)
{
    BYTE modifiers = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        modifiers |= kModShift;
    if (::GetKeyState(VK_CONTROL) < 0)
        modifiers |= kModCtrl;
    if (::GetKeyState(VK_MENU) < 0)
        modifiers |= kModAlt;
    // FindKeyBinding takes the key as a BYTE. Without this test a larger code would be cut down
    // and could match another key's binding.
    if (vk > 0xFF)
        return FALSE;
    // Shift alone does not count here, so Shift+A still types a letter while Ctrl+A can be bound.
    if (!(modifiers & (kModCtrl | kModAlt)) && TypesCharacter(vk))
        return FALSE;
    CWordArray commands;
    if (!FindKeyBinding(modifiers, BYTE(vk), commands))
        return FALSE;
    // Undo and redo walk the history themselves, so they must not run between BeginUndoStep and
    // EndUndoStep.
    if (commands.GetSize() == 1 && (commands[0] == kCmdUndo || commands[0] == kCmdRedo)) {
        RunCommand(commands[0], FALSE);
        return TRUE;
    }
    BeginUndoStep();
    BOOL extend = FALSE;
    for (int i = 0; i < commands.GetSize(); ++i) {
        const WORD code = commands[i];
        // Undo inside a longer binding would undo the binding's own step half-way.
        if (code != kCmdUndo && code != kCmdRedo)
            RunCommand(code, extend);
        // Extension lasts for exactly one following code. With the binding 90, 100, 110 the move
        // left extends the selection, and the move right then runs with extend FALSE and drops it.
        extend = code == kCmdExtend;
    }
    EndUndoStep();
    return TRUE;
}

// Only the movement codes use extend; the editing, formatting and posted commands ignore it. The
// caret line may equal LineCount(), a place after the last line whose only column is 0, so any
// command that reads line text has to rule that line out first.
void CQvxEditView::RunCommand(WORD code, BOOL extend)
{
    switch (code) {
    case kCmdClearSelection:
        // Moving to the place where the caret already stands, without extending, brings the anchor
        // to the caret and so ends the selection.
        MoveCaret(m_nCaretLine, m_nCaretColumn, FALSE, kScrollAsNeeded);
        break;
    case kCmdLeft:
        CmdLeft(extend);
        break;
    case kCmdRight:
        CmdRight(extend);
        break;
    case kCmdUp:
        CmdUpDown(-1, extend);
        break;
    case kCmdDown:
        CmdUpDown(1, extend);
        break;
    case kCmdWordStart:
        CmdWordStart(extend);
        break;
    case kCmdWordEnd:
        CmdWordEnd(extend);
        break;
    case kCmdPreviousWord:
        CmdPreviousWord(extend);
        break;
    case kCmdNextWord:
        CmdNextWord(extend);
        break;
    case kCmdPageUp:
        CmdPage(-1, extend);
        break;
    case kCmdPageDown:
        CmdPage(1, extend);
        break;
    case kCmdLineStart:
        MoveCaret(m_nCaretLine, 0, extend, kScrollAsNeeded);
        break;
    case kCmdLineEnd:
        MoveCaret(m_nCaretLine, LineLength(m_nCaretLine), extend, kScrollAsNeeded);
        break;
    case kCmdNextLineStart:
        // From the last line this reaches LineCount(), the place after the text; from there the
        // command does nothing.
        if (m_nCaretLine < LineCount())
            MoveCaret(m_nCaretLine + 1, 0, extend, kScrollAsNeeded);
        break;
    case kCmdParagraphStart:
        CmdParagraph(FALSE, extend);
        break;
    case kCmdParagraphEnd:
        CmdParagraph(TRUE, extend);
        break;
    case kCmdTextStart:
        MoveCaret(0, 0, extend, kScrollAsNeeded);
        break;
    case kCmdTextEnd:
        MoveCaret(LineCount(), 0, extend, kScrollAsNeeded);
        break;
    case kCmdPreviousCheck:
        CmdCheck(FALSE, extend);
        break;
    case kCmdNextCheck:
        CmdCheck(TRUE, extend);
        break;
    case kCmdCut:
        CmdCut();
        break;
    case kCmdCopy:
        CmdCopy();
        break;
    case kCmdPaste:
        CmdPaste();
        break;
    case kCmdQuotedPaste:
        CmdQuotedPaste();
        break;
    case kCmdFilePaste:
        CmdFilePaste();
        break;
    case kCmdDeleteSelection:
        CmdDeleteSelection();
        break;
    case kCmdDelete:
        CmdDelete();
        break;
    case kCmdBackspace:
        CmdBackspace();
        break;
    case kCmdUndo:
        CmdUndo();
        break;
    case kCmdRedo:
        CmdRedo();
        break;
    case kCmdFormat:
        CmdFormat();
        break;
    case kCmdAutoFormatOn:
        m_bAutoFormat = TRUE;
        break;
    case kCmdAutoFormatOff:
        m_bAutoFormat = FALSE;
        break;
    case kCmdAutoFormatToggle:
        m_bAutoFormat = !m_bAutoFormat;
        break;
    case kCmdReserve:
        // Posted rather than sent, so this call returns before the handler runs and the command is
        // not carried out in the middle of the key's undo step.
        PostMessage(WM_COMMAND, kCmdReserveId);
        break;
    case kCmdCancelReservation:
        PostMessage(WM_COMMAND, kCmdCancelReservationId);
        break;
    case kCmdCancelEdit:
        PostMessage(WM_COMMAND, kCmdCancelEditId);
        break;
    case kCmdEditInfo:
        PostMessage(WM_COMMAND, kCmdEditInfoId);
        break;
    case kCmdAttachments:
        PostMessage(WM_COMMAND, kCmdAttachmentsId);
        break;
    default:
        break; // 10, 90 and unknown codes do nothing by themselves
    }
}

// ---- Characters ----

int CQvxEditView::PreviousCharStart(int line, int column) const
{
    // Walked from the line's start: a trail byte may look like a lead byte.
    const CString& text = m_pLines->GetLineText(line);
    // A column beyond the line is treated as the line's end, which keeps the walk below inside the
    // text.
    column = std::min(column, text.GetLength());
    int start = 0;
    // Keeps the last character start that lies before column. For the bytes 82 A0 41, column 3
    // gives 2 and column 2 gives 0; column 0 gives 0, and a column between the two bytes of a
    // character gives its lead byte.
    for (int i = 0; i < column; i = NextCharEnd(line, i))
        start = i;
    return start;
}

int CQvxEditView::NextCharEnd(int line, int column) const
{
    const CString& text = m_pLines->GetLineText(line);
    const int length = text.GetLength();
    // The result never passes the line's end, so loops that step with this method finish, and a
    // caret at the end stays there.
    if (column >= length)
        return length;
    // A lead byte whose trail byte is missing is a character of its own.
    return IsDBCSLeadByte(BYTE(text[column])) && column + 1 < length ? column + 2 : column + 1;
}

// Returns a bit mask, never 0, so callers can use 0 for "no class chosen yet". Two characters
// belong to the same word when their masks share a bit. ch must be followed by a readable byte
// when it is a lead byte; the text's terminator serves for the last one.
UINT CQvxEditView::GetCharClass(const char* ch)
{
    const BYTE b = BYTE(ch[0]);
    if (IsDBCSLeadByte(b) && ch[1] != '\0') {
        const UINT code = UINT(b) << 8 | BYTE(ch[1]);
        if (code == 0x8140)
            return 0x01;
        if (InRange(code, 0x824F, 0x8258) || InRange(code, 0x8260, 0x8279) || InRange(code, 0x8281, 0x829A) ||
            InRange(code, 0x839F, 0x83B6) || InRange(code, 0x83BF, 0x83D6) || InRange(code, 0x8440, 0x8460) ||
            InRange(code, 0x8470, 0x8491))
            return 0x10;
        if (InRange(code, 0x8340, 0x8396))
            return 0x20;
        if (InRange(code, 0x829F, 0x82F1))
            return 0x40;
        // 0x60 holds both the 0x20 and the 0x40 bit, so this code continues a run of either class:
        // 0x20 & 0x60 is 0x20 and 0x40 & 0x60 is 0x40. A run that starts on this code accepts both
        // classes.
        if (code == 0x815B)
            return 0x60;
        // The order of the tests matters: the ranges above lie below 0x889F, and whatever none of
        // them caught falls into the last class, 0x100.
        if (code >= 0x889F)
            return 0x80;
        return 0x100;
    }
    if (b == ' ' || b == '\t')
        return 0x01;
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_')
        return 0x02;
    if (b >= 0xA6 && b <= 0xDF)
        return 0x04;
    return 0x08;
}

// Converts a display column into a byte index by adding up character widths: a tab reaches the
// next multiple of 8, a double-byte character takes 2 and anything else 1. The argument before
// decides the side when the column falls in the middle of a double-byte character. Lines outside
// the text give 0, the one column valid at LineCount(), and a column past the end gives the line's
// length.
int CQvxEditView::ColumnToIndex(int line, int column, BOOL before) const
{
    if (line < 0 || line >= LineCount() || column == 0)
        return 0;
    const CString& text = m_pLines->GetLineText(line);
    const int length = text.GetLength();
    int c = 0;
    for (int i = 0; i < length;) {
        const BYTE b = BYTE(text[i]);
        if (b == '\t') {
            // For "a", tab, "b" the tab takes c from 1 to 8: column 5 gives index 1, in front of
            // the tab, and column 8 gives index 2, behind it.
            c = (c / 8 + 1) * 8;
            if (column < c)
                return i;
            if (column == c)
                return i + 1;
            ++i;
        } else if (IsDBCSLeadByte(b) && i + 1 < length) {
            c += 2;
            // With a double-byte character at the line's start, column 1 gives index 0 when before
            // is set and 2 when it is not, never the index 1 between its bytes.
            if (column < c)
                return before ? i : i + 2;
            if (column == c)
                return i + 2;
            i += 2;
        } else {
            ++c;
            if (column == c)
                return i + 1;
            ++i;
        }
    }
    return length;
}

// ---- Movement ----

void CQvxEditView::CmdLeft(BOOL extend)
{
    // At LineCount() there is no text to step through, so the caret goes straight to the end of
    // the last line.
    if (m_nCaretLine < LineCount() && m_nCaretColumn > 0)
        MoveCaret(m_nCaretLine, PreviousCharStart(m_nCaretLine, m_nCaretColumn), extend, kScrollAsNeeded);
    else if (m_nCaretLine > 0)
        MoveCaret(m_nCaretLine - 1, LineLength(m_nCaretLine - 1), extend, kScrollAsNeeded);
}

void CQvxEditView::CmdRight(BOOL extend)
{
    if (m_nCaretLine >= LineCount())
        return;
    if (m_nCaretColumn < LineLength(m_nCaretLine))
        MoveCaret(m_nCaretLine, NextCharEnd(m_nCaretLine, m_nCaretColumn), extend, kScrollAsNeeded);
    else
        MoveCaret(m_nCaretLine + 1, 0, extend, kScrollAsNeeded);
}

void CQvxEditView::CmdUpDown(int delta, BOOL extend)
{
    const int target = m_nCaretLine + delta;
    if ((delta < 0 && m_nCaretLine == 0) || (delta > 0 && m_nCaretLine >= LineCount()))
        return;
    // Taken from the present caret and not remembered between moves, so after a short line the
    // caret keeps that line's smaller column.
    const int column = GetDisplayColumn(m_nCaretLine, m_nCaretColumn);
    // Alternating sides keep a caret moved straight up or down through double-byte text from
    // drifting right.
    MoveCaret(target, ColumnToIndex(target, column, target % 2), extend, kScrollAsNeeded);
}

// Caret and top line move by the same number of lines, which keeps the caret at its height in the
// window while the text allows it. MoveCaret receives the new top line as its scroll hint.
void CQvxEditView::CmdPage(int direction, BOOL extend)
{
    const int column = GetDisplayColumn(m_nCaretLine, m_nCaretColumn);
    int target = m_nCaretLine + direction * m_nVisibleLines;
    int top = m_nTopLine + direction * m_nVisibleLines;
    if (direction < 0) {
        if (target < 0)
            target = top = 0;
        if (top < 0)
            top = kScrollAsNeeded;
    } else if (target >= LineCount()) {
        // Paging past the end puts the caret after the last line and the last line at the top of
        // the window; the max covers an empty text.
        target = LineCount();
        top = std::max(LineCount() - 1, 0);
    }
    MoveCaret(target, ColumnToIndex(target, column, FALSE), extend, top);
}

// Stays on the caret's line and goes back while the characters share a class bit with the one at
// the caret. In "ab cd" with the caret at 4 it stops at 3, because the blank at 2 has another
// class. At a line end there is no character to take a class from, so nothing happens.
void CQvxEditView::CmdWordStart(BOOL extend)
{
    if (m_nCaretLine >= LineCount())
        return;
    const CString& text = m_pLines->GetLineText(m_nCaretLine);
    int column = m_nCaretColumn;
    if (column >= text.GetLength())
        return;
    const UINT cls = GetCharClass(text.GetString() + column);
    while (column > 0) {
        const int previous = PreviousCharStart(m_nCaretLine, column);
        if (!(GetCharClass(text.GetString() + previous) & cls))
            break;
        column = previous;
    }
    MoveCaret(m_nCaretLine, column, extend, kScrollAsNeeded);
}

void CQvxEditView::CmdWordEnd(BOOL extend)
{
    if (m_nCaretLine >= LineCount())
        return;
    const CString& text = m_pLines->GetLineText(m_nCaretLine);
    int column = m_nCaretColumn;
    if (column >= text.GetLength())
        return;
    const UINT cls = GetCharClass(text.GetString() + column);
    while (column < text.GetLength() && (GetCharClass(text.GetString() + column) & cls))
        column = NextCharEnd(m_nCaretLine, column);
    MoveCaret(m_nCaretLine, column, extend, kScrollAsNeeded);
}

// Skips blanks backwards, then the run of one class in front of them. From the end of "ab cd"
// followed by two blanks, column 7, it stops at 3. From column 0 it first steps to the end of the
// line above, but goes no further up than that line.
void CQvxEditView::CmdPreviousWord(BOOL extend)
{
    int line = std::min(m_nCaretLine, LineCount());
    int column = line < LineCount() ? m_nCaretColumn : 0;
    if (column == 0) {
        if (line == 0)
            return;
        --line;
        column = LineLength(line);
        // An empty line is a stop of its own.
        if (column == 0) {
            MoveCaret(line, 0, extend, kScrollAsNeeded);
            return;
        }
    }
    const CString& text = m_pLines->GetLineText(line);
    UINT cls = 0;
    while (column > 0) {
        const int previous = PreviousCharStart(line, column);
        const UINT mask = GetCharClass(text.GetString() + previous);
        // While cls is 0 only blanks have been passed; the first other character fixes the class
        // that the rest of the run must share.
        if (cls == 0) {
            if (!IsBlankClass(mask))
                cls = mask;
        } else if (!(mask & cls)) {
            break;
        }
        column = previous;
    }
    MoveCaret(line, column, extend, kScrollAsNeeded);
}

void CQvxEditView::CmdNextWord(BOOL extend)
{
    int line = m_nCaretLine;
    if (line >= LineCount())
        return;
    int column = m_nCaretColumn;
    UINT cls = 0;
    if (column >= LineLength(line)) {
        // From a line end the first word of the next line is passed.
        ++line;
        column = 0;
        if (line >= LineCount() || LineLength(line) == 0) {
            MoveCaret(line, 0, extend, kScrollAsNeeded);
            return;
        }
    }
    // The class at the starting point; characters that share a bit with it are passed first, then
    // the blanks after them.
    cls = GetCharClass(m_pLines->GetLineText(line).GetString() + column);
    for (;;) {
        const CString& text = m_pLines->GetLineText(line);
        while (column < text.GetLength()) {
            const UINT mask = GetCharClass(text.GetString() + column);
            if (mask & cls) {
                column = NextCharEnd(line, column);
            } else if (IsBlankClass(mask)) {
                // From here only blanks are passed, so the next character of any other class ends
                // the walk. For "ab  cd" from column 0, the letters go by as 0x02, the blanks
                // switch cls to 0x01, and the caret lands on column 4.
                cls = kClassBlank;
                column = NextCharEnd(line, column);
            } else {
                MoveCaret(line, column, extend, kScrollAsNeeded);
                return;
            }
        }
        ++line;
        column = 0;
        // An empty line or the end of the text stops the walk. Otherwise cls stays in force on the
        // next line, so a run is followed across the line end.
        if (line >= LineCount() || LineLength(line) == 0)
            break;
    }
    MoveCaret(line, 0, extend, kScrollAsNeeded);
}

void CQvxEditView::CmdParagraph(BOOL toEnd, BOOL extend)
{
    int line = m_nCaretLine;
    if (line >= LineCount())
        return;
    if (toEnd) {
        // Stopping at the last line keeps the index valid even when that line is soft.
        while (line < LineCount() - 1 && m_pLines->GetLine(line)->IsSoft())
            ++line;
        MoveCaret(line, LineLength(line), extend, kScrollAsNeeded);
    } else {
        // The line above decides: if it is soft, the present line continues its paragraph.
        while (line > 0 && m_pLines->GetLine(line - 1)->IsSoft())
            --line;
        MoveCaret(line, 0, extend, kScrollAsNeeded);
    }
}

BOOL CQvxEditView::IsMarkedAt(int line, int offset)
{
    // The copy is identified by line number alone, so it holds only as long as that line's text is
    // unchanged. ClassifyLine works in m_attributes, which the next classified line overwrites,
    // hence the copy.
    if (line != m_nCheckClassifiedLine) {
        ClassifyLine(line);
        m_checkAttributes.Copy(m_attributes);
        m_nCheckClassifiedLine = line;
    }
    // kAttrMarked leaves out the lead and trail bits: 0x21 counts as marked, 0x20 alone does not.
    // An offset beyond the attributes, such as the line's end, is unmarked.
    return offset < m_checkAttributes.GetSize() && (m_checkAttributes[offset] & kAttrMarked) != 0;
}

// Moves to the nearest marked character in one direction, testing only character starts. When
// there is none, the caret goes to the end or the start of the text.
void CQvxEditView::CmdCheck(BOOL forward, BOOL extend)
{
    if (forward) {
        if (m_nCaretLine >= LineCount())
            return;
        int line = m_nCaretLine;
        // Begins behind the character at the caret; otherwise repeating the command on a mark
        // would never leave it.
        int column = NextCharEnd(line, m_nCaretColumn);
        for (; line < LineCount(); ++line, column = 0)
            for (; column < LineLength(line); column = NextCharEnd(line, column))
                if (IsMarkedAt(line, column)) {
                    MoveCaret(line, column, extend, kScrollAsNeeded);
                    return;
                }
        MoveCaret(LineCount(), 0, extend, kScrollAsNeeded);
        return;
    }
    int line = std::min(m_nCaretLine, LineCount());
    int column = line < LineCount() ? m_nCaretColumn : 0;
    for (;;) {
        while (column > 0) {
            // Steps before testing, so a mark at the caret itself is not found again.
            column = PreviousCharStart(line, column);
            if (IsMarkedAt(line, column)) {
                MoveCaret(line, column, extend, kScrollAsNeeded);
                return;
            }
        }
        if (line == 0)
            break;
        --line;
        column = LineLength(line);
    }
    MoveCaret(0, 0, extend, kScrollAsNeeded);
}

// ---- Deleting ----

BOOL CQvxEditView::DeleteSelectionIfAny()
{
    // GetSelection returns the ends in text order, whichever side the caret is on, and DeleteRange
    // receives them that way. The result tells callers whether the key has already done its work.
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    if (!GetSelection(&startLine, &startColumn, &endLine, &endColumn))
        return FALSE;
    DeleteRange(startLine, startColumn, endLine, endColumn);
    return TRUE;
}

void CQvxEditView::CmdDeleteSelection()
{
    DeleteSelectionIfAny();
}

void CQvxEditView::CmdDelete()
{
    if (DeleteSelectionIfAny())
        return;
    const int line = m_nCaretLine;
    if (line >= LineCount())
        return;
    const int length = LineLength(line);
    // NextCharEnd makes the range cover both bytes of a double-byte character.
    if (m_nCaretColumn < length) {
        DeleteRange(line, m_nCaretColumn, line, NextCharEnd(line, m_nCaretColumn));
    } else if (m_bAutoFormat && m_pLines->GetLine(line)->IsSoft()) {
        // A soft break is no character: the first character after it goes.
        MoveCaret(line + 1, 0, FALSE, kScrollAsNeeded);
        CmdDelete();
        return;
    } else {
        // The range from this line's end to the start of the next takes out the line break and
        // nothing else, which joins the two lines.
        DeleteRange(line, length, line + 1, 0);
    }
    // The end of a soft line and the start of the next are the same place in the text, so the
    // caret is put on the later line, where the next character typed or deleted belongs.
    if (m_bAutoFormat && m_nCaretLine < LineCount() && m_nCaretColumn >= LineLength(m_nCaretLine) &&
        m_pLines->GetLine(m_nCaretLine)->IsSoft())
        MoveCaret(m_nCaretLine + 1, 0, FALSE, kScrollAsNeeded);
}

void CQvxEditView::CmdBackspace()
{
    if (DeleteSelectionIfAny())
        return;
    if (m_nCaretLine == 0 && m_nCaretColumn == 0)
        return;
    CmdLeft(FALSE);
    while (m_bAutoFormat && m_nCaretLine < LineCount() && m_nCaretColumn >= LineLength(m_nCaretLine) &&
           m_pLines->GetLine(m_nCaretLine)->IsSoft() && !(m_nCaretLine == 0 && m_nCaretColumn == 0))
        CmdLeft(FALSE);
    CmdDelete();
}

void CQvxEditView::CmdCut()
{
    if (!GetSelection(nullptr, nullptr, nullptr, nullptr))
        return;
    CmdCopy();
    DeleteSelectionIfAny();
}

// ---- Undo ----

void CQvxEditView::ApplyUndoPlace(const EditUndoPlace& place)
{
    // The undo may have changed the number of lines, so the scroll range is brought up to date
    // before a top line is set from the stored place.
    UpdateScrollRange();
    const int count = LineCount();
    const int anchorLine = std::clamp(place.anchorLine, 0, count);
    const int caretLine = std::clamp(place.caretLine, 0, count);
    // The anchor is set first, by a move without extending; the second move extends from it to the
    // caret and so restores the selection. Only the second one scrolls, to the stored top line.
    // Both lines are clamped, and on the line after the text the column must be 0.
    MoveCaret(anchorLine, anchorLine < count ? place.anchorColumn : 0, FALSE, kNoScroll);
    MoveCaret(caretLine, caretLine < count ? place.caretColumn : 0, TRUE, place.topLine);
    RepaintLines(m_nTopLine, kToBottom);
}

void CQvxEditView::CmdUndo()
{
    EditUndoPlace place;
    // FALSE means there was nothing to undo: place is then not used and the caret stays where it
    // is.
    if (!m_pLines->m_history.Undo(*m_pLines, place)) {
        ::MessageBeep(MB_ICONHAND);
        return;
    }
    ApplyUndoPlace(place);
}

void CQvxEditView::CmdRedo()
{
    EditUndoPlace place;
    if (!m_pLines->m_history.Redo(*m_pLines, place)) {
        ::MessageBeep(MB_ICONHAND);
        return;
    }
    ApplyUndoPlace(place);
}

// ---- Formatting ----

void CQvxEditView::CmdFormat()
{
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    int first = m_nCaretLine, last = m_nCaretLine;
    if (GetSelection(&startLine, &startColumn, &endLine, &endColumn)) {
        first = startLine;
        last = endColumn == 0 && endLine > startLine ? endLine - 1 : endLine;
    }
    if (first >= LineCount())
        return;
    int caretLine = m_nCaretLine, caretColumn = m_nCaretColumn, changedFrom = 0, changedTo = 0;
    // The caret position goes in and comes back adjusted to the new line breaks; the last two
    // arguments receive the changed lines, with from greater than to when nothing changed.
    ReflowRange(first, last, caretLine, caretColumn, changedFrom, changedTo);
    UpdateScrollRange();
    MoveCaret(caretLine, caretColumn, FALSE, kScrollAsNeeded);
    // Reflowing can change the number of lines, which shifts everything below, so painting goes on
    // to the bottom.
    if (changedFrom <= changedTo)
        RepaintLines(changedFrom, kToBottom);
}

// ---- The clipboard ----

BOOL CQvxEditView::BuildClipboardBlocks(HGLOBAL& own, HGLOBAL& text) const
{
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    GetSelection(&startLine, &startColumn, &endLine, &endColumn);
    // The own format keeps a paragraph whole; CF_TEXT has the lines as shown.
    std::string ownText, plainText;
    // The selection may end at LineCount(), where there is no line to read; the bound on line
    // covers that.
    for (int line = startLine; line <= endLine && line < LineCount(); ++line) {
        const CString& bytes = m_pLines->GetLineText(line);
        const int from = line == startLine ? std::min(startColumn, bytes.GetLength()) : 0;
        const int to = line == endLine ? std::min(endColumn, bytes.GetLength()) : bytes.GetLength();
        const std::string piece(bytes.GetString() + from, size_t(std::max(0, to - from)));
        ownText += piece;
        plainText += piece;
        if (line != endLine) {
            plainText += "\r\n";
            // Selecting a soft line "abc" and a hard line "def" up to the start of the line after
            // gives "abcdef" and one break in the own format, but "abc", break, "def", break in
            // the plain text.
            if (!m_pLines->GetLine(line)->IsSoft())
                ownText += "\r\n";
        }
    }
    // The clipboard requires movable memory. Each size below has one byte more for the terminator,
    // which BlockText looks for when pasting.
    const UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
    own = ::GlobalAlloc(flags, ownText.size() + 1);
    text = ::GlobalAlloc(flags, plainText.size() + 1);
    // The caller gets both blocks or neither: if one allocation fails the other is released and
    // both handles come back null.
    if (!own || !text) {
        if (own)
            ::GlobalFree(own);
        if (text)
            ::GlobalFree(text);
        own = text = nullptr;
        return FALSE;
    }
    std::memcpy(::GlobalLock(own), ownText.c_str(), ownText.size() + 1);
    ::GlobalUnlock(own);
    std::memcpy(::GlobalLock(text), plainText.c_str(), plainText.size() + 1);
    ::GlobalUnlock(text);
    return TRUE;
}

void CQvxEditView::CmdCopy()
{
    if (!GetSelection(nullptr, nullptr, nullptr, nullptr))
        return;
    CWaitCursor wait;
    HGLOBAL own = nullptr, text = nullptr;
    // Both blocks are built before the clipboard is opened and emptied, so running out of memory
    // leaves its old contents in place.
    if (!BuildClipboardBlocks(own, text)) {
        AfxMessageBox(IDS_10201, MB_OK);
        return;
    }
    // Until the clipboard accepts them the blocks belong to this method, so they are released
    // here. A successful SetClipboardData hands them to the system, and they must not be freed
    // after that.
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(own);
        ::GlobalFree(text);
        AfxMessageBox(IDS_10323, MB_OK);
        return;
    }
    ::EmptyClipboard();
    ::SetClipboardData(m_nClipboardFormat, own);
    ::SetClipboardData(CF_TEXT, text);
    ::CloseClipboard();
}

// A block's text up to its terminator and never past its end, whatever another program put there.
static std::string BlockText(HGLOBAL block)
{
    const char* bytes = static_cast<const char*>(::GlobalLock(block));
    if (!bytes)
        return std::string();
    const size_t size = ::GlobalSize(block);
    // The search is limited to the block's size; without a terminator the whole block is taken.
    const void* end = std::memchr(bytes, '\0', size);
    // A copy, so the text stays valid after the block is unlocked, freed or replaced.
    std::string text(bytes, end ? static_cast<const char*>(end) - bytes : size);
    ::GlobalUnlock(block);
    return text;
}

void CQvxEditView::InsertClipboardText(UINT format)
{
    // The caller must have the clipboard open. The block still belongs to the clipboard, so it is
    // neither kept nor freed here.
    HGLOBAL block = ::GetClipboardData(format);
    if (!block)
        return;
    const std::string text = BlockText(block);
    CWaitCursor wait;
    InsertText(text.c_str(), FALSE);
}

void CQvxEditView::CmdPaste()
{
    DeleteSelectionIfAny();
    if (!::OpenClipboard(m_hWnd)) {
        AfxMessageBox(IDS_10323, MB_OK);
        return;
    }
    // The own format comes first because it has no breaks at soft line ends; the plain text would
    // turn each of them into a real one.
    if (::IsClipboardFormatAvailable(m_nClipboardFormat))
        InsertClipboardText(m_nClipboardFormat);
    else if (::IsClipboardFormatAvailable(CF_TEXT))
        InsertClipboardText(CF_TEXT);
    ::CloseClipboard();
}

void CQvxEditView::CmdQuotedPaste()
{
    DeleteSelectionIfAny();
    // The quotation has to begin on a line of its own, so text in front of the caret is closed off
    // with a break first.
    if (m_nCaretColumn != 0)
        InsertText("\r\n", FALSE);
    if (!::OpenClipboard(m_hWnd)) {
        AfxMessageBox(IDS_10323, MB_OK);
        return;
    }
    HGLOBAL block = ::GetClipboardData(CF_TEXT);
    if (block) {
        const std::string text = BlockText(block);
        CWaitCursor wait;
        HGLOBAL quoted = BuildQuotedTextBlock(text.c_str(), m_strQuotePrefix);
        if (quoted) {
            // The quoted block belongs to this method, unlike the clipboard's, and is released as
            // soon as its text is copied.
            const std::string quotedText = BlockText(quoted);
            ::GlobalFree(quoted);
            InsertText(quotedText.c_str(), TRUE);
        } else {
            AfxMessageBox(IDS_10201, MB_OK);
        }
    }
    ::CloseClipboard();
    // Text that follows the caret is pushed to a new line, unless the quotation already ended with
    // a break.
    if (m_nCaretColumn != 0)
        InsertText("\r\n", FALSE);
}

void CQvxEditView::CmdFilePaste()
{
    CString title;
    title.LoadString(IDS_10070);
    CFileDialog dialog(TRUE, nullptr, "*.TXT", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾃｷｽﾄ ﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||", this);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) {
        AfxMessageBox(IDS_10123, MB_OK);
        return;
    }
    std::string text;
    try {
        // Reserving the reported size up front lets a file too large for memory fail here, before
        // the selection is touched. A negative size counts as 0, and append then grows the string
        // as needed.
        text.reserve(size_t(std::max<LONG>(status.m_size, 0)) + 1);
    } catch (const std::exception&) {
        AfxMessageBox(IDS_10201, MB_OK);
        return;
    }
    DeleteSelectionIfAny();
    CWaitCursor wait;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        AfxMessageBox(IDS_10123, MB_OK);
        return;
    }
    // Read in pieces as bytes: a NUL inside a line must not cut off the rest of it.
    try {
        // Read returns 0 at the end of the file. A file of 70000 bytes arrives as 30000, 30000 and
        // 10000.
        for (UINT got; (got = file.Read(m_pWorkBuffer.get(), kFileReadLimit)) > 0;)
            text.append(m_pWorkBuffer.get(), got);
    } catch (const CFileException&) {
        AfxMessageBox(IDS_10123, MB_OK);
        return;
    }
    InsertFileText(text);
}

void CQvxEditView::InsertFileText(std::string bytes)
{
    // A line that a mail program ended with "s" BS LF has an ordinary line end.
    std::string text;
    text.reserve(bytes.size() + 1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Matches 73 08, an optional CR and an LF. "abc", 73 08 0D 0A, "def" becomes "abc", LF,
        // "def"; without the LF the bytes are copied unchanged.
        if (bytes[i] == '\x73' && i + 1 < bytes.size() && bytes[i + 1] == '\x08') {
            size_t end = i + 2;
            if (end < bytes.size() && bytes[end] == '\r')
                ++end;
            if (end < bytes.size() && bytes[end] == '\n') {
                text += '\n';
                // The loop's own increment then moves past the LF.
                i = end;
                continue;
            }
        }
        text += bytes[i];
    }
    // InsertText takes a terminated string, so a NUL left in place would end the insertion there.
    std::replace(text.begin(), text.end(), '\0', ' ');
    // Automatic formatting is switched off for this one insertion so that the file's lines keep
    // their breaks, and the user's setting is put back afterwards.
    const BOOL autoFormat = m_bAutoFormat;
    m_bAutoFormat = FALSE;
    InsertText(text.c_str(), FALSE);
    m_bAutoFormat = autoFormat;
}

/*
 * Carries out the two edits, inserting text at the caret and deleting a range, on the line store.
 * Both follow one path: clamp the position, exchange the affected lines through CEditLines with
 * m_pOpenStep, let ReflowRange re-wrap the paragraph when automatic formatting is on, and have
 * FinishEdit place the caret and repaint. A Change carries the outcome along that path. Caret
 * columns count bytes, while filling up TABs works in display columns, which DisplayColumnOf works
 * out.
 */
#include "editor/EditOperations.h"

#include "app/QuilvexApp.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/win/WinUser.h"
#include <algorithm>

// What an edit changed, for showing it: the line count before, the changed lines, the new caret.
struct CEditOperations::Change {
    int oldCount;
    // The range starts out empty, first above last, which FinishEdit takes as nothing to repaint.
    int firstChanged = INT_MAX;
    int lastChanged = -1;
    int caretLine = 0;
    int caretColumn = 0;

    void Widen(int first, int last)
    {
        if (first > last)
            return;
        firstChanged = std::min(firstChanged, first);
        lastChanged = std::max(lastChanged, last);
    }
};

// Apart from m_bAutoFormat, which is copied here once, the settings are held as pointers, so app
// must outlive this object. The kinsoku tables are not built here; until BuildKinsokuTables runs,
// wrapping finds no character in them.
CEditOperations::CEditOperations(CQuilvexApp& app)
    : m_bAutoFormat(app.MesEditFormMode), m_pLines(std::make_unique<CEditLines>()),
      m_pColumns(&app.MesEditColumns), m_pExtraColumns(&app.MesEditExtraColumns),
      m_pTabSetting(&app.MesEditTab), m_pNotAtBeginSetting(&app.MesEditBadForBegin),
      m_pNotAtEndSetting(&app.MesEditBadForEnd)
{
}

CEditOperations::~CEditOperations() = default;

void CEditOperations::MoveCaret(int line, int column, BOOL extend, int hint)
{
    (void)hint;
    m_nCaretLine = line;
    m_nCaretColumn = column;
    if (!extend) {
        m_nAnchorLine = line;
        m_nAnchorColumn = column;
    }
}

void CEditOperations::RepaintLines(int first, int last)
{
    (void)first;
    (void)last;
}

int CEditOperations::DisplayColumnOf(const char* text, int length)
{
    int column = 0;
    for (int i = 0; i < length;) {
        if (text[i] == '\t') {
            column = (column / 8 + 1) * 8;
            ++i;
        } else if (IsDBCSLeadByte(BYTE(text[i])) && i + 1 < length) {
            column += 2;
            i += 2;
        } else {
            // A lead byte cut off by length lands here too and counts one column, so no byte past
            // length is read.
            ++column;
            ++i;
        }
    }
    return column;
}

void CEditOperations::FinishEdit(const Change& change)
{
    UpdateScrollRange();
    MoveCaret(change.caretLine, change.caretColumn, FALSE, -1);
    if (change.firstChanged > change.lastChanged)
        return;
    if (m_pLines->GetSize() == change.oldCount)
        RepaintLines(change.firstChanged, change.lastChanged);
    else
        RepaintLines(change.firstChanged, kToBottom);
}

// Example: at column 2 of "abcd" the text "X", LF, "Y" gives "abX" and "Ycd", with the caret after
// the Y.
void CEditOperations::InsertText(const char* text, BOOL quoted)
{
    CEditLines& lines = *m_pLines;
    Change change{lines.GetSize()};
    const int at = std::clamp(m_nCaretLine, 0, lines.GetSize());
    const bool existing = at < lines.GetSize();

    // 1. The caret's line is taken apart: what stands before the caret starts the new text, what
    // stands after it ends the new text.
    std::string buffer;
    CString tail, oldLine;
    BYTE lastFlag = 0;
    int atColumn = 0;
    if (existing) {
        oldLine = lines.GetLineText(at);
        atColumn = std::clamp(m_nCaretColumn, 0, oldLine.GetLength());
        buffer.assign(oldLine.GetString(), size_t(atColumn));
        tail = oldLine.Mid(atColumn);
        lastFlag = lines.GetLineFlag(at);
        lines.DeleteLines(at, 1, m_pOpenStep);
    }

    // 2, 3. The text, byte by byte, into lines.
    const bool wrapping = m_bAutoFormat && !quoted;
    // 0 keeps TABs as they are; a setting of 1 gives stops every 4 columns, 2 or more every 8.
    const int tabStop = *m_pTabSetting <= 0 ? 0 : 4 * std::min(*m_pTabSetting, 2);
    std::vector<std::unique_ptr<CEditLine>> made;
    int column = DisplayColumnOf(buffer.data(), int(buffer.size()));
    bool trailNext = false;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (trailNext) {
            buffer += c;
            trailNext = false;
            continue;
        }
        // Limits are checked between characters only, so that no line ends inside one.
        if (buffer.size() > size_t(CEditLines::kMaxLineBytes)) {
            if (!wrapping) {
                MessageBeep(MB_ICONHAND);
                // Leaves only the loop, not the function: the caret's line has already been taken
                // out, so the steps below must still run to put its head and tail back, along with
                // the text read so far.
                break;
            }
            // A provisional cut: ReflowRange joins soft lines again before choosing the real
            // breaks.
            made.push_back(
                std::make_unique<CEditLine>(buffer.data(), int(buffer.size()), CEditLine::kSoftBreak));
            buffer.clear();
            column = 0;
        }
        if (lines.GetSize() + int(made.size()) > CEditLines::kMaxLines) {
            MessageBeep(MB_ICONHAND);
            break;
        }
        if (IsDBCSLeadByte(BYTE(c))) {
            // A lead byte before a line end or the text's end has lost its trail byte: taking
            // the line end in its place would put a LF inside a line.
            if (p[1] == '\r' || p[1] == '\n' || p[1] == '\0')
                continue;
            buffer += c;
            column += 2;
            trailNext = true;
        } else if (c == '\r') {
            continue;
        } else if (c == '\n') {
            made.push_back(std::make_unique<CEditLine>(buffer.data(), int(buffer.size()), BYTE(0)));
            buffer.clear();
            column = 0;
        } else if (c == '\t' && tabStop != 0) {
            // From column 5 with stops of 4 this puts in three spaces; from column 4, already on a
            // stop, it puts in four.
            do {
                buffer += ' ';
                ++column;
            } while (column % tabStop != 0);
        } else {
            buffer += c;
            column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
        }
    }

    // 4, 5. The last line: what was read after the last line end, then the old line's rest.
    if (quoted && buffer == m_strQuotePrefix.str())
        buffer.clear();
    // Taken before tail is added, so the caret ends up between the new text and the old rest.
    change.caretColumn = int(buffer.size());
    change.caretLine = at + int(made.size());
    auto lastLine = std::make_unique<CEditLine>(CString(buffer) + tail, lastFlag);
    // True when the old line comes out unchanged behind what was inserted, as when text ending in
    // a LF goes in at column 0.
    const bool lastIsOldLine = existing && atColumn == 0 && lastLine->m_strText == oldLine;
    if (existing || !lastLine->m_strText.IsEmpty())
        made.push_back(std::move(lastLine));

    // 6. All of it in one record.
    CObArray source;
    // Borrowed pointers: InsertLines copies the lines, and made frees the originals.
    for (const auto& line : made)
        source.Add(line.get());
    lines.InsertLines(at, int(made.size()), &source, m_pOpenStep);
    change.Widen(at, lines.GetSize() == change.oldCount ? at : kToBottom);

    // 7. The paragraphs touched are wrapped again; whole lines put in front of a line leave that
    // line alone.
    if (wrapping && at < lines.GetSize()) {
        int last = std::min(lines.GetSize() - 1, change.caretLine);
        if (lastIsOldLine)
            --last;
        if (last >= at) {
            int first = 0, lastChanged = 0;
            ReflowRange(at, last, change.caretLine, change.caretColumn, first, lastChanged);
            change.Widen(first, lastChanged);
        }
    }
    FinishEdit(change);
}

// Changes no line itself. The result takes endLine's flag, since that line's end is the one that
// survives; an endLine past the text adds nothing and leaves a hard end.
std::unique_ptr<CEditLine> CEditOperations::JoinAcross(int startLine, int startColumn, int endLine,
                                                       int endColumn) const
{
    const CEditLines& lines = *m_pLines;
    CString text;
    BYTE flag = 0;
    if (startLine < lines.GetSize())
        text = lines.GetLineText(startLine).Left(startColumn);
    if (endLine < lines.GetSize()) {
        text += lines.GetLineText(endLine).Mid(endColumn);
        flag = lines.GetLineFlag(endLine);
    }
    return std::make_unique<CEditLine>(text, flag);
}

void CEditOperations::DeleteRange(int startLine, int startColumn, int endLine, int endColumn)
{
    CEditLines& lines = *m_pLines;
    Change change{lines.GetSize()};
    startLine = std::clamp(startLine, 0, lines.GetSize());
    endLine = std::clamp(endLine, startLine, lines.GetSize());
    startColumn = std::max(startColumn, 0);
    endColumn = std::max(endColumn, 0);
    bool reflow = false;

    if (startLine != endLine) {
        // 1. Across lines: the start line's head and the end line's rest become one line.
        auto joined = JoinAcross(startLine, startColumn, endLine, endColumn);
        // Without automatic formatting nothing would cut the long line again, so the deletion is
        // refused before a line is touched.
        if (!m_bAutoFormat && joined->m_strText.GetLength() > CEditLines::kMaxLineBytes) {
            MessageBeep(MB_ICONHAND);
            return;
        }
        // Removing whole lines between hard line ends leaves the wrapping of the others valid. The
        // test uses the old line numbers, so it has to come before DeleteLines.
        reflow = startColumn != 0 || endColumn != 0 ||
                 (startLine > 0 && lines.GetLine(startLine - 1)->IsSoft()) ||
                 (endLine < lines.GetSize() && lines.GetLine(endLine)->IsSoft());
        // With 5 lines, start 3 and end 5 this removes 2: an end past the text stops at the last
        // line.
        lines.DeleteLines(startLine, std::min(endLine, lines.GetSize() - 1) - startLine + 1, m_pOpenStep);
        // GetSize is now the count after the deletion. An empty line that is soft, or that would
        // come last, is not put back; an empty hard line with lines after it stays as a blank
        // line.
        if (joined->m_strText.IsEmpty() && (joined->IsSoft() || startLine >= lines.GetSize())) {
            change.caretLine = std::min(startLine, lines.GetSize());
        } else {
            startColumn = std::min(startColumn, joined->m_strText.GetLength());
            lines.InsertLine(startLine, std::move(joined), m_pOpenStep);
            change.caretLine = startLine;
            change.caretColumn = startColumn;
        }
    } else if (startLine < lines.GetSize()) {
        // 2. Within one line.
        const CEditLine* line = lines.GetLine(startLine);
        const int length = line->m_strText.GetLength();
        startColumn = std::min(startColumn, length);
        CString text = line->m_strText.Left(startColumn) + line->m_strText.Mid(std::min(endColumn, length));
        if (text.IsEmpty() && line->IsSoft()) {
            lines.DeleteLines(startLine, 1, m_pOpenStep);
            change.caretLine = std::min(startLine, lines.GetSize());
        } else {
            // Read before SetLine, which frees the object line points to or hands it to the undo
            // step.
            const BYTE flag = line->m_nFlag;
            lines.SetLine(startLine, std::make_unique<CEditLine>(text, flag), m_pOpenStep);
            change.caretLine = startLine;
            change.caretColumn = startColumn;
        }
        reflow = true;
    } else {
        return;
    }
    change.Widen(startLine, lines.GetSize() == change.oldCount ? startLine : kToBottom);

    // 3. The caret's paragraph is wrapped again.
    if (m_bAutoFormat && reflow && change.caretLine < lines.GetSize()) {
        // Passing the caret's line is enough: ReflowRange widens it to the whole paragraph and
        // updates the caret through its references.
        int first = 0, last = 0;
        ReflowRange(change.caretLine, change.caretLine, change.caretLine, change.caretColumn, first, last);
        change.Widen(first, last);
    }
    FinishEdit(change);
}

// The EDIT class: single- and multiple-line edits over CP932 text, with selection, undo and the clipboard.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

#include "platform/base/GlobalMemory.h"
#include "platform/base/Mbcs.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace controls::standard {

namespace {

// Runs an edit window as a state machine over the window's own text: the text stays with the
// window and is fetched by TextOf, while this state holds byte offsets into it, the undo copy and
// a few flags. EditProc receives each message, lets EditMessage do the work, then compares the
// selection and focus with what they were to decide on a redraw and to move the system caret.
// Typing, deleting, cutting and pasting all end in EditReplace, which replaces the selection, so a
// single deletion first selects the character it removes. EditReplace stores the text before it
// moves the selection, and notifies the parent last. The line helpers count lines by CR LF pairs
// only; there is no table of lines to keep up to date.
struct EditState : FontHolder {
    // Both ends are byte offsets, not character counts. The anchor may lie after the caret, so
    // code that needs an ordered range takes SelMin and SelMax. Equal ends mean that nothing is
    // selected.
    size_t anchor = 0; // the fixed end of the selection
    size_t caret = 0;  // the moving end
    // The largest text size in bytes that EditReplace lets an insertion reach; WM_SETTEXT and undo
    // do not look at it.
    size_t limit = 0x7FFFFFFE;
    bool modified = false;
    bool focus = false;
    // -1 means that none is waiting. EditChar fills it, and the next byte or the loss of the focus
    // empties it.
    int pendingLead = -1; // a lead byte whose trail byte is still to come
    // Tells whether undoText means anything. Clearing this flag is enough to drop the undo step,
    // so the string itself may be left stale.
    bool canUndo = false;
    // A copy of the whole text, not a difference; undo swaps it with the current text.
    std::string undoText;
    int topLine = 0; // a multiple-line edit's first line shown
};

size_t SelMin(const EditState* s)
{
    return std::min(s->anchor, s->caret);
}

size_t SelMax(const EditState* s)
{
    return std::max(s->anchor, s->caret);
}

// Looks back for the last line break that ends at or before pos and returns the offset after it,
// or 0 on the first line. In "ab\r\ncd", pos 5 gives 4.
size_t LineStart(const std::string& text, size_t pos)
{
    size_t found = pos == 0 ? std::string::npos : text.rfind("\r\n", pos - 1);
    // A break that starts before pos may still end after it, when pos lies between the CR and the
    // LF. In "ab\r\ncd", pos 3 finds the break at 2, whose end 4 is too far, so the search goes on
    // to the left and the result is 0.
    while (found != std::string::npos && found + 2 > pos)
        found = found == 0 ? std::string::npos : text.rfind("\r\n", found - 1);
    return found == std::string::npos ? 0 : found + 2;
}

// The offset of the next break itself, so the CR LF is not part of the line; the last line ends at
// the text's size.
size_t LineEnd(const std::string& text, size_t pos)
{
    size_t found = text.find("\r\n", pos);
    return found == std::string::npos ? text.size() : found;
}

int LineOf(const std::string& text, size_t pos)
{
    int line = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos && at + 2 <= pos;
         at = text.find("\r\n", at + 2))
        ++line;
    return line;
}

// The start of a line, npos past the last one.
size_t LineIndex(const std::string& text, int line)
{
    size_t pos = 0;
    for (int i = 0; i < line; ++i) {
        size_t at = text.find("\r\n", pos);
        if (at == std::string::npos)
            return std::string::npos;
        pos = at + 2;
    }
    return pos;
}

// Called once the new text and selection are in place, because the parent may read them while it
// handles a notification. EN_UPDATE goes out before the redraw is asked for and EN_CHANGE after
// it.
void EditChanged(HWND hwnd)
{
    Notify(hwnd, EN_UPDATE);
    Redraw(hwnd);
    Notify(hwnd, EN_CHANGE);
}

// Replaces the selection; false (and EN_MAXTEXT) when the limit cut the insertion.
bool EditReplace(HWND hwnd, EditState* state, std::string insert, bool undoable)
{
    const DWORD style = StyleOf(hwnd);
    std::string text = TextOf(hwnd);
    // A single-line edit keeps only what comes before the first CR or LF, so pasting several lines
    // inserts the first one.
    if (!(style & ES_MULTILINE)) {
        size_t lineBreak = insert.find_first_of("\r\n");
        if (lineBreak != std::string::npos)
            insert.resize(lineBreak);
    }
    const size_t from = SelMin(state), to = SelMax(state);
    // The selected bytes are about to go, so they count as free room. With a limit of 10, a text
    // of 8 and 3 bytes selected, 5 bytes stay and 5 may come in. The comparison comes first
    // because the sizes are unsigned: a text already over its limit must give 0 and not wrap round
    // to a huge room.
    const size_t room =
        state->limit > text.size() - (to - from) ? state->limit - (text.size() - (to - from)) : 0;
    bool fits = true;
    if (insert.size() > room) {
        insert = FitChars(insert, room);
        fits = false;
    }
    // Nothing to insert and nothing to remove: the undo copy, the modified flag and the parent's
    // EN_CHANGE are left alone. An empty insertion with a selection goes on, since that is how a
    // deletion is done.
    if (insert.empty() && from == to) {
        if (!fits)
            Notify(hwnd, EN_MAXTEXT);
        return fits;
    }
    // The copy must be taken before the replacement below changes the text.
    if (undoable) {
        state->undoText = text;
        state->canUndo = true;
    }
    // The selection collapses behind the insertion. It is set before EditChanged, so handlers of
    // its notifications see offsets that belong to the new text.
    text.replace(from, to - from, insert);
    StoreText(hwnd, text);
    state->anchor = state->caret = from + insert.size();
    state->modified = true;
    EditChanged(hwnd);
    if (!fits)
        Notify(hwnd, EN_MAXTEXT);
    return fits;
}

// Applies the EM_SETSEL convention: a negative start drops the selection and keeps the caret, and
// a negative end means the end of the text. Thus 0 and -1 select everything, with the anchor at 0
// and the caret at the text's size.
void EditSetSel(EditState* state, const std::string& text, LONG start, LONG end)
{
    if (start < 0) {
        state->anchor = state->caret; // -1 takes the selection away
        return;
    }
    // Positions past the end are cut to the text's size before CharStart looks at the bytes there.
    auto clamp = [&](LONG pos) {
        return pos < 0 ? text.size() : CharStart(text, std::min(size_t(pos), text.size()));
    };
    state->anchor = clamp(start);
    state->caret = clamp(end);
}

// Moves the caret for a navigation key. With Shift the anchor stays and the selection grows or
// shrinks; without it the anchor follows the caret. Another key leaves through the default case,
// with the selection untouched.
void EditMoveCaret(HWND hwnd, EditState* state, UINT vk)
{
    const std::string text = TextOf(hwnd);
    const bool multi = StyleOf(hwnd) & ES_MULTILINE;
    const bool extend = KeyHeld(VK_SHIFT);
    size_t caret = state->caret;
    // Left or Right without Shift on a selection goes to that edge of it and does not step a
    // character further.
    if (!extend && state->anchor != state->caret && (vk == VK_LEFT || vk == VK_RIGHT))
        caret = vk == VK_LEFT ? SelMin(state) : SelMax(state);
    else
        switch (vk) {
        case VK_LEFT:
            caret = PrevChar(text, caret);
            break;
        case VK_RIGHT:
            caret = NextChar(text, caret);
            break;
        case VK_HOME:
            caret = multi ? LineStart(text, caret) : 0;
            break;
        case VK_END:
            caret = multi ? LineEnd(text, caret) : text.size();
            break;
        case VK_UP:
        case VK_DOWN: {
            // A single-line edit has no line to go to, so Up and Down act as Left and Right.
            if (!multi) {
                caret = vk == VK_UP ? PrevChar(text, caret) : NextChar(text, caret);
                break;
            }
            // The column is counted in bytes and cut to the length of the target line. In
            // "abcd\r\nxy" with the caret at 3, Down has column 3 and line start 6; 9 lies past
            // the line's end, so the caret goes to 8. Above the first line or below the last the
            // caret stays where it is.
            const size_t column = caret - LineStart(text, caret);
            const int line = LineOf(text, caret) + (vk == VK_UP ? -1 : 1);
            const size_t start = line < 0 ? std::string::npos : LineIndex(text, line);
            if (start != std::string::npos)
                caret = CharStart(text, std::min(start + column, LineEnd(text, start)));
            break;
        }
        default:
            return;
        }
    state->caret = caret;
    if (!extend)
        state->anchor = caret;
    Redraw(hwnd);
}

// Takes one byte of typed text. A double-byte character arrives as two calls, and its lead byte
// waits in pendingLead until the second.
void EditChar(HWND hwnd, EditState* state, BYTE ch)
{
    const DWORD style = StyleOf(hwnd);
    // This test must come first. A CP932 trail byte can have the value of an ASCII letter, as in
    // 0x83 0x61, and would otherwise be filtered or change case as the letter "a". The pair goes
    // in as one insertion, and a read-only or digits-only edit drops both bytes together.
    if (state->pendingLead >= 0) {
        std::string pair{char(state->pendingLead), char(ch)};
        state->pendingLead = -1;
        if (!(style & ES_READONLY) && !(style & ES_NUMBER))
            EditReplace(hwnd, state, pair, true);
        return;
    }
    // The lead byte is held even in a read-only edit, so that its trail byte is swallowed with it
    // and is not handled as a character of its own.
    if (_ismbblead(ch)) {
        state->pendingLead = ch;
        return;
    }
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    const std::string text = TextOf(hwnd);
    // Without a selection, Backspace selects the character before the caret and then deletes the
    // selection. At the start of the text there is nothing to select and the call has no effect.
    if (ch == '\b') {
        if (state->anchor == state->caret)
            state->anchor = PrevChar(text, state->caret);
        if (state->anchor != state->caret)
            EditReplace(hwnd, state, std::string(), true);
        return;
    }
    // Enter arrives as a lone CR but is stored as CR LF, the only line break that the line helpers
    // know.
    if (ch == '\r') {
        if (style & ES_MULTILINE)
            EditReplace(hwnd, state, "\r\n", true);
        return;
    }
    if (ch == '\t' && (style & ES_MULTILINE)) {
        EditReplace(hwnd, state, "\t", true);
        return;
    }
    // Other control characters are dropped here, before the digit test, so that they do not sound
    // its beep.
    if (ch < 0x20 || ch == 0x7F)
        return;
    if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return;
    }
    if ((style & ES_UPPERCASE) && ch >= 'a' && ch <= 'z')
        ch = BYTE(ch - 'a' + 'A');
    else if ((style & ES_LOWERCASE) && ch >= 'A' && ch <= 'Z')
        ch = BYTE(ch - 'A' + 'a');
    EditReplace(hwnd, state, std::string(1, char(ch)), true);
}

// What a line of an edit shows of its bytes from..to: a password's characters as "*".
std::string ShownText(const std::string& text, size_t from, size_t to, bool password)
{
    if (!password)
        return text.substr(from, to - from);
    // One star a character and not a byte, so a double-byte character shows as a single star.
    std::string stars;
    for (size_t i = from; i < to; i = NextChar(text, i))
        stars += '*';
    return stars;
}

void PaintEdit(HWND hwnd, EditState* state)
{
    const DWORD style = StyleOf(hwnd);
    const std::string text = TextOf(hwnd);
    const bool password = (style & ES_PASSWORD) != 0;
    // A read-only or disabled edit has the colours of a static text.
    const bool inert = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    // The selection shows while the edit has the focus, or always with ES_NOHIDESEL.
    const bool showSelection = state->anchor != state->caret && (state->focus || (style & ES_NOHIDESEL));
    const size_t selStart = SelMin(state), selEnd = SelMax(state);
    // The colour message named here lets the parent choose the colours, as for any Win32 control.
    Paint(hwnd, inert ? UINT(WM_CTLCOLORSTATIC) : UINT(WM_CTLCOLOREDIT), [&](HDC dc, RECT client) {
        int y = client.top;
        size_t pos = 0;
        // Steps over the lines scrolled off the top; the 2 is the length of the CR LF.
        for (int skipped = 0; (style & ES_MULTILINE) && skipped < state->topLine; ++skipped)
            pos = LineEnd(text, pos) + 2;
        // The body runs at least once, so an empty text still paints its row. The closing test
        // uses <= to reach the empty line after a final break: for "ab\r\n" the second round
        // starts at 4, which equals the size.
        do {
            const size_t end = (style & ES_MULTILINE) ? LineEnd(text, pos) : text.size();
            const std::string line = ShownText(text, pos, end, password);
            RECT row{client.left + 1, y, client.right - 1, y + kRowHeight};
            UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
            format |= (style & ES_RIGHT) ? DT_RIGHT : (style & ES_CENTER) ? DT_CENTER : DT_LEFT;
            // Cuts the selection to this line. A line outside it gets from >= to and is painted
            // plain.
            const size_t from = std::max(selStart, pos), to = std::min(selEnd, end);
            // The band is placed by measuring from the row's left edge, which holds only for
            // left-aligned text; right-aligned and centred lines are painted without it.
            if (showSelection && from < to && !(style & (ES_RIGHT | ES_CENTER))) {
                SIZE before{0, 0}, selected{0, 0};
                const std::string head = ShownText(text, pos, from, password);
                const std::string marked = ShownText(text, from, to, password);
                GetTextExtentPoint32(dc, head.c_str(), int(head.size()), &before);
                GetTextExtentPoint32(dc, marked.c_str(), int(marked.size()), &selected);
                RECT band{row.left + before.cx, row.top, row.left + before.cx + selected.cx, row.bottom};
                // The order matters: the whole line, then the band over its selected part, then
                // that part again in the highlight's text colour. The old colour is put back for
                // the rows that follow.
                PaintText(dc, line, row, format);
                FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                PaintText(dc, marked, band, format);
                SetTextColor(dc, previous);
            } else {
                PaintText(dc, line, row, format);
            }
            y += kRowHeight;
            pos = end + 2;
        } while ((style & ES_MULTILINE) && pos <= text.size());
    });
}

// The selection to the clipboard as CF_TEXT; a password's characters never go there.
bool EditCopy(HWND hwnd, EditState* state)
{
    if ((StyleOf(hwnd) & ES_PASSWORD) || state->anchor == state->caret)
        return false;
    const std::string selected = TextOf(hwnd).substr(SelMin(state), SelMax(state) - SelMin(state));
    // One byte more than the text, because CF_TEXT ends in a NUL; c_str supplies it to the copy
    // below.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
    if (!data)
        return false;
    std::memcpy(GlobalLock(data), selected.c_str(), selected.size() + 1);
    GlobalUnlock(data);
    // Until SetClipboardData succeeds the block belongs to this function, which must free it on
    // failure. Afterwards the clipboard owns it, and freeing it here would leave the clipboard
    // with a dead handle.
    if (!OpenClipboard(hwnd)) {
        GlobalFree(data);
        return false;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, data))
        GlobalFree(data);
    CloseClipboard();
    return true;
}

// The clipboard's CF_TEXT up to its terminator, never past its block.
bool ClipboardText(HWND hwnd, std::string& text)
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd))
        return false;
    HGLOBAL data = GetClipboardData(CF_TEXT);
    // The handle stays the clipboard's: it is locked, copied and unlocked, but not freed. The copy
    // has to be finished before CloseClipboard.
    const char* bytes = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (bytes) {
        // A block may be larger than its text, so the text ends at the first NUL; without one the
        // whole block is taken.
        const size_t size = GlobalSize(data);
        const void* end = std::memchr(bytes, '\0', size);
        text.assign(bytes, end ? static_cast<const char*>(end) - bytes : size);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes != nullptr;
}

// The caret of an edit with the focus stands before the character at the selection's moving end.
void PlaceEditCaret(HWND hwnd, const EditState* state)
{
    // Finds the caret's x by measuring the text between the start of its line and the caret.
    const std::string text = TextOf(hwnd);
    const size_t caret = std::min(state->caret, text.size());
    const size_t start = (StyleOf(hwnd) & ES_MULTILINE) ? LineStart(text, caret) : 0;
    int line = 0;
    for (size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string::npos && pos < start; pos += 2)
        ++line;
    std::string shown = text.substr(start, caret - start);
    // Measures stars, as PaintEdit draws them; the width of the real characters would put the
    // caret in the wrong place and hint at them.
    if (StyleOf(hwnd) & ES_PASSWORD) {
        std::string stars;
        for (size_t i = 0; i < shown.size(); i = NextChar(shown, i))
            stars += '*';
        shown = stars;
    }
    SIZE extent{0, 0};
    if (HDC dc = GetDC(hwnd)) {
        // A fresh device context does not carry the control's font, so it is selected before
        // measuring.
        if (HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)))
            SelectObject(dc, font);
        GetTextExtentPoint32(dc, shown.c_str(), int(shown.size()), &extent);
        ReleaseDC(hwnd, dc);
    }
    SetCaretPos(1 + extent.cx, (line - state->topLine) * kRowHeight + 1);
}

// Counts whole rows only and gives at least 1, so that ScrollEditToCaret has a row for the caret
// even in a very low window.
int VisibleLines(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom - client.top) / kRowHeight);
}

// A multiple-line edit brings the caret's line into view, scrolling as little as it can.
void ScrollEditToCaret(HWND hwnd, EditState* state)
{
    if (!(StyleOf(hwnd) & ES_MULTILINE))
        return;
    const std::string text = TextOf(hwnd);
    const int line = LineOf(text, std::min(state->caret, text.size()));
    const int visible = VisibleLines(hwnd);
    int top = state->topLine;
    if (line < top)
        top = line;
    else if (line >= top + visible)
        top = line - visible + 1;
    if (top != state->topLine) {
        state->topLine = top;
        Redraw(hwnd);
    }
}

// Scrolls by lines, never before the first line nor past the last.
void ScrollEditLines(HWND hwnd, EditState* state, int lines)
{
    const std::string text = TextOf(hwnd);
    const int last = LineOf(text, text.size());
    const int top = std::clamp(state->topLine + lines, 0, last);
    if (top != state->topLine) {
        state->topLine = top;
        Redraw(hwnd);
    }
}

// Declared ahead because EditProc, which needs outside linkage, stands between the two unnamed
// namespaces and calls it.
LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

// Wraps EditMessage with what depends on the state before and after a message: the redraw of a
// changed selection and the system caret.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A selection that moved or lost its focus shows anew.
    const EditState* before = message == WM_NCDESTROY ? nullptr : StateOf<EditState>(hwnd);
    // Copies the values now, since the message changes the same object in place. Afterwards the
    // old pointer serves only as a flag that there was a state.
    const size_t anchor = before ? before->anchor : 0, caret = before ? before->caret : 0;
    const bool focus = before && before->focus;
    const LRESULT result = EditMessage(hwnd, message, wParam, lParam);
    // Handling a message can run the parent's code, which may destroy the window, so the window is
    // tested and the state fetched again. A caret that merely moves without a selection before or
    // after needs no repaint. WM_PAINT is left out, as a paint must not ask for the next one.
    if (before && message != WM_PAINT && IsWindow(hwnd))
        if (const EditState* after = StateOf<EditState>(hwnd);
            after && (after->anchor != anchor || after->caret != caret || after->focus != focus) &&
            (after->anchor != after->caret || anchor != caret))
            Redraw(hwnd);
    switch (message) {
    case WM_SETFOCUS:
        // The caret is two pixels lower than a row and placed one pixel down, which leaves a pixel
        // free above and below. A new caret is hidden until ShowCaret.
        CreateCaret(hwnd, nullptr, 1, kRowHeight - 2);
        if (const EditState* state = StateOf<EditState>(hwnd))
            PlaceEditCaret(hwnd, state);
        ShowCaret(hwnd);
        break;
    case WM_KILLFOCUS:
        // Windows keeps one caret for a message queue, so it is given up when the focus goes.
        DestroyCaret();
        break;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_SETTEXT:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case WM_LBUTTONDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        // These messages can also reach an edit without the focus, whose caret position must not
        // disturb the caret of another window.
        if (GetFocus() == hwnd)
            if (const EditState* state = StateOf<EditState>(hwnd))
                PlaceEditCaret(hwnd, state);
        break;
    default:
        break;
    }
    return result;
}

namespace {

LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handles the creation and the end of the state. The lines after it use the state without a
    // null test, so they rely on the true result.
    if (!Lifetime<EditState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    EditState* state = StateOf<EditState>(hwnd);
    LRESULT result = 0;
    // Messages shared by the standard controls are answered here and do not reach the switch.
    if (HandleCommonMessage(*state, hwnd, message, wParam, lParam, result))
        return result;
    const DWORD style = StyleOf(hwnd);
    switch (message) {
    case WM_CREATE:
        state->anchor = state->caret = 0;
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // Claims all keys only while the dialog asks about a pressed Enter, so Tab and Escape keep
        // their meaning there. The message pointer may be null when the dialog asks in general.
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN &&
            msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Without a break find_first_of gives npos, and substr then keeps the whole text.
        if (!(style & ES_MULTILINE))
            text = text.substr(0, text.find_first_of("\r\n"));
        StoreText(hwnd, text); // the limit binds typing and EM_REPLACESEL, not the program's own text
        state->anchor = state->caret = 0;
        state->topLine = 0;
        // Text set by the program counts as unmodified and cannot be undone. Both flags are reset
        // before EditChanged, so the parent's handlers already see them so.
        state->modified = false;
        state->canUndo = false;
        EditChanged(hwnd);
        return TRUE;
    }
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(SelMin(state));
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(SelMax(state));
        // The return value has 16 bits for each offset, so larger ones are held at 0xFFFF. The
        // DWORDs behind the pointers receive the offsets in 32 bits.
        return MAKELONG(WORD(std::min<size_t>(SelMin(state), 0xFFFF)),
                        WORD(std::min<size_t>(SelMax(state), 0xFFFF)));
    case EM_SETSEL:
        EditSetSel(state, TextOf(hwnd), LONG(wParam), LONG(lParam));
        Redraw(hwnd);
        return 0;
    case EM_REPLACESEL:
        // A null pointer counts as an empty string and so deletes the selection.
        EditReplace(hwnd, state, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0);
        ScrollEditToCaret(hwnd, state);
        return 0;
    case EM_SCROLLCARET:
        ScrollEditToCaret(hwnd, state);
        return TRUE;
    case EM_LINESCROLL:
        if (!(style & ES_MULTILINE))
            return FALSE;
        ScrollEditLines(hwnd, state, int(lParam));
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        return (style & ES_MULTILINE) ? state->topLine : 0;
    case EM_LIMITTEXT:
        // 0 restores the default limit. A text that is already longer is not cut; it merely leaves
        // no room for more.
        state->limit = wParam == 0 ? 0x7FFFFFFE : size_t(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(state->limit);
    case EM_GETLINECOUNT:
        // A final break opens one more line, so "ab\r\n" has 2. An empty edit has 1.
        return (style & ES_MULTILINE) ? LineOf(TextOf(hwnd), TextOf(hwnd).size()) + 1 : 1;
    case EM_LINEINDEX: {
        const std::string text = TextOf(hwnd);
        // A negative line number asks for the line that holds the caret. The answer is -1 for a
        // line past the end and, in a single-line edit, for a line other than 0.
        const int line = int(wParam) < 0 ? LineOf(text, state->caret) : int(wParam);
        const size_t index =
            (style & ES_MULTILINE) ? LineIndex(text, line) : (line == 0 ? 0 : std::string::npos);
        return index == std::string::npos ? -1 : LRESULT(index);
    }
    case EM_LINEFROMCHAR: {
        const std::string text = TextOf(hwnd);
        size_t pos = int(wParam) < 0 ? SelMin(state) : std::min(size_t(wParam), text.size());
        return (style & ES_MULTILINE) ? LineOf(text, pos) : 0;
    }
    // The length in bytes, without the line break, of the line around the given offset. A
    // single-line edit answers with its whole text's size.
    case EM_LINELENGTH: {
        const std::string text = TextOf(hwnd);
        if (!(style & ES_MULTILINE))
            return LRESULT(text.size());
        size_t pos = int(wParam) < 0 ? state->caret : std::min(size_t(wParam), text.size());
        return LRESULT(LineEnd(text, pos) - LineStart(text, pos));
    }
    case EM_GETLINE: {
        if (!lParam)
            return 0;
        const std::string text = TextOf(hwnd);
        size_t start = 0, end = text.size();
        if (style & ES_MULTILINE) {
            start = LineIndex(text, int(wParam));
            if (start == std::string::npos)
                return 0;
            end = LineEnd(text, start);
        }
        // The first two bytes of the caller's buffer hold its size and must be read before the
        // text overwrites them. memcpy is used because the buffer need not be aligned for a WORD.
        // With room for 80 bytes and a line of 12, 12 are copied; no terminator is added, so the
        // caller needs the returned count.
        WORD room;
        std::memcpy(&room, reinterpret_cast<void*>(lParam), sizeof(room));
        const size_t count = std::min(size_t(room), end - start);
        std::memcpy(reinterpret_cast<void*>(lParam), text.data() + start, count);
        return LRESULT(count);
    }
    case EM_SETREADONLY:
        SetWindowLong(hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    case EM_GETMODIFY:
        return state->modified;
    case EM_SETMODIFY:
        state->modified = wParam != 0;
        return 0;
    case EM_CANUNDO:
        return state->canUndo;
    case EM_EMPTYUNDOBUFFER:
        state->canUndo = false;
        return 0;
    case EM_UNDO: {
        if (!state->canUndo)
            return FALSE;
        // Swaps the two texts and leaves canUndo set, so a second undo brings the undone change
        // back. The old selection is not kept; the caret goes to the end.
        std::string previous = TextOf(hwnd);
        StoreText(hwnd, state->undoText);
        state->undoText = previous;
        state->anchor = state->caret = TextOf(hwnd).size();
        state->modified = true;
        EditChanged(hwnd);
        return TRUE;
    }
    case WM_COPY:
        EditCopy(hwnd, state);
        return 0;
    case WM_CUT:
    case WM_CLEAR:
        if ((style & ES_READONLY) || state->anchor == state->caret)
            return 0;
        // When nothing could be copied, as in a password edit, the selection stays, since cutting
        // it would lose the text.
        if (message == WM_CUT && !EditCopy(hwnd, state))
            return 0;
        EditReplace(hwnd, state, std::string(), true);
        return 0;
    case WM_PASTE: {
        std::string text;
        if (!(style & ES_READONLY) && ClipboardText(hwnd, text))
            EditReplace(hwnd, state, text, true);
        return 0;
    }
    case WM_CHAR:
        EditChar(hwnd, state, BYTE(wParam));
        ScrollEditToCaret(hwnd, state);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            if (style & ES_READONLY)
                return 0;
            // Delete without a selection moves the caret over the next character and removes the
            // range between it and the anchor. At the end of the text the range stays empty.
            if (state->anchor == state->caret)
                state->caret = NextChar(TextOf(hwnd), state->caret);
            if (state->anchor != state->caret)
                EditReplace(hwnd, state, std::string(), true);
        } else {
            EditMoveCaret(hwnd, state, UINT(wParam));
        }
        ScrollEditToCaret(hwnd, state);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_SETFOCUS:
        state->focus = true;
        Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focus = false;
        // Drops a half-typed character, so that its lead byte is not joined to whatever is typed
        // after the focus returns.
        state->pendingLead = -1;
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        PaintEdit(hwnd, state);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

} // namespace controls::standard

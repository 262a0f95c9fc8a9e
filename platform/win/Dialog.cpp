// The dialog manager: dialogs from standard templates, their class procedure, modal loops and the
// keyboard interface of IsDialogMessage.
#include "platform/win/Dialog.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CRect.h"
#include "platform/win/GdiText.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/WindowTable.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

// Rounds to nearest with halves away from zero, alike on both sides: 7 units at base 6 over 4 are
// 10.5 and give 11, and -7 gives -11. The product is taken in 64 bits so that it cannot overflow.
int ScaleUnits(int value, int base, int divisor)
{
    long long scaled = static_cast<long long>(value) * base;
    return int(scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor));
}

// What the dialog manager keeps for each dialog, from its first message until WM_NCDESTROY.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr; // created for the template's DS_SETFONT; deleted with the dialog
    // Pixels of the dialog font's average character width and height; four horizontal units make
    // one baseX, eight vertical units one baseY.
    int baseX = 0;
    int baseY = 0;
    INT_PTR result = 0;
    // Set by EndDialog and read by the modal loop, which leaves at its next test.
    bool ended = false;
    // 0 means that no default button is known, and Enter then falls back to IDOK.
    WORD defId = 0;
    // The control that last had the focus; DefDlgProc gives the focus back to it when the dialog
    // window itself receives it.
    HWND lastFocus = nullptr;
    HWND disabledOwner = nullptr; // the owner a modal loop disabled, enabled again by EndDialog
};

// A map keeps its entries in place while others are added, so a pointer to one dialog's state
// survives the opening of another, but not the dialog's own WM_NCDESTROY.
std::map<HWND, DialogState> g_dialogs;
DialogState* g_creating = nullptr; // the state of the dialog CreateWindowEx makes right now
ModalDialogHook g_modalHook;

// While a dialog is being created, the first handle not yet known takes over the waiting state, so
// messages sent from inside CreateWindowEx already reach the dialog procedure. Callers look the
// state up again after running foreign code, which may have destroyed the dialog.
DialogState* StateOf(HWND hwnd)
{
    auto found = g_dialogs.find(hwnd);
    if (found != g_dialogs.end())
        return &found->second;
    if (g_creating) {
        DialogState& state = g_dialogs[hwnd];
        state = *g_creating;
        // Cleared at once, so that only one window can take the state.
        g_creating = nullptr;
        return &state;
    }
    return nullptr;
}

const char* PredefinedClass(WORD ordinal)
{
    switch (ordinal) {
    case 0x80:
        return "BUTTON";
    case 0x81:
        return "EDIT";
    case 0x82:
        return "STATIC";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        return nullptr;
    }
}

// Reads a template front to back, each call moving the position on. Values are put together byte
// by byte, low byte first, so the data needs no alignment in memory.
class TemplateReader {
public:
    // Size 0 stands for a length that is not known: the limit becomes the largest size_t, and the
    // template's own counts and terminators end the reading.
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size ? size : ~size_t(0)) {}
    bool Word(WORD& value)
    {
        // AlignDword can move the position past the end, where the unsigned difference would wrap
        // to a large number; the second test catches that.
        if (m_size - m_pos < 2 || m_pos > m_size)
            return false;
        value = WORD(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool Dword(DWORD& value)
    {
        WORD low = 0, high = 0;
        if (!Word(low) || !Word(high))
            return false;
        value = DWORD(low) | (DWORD(high) << 16);
        return true;
    }
    bool Short(short& value)
    {
        WORD word = 0;
        if (!Word(word))
            return false;
        value = short(word);
        return true;
    }
    // A zero-terminated UTF-16 string, given as CP932.
    bool String(std::string& text)
    {
        std::u16string wide;
        for (WORD ch = 0;;) {
            if (!Word(ch))
                return false;
            if (ch == 0)
                break;
            wide.push_back(char16_t(ch));
        }
        text = Utf16ToCp932(wide);
        return true;
    }
    // A string or 0xFFFF and an ordinal.
    bool StringOrOrdinal(std::string& text, WORD& ordinal, bool& isOrdinal)
    {
        WORD first = 0;
        // The first word is read only to tell the two forms apart. If it is a character it belongs
        // to the string, so the position goes back; a first word of 0 is an empty string.
        size_t start = m_pos;
        if (!Word(first))
            return false;
        isOrdinal = first == 0xFFFF;
        if (isOrdinal)
            return Word(ordinal);
        m_pos = start;
        return String(text);
    }
    bool Bytes(size_t count, std::vector<BYTE>& out)
    {
        if (m_size - m_pos < count)
            return false;
        out.assign(m_data + m_pos, m_data + m_pos + count);
        m_pos += count;
        return true;
    }
    // Counts from the start of the template, not from the memory address: position 26 becomes 28,
    // and 28 stays.
    void AlignDword() { m_pos = (m_pos + 3) & ~size_t(3); }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

LOGFONT TemplateFont(const DialogTemplateInfo& info)
{
    LOGFONT font{};
    HDC screen = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    if (dpi <= 0)
        dpi = 96;
    // Points become pixels, and 36 is half of 72 for rounding: 9 points at 96 dpi are (864 + 36) /
    // 72 = 12. The negative sign asks for the height of the characters rather than of the cell.
    font.lfHeight = -LONG((info.pointSize * dpi + 36) / 72);
    font.lfWeight = 400;
    font.lfCharSet = 128; // SHIFTJIS_CHARSET
    // Copies one byte less than the field holds; the zeroed structure supplies the terminator.
    std::strncpy(font.lfFaceName, info.faceName.c_str(), LF_FACESIZE - 1);
    return font;
}

// Never below 1, so a font without usable metrics cannot shrink every control to nothing.
void BaseUnitsOf(const LOGFONT& font, int& x, int& y)
{
    TEXTMETRIC metrics{};
    GetModelTextMetrics(font, &metrics);
    x = metrics.tmAveCharWidth > 0 ? int(metrics.tmAveCharWidth) : 1;
    y = metrics.tmHeight > 0 ? int(metrics.tmHeight) : 1;
}

LOGFONT SystemLogFont()
{
    LOGFONT font{};
    ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(font), &font);
    return font;
}

void RegisterDialogClass()
{
    WNDCLASS wc;
    // Called for every dialog; only the first call gets past this test.
    if (::GetClassInfo(nullptr, WC_DIALOG, &wc))
        return;
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DefDlgProc;
    // Room for the DWLP_ slots, among them DWLP_MSGRESULT, through which a dialog procedure hands
    // back its answer.
    wc.cbWndExtra = 24;
    wc.lpszClassName = WC_DIALOG;
    ::RegisterClass(&wc);
}

DWORD StyleOf(HWND hwnd)
{
    return DWORD(::GetWindowLong(hwnd, GWL_STYLE));
}

bool Focusable(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Passing the message lets a control answer for that very key; without it the control tells its
// kind in general.
UINT DlgCode(HWND hwnd, const MSG* msg = nullptr)
{
    return UINT(::SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// The control of the dialog that holds the focus window (the focus may sit in a child of a control).
HWND FocusedControl(HWND dialog)
{
    HWND focus = ::GetFocus();
    // Climbs until the parent is the dialog. The result is null when the focus is nowhere inside
    // it.
    while (focus && ::GetParent(focus) != dialog)
        focus = ::GetParent(focus);
    return focus;
}

// Folds only a to z, so the bytes of half-width kana and double-byte characters are compared as
// they are.
bool AsciiEqualNoCase(BYTE a, BYTE b)
{
    if (a >= 'a' && a <= 'z')
        a = BYTE(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z')
        b = BYTE(b - 'a' + 'A');
    return a == b;
}

// Whether the control's text marks ch as its mnemonic: 0x1E before a letter, 0x1F before a
// half-width kana, or (where the text is drawn with prefixes) "&" before a character.
bool HasMnemonic(const std::string& text, BYTE ch, bool prefixes)
{
    for (size_t i = 0; i < text.size(); ++i) {
        BYTE c = BYTE(text[i]);
        // Skips the trail byte as well, so it is not taken for a character of its own.
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i; // a double-byte character
            continue;
        }
        if (i + 1 >= text.size())
            break;
        BYTE next = BYTE(text[i + 1]);
        if (c == 0x1E || (c == '&' && prefixes)) {
            // "&&" is drawn as one ampersand and marks nothing: "A&&B" has no mnemonic B, while
            // "&Open" answers to both o and O.
            if (c == '&' && next == '&') {
                ++i;
                continue;
            }
            if (AsciiEqualNoCase(next, ch))
                return true;
        } else if (c == 0x1F && next == ch) {
            return true;
        }
    }
    return false;
}

std::string TextOf(HWND hwnd)
{
    std::string text(size_t(::GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(size_t(::GetWindowText(hwnd, text.data(), int(text.size()))));
    return text;
}

// Tells the dialog directly what a click would tell it; the button itself is not pressed and the
// focus does not move.
void ClickButton(HWND dialog, HWND button)
{
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(::GetDlgCtrlID(button)), BN_CLICKED),
                  reinterpret_cast<LPARAM>(button));
}

// Looks for the key's control and acts on it; true means the key is used up. The search begins
// after the focused control and comes to that one last, so repeating a key walks through controls
// that share a mnemonic.
bool DoMnemonic(HWND dialog, BYTE ch)
{
    std::vector<HWND> order = wintable::ChildrenOf(dialog);
    if (order.empty())
        return false;
    HWND focus = FocusedControl(dialog);
    // Without a focused control the search starts behind the last one, so the first step gives
    // index 0. With five controls and the focus on index 3 the order is 4, 0, 1, 2, 3.
    size_t start = order.size() - 1;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == focus)
            start = i;
    for (size_t step = 1; step <= order.size(); ++step) {
        size_t index = (start + step) % order.size();
        HWND control = order[index];
        if (!Focusable(control))
            continue;
        // Only labels and buttons show a mnemonic; an edit's text is the user's, never one.
        UINT code = DlgCode(control);
        if (!(code &
              (DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)))
            continue;
        // A label with this style draws "&" as plain text, so there it marks nothing.
        const bool prefixes = !((code & DLGC_STATIC) && (StyleOf(control) & 0x0080 /* SS_NOPREFIX */));
        if (!HasMnemonic(TextOf(control), ch, prefixes))
            continue;
        if (code & DLGC_STATIC) {
            // A label: the next control that takes the focus.
            for (size_t next = 1; next < order.size(); ++next) {
                HWND target = order[(index + next) % order.size()];
                if (Focusable(target) && !(DlgCode(target) & DLGC_STATIC)) {
                    ::SetFocus(target);
                    return true;
                }
            }
            // A label with no control to lead to still uses up the key.
            return true;
        }
        // Push buttons fire without taking the focus; check boxes and radio buttons take it and
        // are then clicked.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            ClickButton(dialog, control);
            return true;
        }
        ::SetFocus(control);
        if (code & DLGC_BUTTON)
            ::SendMessage(control, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// Runs until EndDialog marks the state, the window is gone or WM_QUIT arrives.
INT_PTR RunDialogLoop(HWND dialog, const ModalDialogInfo& info)
{
    NotifyModalDialog(dialog, info);
    MSG msg;
    // Both tests are made afresh each round, since any message may destroy the dialog. A dialog
    // ended during WM_INITDIALOG leaves here without reading a message.
    while (::IsWindow(dialog) && StateOf(dialog) && !StateOf(dialog)->ended) {
        BOOL got = FALSE;
        try {
            got = ::GetMessage(&msg, nullptr, 0, 0);
        } catch (const CLoopStalled& stalled) {
            // The same exception type goes on with the dialog's description in front, so nested
            // dialogs each add theirs.
            throw CLoopStalled("modal dialog " + DescribeDialog(dialog, info) + ": " + stalled.what());
        }
        // WM_QUIT is meant for the whole program: it is posted again with its exit code so that
        // the outer loop ends too.
        if (!got) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!::IsDialogMessage(dialog, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    DialogState* now = StateOf(dialog);
    // -1 when the dialog was destroyed during the loop and its state went with it.
    return now ? now->result : -1;
}

} // namespace

// Reads the header, then the items, in the order the format stores them. On false, info may be
// partly filled and must not be used.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplateInfo& info)
{
    if (!data)
        return false;
    TemplateReader reader(static_cast<const BYTE*>(data), size);
    WORD itemCount = 0;
    if (!reader.Dword(info.style) || !reader.Dword(info.exStyle))
        return false;
    if (LOWORD(info.style) == 1 && HIWORD(info.style) == 0xFFFF)
        return false; // DIALOGEX
    if (!reader.Word(itemCount) || !reader.Short(info.x) || !reader.Short(info.y) || !reader.Short(info.cx) ||
        !reader.Short(info.cy))
        return false;
    WORD ordinal = 0;
    bool isOrdinal = false;
    if (!reader.StringOrOrdinal(info.menu, ordinal, isOrdinal))
        return false;
    // A menu given by number is kept as text, so 5 becomes "#5".
    if (isOrdinal)
        info.menu = "#" + std::to_string(ordinal);
    if (!reader.StringOrOrdinal(info.className, ordinal, isOrdinal))
        return false;
    // An unknown number leaves the class empty, which later means the standard dialog class. For
    // an item, below, it fails the whole template.
    if (isOrdinal)
        info.className = PredefinedClass(ordinal) ? PredefinedClass(ordinal) : "";
    if (!reader.String(info.caption))
        return false;
    // The font fields exist only with this style; reading them without it would eat into the first
    // item.
    if (info.style & DS_SETFONT)
        if (!reader.Word(info.pointSize) || !reader.String(info.faceName))
            return false;
    info.items.clear();
    for (WORD i = 0; i < itemCount; ++i) {
        // Each item starts on a multiple of four bytes, whatever length the strings before it had.
        reader.AlignDword();
        DialogItemTemplate item;
        WORD creationSize = 0;
        if (!reader.Dword(item.style) || !reader.Dword(item.exStyle) || !reader.Short(item.x) ||
            !reader.Short(item.y) || !reader.Short(item.cx) || !reader.Short(item.cy) ||
            !reader.Word(item.id))
            return false;
        if (!reader.StringOrOrdinal(item.className, ordinal, isOrdinal))
            return false;
        if (isOrdinal) {
            if (!PredefinedClass(ordinal))
                return false;
            item.className = PredefinedClass(ordinal);
        }
        if (!reader.StringOrOrdinal(item.text, ordinal, isOrdinal))
            return false;
        // A resource number in place of text is packed as 0xFF, low byte, high byte: 0x0102
        // becomes FF 02 01.
        if (isOrdinal)
            item.text = std::string{char(0xFF), char(LOBYTE(ordinal)), char(HIBYTE(ordinal))};
        if (!reader.Word(creationSize))
            return false;
        if (creationSize && !reader.Bytes(creationSize, item.creationData))
            return false;
        info.items.push_back(std::move(item));
    }
    return true;
}

ModalDialogHook SetModalDialogHook(ModalDialogHook hook)
{
    // The old hook is handed back so that a caller can put it in place again afterwards.
    ModalDialogHook previous = std::move(g_modalHook);
    g_modalHook = std::move(hook);
    return previous;
}

void NotifyModalDialog(HWND dialog, const ModalDialogInfo& info)
{
    if (g_modalHook)
        g_modalHook(dialog, info);
}

// Text for messages in UTF-8, with the template's number preferred over its name, such as:
// template 130, caption "Options".
std::string DescribeDialog(HWND dialog, const ModalDialogInfo& info)
{
    std::string name;
    if (info.templateId)
        name = "template " + std::to_string(info.templateId);
    else if (!info.templateName.empty())
        name = "template \"" + Cp932ToUtf8(info.templateName) + "\"";
    else
        name = "template in memory";
    if (info.helpId)
        name += ", help id " + std::to_string(info.helpId);
    return name + ", caption \"" + Cp932ToUtf8(TextOf(dialog)) + "\"";
}

// Builds the window hidden, then its controls, then sends WM_INITDIALOG, and shows the dialog
// last. The result is null if the dialog was destroyed at any point on the way.
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                               DLGPROC dialogProc, LPARAM initParam)
{
    DialogTemplateInfo info;
    if (!ParseDialogTemplate(dialogTemplate, 0, info))
        return nullptr;
    RegisterDialogClass();

    DialogState state;
    state.proc = dialogProc;
    LOGFONT logFont = SystemLogFont();
    if (info.style & DS_SETFONT) {
        logFont = TemplateFont(info);
        state.font = ::CreateFontIndirect(&logFont);
    }
    BaseUnitsOf(logFont, state.baseX, state.baseY);

    // Scales the edges, not the width, so neighbours that touch in units also touch in pixels. At
    // baseX 6, a control at 3 with width 3 runs from pixel 5 to 9, and one that starts at 6 begins
    // at 9.
    auto toPixels = [&](short x, short y, short cx, short cy) {
        RECT rect{ScaleUnits(x, state.baseX, 4), ScaleUnits(y, state.baseY, 8),
                  ScaleUnits(x + cx, state.baseX, 4), ScaleUnits(y + cy, state.baseY, 8)};
        return rect;
    };
    // Without WS_VISIBLE the window stays hidden until its controls exist and WM_INITDIALOG has
    // run; the template's own flag decides at the end.
    DWORD style = info.style & ~(WS_VISIBLE | DS_SETFONT);
    DWORD exStyle = info.exStyle;
    if (info.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    RECT rect = toPixels(info.x, info.y, info.cx, info.cy);
    ::AdjustWindowRectEx(&rect, style, !info.menu.empty(), exStyle);
    // The template's position counts from the parent's client area, unless it asks for screen
    // coordinates. A child window's position is relative to its parent already.
    if (parent && !(info.style & DS_ABSALIGN) && !(style & WS_CHILD)) {
        POINT origin{0, 0};
        ::ClientToScreen(parent, &origin);
        ::OffsetRect(&rect, origin.x, origin.y);
    }
    // The window starts at the template's position rounded from dialog units; its client area has
    // the template's size.
    HMENU menu = nullptr;
    LPCSTR className = info.className.empty() ? WC_DIALOG : info.className.c_str();
    // From here to the reset after CreateWindowEx, StateOf can give this state to the new window.
    g_creating = &state;
    HWND dialog =
        ::CreateWindowEx(exStyle, className, info.caption.c_str(), style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent, menu, instance, nullptr);
    // A window class that never asked for the state leaves the pointer set; it must not outlive
    // the local variable it points to.
    g_creating = nullptr;
    if (!dialog) {
        if (state.font)
            ::DeleteObject(state.font);
        return nullptr;
    }
    DialogState* live = StateOf(dialog);
    if (!live) { // a class of its own that never reached DefDlgProc while being created
        g_dialogs[dialog] = state;
        live = &g_dialogs[dialog];
    }
    if (live->font)
        ::SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(live->font), FALSE);

    for (const DialogItemTemplate& item : info.items) {
        RECT itemRect = toPixels(item.x, item.y, item.cx, item.cy);
        // The bytes belong to info and go away when this function returns, so a control has to use
        // or copy them while it is created.
        LPVOID creation = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        HWND control =
            ::CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                             item.style | WS_CHILD, itemRect.left, itemRect.top,
                             itemRect.right - itemRect.left, itemRect.bottom - itemRect.top, dialog,
                             reinterpret_cast<HMENU>(UINT_PTR(item.id)), instance, creation);
        if (!control) {
            // With DS_NOFAILCREATE a control that cannot be made is left out; otherwise the whole
            // dialog is given up.
            if (info.style & DS_NOFAILCREATE)
                continue;
            ::DestroyWindow(dialog);
            return nullptr;
        }
        // Looked up for each item, because creating a control may run code that destroys the
        // dialog.
        DialogState* current = StateOf(dialog);
        if (current && current->font)
            ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(current->font), FALSE);
        // The template's default push button is the dialog's default until DM_SETDEFID says otherwise.
        if (current && !current->defId && (DlgCode(control) & DLGC_DEFPUSHBUTTON))
            current->defId = item.id;
    }
    if (!::IsWindow(dialog))
        return nullptr;

    HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The procedure answers TRUE to have the focus set to the first tab stop, and FALSE when it
    // has placed the focus itself.
    if (::SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && first &&
        ::IsWindow(first))
        ::SetFocus(first);
    if (::IsWindow(dialog) && (info.style & WS_VISIBLE))
        ::ShowWindow(dialog, SW_SHOWNORMAL);
    return ::IsWindow(dialog) ? dialog : nullptr;
}

static const DLGTEMPLATE* FindDialogTemplate(LPCSTR templateName)
{
    const ResourceEntry* entry = FindResourceEntry(RT_DIALOG, templateName);
    return entry ? reinterpret_cast<const DLGTEMPLATE*>(entry->data) : nullptr;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam)
{
    const DLGTEMPLATE* found = FindDialogTemplate(templateName);
    return found ? CreateDialogIndirectParam(instance, found, parent, dialogProc, initParam) : nullptr;
}

// The modal frame around CreateDialogIndirectParam: creates the dialog, disables the owner, runs
// the loop, then enables the owner and destroys the dialog, also when an exception passes through.
INT_PTR DialogBoxIndirectParamInfo(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                                   DLGPROC dialogProc, LPARAM initParam, const ModalDialogInfo& info)
{
    // A parent may be a control or a view; the window to block is the top-level one above it.
    HWND owner = parent ? ::GetAncestor(parent, GA_ROOT) : nullptr;
    // An owner that was disabled before, such as one under another modal dialog, is not enabled at
    // the end.
    bool disabledOwner = owner && ::IsWindowEnabled(owner);
    HWND dialog = CreateDialogIndirectParam(instance, dialogTemplate, owner, dialogProc, initParam);
    if (!dialog)
        return -1;
    if (disabledOwner) {
        ::EnableWindow(owner, FALSE);
        // Recorded so that EndDialog can enable the owner before it hides the dialog.
        if (DialogState* state = StateOf(dialog))
            state->disabledOwner = owner;
    }
    INT_PTR result = -1;
    try {
        // A modal dialog is shown even if its template lacks WS_VISIBLE; hidden, it would block
        // its owner with nothing to click.
        if (!(StyleOf(dialog) & WS_VISIBLE))
            ::ShowWindow(dialog, SW_SHOWNORMAL);
        result = RunDialogLoop(dialog, info);
    } catch (...) {
        if (disabledOwner)
            ::EnableWindow(owner, TRUE);
        ::DestroyWindow(dialog);
        throw;
    }
    // Needed when the loop ended without EndDialog, as on WM_QUIT. It comes before the destruction
    // so that the activation has an enabled window to go to.
    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    ::DestroyWindow(dialog);
    return result;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                               DLGPROC dialogProc, LPARAM initParam)
{
    return DialogBoxIndirectParamInfo(instance, dialogTemplate, parent, dialogProc, initParam, {});
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam)
{
    const DLGTEMPLATE* found = FindDialogTemplate(templateName);
    if (!found)
        return -1;
    ModalDialogInfo info;
    // Only a numeric name may be read as a number; otherwise the pointer is a string.
    if (IS_INTRESOURCE(templateName))
        info.templateId = UINT(reinterpret_cast<ULONG_PTR>(templateName));
    else
        info.templateName = templateName;
    return DialogBoxIndirectParamInfo(instance, found, parent, dialogProc, initParam, info);
}

// Only marks the end and hides the window. The loop then returns the result, and the modal caller
// destroys the dialog, so a dialog procedure can go on using its window after this call.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    state->result = result;
    state->ended = true;
    // The owner is enabled before the dialog hides, so the activation (and with it the keyboard
    // focus) goes back to it rather than to no window at all.
    if (HWND owner = std::exchange(state->disabledOwner, nullptr); owner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    ::ShowWindow(dialog, SW_HIDE);
    ::PostMessage(dialog, WM_NULL, 0, 0); // wakes a loop that waits
    return TRUE;
}

// The dialog procedure gets each message first; what it leaves falls to the dialog defaults below,
// and the rest to DefWindowProc.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = StateOf(dialog);
    if (state && state->proc) {
        ::SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = state->proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, so the old pointer is not used again.
        state = StateOf(dialog);
        // For these messages the procedure's return value is itself the answer, even when it is 0.
        if (message == WM_INITDIALOG || message == WM_GETDLGCODE || message == WM_COMPAREITEM ||
            message == WM_VKEYTOITEM || message == WM_CHARTOITEM)
            return handled;
        // A colour message the procedure leaves gets the default colours.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && handled)
            return handled;
        // For other messages the return value only says whether it was handled; the answer lies in
        // DWLP_MSGRESULT, cleared before the call so that an old one does not show through.
        if (handled)
            return ::IsWindow(dialog) ? ::GetWindowLongPtr(dialog, DWLP_MSGRESULT) : 0;
    } else if (message == WM_INITDIALOG) {
        return TRUE;
    }
    switch (message) {
    case WM_ERASEBKGND: {
        // The background is the brush the dialog's owner code answers WM_CTLCOLORDLG with.
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            ::SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (!brush)
            return 0;
        RECT client;
        ::GetClientRect(dialog, &client);
        ::FillRect(dc, &client, brush);
        return 1;
    }
    case DM_GETDEFID:
        // The flag in the high word tells a known default button from the plain 0 for none.
        return state && state->defId ? MAKELRESULT(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state) {
            // The old default push button loses its heavy frame, the new one gets it.
            HWND previous = state->defId ? ::GetDlgItem(dialog, state->defId) : nullptr;
            HWND next = ::GetDlgItem(dialog, int(wParam));
            if (previous && previous != next && (DlgCode(previous) & DLGC_DEFPUSHBUTTON))
                ::SendMessage(previous, BM_SETSTYLE, 0x0000 /* BS_PUSHBUTTON */, TRUE);
            if (next && (DlgCode(next) & DLGC_UNDEFPUSHBUTTON))
                ::SendMessage(next, BM_SETSTYLE, 0x0001 /* BS_DEFPUSHBUTTON */, TRUE);
            state->defId = WORD(wParam);
        }
        return TRUE;
    case WM_CLOSE: {
        HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
        // Closing acts as Cancel: a disabled Cancel button blocks it, and a dialog without one
        // still gets the IDCANCEL command, with no control handle.
        if (!cancel || ::IsWindowEnabled(cancel))
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                          reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFOCUS: {
        // The remembered control may have been destroyed since, so it must still be a window
        // inside this dialog; otherwise the first tab stop is taken.
        HWND target = state && ::IsWindow(state->lastFocus) && ::IsChild(dialog, state->lastFocus)
                          ? state->lastFocus
                          : ::GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target && target != dialog)
            ::SetFocus(target);
        return 0;
    }
    case WM_GETFONT:
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    // The state owns the template font, and both end here. The message still goes on to
    // DefWindowProc.
    case WM_NCDESTROY: {
        auto found = g_dialogs.find(dialog);
        if (found != g_dialogs.end()) {
            if (found->second.font)
                ::DeleteObject(found->second.font);
            g_dialogs.erase(found);
        }
        break;
    }
    default:
        break;
    }
    return ::DefWindowProc(dialog, message, wParam, lParam);
}

// A group runs from the nearest WS_GROUP control at or before this one up to the next WS_GROUP.
// The search wraps inside it; with no other usable control, or for one that is not a child of the
// dialog, the same control comes back.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> order = wintable::ChildrenOf(dialog);
    size_t index = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == control)
            index = i;
    if (index == order.size())
        return control;
    size_t first = index;
    while (first > 0 && !(StyleOf(order[first]) & WS_GROUP))
        --first;
    size_t end = index + 1;
    while (end < order.size() && !(StyleOf(order[end]) & WS_GROUP))
        ++end;
    const size_t count = end - first;
    for (size_t step = 1; step < count; ++step) {
        size_t offset = index - first;
        // count is added before step is taken away, so the remainder stays positive: in a group of
        // three at indexes 4 to 6, going back from 4 gives (0 + 3 - 1) % 3 = 2, index 6.
        size_t i = first + (previous ? (offset + count - step) % count : (offset + step) % count);
        if (Focusable(order[i]))
            return order[i];
    }
    return control;
}

// TRUE means that the message is finished, as keyboard input for the dialog or dispatched here, so
// the caller must not dispatch it again. FALSE is for messages of windows outside the dialog.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !::IsWindow(dialog) || (msg->hwnd != dialog && !::IsChild(dialog, msg->hwnd)))
        return FALSE;
    // The target control says which keys it wants for itself; those leave the switch below and are
    // dispatched as usual.
    UINT code = msg->hwnd ? DlgCode(msg->hwnd, msg) : 0;
    if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTMESSAGE)) {
        HWND focus = FocusedControl(dialog);
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            if (HWND next = ::GetNextDlgTabItem(dialog, focus, ::GetKeyState(VK_SHIFT) < 0))
                ::SetFocus(next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) || !focus)
                break;
            if (HWND next =
                    GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                next && next != focus) {
                ::SetFocus(next);
                // Arrow keys in a radio group both move the focus and check the button they reach.
                if (DlgCode(next) & DLGC_RADIOBUTTON)
                    ::SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        case VK_RETURN: {
            HWND button = nullptr;
            // Enter presses the focused push button first, then the default button, then IDOK. An
            // id without a control is still sent as a command, while a disabled button only beeps.
            if (focus && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                button = focus;
            } else {
                LRESULT def = ::SendMessage(dialog, DM_GETDEFID, 0, 0);
                int id = HIWORD(DWORD(def)) == DC_HASDEFID ? LOWORD(DWORD(def)) : IDOK;
                button = ::GetDlgItem(dialog, id);
                if (!button) {
                    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0);
                    return TRUE;
                }
            }
            if (::IsWindowEnabled(button))
                ClickButton(dialog, button);
            else
                ::MessageBeep(0);
            return TRUE;
        }
        case VK_ESCAPE: {
            HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
            if (!cancel || ::IsWindowEnabled(cancel))
                ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                              reinterpret_cast<LPARAM>(cancel));
            return TRUE;
        }
        default:
            break;
        }
    } else if (msg->message == WM_SYSCHAR) {
        if (DoMnemonic(dialog, BYTE(msg->wParam)))
            return TRUE;
        // Alt+letter that no control marks goes on to the window (the menu's mnemonics).
    } else if (msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) {
        BYTE ch = BYTE(msg->wParam);
        // A plain letter works as a mnemonic only where the focused control does not want
        // characters, so typing in an edit control is not caught.
        if (ch > ' ' && DoMnemonic(dialog, ch))
            return TRUE;
    }
    // Noted before the dispatch, which may move the activation away; WM_SETFOCUS in DefDlgProc
    // brings the focus back here.
    if (HWND focus = ::GetFocus(); focus && ::IsChild(dialog, focus))
        if (DialogState* state = StateOf(dialog))
            state->lastFocus = focus;
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    return TRUE;
}

// Converts in place with the dialog's own font units: at baseX 8 and baseY 16, a right edge of 4
// becomes 8 and a bottom of 8 becomes 16. A window without dialog state is refused.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* state = StateOf(dialog);
    if (!state || !rect)
        return FALSE;
    rect->left = ScaleUnits(rect->left, state->baseX, 4);
    rect->right = ScaleUnits(rect->right, state->baseX, 4);
    rect->top = ScaleUnits(rect->top, state->baseY, 8);
    rect->bottom = ScaleUnits(rect->bottom, state->baseY, 8);
    return TRUE;
}

// Units of the system font, width in the low word and height in the high word; a dialog with its
// own font has others, which MapDialogRect uses.
LONG GetDialogBaseUnits()
{
    int x = 0, y = 0;
    BaseUnitsOf(SystemLogFont(), x, y);
    return MAKELONG(WORD(x), WORD(y));
}

/*
 * Exercises the clipboard from three sides: the open, empty, set and close calls, a backend that
 * exchanges text with the desktop, and the edit control's cut, copy, paste and clear. Data is
 * passed as movable global blocks which the clipboard owns once they are set. The order of calls
 * matters: setting and reading need an open clipboard, and emptying it is what makes the opening
 * window the owner. That state is global, so the fixture resets it around each test.
 */
#include "platform/win/Clipboard.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/Controls.h"
#include "tests/platform/win/WindowTestSupport.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

// The extra byte holds the terminating zero that CF_TEXT requires. The caller owns the block until
// SetClipboardData takes it over.
HGLOBAL TextBlock(const std::string& text)
{
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    return data;
}

// Needs the clipboard closed, since it opens it itself. The two bracketed results tell a failed
// open from a clipboard without text.
std::string ClipboardTextNow()
{
    if (!OpenClipboard(nullptr))
        return "<not open>";
    std::string text = "<none>";
    if (HGLOBAL data = GetClipboardData(CF_TEXT)) {
        // The text is copied while the block is locked; the block stays the clipboard's and is not
        // freed here.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutText(HWND owner, const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying has to come before setting: it tells the previous owner, drops the old formats and
    // makes this window the owner.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, TextBlock(text));
    CloseClipboard();
}

class ClipboardTest : public WindowTest {
protected:
    void SetUp() override { ResetClipboard(); }
    void TearDown() override
    {
        ResetClipboard();
        WindowTest::TearDown();
    }
};

TEST_F(ClipboardTest, OpenEmptySetGetAndTheOwnerTold)
{
    HWND first = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND second = CreateLogWindow(WS_OVERLAPPEDWINDOW);

    // Both calls fail because nobody has opened the clipboard yet.
    EXPECT_FALSE(EmptyClipboard()); // not open
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    ASSERT_TRUE(OpenClipboard(first));
    EXPECT_FALSE(OpenClipboard(second)); // one at a time
    EXPECT_EQ(GetOpenClipboardWindow(), first);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), first);
    const UINT vobi = RegisterClipboardFormat("QUILVEX:VOBITEXT");
    HGLOBAL text = TextBlock("日本語テキスト");
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    SetClipboardData(vobi, TextBlock("private"));
    SetClipboardData(CF_TEXT, TextBlock("replaced")); // the old block is the clipboard's to free
    // Formats are listed in the order they were first set. Replacing the text after vobi was added
    // keeps CF_TEXT in first place, and the count stays 2.
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), vobi);
    EXPECT_EQ(EnumClipboardFormats(vobi), 0u);
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(vobi));
    // Text set as CF_TEXT is not offered as Unicode text as well.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // only while open
    EXPECT_EQ(ClipboardTextNow(), "replaced");

    MessageLog().clear();
    PutText(second, "日本語");
    // Just the former owner hears of the emptying; the window taking over gets no such message.
    EXPECT_EQ((LoggedOf({WM_DESTROYCLIPBOARD})),
              (std::vector<std::pair<HWND, UINT>>{{first, WM_DESTROYCLIPBOARD}}));
    EXPECT_EQ(GetClipboardOwner(), second);
    EXPECT_FALSE(IsClipboardFormatAvailable(vobi));
    EXPECT_EQ(ClipboardTextNow(), "日本語");

    DestroyWindow(second); // the data outlives its owner
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(ClipboardTextNow(), "日本語");
}

TEST_F(ClipboardTest, RegisteredFormatsKeepTheirNumbers)
{
    const UINT a = RegisterClipboardFormat("QUILVEX:VOBITEXT");
    const UINT b = RegisterClipboardFormat("Quilvex Other Format");
    // Registered formats are numbered from 0xC000, clear of the predefined ones such as CF_TEXT.
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterClipboardFormat("QUILVEX:VOBITEXT"), a);
    // Names are compared without regard to case, and an empty name gets no number.
    EXPECT_EQ(RegisterClipboardFormat("quilvex:vobitext"), a);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    char name[8];
    // The name has 16 characters and the buffer 8 bytes, so 7 characters and the terminating zero
    // fit. The result counts the characters without the zero.
    EXPECT_EQ(GetClipboardFormatName(a, name, sizeof name), 7);
    EXPECT_STREQ(name, "QUILVEX");
    // Predefined formats have no registered name to return.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);
}

TEST_F(ClipboardTest, BackendMirrorsTextAndOffersTheDesktopsText)
{
    struct Backend : IClipboardBackend {
        std::vector<std::optional<std::string>> published;
        std::optional<std::string> foreign;
        void Publish(const std::optional<std::string>& text) override { published.push_back(text); }
        // Foreign text is handed out once: the exchange leaves nothing behind, so a second read
        // does not take it again.
        std::optional<std::string> TakeForeignText() override { return std::exchange(foreign, std::nullopt); }
    } backend;
    // The backend is a local object, so the previous one must be put back before the test returns.
    IClipboardBackend* previous = SetClipboardBackend(&backend);
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW);

    PutText(owner, "半角ｶﾅ");
    // Emptying and setting within one open period make a single publication.
    ASSERT_EQ(backend.published.size(), 1u);
    EXPECT_EQ(backend.published[0], std::optional<std::string>("半角ｶﾅ"));
    EXPECT_EQ(ClipboardTextNow(), "半角ｶﾅ"); // reading publishes nothing
    EXPECT_EQ(backend.published.size(), 1u);

    backend.foreign = "desktop";
    MessageLog().clear();
    EXPECT_EQ(ClipboardTextNow(), "desktop");
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    // Text from the desktop replaces the contents and leaves no owner, but the former owner is not
    // told.
    EXPECT_TRUE(LoggedOf({WM_DESTROYCLIPBOARD}).empty());

    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    CloseClipboard();
    // Closing an emptied clipboard publishes the absence of text, so the desktop does not keep the
    // old one.
    EXPECT_EQ(backend.published.back(), std::nullopt);
    SetClipboardBackend(previous);
}

TEST_F(ClipboardTest, EditCutCopyPasteClear)
{
    HWND parent = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    auto make = [&](DWORD style, LPCSTR text) {
        return CreateWindowEx(0, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 20, parent,
                              reinterpret_cast<HMENU>(UINT_PTR(7)), nullptr, nullptr);
    };
    auto textOf = [](HWND hwnd) {
        char buffer[256] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return std::string(buffer);
    };
    HWND edit = make(0, "漢字abc");
    // Selection positions count bytes, and each of the two Japanese characters takes two, so 0 to
    // 4 selects both.
    SendMessage(edit, EM_SETSEL, 0, 4);
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardTextNow(), "漢字");
    EXPECT_EQ(GetClipboardOwner(), edit);

    SendMessage(edit, EM_SETSEL, 4, 5);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(edit), "漢字bc");
    EXPECT_EQ(ClipboardTextNow(), "a");

    // An empty selection at the end, byte 6 of the six in the text, makes the paste an insertion.
    SendMessage(edit, EM_SETSEL, 6, 6);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(edit), "漢字bca");
    SendMessage(edit, EM_SETSEL, 0, 2);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(edit), "字bca");
    EXPECT_EQ(ClipboardTextNow(), "a"); // clearing leaves the clipboard alone

    // A single-line edit pastes the first line only; a read-only one takes nothing.
    PutText(parent, "one\r\ntwo");
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(edit), "one");
    HWND readOnly = make(ES_READONLY, "fixed");
    // The range 0 to -1 selects the whole text, so a paste or cut that got through would certainly
    // change it.
    SendMessage(readOnly, EM_SETSEL, 0, -1);
    SendMessage(readOnly, WM_PASTE, 0, 0);
    SendMessage(readOnly, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(readOnly), "fixed");

    // A password never reaches the clipboard.
    HWND password = make(ES_PASSWORD, "secret");
    SendMessage(password, EM_SETSEL, 0, -1);
    SendMessage(password, WM_COPY, 0, 0);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(password), "secret");
    // Still the text put there for the paste: neither the read-only cut nor the password copy and
    // cut replaced it.
    EXPECT_EQ(ClipboardTextNow(), "one\r\ntwo");
}

} // namespace

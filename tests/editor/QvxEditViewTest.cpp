// The editor view driven as a person drives it: keys through the built-in bindings, typed and
// input-method characters, word and line moves, deleting at soft breaks, undo, both clipboard
// formats and another program's text, and what the painting sends to the device context.
#include "editor/QvxEditView.h"

#include "app/QuilvexApp.h"
#include "editor/TextOutBatch.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/CDC.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinNls32.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keys for the tests' own bindings. NextCheckFromTheLastMarkGoesToTheEndPosition also relies on F2
// having no effect until it is bound.
constexpr UINT kF2 = 0x71;
constexpr UINT kF3 = 0x72;

// The count is in pieces, not bytes: twenty times a two-byte character gives 40 bytes. A count of
// zero gives an empty string.
std::string Repeat(const char* piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Another program's clipboard text, offered once.
class CForeignClipboard : public IClipboardBackend {
public:
    void Publish(const std::optional<std::string>& text) override { published = text; }
    // The exchange leaves nullopt behind, so a second call reports no foreign text until a test
    // sets the field again.
    std::optional<std::string> TakeForeignText() override { return std::exchange(foreign, std::nullopt); }
    std::optional<std::string> foreign;
    std::optional<std::string> published;
};

// Each test gets a fresh application object with fixed settings and a real view inside a frame
// window. Tests send input through the message queue, pump it, and then compare the lines, the
// caret and anchor, the clipboard or the recorded drawing. Positions are pairs of line and byte
// offset, so a double-byte character counts two. The position after the last line, column 0 of the
// line numbered by the line count, is the end position.
class QvxEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetText keeps longer lines whole whatever this width is, while InsertText wraps to it.
        // Tests that need a soft break therefore use InsertText, with a smaller width.
        m_app.MesEditColumns = 72;
        m_app.MesEditExtraColumns = 2;
        m_app.MesEditTab = 0;
        m_app.MesEditFormMode = 1;
        m_app.MesEditShowNewline = 1;
        m_app.MesEditCheckHankakuKana = 0;
        m_app.MesEditSpacing = 0.0;
        m_app.m_pVobiKeyList = std::make_unique<CVobiKeyCustomizeList>();
        m_app.m_pVobiKeyList->SetDefaults();
        ResetClipboard();
        // The backend outlives a single test, and a test below counts beeps exactly.
        HeadlessBackend().ClearBeeps();
        OpenView(800, 400);
    }
    // The window goes before the key list its view looks keys up in. Left-over messages and
    // clipboard contents are cleared last so that the next test starts without them.
    void TearDown() override
    {
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_app.m_pVobiKeyList.reset();
        DiscardPendingMessages();
        ResetClipboard();
    }
    void OpenView(int width, int height)
    {
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        // The frame creates the view itself from the class named in the context and gives it the
        // first pane's ID, which is how it is found below.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CQvxEditView);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, width, height), nullptr, nullptr, 0, &context));
        m_view = static_cast<CQvxEditView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        ASSERT_NE(m_view, nullptr);
        m_frame->SetActiveView(m_view);
        m_view->SetFocus();
        PumpPending();
    }
    CEditLines& Lines() { return m_view->GetLines(); }
    // Each line's bytes, then "|" after a soft break or "/" after a hard one.
    std::string Shape()
    {
        // Twenty two-column characters at 32 columns give sixteen of them, "|", the other four and
        // "/". The last line counts as hard even without a newline in the text, and a view with no
        // lines gives an empty string.
        std::string shape;
        for (int i = 0; i < Lines().GetSize(); ++i)
            shape += Lines().GetLineText(i).str() + (Lines().GetLine(i)->IsSoft() ? "|" : "/");
        return shape;
    }
    void SetText(const std::string& text, int line = 0, int column = 0)
    {
        m_view->SetText(text.c_str());
        Caret(line, column);
    }
    // FALSE brings the anchor along, so any selection is dropped and a later shifted key starts
    // selecting from here.
    void Caret(int line, int column)
    {
        m_view->MoveCaret(line, column, FALSE, CQvxEditView::kScrollAsNeeded);
        PumpPending();
    }
    void Press(UINT vk, UINT modifiers = 0)
    {
        PressKey(vk, modifiers);
        PumpPending();
    }
    std::pair<int, int> CaretAt() const { return {m_view->m_nCaretLine, m_view->m_nCaretColumn}; }
    std::pair<int, int> AnchorAt() const { return {m_view->m_nAnchorLine, m_view->m_nAnchorColumn}; }
    void Bind(UINT vk, std::vector<WORD> commands)
    {
        auto* binding = new CVobiKeyCustomizeData(0, BYTE(vk));
        for (WORD command : commands)
            binding->m_Commands.Add(command);
        // The binding goes in front of the defaults that SetUp loaded.
        m_app.m_pVobiKeyList->AddHead(binding);
    }
    std::string ClipboardText(UINT format)
    {
        EXPECT_TRUE(::OpenClipboard(nullptr));
        HANDLE block = ::GetClipboardData(format);
        // The text is copied while the block is locked, because the block belongs to the clipboard
        // and may go once that is closed. A format that is not there reads as an empty string.
        std::string text = block ? static_cast<const char*>(::GlobalLock(block)) : "";
        if (block)
            ::GlobalUnlock(block);
        ::CloseClipboard();
        return text;
    }
    void PutOnClipboard(UINT format, const std::string& text)
    {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        // One byte more than the text, for the terminating zero that readers of the block rely on.
        // After SetClipboardData the block belongs to the clipboard and must not be freed here.
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
        ::GlobalUnlock(block);
        ::SetClipboardData(format, block);
        ::CloseClipboard();
    }
    // What one full repaint draws.
    const CRecordingDC& Repaint()
    {
        CRecordingDC* recording = HeadlessBackend().Recording(m_view->m_hWnd);
        // Clearing first leaves just this repaint's records. The returned reference is to the
        // window's one recording, so the next call empties what an earlier caller still holds.
        recording->Clear();
        m_view->Invalidate();
        // Paints at once instead of waiting for the queue, so the records are there on return.
        m_view->UpdateWindow();
        return *recording;
    }
    std::vector<const DrawRecord*> Texts(const CRecordingDC& recording)
    {
        std::vector<const DrawRecord*> texts;
        for (const DrawRecord* record : recording.OfKind(DrawKind::ExtTextOut))
            if (!record->text.empty())
                texts.push_back(record);
        return texts;
    }

    CQuilvexApp m_app;
    CFrameWnd* m_frame = nullptr;
    CQvxEditView* m_view = nullptr;
};

// ---- Keys ----

TEST_F(QvxEditViewTest, DefaultBindingsMoveTheCaretAndExtendWithShift)
{
    struct Case {
        UINT vk;
        UINT modifiers;
        std::pair<int, int> caret, anchor;
    } cases[] = {
        {VK_END, 0, {0, 7}, {0, 7}},        {VK_END, kControl, {2, 0}, {2, 0}},
        {VK_END, kShift, {0, 7}, {0, 2}},   {VK_END, kShift | kControl, {2, 0}, {0, 2}},
        {VK_HOME, kShift, {0, 0}, {0, 2}},  {VK_RIGHT, 0, {0, 3}, {0, 3}},
        {VK_RIGHT, kShift, {0, 3}, {0, 2}}, {VK_LEFT, kShift, {0, 1}, {0, 2}},
        {VK_DOWN, 0, {1, 2}, {1, 2}},       {VK_UP, 0, {0, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        SetText("abc def\nxyz", 0, 2);
        Press(c.vk, c.modifiers);
        EXPECT_EQ(CaretAt(), c.caret) << c.vk << " " << c.modifiers;
        EXPECT_EQ(AnchorAt(), c.anchor) << c.vk << " " << c.modifiers;
    }
}

TEST_F(QvxEditViewTest, ShiftWithALetterTypesItCtrlWithALetterIsLookedUp)
{
    SetText("");
    TypeKeys("Ab");
    PumpPending();
    EXPECT_EQ(Shape(), "Ab/");
    Press('Z', kControl); // each key typed by hand is a step of its own
    EXPECT_EQ(Shape(), "A/");
}

TEST_F(QvxEditViewTest, ABindingRunsItsCommandsAsOneStep)
{
    // Run as one step, the two commands leave the anchor at the old caret and put the caret at the
    // end position, selecting everything between.
    Bind(kF2, {90, 460});
    Bind(kF3, {10200, 100});
    SetText("abc\ndef", 0, 1);
    Press(kF2);
    EXPECT_EQ(AnchorAt(), std::make_pair(0, 1));
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
    // Undo inside a longer binding does nothing: only the move is done.
    Caret(1, 2);
    TypeKeys("x");
    PumpPending();
    // Typing "x" moved the caret to column 3. The binding brings it back to 2 while the "x" stays,
    // which shows that the move ran and the undo did not.
    Press(kF3);
    EXPECT_EQ(Shape(), "abc/dexf/");
    EXPECT_EQ(CaretAt(), std::make_pair(1, 2));
}

TEST_F(QvxEditViewTest, EnterSplitsTheLineAndBackspaceAfterAHardBreakJoinsIt)
{
    SetText("abcd", 0, 2);
    Press(VK_RETURN);
    EXPECT_EQ(Shape(), "ab/cd/");
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
    // At column 0 after a hard break the break itself is what gets deleted, and the caret lands on
    // the seam. After a soft break a character goes instead, as a later test shows.
    Press(VK_BACK);
    EXPECT_EQ(Shape(), "abcd/");
    EXPECT_EQ(CaretAt(), std::make_pair(0, 2));
}

TEST_F(QvxEditViewTest, WordMovesStopAtWordStarts)
{
    // With no further word the move goes to the end position, as from {0, 4} in "abc def". From
    // the end of a line it passes the next line's first word and stops at {1, 4}, and an empty
    // line is a stop of its own. In the Japanese text a change of script starts a word: the runs
    // take 4, 4 and 2 bytes, so the starts are 0, 4 and 8.
    struct Case {
        const char* text;
        std::pair<int, int> from;
        UINT modifiers;
        UINT vk;
        std::pair<int, int> to;
    } cases[] = {
        {"abc def", {0, 7}, kControl, VK_LEFT, {0, 4}},
        {"abc def", {0, 4}, kControl, VK_LEFT, {0, 0}},
        {"abc def", {0, 0}, kControl, VK_RIGHT, {0, 4}},
        {"abc def", {0, 4}, kControl, VK_RIGHT, {1, 0}},
        {"abc\ndef ghi", {0, 3}, kControl, VK_RIGHT, {1, 4}},
        {"abc\n\ndef", {2, 0}, kControl, VK_LEFT, {1, 0}},
        // Hiragana, then katakana with the prolonged sound mark, then kanji.
        {"\x82\xa0\x82\xa2\x83\x4a\x81\x5b\x8a\xbf", {0, 0}, kControl, VK_RIGHT, {0, 4}},
        {"\x82\xa0\x82\xa2\x83\x4a\x81\x5b\x8a\xbf", {0, 4}, kControl, VK_RIGHT, {0, 8}},
        {"\x82\xa0\x82\xa2\x83\x4a\x81\x5b\x8a\xbf", {0, 10}, kControl, VK_LEFT, {0, 8}},
    };
    for (const Case& c : cases) {
        SetText(c.text, c.from.first, c.from.second);
        Press(c.vk, c.modifiers);
        EXPECT_EQ(CaretAt(), c.to) << c.text << " from " << c.from.second;
    }
}

TEST_F(QvxEditViewTest, UpAndDownLandBeforeADoubleByteCharacterOnOddLinesAfterItOnEven)
{
    // "x" then two kanji: display column 3 falls in the middle of a kanji on the other lines.
    const std::string kanji = "\x8a\xbf\x8e\x9a\x8e\x9a";
    struct Case {
        int line;
        UINT vk;
        std::pair<int, int> to;
    } cases[] = {
        {1, VK_UP, {0, 4}},   // even: after
        {1, VK_DOWN, {2, 4}}, // even: after
        {2, VK_UP, {1, 2}},   // odd: before
        {2, VK_DOWN, {3, 2}}, // odd: before
    };
    for (const Case& c : cases) {
        // The starting line has the odd "x", so column 3 is a character boundary there. On the
        // other lines column 3 is inside the second kanji, which covers bytes 2 and 3, so the
        // caret must settle on 2 or 4. The parity of the line being entered decides which.
        std::string text;
        for (int line = 0; line < 4; ++line)
            text += (line == c.line ? "x\x8a\xbf\x8e\x9a" : kanji) + "\n";
        SetText(text, c.line, 3);
        Press(c.vk);
        EXPECT_EQ(CaretAt(), c.to) << c.line << " " << c.vk;
    }
}

TEST_F(QvxEditViewTest, DownFromTheLastLineGoesToTheEndPosition)
{
    SetText("abc\ndef", 1, 1);
    // The column is not kept: the caret goes from column 1 to column 0 of the end position.
    Press(VK_DOWN);
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
}

TEST_F(QvxEditViewTest, DeleteAndBackspaceAtASoftBreakRemoveACharacter)
{
    m_app.MesEditColumns = 32;
    const std::string a = "\x82\xa0"; // hiragana a, two columns
    SetText("");
    // InsertText wraps where SetText would not: 32 columns hold sixteen of these characters, and
    // four go to the second line.
    m_view->InsertText(Repeat(a.c_str(), 20).c_str(), FALSE);
    ASSERT_EQ(Shape(), Repeat(a.c_str(), 16) + "|" + Repeat(a.c_str(), 4) + "/");

    Caret(0, 32);
    Press(VK_DELETE); // the soft break is no character: the next line's first one goes
    EXPECT_EQ(Shape(), Repeat(a.c_str(), 16) + "|" + Repeat(a.c_str(), 3) + "/");

    // Nineteen characters are left. Backspace takes the sixteenth from the first line, and the
    // rewrap pulls one up to fill it, so the second line shrinks from three to two.
    Caret(1, 0);
    Press(VK_BACK); // left over the soft break, then the character before it
    EXPECT_EQ(Shape(), Repeat(a.c_str(), 16) + "|" + Repeat(a.c_str(), 2) + "/");
}

TEST_F(QvxEditViewTest, DeleteNeverSplitsABrokenDoubleByteCharacter)
{
    SetText("a\x82");
    // Written straight into the line, past the view's own text handling, so that a lead byte with
    // no second byte ends the line. The explicit length keeps the bytes exactly as given.
    Lines().GetLineText(0) = CString("a\x82", 2); // as a damaged file leaves it
    m_view->UpdateScrollRange();
    Caret(0, 1);
    Press(VK_DELETE);
    EXPECT_EQ(Shape(), "a/");
    SetText("abc");
    // The first two bytes form one character and the last is a lone lead byte. Left therefore
    // steps from 3 to 2 over the single byte, then from 2 to 0 over the whole pair.
    Lines().GetLineText(0) = CString("\x82q\x82", 3);
    Caret(0, 3);
    Press(VK_LEFT);
    EXPECT_EQ(CaretAt(), std::make_pair(0, 2));
    Press(VK_LEFT);
    EXPECT_EQ(CaretAt(), std::make_pair(0, 0));
}

// ---- Typing and undo ----

TEST_F(QvxEditViewTest, TypingOverASelectionIsUndoneInOneStep)
{
    SetText("abc def", 0, 0);
    Press(VK_END, kShift);
    TypeKeys("x");
    PumpPending();
    EXPECT_EQ(Shape(), "x/");
    Press('Z', kControl);
    EXPECT_EQ(Shape(), "abc def/");
    // Undo restores the selection as well as the text: the anchor at the start and the caret at
    // column 7, as before the "x".
    EXPECT_EQ(AnchorAt(), std::make_pair(0, 0));
    EXPECT_EQ(CaretAt(), std::make_pair(0, 7));
}

TEST_F(QvxEditViewTest, AnInputMethodsQueuedCharactersAreOneInsertionAndOneUndo)
{
    SetText("ab", 0, 1);
    // Selects the "b", so that the insertion replaces a selection and the single undo has to bring
    // it back.
    Press(VK_RIGHT, kShift);
    TypeChars("\x93\xfa\x96\x7b\x8c\xea"); // three kanji, six WM_CHARs queued at once
    // Pumping starts after all six bytes are queued, so the view can gather them. Handled one by
    // one, they would leave several undo steps, and the first undo would not restore "ab".
    PumpPending();
    EXPECT_EQ(Shape(), "a\x93\xfa\x96\x7b\x8c\xea/");
    EXPECT_EQ(CaretAt(), std::make_pair(0, 7));
    Press('Z', kControl);
    EXPECT_EQ(Shape(), "ab/");
    Press('Z', kControl); // nothing more to undo
    // The second undo beeps because the first took back the whole insertion. The exact count
    // depends on SetUp having cleared earlier beeps.
    EXPECT_EQ(HeadlessBackend().Beeps().size(), 1u);
}

TEST_F(QvxEditViewTest, TheConversionWindowFollowsTheCaret)
{
    SetText("abcd", 0, 3);
    POINT at{};
    ASSERT_TRUE(GetIMEConversionPoint(m_view->m_hWnd, &at, nullptr));
    // The extra cell is the blank column left of the text: column 3 is drawn at the fourth cell.
    // The drawing tests below add the same one.
    EXPECT_EQ(at.x, (3 + 1) * m_view->GetCharWidth());
    EXPECT_EQ(at.y, 0);
}

// ---- Clipboard ----

TEST_F(QvxEditViewTest, CopyGivesParagraphsWholeInTheOwnFormatAndLinesInText)
{
    m_app.MesEditColumns = 32;
    const std::string a = "\x82\xa0";
    SetText("");
    // Wraps into sixteen and four characters, followed by "z": three lines but two paragraphs.
    m_view->InsertText((Repeat(a.c_str(), 20) + "\nz").c_str(), FALSE);
    ASSERT_EQ(Lines().GetSize(), 3);
    Caret(0, 0);
    Press(VK_END, kShift | kControl);
    Press('C', kControl);
    // Up to the end position: the last line ends with its line end too.
    EXPECT_EQ(ClipboardText(m_view->GetClipboardFormat()), Repeat(a.c_str(), 20) + "\r\nz\r\n");
    EXPECT_EQ(ClipboardText(CF_TEXT), Repeat(a.c_str(), 16) + "\r\n" + Repeat(a.c_str(), 4) + "\r\nz\r\n");

    // Pasted into a wider editor the paragraph is wrapped to the new width.
    m_app.MesEditColumns = 36;
    SetText("");
    Press('V', kControl);
    // 36 columns hold eighteen characters, so twenty become 18 and 2. This works because the own
    // format left the soft break out; the line ends in CF_TEXT would have fixed the old break
    // after sixteen.
    EXPECT_EQ(Shape(), Repeat(a.c_str(), 18) + "|" + Repeat(a.c_str(), 2) + "/z/");
}

TEST_F(QvxEditViewTest, AnotherProgramsNewerTextIsPastedInsteadOfTheOwnBlock)
{
    SetText("abc", 0, 0);
    Press(VK_END, kShift);
    Press('C', kControl);
    CForeignClipboard desktop;
    // Swapped in after the copy, so "abc" is already on the clipboard when the foreign text turns
    // up. The old backend must be put back before desktop goes out of scope.
    IClipboardBackend* previous = SetClipboardBackend(&desktop);
    desktop.foreign = "xyz";
    SetText("");
    Press('V', kControl);
    SetClipboardBackend(previous);
    EXPECT_EQ(Shape(), "xyz/");
}

TEST_F(QvxEditViewTest, BrokenDoubleByteTextFromTheClipboardKeepsWholeLines)
{
    // Each line ends in a lead byte with no second byte. Taking the carriage return as its second
    // byte would damage the line break; the stray byte is dropped instead, also at the end of the
    // text.
    PutOnClipboard(CF_TEXT, "ab\x82\r\ncd\x82");
    SetText("");
    Press(VK_INSERT, kShift);
    EXPECT_EQ(Shape(), "ab/cd/");
}

// ---- Checks and painting ----

TEST_F(QvxEditViewTest, TheCheckTableMarksMachineDependentCodesOnly)
{
    // The neighbours 0x81AC and 0x81AD pin down an edge of the table: the first is unmarked, the
    // second marked.
    struct Case {
        UINT code;
        BOOL marked;
    } cases[] = {{0x8740, TRUE},  {0xF040, TRUE},  {0x81E6, TRUE},  {0x889F, FALSE},
                 {0x8341, FALSE}, {0x8260, FALSE}, {0x81AC, FALSE}, {0x81AD, TRUE}};
    for (const Case& c : cases)
        EXPECT_EQ(CQvxEditView::IsMachineDependent(c.code), c.marked) << std::hex << c.code;
}

TEST_F(QvxEditViewTest, ClassifiedLinesCarryTheirMarksAndTheStatusMessage)
{
    // The offset is both the byte whose attribute is compared and the caret column the message is
    // for. Eighty columns is already too long: in the line of "a" offset 79 is marked and 78 is
    // not. A double-byte character starting at 78 also fills column 79, so its first byte is
    // marked, with 0x20 added to the 0x04.
    struct Case {
        std::string text;
        int lineLimit;
        int line;
        int offset;
        BYTE attribute;
        const char* message;
    } cases[] = {
        {Repeat("a", 80), 3000, 0, 79, 0x04, "行が80桁以上あります。80桁未満で改行するのが望ましいです。"},
        {Repeat("a", 80), 3000, 0, 78, 0x00, ""},
        {Repeat("\x82\xa0", 40), 3000, 0, 78, 0x24,
         "行が80桁以上あります。80桁未満で改行するのが望ましいです。"},
        {"\x87\x40", 3000, 0, 1, 0x41,
         "機種依存文字です。機種によっては読めないか異なる文字が表示されます。"},
        {"/E", 3000, 0, 1, 0x10, "この行をｱｯﾌﾟすることはできません。ｱｯﾌﾟ時に廃棄します。"},
        {"a\tb", 3000, 0, 1, 0x02, "TAB文字は端末設定によっては読めません。ｽﾍﾟｰｽが望ましいです。"},
        {"a\nb\nc", 2, 2, 0, 0x08, "行数が多すぎます"},
        {"\xb1", 3000, 0, 0, 0x00, ""},
    };
    for (const Case& c : cases) {
        m_view->m_nLineLimit = c.lineLimit;
        SetText(c.text, c.line, c.offset);
        m_view->ClassifyLine(c.line);
        ASSERT_GT(m_view->GetAttributes().GetSize(), c.offset) << c.text;
        EXPECT_EQ(m_view->GetAttributes()[c.offset], c.attribute) << c.text;
        EXPECT_EQ(m_view->GetCheckMessage(), CString(c.message)) << c.text;
    }
    // The same byte got no mark in the table above, so the mark comes from this setting alone.
    m_app.MesEditCheckHankakuKana = 1;
    SetText("\xb1");
    m_view->ClassifyLine(0);
    EXPECT_EQ(m_view->GetAttributes()[0], 0x01);
}

TEST_F(QvxEditViewTest, NextCheckFromTheLastMarkGoesToTheEndPosition)
{
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it.
    SetText("a\x87\x40"
            "b\nc",
            0, 0);
    Press(kF2 + 0); // unbound: nothing
    Bind(kF2, {510});
    Bind(kF3, {500});
    Press(kF2);
    EXPECT_EQ(CaretAt(), std::make_pair(0, 1));
    Press(kF2);
    // The only mark is at {0, 1}, so a second step forward runs on to the end position. Stepping
    // back finds the mark again and then, with none before it, stops at the start of the text.
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
    Press(kF3);
    EXPECT_EQ(CaretAt(), std::make_pair(0, 1));
    Press(kF3);
    EXPECT_EQ(CaretAt(), std::make_pair(0, 0));
}

TEST(TextOutBatchTest, RunsHoldAtMost512BytesOfOneCellEachAndChangeWithTheColour)
{
    HDC handle = CreateRecordingDC(10000, 40);
    CDC* dc = CDC::FromHandle(handle);
    const COLORREF text[2] = {RGB(0, 0, 0), RGB(255, 0, 0)};
    const COLORREF back[2] = {RGB(255, 255, 255), RGB(0, 0, 255)};
    const std::string bytes = Repeat("a", 600) + "\x8a\xbf";
    {
        // The batch is given pointers into bytes, which outlives it. The inner scope is needed
        // because the last run is drawn when the batch is destroyed, and the records are read
        // after that.
        CTextOutBatch batch(dc, 3, 8, 16, text, back);
        // The colour changes at byte 550, so the first 550 bytes split at the limit into 512 and
        // 38. The remaining 50 share a run with the kanji, which has the same colour.
        for (int i = 0; i < 600; ++i)
            batch.AddChar(bytes.c_str() + i, 8 + 8 * i, i < 550 ? 0 : 1);
        batch.AddDoubleChar(bytes.c_str() + 600, 8 + 8 * 600, 1);
    } // the last run is drawn when the batch goes
    struct Run {
        std::string text;
        LONG x;
        COLORREF color;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    for (const DrawRecord* record : GetRecording(handle)->OfKind(DrawKind::ExtTextOut)) {
        runs.push_back({record->text, record->pt.x, record->state.textColor});
        // The advances go by byte, so the kanji counts as two cells of 8, and the opaque rectangle
        // is exactly as wide as the run.
        EXPECT_EQ(record->advances, std::vector<int>(record->text.size(), 8));
        EXPECT_EQ(record->rect.right - record->rect.left, LONG(8 * record->text.size()));
        EXPECT_EQ(record->flags & ETO_OPAQUE, UINT(ETO_OPAQUE));
    }
    const std::vector<Run> expected = {{Repeat("a", 512), 8, text[0]},
                                       {Repeat("a", 38), 8 + 8 * 512, text[0]},
                                       {Repeat("a", 50) + "\x8a\xbf", 8 + 8 * 550, text[1]}};
    EXPECT_TRUE(runs == expected);
    ::DeleteDC(handle);
}

TEST_F(QvxEditViewTest, ATabIsACheckColouredCellRunWithALineBeneath)
{
    SetText("a\tb");
    const CRecordingDC& recording = Repaint();
    const int w = m_view->GetCharWidth();
    const int h = m_view->GetFontHeight();
    bool filled = false;
    // The tab follows "a" and fills columns 1 to 7. With the blank column on the left that is 2 *
    // w to 9 * w, filled by a text call with a rectangle but no text.
    for (const DrawRecord* record : recording.OfKind(DrawKind::ExtTextOut))
        if (record->text.empty() && record->rect.left == 2 * w && record->rect.right == 9 * w &&
            record->rect.top == 0 && record->rect.bottom == h)
            filled = record->state.bkColor == m_view->GetBackColors()[CQvxEditView::kColorMarked];
    EXPECT_TRUE(filled);
    bool underlined = false;
    // The line lies on the last pixel row of the cell, hence h - 1, and spans the same columns as
    // the fill.
    for (const DrawRecord* line : recording.OfKind(DrawKind::LineTo))
        if (line->points.size() == 2 && line->points[0].y == h - 1 && line->points[0].x == 2 * w &&
            line->points[1].x == 9 * w)
            underlined = line->state.pen.lopnColor == m_view->GetTextColors()[CQvxEditView::kColorMarked];
    EXPECT_TRUE(underlined);
    const DrawRecord* b = recording.TextAt(9 * w + 1, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, "b");
}

TEST_F(QvxEditViewTest, NewlineMarksFollowHardBreaksOnly)
{
    m_app.MesEditColumns = 32;
    SetText("");
    m_view->InsertText((Repeat("\x82\xa0", 20) + "\nz").c_str(), FALSE); // soft, hard, last line
    ASSERT_EQ(Lines().GetSize(), 3);
    const int w = m_view->GetCharWidth();
    std::vector<std::pair<LONG, LONG>> marks;
    // Dividing by the cell size turns pixels into cells and drops any small offset within one.
    for (const DrawRecord* blit : Repaint().OfKind(DrawKind::BitBlt))
        marks.emplace_back(blit->rect.left / w, blit->rect.top / m_view->GetLinePitch());
    EXPECT_EQ(marks, (std::vector<std::pair<LONG, LONG>>{{1 + 8, 1}, {1 + 1, 2}}));
    m_app.MesEditShowNewline = 0;
    EXPECT_TRUE(Repaint().OfKind(DrawKind::BitBlt).empty());
}

TEST_F(QvxEditViewTest, MarkedCharactersAreDrawnInTheCheckColours)
{
    SetText("A\x87\x40", 0, 0);
    // One repaint then shows both cases side by side: "A" in the selection's text colour, and the
    // marked character next to it, outside the selection, in the check colours.
    Press(VK_RIGHT, kShift); // "A" selected
    const CRecordingDC& recording = Repaint();
    const int w = m_view->GetCharWidth();
    const DrawRecord* a = recording.TextAt(w + 1, 1);
    const DrawRecord* circled = recording.TextAt(2 * w + 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(circled, nullptr);
    EXPECT_EQ(a->state.textColor, m_view->GetTextColors()[CQvxEditView::kColorSelected]);
    EXPECT_EQ(circled->text, "\x87\x40");
    EXPECT_EQ(circled->state.textColor, RGB(255, 0, 0));
    EXPECT_EQ(circled->state.bkColor, m_view->GetBackColors()[CQvxEditView::kColorMarked]);
}

TEST_F(QvxEditViewTest, ACaretPastTheWindowScrollsInStepsOfFourColumns)
{
    SetText(Repeat("a", 120), 0, 0);
    const int visible = m_view->GetVisibleColumns();
    Caret(0, 100);
    // This is the smallest multiple of four greater than 100 - visible, the least such scroll that
    // shows column 100. With 90 columns visible it is 14 / 4 * 4 = 12, so columns 12 to 101 are in
    // view.
    EXPECT_EQ(m_view->GetLeftColumn(), (100 - visible + 4) / 4 * 4);
    Caret(0, 3);
    EXPECT_EQ(m_view->GetLeftColumn(), 0);
}

TEST_F(QvxEditViewTest, PastedEditMessagesAreTakenOnlyWhenEmulatingAnEdit)
{
    PutOnClipboard(CF_TEXT, "xy");
    m_app.MesEditEmulateEDIT = 0;
    SetText("");
    m_view->SendMessage(WM_PASTE);
    // The message was ignored: even an empty paste target has no lines, so the shape is empty. The
    // same view obeys the next message, so the setting is read when the message arrives.
    EXPECT_EQ(Shape(), "");
    m_app.MesEditEmulateEDIT = 1;
    m_view->SendMessage(WM_PASTE);
    EXPECT_EQ(Shape(), "xy/");
}

} // namespace

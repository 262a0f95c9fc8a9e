// Dialog templates as the resource compiler stores them: standard DLGTEMPLATEs that code walks
// in memory (the dialog base replaces their font), so every byte and every alignment counts.
#include "tests/platform/rc/RcScripts.h"

using namespace rctest;

namespace {

// Reads the low byte first, whatever the machine's own byte order. `at` throws past the end, so a
// template cut short fails the test instead of reading foreign memory.
std::uint16_t WordAt(const std::vector<std::uint8_t>& data, size_t offset)
{
    return std::uint16_t(data.at(offset) | (data.at(offset + 1) << 8));
}
std::uint32_t DwordAt(const std::vector<std::uint8_t>& data, size_t offset)
{
    // The high word is widened before the shift; as a plain `int` a value from 0x8000 up would run
    // into the sign bit.
    return WordAt(data, offset) | (std::uint32_t(WordAt(data, offset + 2)) << 16);
}

// A template read back the way the dialog base walks it: fixed parts, then 0x0000, 0xFFFF and
// an ordinal, or a zero-terminated UTF-16 string for each name field.
struct Field {
    // Chooses which member counts: `value` for an ordinal, `text` otherwise. The other one keeps
    // its default, so the comparison below can take all members. A field without content is an
    // empty text.
    bool ordinal = false;
    std::uint16_t value = 0;
    std::u16string text;
    bool operator==(const Field&) const = default;
};
// The numbers have no defaults; Walk fills in all of them before it stores an item.
struct WalkedItem {
    std::uint32_t style, exStyle;
    std::int16_t x, y, cx, cy;
    std::uint16_t id;
    Field windowClass, title;
    // Where the item starts in the template, after padding.
    size_t offset;
};
struct Walked {
    std::uint32_t style;
    std::uint16_t count;
    Field menu, windowClass, title;
    // Stays 0, and the face empty, when the template has no font data.
    std::uint16_t pointSize = 0;
    std::u16string face;
    std::vector<WalkedItem> items;
    // The offset behind the last item. Tests compare it with the data's size to catch bytes too
    // many.
    size_t end;
};

// Reads one name field at `p` and moves `p` behind it. FF FF 82 00 gives the ordinal 0x82 and
// moves on by 4; "Ab" takes 6 bytes with its terminator, and an empty field 2.
Field ReadField(const std::vector<std::uint8_t>& data, size_t& p)
{
    Field field;
    if (WordAt(data, p) == 0xFFFF) {
        field.ordinal = true;
        field.value = WordAt(data, p + 2);
        p += 4;
        return field;
    }
    // The loop stops with `p` on the terminator, which the step after it skips.
    for (std::uint16_t unit; (unit = WordAt(data, p)) != 0; p += 2)
        field.text += char16_t(unit);
    p += 2;
    return field;
}

// Follows the offsets just as a program using the template must, so one field of a wrong length
// shifts everything after it and shows up in later checks. The extended style at offset 4 and the
// dialog's position and size at 10 to 17 are not kept.
Walked Walk(const std::vector<std::uint8_t>& data)
{
    Walked walked;
    walked.style = DwordAt(data, 0);
    walked.count = WordAt(data, 8);
    // The fixed header is 18 bytes, and the three name fields follow without padding.
    size_t p = 18;
    walked.menu = ReadField(data, p);
    walked.windowClass = ReadField(data, p);
    walked.title = ReadField(data, p);
    // 0x40 is DS_SETFONT. Point size and face exist only with this bit, so reading them without it
    // would take the first item for a font.
    if (walked.style & 0x40) {
        walked.pointSize = WordAt(data, p);
        p += 2;
        walked.face = ReadField(data, p).text;
    }
    for (std::uint16_t i = 0; i < walked.count; ++i) {
        // Rounds up to the next multiple of 4: 30 becomes 32, 102 becomes 104, and 36 stays. The
        // offset counts from the start of the template.
        p = (p + 3) & ~size_t(3);
        WalkedItem item;
        item.offset = p;
        item.style = DwordAt(data, p);
        item.exStyle = DwordAt(data, p + 4);
        // The cast restores negative positions: 0xFFFB becomes -5.
        item.x = std::int16_t(WordAt(data, p + 8));
        item.y = std::int16_t(WordAt(data, p + 10));
        item.cx = std::int16_t(WordAt(data, p + 12));
        item.cy = std::int16_t(WordAt(data, p + 14));
        item.id = WordAt(data, p + 16);
        p += 18;
        item.windowClass = ReadField(data, p);
        item.title = ReadField(data, p);
        // Skips the word that counts the creation data and as many bytes as it says.
        p += 2 + WordAt(data, p);
        walked.items.push_back(item);
    }
    // Not rounded up, since padding comes before an item and not after the last one.
    walked.end = p;
    return walked;
}

// Ordinal and Text build the expected fields for comparison with what Walk read.
Field Ordinal(std::uint16_t value)
{
    Field field;
    field.ordinal = true;
    field.value = value;
    return field;
}
Field Text(std::u16string text)
{
    Field field;
    field.text = std::move(text);
    return field;
}

// Controls one at a time: the template's only item.
WalkedItem OnlyItem(const std::string& control)
{
    RcResource dialog = CompileOne("1 DIALOG 0, 0, 100, 100\nBEGIN\n" + control + "\nEND\n", kRcTypeDialog);
    Walked walked = Walk(dialog.data);
    EXPECT_EQ(walked.items.size(), 1u) << control;
    EXPECT_EQ(walked.end, dialog.data.size()) << control;
    // With no item, a zeroed one is returned, so the caller's checks fail instead of reading past
    // an empty vector.
    return walked.items.empty() ? WalkedItem{} : walked.items[0];
}

} // namespace

TEST(RcDialog, TemplateBytesWithFontAndAlignedItems)
{
    // The script mixes what can shift the layout: a caption, a font, titles of different lengths,
    // an empty title and a class given by name. The two escapes in the first text become the
    // single units 0x1E and 0x1F, and the half-width kana becomes 0xFF85.
    RcResource dialog = CompileOne(Utf8(u8"100 DIALOG 10, 20, 200, 100\n"
                                        u8"STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                                        u8"CAPTION \"Ab\"\n"
                                        u8"FONT 9, \"MS\"\n"
                                        u8"BEGIN\n"
                                        u8"    LTEXT \"\\x1eN\\x1fﾅ\", 1001, 5, 6, 50, 8\n"
                                        u8"    DEFPUSHBUTTON \"OK\", IDOK, 150, 80, 40, 14\n"
                                        u8"    EDITTEXT 1002, 5, 20, 100, 12, ES_AUTOHSCROLL\n"
                                        u8"    CONTROL \"\", 1003, \"SysListView32\", "
                                        u8"LVS_REPORT | WS_BORDER | WS_TABSTOP, 5, 40, 100, 30\n"
                                        u8"END\n"),
                                   kRcTypeDialog);
    EXPECT_EQ(dialog.id, 100u);
    // The header is 18 + 2 + 2 + 6 + 2 + 6 = 36 bytes. The items then start at 36, 72, 104 and
    // 132. The last has 18 fixed bytes, 28 for the class name, 2 for the empty title and 2 for the
    // count, so the data ends at 182, without padding.
    const std::vector<std::uint8_t> expected = {
        // DLGTEMPLATE: style (DS_SETFONT added by FONT), extended style, 4 items, 10, 20, 200, 100
        0xC0, 0x00, 0xC8, 0x80, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x64,
        0x00, 0x00, 0x00,                               // no menu
        0x00, 0x00,                                     // no class
        0x41, 0x00, 0x62, 0x00, 0x00, 0x00,             // "Ab"
        0x09, 0x00, 0x4D, 0x00, 0x53, 0x00, 0x00, 0x00, // 9 points, "MS"; offset 36: no padding
        // LTEXT: WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
        0x00, 0x00, 0x02, 0x50, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06, 0x00, 0x32, 0x00, 0x08, 0x00, 0xE9,
        0x03, 0xFF, 0xFF, 0x82, 0x00, 0x1E, 0x00, 0x4E, 0x00, 0x1F, 0x00, 0x85, 0xFF, 0x00,
        0x00,       // mnemonic marks kept
        0x00, 0x00, // no creation data; ends at 70
        0x00, 0x00, // to 72
        // DEFPUSHBUTTON: WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
        0x01, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00, 0x00, 0x96, 0x00, 0x50, 0x00, 0x28, 0x00, 0x0E, 0x00, 0x01,
        0x00, 0xFF, 0xFF, 0x80, 0x00, 0x4F, 0x00, 0x4B, 0x00, 0x00, 0x00, 0x00, 0x00, // ends at 102
        0x00, 0x00,
        // EDITTEXT: WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, empty title
        0x80, 0x00, 0x81, 0x50, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x14, 0x00, 0x64, 0x00, 0x0C, 0x00, 0xEA,
        0x03, 0xFF, 0xFF, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, // ends at 130
        0x00, 0x00,
        // CONTROL: WS_CHILD | WS_VISIBLE added, class by name
        0x01, 0x00, 0x81, 0x50, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x28, 0x00, 0x64, 0x00, 0x1E, 0x00, 0xEB,
        0x03, 0x53, 0x00, 0x79, 0x00, 0x73, 0x00, 0x4C, 0x00, 0x69, 0x00, 0x73, 0x00, 0x74, 0x00, 0x56, 0x00,
        0x69, 0x00, 0x65, 0x00, 0x77, 0x00, 0x33, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(dialog.data, expected);
}

TEST(RcDialog, TemplateBytesWithoutFont)
{
    // Without FONT the items follow the title directly, and the statements MENU and CLASS fill the
    // first two name fields, one as an ordinal and one as text.
    RcResource dialog = CompileOne("ABOUT DIALOG 0, 0, 20, 10\n"
                                   "MENU 300\n"
                                   "CLASS \"qv\"\n"
                                   "BEGIN\n"
                                   "    ICON 128, -1, 2, 3\n"
                                   "END\n",
                                   kRcTypeDialog);
    EXPECT_EQ(dialog.name, "ABOUT");
    Bytes expected;
    expected.D(0x80880000).D(0).W(1).W(0).W(0).W(20).W(10);    // WS_POPUP | WS_BORDER | WS_SYSMENU
    // 18 + 4 + 6 + 2 = 30 bytes, so two bytes of padding are due before the item.
    expected.W(0xFFFF).W(300).Z(u"qv").Z(u"");                 // menu 300, class "qv", no title
    expected.Align();                                          // 30 -> 32
    // The ICON statement gives no size, so width and height are stored as 0.
    expected.D(0x50000003).D(0).W(2).W(3).W(0).W(0).W(0xFFFF); // SS_ICON, id -1
    expected.W(0xFFFF).W(0x0082).W(0xFFFF).W(128).W(0);        // static, icon 128
    EXPECT_EQ(dialog.data, expected.data);
}

TEST(RcDialog, ItemsStartOnFourByteBoundaries)
{
    // Titles of 0 to 4 characters give every remainder; the face name shifts the header too.
    for (const char* face : {"A", "AB", "ABC"}) {
        // Each text is used for two controls with the ids 7 and 8, which gives ten items per
        // dialog. Item `i` therefore has the id 7 when `i` is even and a title of `i / 2`
        // characters.
        std::string script = "1 DIALOG 0, 0, 9, 9\nFONT 8, \"" + std::string(face) + "\"\nBEGIN\n";
        for (const char* text : {"", "a", "ab", "abc", "abcd"})
            script += "  LTEXT \"" + std::string(text) + "\", 7, 0, 0, 1, 1\n  PUSHBUTTON \"" + text +
                      "\", 8, 0, 0, 1, 1\n";
        script += "END\n";
        RcResource dialog = CompileOne(script, kRcTypeDialog);
        Walked walked = Walk(dialog.data);
        ASSERT_EQ(walked.items.size(), 10u);
        // Widens the ASCII face name character by character for the comparison.
        EXPECT_EQ(walked.face, std::u16string(face, face + std::char_traits<char>::length(face)));
        for (size_t i = 0; i < walked.items.size(); ++i) {
            const WalkedItem& item = walked.items[i];
            EXPECT_EQ(item.offset % 4, 0u) << face << " item " << i;
            EXPECT_EQ(item.id, i % 2 ? 8 : 7) << face << " item " << i;
            EXPECT_EQ(item.title.text.size(), i / 2) << face << " item " << i;
            if (i > 0) { // nothing but padding after the previous item
                const WalkedItem& previous = walked.items[i - 1];
                // The end is worked out anew from the item's parts: 18 fixed bytes, 4 for the
                // class ordinal, the title with its terminator, and 2 for the creation data count.
                // An empty title gives 26 bytes, so 2 of padding follow; "a" gives 28 and none.
                size_t previousEnd = previous.offset + 18 + 4 + 2 * (previous.title.text.size() + 1) + 2;
                // The difference is unsigned, so an item that overlapped the previous one would
                // give a huge number and fail as well.
                EXPECT_LT(item.offset - previousEnd, 4u) << face << " item " << i;
            }
        }
        EXPECT_EQ(walked.end, dialog.data.size());
    }
}

TEST(RcDialog, DialogStyleFollowsFontAndCaption)
{
    // The style comes from several statements together. DS_SETFONT (0x40) follows the FONT
    // statement alone: it is dropped when STYLE names it without a FONT, and kept when STYLE comes
    // after FONT. `NOT` takes a bit out again, so the sixth row leaves DS_CENTER 0x800 + 0x40 =
    // 0x840.
    struct Case {
        const char* statements;
        std::uint32_t style;
        bool font;
    } cases[] = {
        {"", 0x80880000, false},                                // WS_POPUP | WS_BORDER | WS_SYSMENU
        {"STYLE WS_CHILD\n", 0x40000000, false},                // STYLE replaces the default
        {"STYLE WS_CHILD | DS_SETFONT\n", 0x40000000, false},   // no font data follows
        {"STYLE WS_CHILD\nFONT 9, \"X\"\n", 0x40000040, true},  // FONT sets DS_SETFONT
        {"STYLE WS_CHILD\nCAPTION \"T\"\n", 0x40C00000, false}, // a caption gets a caption bar
        {"FONT 9, \"X\"\nSTYLE WS_POPUP | NOT WS_POPUP | DS_CENTER\n", 0x00000840, true},
        {"EXSTYLE WS_EX_TOOLWINDOW\n", 0x80880000, false},
    };
    for (const Case& c : cases) {
        RcResource dialog =
            CompileOne("1 DIALOG 0, 0, 9, 9\n" + std::string(c.statements) + "BEGIN\nEND\n", kRcTypeDialog);
        Walked walked = Walk(dialog.data);
        EXPECT_EQ(walked.style, c.style) << c.statements;
        EXPECT_EQ(walked.pointSize, c.font ? 9 : 0) << c.statements;
        // Would fail if font data were written without the bit, or the bit set without the data.
        EXPECT_EQ(walked.end, dialog.data.size()) << c.statements;
    }
    // Walk does not keep the extended style, so it is read here straight from offset 4. The script
    // also shows that the statements need no line breaks.
    RcResource dialog = CompileOne("1 DIALOG 0,0,9,9 EXSTYLE WS_EX_TOOLWINDOW BEGIN END", kRcTypeDialog);
    EXPECT_EQ(DwordAt(dialog.data, 4), 0x80u);
}

TEST(RcDialog, ControlClassesAndDefaultStyles)
{
    // Each row starts from WS_CHILD | WS_VISIBLE, 0x50000000, plus the defaults of its statement.
    // The options are then added or, with NOT, removed: a PUSHBUTTON has 0x50010000; without
    // WS_VISIBLE (0x10000000) and with WS_DISABLED (0x08000000) it becomes 0x48010000. The six
    // standard classes are stored as ordinals 0x80 to 0x85, even when CONTROL names them, quoted
    // or not; other class names stay text as written.
    struct Case {
        const char* control;
        std::uint32_t style;
        Field windowClass;
        Field title;
        // Last and with a default, so that only rows with an extended style need to give it.
        std::uint32_t exStyle = 0;
    } cases[] = {
        {"LTEXT \"a\", 1, 0, 0, 1, 1", 0x50020000, Ordinal(0x82), Text(u"a")},
        {"RTEXT \"a\", 1, 0, 0, 1, 1", 0x50020002, Ordinal(0x82), Text(u"a")},
        {"CTEXT \"a\", 1, 0, 0, 1, 1", 0x50020001, Ordinal(0x82), Text(u"a")},
        {"LTEXT \"a\", 1, 0, 0, 1, 1, NOT WS_GROUP", 0x50000000, Ordinal(0x82), Text(u"a")},
        {"PUSHBUTTON \"a\", 1, 0, 0, 1, 1", 0x50010000, Ordinal(0x80), Text(u"a")},
        {"PUSHBUTTON \"a\", 1, 0, 0, 1, 1, NOT WS_VISIBLE | WS_DISABLED", 0x48010000, Ordinal(0x80),
         Text(u"a")},
        {"DEFPUSHBUTTON \"a\", 1, 0, 0, 1, 1", 0x50010001, Ordinal(0x80), Text(u"a")},
        {"CHECKBOX \"a\", 1, 0, 0, 1, 1", 0x50010002, Ordinal(0x80), Text(u"a")},
        {"AUTOCHECKBOX \"a\", 1, 0, 0, 1, 1", 0x50010003, Ordinal(0x80), Text(u"a")},
        {"RADIOBUTTON \"a\", 1, 0, 0, 1, 1", 0x50000004, Ordinal(0x80), Text(u"a")},
        {"AUTORADIOBUTTON \"a\", 1, 0, 0, 1, 1, WS_GROUP", 0x50020009, Ordinal(0x80), Text(u"a")},
        {"GROUPBOX \"a\", 1, 0, 0, 1, 1", 0x50000007, Ordinal(0x80), Text(u"a")},
        {"EDITTEXT 1, 0, 0, 1, 1", 0x50810000, Ordinal(0x81), Text(u"")},
        {"EDITTEXT 1, 0, 0, 1, 1, ES_NUMBER, WS_EX_CLIENTEDGE", 0x50812000, Ordinal(0x81), Text(u""), 0x200},
        {"COMBOBOX 1, 0, 0, 1, 1, CBS_DROPDOWNLIST | WS_VSCROLL", 0x50210003, Ordinal(0x85), Text(u"")},
        {"LISTBOX 1, 0, 0, 1, 1", 0x50800001, Ordinal(0x83), Text(u"")},
        {"SCROLLBAR 1, 0, 0, 1, 1, SBS_VERT", 0x50000001, Ordinal(0x84), Text(u"")},
        {"ICON 5, 1, 0, 0", 0x50000003, Ordinal(0x82), Ordinal(5)},
        {"ICON \"app\", 1, 0, 0, 1, 1, SS_CENTERIMAGE", 0x50000203, Ordinal(0x82), Text(u"APP")},
        {"CONTROL \"a\", 1, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 1, 1", 0x50010003, Ordinal(0x80),
         Text(u"a")},
        {"CONTROL \"a\", 1, button, BS_GROUPBOX, 0, 0, 1, 1", 0x50000007, Ordinal(0x80), Text(u"a")},
        {"CONTROL \"\", 1, \"msctls_updown32\", UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 1, 1", 0x50000006,
         Text(u"msctls_updown32"), Text(u"")},
        {"CONTROL \"\", 1, \"SysTabControl32\", TCS_MULTILINE, 0, 0, 1, 1, WS_EX_STATICEDGE", 0x50000200,
         Text(u"SysTabControl32"), Text(u""), 0x20000},
        {"CONTROL \"x\", 1, \"quilvex:staticspecial\", NOT WS_VISIBLE, 0, 0, 1, 1", 0x40000000,
         Text(u"quilvex:staticspecial"), Text(u"x")},
        {"CONTROL 130, 1, \"Static\", SS_BITMAP, 0, 0, 1, 1", 0x5000000E, Ordinal(0x82), Ordinal(130)},
    };
    for (const Case& c : cases) {
        // OnlyItem itself checks that there is exactly one item and nothing behind it.
        WalkedItem item = OnlyItem(c.control);
        EXPECT_EQ(item.style, c.style) << c.control;
        EXPECT_EQ(item.exStyle, c.exStyle) << c.control;
        EXPECT_EQ(item.windowClass, c.windowClass) << c.control;
        EXPECT_EQ(item.title, c.title) << c.control;
        EXPECT_EQ(item.id, 1) << c.control;
    }
    // IDC_STATIC is -1 and is stored as 0xFFFF. The position may be negative, and 32767 is the
    // largest value a signed 16-bit field can hold.
    WalkedItem item = OnlyItem("LTEXT \"\", IDC_STATIC, -5, 7, 300, 32767");
    EXPECT_EQ(item.id, 0xFFFF);
    EXPECT_EQ(item.x, -5);
    EXPECT_EQ(item.y, 7);
    EXPECT_EQ(item.cx, 300);
    EXPECT_EQ(item.cy, 32767);
}

TEST(RcDialog, NamesTextsAndSymbols)
{
    Files files;
    // The header exists only in this map, under the path the include resolves to from the script's
    // folder.
    files.texts["res/resource.h"] = "#define IDD_SOUND 228\n#define IDR_MENU 128\n#define IDC_NAME 1185\n";
    std::vector<RcResource> resources =
        files.Compile(Utf8(u8"#include \"resource.h\"\n"
                           u8"IDD_SOUND DIALOG DISCARDABLE 0, 0, 50, 20\n"
                           u8"CAPTION \"サウンド\"\n"
                           u8"MENU IDR_MENU\n"
                           u8"FONT 9, \"ＭＳ Ｐゴシック\"\n"
                           u8"BEGIN\n"
                           u8"  LTEXT \"元のﾊﾟｽﾜｰﾄﾞ(\\x1eO)\", IDC_NAME, 0, 0, 10, 10\n"
                           u8"END\n"
                           u8"sound DIALOG 0, 0, 1, 1 MENU main BEGIN END\n"));
    // Stops here when the number is wrong, since the checks below index both resources.
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].id, 228u);
    // A resource has either a number or a name: with a number the name is empty, and with a name
    // the number is 0.
    EXPECT_EQ(resources[0].name, "");
    Walked walked = Walk(resources[0].data);
    EXPECT_EQ(walked.title, Text(u"サウンド"));
    EXPECT_EQ(walked.menu, Ordinal(128));
    EXPECT_EQ(walked.pointSize, 9);
    EXPECT_EQ(walked.face, u"ＭＳ Ｐゴシック");
    ASSERT_EQ(walked.items.size(), 1u);
    EXPECT_EQ(walked.items[0].id, 1185);
    // Half-width kana are not widened, and the 0x1E mark stays in front of its letter as a single
    // unit.
    EXPECT_EQ(walked.items[0].title, Text(u"元のﾊﾟｽﾜｰﾄﾞ(\x1eO)"));
    // A name that is no symbol is a string name, upper case as Win32 stores it.
    EXPECT_EQ(resources[1].name, "SOUND");
    EXPECT_EQ(resources[1].id, 0u);
    // The dialog's menu name follows the same rule as its own name: no symbol, so text in upper
    // case.
    EXPECT_EQ(Walk(resources[1].data).menu, Text(u"MAIN"));
}

TEST(RcDialog, FaultsNameTheLine)
{
    struct Case {
        const char* script;
        const char* fault;
    } cases[] = {
        {"\n\n100 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n",
         "res/test.rc:3: DIALOGEX is not supported: dialogs are standard templates (DIALOG)"},
        {"1 DIALOG 0, 0\n 10, 10\nBEGIN\nEND\n", "res/test.rc:2: ',' expected after y, found '10'"},
        {"1 DIALOG 0, 0, 9, 9\nLANGUAGE 17, 1\nBEGIN\nEND\n",
         "res/test.rc:2: unknown DIALOG statement 'LANGUAGE'"},
        {"1 DIALOG 0, 0, 9, 9\nCAPTION 5\nBEGIN\nEND\n", "res/test.rc:2: caption text expected, found '5'"},
        {"1 DIALOG 0, 0, 9, 9\nFONT 9 \"MS\"\nBEGIN\nEND\n",
         "res/test.rc:2: ',' expected after the point size, found a string"},
        {"1 DIALOG 0, 0, 9, 9\nSTYLE WS_NOSUCH\nBEGIN\nEND\n", "res/test.rc:2: unknown symbol WS_NOSUCH"},
        {"1 DIALOG 0, 0, 9, 9\n", "res/test.rc:2: BEGIN expected after DIALOG, found end of file"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  BUTTON \"a\", 1, 0, 0, 1, 1\nEND\n",
         "res/test.rc:3: control statement expected, found 'BUTTON'"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1\nEND\n",
         "res/test.rc:4: ',' expected after width, found 'END'"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\" 1, 0, 0, 1, 1\nEND\n",
         "res/test.rc:3: ',' expected after the text of LTEXT, found '1'"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 40000, 0, 1, 1\nEND\n",
         "res/test.rc:3: x 40000 out of range"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  EDITTEXT 70000, 0, 0, 1, 1\nEND\n",
         "res/test.rc:3: control id 70000 does not fit 16 bits"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  CONTROL \"a\", 1, 5, 0, 0, 0, 1, 1\nEND\n",
         "res/test.rc:3: window class expected, found '5'"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  CONTROL \"a\", 1, \"Edit\", 0, 0, 0, 1\nEND\n",
         "res/test.rc:4: ',' expected after width, found 'END'"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"\\xff\", 1, 0, 0, 1, 1\nEND\n",
         "res/test.rc:3: text is not valid UTF-8"},
        {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n", "res/test.rc:4: END missing"},
        {"1 DIALOG 0,0,1,1 BEGIN END\n\n1 DIALOG 0,0,1,1 BEGIN END\n",
         "res/test.rc:3: resource 1 of this type already defined at res/test.rc:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultOf(c.script), c.fault) << c.script;
}

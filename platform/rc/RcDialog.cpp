/*
 * Parses one DIALOG statement and encodes it as a dialog template. DialogReader works in two
 * stages: Read collects the rectangle, the options before BEGIN and the controls into its fields,
 * then Encode writes them out in the fixed order of the template. The stages are separate because
 * the header comes first in the output yet depends on what is read later, such as the number of
 * controls and whether a FONT was given. Classes, titles and menus travel as RcNameOrOrdinal and
 * are written by AppendField. Syntax faults are reported through RcReader::Fail at the token
 * concerned.
 */
#include "platform/rc/RcDialog.h"
#include "platform/rc/RcText.h"
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_SETFONT = 0x0040;

// The predefined window classes by their atoms.
constexpr std::uint16_t kButton = 0x0080;
constexpr std::uint16_t kEdit = 0x0081;
constexpr std::uint16_t kStatic = 0x0082;
constexpr std::uint16_t kListBox = 0x0083;
constexpr std::uint16_t kScrollBar = 0x0084;
constexpr std::uint16_t kComboBox = 0x0085;

constexpr std::uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr std::uint32_t kChildVisible = WS_CHILD | WS_VISIBLE;

// One control as read. A size or extended style not given in the script stays 0, and a title never
// set is written as an empty string.
struct Item {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    RcNameOrOrdinal windowClass;
    RcNameOrOrdinal title;
};

// The shorthand controls with the class and the styles that the Win32 resource compiler gives
// them; radio buttons and group boxes get no tab stop, texts start a group.
struct ControlKind {
    const char* keyword;
    std::uint16_t atom;
    std::uint32_t style;
    // Whether a text comes before the id. Where this is false the first argument is the id and the
    // title stays empty.
    bool hasText;
};
const ControlKind kControlKinds[] = {
    {"LTEXT", kStatic, 0x0000 | WS_GROUP, true},
    {"RTEXT", kStatic, 0x0002 | WS_GROUP, true},
    {"CTEXT", kStatic, 0x0001 | WS_GROUP, true},
    {"PUSHBUTTON", kButton, 0x0000 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kButton, 0x0001 | WS_TABSTOP, true},
    {"CHECKBOX", kButton, 0x0002 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kButton, 0x0003 | WS_TABSTOP, true},
    {"RADIOBUTTON", kButton, 0x0004, true},
    {"AUTORADIOBUTTON", kButton, 0x0009, true},
    {"GROUPBOX", kButton, 0x0007, true},
    {"EDITTEXT", kEdit, 0x0000 | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", kComboBox, 0x0001 | WS_TABSTOP, false},
    {"LISTBOX", kListBox, 0x0001 | WS_BORDER, false},
    {"SCROLLBAR", kScrollBar, 0x0000, false},
};

struct ClassName {
    const char* name;
    std::uint16_t atom;
};
const ClassName kClassNames[] = {{"BUTTON", kButton},   {"EDIT", kEdit},           {"STATIC", kStatic},
                                 {"LISTBOX", kListBox}, {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};

RcNameOrOrdinal Ordinal(std::uint16_t value)
{
    RcNameOrOrdinal field;
    field.isOrdinal = true;
    field.ordinal = value;
    return field;
}

RcNameOrOrdinal Text(std::string utf8)
{
    RcNameOrOrdinal field;
    field.text = std::move(utf8);
    return field;
}

// The predefined classes are stored by atom whichever way the script spells them.
RcNameOrOrdinal ClassField(const std::string& name)
{
    // The comparison ignores case: "Button" becomes BUTTON and is stored as atom 0x0080. An
    // unlisted name keeps its spelling.
    std::string upper = RcAsciiUpper(name);
    for (const ClassName& known : kClassNames)
        if (upper == known.name)
            return Ordinal(known.atom);
    return Text(name);
}

void AppendField(std::vector<std::uint8_t>& data, const RcNameOrOrdinal& field)
{
    // 0xFFFF marks an ordinal, so atom 0x0080 becomes the WORDs 0xFFFF, 0x0080; a text such as
    // "OK" becomes 0x004F, 0x004B and a terminating 0x0000.
    if (field.isOrdinal) {
        RcAppendWord(data, 0xFFFF);
        RcAppendWord(data, field.ordinal);
    } else {
        // Texts were checked when read.
        RcAppendUtf16z(data, RcUtf8ToUtf16(field.text).value_or(u""));
    }
}

// Holds one statement while it is read. Read is good for one call per object, since the fields
// keep what they have gathered; the reader is borrowed and must outlive the object.
class DialogReader {
public:
    explicit DialogReader(RcReader& reader) : reader_(reader) {}

    std::vector<std::uint8_t> Read()
    {
        reader_.SkipLoadOptions();
        x_ = reader_.Coordinate("x");
        reader_.ExpectComma("x");
        y_ = reader_.Coordinate("y");
        reader_.ExpectComma("y");
        cx_ = reader_.Coordinate("width");
        reader_.ExpectComma("width");
        cy_ = reader_.Coordinate("height");
        // Options may come in any order and be repeated, the last of a kind winning. At the end of
        // the file Option fails, so the loop cannot run on without a BEGIN.
        while (!reader_.PeekKeyword("BEGIN") && !RcReader::IsPunct(reader_.Peek(), "{"))
            Option();
        reader_.ExpectBegin("DIALOG");
        while (!reader_.AtBlockEnd()) {
            RcToken at = reader_.Peek();
            Control();
            // The template counts its controls in a WORD: 65535 still fit, while one more would be
            // written as 0.
            if (items_.size() > 0xFFFF)
                RcReader::Fail(at, "too many controls");
        }
        return Encode();
    }

private:
    void Option()
    {
        RcToken option = reader_.Next();
        if (RcReader::IsKeyword(option, "STYLE")) {
            style_ = reader_.Style(0);
        } else if (RcReader::IsKeyword(option, "EXSTYLE")) {
            exStyle_ = reader_.Style(0);
        } else if (RcReader::IsKeyword(option, "CAPTION")) {
            RcToken text = reader_.ExpectString("caption text");
            // The converted text is not used here. The call makes unconvertible text fail at this
            // token, where the position is known; AppendField would silently write an empty string
            // for it.
            reader_.Utf16(text);
            caption_ = text.text;
            hasCaption_ = true;
        } else if (RcReader::IsKeyword(option, "FONT")) {
            pointSize_ = reader_.Word("point size");
            reader_.ExpectComma("the point size");
            RcToken face = reader_.ExpectString("face name");
            reader_.Utf16(face);
            face_ = face.text;
            hasFont_ = true;
        } else if (RcReader::IsKeyword(option, "MENU")) {
            menu_ = reader_.Name("menu name");
        } else if (RcReader::IsKeyword(option, "CLASS")) {
            RcToken token = reader_.Peek();
            if (token.kind == RcTokenKind::String) {
                reader_.Next();
                reader_.Utf16(token);
                class_ = Text(token.text);
            } else {
                class_ = Ordinal(reader_.Word("class"));
            }
        } else if (option.kind == RcTokenKind::End) {
            RcReader::Fail(option, "BEGIN expected after DIALOG, found end of file");
        } else {
            RcReader::Fail(option, "unknown DIALOG statement " + RcReader::Describe(option));
        }
    }

    void Control()
    {
        RcToken keyword = reader_.Next();
        if (RcReader::IsKeyword(keyword, "CONTROL")) {
            GenericControl();
            return;
        }
        if (RcReader::IsKeyword(keyword, "ICON")) {
            IconControl();
            return;
        }
        for (const ControlKind& kind : kControlKinds)
            if (RcReader::IsKeyword(keyword, kind.keyword)) {
                ShorthandControl(kind);
                return;
            }
        RcReader::Fail(keyword, "control statement expected, found " + RcReader::Describe(keyword));
    }

    // A string is the control's text; a number or symbol names a resource (an icon or bitmap).
    RcNameOrOrdinal ControlText()
    {
        RcToken token = reader_.Peek();
        if (token.kind == RcTokenKind::String) {
            reader_.Next();
            reader_.Utf16(token);
            return Text(token.text);
        }
        return Ordinal(reader_.Word("control text"));
    }

    // Consumes no comma after the height, so that each caller can tell by SkipComma whether
    // optional arguments follow.
    void Position(Item& item)
    {
        item.x = reader_.Coordinate("x");
        reader_.ExpectComma("x");
        item.y = reader_.Coordinate("y");
        reader_.ExpectComma("y");
        item.cx = reader_.Coordinate("width");
        reader_.ExpectComma("width");
        item.cy = reader_.Coordinate("height");
    }

    // [, style [, extended style]]
    void OptionalStyles(Item& item)
    {
        // No comma means no style argument, and both styles stay as they are. An extended style
        // can only follow a style.
        if (!reader_.SkipComma())
            return;
        item.style = reader_.Style(item.style);
        if (reader_.SkipComma())
            item.exStyle = reader_.Style(0);
    }

    // keyword [text,] id, x, y, cx, cy [, style [, extended style]]
    void ShorthandControl(const ControlKind& kind)
    {
        Item item;
        item.windowClass = Ordinal(kind.atom);
        if (kind.hasText) {
            item.title = ControlText();
            reader_.ExpectComma("the text of " + std::string(kind.keyword));
        }
        item.id = reader_.Word("control id");
        reader_.ExpectComma("the control id");
        Position(item);
        // An LTEXT without a style argument ends up with 0x40000000 | 0x10000000 | 0x00020000 =
        // 0x50020000. This has to come before OptionalStyles, which passes item.style on to Style.
        item.style = kChildVisible | kind.style;
        OptionalStyles(item);
        items_.push_back(std::move(item));
    }

    // ICON name, id, x, y [, cx, cy [, style [, extended style]]]
    void IconControl()
    {
        constexpr std::uint32_t SS_ICON = 0x0003;
        Item item;
        item.windowClass = Ordinal(kStatic);
        item.title = reader_.Name("icon name");
        reader_.ExpectComma("the icon name");
        item.id = reader_.Word("control id");
        reader_.ExpectComma("the control id");
        item.x = reader_.Coordinate("x");
        reader_.ExpectComma("x");
        item.y = reader_.Coordinate("y");
        item.style = kChildVisible | SS_ICON;
        // One comma after y commits the script to both width and height, and styles can follow
        // only after these. Without it the size is stored as 0 by 0.
        if (reader_.SkipComma()) {
            item.cx = reader_.Coordinate("width");
            reader_.ExpectComma("width");
            item.cy = reader_.Coordinate("height");
            OptionalStyles(item);
        }
        items_.push_back(std::move(item));
    }

    // CONTROL text, id, class, style, x, y, cx, cy [, extended style]
    void GenericControl()
    {
        Item item;
        item.title = ControlText();
        reader_.ExpectComma("the control text");
        item.id = reader_.Word("control id");
        reader_.ExpectComma("the control id");
        RcToken windowClass = reader_.Next();
        // A quoted class may be any name, with the predefined ones turned into atoms. An unquoted
        // one is accepted only if ClassField knows it, so a misspelt BUTTN fails here instead of
        // being stored as a class name.
        if (windowClass.kind == RcTokenKind::String) {
            reader_.Utf16(windowClass);
            item.windowClass = ClassField(windowClass.text);
        } else if (windowClass.kind == RcTokenKind::Name && ClassField(windowClass.text).isOrdinal) {
            item.windowClass = ClassField(windowClass.text);
        } else {
            RcReader::Fail(windowClass, "window class expected, found " + RcReader::Describe(windowClass));
        }
        reader_.ExpectComma("the window class");
        item.style = reader_.Style(kChildVisible);
        reader_.ExpectComma("the style");
        Position(item);
        if (reader_.SkipComma())
            item.exStyle = reader_.Style(0);
        items_.push_back(std::move(item));
    }

    // Writes the collected fields without changing them. The order of the calls is the layout of
    // the template, which holds no field offsets: code that uses it finds each part only by
    // walking over those before it.
    std::vector<std::uint8_t> Encode() const
    {
        // Without STYLE the base is 0x80880000; a caption makes it 0x80C80000, and a font as well
        // 0x80C80040.
        std::uint32_t style = style_.value_or(kDefaultDialogStyle);
        // The font data follows the title exactly when DS_SETFONT says so.
        style = hasFont_ ? style | DS_SETFONT : style & ~DS_SETFONT;
        // An empty CAPTION also counts, as the flag and not the text is tested.
        if (hasCaption_)
            style |= WS_CAPTION;
        std::vector<std::uint8_t> data;
        RcAppendDword(data, style);
        RcAppendDword(data, exStyle_);
        RcAppendWord(data, std::uint16_t(items_.size()));
        // Negative coordinates keep their two's complement bits: -1 is written as 0xFFFF.
        for (std::int16_t value : {x_, y_, cx_, cy_})
            RcAppendWord(data, std::uint16_t(value));
        AppendOptionalField(data, menu_);
        AppendOptionalField(data, class_);
        AppendField(data, Text(caption_));
        if (hasFont_) {
            RcAppendWord(data, pointSize_);
            AppendField(data, Text(face_));
        }
        for (const Item& item : items_) {
            // Padding goes before each item and none after the last. Example: 18 bytes of fixed
            // header, no menu and no class (2 bytes each) and the caption "A" (4 bytes) make 26
            // without a font, so 2 bytes are added and the first item starts at 28.
            RcAlignDword(data);
            RcAppendDword(data, item.style);
            RcAppendDword(data, item.exStyle);
            for (std::int16_t value : {item.x, item.y, item.cx, item.cy})
                RcAppendWord(data, std::uint16_t(value));
            RcAppendWord(data, item.id);
            AppendField(data, item.windowClass);
            AppendField(data, item.title);
            RcAppendWord(data, 0); // no creation data
        }
        return data;
    }

    // A menu or class that the script does not give is a single 0x0000.
    static void AppendOptionalField(std::vector<std::uint8_t>& data, const RcNameOrOrdinal& field)
    {
        if (!field.isOrdinal && field.text.empty())
            RcAppendWord(data, 0);
        else
            AppendField(data, field);
    }

    RcReader& reader_;
    std::int16_t x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
    // Empty until a STYLE is read, which lets Encode tell STYLE 0 from no STYLE.
    std::optional<std::uint32_t> style_;
    std::uint32_t exStyle_ = 0;
    bool hasCaption_ = false;
    std::string caption_;
    // Decides both the DS_SETFONT bit and the presence of size and face, keeping the two in step
    // whatever STYLE says.
    bool hasFont_ = false;
    std::uint16_t pointSize_ = 0;
    std::string face_;
    RcNameOrOrdinal menu_;
    RcNameOrOrdinal class_;
    std::vector<Item> items_;
};

} // namespace

std::vector<std::uint8_t> RcReadDialog(RcReader& reader)
{
    return DialogReader(reader).Read();
}

/*
 * Compiles a menu in two passes: MenuReader first reads the statement into a tree of MenuItem,
 * then Append writes the tree depth first as template bytes. The tree is needed because MF_END
 * belongs in the flags of a level's last item, and those flags precede the item's text and
 * children. Items and Item call each other for nested popups, and each level must hold at least
 * one item.
 */
#include "platform/rc/RcMenu.h"
#include "platform/rc/RcText.h"
#include <string>

namespace {

constexpr std::uint16_t MF_POPUP = 0x0010;
constexpr std::uint16_t MF_END = 0x0080;

struct MenuOption {
    const char* keyword;
    std::uint16_t flag;
};
const MenuOption kOptions[] = {
    {"GRAYED", 0x0001},    {"INACTIVE", 0x0002},     {"CHECKED", 0x0008},
    {"MENUBREAK", 0x0040}, {"MENUBARBREAK", 0x0020}, {"HELP", 0x4000},
};

struct MenuItem {
    std::uint16_t flags = 0;
    std::uint16_t id = 0;
    std::u16string text;
    std::vector<MenuItem> children; // a popup's items
};

class MenuReader {
public:
    explicit MenuReader(RcReader& reader) : reader_(reader) {}

    std::vector<std::uint8_t> Read()
    {
        reader_.SkipLoadOptions();
        // Copied before BEGIN is consumed, so that an empty menu can still be reported at the
        // place where it starts.
        RcToken begin = reader_.Peek();
        reader_.ExpectBegin("MENU");
        std::vector<MenuItem> items = Items(begin, "MENU");
        std::vector<std::uint8_t> data;
        RcAppendWord(data, 0); // wVersion
        RcAppendWord(data, 0); // cbHeaderSize
        Append(data, items);
        return data;
    }

private:
    // The items up to the END of a level; a level without items is refused, since a template
    // cannot mark its end.
    std::vector<MenuItem> Items(const RcToken& owner, const std::string& ownerName)
    {
        std::vector<MenuItem> items;
        while (!reader_.AtBlockEnd())
            items.push_back(Item());
        if (items.empty())
            RcReader::Fail(owner, ownerName + " without items");
        return items;
    }

    MenuItem Item()
    {
        RcToken keyword = reader_.Next();
        MenuItem item;
        if (RcReader::IsKeyword(keyword, "MENUITEM")) {
            // A separator is the default item: no flags, id 0 and empty text.
            if (reader_.PeekKeyword("SEPARATOR")) {
                reader_.Next();
                return item;
            }
            item.text = reader_.Utf16(reader_.ExpectString("menu item text"));
            reader_.ExpectComma("the menu item text");
            item.id = reader_.Word("command id");
            item.flags = Options();
            return item;
        }
        if (RcReader::IsKeyword(keyword, "POPUP")) {
            item.text = reader_.Utf16(reader_.ExpectString("popup text"));
            // Options stops in front of the first token that is no option, which leaves BEGIN for
            // the next call. A popup has no id to read.
            item.flags = MF_POPUP | Options();
            reader_.ExpectBegin("POPUP");
            item.children = Items(keyword, "POPUP");
            return item;
        }
        RcReader::Fail(keyword, "MENUITEM or POPUP expected, found " + RcReader::Describe(keyword));
    }

    // Options follow the item, each after a comma or a blank.
    std::uint16_t Options()
    {
        // Flags add up: ", GRAYED, CHECKED" gives 0x0001 | 0x0008 = 0x0009. Without a comma an
        // unknown token ends the list and stays unread; after a comma it is an error.
        std::uint16_t flags = 0;
        for (;;) {
            bool comma = reader_.SkipComma();
            const RcToken& token = reader_.Peek();
            const MenuOption* option = nullptr;
            for (const MenuOption& known : kOptions)
                if (RcReader::IsKeyword(token, known.keyword))
                    option = &known;
            if (!option) {
                if (comma)
                    RcReader::Fail(token, "menu option expected, found " + RcReader::Describe(token));
                return flags;
            }
            reader_.Next();
            flags |= option->flag;
        }
    }

    static void Append(std::vector<std::uint8_t>& data, const std::vector<MenuItem>& items)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            // MF_END goes into a copy of the flags, worked out per level: a popup that comes last
            // has 0x0010 | 0x0080 = 0x0090, and the last of its children gets an MF_END of its
            // own.
            std::uint16_t flags = item.flags | (i + 1 == items.size() ? MF_END : 0);
            RcAppendWord(data, flags);
            // A reader of the template tells from MF_POPUP whether an id follows, so a popup must
            // not write one.
            if (!(item.flags & MF_POPUP))
                RcAppendWord(data, item.id);
            RcAppendUtf16z(data, item.text);
            if (item.flags & MF_POPUP)
                Append(data, item.children);
        }
    }

    RcReader& reader_;
};

} // namespace

std::vector<std::uint8_t> RcReadMenu(RcReader& reader)
{
    return MenuReader(reader).Read();
}

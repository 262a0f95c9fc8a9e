/*
 * Turns the entries of one ACCELERATORS block into the bytes of an accelerator table.
 * RcReadAccelerators takes the reader from the load options to END and has ReadEntry parse each
 * entry; a quoted key is resolved by KeyOfString only after the options, since whether VIRTKEY was
 * given decides how the character is read. The entries are held in a list before anything is
 * written, because the last one has to carry a mark. A fault ends the read through RcReader::Fail,
 * so no partial table is returned.
 */
#include "platform/rc/RcAccelerators.h"
#include "platform/rc/RcText.h"
#include <string>

namespace {

constexpr std::uint16_t FVIRTKEY = 0x01;
constexpr std::uint16_t FNOINVERT = 0x02;
constexpr std::uint16_t FSHIFT = 0x04;
constexpr std::uint16_t FCONTROL = 0x08;
constexpr std::uint16_t FALT = 0x10;
constexpr std::uint16_t kLastEntry = 0x80;

struct Entry {
    std::uint16_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t id = 0;
};

// "^C" is the control character of the letter; "a" the character itself. A virtual key names
// the key, so a letter stands for its upper-case code.
std::uint16_t KeyOfString(const RcToken& event, bool virtualKey)
{
    const std::string& text = event.text;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (text.size() == 2 && text[0] == '^') {
        if (!isLetter(text[1]))
            RcReader::Fail(event, "'^' must be followed by a letter");
        if (virtualKey)
            RcReader::Fail(event, "a control character cannot be a VIRTKEY");
        // Letters count from 1 in either case: "^C" and "^c" both give 'C' - 'A' + 1 = 3.
        return std::uint16_t(RcAsciiUpper(text.substr(1))[0] - 'A' + 1);
    }
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80)
        RcReader::Fail(event, "an accelerator key is one ASCII character or \"^\" and a letter");
    char key = text[0];
    if (!virtualKey)
        return std::uint16_t(static_cast<unsigned char>(key));
    bool isDigit = key >= '0' && key <= '9';
    if (!isLetter(key) && !isDigit)
        RcReader::Fail(event, "a VIRTKEY given as a character must be a letter or a digit");
    // The ASCII code of an upper-case letter or a digit is also its virtual-key code, so "a" gives
    // 0x41 and "7" gives 0x37.
    return std::uint16_t(RcAsciiUpper(std::string(1, key))[0]);
}

struct TypeOption {
    const char* keyword;
    std::uint16_t flag;
};
const TypeOption kOptions[] = {
    {"VIRTKEY", FVIRTKEY}, {"ASCII", 0},          {"NOINVERT", FNOINVERT},
    {"SHIFT", FSHIFT},     {"CONTROL", FCONTROL}, {"ALT", FALT},
};

// event, id [, type] [, options]
Entry ReadEntry(RcReader& reader)
{
    // The token is only peeked at, so that Word can still consume a numeric key; the copy also
    // gives later faults the position of the entry.
    RcToken event = reader.Peek();
    bool isString = event.kind == RcTokenKind::String;
    std::uint16_t numericKey = 0;
    if (isString)
        reader.Next();
    else
        numericKey = reader.Word("key");
    reader.ExpectComma("the key");
    Entry entry;
    entry.id = reader.Word("command id");
    // ASCII adds no flag bit, so it needs a variable of its own for the clash with VIRTKEY to be
    // noticed.
    bool ascii = false;
    while (reader.SkipComma()) {
        RcToken token = reader.Next();
        const TypeOption* option = nullptr;
        for (const TypeOption& known : kOptions)
            if (RcReader::IsKeyword(token, known.keyword))
                option = &known;
        if (!option)
            RcReader::Fail(token, "accelerator option expected, found " + RcReader::Describe(token));
        if (RcReader::IsKeyword(token, "ASCII"))
            ascii = true;
        entry.flags |= option->flag;
    }
    bool virtualKey = entry.flags & FVIRTKEY;
    if (ascii && virtualKey)
        RcReader::Fail(event, "an accelerator cannot be both ASCII and VIRTKEY");
    // Shift and control states are only seen with virtual keys.
    if (!virtualKey && (entry.flags & (FSHIFT | FCONTROL)))
        RcReader::Fail(event, "SHIFT or CONTROL needs VIRTKEY");
    entry.key = isString ? KeyOfString(event, virtualKey) : numericKey;
    return entry;
}

} // namespace

std::vector<std::uint8_t> RcReadAccelerators(RcReader& reader)
{
    reader.SkipLoadOptions();
    RcToken begin = reader.Peek();
    reader.ExpectBegin("ACCELERATORS");
    std::vector<Entry> entries;
    while (!reader.AtBlockEnd())
        entries.push_back(ReadEntry(reader));
    if (entries.empty())
        RcReader::Fail(begin, "ACCELERATORS without entries");
    std::vector<std::uint8_t> data;
    for (size_t i = 0; i < entries.size(); ++i) {
        // With two entries, the first is written with its flags alone and the second, where i + 1
        // is 2, with 0x80 added.
        RcAppendWord(data, std::uint16_t(entries[i].flags | (i + 1 == entries.size() ? kLastEntry : 0)));
        RcAppendWord(data, entries[i].key);
        RcAppendWord(data, entries[i].id);
        RcAppendWord(data, 0);
    }
    return data;
}

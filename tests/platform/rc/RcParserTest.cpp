// The resource compiler's reading of scripts and its Win32 string-table layout. Scripts are
// written here as UTF-8 (u8"") because that is what res/*.rc hold.
#include "platform/rc/RcParser.h"
#include "platform/rc/RcError.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// A char8_t pointer does not convert to const char* by itself, hence the cast. The string ends at
// the first zero byte, so a script passed through here cannot contain one.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Scripts and headers in memory, by path.
struct Files {
    // Keys are compared exactly, so they must be spelled as the compiler builds them: "resource.h"
    // included from res/test.rc is looked up as "res/resource.h".
    std::map<std::string, std::string> texts;

    // The reader keeps a pointer to this object and looks texts up when called. The object must
    // therefore outlive the reader, and texts added before the call are seen.
    RcFileReader Reader() const
    {
        return [this](const std::string& path) -> std::optional<std::string> {
            auto found = texts.find(path);
            // An empty optional means that the file does not exist, which differs from a file with
            // empty text.
            if (found == texts.end())
                return std::nullopt;
            return found->second;
        };
    }
};

std::vector<RcResource> Compile(const std::string& script)
{
    Files files;
    files.texts["res/test.rc"] = script;
    return CompileResourceScript("res/test.rc", files.Reader());
}

// The UTF-16 text of entry index of a string block.
std::u16string BlockString(const RcResource& block, unsigned index)
{
    // A block has no table of offsets, so reaching an entry means stepping over those before it.
    // The loop has no end condition of its own: an index past the last entry makes at() throw,
    // which fails the test instead of reading outside the data.
    size_t p = 0;
    for (unsigned i = 0;; ++i) {
        // The count is in UTF-16 units, not characters or bytes, so a surrogate pair counts as two
        // and skipping an entry takes 2 * length bytes.
        size_t length = block.data.at(p) | (block.data.at(p + 1) << 8);
        p += 2;
        if (i == index) {
            std::u16string text;
            for (size_t k = 0; k < length; ++k)
                text += char16_t(block.data.at(p + 2 * k) | (block.data.at(p + 2 * k + 1) << 8));
            return text;
        }
        p += 2 * length;
    }
}

// The upper bits of an id choose the block, numbered from 1, and the low four bits the entry. Id
// 17 is in block (17 >> 4) + 1 = 2 at entry 1.
std::u16string StringOf(const std::string& script, unsigned id)
{
    std::vector<RcResource> resources = Compile(script);
    for (const RcResource& resource : resources)
        if (resource.type == kRcTypeString && resource.id == (id >> 4) + 1)
            return BlockString(resource, id & 15);
    // Without this recorded failure, a missing block would look like an empty string and could
    // satisfy a case expecting one.
    ADD_FAILURE() << "no block for " << id;
    return u"";
}

} // namespace

TEST(RcParser, StringBlocksHoldSixteenCountedUtf16Strings)
{
    // The ids are out of order and leave gaps on purpose. Entries must be placed by id, and blocks
    // 3 and 4, which have no strings, must not be written.
    std::vector<RcResource> resources = Compile(Utf8(u8"STRINGTABLE\nBEGIN\n"
                                                     u8"  17 \"A\"\n"
                                                     u8"  31 \"あ\"\n"
                                                     u8"  16 \"\"\n"
                                                     u8"  64 \"xy\"\n"
                                                     u8"END\n"));
    ASSERT_EQ(resources.size(), 2u);
    // Block 2 holds ids 16-31: 16 is empty, 17 "A", 18-30 absent, 31 U+3042.
    std::vector<std::uint8_t> block2 = {0x00, 0x00, 0x01, 0x00, 0x41, 0x00};
    // An absent id takes a zero count just as an empty string does, so the two cannot be told
    // apart in the data. The thirteen absent ids here still need their places to keep 31 at entry
    // 15.
    for (int i = 18; i <= 30; ++i)
        block2.insert(block2.end(), {0x00, 0x00});
    block2.insert(block2.end(), {0x01, 0x00, 0x42, 0x30});
    EXPECT_EQ(resources[0].type, kRcTypeString);
    EXPECT_EQ(resources[0].id, 2u);
    EXPECT_EQ(resources[0].data, block2);
    // Block 5 holds ids 64-79, the first one set.
    std::vector<std::uint8_t> block5 = {0x02, 0x00, 0x78, 0x00, 0x79, 0x00};
    for (int i = 65; i <= 79; ++i)
        block5.insert(block5.end(), {0x00, 0x00});
    EXPECT_EQ(resources[1].id, 5u);
    EXPECT_EQ(resources[1].data, block5);
}

TEST(RcParser, StringEscapesAndCharacters)
{
    // Raw literals hand the backslashes to the script reader untouched. The last case lies outside
    // the 16-bit range: U+2000B less 0x10000 is 0x1000B, whose upper bits give 0xD840 and whose
    // low ten bits give 0xDC0B.
    struct Case {
        const char8_t* literal;
        std::u16string text;
    } cases[] = {
        {u8R"("say ""hi""")", u"say \"hi\""},
        {u8R"("say \"hi\"")", u"say \"hi\""},
        {u8R"("a\r\nb\tc")", u"a\r\nb\tc"},
        {u8R"("C:\\DATA")", u"C:\\DATA"},
        {u8R"("\x41\x1eD")", u"A\x1e"
                             u"D"},      // at most two hex digits
        {u8R"("\036O\101")", u"\x1eOA"}, // at most three octal digits
        {u8R"("\xE3\x81\x82")", u"あ"},  // escaped bytes are read as UTF-8 too
        {u8R"("ｱｸｾｽ")", u"ｱｸｾｽ"},
        {u8R"("◇◆×？表示")", u"◇◆×？表示"},
        {u8R"("𠀋")", u"\xD840\xDC0B"},
    };
    for (const Case& c : cases) {
        std::string script = "STRINGTABLE BEGIN 1 " + Utf8(c.literal) + " END";
        EXPECT_EQ(StringOf(script, 1), c.text) << Utf8(c.literal);
    }
}

TEST(RcParser, SymbolsFromIncludedHeader)
{
    // Symbols may refer to earlier ones and hold expressions: IDS_NEXT is (0x100 + 2) | 1 = 0x103.
    // The L suffix and both comment styles must not disturb a value.
    Files files;
    files.texts["res/resource.h"] = "// ids\n"
                                    "#define IDS_BASE 0x100 /* 256 */\n"
                                    "#define IDS_FIRST IDS_BASE\n"
                                    "#define IDS_NEXT (IDS_BASE + 2) | 1\n"
                                    "int declarations; are skipped in headers\n"
                                    "#define IDS_LAST 10186L\n";
    // The first table uses lower-case keywords, memory options and braces, and has a comma after
    // one id but not the other. The second table shows that an id may be an expression, which ends
    // where the string begins.
    files.texts["res/test.rc"] = "#include \"resource.h\"\n"
                                 "#pragma code_page(65001)\n"
                                 "stringtable discardable preload\n"
                                 "{\n"
                                 "    IDS_FIRST, \"first\"\n"
                                 "    IDS_NEXT \"next\"\n"
                                 "}\n"
                                 "STRINGTABLE\n"
                                 "BEGIN\n"
                                 "    IDS_LAST - 1 \"before last\" // a comment\n"
                                 "    IDS_LAST \"last\"\n"
                                 "END\n";
    std::vector<RcResource> resources = CompileResourceScript("res/test.rc", files.Reader());
    ASSERT_EQ(resources.size(), 2u);
    // 256 and 259 share block 17 at entries 0 and 3. 10185 and 10186 share block 637 at entries 9
    // and 10.
    EXPECT_EQ(resources[0].id, (256u >> 4) + 1);
    EXPECT_EQ(BlockString(resources[0], 0), u"first");
    EXPECT_EQ(BlockString(resources[0], 3), u"next");
    EXPECT_EQ(resources[1].id, (10186u >> 4) + 1);
    EXPECT_EQ(BlockString(resources[1], 10185 & 15), u"before last");
    EXPECT_EQ(BlockString(resources[1], 10186 & 15), u"last");
}

TEST(RcParser, FaultsNameTheFileAndLine)
{
    // A fault is placed where the offending token stands, so an id without a string is reported on
    // the following line, at END. A bad #define is reported at its own line in the header, not
    // where the script uses the symbol. Names are compared after upper-casing, which makes main
    // and "Main" duplicates.
    struct Case {
        std::string script;
        std::string header;
        std::string where;
        std::string message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n  IDS_NOPE \"x\"\nEND\n", "", "res/test.rc:3", "unknown symbol IDS_NOPE"},
        {"STRINGTABLE\nBEGIN\n  1\nEND\n", "", "res/test.rc:4", "string expected after the id, found 'END'"},
        {"STRINGTABLE\nBEGIN\n  1 \"x\"\n", "", "res/test.rc:4", "END missing"},
        {"STRINGTABLE\n  1 \"x\"\nEND\n", "", "res/test.rc:2", "BEGIN expected after STRINGTABLE, found '1'"},
        {"STRINGTABLE BEGIN\n 1 \"open\nEND\n", "", "res/test.rc:2", "string not closed"},
        {"STRINGTABLE BEGIN\n 1 \"\\q\"\nEND\n", "", "res/test.rc:2", "unknown escape \\q"},
        {"STRINGTABLE BEGIN\n 1 \"\\xff\"\nEND\n", "", "res/test.rc:2", "string 1 is not valid UTF-8"},
        {"STRINGTABLE BEGIN 1 \"a\" END\nSTRINGTABLE BEGIN\n 1 \"b\"\nEND\n", "", "res/test.rc:3",
         "string id 1 defined twice"},
        {"STRINGTABLE BEGIN\n 70000 \"x\"\nEND\n", "", "res/test.rc:2", "string id 70000 out of range"},
        {"\n100 VERSIONINFO\n", "", "res/test.rc:2", "unsupported resource type VERSIONINFO"},
        {"\n100\n", "", "res/test.rc:3", "resource type expected after '100', found end of file"},
        {"100 MENU BEGIN MENUITEM \"a\", 1 END\nmain MENU BEGIN MENUITEM \"a\", 1 END\n\"Main\" MENU BEGIN "
         "MENUITEM \"a\", 1 END\n",
         "", "res/test.rc:3", "resource MAIN of this type already defined at res/test.rc:2"},
        {"70000 MENU BEGIN MENUITEM \"a\", 1 END\n", "", "res/test.rc:1", "resource name 70000 out of range"},
        {"0 MENU BEGIN MENUITEM \"a\", 1 END\n", "", "res/test.rc:1", "resource name 0 is not allowed"},
        {"\"\" MENU BEGIN MENUITEM \"a\", 1 END\n", "", "res/test.rc:1", "resource name is empty"},
        {"STRINGTABLE BEGIN 1 \"x\" END\n;\n", "", "res/test.rc:2", "unexpected character ';'"},
        {"#include \"missing.h\"\n", "", "res/test.rc:1", "cannot open include file \"missing.h\""},
        {"#if 1\n", "", "res/test.rc:1", "unsupported directive #if"},
        {"#include \"resource.h\"\nSTRINGTABLE BEGIN IDS_A \"x\" END\n", "\n#define IDS_A 1 +\n",
         "res/resource.h:2", "number expected at end of input"},
        {"#include \"resource.h\"\nSTRINGTABLE BEGIN IDS_A \"x\" END\n", "#define IDS_A IDS_A\n",
         "res/resource.h:1", "symbol IDS_A refers to itself"},
    };
    for (const Case& c : cases) {
        Files files;
        files.texts["res/test.rc"] = c.script;
        // An empty header text means that the case has no header, so the file is not registered at
        // all.
        if (!c.header.empty())
            files.texts["res/resource.h"] = c.header;
        try {
            CompileResourceScript("res/test.rc", files.Reader());
            // A script that compiles would otherwise run none of the checks below and pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const RcError& error) {
            EXPECT_EQ(error.File() + ":" + std::to_string(error.Line()), c.where) << c.script;
            EXPECT_EQ(error.Message(), c.message) << c.script;
            // what() must be exactly the location and the message joined, since that is the text a
            // user of the exception gets when not asking for the parts.
            EXPECT_EQ(std::string(error.what()), c.where + ": " + c.message);
        }
    }
}

TEST(RcParser, ResourceNamesOrdinalsAndBuiltInConstants)
{
    Files files;
    // The header gives IDOK a value unlike the built-in one, so that the result shows which of the
    // two was used.
    files.texts["res/resource.h"] = "#define IDR_MAIN 128\n#define IDOK 77\n";
    files.texts["res/test.rc"] = Utf8(u8"#include \"resource.h\"\n"
                                      u8"IDR_MAIN MENU BEGIN MENUITEM \"a\", IDOK END\n"
                                      u8"popup MENU BEGIN MENUITEM \"a\", IDCANCEL END\n"
                                      u8"\"Ｑ窓x\" MENU BEGIN MENUITEM \"a\", VK_F12 END\n"
                                      u8"129 MENU BEGIN MENUITEM \"a\", IDC_STATIC END\n");
    std::vector<RcResource> resources = CompileResourceScript("res/test.rc", files.Reader());
    ASSERT_EQ(resources.size(), 4u);
    // The command id follows the 4-byte menu header and the item's 2-byte flags, so it is at
    // offset 6. This holds because each menu here has a single plain item and no popup before it.
    auto commandOf = [](const RcResource& menu) { return menu.data.at(6) | (menu.data.at(7) << 8); };
    EXPECT_EQ(resources[0].id, 128u); // a symbol is an ordinal
    EXPECT_EQ(resources[0].name, "");
    EXPECT_EQ(commandOf(resources[0]), 77); // the header's #define wins over the built-in IDOK
    EXPECT_EQ(resources[1].id, 129u);
    // IDC_STATIC is -1, which becomes 0xFFFF in the unsigned WORD of an item.
    EXPECT_EQ(commandOf(resources[1]), 0xFFFF);
    // Names follow ordinals, upper case (ASCII letters only) and in code page 932.
    EXPECT_EQ(resources[2].name, "POPUP");
    // A named resource has id 0 and an ordinal one has an empty name, so 0 cannot serve as an
    // ordinal.
    EXPECT_EQ(resources[2].id, 0u);
    EXPECT_EQ(commandOf(resources[2]), 2);
    // The second byte of the full-width Ｑ is 0x70, the same as an ASCII 'p'. Upper-casing the
    // converted bytes one by one would turn it into 0x50 and change the character, while the plain
    // x must still become X.
    EXPECT_EQ(resources[3].name, "\x82\x70\x91\x8BX");
    EXPECT_EQ(commandOf(resources[3]), 0x7B);
}

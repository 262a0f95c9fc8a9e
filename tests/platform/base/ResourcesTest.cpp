// The program's string table as linked in, and the string-table reader over blocks built here.
#include "platform/base/Resources.h"
#include "res/resource.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Texts as the program shows them: these literals are code page 932, as LoadStringResource
// must give them.
TEST(Resources, ProgramTextsLoadAsCp932)
{
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_10003, "\nLOG\nLOG ﾄﾞｷｭﾒﾝﾄ\nLOG ﾌｧｲﾙ (*.log)\n.log\nLOG FileType\nLOG ﾌｧｲﾙ ﾀｲﾌﾟ"},
        {IDS_10007, "ﾀﾞｳﾝﾛｰﾄﾞ中..."},
        {IDS_10016, "000'00\""},
        {IDS_10019, "ｱｰﾃｨｸﾙ取り込み中"},
        {IDS_10020, "お知らせ･掲示板"},
        {IDS_10031,
         "巡回を高速化するため、TAVIX のオプションを変更します。よろしいですか？\n（詳細については "
         "<F1>を押してヘルプをご覧ください）\n\n注意：よく分からないときは、<いいえ> を選んでください。"},
        {IDS_10037, "999\"99'"},
        {IDS_10115, "設定ファイルが壊れています。以下のファイルを削除した後、Quilvexを再起動してください。"},
        {IDS_10186, "設定ファイルが見つかりません。ひとつ前のバックアップを使いますか？"},
        {IDS_10210, "エラーのためオートパイロットを中断しました。"},
        {IDS_10343, "(複数選択されています)"},
        {IDS_10358, "取り込むIDがひとつもありあません。"},
        {IDS_10379, "Quilvexはすでに起動されています。Quilvexを２つ同時動作させることはできません。\r\nQuilve"
                    "xが起動していないのにこれが出る場合は、\r\n・Quilvex終了直後の場合は少し待ってやり直して"
                    "ください\r\n・Quilvex異常終了後の場合は、Windowsを再起動してください。"},
        {IDS_10385, "ファイルを削除できません。\r\n常駐ソフト等が動作しているときは終了してから再試行を選んで"
                    "ください。\r\n\r\n"},
        {IDS_10424,
         "モデムを変更します。今まで設定していたモデムのプロパティは失われます（初期値に戻ります）。よろしい"
         "ですか？\r\n\r\n変更した後でモデムの横にある[プロパティ]ボタンを押して設定し直してください。"},
        {IDS_10455, "全角や日本語の名前のファイルを添付するのはMIMEの仕様外のため、メールを正しく送受信できな"
                    "くなる危険があります。ファイル名を半角英数字の名前に変更してから添付することをお勧めしま"
                    "す。\r\n\r\nこのままの名前で添付しますか？"},
        {IDS_61703, "ヘルプの起動に失敗しました。"},
    };
    for (const Case& c : cases) {
        const char* text = LoadStringResource(c.id);
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

// Every string id of resource.h has its text in the script, under its own number.
TEST(Resources, EveryHeaderStringIdHasAText)
{
    // Reads the header as text, since macros cannot be enumerated from code; an id added there is
    // covered without touching this test.
    std::ifstream header(QVX_RESOURCE_HEADER);
    ASSERT_TRUE(header);
    int count = 0;
    for (std::string line; std::getline(header, line);) {
        std::istringstream words(line);
        std::string define, name;
        UINT value = 0;
        // Skips whatever is not a #define of an IDS_ name with a number after it; rfind with
        // position 0 tests for the prefix alone.
        if (!(words >> define >> name >> value) || define != "#define" || name.rfind("IDS_", 0) != 0)
            continue;
        ++count;
        // The digits in the name must be the value itself: IDS_10003 has to be defined as 10003.
        EXPECT_EQ(name, "IDS_" + std::to_string(value));
        const char* text = LoadStringResource(value);
        EXPECT_TRUE(text && *text) << name;
    }
    // Keeps the test from passing on an empty run, should the header's layout change so that no
    // line matches.
    EXPECT_GT(count, 300);
}

// Blocks of our own, far above the program's ids: block 4096 holds ids 65520-65535.
const BYTE kBlock4096[] = {
    0x02, 0x00, 0x41, 0x00, 0x42, 0x00,             // 65520 "AB"
    0x00, 0x00,                                     // 65521 empty: no string
    0x03, 0x00, 0x42, 0x30, 0x44, 0x30, 0x5C, 0x00, // 65522 U+3042 U+3044 backslash
    0x02, 0x00, 0xBD, 0x30, 0x68, 0x88,             // 65523 U+30BD U+8868 (trail bytes 0x5C in CP932)
    0x05, 0x00, 0x41, 0x00,                         // 65524 claims 5 units, the block ends after one
};
// A block holds 16 consecutive ids, and 65504 / 16 + 1 = 4095, so the first entry here is id
// 65504: a length of one unit, then the unit, both low byte first.
const BYTE kBlock4095First[] = {0x01, 0x00, 0x31, 0x00};  // 65504 "1"
// The same id with another text, for the test that registers two modules in turn.
const BYTE kBlock4095Second[] = {0x01, 0x00, 0x32, 0x00}; // 65504 "2"

// Each test that needs the block calls this, so they can run alone or in any order; the flag keeps
// the block from being registered twice in one process.
void RegisterTestBlock()
{
    static const ResourceEntry kEntries[] = {{RT_STRING, 4096, kBlock4096, sizeof kBlock4096}};
    static bool registered = false;
    if (!registered)
        RegisterResources(kEntries, 1);
    registered = true;
}

TEST(Resources, BlockEntriesByIndex)
{
    RegisterTestBlock();
    // An entry is found by stepping over the ones before it. For 65523, index 3, the earlier
    // entries take 6, 2 and 8 bytes, so it starts at byte 16. The next starts at byte 22 and
    // claims 10 bytes of text where 2 remain, so it must give null instead of reading past the
    // block.
    struct Case {
        UINT id;
        const char* text; // nullptr: no string
    } cases[] = {
        {65520, "AB"},    {65521, nullptr}, {65522, "あい\\"},
        {65523, "ソ表"},  {65524, nullptr}, // damaged entry
        {65525, nullptr},                   // beyond the end of the block
        {65519, nullptr},                   // no block at all
        {70000, nullptr},                   // not a string id
    };
    for (const Case& c : cases) {
        const char* text = LoadStringResource(c.id);
        if (!c.text)
            EXPECT_EQ(text, nullptr) << c.id;
        else
            EXPECT_STREQ(text, c.text) << c.id;
    }
    // Spelled out in bytes, so the check does not depend on how the compiler encodes the literals
    // in the table above.
    EXPECT_EQ(std::string(LoadStringResource(65523)), "\x83\x5C\x95\x5C");
    const ResourceEntry* entry = FindResourceEntry(RT_STRING, 4096);
    ASSERT_NE(entry, nullptr);
    // The entry points at the registered array itself, not at a copy.
    EXPECT_EQ(entry->data, kBlock4096);
    // The type is part of the key: number 4096 exists as a string block, not as a dialog.
    EXPECT_EQ(FindResourceEntry(RT_DIALOG, 4096), nullptr);
}

TEST(Resources, LaterModuleWinsAndEarlierTextsStay)
{
    static const ResourceEntry kFirst[] = {{RT_STRING, 4095, kBlock4095First, sizeof kBlock4095First}};
    static const ResourceEntry kSecond[] = {{RT_STRING, 4095, kBlock4095Second, sizeof kBlock4095Second}};
    // The first text must be loaded before the second module is registered, because the test is
    // about a string already converted and handed out.
    RegisterResources(kFirst, 1);
    const char* first = LoadStringResource(65504);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "1");
    EXPECT_EQ(LoadStringResource(65504), first); // converted once, the same pointer after
    RegisterResources(kSecond, 1);
    // The converted text kept for this id must not hide the module registered later.
    EXPECT_STREQ(LoadStringResource(65504), "2");
    // The old pointer still reads the old text, so callers may hold on to a loaded string across a
    // registration.
    EXPECT_STREQ(first, "1");
}

TEST(Resources, LoadStringCopiesWholeCharactersThatFit)
{
    RegisterTestBlock();
    // The text of 65522 takes 2 + 2 + 1 = 5 bytes, 6 with the terminator. A limit of 5 leaves room
    // for 4 bytes, so both kana fit and the backslash goes. A limit of 4 leaves 3, and the second
    // kana is dropped whole instead of being cut in half. A limit of 2 leaves 1 byte, too little
    // for any kana.
    struct Case {
        UINT id;
        int bufferMax;
        const char* copied;
    } cases[] = {
        {65522, 64, "あい\\"}, {65522, 6, "あい\\"}, {65522, 5, "あい"}, {65522, 4, "あ"}, {65522, 3, "あ"},
        {65522, 2, ""},        {65522, 1, ""},       {65520, 2, "A"},    {65521, 8, ""},   {65519, 8, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // Filled with a non-zero byte so that the comparison succeeds only if LoadString writes
        // the terminator itself, including for ids without a text.
        std::memset(buffer, 'x', sizeof buffer);
        int copied = LoadString(nullptr, c.id, buffer, c.bufferMax);
        EXPECT_STREQ(buffer, c.copied) << c.id << " in " << c.bufferMax;
        // The return value counts bytes, not characters, and leaves out the terminator: 4 for the
        // two kana.
        EXPECT_EQ(copied, int(std::strlen(c.copied))) << c.id << " in " << c.bufferMax;
    }
    char untouched[4] = "abc";
    // With a limit of 0 there is no room even for a terminator, so the buffer must stay as it was.
    EXPECT_EQ(LoadString(nullptr, 65520, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
}

// Resources of our own, far above the program's ids, some by ordinal and some by name.
alignas(4) const BYTE kDialogBytes[] = {0xC0, 0x00, 0xC8, 0x80, 1, 2, 3, 4};
// The tests compare the address and size of these arrays and do not interpret their contents.
alignas(4) const BYTE kNamedDialogBytes[] = {5, 6};
alignas(4) const BYTE kKanjiNamedBytes[] = {7};
alignas(4) const BYTE kMenuBytes[] = {0, 0, 0, 0, 0x80, 0, 1, 0, 0x41, 0, 0, 0};
// A katakana whose trail byte 0x61 looks like "a", then "A"; asked with "a" it is found. The
// katakana with trail byte 0x41 is another character: case folding must not reach trail bytes.
const char kKanjiName[] = {'\x83', '\x61', 'A', '\0'};
const char kKanjiNameAsked[] = {'\x83', '\x61', 'a', '\0'};
// 0x41 and 0x61 differ just as "A" and "a" do, so folding byte by byte would wrongly match this
// name with kKanjiName.
const char kOtherKanjiName[] = {'\x83', '\x41', 'a', '\0'};

void RegisterAccessTestEntries()
{
    // An entry is keyed by type and number, or by type and name with the number left at 0. Dialog
    // and menu share 60001 on purpose, to show that the type tells them apart.
    static const ResourceEntry kEntries[] = {
        {RT_DIALOG, 60001, kDialogBytes, sizeof kDialogBytes},
        {RT_DIALOG, 0, kNamedDialogBytes, sizeof kNamedDialogBytes, "QVXTEST_ABOUT"},
        {RT_DIALOG, 0, kKanjiNamedBytes, sizeof kKanjiNamedBytes, kKanjiName},
        {RT_MENU, 60001, kMenuBytes, sizeof kMenuBytes},
    };
    static bool registered = false;
    if (!registered)
        RegisterResources(kEntries, _countof(kEntries));
    registered = true;
}

TEST(Resources, FindLoadLockAndSize)
{
    RegisterAccessTestEntries();
    // A resource can be asked for by ordinal, by "#" and decimal digits, or by name in any ASCII
    // case. The digits must be complete: "#6000x" finds nothing rather than resource 6000. A type
    // given as the string "DIALOG" is a type of that name, not the ordinal 5 behind RT_DIALOG.
    struct Case {
        LPCSTR name;
        LPCSTR type;
        const BYTE* data; // nullptr: not found
        DWORD size;
    } cases[] = {
        {MAKEINTRESOURCE(60001), RT_DIALOG, kDialogBytes, sizeof kDialogBytes},
        {MAKEINTRESOURCE(60001), RT_MENU, kMenuBytes, sizeof kMenuBytes},
        {MAKEINTRESOURCE(60001), MAKEINTRESOURCE(5), kDialogBytes, sizeof kDialogBytes},
        {"#60001", RT_DIALOG, kDialogBytes, sizeof kDialogBytes},
        {"QVXTEST_ABOUT", RT_DIALOG, kNamedDialogBytes, sizeof kNamedDialogBytes},
        {"QvxTest_About", RT_DIALOG, kNamedDialogBytes, sizeof kNamedDialogBytes},
        {kKanjiNameAsked, RT_DIALOG, kKanjiNamedBytes, sizeof kKanjiNamedBytes},
        {MAKEINTRESOURCE(60002), RT_DIALOG, nullptr, 0},
        {MAKEINTRESOURCE(60001), RT_TOOLBAR, nullptr, 0},
        {"QVXTEST_ABOUT", RT_MENU, nullptr, 0},
        {"QVXTEST_ABOU", RT_DIALOG, nullptr, 0},
        {"#", RT_DIALOG, nullptr, 0},
        {"#6000x", RT_DIALOG, nullptr, 0},
        {kOtherKanjiName, RT_DIALOG, nullptr, 0},
        {MAKEINTRESOURCE(0), RT_DIALOG, nullptr, 0}, // named entries carry id 0 but are not ordinal 0
        {MAKEINTRESOURCE(60001), "DIALOG", nullptr, 0},
    };
    for (const Case& c : cases) {
        // An ordinal is a small number in the guise of a pointer, so it must be printed as a
        // number; building a string from it would read from that address.
        std::string label =
            IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<ULONG_PTR>(c.name)) : c.name;
        // Follows the Win32 sequence of find, load, lock. The calls below pass differing module
        // arguments, null among them, and the results must not depend on that.
        HRSRC resource = FindResource(AfxGetResourceHandle(), c.name, c.type);
        if (!c.data) {
            EXPECT_EQ(resource, nullptr) << label;
            continue;
        }
        ASSERT_NE(resource, nullptr) << label;
        HGLOBAL loaded = LoadResource(AfxGetInstanceHandle(), resource);
        EXPECT_EQ(LockResource(loaded), c.data) << label; // the bytes in place
        EXPECT_EQ(SizeofResource(nullptr, resource), c.size) << label;
        // FALSE is the success value of FreeResource.
        EXPECT_FALSE(FreeResource(loaded));
    }
    // Null passes through each step, so the result of a failed FindResource can be handed on and
    // ends as no data and size 0.
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_NE(AfxGetInstanceHandle(), nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

TEST(Resources, TypesAndOrdinalsAsWin32SpellsThem)
{
    RegisterAccessTestEntries();
    // 0xFFFF is the highest ordinal: a value counts as one when nothing is set above its low 16
    // bits, which real string addresses do not satisfy.
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(0xFFFF)));
    EXPECT_TRUE(IS_INTRESOURCE(RT_DLGINIT));
    EXPECT_FALSE(IS_INTRESOURCE("QVXTEST_ABOUT"));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(static_cast<LPCSTR>(RT_TOOLBAR)), 241u);
    // The RT_ constants convert to WORD here and to LPCSTR in the look-ups above, so one spelling
    // serves both the entry tables and the Win32 calls.
    struct Case {
        WORD type;
        WORD ordinal;
    } cases[] = {{RT_CURSOR, 1},      {RT_BITMAP, 2},    {RT_ICON, 3},        {RT_MENU, 4},
                 {RT_DIALOG, 5},      {RT_STRING, 6},    {RT_ACCELERATOR, 9}, {RT_GROUP_CURSOR, 12},
                 {RT_GROUP_ICON, 14}, {RT_DLGINIT, 240}, {RT_TOOLBAR, 241}};
    for (const Case& c : cases)
        EXPECT_EQ(c.type, c.ordinal);
    // Three ways to ask FindResourceEntry: by name in another case, by an ordinal packed as a
    // pointer, and by a plain number. The last two must reach the same entry.
    EXPECT_EQ(FindResourceEntry(RT_DIALOG, "qvxtest_about")->data, kNamedDialogBytes);
    EXPECT_EQ(FindResourceEntry(RT_DIALOG, MAKEINTRESOURCE(60001))->data, kDialogBytes);
    EXPECT_EQ(FindResourceEntry(RT_DIALOG, 60001u)->data, kDialogBytes);
}

} // namespace

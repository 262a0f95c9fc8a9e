// The one-key map: ONEKEY.DAT byte for byte in both versions, the keys of the characters, the
// action names, the defaults for a file that cannot be loaded, and the application's save.
#include "browser/OneKeyData.h"
#include "core/DataFile.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <map>
#include <vector>

namespace {

using Actions = std::vector<WORD>;
using KeyMap = std::map<char, Actions>; // keys not named hold no action

// A CWordArray's stored form: the count (long form from 0xFFFF on) and the elements.
Bytes ArrayBytes(const Actions& actions)
{
    // Below 0xFFFF elements the count is one word, so {1, 3} takes 2 + 2 * 2 = 6 bytes. From
    // 0xFFFF on, the word 0xFFFF is only a marker and the real count follows as a DWORD.
    Bytes bytes = actions.size() < 0xFFFF ? W(WORD(actions.size())) : W(0xFFFF) + D(DWORD(actions.size()));
    for (WORD action : actions)
        bytes += W(action);
    return bytes;
}

// Builds a whole file: the version word, then one array per character of keys, in that order. The
// file names no keys, so an array's position alone says which key it belongs to. A key missing
// from map still needs its empty array, or every later key would shift; a key of map that is not
// in keys is left out without notice.
Bytes FileBytes(WORD version, const char* keys, const KeyMap& map)
{
    Bytes bytes = W(version);
    for (const char* key = keys; *key; ++key) {
        const auto found = map.find(*key);
        bytes += ArrayBytes(found == map.end() ? Actions{} : found->second);
    }
    return bytes;
}

// The 95 printable ASCII characters in code order, lower-case letters included, because the file
// has an array for those too.
std::string AllKeys()
{
    std::string keys;
    for (char ch = ' '; ch <= '~'; ++ch)
        keys += ch;
    return keys;
}

// The shorter key set in file order: the blank, ten digits and 26 capitals, 37 arrays in all.
const char* const kVersion0Keys = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The expected bytes of a saved map. With no actions at all it is 2 + 95 * 2 = 192 bytes.
Bytes Version1(const KeyMap& map)
{
    return FileBytes(1, AllKeys().c_str(), map);
}

// Written out by hand rather than taken from SetDefaults(), so that a change to the defaults shows
// up as a failure.
const KeyMap kDefaults = {{' ', {0}}, {'N', {3}}, {'P', {4}}, {'U', {2}},
                          {'D', {1}}, {'4', {7}}, {'8', {6}}, {'2', {5}}};

// Copies a key's actions out for comparison. A null array fails the test but yields an empty list,
// so the caller's loop can go on to the other keys. The BYTE cast keeps a negative char from being
// widened to a huge code.
Actions ActionsOf(COneKeyData& data, char key)
{
    const CWordArray* array = data.GetActions(BYTE(key));
    EXPECT_NE(array, nullptr) << key;
    return array ? Actions(array->GetData(), array->GetData() + array->GetSize()) : Actions{};
}

// Checks the whole map, not just the keys named: a key missing from map must hold no action, which
// catches leftovers and arrays read into the wrong key.
void ExpectMap(COneKeyData& data, const KeyMap& map)
{
    for (char key = ' '; key <= '~'; ++key) {
        // Lower-case letters share the array of their capital, while the expected maps name
        // capitals only. Without the skip, 'a' would be compared with an empty list although it
        // returns the actions of 'A'.
        if (key >= 'a' && key <= 'z')
            continue;
        const auto found = map.find(key);
        EXPECT_EQ(ActionsOf(data, key), found == map.end() ? Actions{} : found->second) << "key " << key;
    }
}

class OneKeyDataTest : public AccessFileTest {};

TEST_F(OneKeyDataTest, FileReadsAndWritesBackIdentically)
{
    // 99 is no action but stays in the map; "~" holds a count in the long form.
    const KeyMap map = {
        {' ', {0}}, {'!', {99, 3}}, {'A', {1, 3, 1}}, {'`', {27}}, {'~', Actions(0xFFFF, 11)}};
    WriteFile("ONEKEY.DAT", Version1(map));
    COneKeyData data;
    ASSERT_TRUE(data.LoadSave(FALSE));
    ExpectMap(data, map);
    EXPECT_EQ(ActionsOf(data, 'a'), (Actions{1, 3, 1})) << "a lower-case letter is its upper-case key";
    ASSERT_TRUE(data.LoadSave(TRUE));
    // Compared with the bytes built here, not with what the load made of them, so an error that
    // load and save have in common cannot cancel itself out.
    EXPECT_EQ(FirstDifference(ReadFile("ONEKEY.DAT"), Version1(map)), "equal");
}

TEST_F(OneKeyDataTest, VersionZeroFileLoadsItsKeysAndIsWrittenAsVersionOne)
{
    const KeyMap map = {{' ', {0}}, {'0', {8}}, {'A', {11, 3}}, {'Z', {25}}};
    const Bytes old = FileBytes(0, kVersion0Keys, map);
    // Checks the test's own input: the version word, 37 counts and the five actions 0, 8, 11, 3
    // and 25 come to 2 + 74 + 10 = 86 bytes.
    ASSERT_EQ(old.size(), 2u + 37 * 2 + 5 * 2);
    WriteFile("ONEKEY.DAT", old);
    COneKeyData data;
    ASSERT_TRUE(data.LoadSave(FALSE));
    ExpectMap(data, map); // "!" and the other symbol keys stay empty
    ASSERT_TRUE(data.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("ONEKEY.DAT"), Version1(map)), "equal");
}

// Only version 0 means the short key set. An unknown number such as 7 is read with the full layout
// instead of being refused.
TEST_F(OneKeyDataTest, AnyOtherVersionHoldsAllKeys)
{
    const KeyMap map = {{'!', {4}}, {'~', {5}}};
    COneKeyData data;
    Load(data, FileBytes(7, AllKeys().c_str(), map));
    ExpectMap(data, map);
}

TEST_F(OneKeyDataTest, ReadingReplacesWhatTheMapHeld)
{
    COneKeyData data;
    // The defaults fill eight keys that the file stores as empty arrays; each of them must end up
    // empty, with no old action left beside Q's.
    data.SetDefaults();
    Load(data, Version1({{'Q', {9}}}));
    ExpectMap(data, {{'Q', {9}}});
}

TEST(OneKeyDataKeys, KeyIndexOfACharacter)
{
    // The index is the code minus 0x20 after folding to upper case: 'a' becomes 'A', 0x41 - 0x20 =
    // 33. The folding leaves 65 to 90 unused, so '`' is 64 and '{' is 91. 0x161 is there because
    // cutting it to a byte would give 0x61, the letter 'a', and wrongly return 33.
    const struct {
        UINT ch;
        int index;
    } cases[] = {
        {' ', 0},   {'!', 1},   {'0', 16},  {'A', 33},  {'a', 33},   {'Z', 58},   {'z', 58},
        {'`', 64},  {'{', 91},  {'~', 94},  {0x7F, -1}, {0x1F, -1},  {0x00, -1},  {'\r', -1},
        {0x80, -1}, {0x82, -1}, {0xA6, -1}, {0xFF, -1}, {0x100, -1}, {0x161, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COneKeyData::KeyIndex(c.ch), c.index) << std::hex << c.ch;
}

TEST(OneKeyDataKeys, ActionsOfACharacterWithoutAKeyAreNone)
{
    COneKeyData data;
    EXPECT_EQ(data.GetActions(0x82), nullptr);
    EXPECT_EQ(data.GetActions('\t'), nullptr);
    // The same pointer, not merely equal contents: an action added through one case of the letter
    // is seen through the other.
    EXPECT_EQ(data.GetActions('n'), data.GetActions('N'));
    EXPECT_NE(data.GetActions('N'), data.GetActions('M'));
}

TEST(OneKeyDataNames, TheActionsHaveTheirNames)
{
    // The names are compared as raw bytes, so the result does not depend on the encoding of this
    // source. The last three cases lie outside 0 to 27 and must give an empty name.
    const struct {
        int action;
        Bytes name;
    } cases[] = {
        {0, Hex("C3 B7 BD C4 CD DF B0 BC DE C0 DE B3 DD 2C 8D C5 8C E3 82 C8 82 E7 8E 9F 82 CC B1 B0 C3 A8 "
                "B8 D9")},
        {24, Hex("C2 D8 B0 8F 87 2F 94 D4 8D 86 8F 87")},
        {26, Hex("'Who' 27 's Who'")},
        {27, Hex("93 59 95 74 CC A7 B2 D9")},
        {-1, {}},
        {28, {}},
        {0xFFFF, {}},
    };
    for (const auto& c : cases) {
        const CString name = COneKeyData::GetActionName(c.action);
        EXPECT_EQ(Bytes(name.GetString(), name.GetString() + name.GetLength()), c.name) << c.action;
    }
    // Keyed by name, so two actions with the same name would fall together and leave fewer than 28
    // entries.
    std::map<std::string, int> names;
    for (int action = 0; action < COneKeyData::kActionCount; ++action) {
        const CString name = COneKeyData::GetActionName(action);
        EXPECT_FALSE(name.IsEmpty()) << action;
        names[name.GetString()] = action;
    }
    EXPECT_EQ(names.size(), 28u) << "every name is its own";
}

TEST_F(OneKeyDataTest, MissingFileGivesTheDefaultMap)
{
    COneKeyData data;
    EXPECT_FALSE(data.LoadSave(FALSE));
    ExpectMap(data, kDefaults);
    // A file that does not exist is no error to the user: the load returns FALSE and fills in the
    // defaults without a message.
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Each file is reported as the data-file routine reports it, and the map gets the defaults and
// nothing of what the file held before its damage.
TEST_F(OneKeyDataTest, DamagedFileGivesTheDefaultMapAndKeepsItsBytes)
{
    // The first cut keeps 2 + 33 * 2 + 24 = 92 bytes. The array of 'A' starts at 68, so its
    // actions 1 and 3 can still be read before the data runs out, and a map left half loaded would
    // show them.
    const Bytes whole = Version1({{'A', {1, 3}}, {'Q', {4, 4, 4}}});
    const struct {
        const char* what;
        Bytes bytes;
        UINT messageId;
    } cases[] = {
        {"truncated mid-array", Bytes(whole.begin(), whole.begin() + 2 + 33 * 2 + 4 + 20), IDS_10115},
        {"truncated before the last array", Bytes(whole.begin(), whole.end() - 2), IDS_10115},
        {"count beyond the bytes left", W(1) + W(0) + W(0xFFFF) + D(0x7FFFFFFF) + W(3) + W(3), IDS_10115},
        {"version only", W(1), IDS_10115},
        {"empty", {}, IDS_10187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("ONEKEY.DAT", c.bytes);
        // A responder for each case, so the count of boxes shown starts at zero every time.
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.messageId, IDOK);
        COneKeyData data;
        // 'Z' has no default action, so this 9 would give away a load that fails without clearing
        // the map first.
        data.GetActions('Z')->Add(9);
        EXPECT_FALSE(data.LoadSave(FALSE));
        ExpectMap(data, kDefaults);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  BuildDataFileMessage(c.messageId, m_folder.Path("ONEKEY.DAT").c_str(), IDS_10165));
        // A failed load must not write the defaults over the damaged file.
        EXPECT_EQ(ReadFile("ONEKEY.DAT"), c.bytes);
    }
}

TEST_F(OneKeyDataTest, ApplicationSavesItsMapWithItsOtherFiles)
{
    m_app.m_pOneKeyData = std::make_unique<COneKeyData>();
    m_app.m_pOneKeyData->SetDefaults();
    // The lower-case letter reaches the array of 'N', which already holds 3, so the saved list is
    // {3, 11}.
    m_app.m_pOneKeyData->GetActions('n')->Add(11);
    m_app.m_bListsLoaded = TRUE;
    m_app.SaveAll(FALSE);
    KeyMap expected = kDefaults;
    expected['N'].push_back(11);
    EXPECT_EQ(FirstDifference(ReadFile("ONEKEY.DAT"), Version1(expected)), "equal");
    m_app.DeleteObjects();
    EXPECT_EQ(m_app.m_pOneKeyData, nullptr);
}

} // namespace

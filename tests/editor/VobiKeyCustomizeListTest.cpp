// The editor's key bindings: EDITKEY.DAT byte for byte, the built-in bindings for a file that
// cannot be read or is damaged anywhere, and the look-up of a pressed key.
#include "editor/VobiKeyCustomizeList.h"

#include "core/DataFile.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <vector>

namespace {

// A binding as plain values, free of the list's own classes. The defaulted comparison covers the
// commands in order, so {90, 300} and {300, 90} differ.
struct Binding {
    BYTE modifiers;
    BYTE key;
    std::vector<WORD> commands;
    bool operator==(const Binding&) const = default;
};

// Lets a failed comparison print readable bindings, such as {16, 33, 90 300} for Shift+Page Up.
// The casts to int matter because a BYTE would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const Binding& b)
{
    out << "{" << int(b.modifiers) << ", " << int(b.key) << ",";
    for (WORD command : b.commands)
        out << " " << command;
    return out << "}";
}

// Written out here, not taken from the list: Shift 0x10, Ctrl 0x08, Alt 0x04.
const std::vector<Binding> kDefaults = {
    {0x00, 0x08, {10120}},   {0x10, 0x08, {10120}},   {0x04, 0x08, {10200}},   {0x00, 0x1b, {80}},
    {0x00, 0x21, {300}},     {0x10, 0x21, {90, 300}}, {0x00, 0x22, {310}},     {0x10, 0x22, {90, 310}},
    {0x00, 0x23, {410}},     {0x08, 0x23, {460}},     {0x10, 0x23, {90, 410}}, {0x18, 0x23, {90, 460}},
    {0x00, 0x24, {400}},     {0x08, 0x24, {450}},     {0x10, 0x24, {90, 400}}, {0x18, 0x24, {90, 450}},
    {0x00, 0x25, {100}},     {0x08, 0x25, {220}},     {0x10, 0x25, {90, 100}}, {0x18, 0x25, {90, 220}},
    {0x00, 0x26, {120}},     {0x10, 0x26, {90, 120}}, {0x00, 0x27, {110}},     {0x08, 0x27, {230}},
    {0x10, 0x27, {90, 110}}, {0x18, 0x27, {90, 230}}, {0x00, 0x28, {130}},     {0x10, 0x28, {90, 130}},
    {0x08, 0x2d, {10010}},   {0x10, 0x2d, {10020}},   {0x00, 0x2e, {10110}},   {0x10, 0x2e, {10000}},
    {0x08, 0x58, {10000}},   {0x08, 0x43, {10010}},   {0x08, 0x56, {10020}},   {0x08, 0x59, {10210}},
    {0x08, 0x5a, {10200}},
};

// An MFC archive's count: one WORD below 0xFFFF, otherwise the marker 0xFFFF and a DWORD. A count
// of exactly 0xFFFF needs the long form too, since the short one would look like the marker.
Bytes Count(size_t n)
{
    return n < 0xFFFF ? W(WORD(n)) : W(0xFFFF) + D(DWORD(n));
}

// One binding's own data, without the class tag that FileBytes puts before it: version, modifiers,
// key, command count, commands. For {0x08, 0x41, {450, 90}} that is 2 + 1 + 1 + 2 + 4 = 10 bytes.
// The version can be chosen so that a test can write one the program would not.
Bytes BindingBytes(const Binding& b, WORD version = 1)
{
    Bytes bytes = W(version) + Bytes{b.modifiers, b.key} + Count(b.commands.size());
    for (WORD command : b.commands)
        bytes += W(command);
    return bytes;
}

// WORD 0, the count, the first binding after its class record, every later one after a reference
// to that class.
Bytes FileBytes(const std::vector<Binding>& bindings)
{
    Bytes bytes = W(0) + Count(bindings.size());
    // The archive numbers classes and objects in one sequence from 1, so the class record is 1 and
    // the first binding 2. Later bindings therefore refer to class 1, however many objects stand
    // between.
    for (size_t i = 0; i < bindings.size(); ++i)
        bytes += (i == 0 ? NewClass("CVobiKeyCustomizeData") : ClassRef(1)) + BindingBytes(bindings[i]);
    return bytes;
}

// Copies the list in its own order, duplicates included, so that a comparison also checks the
// position of each binding.
std::vector<Binding> BindingsOf(const CVobiKeyCustomizeList& list)
{
    std::vector<Binding> bindings;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* b = static_cast<const CVobiKeyCustomizeData*>(list.GetNext(pos));
        const WORD* commands = b->m_Commands.GetData();
        // A binding without commands gives an empty range here and so an empty vector.
        bindings.push_back(
            {b->m_byModifiers, b->m_byKey, std::vector<WORD>(commands, commands + b->m_Commands.GetSize())});
    }
    return bindings;
}

class VobiKeyCustomizeListTest : public AccessFileTest {};

// The file is compared with bytes built by hand, not just read back, because a writer and a reader
// sharing the same mistake would still agree with each other.
TEST_F(VobiKeyCustomizeListTest, BuiltInBindingsAreWrittenAndReadBackByteForByte)
{
    CVobiKeyCustomizeList list;
    list.SetDefaults();
    EXPECT_EQ(BindingsOf(list), kDefaults);
    ASSERT_TRUE(list.LoadSave(TRUE));
    const Bytes expected = FileBytes(kDefaults);
    ASSERT_EQ(FirstDifference(ReadFile("EDITKEY.DAT"), expected), "equal");

    CVobiKeyCustomizeList loaded;
    ASSERT_TRUE(loaded.LoadSave(FALSE));
    EXPECT_TRUE(loaded.m_bLoaded);
    EXPECT_EQ(BindingsOf(loaded), kDefaults);
    // Saving what was loaded must give the same bytes, which shows that loading lost and reordered
    // nothing.
    ASSERT_TRUE(loaded.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("EDITKEY.DAT"), expected), "equal");
}

// The loader must not sort, merge or drop anything: the duplicate key and the binding without
// commands both survive. The last binding has 0xFFFF commands, the smallest count that takes the
// long form, so both forms are read and written.
TEST_F(VobiKeyCustomizeListTest, UsersBindingsKeepTheirOrderAndCommandOrder)
{
    const std::vector<Binding> bindings = {
        {0x08, 0x41, {450, 90}},                     // Ctrl+A: text start, then selecting
        {0x1C, 0x7B, {}},                            // all three modifiers, F12, nothing bound
        {0x00, 0x25, {100}},                         // a second binding of the same key: kept, never found
        {0x00, 0x25, {110}},                         //
        {0x00, 0x70, std::vector<WORD>(0xFFFF, 10)}, // a command count in the long form
    };
    WriteFile("EDITKEY.DAT", FileBytes(bindings));
    CVobiKeyCustomizeList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    EXPECT_EQ(BindingsOf(list), bindings);
    // Both 100 and 110 are bound to this key; the earlier entry wins.
    EXPECT_EQ(list.Find(0x00, 0x25)->m_Commands.GetAt(0), 100) << "the first of a key is found";
    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("EDITKEY.DAT"), FileBytes(bindings)), "equal");
}

// The file's leading word is 7 and the binding's version 0xBEEF. Neither stops the load, and
// saving replaces them with 0 and 1.
TEST_F(VobiKeyCustomizeListTest, AnyVersionWordIsReadAndTheCurrentOnesAreWritten)
{
    const Binding binding = {0x10, 0x41, {10, 20}};
    WriteFile("EDITKEY.DAT", W(7) + W(1) + NewClass("CVobiKeyCustomizeData") + BindingBytes(binding, 0xBEEF));
    CVobiKeyCustomizeList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    EXPECT_EQ(BindingsOf(list), std::vector<Binding>{binding});
    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("EDITKEY.DAT"), FileBytes({binding})), "equal");
}

TEST_F(VobiKeyCustomizeListTest, AFileWithNoBindingsStaysEmpty)
{
    // A leading word and a zero count, four bytes in all. This is a valid file, unlike a missing
    // or zero-length one, so loading succeeds and the built-in bindings must not be put back.
    WriteFile("EDITKEY.DAT", FileBytes({}));
    CVobiKeyCustomizeList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    EXPECT_TRUE(list.IsEmpty()) << "the user removed every binding";
}

// A missing file is an ordinary state: the load returns FALSE and fills in the defaults, but shows
// no message box.
TEST_F(VobiKeyCustomizeListTest, MissingFileGivesTheBuiltInBindings)
{
    CVobiKeyCustomizeList list;
    EXPECT_FALSE(list.LoadSave(FALSE));
    EXPECT_FALSE(list.m_bLoaded);
    EXPECT_EQ(BindingsOf(list), kDefaults);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Reported as the data-file routine reports it; the list gets the built-in bindings and nothing of
// what the file held before its damage, and the file keeps its bytes.
TEST_F(VobiKeyCustomizeListTest, DamagedFileGivesTheBuiltInBindingsAndKeepsItsBytes)
{
    const std::vector<Binding> two = {{0x08, 0x41, {450, 90}}, {0x00, 0x70, {10}}};
    const Bytes whole = FileBytes(two);
    // Announces two bindings but holds one, so on its own it ends where the second should start;
    // with a tag added it becomes the case of a repeated object.
    const Bytes first = W(0) + W(2) + NewClass("CVobiKeyCustomizeData") + BindingBytes(two[0]);
    // The first case loses three bytes: the last command and one byte of its count. The huge
    // counts must fail at the end of the data, not lead to an allocation of that size. A tag of 0
    // is a null object, and a tag of 2 names the first binding again, which would put one object
    // into the list twice. Only the zero-length file has a message of its own.
    const struct {
        const char* what;
        Bytes bytes;
        UINT messageId;
    } cases[] = {
        {"truncated in the second binding", Bytes(whole.begin(), whole.end() - 3), IDS_10115},
        {"truncated after the first binding", first, IDS_10115},
        {"binding count beyond the file",
         W(0) + W(0xFFFF) + D(0x7FFFFFFF) + NewClass("CVobiKeyCustomizeData") + BindingBytes(two[0]),
         IDS_10115},
        {"command count beyond the file",
         W(0) + W(1) + NewClass("CVobiKeyCustomizeData") + W(1) + Bytes{0, 0x41} + W(0xFFFF) + D(0xFFFFFFF0) +
             W(10),
         IDS_10115},
        {"a null entry", W(0) + W(1) + W(0), IDS_10115},
        {"an entry of another class", W(0) + W(1) + NewClass("CObList") + W(0), IDS_10115},
        {"a second entry naming the first object", first + W(2), IDS_10115},
        {"the version word only", W(0), IDS_10115},
        {"empty", {}, IDS_10187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("EDITKEY.DAT", c.bytes);
        // A new responder for each case, so that the single box expected below belongs to this
        // case alone.
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.messageId, IDOK);
        CVobiKeyCustomizeList list;
        // Ctrl+Q is not among the defaults, so the comparison below fails if a failed load adds to
        // the old contents instead of replacing them.
        list.AddTail(new CVobiKeyCustomizeData(0x08, 0x51));
        EXPECT_FALSE(list.LoadSave(FALSE));
        EXPECT_EQ(BindingsOf(list), kDefaults);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  BuildDataFileMessage(c.messageId, m_folder.Path("EDITKEY.DAT").c_str(), IDS_10390));
        // The failed load must not write the defaults over the user's damaged file.
        EXPECT_EQ(ReadFile("EDITKEY.DAT"), c.bytes);
    }
}

// Modifiers must match exactly, with no falling back to fewer: Ctrl+Z (0x08, 0x5a) is bound, but
// Ctrl+Shift+Z (0x18, 0x5a) finds nothing.
TEST(VobiKeyCustomizeListFind, FindsTheFirstBindingOfExactlyThatKeyAndState)
{
    CVobiKeyCustomizeList list;
    list.SetDefaults();
    const struct {
        BYTE modifiers, key;
        std::vector<WORD> commands; // empty: not found
    } cases[] = {
        {0x00, 0x25, {100}},   {0x10, 0x25, {90, 100}}, {0x18, 0x25, {90, 220}}, {0x04, 0x08, {10200}},
        {0x08, 0x5a, {10200}}, {0x18, 0x5a, {}},        {0x04, 0x25, {}},        {0x00, 0x41, {}},
        {0x10, 0x2e, {10000}}, {0x00, 0x00, {}},
    };
    for (const auto& c : cases) {
        const CVobiKeyCustomizeData* found = list.Find(c.modifiers, c.key);
        if (c.commands.empty()) {
            EXPECT_EQ(found, nullptr) << int(c.modifiers) << " " << int(c.key);
            continue;
        }
        // Stops the test here, since the lines below dereference the result.
        ASSERT_NE(found, nullptr) << int(c.modifiers) << " " << int(c.key);
        EXPECT_EQ(found->m_byModifiers, c.modifiers);
        EXPECT_EQ(found->m_byKey, c.key);
        EXPECT_EQ(std::vector<WORD>(found->m_Commands.GetData(),
                                    found->m_Commands.GetData() + found->m_Commands.GetSize()),
                  c.commands);
    }
}

TEST(VobiKeyCustomizeListFind, RemovingABindingLetsTheNextOfItsKeyBeFound)
{
    CVobiKeyCustomizeList list;
    auto* first = new CVobiKeyCustomizeData(0x08, 0x41);
    first->m_Commands.Add(450);
    auto* second = new CVobiKeyCustomizeData(0x08, 0x41);
    second->m_Commands.Add(460);
    list.AddTail(first);
    list.AddTail(second);
    EXPECT_EQ(list.Find(0x08, 0x41), first);
    // The pointer first is not used after this call; only second is looked up and counted from
    // here on.
    list.RemoveBinding(first);
    EXPECT_EQ(list.Find(0x08, 0x41), second);
    EXPECT_EQ(list.GetCount(), 1);
    // Replaces the contents: the remaining Ctrl+A binding goes, and exactly the 37 built-in ones
    // are left.
    list.SetDefaults();
    EXPECT_EQ(list.Find(0x08, 0x41), nullptr);
    EXPECT_EQ(list.GetCount(), 37);
}

} // namespace

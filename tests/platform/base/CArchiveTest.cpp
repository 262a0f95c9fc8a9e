// The persistent-object format byte for byte: hand-built fixtures of objects with class and object
// back references, the long index forms from index 32767 on, string and count prefixes, damaged
// and truncated archives (which must raise the archive exception and leave no object behind), and
// the archive's buffer.
#include "platform/base/CArchive.h"

#include "platform/base/Collections.h"
#include "platform/base/Exceptions.h"
#include "tests/support/ArchiveBytes.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace archive_test {

// Live instances of the test classes: a load that fails must leave none behind.
int g_liveObjects = 0;

// A note links to any object without owning it.
class CArcTestNote : public CObject {
    DECLARE_SERIAL(CArcTestNote)
public:
    // Loading creates objects through this constructor and fills them by Serialize afterwards, so
    // it has to count instances just as the other one does.
    CArcTestNote() { ++g_liveObjects; }
    CArcTestNote(const char* text, DWORD value, CObject* link = nullptr)
        : m_text(text), m_value(value), m_pLink(link)
    {
        ++g_liveObjects;
    }
    ~CArcTestNote() override { --g_liveObjects; }
    // The order of text, value and link is the byte layout that the fixtures spell out. The link
    // is stored as 0000 for null, as an index for an object already in the archive, and as a
    // complete new object otherwise.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_text << m_value << m_pLink;
            return;
        }
        // Taken while the note is being loaded, because the archive's field goes back to UINT(-1)
        // once the object is done.
        m_loadedSchema = ar.m_nObjectSchema;
        ar >> m_text >> m_value >> m_pLink;
    }

    CString m_text;
    DWORD m_value = 0;
    CObject* m_pLink = nullptr;
    UINT m_loadedSchema = 0;
};
// The 2 is stored in the class record as 0200. A record that says 3 is refused with badSchema.
IMPLEMENT_SERIAL(CArcTestNote, CObject, 2)

// A folder owns its notes. CObArray does not own its elements, so the folder deletes them, also
// those that a failed load had already put into the array.
class CArcTestFolder : public CObject {
    DECLARE_SERIAL(CArcTestFolder)
public:
    CArcTestFolder() { ++g_liveObjects; }
    explicit CArcTestFolder(const char* name) : m_name(name) { ++g_liveObjects; }
    // Deleting the folder deletes its notes, so a note must sit in one folder at most. Links from
    // other notes do not count as ownership and may dangle from here on.
    ~CArcTestFolder() override
    {
        for (int i = 0; i < m_notes.GetSize(); ++i)
            delete m_notes[i];
        --g_liveObjects;
    }
    // The array serializes itself in both directions, so the name alone needs the branch. The name
    // has to come first both ways, or the bytes would no longer match.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_name;
        else
            ar >> m_name;
        m_notes.Serialize(ar);
    }
    // The cast is unchecked. It holds because the tests put nothing but notes into a folder.
    CArcTestNote* Note(int index) const { return static_cast<CArcTestNote*>(m_notes[index]); }

    CString m_name;
    CObArray m_notes;
};
IMPLEMENT_SERIAL(CArcTestFolder, CObject, 0)

// The small fixture's top level: an array of folders that it owns, then a reference to a note.
struct CArcTestDocument {
    CObArray folders;
    // Points to a note that one of the folders owns, so the destructor must leave it alone or the
    // note would be deleted twice.
    CObject* extra = nullptr;
    ~CArcTestDocument()
    {
        for (int i = 0; i < folders.GetSize(); ++i)
            delete folders[i];
    }
    // The folders go first so that the note behind extra already has its index and is stored as a
    // two-byte reference. With the order reversed, the whole note would be written at the front.
    void Serialize(CArchive& ar)
    {
        folders.Serialize(ar);
        if (ar.IsStoring())
            ar << extra;
        else
            ar >> extra;
    }
    CArcTestFolder* Folder(int index) const { return static_cast<CArcTestFolder*>(folders[index]); }
};

// Low byte first: 0x1234 gives 34 12.
Bytes Le16(WORD v)
{
    return Bytes{BYTE(v), BYTE(v >> 8)};
}
Bytes Le32(DWORD v)
{
    return Bytes{BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

// 150 characters of two bytes make 300 bytes, which is too long for the one-byte length prefix.
// The backslash as second byte would expose code that treats the text byte by byte as ASCII.
std::string LongText()
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "表"; // 95 5C: a trail byte that is "\"
    return text;
}

// Classes and objects share one numbering from 1 in the order they first appear, and 0 stands for
// null. An object takes its number before its contents, so folder A is 2 while its first note is
// 4. A reference to a class has the high bit set: 0380 is 0x8003, class 3.
Bytes SmallFixture()
{
    const std::string longText = LongText();
    return Hex("0200"                            // the array: two folders
               "FFFF 0000 0E00 'CArcTestFolder'" // new class, schema 0: index 1
               "01 'A' 0200"                     // folder A, index 2: name, two notes
               "FFFF 0200 0C00 'CArcTestNote'"   // new class, schema 2: index 3
               "05 'first' 01000000 0000"        // note, index 4: text, value, no link
               "0380 06 'second' 02000000 0400"  // class 3 again; note, index 5, links to 4
               "0180 01 'B' 0100"                // class 1 again; folder B, index 6: one note
               "0380 FF 2C01") +                 // note, index 7: 300 bytes of text
           Bytes(longText.begin(), longText.end()) +
           Hex("03000000 0200" // its value, and its link to folder A
               "0700");        // behind the array: note 7 again
}

// Each object is handed to its owner, folders to the document and notes to their folder. The
// numbering follows the order in the arrays, so adding in another order would no longer give the
// fixture.
void BuildSmall(CArcTestDocument& doc)
{
    auto* a = new CArcTestFolder("A");
    doc.folders.Add(a);
    auto* first = new CArcTestNote("first", 1);
    a->m_notes.Add(first);
    a->m_notes.Add(new CArcTestNote("second", 2, first));
    auto* b = new CArcTestFolder("B");
    doc.folders.Add(b);
    auto* third = new CArcTestNote(LongText().c_str(), 3, a);
    b->m_notes.Add(third);
    doc.extra = third;
}

TEST(CArchiveTest, SmallFixtureStoresLoadsAndStoresAgainByteForByte)
{
    // The two documents live in separate blocks so that both are destroyed before the instance
    // count is checked at the end.
    const Bytes fixture = SmallFixture();
    {
        CArcTestDocument doc;
        BuildSmall(doc);
        const Bytes stored = Store([&](CArchive& ar) { doc.Serialize(ar); });
        EXPECT_EQ(stored, fixture) << FirstDifference(stored, fixture);
    }
    {
        CArcTestDocument doc;
        Load(fixture, [&](CArchive& ar) { doc.Serialize(ar); });
        ASSERT_EQ(doc.folders.GetSize(), 2);
        CArcTestFolder* a = doc.Folder(0);
        CArcTestFolder* b = doc.Folder(1);
        EXPECT_STREQ(a->m_name, "A");
        ASSERT_EQ(a->m_notes.GetSize(), 2);
        EXPECT_STREQ(a->Note(0)->m_text, "first");
        EXPECT_EQ(a->Note(0)->m_pLink, nullptr);
        EXPECT_EQ(a->Note(1)->m_value, 2u);
        // The link must be the very object in the array, not an equal copy, since the archive
        // resolves index 4 to the note it has already created.
        EXPECT_EQ(a->Note(1)->m_pLink, a->Note(0));
        EXPECT_EQ(a->Note(1)->m_loadedSchema, 2u); // the stored schema while its Serialize runs
        ASSERT_EQ(b->m_notes.GetSize(), 1);
        EXPECT_EQ(b->Note(0)->m_text.str(), LongText());
        EXPECT_EQ(b->Note(0)->m_pLink, a);
        EXPECT_EQ(doc.extra, b->Note(0));
        const Bytes again = Store([&](CArchive& ar) { doc.Serialize(ar); });
        EXPECT_EQ(again, fixture) << FirstDifference(again, fixture);
    }
    EXPECT_EQ(g_liveObjects, 0);
}

TEST(CArchiveTest, EveryCutOfTheFixtureRaisesEndOfFileAndLeavesNothing)
{
    const Bytes fixture = SmallFixture();
    // The loop stops one byte short of the full size, as the complete fixture would load without
    // an exception.
    for (size_t cut = 0; cut < fixture.size(); ++cut) {
        try {
            // Declared inside the try block so that unwinding destroys it before the count is
            // checked. Whatever remains then is an object that the failed load created but did not
            // hand over.
            CArcTestDocument doc;
            Load(Bytes(fixture.begin(), fixture.begin() + cut), [&](CArchive& ar) { doc.Serialize(ar); });
            ADD_FAILURE() << "loaded from the first " << cut << " bytes";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << cut;
        }
        EXPECT_EQ(g_liveObjects, 0) << cut;
    }
}

// Replaces the first match, and the two patterns may differ in length: 0700 can become the six
// bytes of a long reference. A pattern that is not found fails the test, since the case would
// otherwise run on an undamaged fixture.
Bytes Replace(Bytes bytes, const Bytes& find, const Bytes& replacement)
{
    auto at = std::search(bytes.begin(), bytes.end(), find.begin(), find.end());
    EXPECT_NE(at, bytes.end());
    if (at == bytes.end())
        return bytes;
    // Erasing invalidates the iterator, so the position is kept as an offset.
    const size_t offset = size_t(at - bytes.begin());
    bytes.erase(at, at + ptrdiff_t(find.size()));
    bytes.insert(bytes.begin() + ptrdiff_t(offset), replacement.begin(), replacement.end());
    return bytes;
}

TEST(CArchiveTest, DamagedFixturesRaiseTheirCauseAndLeaveNothing)
{
    // Both patterns are in the notation of Hex. The damage hits note "second", which has index 5,
    // in the link and class reference cases: index 8 has not been assigned at that point, 3 is a
    // class and 2 is a folder. The long reference in the last case names index 256, far beyond the
    // last one, 7.
    struct Case {
        const char* what;
        const char* find;
        const char* replacement;
        int cause;
    } cases[] = {
        {"schema 3 for a class of schema 2", "FFFF 0200 0C00", "FFFF 0300 0C00",
         CArchiveException::badSchema},
        {"unknown class name", "'CArcTestNote'", "'CArcTestNotX'", CArchiveException::badClass},
        {"class name of 64 bytes", "0C00 'CArcTestNote'", "4000 'CArcTestNote'", CArchiveException::badClass},
        {"link to an index not read yet", "02000000 0400", "02000000 0800", CArchiveException::badIndex},
        {"link to the index of a class", "02000000 0400", "02000000 0300", CArchiveException::badIndex},
        {"reference to a class never read", "0380 06", "0980 06", CArchiveException::badIndex},
        {"class reference to an object", "0380 06", "0280 06", CArchiveException::badIndex},
        {"class reference 0", "0380 06", "0080 06", CArchiveException::badIndex},
        {"long object reference past the end", "0700", "FF7F 00010000", CArchiveException::badIndex},
    };
    const Bytes fixture = SmallFixture();
    for (const Case& c : cases) {
        const Bytes damaged = Replace(fixture, Hex(c.find), Hex(c.replacement));
        try {
            CArcTestDocument doc;
            Load(damaged, [&](CArchive& ar) { doc.Serialize(ar); });
            ADD_FAILURE() << c.what << ": loaded";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_EQ(g_liveObjects, 0) << c.what;
    }
}

TEST(CArchiveTest, ObjectOfAnotherClassThanRequestedIsBadClass)
{
    CArcTestNote note("n", 1);
    // The second store of the same note writes just its index, so the archive holds one full
    // object and one reference. Both ways of reading must check the class.
    const Bytes stored = Store([&](CArchive& ar) { ar << &note << &note; });
    // A new object of the wrong class, then a reference to one.
    Load(stored, [&](CArchive& ar) {
        CArcTestFolder* folder = nullptr;
        try {
            ar >> folder;
            ADD_FAILURE() << "read a note as a folder";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
    Load(stored, [&](CArchive& ar) {
        CArcTestNote* loaded = nullptr;
        ar >> loaded;
        // The archive does not free what it has delivered, so the loaded note needs an owner here.
        std::unique_ptr<CArcTestNote> owner(loaded);
        CArcTestFolder* folder = nullptr;
        try {
            ar >> folder;
            ADD_FAILURE() << "read a reference to a note as a folder";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
    // The one instance left is the note on the stack.
    EXPECT_EQ(g_liveObjects, 1);
}

TEST(CArchiveTest, AnObjectToOwnIsANewOneNeverAReferenceOrNull)
{
    CArcTestNote note("n", 1);
    // Three entries are stored: the new object, a reference to it and a null.
    const Bytes stored =
        Store([&](CArchive& ar) { ar << &note << &note << static_cast<const CObject*>(nullptr); });
    Load(stored, [&](CArchive& ar) {
        std::unique_ptr<CObject> first(ar.ReadOwnedObject(RUNTIME_CLASS(CArcTestNote)));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(static_cast<CArcTestNote*>(first.get())->m_text, "n");
        for (const char* what : {"a reference to it", "null"}) {
            SCOPED_TRACE(what);
            try {
                // A reference would give the same object a second owner and lead to a double
                // deletion. After the first exception the next call must find the null entry, so a
                // refused entry has to be consumed exactly.
                ar.ReadOwnedObject(RUNTIME_CLASS(CArcTestNote));
                ADD_FAILURE() << "taken";
            } catch (CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            }
        }
    });
    EXPECT_EQ(g_liveObjects, 1);
}

// 32765 new notes take the indexes 2 to 32766, so the folder class is the first class at index
// 32767 and needs the long class reference; objects from 32767 on need the long object reference.
TEST(CArchiveTest, SeventyThousandElementsCrossTheLongIndexForms)
{
    constexpr int kNewNotes = 32765;
    constexpr int kElements = 70000;
    // Index 1 is the note class, so the 32765 notes end at 1 + 32765 = 32766 and the folder class
    // gets the next number. Changing kNewNotes would shift this boundary.
    constexpr DWORD kFolderClass = 32767;

    CObArray root;
    std::vector<DWORD> refIndexes; // the index that each back-reference element names
    // Slots 0 and 1 stand for null and the note class. Keeping null wherever the index does not
    // belong to an object lets the loop below skip it.
    std::vector<CObject*> byIndex(2, nullptr);
    for (int i = 0; i < kNewNotes; ++i) {
        root.Add(new CArcTestNote("", DWORD(i)));
        byIndex.push_back(root[i]);
    }
    byIndex.push_back(nullptr); // the folder class
    auto* f = new CArcTestFolder("F");
    root.Add(f);
    byIndex.push_back(f);
    auto* g = new CArcTestFolder("G");
    root.Add(g);
    byIndex.push_back(g);
    // The note links to F at index 32768, so a long reference also occurs inside an object and not
    // just among the root's elements.
    g->m_notes.Add(new CArcTestNote("", 7, f));
    byIndex.push_back(g->m_notes[0]);
    // Up to here the root holds each object once: 32765 notes and two folders, 32767 in all.
    // Everything added later repeats a pointer and must not be deleted.
    const int owned = root.GetSize();
    for (DWORD k = 0; root.GetSize() < kElements; ++k) {
        // Cycles through the indexes 2 to 32770. The 37233 elements still needed exceed the 32768
        // objects, so every object is referenced at least once.
        DWORD index = 2 + k % DWORD(byIndex.size() - 2);
        if (!byIndex[index])
            continue;
        refIndexes.push_back(index);
        root.Add(byIndex[index]);
    }

    // A count of 70000 does not fit the word form, so FFFF announces a double word.
    Bytes expected = Hex("FFFF") + Le32(kElements);
    expected += Hex("FFFF 0200 0C00 'CArcTestNote' 00 00000000 0000");
    // Starts at 1 because the first note was written together with the class record above.
    for (int i = 1; i < kNewNotes; ++i)
        expected += Hex("0180 00") + Le32(DWORD(i)) + Hex("0000");
    ASSERT_EQ(kFolderClass, DWORD(byIndex.size() - 4));
    expected += Hex("FFFF 0000 0E00 'CArcTestFolder' 01 'F' 0000");
    // FF7F announces a 32-bit index. For a class its top bit is set: FF7F0080 is 0x80007FFF, class
    // 32767. The link to F is 00800000, index 32768, without that bit.
    expected += Hex("FF7F FF7F0080 01 'G' 0100") + Hex("0180 00 07000000 FF7F 00800000");
    // 0x7FFF itself cannot be written short, because that word is the marker of the long form.
    for (DWORD index : refIndexes)
        expected += index < 0x7FFF ? Le16(WORD(index)) : Hex("FF7F") + Le32(index);

    const Bytes stored = Store([&](CArchive& ar) { root.Serialize(ar); });
    EXPECT_TRUE(stored == expected) << FirstDifference(stored, expected);

    CObArray loaded;
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), kElements);
    std::vector<CObject*> loadedByIndex(2, nullptr);
    for (int i = 0; i < kNewNotes; ++i)
        loadedByIndex.push_back(loaded[i]);
    auto* loadedG = static_cast<CArcTestFolder*>(loaded[kNewNotes + 1]);
    // Adds the last four slots in the order of their indexes: the folder class, F, G and G's note.
    loadedByIndex.insert(loadedByIndex.end(), {nullptr, loaded[kNewNotes], loadedG, loadedG->m_notes[0]});
    EXPECT_EQ(loadedG->Note(0)->m_pLink, loaded[kNewNotes]);
    // Mismatches are counted so that one shifted index gives a single failure and not thousands.
    int mismatches = 0;
    for (size_t k = 0; k < refIndexes.size(); ++k)
        mismatches += loaded[owned + int(k)] != loadedByIndex[refIndexes[k]];
    EXPECT_EQ(mismatches, 0);
    const Bytes again = Store([&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(again == expected) << FirstDifference(again, expected);

    // Stops at the distinct objects in both arrays. G's note is not among them, as G deletes it.
    for (int i = 0; i < owned; ++i) {
        delete root[i];
        delete loaded[i];
    }
    EXPECT_EQ(g_liveObjects, 0);
}

TEST(CArchiveTest, StringLengthsTakeTheirPrefixes)
{
    // Lengths up to 254 take one byte and those up to 65533 a word after FF. 65534 already needs
    // the double word, because FF followed by the word FFFE marks a Unicode string.
    struct Case {
        DWORD length;
        const char* prefix;
    } cases[] = {{0, "00"},
                 {254, "FE"},
                 {255, "FF FF00"},
                 {65533, "FF FDFF"},
                 {65534, "FF FFFF FEFF0000"},
                 {70000, "FF FFFF 70110100"}};
    for (const Case& c : cases) {
        std::string text(c.length, '\0');
        for (DWORD i = 0; i < c.length; ++i)
            text[i] = char(i * 7); // every byte value, NUL included
        const Bytes stored = Store([&](CArchive& ar) { ar << CString(text); });
        const Bytes expected = Hex(c.prefix) + Bytes(text.begin(), text.end());
        EXPECT_TRUE(stored == expected) << c.length << ": " << FirstDifference(stored, expected);
        CString loaded;
        Load(stored, [&](CArchive& ar) { ar >> loaded; });
        EXPECT_TRUE(loaded.str() == text) << c.length;
    }
}

// Serves for Bytes as well as std::string, since both can insert a range at their end.
template <class T> T Repeat(const T& piece, int count)
{
    T all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

TEST(CArchiveTest, UnicodeStringsOfTheLaterFormatAreReadAsCp932)
{
    // After FF FEFF comes a second length prefix that counts UTF-16 units, not bytes: 2C01
    // announces 300 units, which is 600 bytes. In this inner prefix the word FFFE is an ordinary
    // length and FFFF alone leads to the double word. A double word is accepted for a short text
    // too, as with "ABC".
    struct Case {
        const char* what;
        Bytes stored;
        std::string expected;
    } cases[] = {
        {"byte length", Hex("FF FEFF 02 E565 2C67"), "日本"},
        {"empty", Hex("FF FEFF 00"), ""},
        {"word length", Hex("FF FEFF FF 2C01") + Repeat(Bytes{0x42, 0x30}, 300),
         Repeat(std::string("あ"), 300)},
        {"dword length", Hex("FF FEFF FF FFFF 03000000 4100 4200 4300"), "ABC"},
        {"word length FFFE", Hex("FF FEFF FF FEFF") + Repeat(Bytes{0x41, 0x00}, 0xFFFE),
         std::string(0xFFFE, 'A')},
    };
    for (const Case& c : cases) {
        // Starts with a value so that the empty case shows that reading really replaces it.
        CString loaded("old");
        Load(c.stored, [&](CArchive& ar) { ar >> loaded; });
        EXPECT_TRUE(loaded.str() == c.expected) << c.what << ": " << loaded.GetLength();
    }
}

TEST(CArchiveTest, TruncatedOrOverlongStringsRaiseEndOfFile)
{
    // The cases end inside a prefix or inside the text. In the fifth, three units are announced
    // but one and a half are there.
    const Bytes cases[] = {
        Hex("FF"),
        Hex("FF FF"),
        Hex("FF FFFF 0000"),
        Hex("05 'abc'"),
        Hex("FF FEFF 03 4100 42"),
        Hex("FF FFFF FFFFFFFF 'abc'"), // claims 4 GB: must not be allocated up front
        Hex("FF FEFF FF FFFF FFFFFFFF 4100"),
    };
    for (const Bytes& stored : cases) {
        CString loaded("old");
        try {
            Load(stored, [&](CArchive& ar) { ar >> loaded; });
            ADD_FAILURE() << "read " << stored.size() << " bytes";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        // The target changes only after the whole string has been read, so a caller keeps its old
        // value when the read fails.
        EXPECT_STREQ(loaded, "old");
    }
}

TEST(CArchiveTest, CountsAndScalarsAreLittleEndian)
{
    // Unlike a string length, a count of 0xFFFE still fits the word, since counts have no Unicode
    // marker. Just 0xFFFF is taken, as the sign that a double word follows.
    struct Case {
        DWORD count;
        const char* stored;
    } cases[] = {{0, "0000"}, {0xFFFE, "FEFF"}, {0xFFFF, "FFFF FFFF0000"}, {70000, "FFFF 70110100"}};
    for (const Case& c : cases) {
        const Bytes stored = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(stored, Hex(c.stored)) << c.count;
        DWORD loaded = 0;
        Load(stored, [&](CArchive& ar) { loaded = ar.ReadCount(); });
        EXPECT_EQ(loaded, c.count);
    }

    // Negative numbers are in two's complement, so -2 is FEFFFFFF, and 1.5f is 0x3FC00000 with its
    // low byte first.
    const Bytes scalars = Hex("7F 3412 FEFFFFFF 78563412 0000C03F 000000000000F83F EFCDAB8967452301");
    const Bytes stored = Store([](CArchive& ar) {
        ar << BYTE(0x7F) << WORD(0x1234) << LONG(-2) << DWORD(0x12345678) << 1.5f << 1.5
           << LONGLONG(0x0123456789ABCDEF);
    });
    EXPECT_EQ(stored, scalars);
    Load(scalars, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD d;
        float f;
        double x;
        LONGLONG ll;
        ar >> b >> w >> l >> d >> f >> x >> ll;
        EXPECT_EQ(b, 0x7F);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(d, 0x12345678u);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(ll, 0x0123456789ABCDEF);
    });
}

TEST(CArchiveTest, ObjectSchemaIsSetOnlyWhileTheObjectLoads)
{
    CArcTestNote note("n", 1);
    const Bytes stored = Store([&](CArchive& ar) { ar << &note; });
    Load(stored, [](CArchive& ar) {
        std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CArcTestNote)));
        EXPECT_EQ(static_cast<CArcTestNote*>(loaded.get())->m_loadedSchema, 2u);
        // UINT(-1) stands for no object being loaded.
        EXPECT_EQ(ar.m_nObjectSchema, UINT(-1));
    });
}

TEST(CArchiveTest, ClassesWithoutSchemaCannotBeStored)
{
    // The array's class has no schema number to write into a class record, so storing it has to
    // raise an exception.
    CPtrArray pointers;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(ar << &pointers, CNotSupportedException);
}

TEST(CArchiveTest, WrongDirectionRaisesReadOnlyOrWriteOnly)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    BYTE b = 0;
    try {
        storing >> b;
        ADD_FAILURE();
    } catch (CArchiveException& e) {
        // The cause names what the archive is and not what was tried: reading from a storing
        // archive gives writeOnly.
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    CArchive loading(&file, CArchive::load);
    try {
        loading << b;
        ADD_FAILURE();
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(CArchiveTest, StoringBuffersUntilFlushAndKeepsOrderAcrossLongWrites)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 128);
    ar << BYTE(0);
    // The byte is still in the archive's buffer, so the file stays empty until Flush.
    EXPECT_EQ(file.GetLength(), 0u);
    ar.Flush();
    EXPECT_EQ(file.GetLength(), 1u);
    Bytes expected{0};
    BYTE next = 1;
    // After the flush the buffer is empty. The first three sizes fill it to exactly 128 bytes;
    // then come a write of exactly its size, one longer than it, and mixed ones that straddle its
    // end. The running byte values reveal a piece that is lost or out of place.
    for (UINT size : {1u, 126u, 1u, 128u, 300u, 5u, 200u, 127u}) {
        Bytes piece(size);
        for (BYTE& byte : piece)
            byte = next++;
        ar.Write(piece.data(), size);
        expected += piece;
    }
    // The tail of the data may still be buffered, so the contents are complete only after Close.
    ar.Close();
    EXPECT_EQ(Contents(file), expected);
}

TEST(CArchiveTest, DestructorFlushesUnlessToldNotToAndNeverThrows)
{
    CMemFile flushed;
    {
        CArchive ar(&flushed, CArchive::store);
        ar << DWORD(0x01020304);
    }
    EXPECT_EQ(Contents(flushed), Hex("04030201"));

    CMemFile kept;
    {
        // The flag drops what is buffered when the archive is destroyed without Close, so the four
        // bytes do not reach the file.
        CArchive ar(&kept, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << DWORD(1);
    }
    EXPECT_EQ(kept.GetLength(), 0u);

    // A memory file over two bytes of ours cannot take four.
    BYTE room[2] = {};
    CMemFile full(room, sizeof room, 1);
    // The archive is declared inside the macro's block so that its destructor, where the failing
    // flush happens, runs under the check.
    EXPECT_NO_THROW({
        CArchive ar(&full, CArchive::store);
        ar << DWORD(1);
    });
    CMemFile full2(room, sizeof room, 1);
    CArchive ar(&full2, CArchive::store);
    ar << DWORD(1);
    // Close passes on the error that the destructor swallows, so code that must know whether its
    // data was written has to call Close itself.
    EXPECT_THROW(ar.Close(), CMemoryException);
}

TEST(CArchiveTest, LoadingReadsAheadAndGivesTheRestBackOnClose)
{
    Bytes bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 3);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    {
        CArchive ar(&file, CArchive::load, 128);
        WORD w = 0;
        ar >> w;
        // The first two bytes are 00 and 03, with the low byte first.
        EXPECT_EQ(w, 0x0300);
        EXPECT_GT(file.GetPosition(), 2u); // read ahead
        Bytes middle(700);                 // longer than the buffer
        ar.ReadExact(middle.data(), UINT(middle.size()));
        EXPECT_TRUE(std::equal(middle.begin(), middle.end(), bytes.begin() + 2));
        ar.Close();
        // Close moves the file back over what was buffered but not consumed: 2 + 700 = 702. Code
        // that goes on reading the file directly depends on this.
        EXPECT_EQ(file.GetPosition(), 702u);
    }
    CArchive ar(&file, CArchive::load, 128);
    Bytes rest(400);
    // Read may return fewer bytes than asked for: 1000 - 702 = 298 are left. At the end it returns
    // 0, whereas ReadExact raises an exception for any shortage.
    EXPECT_EQ(ar.Read(rest.data(), UINT(rest.size())), 298u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 298, bytes.begin() + 702));
    EXPECT_EQ(ar.Read(rest.data(), 1), 0u);
    EXPECT_THROW(ar.ReadExact(rest.data(), 1), CArchiveException);
}

TEST(CArchiveTest, TheBytesLeftCountWhatIsBufferedAndWhatTheFileStillHolds)
{
    Bytes bytes(1000);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load, 128);
    // The steps add up, and left is the rest after the read: 1000 - 2 = 998, then 298, then 0. The
    // first step reads nothing, so the count must already be right before anything is consumed.
    struct Step {
        UINT read;
        ULONGLONG left;
    } steps[] = {{0, 1000}, {2, 998}, {700, 298}, {298, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.left);
        Bytes part(step.read);
        ar.ReadExact(part.data(), step.read);
        ULONGLONG left = 0;
        ASSERT_TRUE(ar.GetBytesLeft(left));
        EXPECT_EQ(left, step.left);
    }
}

TEST(CArchiveTest, TextLinesEndAtLfOrCrLf)
{
    // WriteString adds no line end of its own and converts none, so the stored bytes are exactly
    // the text.
    const Bytes stored = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\n\nthree\rfour"); });
    EXPECT_EQ(stored, Hex("'one' 0D0A 'two' 0A 0A 'three' 0D 'four'"));
    Load(stored, [](CArchive& ar) {
        CString line;
        // A lone CR ends a line as well, so the last part gives "three" and "four". An empty line
        // counts as read, and so does the last one without a line end; FALSE comes when nothing is
        // left.
        for (const char* expected : {"one", "two", "", "three", "four"}) {
            ASSERT_TRUE(ar.ReadString(line));
            EXPECT_STREQ(line, expected);
        }
        EXPECT_FALSE(ar.ReadString(line));
    });
}

} // namespace archive_test

// The collections' stored forms (count, then the elements) and their runtime classes, and the
// list's POSITION editing.
#include "platform/base/Collections.h"

#include "platform/base/CArchive.h"
#include "tests/support/ArchiveBytes.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stores the object, checks the bytes, loads them into a new object and stores that again.
template <class T> void ExpectStoredForm(T& object, const char* hex)
{
    // Hex turns the readable form into bytes: digit groups are bytes in file order, and quoted
    // text stands for its characters.
    const Bytes expected = Hex(hex);
    const Bytes stored = Store([&](CArchive& ar) { object.Serialize(ar); });
    EXPECT_EQ(stored, expected) << object.GetRuntimeClass()->m_lpszClassName;
    // The second store needs no way to compare elements: if loading lost, added or reordered
    // anything, the bytes written from the new object would differ.
    T loaded;
    Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), expected)
        << object.GetRuntimeClass()->m_lpszClassName;
}

TEST(CollectionsTest, NumberAndStringCollectionsStoreCountThenElements)
{
    CDWordArray dwords;
    dwords.Add(1);
    dwords.Add(0x12345678);
    // The count takes two bytes and each element four, low byte first, so 0x12345678 is stored as
    // 78 56 34 12.
    ExpectStoredForm(dwords, "0200 01000000 78563412");
    CWordArray words;
    words.Add(0xBEEF);
    ExpectStoredForm(words, "0100 EFBE");
    CByteArray bytes;
    // An empty array still writes its count, two zero bytes, so a load has something to read.
    ExpectStoredForm(bytes, "0000");
    bytes.Add(0xFF);
    bytes.Add(0);
    ExpectStoredForm(bytes, "0200 FF00");
    CStringArray strings;
    strings.Add("a");
    strings.Add("表");
    strings.Add("");
    // Each string is a length byte and then its bytes, with no terminator. The length counts bytes
    // and not characters: "表" is the pair 95 5C, so its length is 02, and the empty string is the
    // single byte 00.
    ExpectStoredForm(strings, "0300 01 'a' 02 955C 00");
    CStringList list;
    list.AddTail("x");
    list.AddTail("yz");
    ExpectStoredForm(list, "0200 01 'x' 02 'yz'");
}

TEST(CollectionsTest, ObjectCollectionsStoreEachElementAsAnObject)
{
    auto inner = std::make_unique<CStringArray>();
    inner->Add("x");
    CObArray array;
    array.Add(inner.get());
    // The same pointer is added twice on purpose, to see that the archive writes the object once
    // and then refers back to it.
    array.Add(inner.get());
    array.Add(nullptr);
    // After the count, FFFF announces a class not seen before, followed by its schema 0000, the
    // name length 000C (12) and the name. The object's own data is 0100 01 'x'. Class and object
    // are numbered in the order they appear, the class as 1 and the object as 2, so the second
    // element is just 0200. A null pointer is 0000.
    const Bytes expected = Hex("0300 FFFF 0000 0C00 'CStringArray' 0100 01 'x' 0200 0000");
    EXPECT_EQ(Store([&](CArchive& ar) { array.Serialize(ar); }), expected);
    CObList list;
    list.AddTail(inner.get());
    list.AddTail(static_cast<CObject*>(nullptr));
    list.AddTail(inner.get());
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }),
              Hex("0300 FFFF 0000 0C00 'CStringArray' 0100 01 'x' 0000 0200"));

    CObArray loaded;
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 3);
    // The array does not delete its elements, so the test takes the loaded object over. One owner
    // is enough, and a second would delete it twice, because elements 0 and 1 are the same object.
    std::unique_ptr<CObject> owner(loaded[0]);
    ASSERT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_STREQ(static_cast<CStringArray*>(loaded[0])->GetAt(0), "x");
    EXPECT_EQ(loaded[1], loaded[0]);
    EXPECT_EQ(loaded[2], nullptr);
}

// As in the class library: loading replaces an array's elements and appends to a list's.
TEST(CollectionsTest, LoadingReplacesArraysAndAppendsToLists)
{
    const Bytes two = Hex("0200 01 'b' 01 'c'");
    CStringArray array;
    array.Add("a");
    Load(two, [&](CArchive& ar) { array.Serialize(ar); });
    ASSERT_EQ(array.GetSize(), 2);
    EXPECT_STREQ(array[0], "b");
    CStringList list;
    list.AddTail("a");
    Load(two, [&](CArchive& ar) { list.Serialize(ar); });
    // "a" was there before and the two loaded strings follow it, which makes three.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetHead(), "a");
    EXPECT_STREQ(list.GetTail(), "c");
}

// A count that claims more than the archive holds: the end of the file, no allocation for the
// claim, and the collection as it was.
TEST(CollectionsTest, TruncatedLoadsRaiseEndOfFileAndKeepTheCollection)
{
    // The first row claims three elements: the numbers stop after two, and the second string
    // announces two bytes but has one. In the second row FFFF says that a 32-bit count follows,
    // here 0xFFFFFFFF, with a single element behind it. The third row ends in the middle of the
    // count itself.
    struct Case {
        const char* dwords;
        const char* strings;
    } cases[] = {{"0300 01000000 02000000", "0300 01 'a' 02 'b'"},
                 {"FFFF FFFFFFFF 01000000", "FFFF FFFFFFFF 01 'a'"},
                 {"05", "05"}};
    for (const Case& c : cases) {
        CDWordArray dwords;
        dwords.Add(9);
        EXPECT_THROW(Load(Hex(c.dwords), [&](CArchive& ar) { dwords.Serialize(ar); }), CArchiveException)
            << c.dwords;
        ASSERT_EQ(dwords.GetSize(), 1);
        EXPECT_EQ(dwords[0], 9u);
        CStringList strings;
        strings.AddTail("keep");
        EXPECT_THROW(Load(Hex(c.strings), [&](CArchive& ar) { strings.Serialize(ar); }), CArchiveException)
            << c.strings;
        EXPECT_EQ(strings.GetCount(), 1);
    }
    CWordArray words;
    // The first word is complete and the second has only one of its two bytes. The complete one is
    // not kept either, so the array stays empty.
    EXPECT_THROW(Load(Hex("0200 0100 02"), [&](CArchive& ar) { words.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(words.GetSize(), 0);
}

// Elements read before the failure stay in the array for its owner to delete; the element whose
// own load failed is deleted by the archive (the leak checker sees the rest).
TEST(CollectionsTest, FailedObjectArrayLoadKeepsWhatWasRead)
{
    // The first object is whole. The second begins with 0180, that is 0x8001: the high bit marks a
    // class already seen and the rest is its number, 1. It then claims two strings and the data
    // ends after 'y'.
    const Bytes stored = Hex("0200 FFFF 0000 0C00 'CStringArray' 0100 01 'x' 0180 0200 01 'y'");
    CObArray loaded;
    try {
        Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
        // Reached only when the load returns without throwing.
        ADD_FAILURE();
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // Only the finished object is in the array. The test has to delete it, as the array will not.
    ASSERT_EQ(loaded.GetSize(), 1);
    delete loaded[0];
}

TEST(CollectionsTest, RuntimeClasses)
{
    struct Case {
        CRuntimeClass* cls;
        const char* name;
        bool creatable;
    } cases[] = {{RUNTIME_CLASS(CObArray), "CObArray", true},
                 {RUNTIME_CLASS(CPtrArray), "CPtrArray", false},
                 {RUNTIME_CLASS(CDWordArray), "CDWordArray", true},
                 {RUNTIME_CLASS(CWordArray), "CWordArray", true},
                 {RUNTIME_CLASS(CByteArray), "CByteArray", true},
                 {RUNTIME_CLASS(CUIntArray), "CUIntArray", false},
                 {RUNTIME_CLASS(CStringArray), "CStringArray", true},
                 {RUNTIME_CLASS(CObList), "CObList", true},
                 {RUNTIME_CLASS(CPtrList), "CPtrList", false},
                 {RUNTIME_CLASS(CStringList), "CStringList", true}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.cls->m_lpszClassName, c.name);
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.cls);
        // Schema 0xFFFF marks a class that cannot be stored or created by name. The pointer and
        // UINT collections carry it, while the others have schema 0.
        EXPECT_EQ(c.cls->m_wSchema, c.creatable ? 0u : 0xFFFFu) << c.name;
        EXPECT_TRUE(c.cls->IsDerivedFrom(RUNTIME_CLASS(CObject)));
        // CreateObject returns null for the classes that are not creatable, which is why the
        // checks on the object stand behind an if.
        std::unique_ptr<CObject> object(c.cls->CreateObject());
        EXPECT_EQ(object != nullptr, c.creatable) << c.name;
        if (object) {
            EXPECT_EQ(object->GetRuntimeClass(), c.cls);
            EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
            EXPECT_TRUE(object->IsSerializable());
        }
    }
    EXPECT_STREQ(RUNTIME_CLASS(CObject)->m_lpszClassName, "CObject");
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(RUNTIME_CLASS(CObList)));
    CStringList list;
    // Both are lists, but neither class derives from the other.
    EXPECT_FALSE(list.IsKindOf(RUNTIME_CLASS(CObList)));
    CPtrList pointers;
    EXPECT_FALSE(pointers.IsSerializable());
}

TEST(CollectionsTest, ListEditingByPosition)
{
    CStringList list;
    // The list grows as b, ab, abd, abcd, 0abcd, 0abcde. A null position means the end of the list
    // that the call works towards: InsertBefore puts the element at the head, InsertAfter at the
    // tail.
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.InsertAfter(b, "d");
    list.InsertBefore(list.Find("d"), "c");
    list.InsertBefore(nullptr, "0");
    list.InsertAfter(nullptr, "e");
    // Walks the list from both ends and compares the results, so a wrong backward link shows even
    // when the forward order is right. Reversing the text works because each element is one
    // single-byte character.
    auto joined = [&] {
        CString all;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            all += list.GetNext(pos);
        CString reversed;
        for (POSITION pos = list.GetTailPosition(); pos;)
            reversed += list.GetPrev(pos);
        reversed.MakeReverse();
        EXPECT_STREQ(all, reversed);
        return all;
    };
    EXPECT_STREQ(joined(), "0abcde");
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_STREQ(list.GetAt(list.FindIndex(3)), "c");
    // Indexes start at 0, so 6 is the first one past the end of six elements.
    EXPECT_EQ(list.FindIndex(6), nullptr);
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    list.RemoveAt(list.Find("c"));
    EXPECT_STREQ(joined(), "abd");
    EXPECT_STREQ(list.RemoveHead(), "a");
    EXPECT_STREQ(list.RemoveTail(), "d");
    // This takes the only element left, so the head and the tail both have to become null.
    EXPECT_STREQ(list.RemoveTail(), "b");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

} // namespace

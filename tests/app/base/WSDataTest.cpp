// Workspace records and WORKSPC.DAT: the stored form byte for byte, most-recently-used order, the
// save count, and damaged files that must add nothing to the list.
#include "app/base/WSData.h"

#include "app/QuilvexApp.h"
#include "platform/base/Exceptions.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The nine stored values of one record as LONGs, so that a whole record compares with a single ==.
// The member order is also the order of the brace initialisers below and of FieldsOf; reordering
// one without the others would silently swap values.
struct Fields {
    LONG valid, iconic, maximized, left, top, right, bottom, open, counts;
    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const CWSData& r)
{
    return {r.m_bValid,     r.m_bIconic,     r.m_bMaximized, r.m_rect.left,         r.m_rect.top,
            r.m_rect.right, r.m_rect.bottom, r.m_bOpen,      r.m_bCountsTowardLimit};
}

// Appends at the tail, so the order of calls is the order in the list, head first. The returned
// pointer lets a test check later for the same object, not just an equal one.
template <class T> T* NewRecord(CWSList& list, const Fields& f)
{
    auto* record = new T;
    record->m_bValid = f.valid;
    record->m_bIconic = f.iconic;
    record->m_bMaximized = f.maximized;
    record->m_rect = CRect(f.left, f.top, f.right, f.bottom);
    record->m_bOpen = f.open;
    record->m_bCountsTowardLimit = f.counts;
    list.AddTail(record);
    return record;
}

// The index must be below GetCount(), because FindIndex gives null past the end; hence the count
// checks before most uses.
CWSData* At(CWSList& list, int index)
{
    return static_cast<CWSData*>(list.GetAt(list.FindIndex(index)));
}

// Three records: a plain one, a home-party selector's and a plain one again (its class by index).
const Fields kFirst{1, 0, 1, 10, 20, 300, 200, 1, 1};
// The zero open and counts flags differ from the other two records, so a swapped or skipped field
// shows.
const Fields kSecond{1, 1, 0, 0, 0, 640, 480, 0, 0};
// The rectangle leaves the 16-bit range on both sides: -5 is stored as FFFB and 70000 as 1170 hex,
// which is 4464.
const Fields kThird{0, 0, 0, -5, 70000, 1, 2, 1, 1};
// Little-endian words: the count 3, then for each object a class tag and its fields. FFFF
// introduces a new class with schema, name length and name. 0180 is 8001 hex, the known class at
// index 1, because classes and objects share one numbering: CWSData 1, its first record 2,
// CHPSelectWSData 3, its record 4. The nine values follow a leading zero word, and the selector's
// record has one more word at its end.
const Bytes kThreeRecords = Hex("0300"
                                "FFFF 0000 0700 'CWSData'"
                                "0000 0100 0000 0100 0A00 1400 2C01 C800 0100 0100"
                                "FFFF 0000 0F00 'CHPSelectWSData'"
                                "0000 0100 0100 0000 0000 0000 8002 E001 0000 0000 0000"
                                "0180"
                                "0000 0000 0000 0000 FBFF 7011 0100 0200 0100 0100");

void FillThree(CWSList& list)
{
    NewRecord<CWSData>(list, kFirst);
    NewRecord<CHPSelectWSData>(list, kSecond);
    NewRecord<CWSData>(list, kThird);
}

TEST(WSDataTest, WorkspaceFileBytesRoundTrip)
{
    CQuilvexApp app;
    CWSList list;
    FillThree(list);
    const Bytes stored = Store(list);
    EXPECT_EQ(stored, kThreeRecords) << FirstDifference(stored, kThreeRecords);

    CWSList loaded;
    // Loads the fixed bytes rather than the output of Store, so an error made alike in both
    // directions cannot cancel out.
    Load(loaded, kThreeRecords);
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(At(loaded, 0)->GetRuntimeClass(), RUNTIME_CLASS(CWSData));
    EXPECT_EQ(At(loaded, 1)->GetRuntimeClass(), RUNTIME_CLASS(CHPSelectWSData));
    EXPECT_EQ(At(loaded, 2)->GetRuntimeClass(), RUNTIME_CLASS(CWSData));
    EXPECT_EQ(FieldsOf(*At(loaded, 0)), kFirst);
    EXPECT_EQ(FieldsOf(*At(loaded, 1)), kSecond);
    // Only the low 16 bits are kept, and they come back without sign.
    EXPECT_EQ(FieldsOf(*At(loaded, 2)), (Fields{0, 0, 0, 65531, 70000 - 65536, 1, 2, 1, 1}));
    // Storing again gives the same bytes although two values changed on loading: 65531 and -5
    // share their low 16 bits.
    EXPECT_EQ(Store(loaded), kThreeRecords);
}

TEST(WSDataTest, TheRetiredMailSelectorRecordStillLoads)
{
    // Same layout as the home-party record, with the extra word at the end; the name length 1100
    // is 17.
    const Bytes bytes = Hex("0100 FFFF 0000 1100 'CMailSelectWSData'"
                            "0000 0100 0000 0000 0100 0200 0300 0400 0000 0100 0000");
    CWSList list;
    Load(list, bytes);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(At(list, 0)->GetRuntimeClass(), RUNTIME_CLASS(CMailSelectWSData));
    EXPECT_EQ(FieldsOf(*At(list, 0)), (Fields{1, 0, 0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(Store(list), bytes);
}

TEST(WSDataTest, ASaveWritesTheMostRecentlyUsedSaveCount)
{
    CQuilvexApp app;
    CWSList list;
    // The left edge serves as the record's identity: 0 at the head up to 19 at the tail.
    for (LONG i = 0; i < 20; ++i)
        NewRecord<CWSData>(list, Fields{1, 0, 0, i, 0, 0, 0, 0, 1});
    // A count of -1 sets no limit, 0 writes an empty list, and 25 is more than there is, so all 20
    // are written.
    struct Case {
        int saveCount;
        int written;
    } cases[] = {{-1, 20}, {10, 10}, {0, 0}, {25, 20}};
    for (const Case& c : cases) {
        list.SetSaveCount(c.saveCount);
        CWSList loaded;
        Load(loaded, Store(list));
        ASSERT_EQ(loaded.GetCount(), c.written) << c.saveCount;
        for (int i = 0; i < c.written; ++i)
            EXPECT_EQ(At(loaded, i)->m_rect.left, i);
    }
    EXPECT_EQ(list.GetCount(), 20); // the list itself keeps every record
}

TEST(WSDataTest, MoveToFrontPutsTheRecordAtTheHead)
{
    CQuilvexApp app;
    CWSList list;
    CWSData* r[4];
    for (LONG i = 0; i < 4; ++i)
        r[i] = NewRecord<CWSData>(list, Fields{0, 0, 0, i, 0, 0, 0, 0, 1});
    // Never added to the list; moving it must leave the order as it is.
    CWSData stranger;
    // The cases build on each other, since the list is not reset between them. From 0 1 2 3,
    // moving r[2] gives 2 0 1 3, moving it again changes nothing, and r[3] then gives 3 2 0 1.
    struct Case {
        CWSData* moved;
        std::vector<LONG> order;
    } cases[] = {
        {r[2], {2, 0, 1, 3}},      {r[2], {2, 0, 1, 3}}, {r[3], {3, 2, 0, 1}},
        {&stranger, {3, 2, 0, 1}}, {r[1], {1, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        list.MoveToFront(c.moved);
        std::vector<LONG> order;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            order.push_back(static_cast<CWSData*>(list.GetNext(pos))->m_rect.left);
        EXPECT_EQ(order, c.order);
    }
}

TEST(WSDataTest, DamagedFilesAddNothing)
{
    // The first two files hold a complete record before the damage, so they show that records
    // already read are dropped too. In the second, 0200 refers back to object 2, the record just
    // read, and would put one object in the list twice. In the third, 0000 is a null object.
    // CObList is a real class, but not a workspace record.
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"cut inside a record",
         Hex("0200 FFFF 0000 0700 'CWSData' 0000 0100 0000 0100 0A00 1400 2C01 C800 0100 "
             "0100 FFFF 0000 0700 'CWSData' 0000 01"),
         CArchiveException::endOfFile},
        {"the same record twice",
         Hex("0200 FFFF 0000 0700 'CWSData' 0000 0100 0000 0100 0A00 1400 2C01 C800 "
             "0100 0100 0200"),
         CArchiveException::badIndex},
        {"no record", Hex("0100 0000"), CArchiveException::badIndex},
        {"a class that is no record", Hex("0100 FFFF 0000 0700 'CObList' 0000"), CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        CWSList list;
        // A record present beforehand tells "adds nothing" apart from "empties the list".
        CWSData* kept = NewRecord<CWSData>(list, kFirst);
        try {
            Load(list, c.bytes);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        ASSERT_EQ(list.GetCount(), 1) << c.what;
        EXPECT_EQ(At(list, 0), kept);
    }
}

TEST(WSDataTest, LoadSaveUsesWorkspcDatOfTheDataFolder)
{
    CTestFolder folder;
    CQuilvexApp app;
    // LoadSave finds the file through this folder, so it is set before the first call.
    app.m_strDataFolder = folder.Root().c_str();
    CWSList list;
    FillThree(list);
    EXPECT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(folder.Read("WORKSPC.DAT"), std::string(kThreeRecords.begin(), kThreeRecords.end()));

    CWSList loaded;
    EXPECT_TRUE(loaded.LoadSave(FALSE));
    EXPECT_EQ(loaded.GetCount(), 3);

    // A damaged file is reported and leaves the list empty; the start goes on.
    folder.Write("WORKSPC.DAT", std::string("\x02\x00\xFF\xFF", 4));
    // The four bytes promise two records and end right after the new-class tag. The responder has
    // to exist before LoadSave, which shows the message box.
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10115, IDOK);
    CWSList damaged;
    EXPECT_FALSE(damaged.LoadSave(FALSE));
    EXPECT_TRUE(damaged.IsEmpty());
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(WSDataTest, TheHomePartyRecordIsFoundOrMadeAtTheHead)
{
    CQuilvexApp app;
    EXPECT_EQ(CHPSelectWSData::GetOrCreate(), nullptr); // no list yet
    app.m_pWorkspaceList = std::make_unique<CWSList>();
    CWSList& list = *app.m_pWorkspaceList;
    // With a plain record already there, the made one can only be at index 0 if it was put in at
    // the head.
    NewRecord<CWSData>(list, kFirst);
    CHPSelectWSData* made = CHPSelectWSData::GetOrCreate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(At(list, 0), made);
    EXPECT_FALSE(made->m_bValid);
    EXPECT_FALSE(made->m_bOpen);
    EXPECT_TRUE(made->m_bCountsTowardLimit);
    // Index 1 is the plain record by now. Moving it forward takes the home-party record off the
    // head, so the next call has to search for it instead of looking only at the first entry.
    list.MoveToFront(At(list, 1));
    EXPECT_EQ(CHPSelectWSData::GetOrCreate(), made);
    EXPECT_EQ(list.GetCount(), 2);
}

} // namespace

// The lists after a room is closed, a place deleted or a forum deleted: what goes, what is held,
// what moves to the closed-room key, and that nothing of another place is touched.
#include "autopilot/WalkList.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoList.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "mail/ResTitleFormatList.h"
#include "store/AutoDeleteList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pairs = std::vector<std::string>; // "area/key"

// Fills every list of the application that a clean-up reaches with entries of two forums that
// share room keys, then calls one clean-up function and compares what is left. The helpers flatten
// each list into "area/key" strings in list order, so a single comparison covers content, order
// and duplicates. An entry that disappears from the wrong forum shows up at once, because FORUMA
// and FORUMB both have a ROOM01 and an L3.
class WalkListCleanUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_app.m_pCheckedList = std::make_unique<CCheckedList>();
        m_app.m_pFoundList = std::make_unique<CFoundList>();
        m_app.m_pAutoDeleteList = std::make_unique<CAutoDeleteList>();
        // The reservation list comes from a global function and not from a member of this fixture,
        // so it is emptied before and after each test to keep entries from leaking into the next
        // one.
        GetReservationList()->DeleteAll();

        for (const char* key : {"ROOM01", "ROOM02", "L3"})
            m_walk.FindOrAddRoom("FORUMA", key)->m_wWalkMode = kWalkTitles;
        m_walk.FindOrAddRoom("FORUMB", "ROOM01");
        // L3 stands in both forums and L4 beside it in FORUMA, so a removal that compares just the
        // room or just the forum would take too much.
        m_dates.FindOrAddForum("FORUMA")->FindOrAddRoom("L3");
        m_dates.FindOrAddForum("FORUMA")->FindOrAddRoom("L4");
        m_dates.FindOrAddForum("FORUMB")->FindOrAddRoom("L3");
        // ROOM01 is reserved twice: the tests need to see that both entries are treated, with no
        // more than one message.
        for (const char* room : {"ROOM01", "ROOM01", "ROOM02", "L3"})
            Reserve("FORUMA", room);
        Reserve("FORUMB", "ROOM01");
        for (const auto& [area, room] : kPairs) {
            m_app.m_pDoneList->InsertSorted(CDoneItem(area, room));
            for (CRoomNameList* list : RoomNameLists())
                list->AddUnique(area, room);
        }
        for (const char* area : {"FORUMA", "FORUMB"}) {
            auto* setting = new CAutoDeleteData;
            setting->m_strArea = area;
            setting->m_strName = "ROOM01";
            m_app.m_pAutoDeleteList->AddTail(setting);
        }
        m_app.m_pResTitleFormats = std::make_unique<CResTitleFormatList>();
        // The first element names std::pair so that the list's type can be deduced; the bare
        // braces after it convert to that type. The entry with two empty strings belongs to no
        // forum, the one with an empty room to the whole of FORUMA, and FORUMA/ROOM01 is there
        // twice.
        for (const auto& [area, room] : {std::pair{"", ""}, {"FORUMA", ""}, {"FORUMA", "ROOM01"}, {"FORUMA", "L3"},
                                         {"FORUMB", "ROOM01"}, {"FORUMA", "ROOM01"}})
            m_app.m_pResTitleFormats->AddTail(new CResTitleFormatData(area, room, 2));
    }
    void TearDown() override { GetReservationList()->DeleteAll(); }

    // Appends at the tail, so the expected reservations read in the order of the calls. The hold
    // state is left as constructed, which the tests expect to be 0.
    static void Reserve(const char* area, const char* room)
    {
        auto* item = new CToDoItem;
        item->m_strArea = area;
        item->m_strSubArea = room;
        item->m_nOpCode = kToDoPost;
        GetReservationList()->AddTail(item);
    }
    // Hands out plain pointers to lists the application owns. They are filled in by SetUp, so this
    // must not be called earlier.
    std::vector<CRoomNameList*> RoomNameLists()
    {
        return {m_app.m_pUnReadList.get(), m_app.m_pCheckedList.get(), m_app.m_pFoundList.get()};
    }

    static std::string Pair(const CString& area, const CString& key)
    {
        return std::string(area) + "/" + std::string(key);
    }
    // When holds is given, it receives one state per reservation at the same index as the returned
    // pair. It is appended to and not cleared, so pass an empty vector.
    static Pairs Reservations(std::vector<int>* holds = nullptr)
    {
        Pairs pairs;
        CToDoList* list = GetReservationList();
        // GetNext returns the entry at pos and moves pos on; it becomes null after the last entry,
        // which ends the loop. An empty list starts with null and gives no pairs.
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* item = static_cast<const CToDoItem*>(list->GetNext(pos));
            pairs.push_back(Pair(item->m_strArea, item->m_strSubArea));
            if (holds)
                holds->push_back(item->m_nHoldState);
        }
        return pairs;
    }
    // Walks forum by forum, then room by room. A forum without rooms adds nothing here, so whether
    // the forum's own entry exists has to be asked with FindForum.
    Pairs WalkEntries() const
    {
        Pairs pairs;
        for (POSITION pos = m_walk.m_ForumList.GetHeadPosition(); pos;) {
            const auto* forum = static_cast<const CForumWalkData*>(m_walk.m_ForumList.GetNext(pos));
            for (POSITION at = forum->m_RoomList.GetHeadPosition(); at;)
                pairs.push_back(
                    Pair(forum->m_strName,
                         static_cast<const CRoomWalkData*>(forum->m_RoomList.GetNext(at))->m_strKey));
        }
        return pairs;
    }
    Pairs DateEntries() const
    {
        Pairs pairs;
        for (POSITION pos = m_dates.m_ForumList.GetHeadPosition(); pos;) {
            const auto* forum = static_cast<const CForumDateData*>(m_dates.m_ForumList.GetNext(pos));
            for (POSITION at = forum->m_RoomList.GetHeadPosition(); at;)
                pairs.push_back(
                    Pair(forum->m_strName,
                         static_cast<const CRoomDateData*>(forum->m_RoomList.GetNext(at))->m_strRoom));
        }
        return pairs;
    }
    Pairs DonePairs() const
    {
        Pairs pairs;
        for (POSITION pos = m_app.m_pDoneList->GetHeadPosition(); pos;) {
            const auto* item = static_cast<const CDoneItem*>(m_app.m_pDoneList->GetNext(pos));
            pairs.push_back(Pair(item->m_strArea, item->m_strItem));
        }
        return pairs;
    }
    static Pairs NamePairs(const CRoomNameList& list)
    {
        Pairs pairs;
        CString area, name;
        // This GetNext reports the end by returning false, so area and name are used only after a
        // successful step.
        for (POSITION pos = list.GetHeadPosition(); list.GetNext(pos, area, name);)
            pairs.push_back(Pair(area, name));
        return pairs;
    }
    Pairs AutoDeletePairs() const
    {
        Pairs pairs;
        for (POSITION pos = m_app.m_pAutoDeleteList->GetHeadPosition(); pos;) {
            const auto* data = static_cast<const CAutoDeleteData*>(m_app.m_pAutoDeleteList->GetNext(pos));
            pairs.push_back(Pair(data->m_strArea, data->m_strName));
        }
        return pairs;
    }
    Pairs ReplyTitlePairs() const
    {
        Pairs pairs;
        for (POSITION pos = m_app.m_pResTitleFormats->GetHeadPosition(); pos;) {
            const auto* data = static_cast<const CResTitleFormatData*>(m_app.m_pResTitleFormats->GetNext(pos));
            pairs.push_back(Pair(data->m_strForum, data->m_strRoom));
        }
        return pairs;
    }
    void ExpectRoomNameLists(const Pairs& expected)
    {
        for (CRoomNameList* list : RoomNameLists())
            EXPECT_EQ(NamePairs(*list), expected);
    }

    static constexpr std::pair<const char*, const char*> kPairs[] = {
        {"FORUMA", "ROOM01"}, {"FORUMA", "ROOM02"}, {"FORUMB", "ROOM01"}};

    // Must stay the first of these members: the initialisers of m_walk and m_dates assign new
    // lists into it and bind references to them. The references hold only as long as nobody
    // replaces those two lists in the application.
    CQuilvexApp m_app;
    // The application's lists, where the clean-up reaches them.
    CWalkList& m_walk = *(m_app.m_pWalkList = std::make_unique<CWalkList>());
    CDateList& m_dates = *(m_app.m_pDateList = std::make_unique<CDateList>());
    CMessageBoxResponder m_boxes; // a box without a rule fails the test
};

TEST_F(WalkListCleanUpTest, ClosingARoomHoldsItsReservationsAndMovesItsPairs)
{
    // Repeats, because two of the three closings below bring up the box.
    m_boxes.OnMessage(IDS_10400, IDOK, CMessageBoxResponder::Repeat::Always);
    RemoveClosedRoom("FORUMA", "ROOM01", "C0001");
    EXPECT_EQ(m_boxes.Shown().size(), 1u); // two reservations, one message

    std::vector<int> holds;
    EXPECT_EQ(Reservations(&holds),
              (Pairs{"FORUMA/ROOM01", "FORUMA/ROOM01", "FORUMA/ROOM02", "FORUMA/L3", "FORUMB/ROOM01"}));
    // State 3 marks the held reservations. They keep their old key ROOM01 and their place in the
    // list; the reservation of the same key in FORUMB stays at 0.
    EXPECT_EQ(holds, (std::vector<int>{3, 3, 0, 0, 0}));
    // The walk entry is dropped and not renamed: no C0001 appears here, unlike in the lists below.
    EXPECT_EQ(WalkEntries(), (Pairs{"FORUMA/ROOM02", "FORUMA/L3", "FORUMB/ROOM01"}));
    EXPECT_EQ(DonePairs(), (Pairs{"FORUMA/C0001", "FORUMA/ROOM02", "FORUMB/ROOM01"}));
    ExpectRoomNameLists({"FORUMA/C0001", "FORUMA/ROOM02", "FORUMB/ROOM01"});
    EXPECT_EQ(AutoDeletePairs(), (Pairs{"FORUMA/C0001", "FORUMB/ROOM01"}));

    // A second room closed onto a key that is there already leaves that pair once.
    RemoveClosedRoom("FORUMA", "ROOM02", "C0001");
    // ROOM02 had one reservation, which brings the second message.
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(DonePairs(), (Pairs{"FORUMA/C0001", "FORUMB/ROOM01"}));
    ExpectRoomNameLists({"FORUMA/C0001", "FORUMB/ROOM01"});

    // Nothing reserved there: no message.
    RemoveClosedRoom("FORUMB", "ROOM09", "C0002");
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    // Closing rooms leaves the date entries as SetUp made them.
    EXPECT_EQ(DateEntries(), (Pairs{"FORUMA/L3", "FORUMA/L4", "FORUMB/L3"}));
}

TEST_F(WalkListCleanUpTest, DeletingAPlaceRemovesEverythingOfItSilently)
{
    // The second argument names one place, so the rest of FORUMA has to survive the call.
    RemoveClosedForum("FORUMA", "L3");
    EXPECT_EQ(WalkEntries(), (Pairs{"FORUMA/ROOM01", "FORUMA/ROOM02", "FORUMB/ROOM01"}));
    EXPECT_EQ(DateEntries(), (Pairs{"FORUMA/L4", "FORUMB/L3"}));
    // Five reservations were made, and the one for L3 is gone.
    EXPECT_EQ(Reservations().size(), 4u);

    RemoveClosedForum("FORUMA", "ROOM01");
    EXPECT_TRUE(m_boxes.Shown().empty());
    // Here both ROOM01 reservations are deleted, where closing the room would have kept them on
    // hold.
    EXPECT_EQ(Reservations(), (Pairs{"FORUMA/ROOM02", "FORUMB/ROOM01"}));
    EXPECT_EQ(WalkEntries(), (Pairs{"FORUMA/ROOM02", "FORUMB/ROOM01"}));
    EXPECT_EQ(DonePairs(), (Pairs{"FORUMA/ROOM02", "FORUMB/ROOM01"}));
    ExpectRoomNameLists({"FORUMA/ROOM02", "FORUMB/ROOM01"});
    EXPECT_EQ(AutoDeletePairs(), (Pairs{"FORUMB/ROOM01"}));
    // Both formats of that room go, the forum's default and the other rooms' stay.
    EXPECT_EQ(ReplyTitlePairs(), (Pairs{"/", "FORUMA/", "FORUMB/ROOM01"}));

    // A place of an area the walk list does not know yet gets that area's entry.
    RemoveClosedForum("HP", "PARTY1");
    // Asked directly, since WalkEntries would not show a forum that has no rooms.
    EXPECT_NE(m_walk.FindForum("HP"), nullptr);
}

TEST_F(WalkListCleanUpTest, DeletingAForumRemovesTheWholeArea)
{
    RemoveForumEntries("FORUMA");
    EXPECT_TRUE(m_boxes.Shown().empty());
    // The forum entries themselves must go, which the flattened pairs below could not tell from
    // forums left empty.
    EXPECT_EQ(m_walk.FindForum("FORUMA"), nullptr);
    EXPECT_EQ(m_dates.FindForum("FORUMA"), nullptr);
    EXPECT_EQ(WalkEntries(), (Pairs{"FORUMB/ROOM01"}));
    EXPECT_EQ(DateEntries(), (Pairs{"FORUMB/L3"}));
    EXPECT_EQ(Reservations(), (Pairs{"FORUMB/ROOM01"}));
    EXPECT_EQ(DonePairs(), (Pairs{"FORUMB/ROOM01"}));
    ExpectRoomNameLists({"FORUMB/ROOM01"});
    EXPECT_EQ(AutoDeletePairs(), (Pairs{"FORUMB/ROOM01"}));
    // The format without a forum stays, while FORUMA's own default goes with its rooms.
    EXPECT_EQ(ReplyTitlePairs(), (Pairs{"/", "FORUMB/ROOM01"}));
}

} // namespace

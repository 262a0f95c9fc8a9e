// The to-do list: TODOLST2.DAT and its older forms byte for byte, the sort order, reservations, and
// what the end of an access and a failed entry do to the items.
#include "autopilot/ToDoList.h"
#include "autopilot/ReservationDlg.h"

#include "mail/MailDB.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// The tests fill this by position, so the field order matters. hold comes last and defaults to 0,
// so a row of six values makes an item with no hold state and a seventh value sets one.
struct ItemSpec {
    int autoMade;
    const char* id;
    const char* area;
    const char* second;
    const char* sub;
    int code;
    int hold = 0;
};

// Returns a new heap item that the caller must pass on, either to a list or into a unique_ptr.
// Parameters and the extra text keep whatever the constructor gave them, so tests that need them
// set them afterwards.
CToDoItem* MakeItem(const ItemSpec& spec)
{
    auto* item = new CToDoItem;
    item->m_bAuto = spec.autoMade;
    item->m_strUserID = spec.id;
    item->m_strArea = spec.area;
    item->m_strSecondKey = spec.second;
    item->m_strSubArea = spec.sub;
    item->m_nOpCode = spec.code;
    item->m_nHoldState = spec.hold;
    return item;
}

// "ID AREA SUB code" per item, in list order.
std::vector<std::string> Describe(const CToDoList& list)
{
    std::vector<std::string> lines;
    // GetNext returns the item at pos and moves pos on, so the loop has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* item = static_cast<const CToDoItem*>(list.GetNext(pos));
        char code[16];
        // The code is hex without a prefix, and a hold state is added only when it isn't zero:
        // 0x390 held at 1 gives "390h1". The second key, the auto flag and the parameters are left
        // out, so items that differ only in those read the same. An empty ID leaves a leading
        // space, as in " FX  390".
        std::snprintf(code, sizeof code, "%x", item->m_nOpCode);
        lines.push_back(item->m_strUserID.str() + " " + item->m_strArea.str() + " " +
                        item->m_strSubArea.str() + " " + code +
                        (item->m_nHoldState ? "h" + std::to_string(item->m_nHoldState) : ""));
    }
    return lines;
}

// Item records as the current version writes them.
Bytes Record(bool first, WORD autoMade, const std::string& area, const std::string& second,
             const std::string& sub, WORD code, const std::string (&params)[5], WORD hold,
             const std::string& extra, const std::string& id)
{
    // The first object in the file introduces the class by name and later ones refer back to it,
    // so a record built with first set fits only at the head. The "\t2" string marks the current
    // form.
    Bytes bytes = (first ? NewClass("CToDoItem") : ClassRef(1)) + W(autoMade) + Str("\t2") + Str(area) +
                  Str(second) + Str(sub) + W(code);
    for (const std::string& param : params)
        bytes += Str(param);
    // The ID is the very last field. The "\t1" form stops after the extra text, and the form
    // without a marker stops after the five parameters.
    return bytes + W(hold) + Str(extra) + Str(id);
}

const std::string kNoParams[5] = {"", "", "", "", ""};
// The path of the upload file sits in the last slot, index 4, the same slot that
// DeleteOrphanUploadFiles is tested with below.
const std::string kPostParams[5] = {"3", "", "", "", "/data/UPLOAD/261221AB.STX"};

class ToDoListTest : public AccessFileTest {
protected:
    // Sort order and display text depend on these IDs: AAA00001 ranks first and BBB00002 second,
    // while CCC00003 counts as unknown because the third slot is empty. The confirmation is off,
    // so AddReservation opens no dialog unless a test turns it on.
    ToDoListTest()
    {
        m_app.TavixID = "AAA00001";
        m_app.TavixID2 = "BBB00002";
        m_app.TavixID3 = "";
        m_app.ReservationMessage = FALSE;
    }
    // The reservation list is not a member of this fixture, so it is emptied by hand to keep one
    // test's items from showing up in the next.
    ~ToDoListTest() override { GetReservationList()->DeleteAll(); }

    // The application's mail list, where the code under test reaches it.
    CMailList& m_mails = *(m_app.m_pMailList = std::make_unique<CMailList>());
    // Only the AddReservation test gives this a rule, and it checks through UnusedRules() that the
    // rule was used.
    CDialogResponder m_dialogs;
};

TEST_F(ToDoListTest, CurrentFileReadsAndWritesBackByteForByte)
{
    const Bytes file = W(2) +
                       Record(true, 0, "FX", "ROOM03", "ROOM03", 0x390, kPostParams, 1, "", "AAA00001") +
                       Record(false, 1, "MAIL", "", "AAA00001", 0xfa, kNoParams, 0, "board", "AAA00001");
    WriteFile("TODOLST2.DAT", file);
    CToDoList list;
    EXPECT_TRUE(list.Load());
    // Loading keeps the stored order.
    EXPECT_EQ(Describe(list),
              (std::vector<std::string>{"AAA00001 FX ROOM03 390h1", "AAA00001 MAIL AAA00001 fa"}));
    const auto* post = static_cast<const CToDoItem*>(list.GetHead());
    EXPECT_EQ(post->m_strParam[4], "/data/UPLOAD/261221AB.STX");
    EXPECT_EQ(post->m_bAuto, 0);
    EXPECT_EQ(static_cast<const CToDoItem*>(list.GetTail())->m_strExtra, "board");
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadFile("TODOLST2.DAT"), file);

    // Swapping the records also swaps their class headers: MAIL now comes first and has to
    // introduce the class.
    const Bytes sorted = W(2) +
                         Record(true, 1, "MAIL", "", "AAA00001", 0xfa, kNoParams, 0, "board", "AAA00001") +
                         Record(false, 0, "FX", "ROOM03", "ROOM03", 0x390, kPostParams, 1, "", "AAA00001");
    WriteFile("TODOLST2.DAT", sorted);
    // The list still holds the two items of the first file. If Load appended to them, Save would
    // write four records and the byte comparison would fail.
    ASSERT_TRUE(list.Load());
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadFile("TODOLST2.DAT"), sorted);
}

TEST_F(ToDoListTest, OlderFormsTakeTheOldIdAndAreWrittenInTheCurrentForm)
{
    // Neither older form stores an ID, so this value has to appear as the ID of each converted
    // item.
    m_app.OldTavixID = "OLD00009";
    const std::string params[5] = {"1", "2", "3", "4", "5"};
    Bytes withoutId =
        W(1) + NewClass("CToDoItem") + W(0) + Str("\t1") + Str("FX") + Str("K") + Str("ROOM01") + W(0x3c0);
    for (const std::string& param : params)
        withoutId += Str(param);
    withoutId += W(3) + Str("extra");
    Bytes untagged = W(2) + NewClass("CToDoItem") + W(0) + Str("FX") + Str("K") + Str("ROOM01") + W(0x3c0);
    // In this form the mail item has "MAIL" as its sub-area, where the current form has the user's
    // ID. The expected bytes below therefore have OLD00009 twice, as sub-area and as ID.
    Bytes untaggedMail = ClassRef(1) + W(0) + Str("MAIL") + Str("") + Str("MAIL") + W(0xf0);
    // One loop extends both records, the first with "1" to "5" and the mail item with five empty
    // strings. They can be joined only afterwards, since a record must be complete before the next
    // begins.
    for (const std::string& param : params) {
        untagged += Str(param);
        untaggedMail += Str("");
    }
    untagged += untaggedMail;

    struct Case {
        const char* name;
        Bytes stored;
        Bytes written;
    } cases[] = {
        {"tab marker, no ID", withoutId,
         W(1) + Record(true, 0, "FX", "K", "ROOM01", 0x3c0, params, 3, "extra", "OLD00009")},
        {"no marker", untagged,
         W(2) + Record(true, 0, "FX", "K", "ROOM01", 0x3c0, params, 0, "", "OLD00009") +
             Record(false, 0, "MAIL", "", "OLD00009", 0xf0, kNoParams, 0, "", "OLD00009")},
    };
    // Comparing the saved bytes checks the conversion and the current form together. Fields the
    // old form lacks must come out as hold state 0 and an empty extra text, while the "\t1" row
    // keeps its 3 and "extra".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("TODOLST2.DAT", c.stored);
        CToDoList list;
        EXPECT_TRUE(list.Load());
        ASSERT_TRUE(list.Save());
        EXPECT_EQ(ReadFile("TODOLST2.DAT"), c.written);
    }
}

TEST_F(ToDoListTest, LoadingConvertsOldCodesHoldsHomePartiesAndFallsBackToTheOldFile)
{
    const std::string params[5] = {"", "", "", "", ""};
    // 0x700 is the old post: it lands after the other FX post, the HP item sorts last and is held.
    Bytes unsortedOld = W(3) + Record(true, 0, "FX", "R", "ROOM01", 0x700, params, 0, "", "AAA00001") +
                        Record(false, 0, "FX", "R", "ROOM01", 0x3c0, params, 0, "", "AAA00001") +
                        Record(false, 0, "HP", "", "H1", 0x390, params, 0, "", "AAA00001");
    WriteFile("TODOLIST.DAT", unsortedOld);
    CToDoList list;
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"AAA00001 FX ROOM01 390", "AAA00001 FX ROOM01 3c0",
                                                        "AAA00001 HP H1 390h3"}));
    ASSERT_TRUE(list.Save());
    // Loading what was saved must change nothing more: the converted code, the order and the hold
    // state 3 on the HP item have to be stable.
    CToDoList again;
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(Describe(again), Describe(list));
}

TEST_F(ToDoListTest, SortsByIdAreaKeysAndCodeAndKeepsArrivalOrder)
{
    // Added in this order; the expected list order is given by rank.
    struct Case {
        ItemSpec spec;
        int rank;
    } cases[] = {
        {{0, "ZZZ00009", "FX", "", "", 0x390}, 9}, // unknown IDs after the configured ones ...
        {{0, "CCC00003", "FX", "", "", 0x390}, 8}, // ... in byte order
        {{0, "BBB00002", "FX", "", "", 0x390}, 7},
        {{0, "AAA00001", "zzzzzzzzz", "", "", 0x7f00}, 6},
        {{0, "AAA00001", "AF", "R2", "ROOM02", 0x3c0}, 5},
        {{0, "AAA00001", "AF", "R2", "ROOM02", 0x390}, 4}, // a post before the read of its room
        {{0, "AAA00001", "AF", "R1", "ROOM09", 0x3c0}, 3}, // the second key before the sub-area
        {{0, "AAA00001", "MAIL", "", "AAA00001", 0x100}, 2},
        {{0, "AAA00001", "NEW", "", "", 0x1400}, 1},
        {{0, "", "FX", "", "", 0x390}, 0}, // no ID first
    };
    // The rows run from rank 9 down to rank 0, so AddSorted has to put each new item in front of
    // all those already there. A plain append would give exactly the reverse of the expected list.
    CToDoList list;
    std::vector<std::string> expected(std::size(cases));
    for (const Case& c : cases) {
        // Each row is built twice. The first copy goes alone into a list of its own, just to get
        // its text from Describe for the slot given by rank; the second goes into the list under
        // test.
        std::unique_ptr<CToDoItem> probe(MakeItem(c.spec));
        CToDoList one;
        one.AddSorted(probe.release());
        expected[size_t(c.rank)] = Describe(one)[0];
        list.AddSorted(MakeItem(c.spec));
    }
    EXPECT_EQ(Describe(list), expected);

    // Equal items run in the order they were added.
    CToDoItem* first = MakeItem({0, "AAA00001", "FX", "", "", 0x390});
    CToDoItem* second = MakeItem({0, "AAA00001", "FX", "", "", 0x390});
    CToDoList equal;
    equal.AddSorted(first);
    equal.AddSorted(second);
    // The two items have the same text, so only comparing pointers can show which one came first.
    EXPECT_EQ(equal.GetHead(), first);
    EXPECT_EQ(equal.GetTail(), second);
}

TEST_F(ToDoListTest, DisplayTextAndKindNames)
{
    // Hold state 2 gives the mark ◆, and the digit 2 is the place of BBB00002 among the configured
    // IDs. The first four parameters follow with a space between them, so the two empty ones leave
    // three spaces between p1 and p4. The fifth, index 4, must not appear.
    std::unique_ptr<CToDoItem> item(MakeItem({0, "BBB00002", "MAIL", "", "BBB00002", 0x100, 2}));
    item->m_strParam[0] = "p1";
    item->m_strParam[3] = "p4";
    item->m_strParam[4] = "hidden";
    EXPECT_EQ(item->GetDisplayText(), "◆2 ﾒｰﾙ ﾃｷｽﾄﾒｰﾙ送信 p1   p4");
    // With no hold state the mark becomes a wide space. An empty ID shows as * and an ID that
    // isn't configured as ?.
    item->m_strUserID = "";
    item->m_nHoldState = 0;
    EXPECT_EQ(item->GetDisplayText().Left(4), "　* ");
    item->m_strUserID = "XYZ00000";
    EXPECT_EQ(item->GetDisplayText().Left(4), "　? ");

    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {0x1300, "読みとり"}, {0x1500, "読み取り"}, {0xb01, "新規ﾃﾞｰﾀﾀｲﾄﾙ読み取り"}, {0x1234, "???"}};
    for (const Case& c : cases) {
        item->m_nOpCode = c.code;
        EXPECT_EQ(item->GetKindName(), c.name) << c.code;
    }
}

TEST_F(ToDoListTest, MoveMatchingFiltersAutoHeldAndIds)
{
    CToDoList reservations;
    for (const ItemSpec& spec :
         {ItemSpec{0, "", "FX", "", "", 0x390}, ItemSpec{0, "AAA00001", "FX", "", "", 0x390},
          ItemSpec{0, "BBB00002", "FX", "", "", 0x390}, ItemSpec{0, "AAA00001", "FY", "", "", 0x390, 1},
          ItemSpec{1, "AAA00001", "FZ", "", "", 0x3c0}})
        reservations.AddSorted(MakeItem(spec));
    CStringList ids;
    ids.AddTail("AAA00001");
    CToDoList run;
    // With both flags FALSE the held FY item and the automatic FZ item stay behind although their
    // ID is listed. BBB00002 stays because it isn't in ids, while the item without an ID moves
    // even though ids has no empty entry.
    reservations.MoveMatching(&run, FALSE, FALSE, &ids);
    EXPECT_EQ(Describe(run), (std::vector<std::string>{" FX  390", "AAA00001 FX  390"}));
    EXPECT_EQ(Describe(reservations),
              (std::vector<std::string>{"AAA00001 FY  390h1", "AAA00001 FZ  3c0", "BBB00002 FX  390"}));
}

TEST_F(ToDoListTest, AddReservationConfirmsWhenAskedAndSavesAtOnce)
{
    // The dialog shows the item's own state; the user picks "保留".
    int shown = -1;
    m_dialogs.OnHelpId(CReserveConfirmDlg::IDD, [&](HWND dialog) {
        // The checked button has to be read before the next call, because CheckRadioButton clears
        // the whole range from 543 to 566 and then checks only 566.
        for (int id : {545, 543, 544, 566})
            if (IsDlgButtonChecked(dialog, id))
                shown = id;
        CheckRadioButton(dialog, 543, 566, 566);
        Click(dialog, IDOK);
    });
    // Without the message the hold state 2 is stored as given. With it, the choice made in the
    // dialog replaces the 2 with 3.
    struct Case {
        BOOL message;
        int hold;
        int expected;
    } cases[] = {{FALSE, 2, 2}, {TRUE, 2, 3}};
    for (const Case& c : cases) {
        m_app.ReservationMessage = c.message;
        // Emptied for each row, so that the file holds exactly one item and GetHead is the one
        // just added.
        GetReservationList()->DeleteAll();
        ASSERT_TRUE(AddReservation(MakeItem({0, "AAA00001", "FX", "", "ROOM01", 0x390, c.hold})));
        // The test never calls Save itself, so a separate list finding the item in the file shows
        // that AddReservation wrote it.
        CToDoList stored;
        EXPECT_TRUE(stored.Load());
        ASSERT_EQ(stored.GetCount(), 1);
        EXPECT_EQ(static_cast<CToDoItem*>(stored.GetHead())->m_nHoldState, c.expected);
    }
    // Button 544 stands for the item's own hold state 2. A value of -1 would mean that the dialog
    // never opened or had none of these buttons checked.
    EXPECT_EQ(shown, 544);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ToDoListTest, EndOfAccessReturnsEveryUserItemAndDropsMadeOnes)
{
    // The run list after an access: finished items have left it; what stays is failed, skipped, of an
    // area with no autopilot yet, or held.
    CToDoList reservations;
    // Items reach the reservations from two lists. Those made automatically, ROOM03 in run and
    // MAIL in side, must vanish, and the rest must be sorted in among FA and FB.
    CToDoList run;
    CToDoList side;
    reservations.AddSorted(MakeItem({0, "AAA00001", "FA", "", "", 0x390, 1}));
    reservations.AddSorted(MakeItem({0, "AAA00001", "FB", "", "", 0x390, 2}));
    run.AddSorted(MakeItem({0, "AAA00001", "BBS", "", "", 0x1060}));        // no autopilot yet
    run.AddSorted(MakeItem({0, "AAA00001", "FX", "", "ROOM01", 0x390}));    // failed
    run.AddSorted(MakeItem({0, "AAA00001", "FX", "", "ROOM02", 0x390, 3})); // held
    run.AddSorted(MakeItem({1, "AAA00001", "FX", "", "ROOM03", 0x3c0}));    // walk item
    side.AddSorted(MakeItem({0, "AAA00001", "NEW", "", "", 0x1500}));
    side.AddSorted(MakeItem({1, "AAA00001", "MAIL", "", "AAA00001", 0xfa}));

    // With FALSE as the last argument hold state 1 is cleared, so FA comes back as plain 390,
    // while states 2 and 3 survive on FB and ROOM02.
    ASSERT_TRUE(CToDoList::EndAccess(&reservations, &run, &side, FALSE));
    EXPECT_TRUE(run.IsEmpty());
    EXPECT_TRUE(side.IsEmpty());
    EXPECT_EQ(Describe(reservations),
              (std::vector<std::string>{"AAA00001 NEW  1500", "AAA00001 BBS  1060", "AAA00001 FA  390",
                                        "AAA00001 FB  390h2", "AAA00001 FX ROOM01 390",
                                        "AAA00001 FX ROOM02 390h3"}));
    CToDoList stored;
    stored.Load();
    EXPECT_EQ(Describe(stored), Describe(reservations));

    // A login-only access keeps hold state 1; saving all lists outside an access returns held items.
    reservations.AddSorted(MakeItem({0, "AAA00001", "FC", "", "", 0x390, 1}));
    run.AddSorted(MakeItem({0, "AAA00001", "FD", "", "", 0x390, 3}));
    run.AddSorted(MakeItem({1, "AAA00001", "FD", "", "", 0x3c0}));
    // The side list may be null. With TRUE the FC item keeps its state 1.
    ASSERT_TRUE(CToDoList::EndAccess(&reservations, &run, nullptr, TRUE));
    EXPECT_EQ(Describe(reservations).back(), "AAA00001 FX ROOM02 390h3");
    const std::vector<std::string> after = Describe(reservations);
    EXPECT_NE(std::find(after.begin(), after.end(), "AAA00001 FC  390h1"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "AAA00001 FD  390h3"), after.end());
    // Six items from the first call, plus FC and the held FD. The automatic FD item is dropped
    // again.
    EXPECT_EQ(after.size(), 8u);
}

TEST_F(ToDoListTest, FailedEntrySkipsTheItemsOfThePlace)
{
    // The log count includes the failed item itself. In the first row items 0 and 1 share ROOM03,
    // giving 2 entries, and the walk goes on at item 2. In the second all four FA items are
    // logged. In the third item 5 is skipped with item 4, but item 6 stops the skip: it is also in
    // FB, yet belongs to BBB00002.
    struct Case {
        const char* name;
        int failAt; // index of the current item
        BOOL sameRoomOnly;
        int nextAt; // index of the item after the skip, -1 for the end
        int entries;
    } cases[] = {
        {"room 3 fails, room 5 runs", 0, TRUE, 2, 2},
        {"forum fails, next forum runs", 0, FALSE, 4, 4},
        {"last forum fails", 4, FALSE, 6, 2},
        {"other ID ends the skip", 6, FALSE, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows use the same folder, so the log of the row before would otherwise be counted
        // too.
        std::remove(m_folder.Path("ERRORLOG.TXT").c_str());
        CToDoList run;
        // Keeps plain pointers beside the list, so a row can name items by index and the result
        // can be compared by identity. AddTail keeps the list in the same order as these indexes.
        std::vector<CToDoItem*> items;
        for (const ItemSpec& spec : {ItemSpec{0, "AAA00001", "FA", "", "ROOM03", 0x390},
                                     ItemSpec{0, "AAA00001", "FA", "", "ROOM03", 0x3c0},
                                     ItemSpec{0, "AAA00001", "FA", "", "ROOM05", 0x3c0},
                                     ItemSpec{0, "AAA00001", "FA", "", "L01", 0xe00},
                                     ItemSpec{0, "AAA00001", "FB", "", "ROOM01", 0x3c0},
                                     ItemSpec{0, "AAA00001", "FB", "", "ROOM02", 0x3c0},
                                     ItemSpec{0, "BBB00002", "FB", "", "ROOM02", 0x3c0}}) {
            items.push_back(MakeItem(spec));
            run.AddTail(items.back());
        }
        // SkipFailedItems expects the position after the failed item, as a walk that has already
        // stepped on would have it. For item 6, the tail, that position is already null, and one
        // entry must still be logged.
        POSITION next = run.Find(items[size_t(c.failAt)]);
        run.GetNext(next);
        next = run.SkipFailedItems(next, items[size_t(c.failAt)], c.sameRoomOnly, IDS_10219);
        if (c.nextAt < 0 || size_t(c.nextAt) >= items.size())
            EXPECT_EQ(next, nullptr);
        else
            EXPECT_EQ(next ? run.GetAt(next) : nullptr, items[size_t(c.nextAt)]);
        EXPECT_EQ(run.GetCount(), 7); // skipped items stay for the reservation list
        const std::string log = m_folder.Read("ERRORLOG.TXT");
        int entries = 0;
        for (size_t at = log.find("フォーラムに入れないため"); at != std::string::npos;
             at = log.find("フォーラムに入れないため", at + 1))
            ++entries;
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(ToDoListTest, UnneededSendBookItemsAreDropped)
{
    // An automatic 0x220 item may go only if its ID has nothing unconfirmed and no send stands
    // before it in the list. AAA00001 also has a count of 0, but its 0x100 item comes first and
    // will send.
    m_mails.Find("AAA00001")->m_nUnconfirmedSent = 0;
    m_mails.Find("BBB00002")->m_nUnconfirmedSent = 0;
    m_mails.Find("CCC00003")->m_nUnconfirmedSent = 1;
    CToDoList run;
    run.AddTail(MakeItem({0, "AAA00001", "MAIL", "", "AAA00001", 0x100}));
    run.AddTail(MakeItem({1, "AAA00001", "zMAIL", "", "AAA00001", 0x220})); // sends earlier: kept
    run.AddTail(MakeItem({1, "BBB00002", "zMAIL", "", "BBB00002", 0x220})); // nothing to confirm: dropped
    run.AddTail(MakeItem({0, "BBB00002", "zMAIL", "", "BBB00002", 0x220})); // the user's: kept
    run.AddTail(MakeItem({1, "CCC00003", "zMAIL", "", "CCC00003", 0x220})); // may be unconfirmed: kept
    run.DropUnneededSendBookItems();
    EXPECT_EQ(Describe(run),
              (std::vector<std::string>{"AAA00001 MAIL AAA00001 100", "AAA00001 zMAIL AAA00001 220",
                                        "BBB00002 zMAIL BBB00002 220", "CCC00003 zMAIL CCC00003 220"}));
    // Describe doesn't show the auto flag, and both BBB00002 items have the same text. Only this
    // check proves that the user's item was the one kept.
    EXPECT_EQ(static_cast<CToDoItem*>(run.GetAt(run.FindIndex(2)))->m_bAuto, 0);
}

TEST_F(ToDoListTest, DamagedFileIsReportedAndNeverOverwritten)
{
    const Bytes good = W(1) + Record(true, 0, "FX", "", "ROOM01", 0x390, kNoParams, 0, "", "AAA00001");
    Bytes damaged = good;
    // The ID is the last field, so the file now breaks off inside it, after the count and all the
    // other fields have been read.
    damaged.resize(damaged.size() - 4);
    WriteFile("TODOLST2.DAT", damaged);
    m_boxes.OnMessage(IDS_10115, IDOK);
    CToDoList list;
    EXPECT_FALSE(list.Load());
    // The item that was read in part must not stay in the list.
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.IsDamaged());
    // Save has to refuse here: the list is empty after the failed load, and writing it would
    // replace the reservations still in the file.
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(ReadFile("TODOLST2.DAT"), damaged);
}

TEST_F(ToDoListTest, OrphanUploadFilesAreDeleted)
{
    ASSERT_EQ(mkdir(m_folder.Path("UPLOAD").c_str(), 0700), 0);
    m_folder.Write("UPLOAD/261221AA.STX", "a\r\n");
    m_folder.Write("UPLOAD/261221AA.ST$", "\x00");
    m_folder.Write("UPLOAD/261221AB.STX", "b\r\n");
    m_folder.Write("UPLOAD/261221AB.ST$", "\x00");
    CToDoList list;
    CToDoItem* item = MakeItem({0, "AAA00001", "FX", "", "ROOM01", 0x390});
    // The path is in lower case while the files on disk are in upper case, so the match must
    // ignore case. It names only the STX file, yet the ST$ file of the same name must be kept with
    // it.
    item->m_strParam[4] = (m_folder.Root() + "/upload/261221aa.stx").c_str();
    list.AddTail(item);
    // The rows build on each other in one folder. The first pass may delete only 261221AB.ST$, and
    // the second, with stx TRUE, takes 261221AB.STX as well. The shorter row leaves its third
    // entry null, which the loop below skips.
    struct Case {
        BOOL stx;
        const char* kept[3];
    } cases[] = {{FALSE, {"261221AA.STX", "261221AA.ST$", "261221AB.STX"}},
                 {TRUE, {"261221AA.STX", "261221AA.ST$"}}};
    for (const Case& c : cases) {
        list.DeleteOrphanUploadFiles(c.stx, TRUE);
        std::vector<std::string> present;
        // A file counts as present if it can be opened. The names are tried in the same order as
        // the kept rows list them, because the two vectors are compared in order.
        for (const char* name : {"261221AA.STX", "261221AA.ST$", "261221AB.STX", "261221AB.ST$"})
            if (FILE* f = std::fopen(m_folder.Path(std::string("UPLOAD/") + name).c_str(), "rb")) {
                std::fclose(f);
                present.push_back(name);
            }
        std::vector<std::string> kept;
        for (const char* name : c.kept)
            if (name)
                kept.push_back(name);
        EXPECT_EQ(present, kept);
    }
}

} // namespace

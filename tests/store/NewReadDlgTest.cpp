// Dialog 229 as a person uses it: the item action offered only when items were chosen, the title
// list reserved as one item, the chosen items reserved in sorted place with the confirmation
// dialog's hold state and the list saved. This file is UTF-8; the dialog's texts are CP932.
#include "store/NewReadDlg.h"

#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/base/Collections.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture drives the real modal dialog without a user: a test queues a callback for the
// dialog's help ID, then calls DoModal, which runs the callback to inspect controls and press a
// button. Results are read in two places. The title reservation lands in the dialog subclass,
// while reservations for chosen items go to the shared list that Reserved walks. Callbacks must be
// queued before DoModal, and UnusedRules afterwards shows whether a queued dialog failed to
// appear.
constexpr int kTitlesRadio = 635;
constexpr int kSelectedRadio = 243;

// Keeps the title-list reservation instead of filing it; item reservations go to the real list.
class CKeepingNewReadDlg : public CNewReadDlg {
public:
    // Owns the items passed to ReserveTitles, so pointers taken from here are good only while the
    // dialog object lives.
    std::vector<std::unique_ptr<CToDoItem>> titleItems;
    int saves = 0;

protected:
    // Takes over the raw pointer and does not call the base, so the shared list stays empty on
    // this path. Filing the item there as well would give it two owners.
    void ReserveTitles(CToDoItem* item) override { titleItems.emplace_back(item); }
    // Counts the call and still runs the real save, because one test looks for the file it writes.
    void SaveReservations() override
    {
        ++saves;
        CNewReadDlg::SaveReservations();
    }
};

class NewReadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        // Zero means no confirmation dialog comes up, so a test needs a rule for it only after
        // turning this on.
        m_app.ReservationMessage = 0;
        m_app.m_pReservationList = GetReservationList();
        GetReservationList()->DeleteAll();
        m_titles.AddTail("二番目のお知らせ");
        m_titles.AddTail("abc");
        // Both items carry the same identifier. Two reservations are expected later, so equal
        // identifiers must not be merged.
        m_ids.AddTail("8004A19E");
        m_ids.AddTail("8004A19E");
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        m_app.m_pReservationList = nullptr;
        AppDialogTest::TearDown();
    }

    // Gives an empty vector for an empty list, since the head position is then null. The pointers
    // still belong to the list and dangle after DeleteAll.
    std::vector<CToDoItem*> Reserved() const
    {
        std::vector<CToDoItem*> items;
        for (POSITION pos = GetReservationList()->GetHeadPosition(); pos;)
            items.push_back(static_cast<CToDoItem*>(GetReservationList()->GetNext(pos)));
        return items;
    }

    CTestFolder m_folder;
    CStringList m_titles, m_ids, m_none;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(NewReadDlgTest, OffersTheChosenItemsOnlyWhenThereAreAny)
{
    struct Case {
        bool items;
        int checked;
        bool itemsEnabled;
    } cases[] = {{true, kSelectedRadio, true}, {false, kTitlesRadio, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        m_dialogs.OnHelpId(CNewReadDlg::IDD, [&](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(dialog)), "今週のお知らせの読み取り");
            EXPECT_EQ(ControlText(dialog, kTitlesRadio), "タイトルの読み取り");
            EXPECT_EQ(ControlText(dialog, kSelectedRadio), "選択されたお知らせの読み取り");
            EXPECT_EQ(IsDlgButtonChecked(dialog, c.checked), UINT(BST_CHECKED));
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, kSelectedRadio)) != FALSE, c.itemsEnabled);
            ClickNow(dialog, IDCANCEL);
        });
        CKeepingNewReadDlg dialog;
        // The two lists run in parallel, one identifier for each title, so both are swapped for
        // the empty list together.
        dialog.SetItems(c.items ? &m_titles : &m_none, c.items ? &m_ids : &m_none);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(dialog.titleItems.empty());
        EXPECT_TRUE(Reserved().empty());
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    }
}

TEST_F(NewReadDlgTest, TheTitleListIsOneReservation)
{
    m_dialogs.OnHelpId(CNewReadDlg::IDD, [](HWND dialog) {
        // With items present the dialog starts on the other radio button, so the title list has to
        // be picked before OK.
        ClickNow(dialog, kTitlesRadio);
        ClickNow(dialog, IDOK);
    });
    CKeepingNewReadDlg dialog;
    dialog.SetItems(&m_titles, &m_ids);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.titleItems.size(), 1u);
    const CToDoItem& item = *dialog.titleItems[0];
    EXPECT_EQ(item.m_nOpCode, 0x1400);
    EXPECT_EQ(item.m_strUserID, "");
    EXPECT_EQ(item.m_strArea, "NEW");
    EXPECT_EQ(item.m_strSubArea, "NEW");
    EXPECT_TRUE(Reserved().empty());
    EXPECT_EQ(dialog.saves, 0);
}

TEST_F(NewReadDlgTest, ChosenItemsAreReservedWithTheConfirmedHoldState)
{
    // Without confirmation the hold state is kHoldNone. With it, radio 544 gives kHoldNextTimer
    // and 545 gives kHoldNone.
    struct Case {
        BOOL confirm;
        int pick; // radio of dialog 216, 0 when it is not shown
        int hold;
    } cases[] = {{FALSE, 0, kHoldNone}, {TRUE, 544, kHoldNextTimer}, {TRUE, 545, kHoldNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        // SetUp runs once for the whole test, not for each case. Without this the second pass
        // would find four items instead of two.
        GetReservationList()->DeleteAll();
        m_app.ReservationMessage = c.confirm;
        int presetChecked = 0;
        if (c.confirm) {
            // Queued only when the confirmation is expected, as a rule left over would make the
            // UnusedRules check fail.
            m_dialogs.OnHelpId(CReserveConfirmDlg::IDD, [&](HWND dialog) {
                // Read before the next line changes the selection, so it records the dialog's own
                // preset.
                presetChecked = IsDlgButtonChecked(dialog, 545) ? 545 : 0;
                CheckRadioButton(dialog, 543, 566, c.pick);
                Click(dialog, IDOK);
            });
        }
        m_dialogs.OnHelpId(CNewReadDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDOK); });
        CKeepingNewReadDlg dialog;
        dialog.SetItems(&m_titles, &m_ids);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        if (c.confirm) {
            EXPECT_EQ(presetChecked, 545);
        }
        EXPECT_TRUE(dialog.titleItems.empty());
        // One save covers both items; the list is not written once per item.
        EXPECT_EQ(dialog.saves, 1);
        const std::vector<CToDoItem*> items = Reserved();
        ASSERT_EQ(items.size(), 2u);
        std::vector<std::string> titles;
        for (const CToDoItem* item : items) {
            EXPECT_EQ(item->m_nOpCode, 0x1500);
            EXPECT_EQ(item->m_strArea, "NEW");
            EXPECT_EQ(item->m_strSubArea, "NEW");
            EXPECT_EQ(item->m_strUserID, "");
            EXPECT_EQ(item->m_strParam[3], "8004A19E");
            EXPECT_EQ(item->m_nHoldState, c.hold);
            titles.push_back(item->m_strParam[0].str());
        }
        EXPECT_EQ(titles.size(), 2u);
        EXPECT_TRUE(m_folder.Exists("TODOLST2.DAT"));
    }
}

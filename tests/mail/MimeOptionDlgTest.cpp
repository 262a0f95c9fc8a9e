// The MIME option offer and dialog 371 driven as a person would: which configured IDs are offered
// (not yet offered, or all), what "MimeIDs=" records, the boxes the dialog fills, checks and enables,
// OK's reservations (146) for the boxes left checked under the hold state of dialog 216, and Cancel
// reserving nothing.
#include "mail/MimeOptionDlg.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <string>
#include <vector>

namespace {

// In box order: Read() fills its vectors in this sequence, so index 0 is box 1359 and index 2 is
// box 1361. The tests compare by that index, so reordering the IDs breaks them.
constexpr int kBoxes[] = {1359, 1360, 1361};
constexpr int kHoldUntilNextTimedRadio = 544;

class MimeOptionDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        // Keeps dialog 216 out of the way, so that OK in dialog 371 reserves at once with hold
        // state 0. The test of the confirmation turns it on again.
        m_app.ReservationMessage = FALSE;
        // Reserved() returns the whole list, so an item left from earlier would show up in the
        // expectations.
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        AppDialogTest::TearDown();
    }
    // The IDs the boxes show, and for each whether it is enabled and checked.
    struct Boxes {
        std::vector<std::string> texts;
        std::vector<bool> enabled;
        std::vector<bool> checked;
    };
    // Has to run while the dialog is open, that is, inside a responder rule, because the controls
    // are gone once DoModal ends. The three vectors run parallel, one entry per box.
    static Boxes Read(HWND dialog)
    {
        Boxes boxes;
        for (int id : kBoxes) {
            boxes.texts.push_back(ControlText(dialog, id));
            boxes.enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
            boxes.checked.push_back(IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        }
        return boxes;
    }
    // Flattens each item, in list order, to "user area subarea opcode holdstate", for example
    // "AAA00001 MAIL AAA00001 146 0". An empty list gives an empty vector.
    std::vector<std::string> Reserved() const
    {
        std::vector<std::string> items;
        for (POSITION pos = GetReservationList()->GetHeadPosition(); pos;) {
            // GetNext also moves pos on, and pos becomes null after the last item, which ends the
            // loop. The cast is unchecked and relies on the list holding CToDoItem objects.
            const auto* item = static_cast<const CToDoItem*>(GetReservationList()->GetNext(pos));
            items.push_back(std::string(item->m_strUserID) + " " + std::string(item->m_strArea) + " " +
                            std::string(item->m_strSubArea) + " " + std::to_string(item->m_nOpCode) + " " +
                            std::to_string(item->m_nHoldState));
        }
        return items;
    }

    CTestFolder m_folder;
    CDialogResponder m_dialogs;
};

// One offer: the three configured IDs ("" for an unset one) and the "MimeIDs=" text before and
// after it.
struct OfferCase {
    const char* name;
    const char* ids[3];
    const char* recorded;
    BOOL offerAll;
    std::vector<std::string> offered; // empty: no dialog
    const char* recordedAfter;
};

class MimeOfferTest : public MimeOptionDlgTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(MimeOfferTest, OffersTheIdsAndRecordsThem)
{
    const OfferCase& c = GetParam();
    m_app.TavixID = c.ids[0];
    m_app.TavixID2 = c.ids[1];
    m_app.TavixID3 = c.ids[2];
    m_app.MimeIDs = c.recorded;
    Boxes shown;
    // The rule is added only where a dialog is expected. UnusedRules() then shows that it did
    // appear, and the count of Shown() that none appeared otherwise.
    if (!c.offered.empty())
        m_dialogs.OnHelpId(CMimeOptionDlg::IDD, [&](HWND dialog) {
            shown = Read(dialog);
            ClickNow(dialog, IDCANCEL);
        });

    OfferMimeMailOption(m_app, c.offerAll);

    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_EQ(m_dialogs.Shown().size(), c.offered.empty() ? 0u : 1u);
    if (!c.offered.empty()) {
        std::vector<std::string> texts = c.offered;
        // Read() returns a text for all three boxes, so the expectation is padded with empty ones:
        // {"BBB00002"} becomes {"BBB00002", "", ""}.
        texts.resize(3);
        EXPECT_EQ(shown.texts, texts);
        for (size_t i = 0; i < 3; ++i) {
            // The offered IDs fill the boxes from the front without gaps. In AllWithOneNew the
            // first and third configured IDs take boxes 0 and 1, and box 2 stays disabled and
            // unchecked.
            EXPECT_EQ(shown.enabled[i], i < c.offered.size()) << i;
            EXPECT_EQ(shown.checked[i], i < c.offered.size()) << i;
        }
    }
    // The IDs count as offered once the dialog has been shown, even though it was cancelled.
    EXPECT_EQ(std::string(m_app.MimeIDs), c.recordedAfter);
    EXPECT_TRUE(Reserved().empty()) << "Cancel reserves nothing";
}

// Recorded IDs each follow a space, and a plain substring match decides whether one is known:
// "AAA0000" is found in " AAA00001", so nothing is offered. Offering all again appends only the
// new IDs and leaves no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeOfferTest,
    ::testing::Values(
        OfferCase{"OnlyTheOneNotOffered", {"AAA00001", "BBB00002", ""}, " AAA00001", FALSE, {"BBB00002"},
                  " AAA00001 BBB00002"},
        OfferCase{"PartOfALongerIdCountsAsOffered", {"AAA0000", "", ""}, " AAA00001", FALSE, {}, " AAA00001"},
        OfferCase{"AllAgain", {"AAA00001", "BBB00002", "CCC00003"}, " AAA00001 BBB00002 CCC00003", TRUE,
                  {"AAA00001", "BBB00002", "CCC00003"}, " AAA00001 BBB00002 CCC00003"},
        OfferCase{"AllWithOneNew", {"AAA00001", "", "CCC00003"}, " AAA00001", TRUE, {"AAA00001", "CCC00003"},
                  " AAA00001 CCC00003"},
        OfferCase{"NoIdConfigured", {"", "", ""}, "", FALSE, {}, ""},
        OfferCase{"EveryIdOfferedBefore", {"AAA00001", "BBB00002", ""}, " BBB00002 AAA00001", FALSE, {},
                  " BBB00002 AAA00001"}),
    [](const auto& info) { return std::string(info.param.name); });

// OK reserves the switch for the boxes still checked, in box order, to run at the next access.
TEST_F(MimeOptionDlgTest, OkReservesTheCheckedIdsOnly)
{
    m_app.TavixID = "AAA00001";
    m_app.TavixID2 = "BBB00002";
    m_app.TavixID3 = "CCC00003";
    m_dialogs.OnHelpId(CMimeOptionDlg::IDD, [&](HWND dialog) {
        // The boxes start checked, so one click clears the second, and BBB00002 is missing from
        // the reservations below.
        ClickNow(dialog, 1360);
        EXPECT_FALSE(IsDlgButtonChecked(dialog, 1360) == BST_CHECKED);
        ClickNow(dialog, IDOK);
    });

    OfferMimeMailOption(m_app, FALSE);

    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_EQ(Reserved(), (std::vector<std::string>{"AAA00001 MAIL AAA00001 146 0", "CCC00003 MAIL CCC00003 146 0"}));
    EXPECT_TRUE(m_folder.Exists("TODOLST2.DAT"));
}

// With the reservation message on, dialog 216's choice becomes the items' hold state.
TEST_F(MimeOptionDlgTest, TheConfirmationsChoiceHoldsTheItems)
{
    m_app.ReservationMessage = TRUE;
    m_app.TavixID = "AAA00001";
    m_dialogs.OnHelpId(CMimeOptionDlg::IDD, [&](HWND dialog) { ClickNow(dialog, IDOK); });
    m_dialogs.OnHelpId(216, [&](HWND dialog) {
        ClickNow(dialog, kHoldUntilNextTimedRadio);
        ClickNow(dialog, IDOK);
    });

    OfferMimeMailOption(m_app, FALSE);

    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    // The last field is the hold state: 2 from the radio button chosen in dialog 216, against 0
    // without the confirmation.
    EXPECT_EQ(Reserved(), std::vector<std::string>{"AAA00001 MAIL AAA00001 146 2"});
}

} // namespace

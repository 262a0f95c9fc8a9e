// The other-ID mail check against the simulated service over loopback: "SMCHK" at "MAIL>", the
// other ID's new-mail walks dropped from the executor's position on when it has nothing to read (by
// the unread count, or by the total when that ID lists read mail too), the position moved on when its
// node goes, a refusal logged and the run list left; and the host's count line as a table.
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "mail/EnterMailAP.h"
#include "mail/SmchkAP.h"
#include "tests/support/TavixSession.h"
#include "tests/support/ToDoItems.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs CSmchkAP in a session of QVX00001 that asks after the mail of QVX00002, and checks what it
// does to the run list it shares with the executor. Each case sets up the other ID's mails, its
// listing option and the host's behaviour, then compares the commands the host saw, the items
// left, the executor's position and the error log. The count line the decision rests on is parsed
// by a static method, tested apart from the session.
struct SmchkCase {
    const char* name;
    const char* otherMails; // "r" a read mail, "u" an unread one
    int listWithoutUnread;
    const char* ownFlags;
    bool dropped;
    bool logged;
};

class SmchkAPTest : public TavixSessionTest, public ::testing::WithParamInterface<SmchkCase> {
protected:
    SmchkAPTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
        m_folder.MakeFolder("fixture/mail/QVX00002");
        ErrorLogStart();
    }
    POSITION Add(const char* id, int op)
    {
        return m_run.AddTail(NewToDoItem(id, "MAIL", id, op, "", ""));
    }
    // The items left in list order, each as "user:opcode", so that one comparison covers both
    // which items went and the order of the rest.
    std::vector<std::string> Left() const
    {
        std::vector<std::string> items;
        for (POSITION pos = m_run.GetHeadPosition(); pos;) {
            const auto* item = static_cast<const CToDoItem*>(m_run.GetNext(pos));
            items.push_back(std::string(item->m_strUserID) + ":" + std::to_string(item->m_nOpCode));
        }
        return items;
    }

    // CSmchkAP gets a pointer to this list and removes items from it while it runs.
    CToDoList m_run;
};

} // namespace

TEST_P(SmchkAPTest, DropsTheOtherIdsWalksWhenNothingWaits)
{
    const SmchkCase& c = GetParam();
    Fixture("mail/QVX00001/mailbox.txt", c.ownFlags);
    // n numbers both the file and the key, so "ru" becomes 0.txt with TXT00000, read, and 1.txt
    // with TXT00001, unread.
    int n = 0;
    for (const char* kind = c.otherMails; *kind; ++kind, ++n)
        Fixture("mail/QVX00002/" + std::to_string(n) + ".txt",
                "key: TXT0000" + std::to_string(n) + "\nsender: QVX00001\nsubject: s\nread: " +
                    (*kind == 'r' ? "yes" : "no") + "\n\nbody\n");
    m_app.m_pMailList->Find("QVX00002")->m_nListWithoutUnread = c.listWithoutUnread;
    Add("QVX00001", kToDoOtherIdMailCheck);
    // This is the item the executor would take next. The list holds a second new-mail walk of the
    // same ID at its end, behind one of QVX00001, to show that the removal does not stop at the
    // first match.
    POSITION position = Add("QVX00002", kToDoNewMailReceive);
    const POSITION after = Add("QVX00002", kToDoMailReceive);
    Add("QVX00001", kToDoNewMailReceive);
    Add("QVX00002", kToDoNewMailReceive);
    StartHost();

    // The position is passed by address because the autopilot has to move it when it removes the
    // node it stands on.
    const auto results = Run("QVX00001", {[] { return new CEnterMailAP; },
                                           [this, &position] { return new CSmchkAP("QVX00002", &m_run, &position); }});

    // The refused case expects these results too: a failed check is logged but does not fail the
    // run.
    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin(), "host: MAIL\nhost: SMCHK QVX00002\n" +
                                        std::string(c.logged ? "" : "mail: smchk QVX00002\n"));
    const std::string a = "QVX00001:" + std::to_string(kToDoNewMailReceive);
    const std::string b = "QVX00002:" + std::to_string(kToDoNewMailReceive);
    const std::string check = "QVX00001:" + std::to_string(kToDoOtherIdMailCheck);
    const std::string receive = "QVX00002:" + std::to_string(kToDoMailReceive);
    if (c.dropped) {
        // Both new-mail walks of QVX00002 are gone; its kToDoMailReceive item and the walk of
        // QVX00001 stay.
        EXPECT_EQ(Left(), (std::vector<std::string>{check, receive, a}));
        // The node that was here has been removed, so the position must have moved to the item
        // behind it; left as it was, it would point at a node no longer in the list.
        EXPECT_EQ(position, after);
    } else {
        EXPECT_EQ(Left(), (std::vector<std::string>{check, b, receive, a, b}));
    }
    EXPECT_EQ(ErrorLogText().find("SMCHK が失敗しました。") != std::string::npos, c.logged) << ErrorLogText();
    if (c.logged) {
        EXPECT_NE(ErrorLogText().find("SMCHK元:QVX00001  SMCHK先:QVX00002"), std::string::npos) << ErrorLogText();
    }
}

// The two "rr" cases differ only in the option: 0 unread drops the walks, but a total of 2 keeps
// them when read mail is listed too. "Refused" has an empty mailbox as "Empty" does, yet keeps its
// walks, since without an answer nothing is known to be waiting or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmchkAPTest,
    ::testing::Values(SmchkCase{"Empty", "", 0, "", true, false}, SmchkCase{"OnlyRead", "rr", 0, "", true, false},
                      SmchkCase{"OnlyReadListedToo", "rr", 1, "", false, false},
                      SmchkCase{"Unread", "ru", 0, "", false, false},
                      SmchkCase{"Refused", "", 0, "smchk-refused", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* line;
    BOOL parsed;
    int total;
    int unread;
};

// Numbers too large for an int stop at INT_MAX. 4294967297 is 2^32 + 1 and would turn into 1 if it
// wrapped, and 2147483648 is just one past the limit. A line with a total but no bracketed count
// is accepted with 0 unread.
TEST(SmchkCounts, ParsesTheHostsLineWithoutOverflow)
{
    const CountCase cases[] = {
        {"QVX00002   0通 (3通未読)", TRUE, 0, 3},
        {"QVX00002   12通 (0通未読)", TRUE, 12, 0},
        {"QVX00002    7 mails here", TRUE, 7, 0},
        {"QVX00002   99999999999999999999 (4294967297)", TRUE, INT_MAX, INT_MAX},
        {"QVX00002   2147483647 (2147483648)", TRUE, INT_MAX, INT_MAX},
        {"QVX00002   1 (1)", FALSE, 0, 0},
        {"", FALSE, 0, 0},
    };
    for (const CountCase& c : cases) {
        // Starting from -1 shows that both counts are set to 0 even when the line is rejected.
        int total = -1, unread = -1;
        EXPECT_EQ(CSmchkAP::ParseCounts(c.line, total, unread), c.parsed) << c.line;
        EXPECT_EQ(total, c.total) << c.line;
        EXPECT_EQ(unread, c.unread) << c.line;
    }
}

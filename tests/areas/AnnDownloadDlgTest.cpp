// Dialog 156 as a person uses it: the forum and the board's last walk as the proposed date, the
// number edit and OK enabled by the action and the number typed, the reservation of each action
// under the forum's reading ID, and the dates and numbers refused while the dialog stays.
#include "areas/AnnDownloadDlg.h"

#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "core/Conversions.h"
#include "res/resource.h"
#include "store/AnnDoc.h"
#include "store/ForumList.h"
#include "tests/app/AppDialogTestSupport.h"

#include <memory>
#include <vector>

namespace {

class CKeepingAnnDownloadDlg : public CAnnDownloadDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

class AnnDownloadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* forum = new CForumData;
        forum->m_strName = "FCOMPU";
        forum->m_strID1 = "QVX00002";
        forum->m_strID2 = "QVX00001";
        m_app.m_pForumList->AddTail(forum);
        m_app.m_pWalkList = std::make_unique<CWalkList>();
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

// The date of the board's last walk, action 0; the walk entry is made when missing. The number edit
// is enabled only for action 1, where OK waits for a number.
TEST_F(AnnDownloadDlgTest, DefaultsAndEnabling)
{
    m_app.m_pWalkList->FindOrAddRoom("FCOMPU", "ANN")->m_LastWalkTime = CTime(2026, 3, 9, 21, 30, 0);
    m_dialogs.OnHelpId(CAnnDownloadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "お知らせダウンロード");
        EXPECT_EQ(ControlText(dialog, 233), "FCOMPU お知らせ");
        EXPECT_EQ(ControlText(dialog, 241), "指定日以降登録の全お知らせの読み取り");
        EXPECT_EQ(ControlText(dialog, 243), "指定したお知らせの読み取り");
        EXPECT_EQ(ControlText(dialog, 285), "260309");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 241), UINT(BST_CHECKED));
        EXPECT_FALSE(Enabled(dialog, 244));
        EXPECT_TRUE(Enabled(dialog, IDOK));
        ClickNow(dialog, 243);
        EXPECT_TRUE(Enabled(dialog, 244));
        EXPECT_FALSE(Enabled(dialog, IDOK));
        TypeInto(dialog, 244, "3");
        EXPECT_TRUE(Enabled(dialog, IDOK));
        TypeInto(dialog, 244, "");
        EXPECT_FALSE(Enabled(dialog, IDOK));
        ClickNow(dialog, 241);
        EXPECT_FALSE(Enabled(dialog, 244));
        EXPECT_TRUE(Enabled(dialog, IDOK));
        ClickNow(dialog, IDCANCEL);
    });
    CKeepingAnnDownloadDlg dialog;
    dialog.SetForum("FCOMPU");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.reserved.empty());
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);

    CAnnDownloadDlg fresh;
    fresh.SetForum("NEWFORUM");
    EXPECT_NE(m_app.m_pWalkList->FindForum("NEWFORUM"), nullptr);
    EXPECT_EQ(fresh.m_strDate, FormatDate6(CRoomWalkData::NeverWalked()));
    EXPECT_EQ(fresh.m_nAction, CAnnDownloadDlg::kSinceDate);
}

TEST_F(AnnDownloadDlgTest, EachActionReservesUnderTheReadingId)
{
    struct Case {
        int radio;
        const char* date;
        const char* numbers;
        int op;
        const char* param;
    } cases[] = {
        {241, "260101", "9", 0xf00, "260101"},
        {243, "xx", "3-5,9", 0x1000, "3-5,9"},
        {243, "", "5-5,7-8", 0x1000, "5,7-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        m_dialogs.OnHelpId(CAnnDownloadDlg::IDD, [&](HWND dialog) {
            ClickNow(dialog, c.radio);
            TypeInto(dialog, 285, c.date);
            // The number edit takes typing only on the numbered read.
            if (c.radio == 243)
                TypeInto(dialog, 244, c.numbers);
            ClickNow(dialog, IDOK);
        });
        CKeepingAnnDownloadDlg dialog;
        dialog.SetForum("FCOMPU");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(dialog.reserved.size(), 1u);
        const CToDoItem& item = *dialog.reserved[0];
        EXPECT_EQ(item.m_strUserID, "QVX00002");
        EXPECT_EQ(item.m_strArea, "FCOMPU");
        EXPECT_EQ(item.m_strSecondKey, "");
        EXPECT_EQ(item.m_strSubArea, "ANN");
        EXPECT_EQ(item.m_nOpCode, c.op);
        EXPECT_EQ(item.m_strParam[0], c.param);
    }
    EXPECT_TRUE(MessageIds(m_boxes).empty());
}

// A date that is no date: 10039; numbers that are none: 10033; a forum without its record: nothing.
// Each time nothing is reserved and the dialog stays.
TEST_F(AnnDownloadDlgTest, RefusedTextsKeepTheDialogOpen)
{
    struct Case {
        const char* forum;
        int radio;
        const char* date;
        const char* numbers;
        std::vector<UINT> messages;
    } cases[] = {
        {"FCOMPU", 241, "261301", "", {IDS_10039}}, {"FCOMPU", 241, "2601", "", {IDS_10039}},
        {"FCOMPU", 241, "", "", {IDS_10039}},       {"FCOMPU", 243, "260101", "abc", {IDS_10033}},
        {"FCOMPU", 243, "260101", "0", {IDS_10033}}, {"NOFORUM", 241, "260101", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date + std::string("/") + c.numbers);
        CMessageBoxResponder boxes;
        for (UINT id : c.messages)
            boxes.OnMessage(id, IDOK);
        bool stayed = false;
        m_dialogs.OnHelpId(CAnnDownloadDlg::IDD, [&](HWND dialog) {
            ClickNow(dialog, c.radio);
            TypeInto(dialog, 285, c.date);
            if (c.radio == 243)
                TypeInto(dialog, 244, c.numbers);
            ClickNow(dialog, IDOK);
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            ClickNow(dialog, IDCANCEL);
        });
        CKeepingAnnDownloadDlg dialog;
        dialog.SetForum(c.forum);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(dialog.reserved.empty());
        EXPECT_EQ(MessageIds(boxes), c.messages);
    }
}

namespace {

class CShownAnnDoc : public CAnnDoc {
public:
    std::vector<std::string> forums;

protected:
    INT_PTR RunDownloadDialog(CAnnDownloadDlg& dialog) override
    {
        forums.push_back(dialog.m_strForum.str());
        return IDCANCEL;
    }
};

} // namespace

// The announcement window's download command opens the dialog for the document's forum.
TEST_F(AnnDownloadDlgTest, TheAnnouncementDocumentOpensItForItsForum)
{
    CShownAnnDoc doc;
    doc.SetPathName("/data/FCOMPU/ANN.AIX", FALSE);
    EXPECT_TRUE(doc.OnCmdMsg(CAnnDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.forums, std::vector<std::string>{"FCOMPU"});
}

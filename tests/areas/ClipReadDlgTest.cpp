// Dialog 234 as a person uses it: the holder and its ID shown, the one action chosen, and OK
// reserving the holder's new articles under the holder's ID; a holder no longer in the list, or
// one without a file name, reserves nothing and the dialog stays.
#include "areas/ClipReadDlg.h"

#include "autopilot/ToDoItem.h"
#include "res/resource.h"
#include "store/ClipList.h"
#include "tests/app/AppDialogTestSupport.h"

#include <memory>
#include <vector>

namespace {

class CKeepingClipReadDlg : public CClipReadDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

class ClipReadDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_pClipList = std::make_unique<CClipList>();
        auto* holder = new CClipData("QVX00002", "経済");
        holder->m_strFileName = "CLIP0003";
        m_app.m_pClipList->AddTail(holder);
        m_app.m_pClipList->AddTail(new CClipData("QVX00002", "政治")); // got no file name
    }

    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(ClipReadDlgTest, OkReservesTheHoldersNewArticles)
{
    m_dialogs.OnHelpId(CClipReadDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(std::string(WindowText(dialog)), "クリッピングサービス読み取り");
        EXPECT_EQ(ControlText(dialog, 704), "経済");
        EXPECT_EQ(ControlText(dialog, 312), "QVX00002");
        EXPECT_EQ(ControlText(dialog, 241), "未読ｱｰﾃｨｸﾙの読み取り");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 241), UINT(BST_CHECKED));
        ClickNow(dialog, IDOK);
    });
    CKeepingClipReadDlg dialog;
    EXPECT_EQ(dialog.m_nAction, -1);
    dialog.SetTarget("QVX00002", "経済", "CLIP0003");
    EXPECT_EQ(dialog.m_nAction, CClipReadDlg::kReadNew);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.reserved.size(), 1u);
    const CToDoItem& item = *dialog.reserved[0];
    EXPECT_EQ(item.m_strUserID, "QVX00002");
    EXPECT_EQ(item.m_strArea, "CLIP");
    EXPECT_EQ(item.m_strSecondKey, "CLIP0003");
    EXPECT_EQ(item.m_strSubArea, "CLIP0003");
    EXPECT_EQ(item.m_nOpCode, 0x1900);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ClipReadDlgTest, AHolderNotInTheListReservesNothing)
{
    for (const char* fileName : {"CLIP0009", ""}) {
        SCOPED_TRACE(fileName);
        bool stayed = false;
        m_dialogs.OnHelpId(CClipReadDlg::IDD, [&](HWND dialog) {
            ClickNow(dialog, IDOK);
            stayed = IsWindowVisible(dialog) != FALSE;
            ClickNow(dialog, IDCANCEL);
        });
        CKeepingClipReadDlg dialog;
        dialog.SetTarget("QVX00002", "政治", fileName);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(dialog.reserved.empty());
    }
    EXPECT_TRUE(MessageIds(m_boxes).empty());
}

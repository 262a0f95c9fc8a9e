// A weekly-news item reserved in its window and fetched at the next access: the first access takes
// the title list in, the window reserves the item through dialog 229, the second access reads it,
// and the text takes the place of the title line it was reserved from.
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/NewDoc.h"
#include "store/NewReadDlg.h"
#include "tests/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class NewsReservationAccessTest : public SessionTest {
protected:
    NewsReservationAccessTest()
    {
        // A title past the 62 bytes that the index keeps: the whole title must reach the host.
        m_folder.Write("fixture/news.txt", "= 1 Spring rates\nrates line\n= 2 " + kLongTitle +
                                               "\nmaint line one\nmaint line two\n");
    }

    // The window's view of the area: the records' titles and first text lines.
    template <class Look> void InNewsWindow(Look&& look)
    {
        InDataFolder([&](CQuilvexApp& app) {
            CToDoList reservations;
            reservations.Load();
            app.m_pReservationList = &reservations;
            app.ReservationMessage = 0;
            CNewDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path("data/NEW/NEW.NIX").c_str()));
            doc.ImportCaptureFile();
            look(doc);
            EXPECT_TRUE(doc.OnSaveDocument(m_folder.Path("data/NEW/NEW.NIX").c_str()));
            app.m_pReservationList = nullptr;
        });
    }
    static std::string FirstLine(CNewDoc& doc, int index)
    {
        CString text;
        const std::string all = doc.GetArticleText(text, nullptr, 0, index).str();
        return all.substr(0, all.find('\r'));
    }

    const std::string kLongTitle = std::string(70, 'M') + " maintenance";
};

CToDoItem* NewsTitlesItem()
{
    auto* item = new CToDoItem;
    item->m_strArea = "NEW";
    item->m_strSecondKey = "NEW";
    item->m_strSubArea = "NEW";
    item->m_nOpCode = kToDoNewsTitles;
    return item;
}

TEST_F(NewsReservationAccessTest, AReservedItemIsFetchedAndTakesThePlaceOfItsTitle)
{
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port, "--network", "telnet"}));
    Reserve({NewsTitlesItem()});
    ASSERT_EQ(RunAccess(), 0) << m_output;

    int records = 0;
    InNewsWindow([&](CNewDoc& doc) {
        records = doc.GetRecordCount();
        ASSERT_GE(records, 2);
        int chosen = -1;
        for (int i = 0; i < records; ++i)
            if (FirstLine(doc, i).find(kLongTitle) != std::string::npos)
                chosen = i;
        ASSERT_GE(chosen, 0) << "the long title's line";
        *doc.GetRecordFlags(0, chosen) |= CArticleDoc::kSelected;
        CDialogResponder dialogs;
        dialogs.OnHelpId(CNewReadDlg::IDD, [](HWND dialog) {
            Click(dialog, IDOK);
            PumpPending();
        });
        doc.OnCmdMsg(CNewDoc::kCmdReserveDownload, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    });
    ASSERT_EQ(Reservations(), std::vector<std::string>{"NEW 5376 " + kLongTitle});

    ASSERT_EQ(RunAccess(), 0) << m_output;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Reservations(), std::vector<std::string>{}) << "the item was carried out";
    EXPECT_NE(Record().find("host: 2\n"), std::string::npos) << Record();
    const std::string capture = Data("NEW/NEW.NE$");
    EXPECT_NE(capture.find("/)$CONTENTS("), std::string::npos) << capture;
    EXPECT_NE(capture.find("maint line two"), std::string::npos) << capture;

    InNewsWindow([&](CNewDoc& doc) {
        // The text replaced its title record; the second title list of the second access stood
        // beside the first.
        int texts = 0;
        for (int i = 0; i < doc.GetRecordCount(); ++i) {
            CString text;
            if (doc.GetArticleText(text, nullptr, 0, i).Find("maint line two") >= 0)
                ++texts;
        }
        EXPECT_EQ(texts, 1);
    });
}

} // namespace

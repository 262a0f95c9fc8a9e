// A whole automatic access that reads an ID's charges and works the profile area: tavixsim plays
// the service, quilvex /AQ carries out the reservations, and the test reads the host's record, the
// captures as the bill and profile windows take them in, BILLDB.DAT and the reservations left.
#include "autopilot/ToDoItem.h"
#include "platform/base/CTime.h"
#include "platform/base/CodePage.h"
#include "store/AutoDeleteList.h"
#include "store/BillDoc.h"
#include "store/BillList.h"
#include "store/DoneList.h"
#include "store/ProfDoc.h"
#include "store/RoomNameList.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"
#include "tests/store/TestStoreLists.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CToDoItem* Item(const char* area, const char* subArea, int op, const std::string& param1 = "",
                const std::string& param2 = "")
{
    auto* item = new CToDoItem;
    item->m_strUserID = "QVX00001";
    item->m_strArea = area;
    item->m_strSecondKey = area == std::string("BILL") ? subArea : "";
    item->m_strSubArea = subArea;
    item->m_nOpCode = op;
    item->m_strParam[0] = param1.c_str();
    item->m_strParam[1] = param2.c_str();
    return item;
}

std::string Padded(std::string text, size_t column)
{
    text.resize(column, ' ');
    return text;
}

int MonthOf(int index)
{
    return index % 12 + 1;
}

class BillProfileAccessTest : public SessionTest {
protected:
    BillProfileAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/bills");
        m_folder.MakeFolder("fixture/profiles");
    }
    void Fixture(const std::string& name, const std::string& cp932)
    {
        m_folder.Write("fixture/" + name, Cp932ToUtf8(cp932));
    }
};

} // namespace

// A daily bill read for an ID whose daily lists were last read two months ago (the middle month
// refused), two profile reads in a row (one ID without a profile), and the own profile deleted and
// registered (the reservations sort the deletion first).
TEST_F(BillProfileAccessTest, ChargesAndProfiles)
{
    const CTime now = CTime::GetCurrentTime();
    const int month = now.GetYear() * 12 + now.GetMonth() - 1;
    char last[16];
    std::snprintf(last, sizeof last, "%02d年%02d月", now.GetYear() % 100, now.GetMonth());
    const std::string heading = Padded(Padded(Padded("利用年月", 30) + "xx年xx月", 48) + "yy年yy月", 66) + last;
    const std::string count = Padded("利用回数", 71) + "1,234";
    Fixture("bills/QVX00001.txt", "[monthly]\nご利用状況\n" + heading + "\n" + count + "\n[daily " +
                                      std::to_string(MonthOf(month - 2)) + "]\n01日 3回\n[daily " +
                                      std::to_string(MonthOf(month)) + "]\n02日 1回\n");
    Fixture("profiles/QVX00002.txt", "二番目の利用者です\n");
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port}));
    InDataFolder([&](CQuilvexApp&) {
        CBillList bills;
        bills.LoadSave(FALSE);
        CBillData* bill = bills.FindOrAdd("QVX00001", TRUE);
        bill->m_nReadDaily = 1;
        bill->m_nReserved1 = (month - 2) / 12;
        bill->m_nReserved2 = MonthOf(month - 2);
        bills.LoadSave(TRUE);
    });
    m_folder.Write("own.txt", "はじめまして\nよろしく\n");
    CToDoItem* registration = Item("PROFILE", "QVX00001", kToDoProfileRegister);
    registration->m_strParam[4] = m_folder.Path("own.txt").c_str();
    Reserve({Item("BILL", "QVX00001", kToDoBillRead, "日毎"),
             Item("PROFILE", "PROFILE", kToDoProfileRead, "QVX00002", "はなこ"),
             Item("PROFILE", "PROFILE", kToDoProfileRead, "ZZZ99999"), registration,
             Item("PROFILE", "QVX00001", kToDoProfileDeregister)});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO BILL\n", "host: 2\n", "host: 1\n",
                                 "host: " + std::to_string(MonthOf(month - 2)) + "\n", "host: 1\n",
                                 "host: " + std::to_string(MonthOf(month - 1)) + "\n",
                                 "host: " + std::to_string(MonthOf(month)) + "\n", "host: GO PROFILE\n",
                                 "host: 1\n", "host: QVX00002\n", "host: ZZZ99999\n", "host: \n", "host: 4\n",
                                 "host: 1\n", "host: 2\n", "host: はじめまして\n", "host: よろしく\n", "host: /POST\n",
                                 "host: 2\n", "host: 1\n", "host: BYE\n"}))
        << Cp932ToUtf8(record);
    EXPECT_EQ(Reservations(), std::vector<std::string>{});
    EXPECT_EQ(Logged().size(), 2u) << Data("ERRORLOG.TXT"); // the refused month, the unknown ID

    InDataFolder([&](CQuilvexApp& app) {
        app.m_pBillList = std::make_unique<CBillList>();
        app.m_pBillList->LoadSave(FALSE);
        const CBillData* bill = app.m_pBillList->FindOrAdd("QVX00001", FALSE);
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->m_nValid, 1);
        EXPECT_EQ(bill->m_lCount, 1234);
        EXPECT_EQ(bill->m_nReserved1, month / 12);
        EXPECT_EQ(bill->m_nReserved2, MonthOf(month));
        CDoneList done;
        EXPECT_TRUE(done.Load());
        EXPECT_NE(done.Find(CDoneItem("BILL", "BILL")), nullptr);
        EXPECT_NE(done.Find(CDoneItem("PROFILE", "PROFILE")), nullptr);

        CAutoDeleteList rules;
        rules.AddMissingDefaults();
        CUnReadList unread;
        CTestStoreLists lists(&unread, nullptr, nullptr, &done, &rules);
        CBillDoc bills;
        ASSERT_TRUE(bills.OnOpenDocument("BILL/BILL.BIX"));
        bills.ImportCaptureFile();
        ASSERT_EQ(bills.GetRecordCount(), 3); // the statement and two daily lists
        EXPECT_EQ(bills.GetRecord(0)->wKind, 0);
        EXPECT_EQ(bills.GetRecord(0)->wYear, now.GetYear());
        EXPECT_EQ(bills.GetRecord(0)->wMonth, now.GetMonth());
        CString text;
        EXPECT_EQ(bills.GetArticleText(text, nullptr, 0, 2).str(), "02日 1回\r\n");

        CProfDoc profiles;
        ASSERT_TRUE(profiles.OnOpenDocument("PROFILE/PROFILE.FIX"));
        profiles.ImportCaptureFile();
        ASSERT_EQ(profiles.GetRecordCount(), 2); // the one read and the own one registered
        CTime reading;
        profiles.GetProfileText("QVX00002", &text, &reading);
        EXPECT_EQ(text, "二番目の利用者です\r\n");
        profiles.GetProfileText("QVX00001", &text, &reading);
        EXPECT_EQ(text, "はじめまして\r\nよろしく\r\n");
    });
    // The password never reaches the data folder's logs or the host's record.
    EXPECT_EQ(record.find("secret"), std::string::npos);
}

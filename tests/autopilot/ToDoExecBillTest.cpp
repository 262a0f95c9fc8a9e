// The executor's bill branch against the simulated service over loopback: a reserved bill read of
// the ID logged in is carried out and leaves the run list; its statement reaches BILL\BILL.NE$.
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "store/BillList.h"
#include "tests/support/TavixSession.h"
#include "tests/support/ToDoItems.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class ToDoExecBillTest : public TavixSessionTest {
protected:
    ToDoExecBillTest()
    {
        m_folder.MakeFolder("BILL");
        m_folder.MakeFolder("fixture/bills");
        m_app.m_pBillList = std::make_unique<CBillList>();
    }
    CToDoList m_run;
};

} // namespace

TEST_F(ToDoExecBillTest, ABillReadIsCarriedOut)
{
    Fixture("bills/QVX00001.txt", "[monthly]\nご利用状況\n備考\n");
    for (int op : {int(kToDoBillRead), 0x1301}) { // no such bill work: done without host work
        m_run.AddTail(NewToDoItem("QVX00001", "BILL", "QVX00001", op, "月毎"));
    }
    StartHost();
    const auto results = Run("QVX00001", {[this] { return new CToDoAP(&m_run); }}, 30000);
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[1], 0);
    EXPECT_TRUE(m_run.IsEmpty());
    const std::string capture = m_folder.Read("BILL/BILL.NE$");
    EXPECT_EQ(capture.rfind("/)$MON(QVX00001", 0), 0u) << capture;
    EXPECT_NE(capture.find("ご利用状況\r\n備考\r\n"), std::string::npos) << capture;
}

// The mail window in a whole run: the program's templates hold the mail window's in its place (after
// the library's, before the announcements'), and opening the MAIL area of an ID opens it on
// MAIL\<ID>.MIX in a title window, which takes in the ID's capture.
#include "app/AppServices.h"
#include "browser/TitleFrame.h"
#include "mail/MailDoc.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"

#include <algorithm>
#include <vector>

namespace {

class CMailStartupApp : public CStartupTestApp {
protected:
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
};

using MailWindowStartupTest = StartupFixture;

TEST_F(MailWindowStartupTest, TheMailAreaOpensTheMailWindow)
{
    WriteSettings([](CQuilvexApp&) {});
    ASSERT_TRUE(m_folder.MakeFolder("data/MAIL"));
    m_folder.Write("data/MAIL/QVX00001.NE$", "/)$NPM(20261227100000\r\nnotice line\r\n");
    m_app = std::make_unique<CMailStartupApp>();
    m_app->m_strCmdLine = m_data.c_str();
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
        std::vector<UINT> ids;
        for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;)
            ids.push_back(app.GetNextDocTemplate(pos)->GetResourceID());
        const auto mail = std::find(ids.begin(), ids.end(), UINT(IDS_10029));
        ASSERT_NE(mail, ids.end());
        ASSERT_NE(mail, ids.begin());
        EXPECT_EQ(*(mail - 1), UINT(IDS_10027));
        ASSERT_NE(mail + 1, ids.end());
        EXPECT_EQ(*(mail + 1), UINT(IDS_10041));

        auto* doc = dynamic_cast<CMailDoc*>(OpenAreaIndex("MAIL", "QVX00001"));
        ASSERT_NE(doc, nullptr);
        PumpPending();
        POSITION pos = doc->GetFirstViewPosition();
        EXPECT_NE(dynamic_cast<CTitleFrame*>(doc->GetNextView(pos)->GetParentFrame()), nullptr);
        doc->ImportCaptureFile();
        ASSERT_EQ(doc->GetRecordCount(), 1);
        EXPECT_EQ(doc->GetMailRecord(0)->wKind, kMailNotice);
    }));
}

} // namespace

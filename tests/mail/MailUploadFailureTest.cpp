// A mail upload that the host fails in the middle of the B Plus transfer: the sender ends soon
// after the host's failure notice, logged, with nothing recorded as sent, and the host back at
// "MAIL>" for the next work.
#include "autopilot/ErrorLog.h"
#include "core/PathUtils.h"
#include "mail/EnterMailAP.h"
#include "mail/MailDB.h"
#include "mail/SendMimeMailAP.h"
#include "mail/SendTextMailAP.h"
#include "tests/support/TavixSession.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fails the upload of one mail, as plain text and again as MIME, and checks how the sending
// autopilot ends. The constructor lays out the folders and the host's failed-upload mailbox and
// zeroes the sent count; the test then writes the mail, starts the host and runs enter, send,
// enter in one session. The results, the mail record, the capture and the error log are compared
// afterwards.
class MailUploadFailureTest : public TavixSessionTest, public ::testing::WithParamInterface<const char*> {
protected:
    MailUploadFailureTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("UPLOAD");
        m_folder.MakeFolder("fixture/mail");
        m_folder.MakeFolder("fixture/mail/QVX00001");
        m_folder.MakeFolder("fixture/mail/QVX00002");
        Fixture("mail/QVX00001/mailbox.txt", "failed-upload");
        m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent = 0;
        ErrorLogStart();
    }
};

} // namespace

TEST_P(MailUploadFailureTest, EndsAtTheHostsFailureWithoutWaiting)
{
    std::string text = "TO: QVX00002\r\nSUB: s\r\n";
    for (int i = 0; i < 400; ++i)
        text += "本文の行です " + std::to_string(i) + "\r\n";
    m_folder.Write("mail.txt", text);
    m_folder.Write("a.bin", std::string(3000, 'x'));
    StartHost();
    const CString path = MakePath(m_app.m_strDataFolder, "mail.txt");
    // Plain text sends an empty spec, so a.bin is used by the MIME case only.
    const CString spec = std::string(GetParam()) == "MIME"
                             ? "MIME \"" + MakePath(m_app.m_strDataFolder, "a.bin") + "\""
                             : CString();
    const DWORD start = GetTickCount();

    const auto results = Run("QVX00001", {[] { return new CEnterMailAP; },
                                          [path, spec] { return new CSendTextMailAP(path, spec, "予約1"); },
                                          [] { return new CEnterMailAP; }},
                             20000);

    EXPECT_LT(GetTickCount() - start, 10000u) << "the sender waited past the failure";
    // The sender's AP_FAILED stands between the two CEnterMailAP results; the AP_DONE after it
    // shows that MAIL can still be entered.
    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_FAILED, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent, 0);
    EXPECT_FALSE(m_app.m_bMailSentThisLogin);
    EXPECT_EQ(File("MAIL/QVX00001.NE$").find("/)$SM("), std::string::npos);
    // One message ends in 。 and the other in ◆, so neither search can be met by the other's text.
    EXPECT_NE(ErrorLogText().find("アップロードに失敗しました。"), std::string::npos) << ErrorLogText();
    EXPECT_NE(ErrorLogText().find("◆アップロードに失敗しました◆"), std::string::npos) << ErrorLogText();
    EXPECT_FALSE(m_folder.Exists("UPLOAD/$$MAIL$$.TMP"));
}

// The parameter itself becomes the test name's suffix, so a new value must be letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Kinds, MailUploadFailureTest, ::testing::Values("text", "MIME"),
                         [](const auto& info) { return std::string(info.param); });

// The script-cipher dialogs and the method-name dialog, driven as a person would: the key state,
// the key checks, enciphering and deciphering a chosen file, and a name that must not be empty.
#include "autopilot/ScriptCryptDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/LoginScriptCipher.h"
#include "autopilot/MethodNameDlg.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Drives the script-cipher, key and method-name dialogs through their controls, while responders
// answer the file chooser and the message boxes. Enciphering uses the key held in the
// application's ScriptKey, so a test sets that first; deciphering asks for a key each time. Files
// are written to a test folder, enciphered and deciphered back, and their bytes are compared, also
// after a refusal, which must leave them as they were.
const char kSignatureLine[] = "\x08\x08+-#+-#+\r\n";

std::string Text(HWND dialog, int id)
{
    // A longer text is cut to 255 characters and a terminator, which is enough for the short
    // status lines read here.
    char buffer[256] = {};
    ::GetWindowText(GetDlgItem(dialog, id), buffer, sizeof buffer);
    return buffer;
}

void SetText(HWND dialog, int id, const char* text)
{
    ::SetWindowText(GetDlgItem(dialog, id), text);
}

// The members are built in the order they stand in: the clock before the application, the
// responders after it, so that the responders are gone before the application is destroyed.
class ScriptCryptDlgTest : public ::testing::Test {
protected:
    ScriptCryptDlgTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    // Runs dialog 365 with act, then closes it.
    void RunCryptDialog(const std::function<void(HWND)>& act)
    {
        // Capturing by reference is enough here, since DoModal runs the lambda before this method
        // returns.
        m_dialogs.OnHelpId(CScriptCryptDlg::IDD, [&](HWND dialog) {
            act(dialog);
            Click(dialog, IDCANCEL);
        });
        CScriptCryptDlg dialog;
        dialog.DoModal();
    }
    // Answers dialog 366 with the key (and its confirmation when given).
    void AnswerKey(const char* key, const char* again = nullptr)
    {
        // Captured by copy, because the key dialog opens after this method has returned. Just the
        // pointers are copied, so the texts must outlive the answer, as literals do.
        m_dialogs.OnHelpId(CScriptKeyDlg::IDD, [=](HWND dialog) {
            SetText(dialog, 1244, key);
            // The confirmation stays untouched when the dialog asks for a key once, as it does for
            // deciphering.
            if (again)
                SetText(dialog, 1245, again);
            Click(dialog, IDOK);
        });
    }

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CTestFolder m_folder;
    CQuilvexApp m_app;
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
    CCommonDialogResponder m_files;
};

TEST_F(ScriptCryptDlgTest, SettingTheKeyEnablesEnciphering)
{
    // The answer has to be registered before the run, since the click on 872 opens the key dialog
    // from inside the cipher dialog.
    AnswerKey("鍵", "鍵");
    RunCryptDialog([&](HWND dialog) {
        EXPECT_EQ(Text(dialog, 1348), "ｷｰは設定されていません。");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 873)));
        Click(dialog, 872);
        PumpPending();
        EXPECT_EQ(Text(dialog, 1348), "ｷｰは設定されています。");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 873)));
    });
    EXPECT_EQ(m_app.ScriptKey, "鍵");
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ScriptCryptDlgTest, KeyDialogRefusesAnEmptyOrUnequalKey)
{
    m_boxes.OnTextPrefix("キーを入力してください。", IDOK);
    m_boxes.OnTextPrefix("２つのキーが一致しません。", IDOK);
    m_dialogs.OnHelpId(CScriptKeyDlg::IDD, [](HWND dialog) {
        Click(dialog, IDOK);
        PumpPending();
        SetText(dialog, 1244, "a");
        SetText(dialog, 1245, "b");
        Click(dialog, IDOK);
        PumpPending();
        // Only the confirmation is typed again: after the refusal the dialog is still open and
        // 1244 still holds "a".
        SetText(dialog, 1245, "a");
        Click(dialog, IDOK);
    });
    CScriptKeyDlg dialog(TRUE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strKey, "a");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);

    // Starts as true, so the check below also fails if the lambda does not run.
    bool confirmShown = true;
    m_dialogs.OnHelpId(CScriptKeyDlg::IDD, [&](HWND dialog) {
        confirmShown = IsWindowVisible(GetDlgItem(dialog, 1245));
        SetText(dialog, 1244, "z");
        Click(dialog, IDOK);
    });
    // With FALSE the key is asked for once and accepted without a confirmation.
    CScriptKeyDlg single(FALSE);
    EXPECT_EQ(single.DoModal(), IDOK);
    EXPECT_FALSE(confirmShown);
    EXPECT_EQ(single.m_strKey, "z");
}

TEST_F(ScriptCryptDlgTest, EncipherAndDecipherAChosenFile)
{
    const std::string path = m_folder.Path("NET.LSC");
    m_folder.Write("NET.LSC", "send \"pw\\r\"\r\nend\r\n");
    m_app.ScriptKey = "k";
    // The chooser opens three times in this test, once to encipher and twice to decipher, so the
    // answer has to repeat.
    m_files.ChooseFile(CommonDialogKind::FileOpen, "", path.c_str(), CCommonDialogResponder::Repeat::Always);
    m_boxes.OnTextPrefix("暗号化しました。", IDOK);
    RunCryptDialog([](HWND dialog) { Click(dialog, 873); });
    // The signature line is 11 bytes long: two 0x08, seven signs, CR and LF.
    EXPECT_EQ(m_folder.Read("NET.LSC").substr(0, 11), kSignatureLine);

    // Another key cannot read it: the file stays as it is, and the key held is not touched.
    const std::string enciphered = m_folder.Read("NET.LSC");
    AnswerKey("other");
    m_boxes.OnTextPrefix("暗号化されたファイルを解読できません。", IDOK);
    RunCryptDialog([](HWND dialog) { Click(dialog, 874); });
    EXPECT_EQ(m_folder.Read("NET.LSC"), enciphered);

    AnswerKey("k");
    m_boxes.OnTextPrefix("復号化しました。", IDOK);
    RunCryptDialog([](HWND dialog) { Click(dialog, 874); });
    // The script returns byte for byte, with its quotes, its backslash and both line ends.
    EXPECT_EQ(m_folder.Read("NET.LSC"), "send \"pw\\r\"\r\nend\r\n");
    EXPECT_EQ(m_app.ScriptKey, "k");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(ScriptCryptDlgTest, MethodNameMustNotBeEmpty)
{
    m_boxes.OnMessage(IDS_10406, IDOK);
    std::string caption;
    m_dialogs.OnHelpId(CMethodNameDlg::IDD, [&](HWND dialog) {
        char text[64] = {};
        ::GetWindowText(dialog, text, sizeof text);
        caption = text;
        // An empty name brings the message and leaves the dialog open, so the second name can be
        // entered in the same run.
        SetText(dialog, 264, "");
        Click(dialog, IDOK);
        PumpPending();
        SetText(dialog, 264, "自宅");
        Click(dialog, IDOK);
    });
    CMethodNameDlg dialog;
    dialog.m_strCaption = "名前の変更";
    dialog.m_strName = "old";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strName, "自宅");
    EXPECT_EQ(caption, "名前の変更");
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(ScriptCryptDlgTest, AFileTheLineReaderWouldChangeIsRefusedAndLeftAsItWas)
{
    const std::string path = m_folder.Path("LONG.LSC");
    m_app.ScriptKey = "k";
    m_files.ChooseFile(CommonDialogKind::FileOpen, "", path.c_str(), CCommonDialogResponder::Repeat::Always);
    // The limit is 32000 characters without the line end: 32001 are refused, 32000 pass. The NUL
    // row gives its length, 17, because a string built from the bare literal would end at the NUL
    // after 7 characters.
    struct Case {
        std::string text;
        bool refused;
    } cases[] = {
        {"send\r\n" + std::string(40000, 'a') + "\r\nend\r\n", true},
        {"send\r\n" + std::string(32001, 'a') + "\n", true},
        {std::string("send \"a\0b\"\r\nend\r\n", 17), true},
        {"send\r\n" + std::string(32000, 'a') + "\r\nend\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        m_folder.Write("LONG.LSC", c.text);
        // A responder for each row, so that Shown() counts this row's boxes alone.
        CMessageBoxResponder boxes;
        boxes.OnTextPrefix(c.refused ? "長すぎる行かNUL文字があるため" : "暗号化しました。", IDOK);
        RunCryptDialog([](HWND dialog) {
            EXPECT_EQ(std::string(WindowText(GetDlgItem(dialog, 1348))), "ｷｰは設定されています。");
            Click(dialog, 873);
        });
        EXPECT_EQ(boxes.Shown().size(), 1u);
        if (c.refused) {
            EXPECT_EQ(m_folder.Read("LONG.LSC"), c.text);
            continue;
        }
        // Only the accepted row gets here; deciphering it shows that a line of exactly 32000
        // characters comes back whole.
        AnswerKey("k");
        CMessageBoxResponder back;
        back.OnTextPrefix("復号化しました。", IDOK);
        RunCryptDialog([](HWND dialog) { Click(dialog, 874); });
        EXPECT_EQ(m_folder.Read("LONG.LSC"), c.text);
    }
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

} // namespace

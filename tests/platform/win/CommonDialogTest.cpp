/*
 * Runs the file, font and colour dialogs without a user and checks what they hand back. Rules are
 * queued on a responder for a kind of dialog; DoModal or the plain API call then meets a rule,
 * whose handler inspects the request, writes an answer into it and returns true to accept. The
 * dialog object is read afterwards to see how that answer was split or converted. The fixture
 * supplies a scratch folder and remembers the working directory, because an accepted file dialog
 * may change it.
 */
#include "platform/base/CFile.h"
#include "platform/win/CColorDialog.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CFontDialog.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "tests/platform/win/WindowTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Kind = CommonDialogKind;

class CommonDialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/qvx-commdlg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        std::ofstream(m_dir + "/existing.txt") << "x";
        m_cwd = std::filesystem::current_path();
    }
    void TearDown() override
    {
        // Step out of the scratch folder before deleting it: an accepted file dialog may have made
        // it the working directory, and the process must not be left in a folder that is gone.
        std::filesystem::current_path(m_cwd);
        std::filesystem::remove_all(m_dir);
        WindowTest::TearDown();
    }
    std::string m_dir;
    std::filesystem::path m_cwd;
};

TEST_F(CommonDialogTest, FileDialogConvertsTheFilterAndSplitsTheChosenPath)
{
    CCommonDialogResponder responder;
    // The rule gives only the beginning of the caption set below, so a match does not need the
    // whole title.
    responder.On(Kind::FileSave, "名前を付けて", [&](CommonDialogRequest& request) {
        EXPECT_EQ(request.filters.size(), 2u);
        EXPECT_EQ(request.filters[0].first, "レポート (*.txt)");
        EXPECT_EQ(request.filters[0].second, "*.txt");
        EXPECT_EQ(request.filters[1].second, "*.*");
        EXPECT_EQ(request.path, "memo");
        EXPECT_EQ(request.defaultExt, "txt");
        // 0x5C is also the backslash, so a bytewise search for a separator would cut the name
        // inside this character. The extension given here also has to survive although the default
        // is "txt".
        request.path = m_dir + "/表示.report"; // 表 ends in the byte 0x5C
        // Filter indexes count from 1, so 2 picks the "*.*" pair, which is filters[1] in the
        // request.
        request.filterIndex = 2;
        return true;
    });
    CFileDialog dialog(FALSE, "txt", "memo", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       "レポート (*.txt)|*.txt|すべて (*.*)|*.*||");
    dialog.m_ofn.lpstrTitle = "名前を付けて保存";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString((m_dir + "/表示.report").c_str()));
    EXPECT_EQ(dialog.GetFileName(), CString("表示.report"));
    EXPECT_EQ(dialog.GetFileExt(), CString("report"));
    EXPECT_EQ(dialog.GetFileTitle(), CString("表示"));
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(std::filesystem::current_path(), m_cwd); // OFN_NOCHANGEDIR

    struct Case {
        const char* answer;
        const char* defExt;
        const char* name;
        const char* ext;
        const char* title;
    } cases[] = {
        {"new", "txt", "new.txt", "txt", "new"}, // the default extension when none is given
        {"new.", "txt", "new.", "", "new"},      // a final dot asks for none
        {"plain", nullptr, "plain", "", "plain"},
    };
    for (const Case& c : cases) {
        // Each pass queues one answer for its one dialog. The answer is a bare name, so the full
        // path expected below comes from joining it to lpstrInitialDir.
        responder.ChooseFile(Kind::FileSave, "", c.answer);
        CFileDialog save(FALSE, c.defExt, nullptr, OFN_NOCHANGEDIR);
        save.m_ofn.lpstrInitialDir = m_dir.c_str();
        ASSERT_EQ(save.DoModal(), IDOK) << c.answer;
        EXPECT_EQ(save.GetPathName(), CString((m_dir + "/" + c.name).c_str())) << c.answer;
        EXPECT_EQ(save.GetFileExt(), CString(c.ext)) << c.answer;
        EXPECT_EQ(save.GetFileTitle(), CString(c.title)) << c.answer;
    }
    EXPECT_EQ(responder.UnusedRules(), 0);
}

TEST_F(CommonDialogTest, OpenDialogAsksAgainForAFileThatMustExist)
{
    CCommonDialogResponder responder;
    // One DoModal uses up both rules: the missing file is refused, and the dialog asks again with
    // the reason in request.rejected.
    responder.ChooseFile(Kind::FileOpen, "", (m_dir + "/missing.txt").c_str())
        .On(Kind::FileOpen, "", [&](CommonDialogRequest& request) {
            EXPECT_EQ(request.rejected, "the file does not exist");
            request.path = m_dir + "/existing.txt";
            return true;
        });
    CFileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetFileName(), CString("existing.txt"));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(m_dir)); // no OFN_NOCHANGEDIR

    // A folder that does not exist; then a user who cancels.
    responder.ChooseFile(Kind::FileOpen, "", (m_dir + "/nowhere/x.txt").c_str()).Cancel(Kind::FileOpen, "");
    CFileDialog again(TRUE, nullptr, nullptr, OFN_PATHMUSTEXIST);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(responder.Shown().back().rejected, "the folder does not exist");
    // Cancelling also makes the dialog fail, but leaves the extended error at 0, which tells it
    // apart from a real error.
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    // An unanswered dialog fails at once.
    CFileDialog unanswered(TRUE);
    EXPECT_THROW(unanswered.DoModal(), UnansweredCommonDialog);
}

TEST_F(CommonDialogTest, PathTooLongForTheBufferIsAFailure)
{
    CCommonDialogResponder responder;
    responder.ChooseFile(Kind::FileSave, "", (m_dir + "/a-rather-long-name.txt").c_str());
    // Too small on purpose: the scratch folder's path alone is 23 characters.
    char buffer[16] = "";
    OPENFILENAME ofn;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.Flags = OFN_NOCHANGEDIR;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // On this failure the first two bytes of the buffer hold the required size instead of text.
    // The name with its slash is 23 characters and the terminator adds one, hence 24; with the
    // 23-character folder that makes 47.
    WORD needed;
    std::memcpy(&needed, buffer, sizeof needed);
    EXPECT_EQ(needed, m_dir.size() + 24);
}

TEST_F(CommonDialogTest, FontAndColourDialogs)
{
    LOGFONT initial{};
    std::strcpy(initial.lfFaceName, "ＭＳ ゴシック");
    initial.lfHeight = -12;
    LOGFONT chosen = initial;
    std::strcpy(chosen.lfFaceName, "Courier");
    chosen.lfHeight = -16;
    chosen.lfWeight = FW_BOLD;
    CCommonDialogResponder responder;
    responder.On(Kind::Font, "", [&](CommonDialogRequest& request) {
        EXPECT_STREQ(request.font.lfFaceName, "ＭＳ ゴシック");
        request.font = chosen;
        request.color = RGB(1, 2, 3);
        return true;
    });
    CFontDialog fontDialog(&initial);
    ASSERT_EQ(fontDialog.DoModal(), IDOK);
    LOGFONT current{};
    fontDialog.GetCurrentFont(&current);
    EXPECT_STREQ(current.lfFaceName, "Courier");
    EXPECT_EQ(fontDialog.GetFaceName(), CString("Courier"));
    // The size is in tenths of a point: 16 * 72 / 96 = 12 points, so 120.
    EXPECT_EQ(fontDialog.GetSize(), 120); // 16 pixels at 96 dpi
    EXPECT_TRUE(fontDialog.IsBold());
    EXPECT_EQ(fontDialog.GetColor(), RGB(1, 2, 3));

    responder.Cancel(Kind::Font, "");
    CFontDialog cancelled(&initial);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // After a cancel the dialog still holds the font it was opened with.
    EXPECT_STREQ(cancelled.m_lf.lfFaceName, "ＭＳ ゴシック");

    responder.On(Kind::Color, "", [](CommonDialogRequest& request) {
        EXPECT_EQ(request.color, RGB(10, 20, 30));
        request.color = RGB(200, 100, 0);
        return true;
    });
    CColorDialog colorDialog(RGB(10, 20, 30));
    // Passing a colour to the constructor sets this flag, which makes the dialog start from that
    // colour.
    EXPECT_TRUE(colorDialog.m_cc.Flags & CC_RGBINIT);
    ASSERT_EQ(colorDialog.DoModal(), IDOK);
    EXPECT_EQ(colorDialog.GetColor(), RGB(200, 100, 0));

    // The only colour rule was used up above, so this dialog finds no answer and throws.
    CColorDialog unanswered;
    EXPECT_THROW(unanswered.DoModal(), UnansweredCommonDialog);
    EXPECT_EQ(responder.UnusedRules(), 0);
}

// No responder is created here, so a well-formed call ends as a cancel with error 0, while a font
// request lacking its LOGFONT still reports an initialization error.
TEST_F(CommonDialogTest, WithoutAHandlerEveryDialogIsCancelled)
{
    CHOOSECOLOR cc;
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    CHOOSEFONT cf; // no LOGFONT to fill
    EXPECT_FALSE(ChooseFont(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

} // namespace

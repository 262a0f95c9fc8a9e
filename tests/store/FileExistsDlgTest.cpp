// The two small questions of the store: what to do with an output file that holds data, and how a
// text file is taken in.
#include "store/FileExistsDlg.h"

#include "tests/store/StoreListBytes.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include <gtest/gtest.h>

namespace {

class FileExistsDlgTest : public StoreListTest {};

} // namespace

TEST_F(FileExistsDlgTest, EachButtonEndsTheQuestionWithItsAnswer)
{
    for (int button : {CFileExistsDlg::kAppend, CFileExistsDlg::kOverwrite, IDCANCEL}) {
        CDialogResponder responder;
        responder.OnHelpId(CFileExistsDlg::IDD, [button](HWND dialog) { Click(dialog, button); });
        CFileExistsDlg dialog;
        EXPECT_EQ(dialog.DoModal(), button);
    }
}

TEST_F(FileExistsDlgTest, TheImportChoicesComeBackAsRadioIndexes)
{
    CDialogResponder responder;
    responder.OnHelpId(CTextImportDlg::IDD, [](HWND dialog) {
        Click(dialog, 906); // delimiters present
        Click(dialog, 910); // no title lines
        Click(dialog, IDOK);
    });
    CTextImportDlg dialog;
    dialog.m_nDelimiter = 0;
    dialog.m_nTitleOnly = 0;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nDelimiter, 1);
    EXPECT_EQ(dialog.m_nTitleOnly, 1);
}

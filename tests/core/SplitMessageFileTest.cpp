// Splitting a text file of several messages into upload files, with the question 10399 answered.
#include "core/SplitMessageFile.h"
#include "core/ShareFile.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// GetNext returns the item at pos and moves pos on, to null after the last, so the loop has no
// step of its own and an empty list gives an empty vector.
std::vector<std::string> ToVector(const CStringList& list)
{
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos).str());
    return items;
}

// Names UP1.STX, UP2.STX, ... in the test's folder.
class CNumberedNamer : public IUploadFileNamer {
public:
    // The namer keeps only a reference to the folder, so the folder must outlive it.
    explicit CNumberedNamer(const CTestFolder& folder) : m_folder(folder) {}
    CString MakeUploadFileName() override
    {
        return CString(m_folder.Path("UP" + std::to_string(++m_named) + ".STX").c_str());
    }
    int m_named = 0; // names handed out

private:
    const CTestFolder& m_folder;
};

class SplitMessageFileTest : public testing::Test {
protected:
    std::string Upload(int n) const { return m_folder.Path("UP" + std::to_string(n) + ".STX"); }

    // Members are built in this order and destroyed in reverse: the namer needs the folder, and
    // the plug point must let go of the namer before it dies.
    CTestFolder m_folder;
    CNumberedNamer m_namer{m_folder};
    CPlugPointScope<IUploadFileNamer> m_installed{&m_namer};
};

// Blank lines stand in both places that matter: two between the messages, one inside the second.
const char kTwoMessages[] = "A1\r\nA2\r\n/POST\r\n\r\n\r\nB1\r\n\r\nB2\r\n/POST\r\n";

TEST_F(SplitMessageFileTest, YesWritesOneUploadFileAMessage)
{
    m_folder.Write("MSG.TXT", kTwoMessages);
    CMessageBoxResponder responder;
    responder.OnMessage(IDS_10399, IDYES);
    CStringList list;
    // This item must be gone afterwards: the list is replaced, not appended to.
    list.AddTail("stale");
    ASSERT_TRUE(SplitMessageFile(m_folder.Path("MSG.TXT").c_str(), list));
    EXPECT_EQ(ToVector(list), (std::vector<std::string>{Upload(1), Upload(2)}));
    // End lines and the blank lines between messages are dropped; blank lines inside stay.
    EXPECT_EQ(m_folder.Read("UP1.STX"), "A1\r\nA2\r\n");
    EXPECT_EQ(m_folder.Read("UP2.STX"), "B1\r\n\r\nB2\r\n");
    EXPECT_EQ(m_folder.Read("MSG.TXT"), kTwoMessages);
    ASSERT_EQ(responder.Shown().size(), 1u);
    EXPECT_EQ(responder.Shown()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
}

TEST_F(SplitMessageFileTest, SplitsWhereverAMessageEnds)
{
    // Upload files get CR LF even when the source has LF alone, and the last message counts
    // without its end line.
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> uploads;
    } cases[] = {
        {"last message without end line", "A\r\n/POST\r\nB\r\n", {"A\r\n", "B\r\n"}},
        {"LF alone", "A\n/POST\nB\n/POST\n", {"A\r\n", "B\r\n"}},
        // A second end line with no message before it would make an empty upload.
        {"repeated end line", "A\r\n/POST\r\n/POST\r\nB\r\n/POST\r\n", {"A\r\n", "B\r\n"}},
        {"three messages", "A\r\n/POST\r\nB\r\n/POST\r\nC\r\n/POST\r\n", {"A\r\n", "B\r\n", "C\r\n"}},
    };
    for (const Case& c : cases) {
        m_namer.m_named = 0;
        m_folder.Write("MSG.TXT", c.content);
        CMessageBoxResponder responder;
        responder.OnMessage(IDS_10399, IDYES);
        CStringList list;
        ASSERT_TRUE(SplitMessageFile(m_folder.Path("MSG.TXT").c_str(), list)) << c.name;
        std::vector<std::string> uploads;
        // Read takes a name inside the folder, so the root and the separator after it are cut off,
        // leaving "UP1.STX" for example.
        for (const std::string& path : ToVector(list))
            uploads.push_back(m_folder.Read(path.substr(m_folder.Root().size() + 1)));
        EXPECT_EQ(uploads, c.uploads) << c.name;
    }
}

// No keeps the file whole: TRUE, with the unsplit path in the list. Cancel gives FALSE and an
// empty list. In neither case may the namer be asked for a name.
TEST_F(SplitMessageFileTest, NoAndCancel)
{
    struct Case {
        int answer;
        BOOL result;
        bool listsThePath;
    } cases[] = {
        {IDNO, TRUE, true},
        {IDCANCEL, FALSE, false},
    };
    const std::string path = m_folder.Path("MSG.TXT");
    m_folder.Write("MSG.TXT", kTwoMessages);
    for (const Case& c : cases) {
        CMessageBoxResponder responder;
        responder.OnMessage(IDS_10399, c.answer);
        CStringList list;
        EXPECT_EQ(SplitMessageFile(path.c_str(), list), c.result);
        EXPECT_EQ(ToVector(list),
                  c.listsThePath ? std::vector<std::string>{path} : std::vector<std::string>{});
        EXPECT_EQ(m_namer.m_named, 0);
    }
}

TEST_F(SplitMessageFileTest, OneMessageIsNotAsked)
{
    // Blank lines after the end line are no second message, a missing end line makes no
    // difference, and even an empty file counts as one: the path itself goes into the list.
    const char* contents[] = {
        "A\r\n/POST\r\n",
        "A\r\n/POST\r\n\r\n\r\n",
        "A\r\nB\r\n",
        "",
    };
    for (const char* content : contents) {
        m_folder.Write("ONE.TXT", content);
        CMessageBoxResponder responder; // any box fails the test
        CStringList list;
        EXPECT_TRUE(SplitMessageFile(m_folder.Path("ONE.TXT").c_str(), list)) << content;
        EXPECT_EQ(ToVector(list), std::vector<std::string>{m_folder.Path("ONE.TXT")});
        EXPECT_TRUE(responder.Shown().empty());
    }
}

TEST_F(SplitMessageFileTest, FilesThatCannotBeOpened)
{
    m_folder.Write("MSG.TXT", kTwoMessages);
    const std::string path = m_folder.Path("MSG.TXT");
    CStringList list;
    {
        CMessageBoxResponder responder;
        responder.OnMessage(IDS_10018, IDOK);
        EXPECT_FALSE(SplitMessageFile(m_folder.Path("NONE.TXT").c_str(), list));
        // No unused rule means that the box was really shown; the return value alone would not
        // prove it.
        EXPECT_EQ(responder.UnusedRules(), 0);
    }
    {
        // Open in the program already.
        CTextFile editing;
        // CTextFile lets a path be open once at a time, so the split is refused while editing
        // holds this one.
        ASSERT_TRUE(editing.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        CMessageBoxResponder responder;
        responder.OnMessage(IDS_10018, IDOK);
        EXPECT_FALSE(SplitMessageFile(path.c_str(), list));
        EXPECT_EQ(responder.UnusedRules(), 0);
    }
    {
        // Without an upload file namer no message can get a file of its own.
        CPlugPointScope<IUploadFileNamer> none(nullptr);
        CMessageBoxResponder responder;
        // The question comes before the first name is needed, so Yes is answered first and the
        // failure is reported with 10018 after it.
        responder.OnMessage(IDS_10399, IDYES);
        responder.OnMessage(IDS_10018, IDOK);
        EXPECT_FALSE(SplitMessageFile(path.c_str(), list));
        EXPECT_EQ(responder.UnusedRules(), 0);
        EXPECT_TRUE(list.IsEmpty());
    }
}

} // namespace

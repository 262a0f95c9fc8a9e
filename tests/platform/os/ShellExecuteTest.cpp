// The "open" verb: a document goes to the desktop's opener as one argument, a program file runs with
// its parameters as separate arguments, and nothing ever passes through a shell.
#include "platform/os/ShellExecute.h"

#include "platform/base/CodePage.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

UINT Code(HINSTANCE result)
{
    return UINT(reinterpret_cast<std::uintptr_t>(result));
}

class ShellExecuteTest : public ::testing::Test {
protected:
    CTestFolder m_folder;
    CScopedEnv m_path{"PATH", m_folder.Path("bin").c_str()};

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("bin"));
        // Each recorder writes its arguments one a line, then a marker, so that the test can wait for it.
        WriteScript("bin/xdg-open", Recorder("opened"));
    }

    // Shell built-ins only: PATH leads nowhere else.
    std::string Recorder(const std::string& name) const
    {
        return "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; printf 'END\\n'; } > '" +
               m_folder.Path(name) + "'";
    }

    void WriteScript(const std::string& name, const std::string& body)
    {
        m_folder.Write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(m_folder.Path(name).c_str(), 0755);
    }

    // The recorded arguments, waited for a few seconds at most.
    std::string Recorded(const std::string& name)
    {
        const std::string end = "END\n";
        std::string text;
        for (int i = 0; i < 500; ++i, ::usleep(10000)) {
            text = m_folder.Exists(name) ? m_folder.Read(name) : std::string();
            if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
                return text.substr(0, text.size() - end.size());
        }
        return "(nothing recorded) " + text;
    }
};

} // namespace

TEST_F(ShellExecuteTest, ADocumentGoesToTheOpenerAsOneArgument)
{
    const std::string name = "a b;$(x) \"q\".txt";
    m_folder.Write(name, "x");
    const std::string path = m_folder.Path(name);
    EXPECT_GT(Code(ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, 1)), 32u);
    EXPECT_EQ(Recorded("opened"), m_folder.Path(name) + "\n");
}

TEST_F(ShellExecuteTest, AJapaneseNameReachesTheOpenerInTheSystemsSpelling)
{
    const std::string name = "添付ファイル.txt"; // CP932, as the program spells it
    const std::string diskName = Cp932ToUtf8(name);
    m_folder.Write(diskName, "x");
    const std::string path = m_folder.Root() + "/" + name;
    EXPECT_GT(Code(ShellExecute(nullptr, nullptr, path.c_str(), nullptr, nullptr, 1)), 32u);
    EXPECT_EQ(Recorded("opened"), m_folder.Path(diskName) + "\n");
}

TEST_F(ShellExecuteTest, AProgramRunsWithItsParametersSplitWithoutAShell)
{
    WriteScript("tool", Recorder("ran"));
    const std::string tool = m_folder.Path("tool");
    EXPECT_GT(Code(ShellExecute(nullptr, "open", tool.c_str(), "one \"two three\" $(x);", nullptr, 1)), 32u);
    EXPECT_EQ(Recorded("ran"), "one\ntwo three\n$(x);\n");
}

TEST_F(ShellExecuteTest, ARelativeNameIsTakenInTheGivenFolder)
{
    m_folder.Write("doc.txt", "x");
    EXPECT_GT(Code(ShellExecute(nullptr, "open", "doc.txt", nullptr, m_folder.Root().c_str(), 1)), 32u);
    EXPECT_EQ(Recorded("opened"), m_folder.Path("doc.txt") + "\n");
}

TEST_F(ShellExecuteTest, FailuresAnswerBelow32)
{
    m_folder.Write("doc.txt", "x");
    const std::string doc = m_folder.Path("doc.txt");
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", m_folder.Path("missing").c_str(), nullptr, nullptr, 1)), SE_ERR_FNF);
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", (doc + "/x").c_str(), nullptr, nullptr, 1)), SE_ERR_PNF);
    EXPECT_EQ(Code(ShellExecute(nullptr, "print", doc.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", "", nullptr, nullptr, 1)), SE_ERR_FNF);
    ::unlink(m_folder.Path("bin/xdg-open").c_str());
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", doc.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

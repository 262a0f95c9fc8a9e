// The runner of the reference tools: what it hands a tool and takes back, and that a tool missing
// from PATH or failing fails the test instead of reading as an empty answer.
#include "tests/support/ReferenceTool.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ReferenceTool, InputFolderAndEnvironmentReachTheTool)
{
    CTestFolder folder;
    std::string bytes;
    // 7 shares no factor with 256, so any 256 steps in a row give each byte value once: 0, 7, 14
    // and so on, with 252 followed by 3.
    for (int i = 0; i < 3 << 20; ++i) // more than a pipe holds, NUL and every byte value among them
        bytes += char(i * 7);
    struct Case {
        std::vector<std::string> argv;
        ReferenceToolOptions options;
        std::string output;
    } cases[] = {
        {{"cat"}, {.input = bytes}, bytes},
        {{"cat"}, {}, ""},
        {{"pwd"}, {.folder = folder.Root()}, folder.Root() + "\n"},
        {{"printenv", "QVX_TOOL_CHECK"}, {.environment = {"QVX_TOOL_CHECK=a=b c"}}, "a=b c\n"},
        {{"printf", "%s|", "two words", "'quoted'", "$HOME", "*"}, {}, "two words|'quoted'|$HOME|*|"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> output = RunReferenceTool(c.argv, c.options);
        // Ends the test on an empty optional, which the next line would dereference.
        ASSERT_TRUE(output.has_value()) << c.argv[0];
        // Compared inside EXPECT_TRUE so that a mismatch prints at most 80 bytes instead of two 3
        // MiB strings.
        EXPECT_TRUE(*output == c.output) << c.argv[0] << ": " << output->substr(0, 80);
    }
}

TEST(ReferenceTool, ErrorOutputAndStatusAreKeptApart)
{
    // RunProgram only reports, so status 3 does not fail this test as it would through
    // RunReferenceTool.
    const ReferenceToolResult result = RunProgram({"sh", "-c", "echo out; echo err >&2; exit 3"});
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "out\n");
    EXPECT_EQ(result.errors, "err\n");
    EXPECT_FALSE(ReferenceToolSucceeded({"sh"}, result));
}

TEST(ReferenceTool, AMissingToolFailsTheTest)
{
    EXPECT_FALSE(RunProgram({"qvx-no-such-tool"}).found);
    // The macro wants exactly one non-fatal failure containing the text; if a value came back, the
    // inner EXPECT_FALSE would add a second one and fail the test.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(RunReferenceTool({"qvx-no-such-tool", "-x"}).has_value()),
                            "qvx-no-such-tool is missing from PATH");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(HaveReferenceTool("qvx-no-such-tool")),
                            "qvx-no-such-tool is missing from PATH");
    EXPECT_TRUE(HaveReferenceTool("cat"));
}

TEST(ReferenceTool, AToolThatFailsFailsTheTest)
{
    struct Case {
        std::vector<std::string> argv;
        const char* message;
    } cases[] = {
        {{"false"}, "false exited with status 1"},
        {{"iconv", "-f", "NO-SUCH-CODE", "-t", "UTF-8"}, "exited with status 1: iconv:"},
        {{"sh", "-c", "kill -9 $$"}, "killed by a signal"},
    };
    // The false and sh cases end without reading the "x", yet the message must still tell their
    // status or signal. In the sh case $$ is the shell's own process id, so it dies without an
    // exit code.
    for (const Case& c : cases)
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(RunReferenceTool(c.argv, {.input = "x"}).has_value()),
                                c.message);
}

} // namespace

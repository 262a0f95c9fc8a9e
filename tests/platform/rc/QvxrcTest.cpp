// The resource compiler as the build runs it: a script in, a C++ resource module out, and a
// fault reported as file:line on standard error with a failing exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Qvxrc : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qvxrc-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const char* name) const { return m_dir + "/" + name; }

    void Write(const char* name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the tool; returns its exit status and leaves its standard error in m_errors.
    int Run(const std::string& script, const std::string& output)
    {
        std::string command = std::string("'") + QVX_RC_TOOL + "' '" + script + "' '" + output + "' 2>'" +
                              Path("stderr.txt") + "'";
        int status = std::system(command.c_str());
        m_errors = Read(Path("stderr.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_dir;
    std::string m_errors;
};

} // namespace

TEST_F(Qvxrc, WritesAModuleThatRegistersEveryBlock)
{
    Write("ids.h", "#define IDS_HELLO 10186\n");
    Write("test.rc", "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n    IDS_HELLO \"Hi\"\n    1 \"A\"\nEND\n");
    ASSERT_EQ(Run(Path("test.rc"), Path("out.cpp")), 0) << m_errors;
    EXPECT_EQ(m_errors, "");
    std::string module = Read(Path("out.cpp"));
    // Block 1 holds id 1 ("A") and 15 empty entries; block 637 holds id 10186 at index 10.
    std::string block1 =
        "const BYTE kResource6_1[] = {\n"
        "    0x00, 0x00, 0x01, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
        "0x00, 0x00,\n"
        "    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
        "0x00, 0x00,\n"
        "    0x00, 0x00,\n"
        "};\n";
    EXPECT_NE(module.find(block1), std::string::npos) << module;
    EXPECT_NE(module.find("    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x48, 0x00, 0x69, 0x00, 0x00, 0x00,"),
              std::string::npos)
        << module;
    EXPECT_NE(module.find("    {RT_STRING, 1, kResource6_1, sizeof kResource6_1},\n"
                          "    {RT_STRING, 637, kResource6_637, sizeof kResource6_637},\n"),
              std::string::npos)
        << module;
    EXPECT_NE(module.find("RegisterResources(kResources, sizeof kResources / sizeof kResources[0]);"),
              std::string::npos);
}

TEST_F(Qvxrc, FaultStopsTheBuildWithFileAndLine)
{
    Write("test.rc", "STRINGTABLE\nBEGIN\n    IDS_MISSING \"x\"\nEND\n");
    EXPECT_EQ(Run(Path("test.rc"), Path("out.cpp")), 1);
    EXPECT_EQ(m_errors, Path("test.rc") + ":3: unknown symbol IDS_MISSING\n");
    EXPECT_NE(access(Path("out.cpp").c_str(), F_OK), 0);
    EXPECT_NE(access(Path("out.cpp.tmp").c_str(), F_OK), 0);
}

TEST_F(Qvxrc, MissingScriptFails)
{
    EXPECT_EQ(Run(Path("none.rc"), Path("out.cpp")), 1);
    EXPECT_EQ(m_errors, Path("none.rc") + ":0: cannot open the file\n");
}

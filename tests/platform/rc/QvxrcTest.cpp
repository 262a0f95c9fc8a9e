// The resource compiler as the build runs it: a script in, a C++ resource module out, and a
// fault reported as file:line on standard error with a failing exit status.
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test runs the built tool as a separate process in a folder of its own, then judges it by
// exit status, standard error and the files it left.
class Qvxrc : public testing::Test {
protected:
    std::string Path(const char* name) const { return m_folder.Path(name); }
    void Write(const char* name, const std::string& text) const { m_folder.Write(name, text); }

    static std::string Read(const std::string& path)
    {
        // Read in binary so that comparisons see the exact bytes. A file that cannot be opened
        // gives an empty string, so a missing output fails a content check instead of throwing.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the tool; returns its exit status and leaves its standard error in m_errors.
    int Run(const std::string& script, const std::string& output, const std::string& depfile = "")
    {
        // With a dependency file the command is `'<tool>' '<script>' '<output>' '<depfile>'
        // 2>'<folder>/stderr.txt'`. Single quotes keep blanks in paths intact, but a path must not
        // itself contain a single quote.
        std::string command = std::string("'") + QVX_RC_TOOL + "' '" + script + "' '" + output + "'" +
                              (depfile.empty() ? "" : " '" + depfile + "'") + " 2>'" + Path("stderr.txt") +
                              "'";
        // `system` returns a wait status, not the exit code, so it has to be unpacked below. The
        // -1 for an abnormal end equals neither of the statuses the tests expect, 0 and 1.
        int status = std::system(command.c_str());
        m_errors = Read(Path("stderr.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    CTestFolder m_folder;
    // Replaced by each Run, so it has to be checked before the next one.
    std::string m_errors;
};

} // namespace

TEST_F(Qvxrc, WritesAModuleThatRegistersEveryBlock)
{
    Write("ids.h", "#define IDS_HELLO 10186\n");
    Write("test.rc", "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n    IDS_HELLO \"Hi\"\n    1 \"A\"\nEND\n");
    ASSERT_EQ(Run(Path("test.rc"), Path("out.cpp")), 0) << m_errors;
    EXPECT_EQ(m_errors, "");
    // A string is stored as a length word and its UTF-16 units, and an empty one as the length
    // alone. Block 1 is therefore 2 bytes for id 0, 4 for "A" and 14 times 2 for the rest: 34
    // bytes, printed as 16, 16 and 2.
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
    // The ten empty entries before "Hi" take 20 bytes; at 16 to a line, the second line starts
    // with the last 4 of them, then the length 2, `H` and `i`.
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
    // Neither the module nor its temporary file may remain, or a later build could take the
    // leftover for a finished output.
    EXPECT_NE(access(Path("out.cpp").c_str(), F_OK), 0);
    EXPECT_NE(access(Path("out.cpp.tmp").c_str(), F_OK), 0);
}

TEST_F(Qvxrc, MissingScriptFails)
{
    EXPECT_EQ(Run(Path("none.rc"), Path("out.cpp")), 1);
    EXPECT_EQ(m_errors, Path("none.rc") + ":0: cannot open the file\n");
}

TEST_F(Qvxrc, NamedResourcesAlignedDataAndTheFilesRead)
{
    Write("ids.h", "#define IDD_ABOUT 100\n");
    // A minimal bitmap: 14 bytes of file header, then a 12-byte core header for a picture 1 by 1
    // with one plane and 1 bit per pixel. The explicit length is needed because the literal
    // contains zero bytes.
    Write("app.bmp",
          std::string("BM") + std::string(12, '\0') + std::string("\x0c\0\0\0\1\0\1\0\1\0\1\0", 12));
    Write("test.rc", "#include \"ids.h\"\n"
                     "IDD_ABOUT DIALOG 0, 0, 10, 10 BEGIN END\n"
                     "\"Main\\\\x\" MENU BEGIN MENUITEM \"a\", 1 END\n"
                     "LOGO BITMAP \"app.bmp\"\n");
    ASSERT_EQ(Run(Path("test.rc"), Path("out.cpp"), Path("out.d")), 0) << m_errors;
    std::string module = Read(Path("out.cpp"));
    // Code reads the templates' WORDs and DWORDs in place.
    EXPECT_NE(module.find("alignas(4) const BYTE kResource5_100[] = {\n"
                          "    0x00, 0x00, 0x88, 0x80,"),
              std::string::npos)
        << module;
    // The table is ordered by type number (2, 4, 5), not as in the script. A named resource has id
    // 0 and its name, in upper case, as a fifth value. The backslash is written as octal `\134`,
    // which ends after three digits and so cannot swallow the `X` behind it.
    EXPECT_NE(module.find("    {RT_BITMAP, 0, kResource2_n0, sizeof kResource2_n0, \"LOGO\"},\n"
                          "    {RT_MENU, 0, kResource4_n1, sizeof kResource4_n1, \"MAIN\\134X\"},\n"
                          "    {RT_DIALOG, 100, kResource5_100, sizeof kResource5_100},\n"),
              std::string::npos)
        << module;
    // The dependencies are expected in sorted order, with the script itself last here, as one make
    // rule on a single line.
    std::vector<std::string> dependencies = {Path("app.bmp"), Path("ids.h"), Path("test.rc")};
    std::string rule = Path("out.cpp") + ":";
    for (const std::string& path : dependencies)
        rule += " " + path;
    EXPECT_EQ(Read(Path("out.d")), rule + "\n");
}

TEST_F(Qvxrc, ExtendedDialogFailsTheBuild)
{
    Write("test.rc", "\n1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n");
    EXPECT_EQ(Run(Path("test.rc"), Path("out.cpp"), Path("out.d")), 1);
    EXPECT_EQ(m_errors,
              Path("test.rc") + ":2: DIALOGEX is not supported: dialogs are standard templates (DIALOG)\n");
    EXPECT_NE(access(Path("out.cpp").c_str(), F_OK), 0);
    // A failed run leaves no dependency file either.
    EXPECT_NE(access(Path("out.d").c_str(), F_OK), 0);
}

// Directory search through CFileFinder: names without folder, every match, a restartable search.
#include "core/FileFinder.h"
#include "tests/support/TestFolder.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Collects the matches and checks how a search ends: the name is emptied, even when nothing
// matched and it held "stale", and a further FindNext fails again. The names are sorted because a
// directory has no fixed order; by byte value "SUB.TXT" comes before "b.txt".
std::vector<std::string> FindAll(const std::string& pattern)
{
    std::vector<std::string> names;
    CFileFinder finder(pattern.c_str());
    CString name("stale");
    for (BOOL found = finder.FindFirst(name); found; found = finder.FindNext(name))
        names.push_back(name.str());
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(finder.FindNext(name)); // and it stays at the end
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileFinderTest, FindsTheMatchingNames)
{
    CTestFolder folder;
    for (const char* name : {"A.TXT", "b.txt", "C.DAT", "D.TXT.BAK"})
        folder.Write(name, "x");
    std::filesystem::create_directory(folder.Path("SUB.TXT"));
    // Case doesn't matter in a pattern, a backslash may separate the folder, and a missing folder
    // is simply a search without matches. "D.TXT.BAK" isn't found by "*.TXT", as the pattern must
    // reach the end of the name.
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    } cases[] = {
        {folder.Path("*.TXT"), {"A.TXT", "SUB.TXT", "b.txt"}},
        {folder.Root() + "\\?.dat", {"C.DAT"}},
        {folder.Path("*.XYZ"), {}},
        {folder.Path("MISSING/*.*"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAll(c.pattern), c.names) << c.pattern;

    // Nothing is filtered out: the folder comes back like the files.
    const std::vector<std::string> all = FindAll(folder.Path("*.*"));
    // Checks that the five names are there, so further entries in the result would not fail the
    // test.
    const std::set<std::string> names(all.begin(), all.end());
    for (const char* name : {"A.TXT", "b.txt", "C.DAT", "D.TXT.BAK", "SUB.TXT"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(FileFinderTest, FindFirstStartsAgain)
{
    CTestFolder folder;
    folder.Write("ONLY.TXT", "x");
    CFileFinder finder(folder.Path("*.TXT").c_str());
    CString name;
    EXPECT_FALSE(finder.FindNext(name)); // no search yet
    // The second round starts from a search that has run to its end.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(finder.FindFirst(name));
        EXPECT_EQ(name, "ONLY.TXT");
        EXPECT_FALSE(finder.FindNext(name));
    }
}

} // namespace

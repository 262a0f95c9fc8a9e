// The per-user profile: its bytes on disk, reading files written by hand, edits that leave the
// rest of the file alone, the Win32 reading of numbers, and a private, atomically replaced file.
#include "platform/os/Profile.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A profile at <temporary folder>/cfg/quilvex.ini; the folder cfg does not exist yet.
class ProfileTest : public testing::Test {
protected:
    static constexpr const char* kProfile = "cfg/quilvex.ini";

    // Also called in a loop, when cfg is already there, so the result of MakeFolder is not
    // checked.
    void Store(const std::string& bytes)
    {
        m_temp.MakeFolder("cfg");
        m_temp.Write(kProfile, bytes);
    }
    std::string Stored() const { return m_temp.Read(kProfile); }

    CTestFolder m_temp;
    // Members are initialised in the order of declaration: the temporary folder first, then the
    // paths inside it, then the variable that points the profile there.
    std::string m_root = m_temp.Root(), m_folder = m_temp.Path("cfg"), m_path = m_temp.Path(kProfile);
    CScopedEnv m_env{"QUILVEX_PROFILE", m_path.c_str()};
};

TEST_F(ProfileTest, WritesSectionsAndEntriesAsCrLfLines)
{
    EXPECT_TRUE(ProfileWriteString("Settings", "Name", "値"));
    EXPECT_TRUE(ProfileWriteInt("Settings", "Count", -5));
    EXPECT_TRUE(ProfileWriteInt("BPLUS", "TraceLevel", 2));
    EXPECT_EQ(Stored(), "[Settings]\r\nName=値\r\nCount=-5\r\n[BPLUS]\r\nTraceLevel=2\r\n");
    EXPECT_STREQ(ProfileGetString("Settings", "Name", "none"), "値");
    // Stored as the signed text -5 and returned unsigned, as 4294967291. Sections and entries are
    // found in any case.
    EXPECT_EQ(ProfileGetInt("settings", "COUNT", 0), UINT(-5));
    EXPECT_EQ(ProfileGetInt("BPlus", "TraceLevel", 0), 2u);
}

TEST_F(ProfileTest, ReadsFilesWrittenByHand)
{
    // LF line ends, blanks around names and values, a comment, quotes, a duplicate key, a second
    // section of the same name (the first one counts), no line end at the end, and kanji names: "ゾ" ends in
    // 5D ("]"), "ア" (83 41) and "ヂ" (83 61) differ only in a trail byte that looks like a letter of another
    // case.
    Store("; comment=not an entry\n"
          "[ Main ]\n"
          "  Key = spaced value  \n"
          "Quoted=\" padded \"\n"
          "Single='x'\n"
          "Dup=first\n"
          "Dup=second\n"
          "Empty=\n"
          "no equals sign\n"
          "[ゾ]\n"
          "K=kanji\n"
          "[main]\n"
          "Key=later section\n"
          "[ア]\n"
          "k=katakana\n"
          "Last=no line end");
    struct Case {
        const char* section;
        const char* entry;
        const char* expected;
    } cases[] = {
        {"main", "key", "spaced value"},
        {"MAIN", "quoted", " padded "},
        {"Main", "Single", "x"},
        {"Main", "Dup", "first"},
        {"Main", "Empty", ""},
        {"Main", "no equals sign", "(default)"},
        {"ゾ", "k", "kanji"},
        {"ア", "K", "katakana"},
        {"ヂ", "k", "(default)"},
        {"ア", "Last", "no line end"},
        {"main", "Other", "(default)"},
        {"; comment", "x", "(default)"},
    };
    // "ヂ" must give the default: folding case byte by byte would turn its trail byte 61 into 41
    // and find the section "ア".
    for (const Case& c : cases)
        EXPECT_STREQ(ProfileGetString(c.section, c.entry, "(default)"), c.expected)
            << c.section << "/" << c.entry;
}

TEST_F(ProfileTest, EditsLeaveTheOtherLinesAsTheyWere)
{
    Store(
        "; my settings\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\nz=3 again\r\n[C]\r\nw=4\r\n[b]\r\nv=5\r\n");
    EXPECT_TRUE(ProfileWriteString("a", "X", "10"));        // replaced in place
    EXPECT_TRUE(ProfileWriteString("A", "new", "n"));       // after the last entry, before the blank line
    EXPECT_TRUE(ProfileWriteString("A", "Y", nullptr));     // entry deleted
    EXPECT_TRUE(ProfileWriteString("b", nullptr, nullptr)); // both sections of that name deleted
    EXPECT_TRUE(ProfileWriteString("C", "absent", nullptr));
    // The replaced entry takes the new spelling X while the header stays [A]. The blank line
    // before [B] remains when both sections of that name go with all their entries, and deleting
    // the absent entry succeeds without changing anything.
    EXPECT_EQ(Stored(), "; my settings\r\n[A]\r\nX=10\r\nnew=n\r\n\r\n[C]\r\nw=4\r\n");
}

TEST_F(ProfileTest, ValuesThatReadingWouldChangeRoundTrip)
{
    // Reading strips outer blanks and one pair of quotes, so a value that has them survives only
    // if the writer adds a pair of its own, as the last check shows. In "表ソ\\" all three
    // characters end in 5C, which must not be taken for an escape.
    const char* values[] = {" lead", "trail\t", "\"quoted\"", "'q'", "\"",
                            "'open", "a=b",     "表ソ\\",     "",    "  "};
    for (const char* value : values) {
        ASSERT_TRUE(ProfileWriteString("Values", "v", value));
        EXPECT_STREQ(ProfileGetString("Values", "v", "(default)"), value) << "[" << value << "]";
    }
    ASSERT_TRUE(ProfileWriteString("Values", "v", " lead"));
    EXPECT_EQ(Stored(), "[Values]\r\nv=\" lead\"\r\n");
}

TEST_F(ProfileTest, NumbersReadAsTheSystemReadsThem)
{
    // Digits are read up to the first other character, so "12abc" gives 12 and "abc" gives 0,
    // while an empty value falls back to the default 99. 4294967297 is 2^32 + 1 and wraps to 1.
    struct Case {
        const char* stored;
        UINT expected;
    } cases[] = {
        {"12", 12},   {"-1", 0xFFFFFFFF}, {"+7", 7}, {"12abc", 12},     {"abc", 0},
        {" 42 ", 42}, {"\"5\"", 5},       {"", 99},  {"4294967297", 1}, {"-0", 0},
    };
    for (const Case& c : cases) {
        Store(std::string("[N]\r\nv=") + c.stored + "\r\n");
        EXPECT_EQ(ProfileGetInt("N", "v", 99), c.expected) << c.stored;
    }
    EXPECT_EQ(ProfileGetInt("N", "missing", -3), UINT(-3));
    EXPECT_EQ(ProfileGetInt("Missing", "v", 8), 8u);
}

TEST_F(ProfileTest, RefusesWhatCouldNotBeReadBack)
{
    // Stored as they are, these would be read as something else. The entry "k=v" would become the
    // line k=v=x and come back as k with the value "v=x", a line end in a value would start a new
    // line, and an entry beginning with "[" or ";" would look like a section or a comment.
    Store("[A]\r\nk=1\r\n");
    struct Case {
        const char* section;
        const char* entry;
        const char* value;
    } cases[] = {
        {"A", "k=v", "x"}, {"A", "k", "two\r\nlines"}, {"A", "k", "lf\n"}, {"A]", "k", "x"},
        {"A\n", "k", "x"}, {nullptr, "k", "x"},        {"A", "[k", "x"},   {"A", ";k", "x"},
        // A lead byte at the end of the name would take the closing "]" as its trail byte.
        {"A\x81", "k", "x"}, {"\x93 ", "k", "x"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ProfileWriteString(c.section, c.entry, c.value)) << (c.entry ? c.entry : "");
    EXPECT_EQ(Stored(), "[A]\r\nk=1\r\n");
    EXPECT_TRUE(ProfileWriteString("ゾ", "k", "x")); // its 5D is a trail byte, not a "]"
    EXPECT_STREQ(ProfileGetString("ゾ", "k", ""), "x");
}

TEST_F(ProfileTest, FileIsPrivateAndReplacedWithoutLeftovers)
{
    // Under this mask a folder made with 0777 and a file made with 0666 would come out as 0755 and
    // 0644, so 0700 and 0600 have to come from the profile code. The mask belongs to the whole
    // process and is put back for the other tests.
    mode_t oldMask = umask(022);
    EXPECT_TRUE(ProfileWriteString("Key", "Scrambler", "secret"));
    EXPECT_TRUE(ProfileWriteString("Key", "Scrambler", "other"));
    umask(oldMask);
    struct stat folder {
    }, file{};
    ASSERT_EQ(stat(m_folder.c_str(), &folder), 0);
    ASSERT_EQ(stat(m_path.c_str(), &file), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(m_temp.Names("cfg"), std::set<std::string>{"quilvex.ini"});
}

TEST_F(ProfileTest, MissingFileGivesDefaultsAndDeletingCreatesNothing)
{
    EXPECT_STREQ(ProfileGetString("A", "k", nullptr), "");
    EXPECT_STREQ(ProfileGetString("A", "k", "d"), "d");
    EXPECT_TRUE(ProfileWriteString("A", "k", nullptr));
    EXPECT_TRUE(ProfileWriteString("A", nullptr, nullptr));
    // Not even the folder was made: with nothing to delete, a delete succeeds without writing.
    EXPECT_EQ(access(m_folder.c_str(), F_OK), -1);
}

TEST_F(ProfileTest, SeesChangesMadeByOthers)
{
    ASSERT_TRUE(ProfileWriteString("A", "k", "1"));
    // This read comes first so that anything kept in memory holds the old value; comparing size or
    // inode alone would then miss the rewrite.
    EXPECT_EQ(ProfileGetInt("A", "k", 0), 1u);
    m_temp.Write(kProfile, "[A]\r\nk=2\r\n"); // same size, same file, rewritten in place
    EXPECT_EQ(ProfileGetInt("A", "k", 0), 2u);
}

TEST_F(ProfileTest, UnreadableProfileIsNeverReplaced)
{
    Store("[A]\r\nk=1\r\n");
    chmod(m_path.c_str(), 0);
    // Mode 0 does not stop the superuser, so the refusal cannot be tested then; the mode is put
    // back before the skip.
    if (access(m_path.c_str(), R_OK) == 0) {
        chmod(m_path.c_str(), 0600);
        GTEST_SKIP() << "the superuser reads any file";
    }
    // Taking an unreadable file for an empty one would replace it with j alone and lose k.
    EXPECT_FALSE(ProfileWriteString("A", "j", "2"));
    EXPECT_STREQ(ProfileGetString("A", "k", "d"), "d");
    chmod(m_path.c_str(), 0600);
    EXPECT_EQ(Stored(), "[A]\r\nk=1\r\n");
}

TEST_F(ProfileTest, FolderInPlaceOfTheFileFailsCleanly)
{
    mkdir(m_folder.c_str(), 0700);
    mkdir(m_path.c_str(), 0700);
    EXPECT_STREQ(ProfileGetString("A", "k", "d"), "d");
    EXPECT_FALSE(ProfileWriteString("A", "k", "1"));
    EXPECT_EQ(m_temp.Names("cfg"), std::set<std::string>{"quilvex.ini"});
}

TEST_F(ProfileTest, LocationFollowsTheEnvironment)
{
    CScopedEnv config("XDG_CONFIG_HOME", nullptr), home("HOME", "/home/someone");
    struct Case {
        const char* profile;
        const char* config;
        const char* expected;
    } cases[] = {
        {"/p/q.ini", "/c", "/p/q.ini"},
        {nullptr, "/c", "/c/quilvex/quilvex.ini"},
        {"", "/c", "/c/quilvex/quilvex.ini"},
        {nullptr, "relative", "/home/someone/.config/quilvex/quilvex.ini"},
        {nullptr, nullptr, "/home/someone/.config/quilvex/quilvex.ini"},
    };
    // QUILVEX_PROFILE comes first, and an empty one counts as unset; then XDG_CONFIG_HOME, but not
    // when it is a relative path; then .config under HOME.
    for (const Case& c : cases) {
        m_env.Set(c.profile);
        config.Set(c.config);
        EXPECT_EQ(GetProfilePath(), c.expected)
            << (c.profile ? c.profile : "-") << " " << (c.config ? c.config : "-");
    }
}

TEST_F(ProfileTest, CreatesTheConfigFoldersPrivately)
{
    // This folder is not created here, so the write has to make both config and quilvex.
    std::string config = m_root + "/config";
    CScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    // The fixture's own path would win over XDG_CONFIG_HOME, so it is unset here.
    m_env.Set(nullptr);
    ASSERT_TRUE(ProfileWriteInt("A", "k", 7));
    struct stat status {};
    ASSERT_EQ(stat((config + "/quilvex").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(m_temp.Read("config/quilvex/quilvex.ini"), "[A]\r\nk=7\r\n");
}

} // namespace

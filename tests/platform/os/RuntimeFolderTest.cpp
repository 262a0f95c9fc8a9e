// The runtime folder: the session's own when there is one, else a private folder in the
// temporary directory that nobody else can have planted.
#include "platform/os/RuntimeFolder.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// TMPDIR is a fresh folder and XDG_RUNTIME_DIR is unset unless a test sets it.
class RuntimeFolderTest : public testing::Test {
protected:
    CTestFolder m_temp;
    // The fallback's name carries the user's number, so users who share a temporary directory do
    // not share the folder.
    std::string m_root = m_temp.Root(), m_fallback = m_root + "/quilvex-" + std::to_string(getuid());
    CScopedEnv m_tmp{"TMPDIR", m_root.c_str()};
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", nullptr};
};

TEST_F(RuntimeFolderTest, SessionFolderWhenPrivate)
{
    std::string session = m_root + "/session";
    ASSERT_EQ(mkdir(session.c_str(), 0700), 0);
    // The slash at the end is dropped in the answer.
    m_runtime.Set((session + "/").c_str());
    EXPECT_EQ(GetRuntimeFolder(), session);
}

TEST_F(RuntimeFolderTest, FallsBackWhenTheSessionFolderIsUnfit)
{
    std::string shared = m_root + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    // The mode given to mkdir is cut by the umask, commonly to 0755, so the write bits for others
    // need a chmod of their own.
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const std::string cases[] = {"", "relative", m_root + "/absent", shared};
    for (const std::string& value : cases) {
        m_runtime.Set(value.c_str());
        EXPECT_EQ(GetRuntimeFolder(), m_fallback) << value;
    }
}

TEST_F(RuntimeFolderTest, CreatesItsOwnFolderPrivately)
{
    // With an empty mask nothing is taken from a requested mode, so 0700 has to come from the code
    // itself.
    mode_t oldMask = umask(0);
    std::string folder = GetRuntimeFolder();
    umask(oldMask);
    EXPECT_EQ(folder, m_fallback);
    struct stat status {};
    // lstat does not follow a link, so a link to a folder would fail the check below.
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(GetRuntimeFolder(), m_fallback); // found again the next time
}

TEST_F(RuntimeFolderTest, RefusesAFolderItCannotTrust)
{
    // The target itself is private and the user's own, so the refusal can only be due to the link.
    // The answer is then an empty string, with no further place to fall back to.
    std::string target = m_root + "/target";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), m_fallback.c_str()), 0);
    EXPECT_EQ(GetRuntimeFolder(), "") << "a link";
    ASSERT_EQ(unlink(m_fallback.c_str()), 0);

    ASSERT_EQ(mkdir(m_fallback.c_str(), 0700), 0);
    ASSERT_EQ(chmod(m_fallback.c_str(), 0755), 0);
    EXPECT_EQ(GetRuntimeFolder(), "") << "others may enter";
    ASSERT_EQ(rmdir(m_fallback.c_str()), 0);

    std::ofstream(m_fallback) << "x";
    EXPECT_EQ(GetRuntimeFolder(), "") << "a file";
}

TEST_F(RuntimeFolderTest, RefusesAFolderOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder away";
    // The mode is right, so only the owner can be the reason for the refusal.
    ASSERT_EQ(mkdir(m_fallback.c_str(), 0700), 0);
    ASSERT_EQ(chown(m_fallback.c_str(), 4242, 4242), 0);
    EXPECT_EQ(GetRuntimeFolder(), "");
}

} // namespace

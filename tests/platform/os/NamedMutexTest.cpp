/*
 * Checks named mutexes and named shared memory, both of which keep a file for a name in the
 * runtime folder, mutex-NAME or mapping-NAME. The fixture points that folder at a fresh temporary
 * one, so the tests can look at a file's mode, size and presence beside what the handle calls
 * answer. A forked child plays the second program and shows that a lock ends with its process.
 * GetLastError is read right after a create, since a taken name still yields a handle and only the
 * error tells the difference.
 */
#include "platform/os/NamedMutex.h"

#include "platform/base/CFile.h"
#include "platform/os/FileMapping.h"
#include "platform/os/KernelHandle.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test has a runtime folder of its own, so no real run and no other test shares its names.
class NamedMutexTest : public ::testing::Test {
protected:
    CTestFolder m_folder;
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Root().c_str()};

    mode_t ModeOf(const std::string& name) const
    {
        struct stat status {};
        // A file that is not there gives 0, which no test expects, so the comparison fails by
        // itself.
        return ::stat(m_folder.Path(name).c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
    }
};

// A second program that takes the guard and holds it until it is killed.
struct HoldingProcess {
    // -1 stands for no child. Kill() has to test for it, since kill(-1, ...) would signal every
    // process the user may signal.
    pid_t pid = -1;

    explicit HoldingProcess(const char* name)
    {
        // The child reports through this pipe whether it got the mutex. The constructor blocks in
        // read() until then, so a test does not go on before the name is held.
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            HANDLE mutex = CreateMutex(nullptr, TRUE, name);
            const char answer = mutex && GetLastError() == 0 ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1)
                ::_exit(1);
            // pause() returns after a handled signal, and the child must never run on into its
            // copy of the test.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        // With the parent's write end closed, a child that dies without answering gives an end of
        // file here and not an endless wait.
        if (::read(ready[0], &answer, 1) != 1 || answer != 'y')
            ADD_FAILURE() << "the second process did not get the mutex";
        ::close(ready[0]);
    }
    void Kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        // waitpid has freed the number for reuse, so the destructor must not signal it a second
        // time.
        pid = -1;
    }
    ~HoldingProcess() { Kill(); }
};

} // namespace

TEST_F(NamedMutexTest, TheFirstHandleHoldsTheNameUntilClosed)
{
    HANDLE first = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(ModeOf("mutex-QUILVEXISRUNNING"), 0600u);

    HANDLE second = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ReleaseMutex(second)); // it holds nothing
    HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, "QUILVEXISRUNNING");
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    CloseHandle(second);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, "QUILVEXISRUNNING"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE again = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(ReleaseMutex(again));
    // Releasing is enough to free the name, though again is still open. In Win32 the open handle
    // would keep the object alive and the error would be ERROR_ALREADY_EXISTS.
    HANDLE afterRelease = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(afterRelease);
    CloseHandle(again);
}

TEST_F(NamedMutexTest, AnotherProcessHoldsItUntilItDiesEvenByKill)
{
    HoldingProcess other("QUILVEXISRUNNING");
    HANDLE refused = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(refused);

    other.Kill(); // no chance to clean up: the lock file stays, the lock does not
    EXPECT_TRUE(m_folder.Exists("mutex-QUILVEXISRUNNING"));
    HANDLE accepted = CreateMutex(nullptr, TRUE, "QUILVEXISRUNNING");
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(accepted);
}

TEST_F(NamedMutexTest, NamesThatAreNoPlainFileNameAreRefused)
{
    // The name becomes part of a file name, so a separator in it could lead out of the runtime
    // folder.
    for (const char* name : {"", "../escape", "a/b", ".hidden"}) {
        EXPECT_EQ(CreateMutex(nullptr, TRUE, name), nullptr) << name;
        EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name), nullptr)
            << name;
    }
    EXPECT_EQ(CreateMutex(nullptr, TRUE, nullptr), nullptr);
    EXPECT_TRUE(m_folder.Names().empty());
}

TEST_F(NamedMutexTest, ALinkedLockFileIsNotFollowed)
{
    m_folder.Write("elsewhere", "keep");
    ASSERT_EQ(::symlink(m_folder.Path("elsewhere").c_str(), m_folder.Path("mutex-LINKED").c_str()), 0);
    EXPECT_EQ(CreateMutex(nullptr, TRUE, "LINKED"), nullptr);
    EXPECT_EQ(m_folder.Read("elsewhere"), "keep");
}

TEST_F(NamedMutexTest, ASharedBlockIsPrivateAndSeenByEveryView)
{
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "BLOCK");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(ModeOf("mapping-BLOCK"), 0600u);
    EXPECT_EQ(m_folder.DiskSize("mapping-BLOCK"), 4096);
    auto* writer = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(writer, nullptr);

    HANDLE reading = OpenFileMapping(FILE_MAP_READ, FALSE, "BLOCK");
    ASSERT_NE(reading, nullptr);
    // The access of the handle limits its views: opened for reading, it gives no writable one.
    EXPECT_EQ(MapViewOfFile(reading, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    auto* reader = static_cast<const char*>(MapViewOfFile(reading, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader[100], 0);
    std::strcpy(writer + 100, "request");
    EXPECT_STREQ(reader + 100, "request");
    EXPECT_EQ(MapViewOfFile(reading, FILE_MAP_READ, 0, 0, 4097), nullptr);

    // The creator's close takes the name; a view still open keeps its memory.
    CloseHandle(mapping);
    EXPECT_FALSE(m_folder.Exists("mapping-BLOCK"));
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, "BLOCK"), nullptr);
    EXPECT_STREQ(reader + 100, "request");
    EXPECT_TRUE(UnmapViewOfFile(reader));
    EXPECT_TRUE(UnmapViewOfFile(writer));
    EXPECT_FALSE(UnmapViewOfFile(writer));
    CloseHandle(reading);
}

TEST_F(NamedMutexTest, ACrashedRunsBlockIsTakenOverEmpty)
{
    // The leftover is full of "x", so the zeros at both ends of the view show that the old
    // contents were cleared.
    m_folder.Write("mapping-BLOCK", std::string(4096, 'x'));
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "BLOCK");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ModeOf("mapping-BLOCK"), 0600u);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 0);
    EXPECT_EQ(view[4095], 0);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

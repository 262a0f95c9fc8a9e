// The event sounds' player: found on PATH, handed the file as one argument without a shell,
// stopped when another sound starts, and FALSE (so the caller beeps) when nothing can play.
#include "platform/os/Sound.h"

#include "../../support/ScopedEnv.h"
#include "../../support/TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stand-in player: it notes its arguments and its process id, then plays for a long time
// (or ends at once with the given status).
std::string PlayerScript(const char* tail)
{
    // The script uses `$0`, its own full path, so its notes land beside it. Both files are written
    // under temporary names and renamed, the pid first and the arguments last, so once `.args`
    // exists the pid file is complete too. `mv` is named by its full path because PATH holds
    // nothing but the test's own `bin` folder.
    return std::string("#!/bin/sh\n"
                       "printf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\"\n"
                       "echo $$ > \"$0.pid.tmp\"\n"
                       "/bin/mv \"$0.pid.tmp\" \"$0.pid\"\n"
                       "/bin/mv \"$0.args.tmp\" \"$0.args\"\n") +
           tail + "\n";
}

// PATH is replaced for the length of each test, so a player installed on the machine is never
// found, only those a test puts into `bin`.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("bin"));
        // The name holds blanks and a command substitution, so a shell in between would split it
        // or run it.
        m_folder.Write("sound file $(touch HACKED).wav", "RIFF....WAVE");
    }
    // Stops a player that would otherwise sleep on for up to 30 seconds. It runs before the
    // members go, so the folder still exists at that point.
    void TearDown() override { sndPlaySound(nullptr, 0); }

    // The default tail uses `exec`, so `sleep` takes over the shell's process and the pid in the
    // file stays that of the running player.
    void InstallPlayer(const std::string& name, const char* tail = "exec /bin/sleep 30")
    {
        const std::string path = "bin/" + name;
        m_folder.Write(path, PlayerScript(tail));
        ASSERT_EQ(::chmod(m_folder.Path(path).c_str(), 0700), 0);
    }
    // The player's process id once it has started (it writes it first thing).
    pid_t WaitForPid(const std::string& name)
    {
        // Waits at most 500 times 10 ms, about 5 seconds, for the file that is renamed last.
        for (int i = 0; i < 500 && !m_folder.Exists("bin/" + name + ".args"); ++i)
            ::usleep(10000);
        // The leading "0" turns an empty text into pid 0, which ProcessExists rejects, where
        // `stol` alone would throw; "01234" still reads as 1234.
        return pid_t(std::stol("0" + m_folder.Read("bin/" + name + ".pid")));
    }
    std::string SoundPath() const { return m_folder.Path("sound file $(touch HACKED).wav"); }

    CTestFolder m_folder;
    // Must stay below m_folder, whose path its initializer needs.
    CScopedEnv m_path{"PATH", m_folder.Path("bin").c_str()};
};

// Signal 0 delivers nothing and only checks the pid. A pid of 0 would address the test's own
// process group and succeed, hence the guard. A child that ended but was not yet waited for still
// counts as existing.
bool ProcessExists(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0;
}

} // namespace

TEST_F(SoundTest, ThePlayerGetsTheFileAsOneArgumentWithoutAShell)
{
    InstallPlayer("aplay");
    ASSERT_TRUE(sndPlaySound(SoundPath().c_str(), SND_ASYNC | SND_NODEFAULT));
    const pid_t pid = WaitForPid("aplay");
    EXPECT_TRUE(ProcessExists(pid));
    EXPECT_TRUE(IsSoundPlaying());
    // The first line is the argument count, so a path split at its blanks would show a number
    // above 1.
    EXPECT_EQ(m_folder.Read("bin/aplay.args"), "1\n" + SoundPath() + "\n");
    EXPECT_FALSE(m_folder.Exists("HACKED"));
}

TEST_F(SoundTest, ANewSoundStopsTheOneStillPlayingAndNullStopsIt)
{
    InstallPlayer("paplay");
    ASSERT_TRUE(sndPlaySound(SoundPath().c_str(), SND_ASYNC));
    const pid_t first = WaitForPid("paplay");
    ASSERT_TRUE(ProcessExists(first));
    ::unlink(m_folder.Path("bin/paplay.args").c_str());

    EXPECT_FALSE(sndPlaySound(SoundPath().c_str(), SND_ASYNC | SND_NOSTOP)); // still playing
    EXPECT_TRUE(ProcessExists(first));
    ASSERT_TRUE(sndPlaySound(SoundPath().c_str(), SND_ASYNC));
    EXPECT_FALSE(ProcessExists(first));
    // The first player's `.args` file was unlinked above; had it stayed, this would return at once
    // with the first pid.
    const pid_t second = WaitForPid("paplay");
    EXPECT_TRUE(ProcessExists(second));

    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_FALSE(ProcessExists(second));
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(SoundTest, ThePlayersAreTriedInOrder)
{
    EXPECT_EQ(FindSoundPlayer(), "");
    InstallPlayer("aplay");
    EXPECT_EQ(FindSoundPlayer(), m_folder.Path("bin/aplay"));
    InstallPlayer("paplay");
    // `paplay` wins although `aplay` is still installed, and the `pw-play` written next is passed
    // over for lack of execute permission.
    EXPECT_EQ(FindSoundPlayer(), m_folder.Path("bin/paplay"));
    m_folder.Write("bin/pw-play", "not executable");
    EXPECT_EQ(FindSoundPlayer(), m_folder.Path("bin/paplay"));
}

TEST_F(SoundTest, NothingToPlayWithGivesFalse)
{
    struct Case {
        const char* name;
        bool installPlayer;
        const char* file; // relative to the test folder
        UINT flags;
        const char* playerTail;
        BOOL expected;
    } cases[] = {
        {"no player on PATH", false, "sound file $(touch HACKED).wav", SND_ASYNC, "", FALSE},
        {"the file is missing", true, "missing.wav", SND_ASYNC, "exit 0", FALSE},
        {"the file is a folder", true, "bin", SND_ASYNC, "exit 0", FALSE},
        {"a waited sound that fails", true, "sound file $(touch HACKED).wav", SND_SYNC, "exit 1", FALSE},
        {"a waited sound that plays", true, "sound file $(touch HACKED).wav", SND_SYNC, "exit 0", TRUE},
    };
    for (const Case& c : cases) {
        ::unlink(m_folder.Path("bin/aplay").c_str());
        if (c.installPlayer)
            InstallPlayer("aplay", c.playerTail);
        EXPECT_EQ(sndPlaySound(m_folder.Path(c.file).c_str(), c.flags), c.expected) << c.name;
        // Holds for the successful case too, since a SND_SYNC call returns after the player has
        // ended.
        EXPECT_FALSE(IsSoundPlaying()) << c.name;
    }
}

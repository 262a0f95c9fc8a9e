/*
 * Plays a sound by running an external player on the file and keeping at most one background
 * player in a shared slot. Each public call that depends on the slot first clears out a player
 * that has finished, so a filled slot means a sound still playing. An asynchronous sound moves
 * into the slot, while a synchronous one stays in the local variable until it ends.
 */
#include "platform/os/Sound.h"

#include "platform/base/PathResolve.h"
#include "platform/os/ChildProcess.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The player of the sound that plays, if any. One at a time, as the system's own sound did.
std::unique_ptr<CChildProcess>& CurrentPlayer()
{
    static std::unique_ptr<CChildProcess> player;
    return player;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Reaps a player that has ended, so that no finished player is stopped or counted as playing.
void ForgetFinishedPlayer()
{
    std::unique_ptr<CChildProcess>& player = CurrentPlayer();
    if (player && player->Finished())
        player.reset();
}

void StopPlayer()
{
    std::unique_ptr<CChildProcess>& player = CurrentPlayer();
    if (player)
        player->Terminate();
    player.reset();
}

} // namespace

const std::vector<std::string>& SoundPlayerNames()
{
    static const std::vector<std::string> names = {"paplay", "pw-play", "aplay"};
    return names;
}

// Names are the outer loop, so the order of players beats the order of folders: paplay in the last
// folder wins over aplay in the first.
std::string FindSoundPlayer()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return std::string();
    for (const std::string& name : SoundPlayerNames()) {
        std::string folders(path);
        for (size_t begin = 0; begin <= folders.size();) {
            size_t end = folders.find(':', begin);
            if (end == std::string::npos)
                end = folders.size();
            // An empty PATH entry is the current folder.
            std::string candidate = end > begin ? folders.substr(begin, end - begin) : std::string(1, '.');
            candidate += '/';
            candidate += name;
            if (IsExecutableFile(candidate))
                return candidate;
            begin = end + 1;
        }
    }
    return std::string();
}

BOOL IsSoundPlaying()
{
    ForgetFinishedPlayer();
    return CurrentPlayer() ? TRUE : FALSE;
}

BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound)
{
    ForgetFinishedPlayer();
    if (!lpszSound) {
        StopPlayer();
        return TRUE;
    }
    // This test must come before StopPlayer, which would empty the slot and with it the reason to
    // refuse.
    if ((fuSound & SND_NOSTOP) && CurrentPlayer())
        return FALSE;
    // The old sound stops before the new file is checked, so a missing file still ends what was
    // playing.
    StopPlayer();
    const std::string file = ResolvePath(lpszSound);
    if (file.empty() || !IsRegularFile(file))
        return FALSE;
    const std::string program = FindSoundPlayer();
    if (program.empty())
        return FALSE;
    auto player = std::make_unique<CChildProcess>();
    if (!player->Start({program, file}, std::string()))
        return FALSE;
    if (fuSound & SND_ASYNC) {
        // Only a player that has started reaches the slot; a failed start leaves it empty.
        CurrentPlayer() = std::move(player);
        return TRUE;
    }
    int exitCode = 0;
    // Looks every 10 ms until the player ends. Its exit code then decides the result, which an
    // asynchronous call does not wait for.
    while (!player->Finished(&exitCode))
        ::usleep(10000);
    return exitCode == 0 ? TRUE : FALSE;
}

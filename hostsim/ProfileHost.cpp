/*
 * Plays the profile area as a small state machine over profiles held in memory. LoadProfiles fills
 * them from the fixture, Enter opens the menu, and TakeLine then reads each line by the current
 * step, which Ask and Menu set along with the prompt they send. Registering and deleting change
 * the shared CHostProfiles under the logged-in ID, so later reads see the result while the
 * fixture's files stay as they were.
 */
#include "hostsim/ProfileHost.h"

#include "hostsim/FixtureLines.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"

#include <filesystem>

namespace {

constexpr const char* kMenuLine = "プロフィール (1:読む 2:登録 4:削除 E:終了)";
constexpr const char* kWriteLine = "プロフィールを入力して下さい (/POSTで終了)";

// Three letters of either case, then five digits, as in "QVX00001". The case is not folded, so
// "qvx00001" passes here but is looked up as typed.
bool IsUserId(const std::string& text)
{
    if (text.size() != 8)
        return false;
    for (size_t i = 0; i < 8; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (i < 3 ? !letter : !digit)
            return false;
    }
    return true;
}

} // namespace

bool LoadProfiles(const std::string& folder, CHostProfiles& profiles, std::string& error)
{
    std::error_code ec;
    // A missing folder leaves the profiles empty and still succeeds; the error code keeps the test
    // from throwing.
    if (!std::filesystem::is_directory(folder, ec))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() == "closed") {
            profiles.bClosed = true;
            continue;
        }
        if (entry.path().extension() != ".txt")
            continue;
        std::vector<std::string> lines;
        if (!ReadFixtureLines(entry.path().string(), lines)) {
            error = entry.path().string() + ": cannot be read";
            return false;
        }
        // The index creates the entry even for a file without lines, so that ID counts as a member
        // with an empty profile and gets no refusal. The file name's case becomes the key's case.
        std::vector<std::string>& text = profiles.texts[entry.path().stem().string()];
        for (const std::string& line : lines)
            text.push_back(Utf8ToCp932(line));
    }
    return true;
}

void CProfileHost::Enter()
{
    if (m_profiles.bClosed) {
        m_step = sOutside;
        m_host.Line(kMaintenance);
        m_host.MainPrompt();
        return;
    }
    Menu();
}

void CProfileHost::Menu()
{
    m_step = sMenu;
    m_host.Line(kMenuLine);
    m_host.Prompt("", "＞");
}

void CProfileHost::Ask(Step step, const char* question)
{
    m_step = step;
    m_host.Line(question);
    m_host.Prompt("", "：");
}

bool CProfileHost::TakeLine(const std::string& line)
{
    switch (m_step) {
    case sRead:
        if (line.empty())
            Menu();
        else
            Read(line);
        return true;
    case sWrite:
        // Only this exact line ends the text; others, empty ones included, are kept as part of it,
        // and no prompt is sent between them.
        if (line == "/POST")
            Ask(sShow, "表示 (1:する 2:しない)");
        else
            m_written.push_back(line);
        return true;
    case sShow:
        Ask(sRegister, "登録 (1:する 2:しない)");
        return true;
    case sRegister:
        // The new text replaces the old one whole. It is copied before the clear below, and an
        // answer other than "1" discards it.
        if (line == "1")
            m_profiles.texts[m_host.LoggedInId()] = m_written;
        m_written.clear();
        m_host.Line(line == "1" ? "－登録しました－" : "－登録を中止しました－");
        Menu();
        return true;
    case sDelete:
        if (line == "1")
            m_profiles.texts.erase(m_host.LoggedInId());
        m_host.Line(line == "1" ? "－削除しました－" : "－削除を中止しました－");
        Menu();
        return true;
    case sMenu:
        if (line == "1") {
            Ask(sRead, kNextId);
            return true;
        }
        if (line == "2") {
            m_written.clear();
            m_step = sWrite;
            m_host.Line(kWriteLine);
            return true;
        }
        if (line == "4") {
            Ask(sDelete, "削除 (1:する 2:しない)");
            return true;
        }
        if (line == "E" || line == "e") {
            m_step = sOutside;
            m_host.MainPrompt();
            return true;
        }
        break;
    case sOutside:
        break;
    }
    // Reached only from the menu or from outside. The step is reset first, so the area is already
    // left when the caller takes the line as a command of its own.
    m_step = sOutside;
    return false;
}

void CProfileHost::Read(const std::string& id)
{
    if (!IsUserId(id)) {
        m_host.Line(kInputError);
    } else {
        const auto found = m_profiles.texts.find(id);
        if (found == m_profiles.texts.end())
            m_host.Line(kNoMember);
        else
            for (const std::string& line : found->second)
                m_host.Line(line);
    }
    // The step stays at reading, so IDs can follow one another until an empty line brings back the
    // menu.
    m_host.Line(kNextId);
    m_host.Prompt("", "：");
}

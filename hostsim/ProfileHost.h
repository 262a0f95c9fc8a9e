#pragma once
// The service's profile area ("GO PROFILE"): its menu at "＞", the reading mode at "：" where IDs
// are typed, a registration ended by "/POST", and the deletion. Profiles are the fixture's
// profiles/<ID>.txt; a file profiles/closed puts the area under maintenance.
#include <map>
#include <string>
#include <vector>

class CTavixHost;

struct CHostProfiles {
    bool bClosed = false;
    std::map<std::string, std::vector<std::string>> texts; // by ID, CP932 lines
};

// Reads profiles/ of the fixture (none is fine). FALSE with the reason on a file that cannot be read.
bool LoadProfiles(const std::string& folder, CHostProfiles& profiles, std::string& error);

class CProfileHost {
public:
    CProfileHost(CTavixHost& host, CHostProfiles& profiles) : m_host(host), m_profiles(profiles) {}

    void Enter();
    // A line in the area; FALSE when it is none of the area's own (the service's commands then).
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_step != sOutside; }
    bool TakesCommands() const { return m_step == sMenu; }

    static constexpr const char* kMaintenance = "－現在、保守作業中です。しばらくお待ち下さい。";
    static constexpr const char* kNoMember = "◆該当する利用者はいません◆";
    static constexpr const char* kInputError = "◆入力データエラー◆";
    static constexpr const char* kNextId = "ID（改行で終了）";

private:
    enum Step { sOutside, sMenu, sRead, sWrite, sShow, sRegister, sDelete };

    void Menu();
    void Ask(Step step, const char* question);
    void Read(const std::string& id);

    CTavixHost& m_host;
    CHostProfiles& m_profiles;
    Step m_step = sOutside;
    std::vector<std::string> m_written;
};

#pragma once
// The service's group forums ("GO KIOSA", "2" and the name, or "MOV name" from inside one): the
// refusals, the password, the first visit, the opening message and the room list at the top prompt
// "＞", the room "KIOSA(1)>" (CForumHost's room dialogue), "OPT" (the handle), "SETUP" (the
// organiser's opening message and room title behind the maintenance password) and "GUE" (the guest
// list). Group forums are the fixture's kiosas/<NAME>.txt; hostsim/README.md describes them.
#include "hostsim/ForumFixture.h"

#include <string>
#include <utility>
#include <vector>

class CForumHost;
class CTavixHost;

struct CHostKiosa {
    std::string name; // CP932, compared as typed
    std::string password;
    std::string maintenancePassword;
    std::string refusal;     // the line that refuses entry; empty when open
    bool bSetupQuestion = false; // the host asks whether to set the forum up, and it cannot be entered
    bool bGuestsRefused = false; // "GUE" is refused
    std::vector<std::pair<std::string, std::string>> guests; // user ID, name
    CHostForum forum; // screen: the opening message; rooms[0]: room 1; members: IDs and handles
};

// Reads every kiosas/<NAME>.txt of the folder (none is fine). FALSE with the file and line on a
// malformed one.
bool LoadKiosas(const std::string& folder, std::vector<CHostKiosa>& kiosas, std::string& error);

class CKiosaHost {
public:
    CKiosaHost(CTavixHost& host, CForumHost& rooms, std::vector<CHostKiosa>& kiosas)
        : m_host(host), m_rooms(rooms), m_kiosas(kiosas)
    {
    }

    // "GO KIOSA" at the service's prompt.
    void Enter();
    // A line in the area; FALSE when it is none of the area's own (the service's commands then).
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_step != sOutside; }
    bool TakesCommands() const;

    static constexpr const char* kNoKiosa = "◆該当するキオサはありません◆";
    static constexpr const char* kWrongPassword = "◆パスワードが間違っています◆";
    static constexpr const char* kSetupQuestion = "あなたはキオサを設定していません (1: 設定する  2: しない)";
    static constexpr const char* kListHeader = "番号　発言  最新  (未読)";
    static constexpr const char* kGuestsRefused = "◆この機能はご利用できません◆";
    // How often a wrong password or name is asked for again before the menu comes back.
    static constexpr int kTries = 2;
    // The same for the maintenance password.
    static constexpr int kSetupTries = 3;

private:
    enum Step {
        sOutside,
        sMenu,        // the service's group-forum menu "＞"
        sName,        // "：" for the name
        sSetupAnswer, // "：" after the set-up question
        sPassword,    // "：" for the password
        sJoin,        // "：" to join on the first visit
        sJoinHandle,  // "：" for the handle
        sJoinConfirm, // "：" to confirm it
        sTop,         // the group forum's "＞"
        sRoom,        // in CForumHost's hands
        sOption,      // "OPT"'s "＞"
        sOptionHandle,
        sOptionConfirm,
        sGuests,        // the "＞" after the guest list
        sSetupPassword, // "：" for the maintenance password
        sSetup,         // the setup mode's "＞"
        sOpening,       // the opening message's "＞"
        sOpeningErase,  // "：" to replace it
        sOpeningInput,  // "＞" to start typing
        sOpeningText,   // its lines up to "/POST"
        sOpeningShow,   // "：" to show it
        sOpeningStore,  // "：" to register it
        sTitle,         // "：" for the room title
        sTitleConfirm,  // "：" to confirm it
        sTitleStore     // "：" to change it
    };

    CHostKiosa* Find(const std::string& name);
    std::string Handle() const;
    std::string RoomLine() const;
    void Menu();
    void Ask(Step step, const std::string& line);
    void Name(const std::string& name);
    void Password(const std::string& line);
    void Join(const std::string& line);
    void Top(bool withOpening);
    void TopCommand(const std::string& line);
    void Option(const std::string& line);
    void SetupPassword(const std::string& line);
    void Setup(const std::string& line);
    void Guests();
    bool TakeOpening(const std::string& line);
    bool TakeTitle(const std::string& line);

    CTavixHost& m_host;
    CForumHost& m_rooms;
    std::vector<CHostKiosa>& m_kiosas;
    Step m_step = sOutside;
    CHostKiosa* m_pKiosa = nullptr;   // the one entered or being entered
    CHostKiosa* m_pInside = nullptr;  // the one whose top was reached
    int m_nTries = 0;
    std::string m_strHandle;
    std::vector<std::string> m_text;
    std::string m_strTitle;
};

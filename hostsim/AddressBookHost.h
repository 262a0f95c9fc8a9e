#pragma once
// The host's address book of the user, as the session plays it after "ADD" at "MAIL>": a menu at
// "＞" to add IDs to a group ("1", at most kGroupMembers a group), change a member's ID or a group's
// name ("2"), delete members or a group ("3") and list the book ("4", then "1"); "E" leaves for
// "MAIL>". The mailbox's flags make it refuse or drop the line, as hostsim/README.md lists.
#include <string>

class CHostFixture;
class CTavixHost;
struct CHostAddressGroup;
struct CHostMailbox;

class CAddressBookHost {
public:
    static constexpr size_t kGroupMembers = 5;

    CAddressBookHost(const CHostFixture& fixture, CTavixHost& session) : m_fixture(fixture), m_session(session) {}

    void Enter(CHostMailbox* mailbox);
    // A line in the book's dialogue; FALSE once it has left (the caller prompts with "MAIL>").
    bool TakeLine(const std::string& line);

private:
    enum Step {
        aMenu, aAddName, aAddKind, aAddId, aAddConfirm, aAddEnd, aChangeGroup, aChangeEntry, aChangeValue,
        aChangeRefused, aChangeConfirm, aDelGroup, aDelEntries, aDelConfirm, aList
    };

    void Menu();
    void Ask(Step step, const std::string& question);
    void GroupList(Step next);
    // The group of the number typed, or null (the menu shown again).
    CHostAddressGroup* ChosenGroup(const std::string& line);
    void Entries(const CHostAddressGroup& group, const char* zeroLine, Step next);
    bool IsKnownId(const std::string& id) const;
    void Add(const std::string& line);
    void Confirm(const std::string& line);
    void ChangeValue(const std::string& line);
    void ChangeConfirmed();
    void DeleteConfirmed();
    bool List();
    void Record(const std::string& what);

    const CHostFixture& m_fixture;
    CTavixHost& m_session;
    CHostMailbox* m_pBox = nullptr;
    Step m_step = aMenu;
    size_t m_nGroup = 0;
    std::string m_strGroup;
    size_t m_nEntry = 0; // 0: the group itself
    std::string m_strValue;
    std::string m_strEntries;
};

#pragma once
// The service's bill area ("GO BILL"): an ID's monthly statement and its daily lists by month, as
// the fixture's bills/<ID>.txt holds them. An ID without a file has no usage; a month without a
// daily list is refused.
#include <map>
#include <string>
#include <vector>

class CTavixHost;

struct CHostBill {
    std::string id;
    std::vector<std::string> statement;                // "[monthly]": the statement's lines, CP932
    std::map<int, std::vector<std::string>> dailyLists; // "[daily N]": month N's list
};

// Reads every bills/<ID>.txt of the folder (none is fine). FALSE with the reason on a file that
// cannot be read or has a line before its first section.
bool LoadBills(const std::string& folder, std::vector<CHostBill>& bills, std::string& error);

class CBillHost {
public:
    CBillHost(CTavixHost& host, const std::vector<CHostBill>& bills) : m_host(host), m_bills(bills) {}

    // "GO BILL" for the ID logged in: the menu and its prompt.
    void Enter();
    // A line in the area; FALSE when it is none of the area's own (the service's commands then).
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_step != sOutside; }
    bool TakesCommands() const { return m_step == sMenu; }

    static constexpr const char* kNoUsage = "　あなたのご利用はありません";
    static constexpr const char* kRefusedMonth = "◆指定された月の情報はありません◆";
    static constexpr const char* kChoiceLine = "表示情報選択 (1:日毎 2:月毎 E:終了)";

private:
    enum Step { sOutside, sMenu, sMonth };

    const CHostBill* Bill() const;
    void Menu();
    void Statement();
    void DailyList(const std::string& month);

    CTavixHost& m_host;
    const std::vector<CHostBill>& m_bills;
    Step m_step = sOutside;
};

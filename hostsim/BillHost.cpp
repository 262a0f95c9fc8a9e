/*
 * Loads the bill fixtures and plays the bill menu for the ID logged in. LoadBills turns each .txt
 * file of the folder into one CHostBill, and CBillHost works on a reference to that list, looking
 * the ID's record up again for each request. m_step decides what a typed line means: a menu choice
 * in sMenu, a month number in sMonth. A successful display goes back to the menu, while a line the
 * area does not know closes it and is handed back to the caller.
 */
#include "hostsim/BillHost.h"

#include "hostsim/FixtureLines.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

constexpr const char* kPrompt = "＞";
constexpr const char* kMonthQuestion = "何月分を表示しますか (1-12)";

} // namespace

bool LoadBills(const std::string& folder, std::vector<CHostBill>& bills, std::string& error)
{
    // The error_code overload reports a missing folder as "not a directory" instead of throwing,
    // so no folder simply means no bills.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        std::vector<std::string> lines;
        if (!ReadFixtureLines(entry.path().string(), lines)) {
            error = entry.path().string() + ": cannot be read";
            return false;
        }
        CHostBill bill;
        // The file name without its extension is the ID that Bill() compares exactly, case
        // included.
        bill.id = entry.path().stem().string();
        std::vector<std::string>* section = nullptr;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line == "[monthly]") {
                section = &bill.statement;
            } else if (line.rfind("[daily ", 0) == 0 && line.back() == ']') {
                // Offset 7 is the length of "[daily ", and atoi stops at the bracket, so "[daily
                // 12]" gives 12. A repeated header appends to the same month, and a header with no
                // lines still creates the month.
                section = &bill.dailyLists[std::atoi(line.c_str() + 7)];
            } else if (!section) {
                error = FixtureWhere(entry.path().string(), i) + "a line before [monthly] or [daily N]";
                return false;
            } else {
                section->push_back(Utf8ToCp932(line));
            }
        }
        bills.push_back(bill);
    }
    return true;
}

const CHostBill* CBillHost::Bill() const
{
    for (const CHostBill& bill : m_bills)
        if (bill.id == m_host.LoggedInId())
            return &bill;
    return nullptr;
}

void CBillHost::Enter()
{
    m_host.Line("料金情報");
    Menu();
}

void CBillHost::Menu()
{
    m_step = sMenu;
    m_host.Line(kChoiceLine);
    m_host.Prompt("", kPrompt);
}

bool CBillHost::TakeLine(const std::string& line)
{
    // Tested before the menu choices because "1" means January here but the daily list in sMenu.
    if (m_step == sMonth && !line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        DailyList(line);
        return true;
    }
    if (m_step == sMenu && line == "1") {
        m_step = sMonth;
        m_host.Line(kMonthQuestion);
        m_host.Prompt("", kPrompt);
        return true;
    }
    if (m_step == sMenu && line == "2") {
        Statement();
        return true;
    }
    if (line == "E" || line == "e") {
        m_step = sOutside;
        m_host.MainPrompt();
        return true;
    }
    m_step = sOutside;
    return false;
}

void CBillHost::Statement()
{
    const CHostBill* bill = Bill();
    // The step stays sMenu, so the menu's choices still work although only the prompt is repeated.
    if (!bill || bill->statement.empty()) {
        m_host.Line(kNoUsage);
        m_host.Prompt("", kPrompt);
        return;
    }
    for (const std::string& line : bill->statement)
        m_host.Line(line);
    Menu();
}

void CBillHost::DailyList(const std::string& month)
{
    const CHostBill* bill = Bill();
    // Without a bill this is only a placeholder iterator; the test of bill below comes first, so
    // it is never compared. A typed "01" finds month 1 through atoi.
    const auto list = bill ? bill->dailyLists.find(std::atoi(month.c_str())) : decltype(bill->dailyLists.end()){};
    if (!bill || list == bill->dailyLists.end()) {
        // m_step remains sMonth, so another month can be typed straight away.
        m_host.Line(kRefusedMonth);
        m_host.Prompt("", kPrompt);
        return;
    }
    for (const std::string& line : list->second)
        m_host.Line(line);
    Menu();
}

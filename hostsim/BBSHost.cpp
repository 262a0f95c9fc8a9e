/*
 * Builds the BBS tree from its fixture and walks a caller through it. LoadBBS fills one flat
 * vector of nodes that refer to each other by index, node 0 being the top menu, and Find turns a
 * path into such an index. CBBSHost keeps the menus entered as a stack in m_path; TakeLine offers
 * a line to the open theme's board first, then tries the commands, and hands the rest to Choose.
 * Enter must have succeeded before TakeLine, because Choose and Up use the last element of m_path.
 */
#include "hostsim/BBSHost.h"

#include "hostsim/FixtureLines.h"
#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"
#include "platform/base/FormatArgs.h"

#include <sstream>

namespace {

constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";
constexpr int kUsage = -2; // the usage guide's "＞", left with "E" to the top

// "A/B/C" and its last name.
bool SplitPath(const std::string& path, std::string& parent, std::string& name)
{
    // Cuts at the last slash: "A/B/C" gives "A/B" and "C". Without a slash the parent is empty,
    // which Find takes as the top; a trailing slash leaves no name and fails.
    const size_t slash = path.rfind('/');
    parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty();
}

} // namespace

int CHostBBS::Find(const std::string& path) const
{
    if (nodes.empty())
        return -1;
    int at = 0;
    std::istringstream names(path);
    // Each name goes one level down. An empty path yields no name, so the answer stays 0. Links
    // are not followed: a path names a node by where it was declared.
    for (std::string name; std::getline(names, name, '/');) {
        int found = -1;
        for (int child : nodes[size_t(at)].children)
            if (nodes[size_t(child)].name == name)
                found = child;
        if (found < 0)
            return -1;
        at = found;
    }
    return at;
}

bool LoadBBS(const std::string& path, CHostBBS& bbs, std::string& error)
{
    std::vector<std::string> lines;
    // The file is optional, so this counts as success and leaves bbs as the caller passed it.
    if (!ReadFixtureLines(path, lines))
        return true;
    bbs = CHostBBS();
    bbs.bPresent = true;
    bbs.nodes.push_back(CBBSNode());
    std::vector<std::string>* text = nullptr;
    CHostBoard* board = nullptr;
    const auto step = [&](const std::string& keyword, std::istringstream& words, std::string& problem) {
        std::string target;
        if (keyword == "opening" || keyword == "usage") {
            text = keyword == "opening" ? &bbs.opening : &bbs.usage;
            return true;
        }
        if (keyword == "menu" || keyword == "theme") {
            std::string parent, name;
            if (!(words >> target) || !SplitPath(Utf8ToCp932(target), parent, name) || bbs.Find(parent) < 0 ||
                bbs.Find(Utf8ToCp932(target)) >= 0) {
                problem = "\"" + keyword + " A/B\" needs a new name under a menu given before";
                return false;
            }
            const int up = bbs.Find(parent);
            CBBSNode node;
            node.name = name;
            node.parent = up;
            node.bTheme = keyword == "theme";
            for (std::string flag; words >> flag;) {
                if (flag != "refused") {
                    problem = "a menu or theme takes only \"refused\"";
                    return false;
                }
                node.bRefused = true;
            }
            bbs.nodes.push_back(node);
            bbs.nodes[size_t(up)].children.push_back(int(bbs.nodes.size() - 1));
            // The push_back above may have moved the nodes, so board is taken anew from the vector
            // each time. It is null after a menu, which makes board keywords there unknown lines.
            board = node.bTheme ? &bbs.nodes.back().board : nullptr;
            if (board)
                board->bExists = true;
            return true;
        }
        if (keyword == "link") {
            std::string to;
            words >> target >> to;
            const int from = bbs.Find(Utf8ToCp932(target));
            const int dest = bbs.Find(to == "-" ? std::string() : Utf8ToCp932(to));
            // A from of 0 is refused along with -1, so the top menu itself cannot be a link.
            if (from <= 0 || dest < 0 || bbs.nodes[size_t(from)].bTheme) {
                problem = "\"link A/B C\" (or \"-\" for the top) needs a menu and a menu";
                return false;
            }
            bbs.nodes[size_t(from)].link = dest;
            return true;
        }
        // True means the keyword was taken, not that the line was good; a problem text still fails
        // the load.
        if (board && TakeBoardLine(keyword, words, *board, text, problem))
            return problem.empty();
        problem = "unknown line \"" + keyword + "\"";
        return false;
    };
    return TakeKeywordLines(path, lines, text,
                            "\"opening\", \"usage\", \"board-guide\", \"board-keys\" or a \"posting\"", step,
                            error);
}

bool CBBSHost::Enter()
{
    if (!m_bbs.bPresent)
        return false;
    // Resets the whole walk, because TakeLine also comes here when "BBS" is typed deep in the
    // tree.
    m_bInside = true;
    m_theme = -1;
    m_path.assign(1, 0);
    for (const std::string& line : m_bbs.opening)
        m_session.Line(line);
    ShowMenu();
    return true;
}

// The top menu's entry 1 is the usage guide; the children follow from 2.
void CBBSHost::ShowMenu()
{
    const int at = m_path.back();
    const CBBSNode& menu = m_bbs.nodes[size_t(at)];
    unsigned number = 1;
    if (at == 0)
        m_session.Line(FormatToStdString("%2u. ご利用方法", number++));
    else
        m_session.Line("【" + menu.name + "】");
    for (int child : menu.children)
        m_session.Line(FormatToStdString("%2u. ", number++) + m_bbs.nodes[size_t(child)].name);
    m_session.MainPrompt();
}

bool CBBSHost::TakeLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    verb = AsciiUpper(verb);
    if (m_theme >= 0) {
        // Once the board declines a line the theme is closed. "E" then shows the menu it was
        // chosen from, and other lines are handled below as if typed at that menu.
        if (m_board.TakeLine(line))
            return true;
        m_theme = -1;
        if (verb == "E") {
            ShowMenu();
            return true;
        }
    }
    // Only the bare word restarts the BBS; "BBS 1" falls through to Choose, which refuses it as no
    // number.
    if (verb == "BBS" && line.size() == 3) {
        Enter();
        return true;
    }
    if (verb == "GO" || verb == "LOG" || verb == "BYE" || verb == "MYFORUM" || verb == "MAIL") {
        m_bInside = false;
        return false;
    }
    if (verb == "E") {
        Up();
        return true;
    }
    Choose(line);
    return true;
}

void CBBSHost::Up()
{
    // The usage guide is a level of its own, pushed only from the top menu, so leaving it uncovers
    // node 0. ShowMenu therefore never meets kUsage as an index.
    m_path.pop_back();
    if (m_path.empty()) {
        m_bInside = false;
        m_session.MainPrompt();
        return;
    }
    ShowMenu();
}

void CBBSHost::Choose(const std::string& line)
{
    const int at = m_path.back();
    if (at == kUsage) {
        m_session.Line(kBadCommand);
        m_session.MainPrompt();
        return;
    }
    const CBBSNode& menu = m_bbs.nodes[size_t(at)];
    const bool digits = !line.empty() && line.size() < 4 && line.find_first_not_of("0123456789") == std::string::npos;
    const unsigned number = digits ? unsigned(std::stoul(line)) : 0;
    if (at == 0 && number == 1) {
        for (const std::string& text : m_bbs.usage)
            m_session.Line(text);
        m_path.push_back(kUsage);
        m_session.MainPrompt();
        return;
    }
    // In the top menu "3" is index 1, in a submenu index 2. A number of 0 wraps to a huge index,
    // which the tests below refuse before it is used.
    const size_t index = number - (at == 0 ? 2 : 1);
    if (number == 0 || (at == 0 && number < 2) || index >= menu.children.size() ||
        m_bbs.nodes[size_t(menu.children[index])].bRefused) {
        m_session.Line(kBadCommand);
        m_session.MainPrompt();
        return;
    }
    const int chosen = menu.children[index];
    CBBSNode& node = m_bbs.nodes[size_t(chosen)];
    if (node.bTheme) {
        // A theme is not pushed on m_path; m_theme alone marks it, so closing it needs no pop.
        m_theme = chosen;
        m_board.Enter(node.board, "BBS " + node.name, false);
        return;
    }
    // For a link the target is pushed in place of the entry. "E" still returns to the menu the
    // choice was made in, because Up follows m_path and not the node's parent.
    m_path.push_back(node.link >= 0 ? node.link : chosen);
    ShowMenu();
}

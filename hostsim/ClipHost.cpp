/*
 * Simulates the clipping service's menus and its articles. LoadClip fills a CHostClip from the
 * fixture; CClipHost changes that same object, so articles marked as read are gone for later
 * visits too. TakeLine interprets each line by m_step: the news menu leads through Choose to a
 * holder, ShowArticle steps through its articles, and two questions lead back to the news menu.
 * m_pHolder and m_nNext carry the chosen holder and the position between lines.
 */
#include "hostsim/ClipHost.h"

#include "hostsim/FixtureLines.h"
#include "hostsim/HostRecord.h"
#include "hostsim/HostText.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"
#include "platform/base/FormatArgs.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kBadCommand = "◆番号又はコマンドを入力して下さい◆";

} // namespace

bool LoadClip(const std::string& path, CHostClip& clip, std::string& error)
{
    std::vector<std::string> lines;
    // A file that cannot be read leaves clip as it is and counts as success.
    if (!ReadFixtureLines(path, lines))
        return true;
    std::vector<std::string>* text = nullptr;
    const auto step = [&](const std::string& keyword, std::istringstream& words, std::string& problem) {
        std::string id;
        if (keyword == "no-holder-list" && words >> id) {
            clip.noHolderList.push_back(id);
            return true;
        }
        if (keyword == "holder" && words >> id) {
            CClipHolder holder;
            holder.id = id;
            std::string word;
            // The loop ends with the first word that is no flag, which already belongs to the
            // name. "holder AB12 no-count My News" sets bNoCount, stops at "My" and joins it with
            // " News".
            while (words >> word && (word == "no-count" || word == "no-info"))
                (word == "no-count" ? holder.bNoCount : holder.bNoInfo) = true;
            std::string rest;
            std::getline(words, rest);
            holder.name = Utf8ToCp932(word + rest);
            // When the words run out, the failed read leaves the last flag in word, or nothing if
            // there was none; either way the name is missing.
            if (word.empty() || word == "no-count" || word == "no-info") {
                problem = "\"holder ID [no-count] [no-info] NAME\"";
                return false;
            }
            clip.holders.push_back(holder);
            return true;
        }
        // An article belongs to the holder declared last, so one before any holder falls through
        // to the unknown line error.
        if (keyword == "article" && !clip.holders.empty()) {
            clip.holders.back().articles.emplace_back();
            text = &clip.holders.back().articles.back();
            return true;
        }
        problem = "unknown line \"" + keyword + "\"";
        return false;
    };
    return TakeKeywordLines(path, lines, text, "an \"article\"", step, error);
}

void CClipHost::Enter()
{
    Top();
}

void CClipHost::Top()
{
    m_session.Line("クリッピングサービス");
    m_session.Line("1:ご案内  2:設定  3:ニュースを読む  E:終了");
    m_step = sTop;
    m_session.MainPrompt();
}

void CClipHost::Bad()
{
    m_session.Line(kBadCommand);
    m_session.MainPrompt();
}

// Keeps the order of the fixture, so a number shown by News selects the same holder in Choose. The
// pointers lead into m_clip.holders, which must not grow or shrink while m_pHolder is in use.
std::vector<CClipHolder*> CClipHost::Holders()
{
    std::vector<CClipHolder*> own;
    for (CClipHolder& holder : m_clip.holders)
        if (holder.id == m_session.LoggedInId())
            own.push_back(&holder);
    return own;
}

void CClipHost::News()
{
    m_session.Line("ニュースを読む");
    unsigned number = 1;
    for (const CClipHolder* holder : Holders()) {
        std::string line = FormatToStdString("%2u. ", number++) + holder->name;
        if (!holder->bNoCount)
            line += FormatToStdString(" (%u)", unsigned(holder->articles.size()));
        m_session.Line(line);
    }
    m_step = sNews;
    m_session.MainPrompt();
}

bool CClipHost::TakeLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    verb = AsciiUpper(verb);
    // These words leave the service from every step, even between two articles or at a question.
    if (verb == "GO" || verb == "BBS" || verb == "LOG" || verb == "BYE" || verb == "MAIL" || verb == "MYFORUM") {
        m_step = sOutside;
        return false;
    }
    switch (m_step) {
    case sTop:
        if (line == "2") {
            m_session.Line("ホルダの設定");
            m_session.Line("1:ホルダ追加  2:設定内容変更  E:終了");
            m_step = sSettings;
            m_session.MainPrompt();
        } else if (line == "3") {
            News();
        } else if (verb == "E") {
            m_step = sOutside;
            m_session.MainPrompt();
        } else
            Bad();
        break;
    case sSettings:
        if (verb == "E") {
            Top();
        } else if (line == "2") {
            const auto& refused = m_clip.noHolderList;
            // The refusal affects only this settings list; News still shows the ID's holders.
            if (std::find(refused.begin(), refused.end(), m_session.LoggedInId()) != refused.end()) {
                m_session.Line("－ホルダが設定されていません－");
            } else {
                m_session.Line("設定内容変更");
                unsigned number = 1;
                for (const CClipHolder* holder : Holders())
                    m_session.Line(FormatToStdString("%2u. ", number++) + holder->name);
            }
            m_session.MainPrompt();
        } else
            Bad();
        break;
    case sNews:
        if (verb == "E")
            Top();
        else
            Choose(line);
        break;
    case sRange:
        Range();
        break;
    case sPage:
        ShowArticle();
        break;
    case sArticleEnd:
        if (verb == "E") {
            m_session.Line("ニュースの終了 (1:続ける  2:終わる)");
            m_step = sEndQuestion;
            m_session.Prompt("", "：");
        } else
            Bad();
        break;
    // Either answer leads on to the question about marking as read.
    case sEndQuestion:
        m_session.Line("既読にしますか (1:する  2:しない)");
        m_step = sReadQuestion;
        m_session.Prompt("", "：");
        break;
    case sReadQuestion:
        // The count is recorded before the articles are cleared. The holder itself stays in the
        // news menu, and choosing it again reports nothing new.
        if (line == "1" && m_pHolder) {
            if (m_session.Record())
                m_session.Record()->Write("clip", m_pHolder->id + " " + m_pHolder->name +
                                                      FormatToStdString(" read %u", unsigned(m_pHolder->articles.size())));
            m_pHolder->articles.clear();
        }
        News();
        break;
    default:
        return false;
    }
    return true;
}

void CClipHost::Choose(const std::string& line)
{
    const std::vector<CClipHolder*> own = Holders();
    // At most three digits are converted, so std::stoul stays in range. Anything else becomes 0,
    // which is refused together with numbers beyond the list.
    const bool digits = !line.empty() && line.size() < 4 && line.find_first_not_of("0123456789") == std::string::npos;
    const size_t number = digits ? size_t(std::stoul(line)) : 0;
    if (number == 0 || number > own.size()) {
        Bad();
        return;
    }
    m_pHolder = own[number - 1];
    // The step remains sNews, so another holder can be chosen. Turning away an empty holder here
    // also keeps ShowArticle from indexing an empty list.
    if (m_pHolder->bNoInfo || m_pHolder->articles.empty()) {
        m_session.Line("－新着情報はありません－");
        m_session.MainPrompt();
        return;
    }
    m_session.Line(FormatToStdString("情報数：%u", unsigned(m_pHolder->articles.size())));
    m_session.Line("読み出す範囲を指定してください（例 5-1）");
    m_step = sRange;
    m_session.MainPrompt();
}

// Any range shows every new article, the newest first.
void CClipHost::Range()
{
    m_nNext = 0;
    ShowArticle();
}

void CClipHost::ShowArticle()
{
    const auto& articles = m_pHolder->articles;
    // Articles are stored oldest first, so the index counts down: with three articles, m_nNext 0,
    // 1 and 2 give 2, 1 and 0.
    const auto& article = articles[articles.size() - 1 - m_nNext++];
    for (const std::string& text : article)
        m_session.Line(text);
    // m_nNext has already moved on, so reaching the size means the article just shown was the
    // oldest. sPage is set only while another remains, which keeps the index above in range.
    const bool last = m_nNext >= articles.size();
    m_step = last ? sArticleEnd : sPage;
    m_session.Prompt("", last ? "＞" : "next>");
}

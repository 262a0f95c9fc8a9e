#pragma once
// The clipping service on the simulated host ("GO CLIP"): the top menu, the settings menu whose
// "2" lists the ID's holders, the news menu with "NN. name (count)" lines, a holder's "情報数：" and
// its new articles with "next>" between them, and the questions that lead back to the news menu.
// The holders are read from the fixture's clip.txt by LoadClip.
#include <string>
#include <vector>

struct CClipHolder {
    std::string id;
    std::string name;
    bool bNoCount = false; // its menu line shows no "(count)"
    bool bNoInfo = false;  // choosing it shows no "情報数："
    std::vector<std::vector<std::string>> articles; // the new ones, oldest first
};

struct CHostClip {
    std::vector<std::string> noHolderList; // IDs whose settings menu lists no holders
    std::vector<CClipHolder> holders;
};

// Reads clip.txt (optional); FALSE with the file and line on a malformed one.
bool LoadClip(const std::string& path, CHostClip& clip, std::string& error);

class CTavixHost;

class CClipHost {
public:
    CClipHost(CTavixHost& session, CHostClip& clip) : m_session(session), m_clip(clip) {}

    void Enter();
    // A line inside the service; FALSE when it is not the service's ("GO", "BBS", "LOG", "BYE",
    // "MAIL", "MYFORUM"): the session takes it at its own prompt.
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_step != sOutside; }

private:
    enum Step { sOutside, sTop, sSettings, sNews, sRange, sPage, sArticleEnd, sEndQuestion, sReadQuestion };

    void Top();
    void News();
    std::vector<CClipHolder*> Holders();
    void Choose(const std::string& line);
    void Range();
    void ShowArticle();
    void Bad();

    CTavixHost& m_session;
    CHostClip& m_clip;
    Step m_step = sOutside;
    CClipHolder* m_pHolder = nullptr;
    size_t m_nNext = 0; // the next article shown, counted from the newest
};

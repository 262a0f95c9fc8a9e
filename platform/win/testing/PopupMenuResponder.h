#pragma once
// The tests' scripted choices in pop-up menus. While a responder lives it is the pop-up menu
// handler: rules keyed on the menu's first item id or the start of its first item's text choose
// a command (0 dismisses), and every menu opened is recorded. A menu that no rule answers is
// recorded and throws UnansweredPopupMenu, so the test fails at once.
#include "platform/win/Menu.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class UnansweredPopupMenu : public std::exception {
public:
    explicit UnansweredPopupMenu(const PopupMenuRequest& request);
    const char* what() const noexcept override { return m_description.c_str(); }
    const PopupMenuRequest& Request() const { return m_request; }

private:
    PopupMenuRequest m_request;
    std::string m_description;
};

class CPopupMenuResponder {
public:
    using Callback = std::function<UINT(const PopupMenuRequest&)>;
    enum class Repeat { Once, Always };

    CPopupMenuResponder();
    ~CPopupMenuResponder();
    CPopupMenuResponder(const CPopupMenuResponder&) = delete;
    CPopupMenuResponder& operator=(const CPopupMenuResponder&) = delete;

    CPopupMenuResponder& OnFirstItem(UINT firstItemId, UINT choose, Repeat repeat = Repeat::Once);
    CPopupMenuResponder& OnFirstItem(UINT firstItemId, Callback answer, Repeat repeat = Repeat::Once);
    CPopupMenuResponder& OnTextPrefix(const char* prefix, UINT choose, Repeat repeat = Repeat::Once);
    CPopupMenuResponder& OnTextPrefix(const char* prefix, Callback answer, Repeat repeat = Repeat::Once);

    // An answer that presses a letter in the open menu: the item with that mnemonic.
    static Callback PressLetter(char key);

    const std::vector<PopupMenuRequest>& Shown() const { return m_shown; }
    int UnusedRules() const;

private:
    struct Rule {
        bool byId;
        UINT id;
        std::string prefix;
        Callback answer;
        Repeat repeat;
        bool used;
    };

    CPopupMenuResponder& Add(bool byId, UINT id, const char* prefix, Callback answer, Repeat repeat);
    UINT Respond(const PopupMenuRequest& request);

    std::vector<Rule> m_rules;
    std::vector<PopupMenuRequest> m_shown;
    PopupMenuHandler m_previous;
};

/*
 * Chooses commands in pop-up menus by rule, as the installed menu handler. Rules hold either the
 * id or the text prefix of a menu's first item, and a callback that yields the command id. Respond
 * records the menu, takes the first unspent rule that fits and returns its choice, or throws when
 * none does.
 */
#include "platform/win/testing/PopupMenuResponder.h"

#include "platform/base/CodePage.h"

// Names the first item's id and text because those are the two keys a rule can use.
UnansweredPopupMenu::UnansweredPopupMenu(const PopupMenuRequest& request)
    : m_request(request),
      m_description("no scripted choice for the pop-up menu whose first item is " +
                    std::to_string(request.firstItemId) + " \"" + Cp932ToUtf8(request.firstText) + "\"")
{
}

CPopupMenuResponder::CPopupMenuResponder()
{
    m_previous = SetPopupMenuHandler([this](const PopupMenuRequest& request) { return Respond(request); });
}

CPopupMenuResponder::~CPopupMenuResponder()
{
    // Puts back the handler found at construction, so nested responders must be destroyed
    // innermost first.
    SetPopupMenuHandler(std::move(m_previous));
}

CPopupMenuResponder& CPopupMenuResponder::OnFirstItem(UINT firstItemId, UINT choose, Repeat repeat)
{
    // The leading true makes this a rule by id, so the null prefix is stored as "" and never
    // compared.
    return Add(
        true, firstItemId, nullptr, [choose](const PopupMenuRequest&) { return choose; }, repeat);
}

CPopupMenuResponder& CPopupMenuResponder::OnFirstItem(UINT firstItemId, Callback answer, Repeat repeat)
{
    return Add(true, firstItemId, nullptr, std::move(answer), repeat);
}

CPopupMenuResponder& CPopupMenuResponder::OnTextPrefix(const char* prefix, UINT choose, Repeat repeat)
{
    return Add(
        false, 0, prefix, [choose](const PopupMenuRequest&) { return choose; }, repeat);
}

CPopupMenuResponder& CPopupMenuResponder::OnTextPrefix(const char* prefix, Callback answer, Repeat repeat)
{
    return Add(false, 0, prefix, std::move(answer), repeat);
}

CPopupMenuResponder::Callback CPopupMenuResponder::PressLetter(char key)
{
    // The letter is looked up when the menu opens, because the menu to search comes with the
    // request.
    return [key](const PopupMenuRequest& request) {
        UINT id = FindMenuMnemonic(request.menu, key);
        // UINT(-1) means that no item has this letter; it becomes 0, so the menu is dismissed
        // instead of a false command id being returned.
        return id == UINT(-1) ? 0u : id;
    };
}

int CPopupMenuResponder::UnusedRules() const
{
    int count = 0;
    for (const Rule& rule : m_rules)
        if (rule.repeat == Repeat::Once && !rule.used)
            ++count;
    return count;
}

CPopupMenuResponder& CPopupMenuResponder::Add(bool byId, UINT id, const char* prefix, Callback answer,
                                              Repeat repeat)
{
    m_rules.push_back(Rule{byId, id, prefix ? prefix : "", std::move(answer), repeat, false});
    return *this;
}

UINT CPopupMenuResponder::Respond(const PopupMenuRequest& request)
{
    m_shown.push_back(request);
    for (Rule& rule : m_rules) {
        // The flag is set below for Once rules only, so this test alone lets Always rules match
        // again and again.
        if (rule.used)
            continue;
        bool matches = rule.byId ? request.firstItemId == rule.id
                                 : request.firstText.compare(0, rule.prefix.size(), rule.prefix) == 0;
        if (!matches)
            continue;
        if (rule.repeat == Repeat::Once)
            rule.used = true;
        return rule.answer(request);
    }
    throw UnansweredPopupMenu(request);
}

/*
 * Answers message boxes from a list of rules while it is installed as the handler. The public
 * overloads turn a fixed button or a callback into one form of rule, which Add stores. Respond
 * records the box, skips spent rules, asks Matches about the rest and returns the first match's
 * button to whoever showed the box.
 */
#include "platform/win/testing/MessageBoxResponder.h"

#include "platform/base/CodePage.h"

namespace {

// Gives both ids and the text, the three things a rule can be keyed on, so the missing rule can be
// written from the message alone.
std::string Describe(const MessageBoxRequest& request)
{
    return "message box nobody answers (message " + std::to_string(request.messageId) + ", help " +
           std::to_string(request.helpId) + "): " + Cp932ToUtf8(request.text.str());
}

// Wraps a fixed button as a callback, so Respond has a single way to answer.
CMessageBoxResponder::Callback Button(int button)
{
    return [button](const MessageBoxRequest&) { return button; };
}

} // namespace

UnansweredMessageBox::UnansweredMessageBox(const MessageBoxRequest& request)
    : m_request(request), m_description(Describe(request))
{
}

// m_previous is declared last, so the rule list and the log already exist when the handler goes
// in.
CMessageBoxResponder::CMessageBoxResponder()
    : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& request) { return Respond(request); }))
{
}

CMessageBoxResponder::~CMessageBoxResponder()
{
    SetMessageBoxHandler(std::move(m_previous));
}

CMessageBoxResponder& CMessageBoxResponder::OnMessage(UINT messageId, int button, Repeat repeat)
{
    return Add(Key::MessageId, messageId, nullptr, Button(button), repeat);
}

CMessageBoxResponder& CMessageBoxResponder::OnMessage(UINT messageId, Callback answer, Repeat repeat)
{
    return Add(Key::MessageId, messageId, nullptr, std::move(answer), repeat);
}

CMessageBoxResponder& CMessageBoxResponder::OnHelpId(UINT helpId, int button, Repeat repeat)
{
    return Add(Key::HelpId, helpId, nullptr, Button(button), repeat);
}

CMessageBoxResponder& CMessageBoxResponder::OnHelpId(UINT helpId, Callback answer, Repeat repeat)
{
    return Add(Key::HelpId, helpId, nullptr, std::move(answer), repeat);
}

CMessageBoxResponder& CMessageBoxResponder::OnTextPrefix(const char* prefix, int button, Repeat repeat)
{
    return Add(Key::TextPrefix, 0, prefix, Button(button), repeat);
}

CMessageBoxResponder& CMessageBoxResponder::OnTextPrefix(const char* prefix, Callback answer, Repeat repeat)
{
    return Add(Key::TextPrefix, 0, prefix, std::move(answer), repeat);
}

int CMessageBoxResponder::UnusedRules() const
{
    int count = 0;
    for (const Rule& rule : m_rules)
        if (rule.repeat == Repeat::Once && !rule.used)
            ++count;
    return count;
}

CMessageBoxResponder& CMessageBoxResponder::Add(Key key, UINT id, const char* prefix, Callback answer,
                                                Repeat repeat)
{
    // The id overloads pass a null prefix, and std::string cannot be built from null; Matches does
    // not read the prefix for those keys.
    m_rules.push_back(Rule{key, id, prefix ? prefix : "", std::move(answer), repeat, false});
    return *this;
}

// Judges the key alone; whether a Once rule is spent is checked by Respond beforehand.
bool CMessageBoxResponder::Matches(const Rule& rule, const MessageBoxRequest& request)
{
    switch (rule.key) {
    case Key::MessageId:
        return request.messageId == rule.id;
    case Key::HelpId:
        return request.helpId == rule.id;
    // A box with a message id fails here even if its text fits. With id 0, "Save changes?" matches
    // the prefix "Save", and an empty prefix matches any text.
    case Key::TextPrefix:
        // Both texts are compared from their first byte, so a whole-character prefix cannot
        // match from the middle of a double-byte character.
        return request.messageId == 0 && request.text.str().compare(0, rule.prefix.size(), rule.prefix) == 0;
    }
    return false;
}

int CMessageBoxResponder::Respond(const MessageBoxRequest& request)
{
    m_shown.push_back(request);
    // Order matters: an Always rule added first hides a later Once rule with the same key, which
    // UnusedRules then keeps counting.
    for (Rule& rule : m_rules) {
        if ((rule.repeat == Repeat::Once && rule.used) || !Matches(rule, request))
            continue;
        // Set before the callback, so a box shown from inside it cannot take the same Once rule
        // again.
        rule.used = true;
        // A copy: the callback may add rules (moving m_rules) or show a box of its own.
        Callback answer = rule.answer;
        return answer(request);
    }
    throw UnansweredMessageBox(request);
}

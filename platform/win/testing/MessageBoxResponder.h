#pragma once
// The tests' scripted answers to message boxes. While a responder lives it is the message-box
// handler: rules keyed on the message id, the help id or (for boxes shown from a text) the start
// of the text answer each box, and every box shown is recorded in order. A box that no rule
// answers is recorded and throws UnansweredMessageBox, so the test fails at once instead of
// waiting for a user.
#include "platform/base/MessageBox.h"
#include <exception>
#include <functional>
#include <string>
#include <vector>

class UnansweredMessageBox : public std::exception {
public:
    explicit UnansweredMessageBox(const MessageBoxRequest& request);
    const char* what() const noexcept override { return m_description.c_str(); } // UTF-8
    const MessageBoxRequest& Request() const { return m_request; }

private:
    MessageBoxRequest m_request;
    std::string m_description;
};

class CMessageBoxResponder {
public:
    using Callback = std::function<int(const MessageBoxRequest&)>;
    enum class Repeat { Once, Always };

    CMessageBoxResponder();
    ~CMessageBoxResponder();
    CMessageBoxResponder(const CMessageBoxResponder&) = delete;
    CMessageBoxResponder& operator=(const CMessageBoxResponder&) = delete;

    // Rules are tried in the order they were added; the first live one that matches answers.
    // A Once rule answers one box and is then used up.
    CMessageBoxResponder& OnMessage(UINT messageId, int button, Repeat repeat = Repeat::Once);
    CMessageBoxResponder& OnMessage(UINT messageId, Callback answer, Repeat repeat = Repeat::Once);
    CMessageBoxResponder& OnHelpId(UINT helpId, int button, Repeat repeat = Repeat::Once);
    CMessageBoxResponder& OnHelpId(UINT helpId, Callback answer, Repeat repeat = Repeat::Once);
    // Only boxes without a message id; prefix is CP932.
    CMessageBoxResponder& OnTextPrefix(const char* prefix, int button, Repeat repeat = Repeat::Once);
    CMessageBoxResponder& OnTextPrefix(const char* prefix, Callback answer, Repeat repeat = Repeat::Once);

    // Every box shown while the responder lived, answered or not, in order.
    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    // Once rules that no box has used yet.
    int UnusedRules() const;

private:
    enum class Key { MessageId, HelpId, TextPrefix };
    struct Rule {
        Key key;
        UINT id;
        std::string prefix;
        Callback answer;
        Repeat repeat;
        bool used;
    };

    CMessageBoxResponder& Add(Key key, UINT id, const char* prefix, Callback answer, Repeat repeat);
    static bool Matches(const Rule& rule, const MessageBoxRequest& request);
    int Respond(const MessageBoxRequest& request);

    std::vector<Rule> m_rules;
    std::vector<MessageBoxRequest> m_shown;
    MessageBoxHandler m_previous;
};

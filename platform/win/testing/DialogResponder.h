#pragma once
// The tests' scripted users of modal dialogs. While a responder lives it sees every modal dialog
// once it shows: rules keyed on the template id, the help id or the start of the caption act on
// the dialog (type into its controls, click its buttons) and return; the dialog's loop then runs
// on with what they did. A modal dialog that no rule answers throws UnansweredDialog at once,
// naming the dialog, instead of waiting for a user.
#include "platform/win/Dialog.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class UnansweredDialog : public std::exception {
public:
    UnansweredDialog(HWND dialog, const ModalDialogInfo& info);
    const char* what() const noexcept override { return m_description.c_str(); } // UTF-8
    const ModalDialogInfo& Info() const { return m_info; }

private:
    ModalDialogInfo m_info;
    std::string m_description;
};

struct ShownDialog {
    ModalDialogInfo info;
    std::string caption; // CP932
};

class CDialogResponder {
public:
    using Callback = std::function<void(HWND dialog)>;
    enum class Repeat { Once, Always };

    CDialogResponder();
    ~CDialogResponder();
    CDialogResponder(const CDialogResponder&) = delete;
    CDialogResponder& operator=(const CDialogResponder&) = delete;

    // Rules are tried in the order they were added; the first live one that matches acts.
    CDialogResponder& OnTemplate(UINT templateId, Callback act, Repeat repeat = Repeat::Once);
    CDialogResponder& OnHelpId(UINT helpId, Callback act, Repeat repeat = Repeat::Once);
    CDialogResponder& OnCaptionPrefix(const char* prefix, Callback act, Repeat repeat = Repeat::Once);

    const std::vector<ShownDialog>& Shown() const { return m_shown; }
    int UnusedRules() const;

private:
    enum class Key { TemplateId, HelpId, CaptionPrefix };
    struct Rule {
        Key key;
        UINT id;
        std::string prefix;
        Callback act;
        Repeat repeat;
        bool used;
    };
    CDialogResponder& Add(Key key, UINT id, const char* prefix, Callback act, Repeat repeat);
    void Respond(HWND dialog, const ModalDialogInfo& info);

    std::vector<Rule> m_rules;
    std::vector<ShownDialog> m_shown;
    ModalDialogHook m_previous;
};

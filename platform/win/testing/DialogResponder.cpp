/*
 * Scripts the user of a modal dialog through a hook that receives the live window. Each On method
 * stores its kind of key in a common rule through Add. Respond reads the caption once, records the
 * dialog and tries the rules in order; a match runs its callback on the window, and no match
 * throws out of the hook.
 */
#include "platform/win/testing/DialogResponder.h"

namespace {

std::string CaptionOf(HWND dialog)
{
    // The length leaves out the terminator, hence the extra byte, and the resize cuts the string
    // to what was copied. "Open" takes a 5-byte buffer and ends as 4 bytes; an empty caption takes
    // 1 and ends as 0.
    std::string text(size_t(::GetWindowTextLength(dialog)) + 1, '\0');
    text.resize(size_t(::GetWindowText(dialog, text.data(), int(text.size()))));
    return text;
}

} // namespace

UnansweredDialog::UnansweredDialog(HWND dialog, const ModalDialogInfo& info)
    : m_info(info), m_description("no rule answers the modal dialog " + DescribeDialog(dialog, info))
{
}

CDialogResponder::CDialogResponder()
{
    m_previous =
        SetModalDialogHook([this](HWND dialog, const ModalDialogInfo& info) { Respond(dialog, info); });
}

CDialogResponder::~CDialogResponder()
{
    SetModalDialogHook(std::move(m_previous));
}

CDialogResponder& CDialogResponder::OnTemplate(UINT templateId, Callback act, Repeat repeat)
{
    return Add(Key::TemplateId, templateId, nullptr, std::move(act), repeat);
}

CDialogResponder& CDialogResponder::OnHelpId(UINT helpId, Callback act, Repeat repeat)
{
    return Add(Key::HelpId, helpId, nullptr, std::move(act), repeat);
}

CDialogResponder& CDialogResponder::OnCaptionPrefix(const char* prefix, Callback act, Repeat repeat)
{
    return Add(Key::CaptionPrefix, 0, prefix, std::move(act), repeat);
}

CDialogResponder& CDialogResponder::Add(Key key, UINT id, const char* prefix, Callback act, Repeat repeat)
{
    m_rules.push_back(Rule{key, id, prefix ? prefix : "", std::move(act), repeat, false});
    return *this;
}

int CDialogResponder::UnusedRules() const
{
    int unused = 0;
    for (const Rule& rule : m_rules)
        if (rule.repeat == Repeat::Once && !rule.used)
            ++unused;
    return unused;
}

void CDialogResponder::Respond(HWND dialog, const ModalDialogInfo& info)
{
    const std::string caption = CaptionOf(dialog);
    m_shown.push_back(ShownDialog{info, caption});
    for (Rule& rule : m_rules) {
        if (rule.repeat == Repeat::Once && rule.used)
            continue;
        bool matches = false;
        switch (rule.key) {
        case Key::TemplateId:
            // Zero stands for no id, so a rule registered for template 0 never matches. Help ids
            // below follow the same rule.
            matches = info.templateId != 0 && info.templateId == rule.id;
            break;
        case Key::HelpId:
            matches = info.helpId != 0 && info.helpId == rule.id;
            break;
        case Key::CaptionPrefix:
            matches = caption.compare(0, rule.prefix.size(), rule.prefix) == 0;
            break;
        }
        if (!matches)
            continue;
        // Marked before the callback runs: a click made there may open another modal dialog and
        // re-enter Respond, which must find this Once rule spent.
        rule.used = true;
        Callback act = rule.act; // the rule list may grow while it acts
        act(dialog);
        return;
    }
    throw UnansweredDialog(dialog, info);
}

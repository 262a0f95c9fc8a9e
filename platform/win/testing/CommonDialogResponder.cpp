/*
 * Plays the user of the common dialogs by swapping in its own handler and putting the old one back
 * at the end. The Choose helpers and Cancel all reduce to On, which appends a rule. Respond logs
 * the request, walks the rules in order and lets the first match fill in or refuse the answer. A
 * rule must therefore be added before its dialog opens, and the used flags that Respond sets are
 * what UnusedRules reads.
 */
#include "platform/win/testing/CommonDialogResponder.h"

#include "platform/base/CodePage.h"

namespace {

const char* KindName(CommonDialogKind kind)
{
    switch (kind) {
    case CommonDialogKind::FileOpen:
        return "file open";
    case CommonDialogKind::FileSave:
        return "file save";
    case CommonDialogKind::Font:
        return "font";
    case CommonDialogKind::Color:
        return "colour";
    case CommonDialogKind::Print:
        return "print";
    case CommonDialogKind::PrintPreview:
        return "print preview";
    }
    return "?";
}

} // namespace

// The text is built here because what() is noexcept and returns a pointer into m_description,
// which has to live as long as the exception.
UnansweredCommonDialog::UnansweredCommonDialog(const CommonDialogRequest& request)
    : m_request(request),
      m_description(std::string("no rule answers the ") + KindName(request.kind) + " dialog \"" +
                    Cp932ToUtf8(request.title) + "\"" +
                    (request.rejected.empty() ? "" : " (asked again: " + request.rejected + ")"))
{
}

CCommonDialogResponder::CCommonDialogResponder()
{
    m_previous = SetCommonDialogHandler([this](CommonDialogRequest& request) { return Respond(request); });
}

CCommonDialogResponder::~CCommonDialogResponder()
{
    // Responders may nest but must end in reverse order of creation: each puts back the handler it
    // found, which may point to an outer responder.
    SetCommonDialogHandler(std::move(m_previous));
}

CCommonDialogResponder& CCommonDialogResponder::On(CommonDialogKind kind, const char* titlePrefix,
                                                   Callback answer, Repeat repeat)
{
    m_rules.push_back(Rule{kind, titlePrefix ? titlePrefix : "", std::move(answer), repeat, false});
    return *this;
}

CCommonDialogResponder& CCommonDialogResponder::ChooseFile(CommonDialogKind kind, const char* titlePrefix,
                                                           const char* path, Repeat repeat)
{
    // Copied because the rule runs later, when the caller's buffer may be gone. Unlike
    // titlePrefix, path must not be null.
    std::string chosen = path;
    return On(
        kind, titlePrefix,
        [chosen](CommonDialogRequest& request) {
            request.path = chosen;
            return true;
        },
        repeat);
}

CCommonDialogResponder& CCommonDialogResponder::ChooseFont(const LOGFONT& font, Repeat repeat)
{
    return On(
        CommonDialogKind::Font, "",
        [font](CommonDialogRequest& request) {
            request.font = font;
            return true;
        },
        repeat);
}

CCommonDialogResponder& CCommonDialogResponder::ChooseColor(COLORREF color, Repeat repeat)
{
    return On(
        CommonDialogKind::Color, "",
        [color](CommonDialogRequest& request) {
            request.color = color;
            return true;
        },
        repeat);
}

CCommonDialogResponder& CCommonDialogResponder::Cancel(CommonDialogKind kind, const char* titlePrefix,
                                                       Repeat repeat)
{
    return On(
        kind, titlePrefix, [](CommonDialogRequest&) { return false; }, repeat);
}

int CCommonDialogResponder::UnusedRules() const
{
    int unused = 0;
    // An Always rule is not counted, even if no dialog ever matched it.
    for (const Rule& rule : m_rules)
        if (rule.repeat == Repeat::Once && !rule.used)
            ++unused;
    return unused;
}

bool CCommonDialogResponder::Respond(CommonDialogRequest& request)
{
    // Logged before a rule runs, because the answer is written into this same request.
    m_shown.push_back(request);
    for (Rule& rule : m_rules) {
        // A title shorter than the prefix does not match: "Sa" against "Save" compares unequal,
        // while "Save As" matches on its first four bytes.
        if (rule.kind != request.kind || (rule.repeat == Repeat::Once && rule.used) ||
            request.title.compare(0, rule.prefix.size(), rule.prefix) != 0)
            continue;
        rule.used = true;
        return rule.answer(request);
    }
    throw UnansweredCommonDialog(request);
}

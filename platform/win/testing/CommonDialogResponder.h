#pragma once
// The tests' scripted users of the common dialogs. While a responder lives it answers every file,
// font and colour dialog: rules keyed on the kind and the start of the title fill the answer (a
// path, a font, a colour) or cancel. A dialog that no rule answers throws UnansweredCommonDialog
// at once instead of waiting for a user.
#include "platform/win/CommDlg.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class UnansweredCommonDialog : public std::exception {
public:
    explicit UnansweredCommonDialog(const CommonDialogRequest& request);
    const char* what() const noexcept override { return m_description.c_str(); } // UTF-8
    const CommonDialogRequest& Request() const { return m_request; }

private:
    CommonDialogRequest m_request;
    std::string m_description;
};

class CCommonDialogResponder {
public:
    // Fills the request's answer and returns true (OK), or returns false (Cancel).
    using Callback = std::function<bool(CommonDialogRequest&)>;
    enum class Repeat { Once, Always };

    CCommonDialogResponder();
    ~CCommonDialogResponder();
    CCommonDialogResponder(const CCommonDialogResponder&) = delete;
    CCommonDialogResponder& operator=(const CCommonDialogResponder&) = delete;

    // Rules are tried in the order they were added; titlePrefix (CP932) "" matches any title.
    CCommonDialogResponder& On(CommonDialogKind kind, const char* titlePrefix, Callback answer,
                               Repeat repeat = Repeat::Once);
    CCommonDialogResponder& ChooseFile(CommonDialogKind kind, const char* titlePrefix, const char* path,
                                       Repeat repeat = Repeat::Once);
    CCommonDialogResponder& ChooseFont(const LOGFONT& font, Repeat repeat = Repeat::Once);
    CCommonDialogResponder& ChooseColor(COLORREF color, Repeat repeat = Repeat::Once);
    CCommonDialogResponder& Cancel(CommonDialogKind kind, const char* titlePrefix,
                                   Repeat repeat = Repeat::Once);

    // Every dialog shown while the responder lived, as it was asked, in order.
    const std::vector<CommonDialogRequest>& Shown() const { return m_shown; }
    int UnusedRules() const;

private:
    struct Rule {
        CommonDialogKind kind;
        std::string prefix;
        Callback answer;
        Repeat repeat;
        bool used;
    };
    bool Respond(CommonDialogRequest& request);

    std::vector<Rule> m_rules;
    std::vector<CommonDialogRequest> m_shown;
    CommonDialogHandler m_previous;
};

// The message box: every box the program shows passes the one handler, so the window system
// and the tests' scripted responder see the same requests.
#include "platform/base/MessageBox.h"

#include "platform/base/CodePage.h"
#include "platform/base/Resources.h"
#include <cstdio>

namespace {

constexpr const char* kMessageBoxCaption = "Quilvex";

MessageBoxHandler& CurrentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

// Until a window system installs its handler: the text goes to standard error. Nobody can answer,
// so a question is declined (Cancel, else No) rather than taking its default button: a Retry
// default would loop for ever on a file that stays locked.
int ShowOnStandardError(const MessageBoxRequest& request)
{
    std::string text = Cp932ToUtf8(request.text.str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int Show(const MessageBoxRequest& request)
{
    // A copy: the handler may install another one (a responder ending) while it runs.
    MessageBoxHandler handler = CurrentHandler();
    return handler ? handler(request) : ShowOnStandardError(request);
}

MessageBoxRequest MakeRequest(UINT messageId, const char* text, UINT type, UINT helpId)
{
    MessageBoxRequest request;
    request.messageId = messageId;
    request.helpId = helpId;
    request.text = text ? text : "";
    request.caption = kMessageBoxCaption;
    request.type = type;
    return request;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

int DefaultMessageBoxAnswer(UINT type)
{
    static const int kOk[] = {IDOK};
    static const int kOkCancel[] = {IDOK, IDCANCEL};
    static const int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
    static const int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    static const int kYesNo[] = {IDYES, IDNO};
    static const int kRetryCancel[] = {IDRETRY, IDCANCEL};
    struct Buttons {
        const int* ids;
        unsigned count;
    };
    static const Buttons kButtons[] = {{kOk, 1},          {kOkCancel, 2}, {kAbortRetryIgnore, 3},
                                       {kYesNoCancel, 3}, {kYesNo, 2},    {kRetryCancel, 2}};
    UINT kind = type & MB_TYPEMASK;
    if (kind >= sizeof kButtons / sizeof kButtons[0])
        return IDOK;
    const Buttons& buttons = kButtons[kind];
    // A default button beyond the box's buttons falls back to the first, as the system does.
    unsigned index = (type & MB_DEFMASK) >> 8;
    return buttons.ids[index < buttons.count ? index : 0];
}

int AfxMessageBox(const char* text, UINT type, UINT helpId)
{
    return Show(MakeRequest(0, text, type, helpId));
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    const char* text = LoadStringResource(promptId);
    return Show(MakeRequest(promptId, text, type, helpId == UINT(-1) ? promptId : helpId));
}

int ShowMessageBox(UINT messageId, const char* text, UINT type, UINT helpId)
{
    return Show(MakeRequest(messageId, text, type, helpId));
}

int MessageBox(HWND__*, const char* text, const char* caption, UINT type)
{
    MessageBoxRequest request = MakeRequest(0, text, type, 0);
    request.caption = caption ? caption : "";
    return Show(request);
}

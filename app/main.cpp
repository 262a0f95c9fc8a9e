// The client's entry point: the application object's start-up, its message loop and its exit.
#include "app/QuilvexApp.h"
#include "platform/base/CodePage.h"
#include "platform/win/CWnd.h"
#include "platform/win/qt/QtSession.h"

namespace {

// The class library's command line: the arguments after the program, quoted where they hold
// blanks, in CP932.
CString JoinArguments(int argc, char** argv)
{
    CString line;
    for (int i = 1; i < argc; ++i) {
        CString token(Utf8ToCp932(argv[i]));
        if (i > 1)
            line += " ";
        if (token.Find(' ') >= 0 || token.Find('\t') >= 0)
            line += "\"" + token + "\"";
        else
            line += token;
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    // On a desktop the windows show through Qt; without a display the program runs headless.
    std::unique_ptr<CQtSession> desktop = InstallQtBackendIfDisplay(argc, argv);
    CQuilvexApp app;
    app.m_strCmdLine = JoinArguments(argc, argv);
    if (!app.InitInstance()) {
        // As the class library does: the main window goes, then the exit runs.
        if (app.m_pMainWnd && app.m_pMainWnd->GetSafeHwnd())
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        return app.ExitInstance();
    }
    // The loop runs the exit when it ends.
    return app.Run();
}

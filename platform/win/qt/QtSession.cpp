/*
 * Creates the Qt application, puts the Qt backend in force and turns both ends of a session into
 * messages to the main window. A logout comes through commitDataRequest and can be cancelled.
 * SIGTERM merely writes a byte to a pipe, and a notifier reads it in the event loop, where sending
 * messages is possible. Destruction restores the earlier signal action and backend.
 */
#include "platform/win/qt/QtSession.h"

#include "platform/win/CWinThread.h"
#include "platform/win/CWnd.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/qt/QtBackend.h"

#include <QApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end first, write end second; global because a signal handler is given no object. -1 stands
// for no open pipe.
int g_signalPipe[2] = {-1, -1};

void OnTerminateSignal(int)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// Asks the main window as Windows does at the end of a session; FALSE when it refuses.
bool EndSessionOfMainWindow(bool ending)
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd())
        return true;
    HWND hwnd = main->GetSafeHwnd();
    const BOOL may = BOOL(::SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0));
    if (!ending && !may)
        return false;
    // The handler of the query may have destroyed the window, so the handle is tested again.
    if (::IsWindow(hwnd))
        ::SendMessage(hwnd, WM_ENDSESSION, may ? TRUE : FALSE, 0);
    return may != FALSE;
}

class CQtSessionImpl : public CQtSession {
public:
    CQtSessionImpl(int& argc, char** argv) : m_app(argc, argv)
    {
        // Qt sets the user's locale; the program formats and parses numbers as "C".
        std::setlocale(LC_NUMERIC, "C");
        // Otherwise Qt would end its loop as soon as its last window closes.
        QApplication::setQuitOnLastWindowClosed(false);
        m_previous = SetWindowBackend(&m_backend);
        // The desktop's logout asks first (it may be refused) and then ends the program.
        QObject::connect(&m_app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
            if (!EndSessionOfMainWindow(false))
                manager.cancel();
        });
        // The write end is non-blocking so that a full pipe cannot stall the signal handler. If no
        // pipe can be made, SIGTERM keeps its earlier action.
        if (::pipe(g_signalPipe) == 0) {
            ::fcntl(g_signalPipe[0], F_SETFD, FD_CLOEXEC);
            ::fcntl(g_signalPipe[1], F_SETFD, FD_CLOEXEC);
            ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
            m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] {
                char byte = 0;
                [[maybe_unused]] ssize_t got = ::read(g_signalPipe[0], &byte, 1);
                // SIGTERM ends the session of this program: it cannot be refused.
                EndSessionOfMainWindow(true);
            });
            struct sigaction action {};
            action.sa_handler = OnTerminateSignal;
            sigemptyset(&action.sa_mask);
            // Lets system calls that the signal interrupts resume where they can, instead of
            // failing with EINTR.
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGTERM, &action, &m_previousAction);
        }
    }

    ~CQtSessionImpl() override
    {
        // The signal action goes back first: a later SIGTERM would otherwise write to a closed
        // descriptor. The notifier then goes before the descriptor it watches.
        if (m_notifier) {
            ::sigaction(SIGTERM, &m_previousAction, nullptr);
            m_notifier.reset();
            ::close(g_signalPipe[0]);
            ::close(g_signalPipe[1]);
            g_signalPipe[0] = g_signalPipe[1] = -1;
        }
        SetWindowBackend(m_previous);
    }

private:
    // Members are destroyed in reverse order, so the application outlives the backend and the
    // notifier.
    QApplication m_app;
    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousAction {};
};

bool NonEmpty(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as absent.
    return value && *value;
}

} // namespace

bool HasQtDisplay()
{
    return NonEmpty("QT_QPA_PLATFORM") || NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<CQtSession> InstallQtBackendIfDisplay(int& argc, char** argv)
{
    if (!HasQtDisplay())
        return nullptr;
    return std::make_unique<CQtSessionImpl>(argc, argv);
}

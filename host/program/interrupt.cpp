#include "host/program/interrupt.h"

#include <atomic>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#endif

namespace orbhost {

namespace {

std::atomic<bool> interrupted{false};

#if defined(_WIN32)

// Runs on a thread of its own; false hands the event on to the default, which ends the
// program.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    return interrupted.exchange(true) ? FALSE : TRUE;
}

#else

void OnInterrupt(int) {
    interrupted = true;
}

#endif

} // namespace

void CatchInterrupt() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    // Caught once: the handler is reset, so that a second Ctrl-C ends the program.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
#endif
}

bool Interrupted() {
    return interrupted;
}

} // namespace orbhost

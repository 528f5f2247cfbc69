#include "app/interruption.h"

#include <csignal>
#include <initializer_list>

namespace taon {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void NoteSignal(int signal) { caughtSignal = signal; }

void Catch(int signal)
{
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait on a pipe or FIFO returns, so the signal can end it.
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void CatchInterruptions()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE})
        Catch(signal);
}

int InterruptingSignal() { return caughtSignal; }

int InterruptedExitStatus(int signal) { return 128 + signal; }

} // namespace taon

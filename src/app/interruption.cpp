#include "app/interruption.h"

#include <csignal>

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
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void CatchInterruptions()
{
    Catch(SIGINT);
    Catch(SIGTERM);
}

int InterruptingSignal() { return caughtSignal; }

int InterruptedExitStatus(int signal) { return 128 + signal; }

} // namespace taon

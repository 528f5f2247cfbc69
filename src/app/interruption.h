#pragma once

namespace taon {

// Every signal whose default ends the program stops a headless subcommand between two steps
// instead: Ctrl+C (SIGINT), a request to terminate (SIGTERM), the terminal closed (SIGHUP),
// SIGUSR1, SIGUSR2, SIGALRM and a reader gone from a pipe (SIGPIPE). The handler only notes the
// signal, and the step loops leave the usual way, so temporary files are removed and nothing half
// done is written; a wait on a pipe or FIFO is cut short (its write fails with EINTR, or EPIPE for
// a reader gone). A second signal of the same kind ends the program at once. A signal the program
// was started to ignore (a background job, nohup) stays ignored.
//
// A subcommand asks InterruptingSignal() between two pieces of its work and, when it is set,
// reports how far it got and returns InterruptedExitStatus(signal); a file error raised while it
// is set is the signal's doing, and RunCommandLine reports it as an interruption.
void CatchInterruptions();

// The signal that asked the program to stop, or 0.
int InterruptingSignal();

// The exit status of a command stopped by the signal, as shells report one it ended: 128 + signal.
int InterruptedExitStatus(int signal);

} // namespace taon

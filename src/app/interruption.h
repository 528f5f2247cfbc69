#pragma once

namespace taon {

// Ctrl+C (SIGINT) and a request to terminate (SIGTERM) stop a headless subcommand between two
// steps: the handler only notes the signal, and the step loops leave the usual way, so temporary
// files are removed and nothing half done is written. A second signal of the same kind ends the
// program at once. A signal the program was started to ignore (a background job) stays ignored.
void CatchInterruptions();

// The signal that asked the program to stop, or 0.
int InterruptingSignal();

// The exit status of a command stopped by the signal, as shells report one it ended: 128 + signal.
int InterruptedExitStatus(int signal);

} // namespace taon

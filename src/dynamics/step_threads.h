#pragma once

namespace taon {

// How many threads a step may use: the calling thread and up to that many less one helpers. Unless
// set, every core the process may run on (its CPU affinity, which a batch system or taskset
// narrows), so that runs side by side, each given one core, do not crowd each other out.

// The most a step takes: beyond this a pass of 48 taons has too few pairs to share.
inline constexpr int MostStepThreads = 64;

// The cores the process may run on (its CPU affinity), at least 1.
int AffinityCores();
// The same, at most MostStepThreads.
int UsableCores();

int StepThreads();
// From 1 (no helpers at all) to MostStepThreads; the helpers change at the next step.
void SetStepThreads(int threads);

} // namespace taon

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace taon {

// The progress line of a long headless run, e.g. "12000 of 50000 steps, 850 steps/s, 45 s left".
std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds);

// The progress line of a sweep, e.g. "12 of 40 runs, 1 failed, 30 s left": done counts the runs
// this session performed, on top of those it found done before.
std::string SweepProgressLine(std::int64_t done, std::int64_t doneBefore, std::int64_t failed, std::int64_t total,
                              double elapsedSeconds);

// Shows the progress line on a terminal, rewritten in place, once the run has taken longer than
// a moment and then a few times a second; Finish erases it, so the summary line stands alone. A
// progress that ends without Finish (an error on its way out) erases its line all the same, so the
// error's message starts a line of its own.
class RunProgress {
public:
    using Clock = std::chrono::steady_clock;

    // The line shown for so much done after so many seconds.
    using LineText = std::function<std::string(std::int64_t done, double elapsedSeconds)>;

    // A progress that is not shown costs one comparison per step.
    RunProgress(std::ostream& terminal, bool shown, std::int64_t totalSteps,
                Clock::duration firstAfter = std::chrono::seconds(1),
                Clock::duration every = std::chrono::milliseconds(250));
    RunProgress(std::ostream& terminal, bool shown, LineText line, Clock::duration firstAfter = std::chrono::seconds(1),
                Clock::duration every = std::chrono::milliseconds(250));
    ~RunProgress() { Finish(); }
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    void StepDone(std::int64_t done)
    {
        if (shown_)
            Show(done);
    }
    void Finish();

private:
    void Show(std::int64_t done);

    std::ostream& terminal_;
    bool shown_;
    LineText line_;
    Clock::time_point started_;
    Clock::time_point nextLine_;
    Clock::duration every_;
    bool lineOnScreen_ = false;
};

} // namespace taon

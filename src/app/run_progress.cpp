/*
 * Words the progress lines and decides when one is drawn. Both RunProgress constructors end in the
 * same state: a text function, a start time and the time the next line is due. Show draws through
 * that function once the due time has come, and Finish clears what Show left on the terminal.
 */
#include "app/run_progress.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <utility>

namespace taon {

namespace {

// "45 s", "12 min 5 s", "3 h 20 min".
std::string Duration(double seconds)
{
    // Rounded up before the unit is chosen: 59.2 becomes 60 and reads "1 min 0 s", and a remaining
    // fraction of a second shows as "1 s", not "0 s".
    const auto whole = static_cast<std::int64_t>(std::ceil(seconds));
    char text[64];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(whole));
    else if (whole < 3600)
        std::snprintf(text, sizeof text, "%lld min %lld s", static_cast<long long>(whole / 60),
                      static_cast<long long>(whole % 60));
    else
        std::snprintf(text, sizeof text, "%lld h %lld min", static_cast<long long>(whole / 3600),
                      static_cast<long long>(whole % 3600 / 60));
    return text;
}

} // namespace

std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds)
{
    char head[96];
    std::snprintf(head, sizeof head, "%lld of %lld steps", static_cast<long long>(done), static_cast<long long>(total));
    // Without a finished step or any elapsed time there is no rate, and the estimate below would
    // divide by zero.
    if (done <= 0 || elapsedSeconds <= 0)
        return head;
    const double rate = done / elapsedSeconds;
    char tail[48];
    std::snprintf(tail, sizeof tail, ", %.0f steps/s, ", rate);
    // With 100 of 400 steps done in 20 s the rate is 5, so 300 / 5 = 60 gives "1 min 0 s left".
    return head + std::string(tail) + Duration((total - done) / rate) + " left";
}

std::string SweepProgressLine(std::int64_t done, std::int64_t doneBefore, std::int64_t failed, std::int64_t total,
                              double elapsedSeconds)
{
    char head[128];
    std::snprintf(head, sizeof head, "%lld of %lld runs, %lld failed", static_cast<long long>(done + doneBefore),
                  static_cast<long long>(total), static_cast<long long>(failed));
    if (done <= 0 || elapsedSeconds <= 0)
        return head;
    // Only this session's runs set the pace: with 2 done before, 10 done in 20 s and a total of
    // 40, 28 * 20 / 10 leaves 56 s.
    return head + (", " + Duration((total - doneBefore - done) * elapsedSeconds / done)) + " left";
}

RunProgress::RunProgress(std::ostream& terminal, bool shown, std::int64_t totalSteps, Clock::duration firstAfter,
                         Clock::duration every)
    : RunProgress(
          terminal, shown,
          [totalSteps](std::int64_t done, double elapsedSeconds) { return ProgressLine(done, totalSteps, elapsedSeconds); },
          firstAfter, every)
{
}

RunProgress::RunProgress(std::ostream& terminal, bool shown, LineText line, Clock::duration firstAfter,
                         Clock::duration every)
    : terminal_(terminal), shown_(shown), line_(std::move(line)), started_(Clock::now()),
      nextLine_(started_ + firstAfter), every_(every)
{
}

void RunProgress::Show(std::int64_t done)
{
    const Clock::time_point now = Clock::now();
    if (now < nextLine_)
        return;
    // Counted from now, not from the missed due time, so one slow step is not followed by a burst
    // of lines.
    nextLine_ = now + every_;
    // Carriage return and erase to the end of the line: the line is rewritten in place.
    terminal_ << "\r\033[K" << line_(done, std::chrono::duration<double>(now - started_).count())
              << std::flush;
    lineOnScreen_ = true;
}

void RunProgress::Finish()
{
    // A second call, such as the destructor's after an explicit Finish, writes nothing.
    if (lineOnScreen_)
        terminal_ << "\r\033[K" << std::flush;
    lineOnScreen_ = false;
}

} // namespace taon

// "taltomerix3 run --diagnostics" and "taltomerix3 accuracy": the figures against the core's, the
// verdicts on a run that converges and one that does not, faults, interruptions, bad arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "command_line_call.h"
#include "documents/quoted_name.h"
#include "dynamics/diagnostics.h"
#include "dynamics/run_step.h"
#include "model/round_trip_text.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::ReadBytes;
using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// Two equal taons on a slightly eccentric orbit under the E law, about 2000 steps of 0.002 a turn.
std::vector<fixtures::Taon> OrbitingPair()
{
    // The two mirror each other through the origin, with opposite x and opposite u. The run and
    // accuracy tests share this start, so changing a value here moves the figures of them all.
    return {{.slot = 1, .x = -0.5L, .u = -0.36L}, {.slot = 2, .x = 0.5L, .u = 0.36L}};
}

// Splits at every newline and comma and knows no quoting. An empty cell between two commas is kept
// as "", which the tests of an empty column rely on, but std::getline yields nothing after a comma
// that ends the line: "a,,b" gives three cells, "a,b," two.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        // The row is added before its cells are read, so a blank line would count as an empty row
        // and upset the row counts the tests assert.
        rows.emplace_back();
        for (std::string cell; std::getline(cells, cell, ',');)
            rows.back().push_back(cell);
    }
    return rows;
}

TEST(RunDiagnostics, WritesTheCoresFiguresExactlyAtStepZeroEveryKthAndTheLast)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.002L}, OrbitingPair()));
    // 230 is no multiple of 100, so the row of the last step can only come from the rule for the
    // last step, not from --every.
    const Outcome outcome = Call({"run", (dir / "in.tao").string(), "--steps", "230", "--output",
                                  (dir / "out.tao").string(), "--diagnostics", (dir / "d.csv").string(), "--every", "100"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const auto rows = CsvRows(ReadBytes(dir / "d.csv"));
    // The header and steps 0, 100, 200 and 230.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"step", "time", "kinetic", "potential", "energy", "corrected_energy",
                                                 "relative_energy_error", "momentum_x", "momentum_y", "momentum_z",
                                                 "angular_momentum_x", "angular_momentum_y", "angular_momentum_z"}));

    // The reference run: the same taons and dt as in the file, stepped in this process by the core
    // itself. Any difference between this start and the file's would show as a mismatch in the
    // text of the figures.
    TaonState s = fixtures::StartedState();
    s.Dt = 0.002L;
    for (const fixtures::Taon& taon : OrbitingPair())
        fixtures::Place(s, taon);
    PicturePoints points;
    ProbeValues probe;
    // Taken before the first RunStep, as the relative error of each later row is measured against
    // the energy of step 0.
    const Extended e0 = Diagnose(s, {}).energy;
    int row = 1;
    for (int step = 0; step <= 230; ++step) {
        if (step > 0)
            RunStep(s, points, probe, {}, ListedValues::Positions);
        // Lets through 0, 100 and 200, where the remainder is 0, and 230 by name. The state is
        // stepped before this test, so skipped steps still advance it.
        if (step % 100 && step != 230)
            continue;
        const Diagnostics d = Diagnose(s, {});
        // Compared as text, so a difference in the last digit fails. The time is the product step
        // * Dt and not a running sum, which would gather a rounding error at each step and could
        // print differently.
        const std::vector<std::string> expected{std::to_string(step),
                                                RoundTripText(step * s.Dt),
                                                RoundTripText(d.kinetic),
                                                RoundTripText(d.potential),
                                                RoundTripText(d.energy),
                                                RoundTripText(d.correctedEnergy),
                                                RoundTripText(std::abs(d.energy - e0) / std::abs(e0)),
                                                RoundTripText(d.momentum[0]),
                                                RoundTripText(d.momentum[1]),
                                                RoundTripText(d.momentum[2]),
                                                RoundTripText(d.angularMomentum[0]),
                                                RoundTripText(d.angularMomentum[1]),
                                                RoundTripText(d.angularMomentum[2])};
        // The counter moves only with a step that is written, so row 4 is step 230.
        EXPECT_EQ(rows.at(row++), expected) << "step " << step;
    }
    // At step 0 the error is |E0 - E0| / |E0|, an exact 0 and not a small remainder. The column is
    // filled here because E0 itself is not 0.
    EXPECT_EQ(rows[1][6], "0");
}

TEST(RunDiagnostics, SaysWhatIsNotConservedAndWhy)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.002L}, OrbitingPair()));
    const Outcome outcome = Call({"run", (dir / "in.tao").string(), "--steps", "3", "--output",
                                  (dir / "out.tao").string(), "--diagnostics", (dir / "d.csv").string(), "--cool"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // The whole of the error output is compared, so the order of the three sentences counts too.
    // They are notes and not errors: the exit code stays 0.
    EXPECT_EQ(outcome.err, "The energy is not conserved here: Cool is on.\n"
                           "The momentum is not conserved here: Cool is on.\n"
                           "The angular momentum is not conserved here: Cool is on.\n");
}

// An error relative to an energy of 0 has no size: the column is left empty rather than holding
// an infinity or a NaN. The same start as the accuracy check's below: E0 is exactly 0.
TEST(RunDiagnostics, WithNoEnergyAtTheStartTheRelativeErrorIsLeftEmpty)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.002L}, {{.slot = 1, .u = 0.5L}, {.slot = 2, .a = -1, .x = 1, .u = 0.5L}}));
    const Outcome outcome = Call({"run", (dir / "in.tao").string(), "--steps", "50", "--law", "SPE", "--output",
                                  (dir / "out.tao").string(), "--diagnostics", (dir / "d.csv").string(), "--every", "25"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto rows = CsvRows(ReadBytes(dir / "d.csv"));
    // The header and steps 0, 25 and 50.
    ASSERT_EQ(rows.size(), 4u);
    // The premise of the test: the energy at step 0 prints as exactly 0. If it were merely tiny,
    // the relative error would have a size and the column a figure.
    EXPECT_EQ(rows[1][4], "0");
    for (std::size_t row = 1; row < rows.size(); ++row) {
        // Asserted before cell 6 is read. It also shows that the empty cell still has its commas,
        // so the momentum columns after it do not shift left.
        ASSERT_EQ(rows[row].size(), 13u) << row;
        // Holds for the later rows as well, since the divisor is the energy at the start and not
        // that of the row.
        EXPECT_EQ(rows[row][6], "") << row;
    }
}

TEST(RunDiagnostics, AFaultKeepsTheRowsUpToTheLastCompletedStep)
{
    TempDir dir;
    // Two massless taons meet head-on: their positions coincide after step 8 exactly.
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.125L}, {{.slot = 2, .a = 0}, {.slot = 4, .a = 0, .x = 1, .v = -1}}));
    const Outcome outcome = Call({"run", (dir / "in.tao").string(), "--steps", "20", "--output",
                                  (dir / "out.tao").string(), "--diagnostics", (dir / "d.csv").string(), "--every", "5"});
    EXPECT_EQ(outcome.exitCode, 3);
    // The path goes through QuotedName as in the message, so the check holds whatever characters
    // the temporary directory's name has.
    EXPECT_NE(outcome.err.find("The diagnostics " + QuotedName((dir / "d.csv").string()) + " hold steps 0 to 8"), std::string::npos)
        << outcome.err;
    const auto rows = CsvRows(ReadBytes(dir / "d.csv"));
    // The header and steps 0, 5 and 8. Step 8 is no multiple of 5: it has a row because it is the
    // last step completed before the fault.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3][0], "8");
}

TEST(RunDiagnostics, CoincidentTaonsUnderSpeEndInAFaultAndFarOnesInTime)
{
    TempDir dir;
    // The SPE potential is a quadrature out from r = 1: at r = 0 it has the law's fault, and at 1e8
    // it is no longer to reach than at 2.
    WriteBytes(dir / "met.tao", TaonFileBytes({.dt = 0.125L}, {{.slot = 1, .x = 1}, {.slot = 2, .x = 1}}));
    WriteBytes(dir / "far.tao", TaonFileBytes({.dt = 0.125L}, {{.slot = 1}, {.slot = 2, .x = 1e8L}}));
    const std::string met = (dir / "met.tao").string(), far = (dir / "far.tao").string();
    // Each file goes through both commands, as both need the potential. The coincident pair must
    // end with the fault's status 3, the far pair with 0.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"run", met, "--steps", "5", "--law", "SPE", "--output", (dir / "o.tao").string(), "--diagnostics",
          (dir / "d.csv").string()},
         3},
        {{"accuracy", met, "--steps", "5", "--law", "SPE"}, 3},
        {{"run", far, "--steps", "5", "--law", "SPE", "--output", (dir / "o.tao").string(), "--diagnostics",
          (dir / "d.csv").string()},
         0},
        {{"accuracy", far, "--steps", "5", "--law", "SPE"}, 0},
    };
    // Through the built program: a hang is killed after a minute, and fails.
    const auto never = [](pid_t) { return false; };
    // The condition never holds, so no case is interrupted on purpose. SIGKILL cannot be caught,
    // so it ends even a program that is stuck in a long computation.
    for (const auto& c : cases)
        EXPECT_EQ(InterruptedProgram(c.args, never, SIGKILL, dir / "err"), c.status)
            << c.args[0] << " " << c.args[1] << "\n" << ReadBytes(dir / "err");
}

// The file is named in.tao whatever the dt, so a directory serves one such input at a time.
std::string AccuracyInput(const TempDir& dir, Extended dt)
{
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = dt}, OrbitingPair()));
    return (dir / "in.tao").string();
}

TEST(Accuracy, AConvergingRunIsTheLawsWithOrderOne)
{
    TempDir dir;
    // The three runs cover the same time: 1000 steps of 0.002, 2000 of 0.001 and 4000 of 0.0005
    // each come to 2.
    const Outcome outcome = Call({"accuracy", AccuracyInput(dir, 0.002L), "--steps", "1000"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::istringstream lines(outcome.out);
    std::vector<std::string> line;
    for (std::string text; std::getline(lines, text);)
        line.push_back(text);
    // A heading, one line for each of the three runs, the order and the verdict. The indices below
    // depend on this layout.
    ASSERT_EQ(line.size(), 6u) << outcome.out;
    // rfind with position 0 matches only at the start of the line, so this asks whether the line
    // begins with the text, column spacing included.
    EXPECT_EQ(line[1].rfind("dt     0.002        1000       ", 0), 0u) << line[1];
    EXPECT_EQ(line[2].rfind("dt/2   0.001        2000       ", 0), 0u) << line[2];
    EXPECT_EQ(line[3].rfind("dt/4   0.0005       4000       -                ", 0), 0u) << line[3];
    const std::string order = "Observed order of convergence: ";
    ASSERT_EQ(line[4].rfind(order, 0), 0u) << line[4];
    // Order 1 means that halving dt halves the error. std::stod stops at the first character that
    // is no part of the number, so text after the figure would do no harm.
    EXPECT_NEAR(std::stod(line[4].substr(order.size())), 1, 0.1);
    EXPECT_EQ(line[5].rfind("positions agree to ", 0), 0u) << line[5];
    EXPECT_NE(line[5].find(" at dt/2: the trajectory is the laws'"), std::string::npos) << line[5];
}

TEST(Accuracy, ARunWhoseStepIsTooCoarseEndsElsewhere)
{
    TempDir dir;
    // A hundred steps a turn on a tight orbit, for many turns: the phases part.
    const Outcome outcome = Call({"accuracy", AccuracyInput(dir, 0.04L), "--steps", "3000"});
    // A run that does not converge is still a finished judgement: the exit code is 0, and only the
    // text tells it from a good one.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("the run at dt/2 ends elsewhere: use a smaller dt\n"), std::string::npos) << outcome.out;
}

TEST(Accuracy, WithNoEnergyAtTheStartTheErrorIsTheAbsoluteOne)
{
    TempDir dir;
    // A = 1 and A = -1 at the distance where the SPE potential is 0, at equal speeds: E0 is exactly 0
    // while E moves by the step's error.
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.002L}, {{.slot = 1, .u = 0.5L}, {.slot = 2, .a = -1, .x = 1, .u = 0.5L}}));
    const Outcome outcome = Call({"accuracy", (dir / "in.tao").string(), "--steps", "500", "--law", "SPE"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::istringstream lines(outcome.out);
    std::vector<std::string> line;
    for (std::string text; std::getline(lines, text);)
        line.push_back(text);
    ASSERT_GE(line.size(), 4u) << outcome.out;
    const std::string absolute = " (absolute: E0 = 0)";
    for (int n = 1; n <= 3; ++n) {
        // Without this, a line shorter than the suffix would make the unsigned subtraction below
        // wrap round, and substr would throw.
        ASSERT_GT(line[n].size(), absolute.size());
        EXPECT_EQ(line[n].substr(line[n].size() - absolute.size()), absolute) << line[n];
        const std::string figure = line[n].substr(0, line[n].size() - absolute.size());
        // With the suffix cut off, the figure is what follows the last space: a line ending in "
        // 2e-05 (absolute: E0 = 0)" gives 2e-05.
        const Extended error = std::stold(figure.substr(figure.rfind(' ') + 1));
        // Above 0 shows that the energy did move and was measured; a plain 0 would pass the other
        // two conditions.
        EXPECT_TRUE(std::isfinite(error) && error > 0 && error < 1e-3L) << line[n];
    }
}

TEST(Accuracy, AnAnnihilationIsNamedInPlaceOfTheEnergyError)
{
    TempDir dir;
    // Two like taons that meet head-on annihilate in every run, at a step that doubles with it.
    WriteBytes(dir / "meet.tao", TaonFileBytes({.annDistance = 0.01L, .dt = 0.001L, .annOn = 1},
                                               {{.slot = 1, .x = -0.5L, .v = 10}, {.slot = 2, .x = 0.5L, .v = -10},
                                                {.slot = 3, .y = 30}}));
    // The gap of 1 closes at about 20, so the pair meets after some 0.05, near step 50 at dt, and
    // 100 steps are enough. The check leaves the step number out.
    const Outcome meet = Call({"accuracy", (dir / "meet.tao").string(), "--steps", "100"});
    ASSERT_EQ(meet.exitCode, 0) << meet.err;
    EXPECT_NE(meet.out.find("not conserved: annihilation at step "), std::string::npos) << meet.out;

    // A lone taon at rest has no energy to measure an error against.
    WriteBytes(dir / "rest.tao", TaonFileBytes({.dt = 0.001L}, {{.slot = 5}}));
    const Outcome rest = Call({"accuracy", (dir / "rest.tao").string(), "--steps", "10"});
    ASSERT_EQ(rest.exitCode, 0) << rest.err;
    // The space before the 0 and the line end after the bracket pin the whole figure: nothing
    // moves, so the error is exactly 0.
    EXPECT_NE(rest.out.find(" 0 (absolute: E0 = 0)\n"), std::string::npos) << rest.out;
    EXPECT_NE(rest.out.find("positions agree to 0 at dt/2: the trajectory is the laws'"), std::string::npos) << rest.out;
}

TEST(Accuracy, AFaultIsReportedWithItsStep)
{
    TempDir dir;
    // The two massless taons coincide after step 8; step 9 divides by their distance.
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.125L}, {{.slot = 2, .a = 0}, {.slot = 4, .a = 0, .x = 1, .v = -1}}));
    const Outcome outcome = Call({"accuracy", (dir / "in.tao").string(), "--steps", "20"});
    EXPECT_EQ(outcome.exitCode, 3);
    // Step 9 is the one that could not be completed, where the diagnostics of the same start end
    // with step 8. The report is looked for in the standard output, although the exit code is 3.
    EXPECT_NE(outcome.out.find("stopped at step 9: Floating point division by zero\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("the run at dt stopped at step 9"), std::string::npos) << outcome.out;
}

TEST(Accuracy, BadArgumentsAreUsageErrorsAndAMissingFileExit1)
{
    TempDir dir;
    // A good input file, so that what is refused below is the arguments and not the file.
    const std::string in = AccuracyInput(dir, 0.002L);
    // Four times 600000000 steps, as dt/4 would need, is 2400000000, more than a signed 32-bit
    // integer holds; the 500000000 of the interruption test comes to 2000000000, which fits. The
    // last case names the input file as the diagnostics file.
    const std::vector<std::vector<std::string>> wrong{
        {"accuracy", in},
        {"accuracy", in, "--steps", "0"},
        {"accuracy", in, "--steps", "600000000"},
        {"accuracy", in, "--steps", "5", "--law", "X"},
        {"accuracy", in, "--steps", "5", "--dt", "fast"},
        {"accuracy", "--steps", "5"},
        {"run", in, "--steps", "5", "--output", (dir / "o.tao").string(), "--diagnostics", in},
    };
    for (const auto& args : wrong) {
        const Outcome outcome = Call(args);
        EXPECT_EQ(outcome.exitCode, 2) << args.back() << "\n" << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // The arguments are in order here and only the file is absent, hence 1 and not 2.
    const Outcome missing = Call({"accuracy", (dir / "none.tao").string(), "--steps", "5"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.tao"), std::string::npos);
}

TEST(Accuracy, CtrlCStopsItCleanly)
{
    TempDir dir;
    const std::string in = AccuracyInput(dir, 0.002L);
    // Opened before the fork so that the child inherits it. O_CLOEXEC closes this descriptor at
    // the exec, but the copy dup2 makes as standard error does not carry the flag and stays open
    // in the program.
    const int err = ::open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A real process is needed, as the signal and the exit status are what is tested. If the exec
    // fails, the child leaves with 127, which the check for 130 below turns into a failure.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err, STDERR_FILENO);
        ::execl(TALTOMERIX3_BINARY, TALTOMERIX3_BINARY, "accuracy", in.c_str(), "--steps", "500000000",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err);
    // Once the program catches Ctrl+C, it is at work.
    const auto catchesInterrupts = [child] {
        // SigCgt is a hexadecimal mask of the caught signals, with signal n at bit n - 1. SIGINT
        // is 2, so a mask of 4002 shifted right by 1 is 2001, whose lowest bit is set: caught.
        std::istringstream lines(ReadBytes("/proc/" + std::to_string(child) + "/status"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1) & 1) != 0;
        // No such line could be read, so the caller keeps polling until its deadline.
        return false;
    };
    // Bounds the wait for the handler only. When it runs out the signal is sent all the same, and
    // the checks on the status decide.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!catchesInterrupts() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Gives the program a moment to get from installing its handler into the first run, which the
    // message below names.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    // False if the signal itself had ended the program: it must catch the interrupt and exit by
    // its own doing.
    ASSERT_TRUE(WIFEXITED(status));
    // 128 plus the signal's number 2, the shell's convention for a program ended by Ctrl+C.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    // The first run has 500000000 steps to do, far from done at this point, so the message names
    // dt and no verdict is given.
    EXPECT_EQ(ReadBytes(dir / "err"), "Interrupted in the run at dt; nothing was judged.\n");
}

} // namespace

} // namespace taon

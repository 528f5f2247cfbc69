/*
 * Prepares files, starts the window and steps a run for the window tests. Files go into the test's
 * temporary folder and must be written before StartWindow; RunSteps and the header's accessors
 * dereference the window, so they need it started.
 */
#include "window_fixture.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>

#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "ui/run_controller.h"

namespace taon {

void WindowTest::RememberFile(const std::string& name)
{
    QDir().mkpath(ConfigFolder());
    WriteStartFile(StartFile().toStdString(), name);
}

std::string WindowTest::SaveTaonFile(const QString& name, const TaonState& state)
{
    const std::string path = PathOf(name);
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    WriteTaonFile(path, record);
    return path;
}

MainWindow& WindowTest::StartWindow()
{
    window = std::make_unique<MainWindow>(dialogs, ConfigFolder());
    return *window;
}

void WindowTest::RunSteps(int steps, int batchSize)
{
    RunController& run = window->Run();
    // With an hour as time budget, the step limit is what ends a batch.
    run.SetBatchStepLimit(batchSize);
    run.SetBatchBudget(std::chrono::hours(1));
    ASSERT_TRUE(Session().Idle);
    Panel().go->click();
    run.Stop(); // the test runs the batches itself
    // Counts whole batches: 10 steps in batches of 4 run three batches, up to 12 steps. batchSize
    // must be positive or the loop never ends.
    for (int done = 0; done < steps; done += batchSize)
        run.RunBatch();
    Panel().go->click();
    ASSERT_TRUE(Session().Idle);
}

TaonState EmptyEnsemble()
{
    TaonState state;
    state.Count = MaxTaons;
    state.Dt = 0.001L;
    state.AnnDistance = 0.01L;
    return state;
}

void PlaceTaon(TaonState& state, int slot, Extended a, Extended x, Extended y, Extended z)
{
    state.Present[slot] = 1;
    state.A[slot] = a;
    state.B[slot] = 1.5L;
    state.X[slot] = x;
    state.Y[slot] = y;
    state.Z[slot] = z;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        // Tested only after the condition has failed, so even a wait of 0 ms checks the condition
        // once.
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace taon

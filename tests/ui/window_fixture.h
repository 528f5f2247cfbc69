#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/taon_state.h"
#include "ui/main_window.h"
#include "fake_dialogs.h"

namespace taon {

// A window started in a configuration folder of its own.
class WindowTest : public testing::Test {
public:
    QString ConfigFolder() const { return folder.path() + QStringLiteral("/config"); }
    QString StartFile() const { return ConfigFolder() + QStringLiteral("/Start.048"); }
    std::string PathOf(const QString& name) const { return (folder.path() + "/" + name).toStdString(); }

    // The start file remembers the name (written before the window starts).
    void RememberFile(const std::string& name);
    // Saves the ensemble as a taon file in the test's folder; returns its path.
    std::string SaveTaonFile(const QString& name, const TaonState& state);

    MainWindow& StartWindow();
    MainWindow& Window() { return *window; }
    TaonState& Taons() { return window->Document().State().taons; }
    PicturePoints& Points() { return window->Document().State().points; }
    SessionState& Session() { return window->Document().State().session; }
    const MainWindowWidgets& Ui() { return window->Widgets(); }
    const BottomPanelWidgets& Panel() { return window->Widgets().bottomPanel->Widgets(); }

    // Runs n steps as batches of the given size, as the run's timer would.
    void RunSteps(int steps, int batchSize);

    QTemporaryDir folder;
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// Handles events until the condition holds or the time is up; whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000);

// A state with Count set, as files are written from.
TaonState EmptyEnsemble();
void PlaceTaon(TaonState& state, int slot, Extended a, Extended x, Extended y, Extended z);

} // namespace taon

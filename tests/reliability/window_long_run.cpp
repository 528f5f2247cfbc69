// A long run in the main window, offscreen: the easy square runs while view commands, listing
// double clicks and the numbers switch are fired between steps, one every few milliseconds. Prints
// the steps done and the memory in use after a warm-up and at the end; fails on a crash, an error
// report, or a run that stopped. Usage: window_long_run [SECONDS] (10 unless given).
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "documents/taon_file.h"
#include "document_commands_fixture.h"
#include "ui/listing_table.h"
#include "taon_fixtures.h"
#include "ui/main_window.h"

namespace taon {

namespace {

struct Memory {
    long residentKb = 0;
    std::size_t heapInUse = 0;
};

Memory MeasureMemory()
{
    Memory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            memory.residentKb = std::stol(line.substr(6));
    memory.heapInUse = mallinfo2().uordblks;
    return memory;
}

// Everything a user may do to the picture and the listing while a run goes on.
std::vector<std::function<void()>> Commands(MainWindow& window)
{
    const MainWindowWidgets& ui = window.Widgets();
    const BottomPanelWidgets& panel = ui.bottomPanel->Widgets();
    std::vector<std::function<void()>> commands;
    for (const TurnButton turn : {TurnButton::TetaMinus, TurnButton::PsiMinus, TurnButton::PhiPlus,
                                  TurnButton::TetaPlus, TurnButton::PsiPlus, TurnButton::PhiMinus})
        commands.push_back([button = panel.turns[std::size_t(turn)]] { button->click(); });
    for (QToolButton* button : {panel.zoomIn, panel.zoomOut, panel.stopSpin})
        commands.push_back([button] { button->click(); });
    for (QAction* action : {ui.left, ui.right, ui.up, ui.down, ui.moveToCenter, ui.showNumbers})
        commands.push_back([action] { action->trigger(); });
    commands.push_back([&panel] { QTest::mouseDClick(panel.listing->viewport(), Qt::LeftButton); });
    return commands;
}

} // namespace

} // namespace taon

int main(int argc, char** argv)
{
    using namespace taon;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);

    const std::string square = (config.path() + QStringLiteral("/square.tao")).toStdString();
    PutFileBytes(square, fixtures::EasySquareFileBytes());
    PutFileBytes((config.path() + QStringLiteral("/Start.048")).toStdString(), square);
    FakeDialogs dialogs;
    MainWindow window(dialogs, config.path());
    window.show();
    window.StartOrStopRun();

    const auto commands = Commands(window);
    std::size_t fired = 0;
    QElapsedTimer clock;
    clock.start();
    Memory warm;
    std::int32_t warmSteps = 0;
    const qint64 warmUpMs = std::min<qint64>(1000, seconds * 1000 / 4);
    while (clock.elapsed() < seconds * 1000LL && dialogs.errors.empty()) {
        QApplication::processEvents();
        if (clock.elapsed() / 5 > static_cast<qint64>(fired))
            commands[fired++ % commands.size()]();
        if (warmSteps == 0 && clock.elapsed() >= warmUpMs) {
            warm = MeasureMemory();
            warmSteps = window.Document().State().session.TimeCount;
        }
    }
    const Memory end = MeasureMemory();
    const std::int32_t steps = window.Document().State().session.TimeCount;
    const bool running = window.Run().Running();
    window.StartOrStopRun();

    std::printf("%d steps in %d s with %zu commands fired between them\n", steps, seconds, fired);
    std::printf("after %d steps: resident %ld kB, heap in use %zu bytes\n", warmSteps, warm.residentKb, warm.heapInUse);
    std::printf("after %d steps: resident %ld kB, heap in use %zu bytes\n", steps, end.residentKb, end.heapInUse);
    for (const QString& error : dialogs.errors)
        std::printf("error report: %s\n", qPrintable(error));
    const bool clean = dialogs.errors.empty() && running && steps > warmSteps && warmSteps > 0;
    std::printf("%s\n", clean ? "clean" : "FAILED");
    return clean ? 0 : 1;
}

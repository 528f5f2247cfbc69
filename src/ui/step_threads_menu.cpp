/*
 * Builds a submenu of thread counts whose entries call SetStepThreads when picked, with one entry
 * checked at a time.
 */
#include "ui/step_threads_menu.h"

#include <QActionGroup>
#include <QMenu>

#include "dynamics/step_threads.h"

namespace taon {

StepThreadsMenu::StepThreadsMenu(QMenu* explore, QObject* parent)
    : QObject(parent), menu_(nullptr), choices_(new QActionGroup(this))
{
    explore->addSeparator();
    menu_ = explore->addMenu(QStringLiteral("Threads"));
    const int cores = UsableCores();
    const auto addChoice = [this](const QString& caption, int threads) {
        QAction* action = menu_->addAction(caption);
        action->setCheckable(true);
        choices_->addAction(action);
        connect(action, &QAction::triggered, this, [threads] { SetStepThreads(threads); });
        return action;
    };
    addChoice(QStringLiteral("Every Core (%1)").arg(cores), cores)->setChecked(true);
    // With 12 usable cores this adds 1, 2, 4 and 8; the strict comparison leaves 12 to Every Core.
    for (int threads = 1; threads < cores; threads *= 2)
        addChoice(threads == 1 ? QStringLiteral("1 Thread") : QStringLiteral("%1 Threads").arg(threads), threads);
    // setChecked does not emit triggered, so the count is set here directly.
    SetStepThreads(cores);
}

} // namespace taon

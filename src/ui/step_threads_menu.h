#pragma once

#include <QObject>

class QActionGroup;
class QMenu;

namespace taon {

// Explore > "Threads": how many threads each step of the window's runs may use. "Every Core" (the
// cores the program may run on) unless another is chosen; "1 Thread" leaves the other cores to
// runs beside the window. The choice holds for this session and changes no result.
class StepThreadsMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu at the end of explore and sets the steps to every core.
    StepThreadsMenu(QMenu* explore, QObject* parent);

    QMenu* Menu() const { return menu_; }

private:
    QMenu* menu_;
    QActionGroup* choices_;
};

} // namespace taon

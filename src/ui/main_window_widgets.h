#pragma once

class QAction;
class QCheckBox;
class QMenu;
class QTimer;

namespace taon {

class BottomPanel;
class PictureWidget;
class ProbePanel;

// The main window's parts and menu commands, for the window's commands and for tests.
struct MainWindowWidgets {
    PictureWidget* picture = nullptr;
    QCheckBox* blockade = nullptr;
    ProbePanel* probe = nullptr;

    BottomPanel* bottomPanel = nullptr; // its controls: bottomPanel->Widgets()
    QTimer* spinTimer = nullptr;

    QMenu* file = nullptr;
    QMenu* images = nullptr; // "Show Images"
    QAction *newFile = nullptr, *open = nullptr, *save = nullptr, *saveAs = nullptr, *exit = nullptr;
    QAction *taons = nullptr, *spiral = nullptr, *showSpin = nullptr, *showNumbers = nullptr,
            *moveToCenter = nullptr;
    QAction *left = nullptr, *right = nullptr, *up = nullptr, *down = nullptr; // the hidden "Manager" menu
    QMenu* explore = nullptr; // the tools beyond the classic commands, before Help
    QAction *englishHelp = nullptr, *russianHelp = nullptr, *polandHelp = nullptr, *about = nullptr;
};

} // namespace taon

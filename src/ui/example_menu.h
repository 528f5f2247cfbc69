#pragma once

#include <QObject>

#include <filesystem>

class QMenu;

namespace taon {

class MainWindow;

// Explore > Examples: the example configurations shipped with the program, each under the first
// line of its commentary, with the whole commentary as the item's tool tip. Choosing one opens it
// as Open does, sets the law, Cool, Blockade (and trail length) its commentary names, and turns to
// the commentary page, which says what to look at.
class ExampleMenu : public QObject {
    Q_OBJECT
public:
    ExampleMenu(MainWindow& window, QMenu* explore, std::filesystem::path folder);

    QMenu* Menu() const { return menu_; }
    void SetFolder(std::filesystem::path folder);
    // Lists the folder's examples anew; runs each time the menu opens.
    void Refresh();
    void OpenExample(const std::filesystem::path& file);

private:
    MainWindow& window_;
    QMenu* menu_;
    std::filesystem::path folder_;
};

} // namespace taon

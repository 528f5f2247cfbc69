#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>

class QMenu;

namespace taon {

class DocumentCommands;
class TaonDocument;
class TrailStore;

// Explore > Examples: the example configurations shipped with the program, each under the first
// line of its commentary, with the whole commentary as the item's tool tip. Choosing one opens it
// as Open does, sets the law, Cool, Blockade (and trail length) its commentary names, and turns to
// the commentary page, which says what to look at (commentaryWanted).
class ExampleMenu : public QObject {
    Q_OBJECT
public:
    // openFile opens a chosen example as Open does; the document commands learn the folder, whose
    // files they never write.
    ExampleMenu(TaonDocument& document, DocumentCommands& documents, TrailStore& trails, QMenu* explore,
                std::filesystem::path folder, std::function<void(const std::string&)> openFile, QObject* parent);

    QMenu* Menu() const { return menu_; }
    void SetFolder(std::filesystem::path folder);
    // Lists the folder's examples anew; runs each time the menu opens.
    void Refresh();
    void OpenExample(const std::filesystem::path& file);

signals:
    // An example opened: its commentary says what to look at.
    void commentaryWanted();

private:
    TaonDocument& document_;
    DocumentCommands& documents_;
    TrailStore& trails_;
    std::function<void(const std::string&)> openFile_;
    QMenu* menu_;
    std::filesystem::path folder_;
};

} // namespace taon

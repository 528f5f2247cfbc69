/*
 * Fills a submenu with one item per example file and rebuilds it whenever it is about to open. A
 * chosen item goes through OpenExample, which opens the file with the callback given at
 * construction, then asks for the commentary and applies the example's step options and trail
 * length.
 */
#include "ui/example_menu.h"

#include <QMenu>

#include "documents/example_files.h"
#include "examples/example.h"
#include "explore/trail_store.h"
#include "ui/document_commands.h"
#include "ui/file_text.h"
#include "ui/taon_document.h"

namespace taon {

namespace {

// Rich text, so that the tool tip wraps its long lines.
QString WrappedToolTip(const QString& text)
{
    // Escaping comes first; after the replacement it would turn the inserted break tags into
    // visible text.
    return QStringLiteral("<p>") + text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

} // namespace

ExampleMenu::ExampleMenu(TaonDocument& document, DocumentCommands& documents, TrailStore& trails, QMenu* explore,
                         std::filesystem::path folder, std::function<void(const std::string&)> openFile,
                         QObject* parent)
    : QObject(parent), document_(document), documents_(documents), trails_(trails), openFile_(std::move(openFile)),
      menu_(explore->addMenu(QStringLiteral("Examples"))), folder_(std::move(folder))
{
    documents_.SetExamplesFolder(folder_);
    menu_->setToolTipsVisible(true);
    connect(menu_, &QMenu::aboutToShow, this, &ExampleMenu::Refresh);
    Refresh();
}

void ExampleMenu::SetFolder(std::filesystem::path folder)
{
    folder_ = std::move(folder);
    documents_.SetExamplesFolder(folder_);
}

void ExampleMenu::Refresh()
{
    // Clearing deletes the items the menu owns and their connections, so reopening does not list
    // an example twice.
    menu_->clear();
    const std::vector<ExampleFile> examples = folder_.empty() ? std::vector<ExampleFile>() : ListExampleFiles(folder_);
    if (examples.empty()) {
        menu_->addAction(QStringLiteral("No examples found"))->setEnabled(false);
        return;
    }
    for (const ExampleFile& example : examples) {
        QAction* action = menu_->addAction(TextFromFile(example.title));
        if (!example.commentary.empty())
            action->setToolTip(WrappedToolTip(TextFromFile(example.commentary)));
        // The path is captured by value because the list it comes from is gone when the item is
        // chosen.
        connect(action, &QAction::triggered, this, [this, file = example.taonFile] { OpenExample(file); });
    }
}

void ExampleMenu::OpenExample(const std::filesystem::path& file)
{
    const std::string name = file.string();
    openFile_(name);
    // The callback returns nothing, so the document's file name shows the outcome: with another
    // name there, the options and trail length stay untouched.
    if (document_.State().session.FileName != name)
        return;
    emit commentaryWanted();
    // The choices its commentary names, as its first lines say.
    if (const Example* example = FindExample(file.stem().string())) {
        document_.SetStepOptions(example->options);
        if (example->trailLength > 0)
            trails_.SetLength(example->trailLength);
    }
}

} // namespace taon

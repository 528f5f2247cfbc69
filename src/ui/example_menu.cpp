#include "ui/example_menu.h"

#include <QMenu>
#include <QTabWidget>

#include "documents/example_files.h"
#include "examples/example.h"
#include "ui/explore_tools.h"
#include "ui/bottom_panel.h"
#include "ui/file_text.h"
#include "ui/main_window.h"

namespace taon {

namespace {

constexpr int CommentaryPage = 1;

// Rich text, so that the tool tip wraps its long lines.
QString WrappedToolTip(const QString& text)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

} // namespace

ExampleMenu::ExampleMenu(MainWindow& window, QMenu* explore, std::filesystem::path folder)
    : QObject(&window), window_(window), menu_(explore->addMenu(QStringLiteral("Examples"))), folder_(std::move(folder))
{
    window_.Documents().SetExamplesFolder(folder_);
    menu_->setToolTipsVisible(true);
    connect(menu_, &QMenu::aboutToShow, this, &ExampleMenu::Refresh);
    Refresh();
}

void ExampleMenu::SetFolder(std::filesystem::path folder)
{
    folder_ = std::move(folder);
    window_.Documents().SetExamplesFolder(folder_);
}

void ExampleMenu::Refresh()
{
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
        connect(action, &QAction::triggered, this, [this, file = example.taonFile] { OpenExample(file); });
    }
}

void ExampleMenu::OpenExample(const std::filesystem::path& file)
{
    const std::string name = file.string();
    window_.OpenFile(name);
    if (window_.State().session.FileName != name)
        return;
    window_.Widgets().bottomPanel->Widgets().pages->setCurrentIndex(CommentaryPage);
    // The choices its commentary names, as its first lines say.
    if (const Example* example = FindExample(file.stem().string())) {
        window_.Document().SetStepOptions(example->options);
        if (example->trailLength > 0)
            window_.Explore().Trails().SetLength(example->trailLength);
    }
}

} // namespace taon

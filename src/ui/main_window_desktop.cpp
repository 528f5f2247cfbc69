#include "ui/main_window.h"

#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "documents/example_files.h"
#include "picture/view_commands.h"
#include "ui/bottom_panel.h"
#include "ui/control_tips.h"
#include "ui/example_menu.h"
#include "ui/explore_tools.h"
#include "ui/file_text.h"
#include "ui/picture_widget.h"
#include "ui/recent_files.h"
#include "ui/step_threads_menu.h"
#include "ui/taon_file_drop.h"
#include "ui/user_guide.h"
#include "ui/wheel_zoom.h"

namespace taon {

// What makes the window a good desktop citizen beyond its classic commands: tool tips, wheel zoom,
// dropped files, recent files, the examples, the user guide and the threads of a step. Added once the Explore menu holds
// its first tools, so that these come after them.
void MainWindow::AddDesktopTools()
{
    ExplainControls(Panel());
    new WheelZoom(*ui_.picture, [this](double factor, QPoint at) {
        Guarded([&] { ZoomAboutPixel(state_.view, factor, at.x(), at.y(), state_.session.SpiralMode, *ui_.picture); });
    });
    const auto openFile = [this](const std::string& name) { OpenFile(name); };
    new TaonFileDrop(*this, openFile);
    recent_ = new RecentFiles(document_, ui_.file, configFolder_, openFile, this);
    ui_.explore->addSeparator();
    examples_ = new ExampleMenu(document_, *documents_, explore_->Trails(), ui_.explore, ExamplesFolder(ProgramFolder()),
                                openFile, this);
    connect(examples_, &ExampleMenu::commentaryWanted, this,
            [this] { Panel().pages->setCurrentIndex(CommentaryPage); });
    guide_ = new UserGuide(ui_.explore, this);
    threads_ = new StepThreadsMenu(ui_.explore, this);
}

void MainWindow::OpenFile(const std::string& name)
{
    RunCommand([this, &name] { documents_->OpenFile(name); },
               [this] { return QStringLiteral("Open %1").arg(QFileInfo(TextFromFile(state_.session.FileName)).fileName()); });
}

} // namespace taon

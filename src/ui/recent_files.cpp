#include "ui/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ui/file_text.h"
#include "ui/main_window.h"

namespace taon {

namespace {

const QString FilesKey = QStringLiteral("files");

} // namespace

RecentFiles::RecentFiles(MainWindow& window, QMenu* fileMenu, const QString& configFolder)
    : QObject(&window),
      window_(window),
      settings_(QDir(configFolder).filePath(QStringLiteral("recent-files.ini")), QSettings::IniFormat)
{
    fileMenu->addSeparator();
    menu_ = fileMenu->addMenu(QStringLiteral("Open Recent"));
    connect(menu_, &QMenu::aboutToShow, this, &RecentFiles::Refresh);

    connect(&window.Document(), &TaonDocument::Changed, this, [this](DocumentChanges what) {
        if (what & DocumentChange::RememberedFile)
            NoteRememberedFile();
    });
    Refresh();
    NoteRememberedFile();
}

QStringList RecentFiles::Files() const { return settings_.value(FilesKey).toStringList(); }

void RecentFiles::NoteRememberedFile()
{
    const std::string& remembered = window_.State().session.StartName;
    if (remembered.empty())
        return;
    const QString file = TextFromFile(remembered);
    QStringList files = Files();
    if (!files.isEmpty() && files.front() == file)
        return;
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > Kept)
        files.removeLast();
    settings_.setValue(FilesKey, files);
    settings_.sync();
    Refresh();
}

void RecentFiles::Refresh()
{
    menu_->clear();
    const QStringList files = Files();
    menu_->setEnabled(!files.isEmpty());
    for (int k = 0; k < files.size(); ++k) {
        const QString& file = files[k];
        // "&1" to "&8": the digit chooses the entry from the keyboard.
        QAction* action = menu_->addAction(QStringLiteral("&%1  %2").arg(k + 1).arg(QDir::toNativeSeparators(file).replace(u'&', QStringLiteral("&&"))));
        action->setEnabled(QFileInfo(file).isFile());
        connect(action, &QAction::triggered, this, [this, file] { window_.OpenFile(FileNameBytes(file)); });
    }
}

} // namespace taon

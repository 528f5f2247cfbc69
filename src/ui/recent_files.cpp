#include "ui/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QSettings>

#include "ui/file_text.h"
#include "ui/taon_document.h"

namespace taon {

namespace {

const QString FilesKey = QStringLiteral("files");

// How long a window waits for another to finish its change of the list; a lock left by a process
// that died is taken over at once.
constexpr int LockWaitMilliseconds = 3000;

} // namespace

RecentFiles::RecentFiles(TaonDocument& document, QMenu* fileMenu, const QString& configFolder,
                         std::function<void(const std::string&)> openFile, QObject* parent)
    : QObject(parent),
      document_(document),
      openFile_(std::move(openFile)),
      settingsFile_(QDir(configFolder).filePath(QStringLiteral("recent-files.ini")))
{
    fileMenu->addSeparator();
    menu_ = fileMenu->addMenu(QStringLiteral("Open Recent"));
    connect(menu_, &QMenu::aboutToShow, this, &RecentFiles::Refresh);

    connect(&document_, &TaonDocument::Changed, this, [this](DocumentChanges what) {
        if (what & DocumentChange::RememberedFile)
            NoteRememberedFile();
    });
    Refresh();
    NoteRememberedFile();
}

QStringList RecentFiles::Files() const
{
    // Read afresh each time: another window may have changed the file since.
    return QSettings(settingsFile_, QSettings::IniFormat).value(FilesKey).toStringList();
}

void RecentFiles::NoteRememberedFile()
{
    const std::string& remembered = document_.State().session.StartName;
    if (remembered.empty())
        return;
    const QString file = TextFromFile(remembered);
    QDir().mkpath(QFileInfo(settingsFile_).absolutePath());
    // Not the settings file's own ".lock", which QSettings takes while it writes.
    QLockFile lock(QFileInfo(settingsFile_).absolutePath() + QStringLiteral("/recent-files.lock"));
    // Without the lock the entry is left out rather than another window's entries lost.
    if (!lock.tryLock(LockWaitMilliseconds))
        return;
    {
        QSettings settings(settingsFile_, QSettings::IniFormat);
        QStringList files = settings.value(FilesKey).toStringList();
        if (!files.isEmpty() && files.front() == file)
            return;
        files.removeAll(file);
        files.prepend(file);
        while (files.size() > Kept)
            files.removeLast();
        settings.setValue(FilesKey, files);
        settings.sync();
    }
    lock.unlock();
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
        connect(action, &QAction::triggered, this, [this, file] { openFile_(FileNameBytes(file)); });
    }
}

} // namespace taon

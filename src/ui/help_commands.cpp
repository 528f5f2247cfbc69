/*
 * Looks for a help file in two folders and hands its local URL to the given opener; either failure
 * is told in a dialog.
 */
#include "ui/help_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/user_dialogs.h"

namespace taon {

QString FindHelpFile(const QString& name)
{
    // The order matters: a copy in the current folder hides one beside the program.
    for (const QString& folder : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo file(QDir(folder), name);
        // A folder of that name does not count.
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

void OpenHelpFile(const QString& name, UserDialogs& dialogs, QWidget* parent, const UrlOpener& open)
{
    const QString path = FindHelpFile(name);
    if (path.isEmpty()) {
        dialogs.Inform(parent, QStringLiteral("The help file \"%1\" was not found.").arg(name));
        return;
    }
    if (!open(QUrl::fromLocalFile(path)))
        dialogs.Inform(parent, QStringLiteral("No viewer could open the help file \"%1\".").arg(path));
}

} // namespace taon

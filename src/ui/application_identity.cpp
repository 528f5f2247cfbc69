/*
 * Gives the running QApplication its name, desktop entry and window icon.
 */
#include "ui/application_identity.h"

#include <QApplication>
#include <QIcon>

#include "ui/built_in_resources.h"

namespace taon {

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Taltomerix 3"));
    QApplication::setDesktopFileName(QStringLiteral("taltomerix3"));
    // Must precede the icon, whose ":/" path is looked up in Qt's resource system.
    LoadBuiltInResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/taltomerix3.png")));
}

} // namespace taon

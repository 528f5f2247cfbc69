#include "ui/application_identity.h"

#include <QApplication>
#include <QIcon>

namespace taon {

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Taltomerix 3"));
    QApplication::setDesktopFileName(QStringLiteral("taltomerix3"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/taltomerix3.png")));
}

} // namespace taon

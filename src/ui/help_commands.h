#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace taon {

class UserDialogs;

inline const QString RussianHelpFile = QStringLiteral("Qorvubru.hlp");
inline const QString PolandHelpFile = QStringLiteral("Qorvubpl.hlp");

// The help file of that name in the current folder, else beside the program; empty when neither
// holds it.
QString FindHelpFile(const QString& name);

// Opens the help file with the desktop's viewer for its kind, or says that it was not found.
using UrlOpener = std::function<bool(const QUrl&)>;
void OpenHelpFile(const QString& name, UserDialogs& dialogs, QWidget* parent, const UrlOpener& open);

} // namespace taon

#pragma once

#include <QString>

class QWidget;

namespace taon {

class UserDialogs;

// The save dialog of every command that saves under a chosen name. A name of an existing file is
// taken only when the user agrees to replace that file; otherwise the dialog comes again. An
// empty string when the user cancels.
QString ChooseFileToSave(UserDialogs& dialogs, QWidget* parent);

// The question asked before the file of that name is replaced.
QString ReplaceQuestion(const QString& name);

} // namespace taon

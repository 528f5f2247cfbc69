/*
 * Asks for a file to save to and confirms before an existing one is replaced.
 */
#include "ui/save_file_choice.h"

#include <QFileInfo>

#include "ui/user_dialogs.h"

namespace taon {

QString ReplaceQuestion(const QString& name)
{
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName());
}

QString ChooseFileToSave(UserDialogs& dialogs, QWidget* parent)
{
    // Declining to replace asks for a name again; cancelling returns the empty name, which callers
    // must check.
    for (;;) {
        const QString chosen = dialogs.ChooseSaveFile(parent);
        if (chosen.isEmpty() || !QFileInfo::exists(chosen) ||
            dialogs.AskYesNo(parent, ReplaceQuestion(chosen)) == UserDialogs::Answer::Yes)
            return chosen;
    }
}

} // namespace taon

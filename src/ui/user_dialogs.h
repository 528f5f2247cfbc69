#pragma once

#include <QString>

class QWidget;

namespace taon {

// Every file dialog and message box of the program goes through this interface, so that tests
// can answer them without a person at the keyboard.
class UserDialogs {
public:
    enum class Answer { Yes, No };

    virtual ~UserDialogs() = default;

    // A taon file name chosen in an open or save dialog (default extension "tao", filter
    // "Taons files (*.tao)"), or an empty string when the user cancels. The save dialog does not
    // ask before replacing a file; see ChooseFileToSave.
    virtual QString ChooseOpenFile(QWidget* parent) = 0;
    virtual QString ChooseSaveFile(QWidget* parent) = 0;

    // The one general error report.
    virtual void ReportError(QWidget* parent, const QString& text) = 0;
    virtual void Inform(QWidget* parent, const QString& text) = 0;
    virtual Answer AskYesNo(QWidget* parent, const QString& text) = 0;
};

// The real dialogs and message boxes.
UserDialogs& DesktopDialogs();

} // namespace taon

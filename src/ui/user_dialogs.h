#pragma once

#include <QString>
#include <QStringList>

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

    // A file to export to, chosen in a save dialog with the given title and file filters (for
    // example "PNG pictures (*.png)"); the name gets the chosen filter's extension when it has none,
    // and the dialog asks before replacing a file. It starts at the suggested file (folder and
    // name). An empty name when the user cancels.
    struct ExportChoice {
        QString fileName;
        int filter = 0; // which of the filters the user chose
    };
    virtual ExportChoice ChooseExportFile(QWidget* parent, const QString& title, const QString& suggested,
                                          const QStringList& filters) = 0;

    // The one general error report.
    virtual void ReportError(QWidget* parent, const QString& text) = 0;
    virtual void Inform(QWidget* parent, const QString& text) = 0;
    virtual Answer AskYesNo(QWidget* parent, const QString& text) = 0;
};

// The real dialogs and message boxes.
UserDialogs& DesktopDialogs();

} // namespace taon

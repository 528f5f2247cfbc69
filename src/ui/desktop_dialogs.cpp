/*
 * Asks the user for file names and answers through Qt's modal dialogs, behind the UserDialogs
 * interface. The two taon file choosers share Choose, the export chooser keeps its default suffix
 * in step with the picked filter, and the message boxes all go through Show. A call returns only
 * when its dialog has closed; a cancelled file dialog gives a default result, which for taon files
 * is an empty name. One object without fields of its own serves all callers.
 */
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

#include "ui/user_dialogs.h"

namespace taon {

namespace {

const QString TaonFilter = QStringLiteral("Taons files (*.tao)");

// Adds the default extension when the typed name has none.
QString WithDefaultExtension(const QString& name)
{
    // An empty name stands for a cancelled dialog and has to stay empty. Otherwise "run" becomes
    // "run.tao", while "run.txt" keeps its own suffix.
    if (name.isEmpty() || QFileInfo(name).suffix().size() > 0)
        return name;
    return name + QStringLiteral(".tao");
}

class Desktop final : public UserDialogs {
public:
    // The open dialog accepts a name that does not exist (Open then reports it). The save dialog
    // asks nothing before replacing a file: the commands ask that themselves (ChooseFileToSave).
    QString ChooseOpenFile(QWidget* parent) override
    {
        return Choose(parent, QStringLiteral("Open"), QFileDialog::AcceptOpen);
    }

    QString ChooseSaveFile(QWidget* parent) override
    {
        return Choose(parent, QStringLiteral("Save As"), QFileDialog::AcceptSave);
    }

    static QString Choose(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(parent, title, QString(), TaonFilter);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("tao"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return WithDefaultExtension(dialog.selectedFiles().constFirst());
    }

    ExportChoice ChooseExportFile(QWidget* parent, const QString& title, const QString& suggested,
                                  const QStringList& filters) override
    {
        QFileDialog dialog(parent, title);
        dialog.selectFile(suggested);
        dialog.setNameFilters(filters);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The signal below reports later picks of a filter, so the first filter's suffix is set by
        // hand. An empty filter list gives an empty string here, and so no suffix.
        dialog.setDefaultSuffix(FilterExtension(filters.value(0)));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterExtension(filter)); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // indexOf gives -1 for a filter that is not in the list; max raises that to 0, so the
        // index never goes negative.
        return {dialog.selectedFiles().constFirst(), std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()))};
    }

    // "png" of "PNG pictures (*.png)".
    static QString FilterExtension(const QString& filter)
    {
        // For "JPEG (*.jpg *.jpeg)" the text after the first "*." is "jpg *.jpeg)"; the cut at the
        // bracket leaves "jpg *.jpeg" and the cut at the space "jpg", so the first pattern
        // decides. A filter without "*." gives an empty suffix.
        const auto at = filter.indexOf(QStringLiteral("*."));
        return at < 0 ? QString() : filter.mid(at + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0);
    }

    void ReportError(QWidget* parent, const QString& text) override
    {
        Show(parent, QMessageBox::Critical, QStringLiteral("Taltomerix 3"), text, QMessageBox::Ok);
    }

    void Inform(QWidget* parent, const QString& text) override
    {
        Show(parent, QMessageBox::Information, QStringLiteral("Taltomerix 3"), text, QMessageBox::Ok);
    }

    Answer AskYesNo(QWidget* parent, const QString& text) override
    {
        const int button = Show(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Anything but Yes counts as No, also when the box is closed with Escape.
        return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }

    // A message box showing its text exactly: a file name or typed text holding "<b>" is no markup.
    static int Show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        QMessageBox box(icon, title, text, buttons, parent);
        box.setTextFormat(Qt::PlainText);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return box.exec();
    }
};

} // namespace

UserDialogs& DesktopDialogs()
{
    // Built on the first call and kept until the program ends; callers get a reference and own
    // nothing.
    static Desktop dialogs;
    return dialogs;
}

} // namespace taon

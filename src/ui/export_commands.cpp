/*
 * Adds two export items to the File menu and carries them out. Each asks for a file name and,
 * unless it comes back empty, writes the PNG or CSV file, all inside Guard so that an error ends
 * in the error report.
 */
#include "ui/export_commands.h"

#include <QAction>
#include <QMenu>

#include "documents/taon_csv.h"
#include "picture/picture_file.h"
#include "ui/file_text.h"
#include "model/taon_state.h"
#include "ui/error_report.h"
#include "ui/picture_widget.h"
#include "ui/user_dialogs.h"

namespace taon {

ExportCommands::ExportCommands(const PictureWidget& picture, const TaonState& taons, ErrorReport& errors,
                               UserDialogs& dialogs, QMenu* fileMenu, QWidget* window)
    : QObject(window), shownPicture_(picture), taons_(taons), errors_(errors), dialogs_(dialogs), window_(window)
{
    fileMenu->addSeparator();
    picture_ = fileMenu->addAction(QStringLiteral("Export Picture..."));
    listing_ = fileMenu->addAction(QStringLiteral("Export Listing..."));
    connect(picture_, &QAction::triggered, this, &ExportCommands::ExportPicture);
    connect(listing_, &QAction::triggered, this, &ExportCommands::ExportListing);
}

void ExportCommands::ExportPicture()
{
    errors_.Guard([this] {
        // Taken before the dialog opens: the picture shown when the command was given.
        const QImage shown = shownPicture_.Picture().copy();
        const UserDialogs::ExportChoice choice = dialogs_.ChooseExportFile(
            window_, QStringLiteral("Export Picture"),
            {QString::fromLatin1(PictureFilter), QString::fromLatin1(DoublePictureFilter)});
        // The filter is an index into the list above: 1, the second entry, gives scale 2, and 0
        // gives scale 1.
        if (!choice.fileName.isEmpty())
            WritePng(FileNameBytes(choice.fileName), shown, choice.filter == 1 ? 2 : 1);
    });
}

void ExportCommands::ExportListing()
{
    errors_.Guard([this] {
        // Unlike the picture, the taons are not copied first: the file gets the slots as they
        // stand once the dialog has closed.
        const UserDialogs::ExportChoice choice =
            dialogs_.ChooseExportFile(window_, QStringLiteral("Export Listing"), {QString::fromLatin1(CsvFilter)});
        if (!choice.fileName.isEmpty())
            WriteListingCsv(FileNameBytes(choice.fileName), taons_);
    });
}

} // namespace taon

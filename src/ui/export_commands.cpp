#include "ui/export_commands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "documents/taon_csv.h"
#include "picture/picture_file.h"
#include "ui/file_text.h"
#include "ui/main_window.h"
#include "ui/picture_widget.h"
#include "ui/user_dialogs.h"

namespace taon {

QString SuggestedExportFile(const std::string& documentName, const QString& extension)
{
    const QFileInfo document(TextFromFile(documentName));
    return document.dir().filePath(document.completeBaseName() + QLatin1Char('.') + extension);
}

ExportCommands::ExportCommands(MainWindow& window, UserDialogs& dialogs, QMenu* fileMenu)
    : QObject(&window), window_(window), dialogs_(dialogs)
{
    fileMenu->addSeparator();
    picture_ = fileMenu->addAction(QStringLiteral("Export Picture..."));
    listing_ = fileMenu->addAction(QStringLiteral("Export Listing..."));
    connect(picture_, &QAction::triggered, this, &ExportCommands::ExportPicture);
    connect(listing_, &QAction::triggered, this, &ExportCommands::ExportListing);
}

void ExportCommands::ExportPicture()
{
    window_.Errors().Guard([this] {
        // Taken before the dialog opens: the picture shown when the command was given.
        const QImage shown = window_.Widgets().picture->Picture().copy();
        const UserDialogs::ExportChoice choice = dialogs_.ChooseExportFile(
            &window_, QStringLiteral("Export Picture"),
            SuggestedExportFile(window_.State().session.FileName, QStringLiteral("png")),
            {QString::fromLatin1(PictureFilter), QString::fromLatin1(DoublePictureFilter)});
        if (!choice.fileName.isEmpty())
            WritePng(FileNameBytes(choice.fileName), shown, choice.filter == 1 ? 2 : 1);
    });
}

void ExportCommands::ExportListing()
{
    window_.Errors().Guard([this] {
        const UserDialogs::ExportChoice choice =
            dialogs_.ChooseExportFile(&window_, QStringLiteral("Export Listing"),
                                      SuggestedExportFile(window_.State().session.FileName, QStringLiteral("csv")),
                                      {QString::fromLatin1(CsvFilter)});
        if (!choice.fileName.isEmpty())
            WriteListingCsv(FileNameBytes(choice.fileName), window_.State().taons);
    });
}

} // namespace taon

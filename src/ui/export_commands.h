#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace taon {

class ErrorReport;
class PictureWidget;
class UserDialogs;
struct TaonState;

// The filters of the export dialogs; the picture's second filter doubles every pixel.
inline constexpr const char* PictureFilter = "PNG pictures (*.png)";
inline constexpr const char* DoublePictureFilter = "PNG pictures at twice the size (*.png)";
inline constexpr const char* CsvFilter = "CSV files (*.csv)";

// File > "Export Picture..." and "Export Listing...", added after the menu's own items. A failure
// goes to the window's error report; the old file stays whole; a cancelled dialog does nothing.
class ExportCommands : public QObject {
    Q_OBJECT
public:
    // Exports what the picture shows and the ensemble's listing; window is the dialogs' parent.
    ExportCommands(const PictureWidget& picture, const TaonState& taons, ErrorReport& errors, UserDialogs& dialogs,
                   QMenu* fileMenu, QWidget* window);

    QAction* PictureAction() const { return picture_; }
    QAction* ListingAction() const { return listing_; }

    // What the picture area shows, as PNG, at its size or at twice it.
    void ExportPicture();
    // All 48 slots as CSV with exact numbers.
    void ExportListing();

private:
    const PictureWidget& shownPicture_;
    const TaonState& taons_;
    ErrorReport& errors_;
    UserDialogs& dialogs_;
    QWidget* window_;
    QAction* picture_;
    QAction* listing_;
};

} // namespace taon

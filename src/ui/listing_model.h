#pragma once

#include <QAbstractTableModel>
#include <QString>

#include "model/listed_values.h"
#include "model/taon_state.h"

namespace taon {

// The listing of the ensemble as the table shows it. Show takes a snapshot of the values the table
// lists; the texts are formatted only when the view asks for them, so a refresh per run step costs
// little. Grid coordinates (column, row) count the header row and the slot-number column as 0:
// the model's own cells are the data cells, its header sections the header row and column.
class ListingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListingModel(QObject* parent = nullptr);

    // ShowListing: rewrites the whole table from the state.
    void Show(const TaonState& state, ListedValues listed, char decimalSeparator);

    // The two halves of Show: the new texts at once, their painting when the screen is refreshed.
    void TakeSnapshot(const TaonState& state, ListedValues listed, char decimalSeparator);
    void NotifyChanged();

    // The text the table shows in cell (column, row) of the grid.
    QString CellText(int column, int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void cornerChanged();

private:
    TaonState snapshot_; // only the listed fields are kept up to date
    ListedValues listed_ = ListedValues::Positions;
    char separator_ = '.';
    bool unnotified_ = false;
    QString notifiedHeader_; // the header texts the view was last told of
};

} // namespace taon

/*
 * Feeds a table view from a private copy of the ensemble, so the view never reads the live state.
 * TakeSnapshot copies the values and marks them as unannounced; NotifyChanged tells the view, and
 * Show does both. The view then calls back through data and headerData, which both end in
 * CellText.
 */
#include "ui/listing_model.h"

#include "model/listing_text.h"

namespace taon {

// TakeSnapshot never copies Count, so the value set here stays for the model's whole life.
ListingModel::ListingModel(QObject* parent) : QAbstractTableModel(parent) { snapshot_.Count = MaxTaons; }

void ListingModel::Show(const TaonState& state, ListedValues listed, char decimalSeparator)
{
    TakeSnapshot(state, listed, decimalSeparator);
    NotifyChanged();
}

void ListingModel::TakeSnapshot(const TaonState& state, ListedValues listed, char decimalSeparator)
{
    snapshot_.AnnOn = state.AnnOn;
    snapshot_.Present = state.Present;
    snapshot_.A = state.A;
    snapshot_.B = state.B;
    // Only the listed vectors: this runs at every refresh of a run.
    for (const ComponentPair& shown : listed == ListedValues::Velocities ? VelocityComponents : PositionComponents)
        snapshot_.*shown.committed = state.*shown.committed;
    listed_ = listed;
    separator_ = decimalSeparator;
    unnotified_ = true;
}

void ListingModel::NotifyChanged()
{
    // Several snapshots may come between two calls; the view hears once, of the latest.
    if (!unnotified_)
        return;
    unnotified_ = false;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    // The header row changes only with the annihilation switch and the listing's mode.
    QString header;
    // Starts at column 0, so a change of the corner text alone is noticed too. The tab keeps
    // neighbouring texts from running together: "a", "bc" and "ab", "c" stay different.
    for (int column = 0; column < ListingColumns; ++column)
        header += CellText(column, 0) + QChar('\t');
    if (header == notifiedHeader_)
        return;
    notifiedHeader_ = header;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit cornerChanged();
}

QString ListingModel::CellText(int column, int row) const
{
    if (column < 0 || column >= ListingColumns || row < 0 || row >= ListingRows)
        return {};
    return QString::fromStdString(ListingCell(snapshot_, listed_, column, row, separator_));
}

int ListingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ListingRows - 1; }

int ListingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ListingColumns - 1; }

QVariant ListingModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return CellText(index.column() + 1, index.row() + 1);
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    // Section 0 is grid column 1 or grid row 1, since index 0 belongs to the headers.
    return orientation == Qt::Horizontal ? CellText(section + 1, 0) : CellText(0, section + 1);
}

} // namespace taon

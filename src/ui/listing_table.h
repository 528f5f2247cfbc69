#pragma once

#include <QTableView>

namespace taon {

class ListingModel;

// The listing table: the model's header sections form the fixed header row and slot-number
// column, and the corner shows the header cell of the grid. A double click anywhere on it,
// headers included, is reported once.
class ListingTable : public QTableView {
    Q_OBJECT
public:
    ListingTable(ListingModel* model, QWidget* parent);

    // The width of every column, the slot-number column included.
    void SetColumnWidth(int width);

signals:
    void tableDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListingModel* model_;
};

} // namespace taon

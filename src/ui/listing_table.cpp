#include "ui/listing_table.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "ui/listing_model.h"
#include "ui/table_corner_text.h"

namespace {
constexpr int RowHeight = 18;
constexpr int DesignColumnWidth = 52;
} // namespace

ListingTable::ListingTable(ListingModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(8);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
        header->viewport()->installEventFilter(this);
    }
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setFixedHeight(RowHeight);
    SetColumnWidth(DesignColumnWidth);

    // The corner of the view carries the grid's header cell.
    const auto showCorner = [this] { SetCornerText(*this, model_->CellText(0, 0)); };
    showCorner();
    connect(model, &ListingModel::cornerChanged, this, showCorner);
}

void ListingTable::SetColumnWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
    verticalHeader()->setFixedWidth(width);
}

void ListingTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit tableDoubleClicked();
}

bool ListingTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit tableDoubleClicked();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

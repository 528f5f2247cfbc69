#include "ui/listing_table.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "ui/listing_model.h"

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

    // The corner button of the view carries the grid's header cell.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) {
        corner_->installEventFilter(this);
        connect(model, &ListingModel::cornerChanged, corner_, qOverload<>(&QWidget::update));
    }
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
    if (watched == corner_ && event->type() == QEvent::Paint) {
        PaintCorner(corner_);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void ListingTable::PaintCorner(QWidget* corner)
{
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.text = model_->CellText(0, 0);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

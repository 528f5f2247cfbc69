#include "ui/listing_table.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/listing_model.h"
#include "ui/table_corner_text.h"

namespace taon {

namespace {

constexpr int RowHeight = 18;
constexpr int DesignColumnWidth = 52;

// Cells are plain text on the base colour. The style's own cell painting lays each text out anew
// and costs many times more, which a table refreshed with every screen of a run notices.
class PlainCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
};

} // namespace

ListingTable::ListingTable(ListingModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    setModel(model);
    setItemDelegate(new PlainCellDelegate(this));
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
    // The corner is a cell of the grid too: its double click must not be swallowed by the button.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
}

void ListingTable::SetColumnWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
    // The slot-number column also carries the header cell, which must stay readable.
    const int headerCell = fontMetrics().horizontalAdvance(QStringLiteral("=A= false")) + 8;
    verticalHeader()->setFixedWidth(std::max(width, headerCell));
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

} // namespace taon

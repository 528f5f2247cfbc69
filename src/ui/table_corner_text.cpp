/*
 * An event filter paints a table's corner button as a header section, while the text itself is
 * kept in the button, where CornerText reads it back.
 */
#include "ui/table_corner_text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>

namespace taon {

namespace {

// Paints the corner button as a header section carrying the button's text.
class CornerPainter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        auto* corner = static_cast<QAbstractButton*>(watched);
        QStyleOptionHeader option;
        option.initFrom(corner);
        // The corner no longer reacts to clicks, but reads like the enabled headers beside it.
        option.state |= QStyle::State_Enabled;
        // Replaces the colour group that initFrom took over, which for the disabled button is the
        // greyed one.
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = corner->text();
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QStylePainter painter(corner);
        painter.drawControl(QStyle::CE_Header, option);
        // True ends the event here; otherwise the button's own painting would follow and cover the
        // section.
        return true;
    }
};

QAbstractButton* CornerButton(const QTableView& table)
{
    // The search stops at direct children, so buttons nested deeper, such as those in cell
    // widgets, are not taken for the corner.
    return table.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void SetCornerText(QTableView& table, const QString& text)
{
    QAbstractButton* corner = CornerButton(table);
    if (!corner)
        return;
    if (!corner->findChild<CornerPainter*>()) {
        table.setCornerButtonEnabled(false);
        // The button is the painter's parent and deletes it along with itself.
        corner->installEventFilter(new CornerPainter(corner));
    }
    corner->setText(text);
    corner->update();
}

QString CornerText(const QTableView& table)
{
    const QAbstractButton* corner = CornerButton(table);
    return corner ? corner->text() : QString();
}

} // namespace taon

/*
 * Paints the button in two passes, the frame with an empty caption and then the caption with word
 * wrap, because a style draws a push button's own text without wrapping it.
 */
#include "ui/wrapping_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace taon {

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(), caption,
                         QPalette::ButtonText);
}

} // namespace taon

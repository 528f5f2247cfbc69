#include "ui/numeric_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "model/numeric_keys.h"

namespace taon {

bool NumericKeyFilterObject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only printable characters are typed into the edit; Enter, Escape and Ctrl+V keep their roles.
    if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const char16_t typed = text[0].unicode();
    return typed > 127 || NumericKeyFilter(static_cast<char>(typed)) == EscapeKey;
}

void InstallNumericKeyFilter(QLineEdit* edit) { edit->installEventFilter(new NumericKeyFilterObject(edit)); }

} // namespace taon

/*
 * Puts an event filter on a line edit that swallows a key press when its text holds a refused
 * character.
 */
#include "ui/numeric_key_guard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "model/number_text.h"

namespace {

bool Refused(QChar typed)
{
    // The range test must come before the cast, which keeps one byte: U+0431 would become 0x31,
    // the digit 1, and pass.
    return typed.unicode() > 127 || NumericKeyFilter(static_cast<char>(typed.unicode())) == EscapeKey;
}

// Whether the key event would type text that the numeric rule refuses.
bool TypesRefusedText(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    // One refused character drops the whole text of the key event.
    for (QChar typed : text)
        if (Refused(typed))
            return true;
    return false;
}

class NumericKeyGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && TypesRefusedText(static_cast<const QKeyEvent&>(*event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FilterNumericKeys(QLineEdit& edit) { edit.installEventFilter(new NumericKeyGuard(&edit)); }

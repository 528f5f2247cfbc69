/*
 * Both paste hooks put the same test first, so a null source or one without formats stops here and
 * does not reach QPlainTextEdit's own handling.
 */
#include "ui/memo_edit.h"

#include <QMimeData>

namespace taon {

namespace {

bool HoldsData(const QMimeData* source) { return source != nullptr && !source->formats().isEmpty(); }

} // namespace

bool MemoEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return HoldsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (HoldsData(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace taon

/*
 * Takes the document's raw text, where U+2029 parts the blocks, and changes just those separators.
 */
#include "ui/memo_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace taon {

QString MemoText(const QPlainTextEdit& memo)
{
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace taon

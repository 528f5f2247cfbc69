#pragma once

#include <QString>

class QPlainTextEdit;

namespace taon {

// The memo's text exactly as it holds it: lines separated by "\n", every other character as it
// is. (toPlainText() would turn no-break spaces into plain ones.)
QString MemoText(const QPlainTextEdit& memo);

} // namespace taon

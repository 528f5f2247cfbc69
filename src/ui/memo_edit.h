#pragma once

#include <QPlainTextEdit>

namespace taon {

// A plain text memo that takes a paste only when there is something to paste. The toolkit's own
// paste (a middle click with the X primary selection, Ctrl+V, Shift+Insert, a drop) hands on
// clipboard data with no formats at all when no program owns the selection or the clipboard, and
// Qt 6.4's text control dereferences the first format of that empty list: the program dies, and the
// typed text with it.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace taon

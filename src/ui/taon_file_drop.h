#pragma once

#include <QObject>
#include <QString>

class QMimeData;

namespace taon {

class MainWindow;

// A taon file dropped anywhere on the main window opens as Open opens it. Other drops go where
// they went before (text into the edits and the commentary).
class TaonFileDrop : public QObject {
    Q_OBJECT
public:
    explicit TaonFileDrop(MainWindow& window);

    // The local .tao file the drag carries; empty unless it carries exactly one.
    static QString DroppedTaonFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& window_;
};

} // namespace taon

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QMimeData;
class QWidget;

namespace taon {

// A taon file dropped anywhere on the window opens, through openFile, as Open opens it. Other drops go where
// they went before (text into the edits and the commentary).
class TaonFileDrop : public QObject {
    Q_OBJECT
public:
    TaonFileDrop(QWidget& window, std::function<void(const std::string&)> openFile);

    // The local .tao file the drag carries; empty unless it carries exactly one.
    static QString DroppedTaonFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> openFile_;
};

} // namespace taon

#include "ui/taon_file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "ui/file_text.h"

namespace taon {

TaonFileDrop::TaonFileDrop(QWidget& window, std::function<void(const std::string&)> openFile)
    : QObject(&window), openFile_(std::move(openFile))
{
    window.setAcceptDrops(true);
    // The edits and the commentary take drops themselves; a taon file must reach us first there.
    window.installEventFilter(this);
    for (QWidget* child : window.findChildren<QWidget*>())
        if (child->acceptDrops())
            child->installEventFilter(this);
}

QString TaonFileDrop::DroppedTaonFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile() || QFileInfo(url.fileName()).suffix().compare(QStringLiteral("tao"), Qt::CaseInsensitive))
        return {};
    return url.toLocalFile();
}

bool TaonFileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedTaonFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = DroppedTaonFile(drop->mimeData());
        if (file.isEmpty())
            return false;
        drop->acceptProposedAction();
        // After the drop is done, so that the file manager is not held while a question is open.
        QTimer::singleShot(0, this, [this, file] { openFile_(FileNameBytes(file)); });
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace taon

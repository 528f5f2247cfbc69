#include "ui/screen_placement.h"

#include <algorithm>

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace taon {

namespace {

// Asked of the platform window each time: the widget's own copy can stay stale for good.
QMargins FrameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

class ScreenPlacement final : public QObject {
public:
    ScreenPlacement(QWidget& window, std::optional<QSize> outerSize)
        : QObject(&window), window_(window), outerSize_(outerSize)
    {
        window.installEventFilter(this);
        // The window manager tells the frame some time after the window is mapped, and Qt sends
        // the window no event when it learns it: it is looked for a little while after each show.
        framePoll_.setInterval(FramePollMs);
        connect(&framePoll_, &QTimer::timeout, this, [this] { AwaitFrame(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            if (IsFramed()) {
                Place(Frame());
                outerSize_.reset();
            } else {
                Place(lastFrame_);
                pollsLeft_ = FramePolls;
                framePoll_.start();
            }
        }
        return false;
    }

private:
    static constexpr int FramePollMs = 20, FramePolls = 100;

    void AwaitFrame()
    {
        if (IsFramed()) {
            lastFrame_ = Frame();
            Place(lastFrame_);
        } else if (--pollsLeft_ > 0) {
            return;
        }
        framePoll_.stop();
        outerSize_.reset(); // sized once; later shows only centre
    }

    QMargins Frame() const { return FrameOf(window_); }

    // While the window manager reparents the window, its geometries can disagree by the whole
    // placement: only a small frame on every side is a frame.
    bool IsFramed() const
    {
        constexpr int Thickest = 200;
        const QMargins frame = Frame();
        const auto plausible = [](int side) { return side >= 0 && side < Thickest; };
        return !frame.isNull() && plausible(frame.left()) && plausible(frame.top()) && plausible(frame.right()) &&
               plausible(frame.bottom());
    }

    // Sets the client geometry: moving by the frame's corner would trust the widget's own copy of
    // the frame.
    void Place(QMargins frame)
    {
        const QSize client = outerSize_ ? outerSize_->shrunkBy(frame) : window_.size();
        const QRect screen = window_.screen()->geometry();
        const QSize outer = client.grownBy(frame);
        const QPoint corner(screen.x() + (screen.width() - outer.width()) / 2,
                            screen.y() + (screen.height() - outer.height()) / 2);
        window_.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), client));
    }

    QWidget& window_;
    std::optional<QSize> outerSize_;
    QTimer framePoll_;
    int pollsLeft_ = 0;
    // The frames of one program's windows are alike: the last one seen is the best first guess.
    static inline QMargins lastFrame_;
};

} // namespace

void PlaceCentredOnScreen(QWidget& window, std::optional<QSize> outerSize)
{
    new ScreenPlacement(window, outerSize);
}

QRect PlaceBeside(QSize outerSize, const QRect& other, const QRect& screen)
{
    outerSize = outerSize.boundedTo(screen.size());
    int left = other.right() + 1;
    if (left + outerSize.width() > screen.right() + 1)
        left = std::max(other.left() - outerSize.width(), screen.left());
    const int top = std::max(std::min(other.top(), screen.bottom() + 1 - outerSize.height()), screen.top());
    return {QPoint(left, top), outerSize};
}

// The client geometry is set, not the frame's corner: before the tool is framed Qt would put its
// client where its frame should go, the title bar above the screen.
void StandBesideOwner(QWidget& tool)
{
    const QWidget& owner = *tool.parentWidget()->window();
    const QMargins frame = FrameOf(owner);
    const QRect outer = PlaceBeside(tool.size().grownBy(frame), owner.geometry().marginsAdded(frame),
                                    owner.screen()->availableGeometry());
    tool.setGeometry(outer.marginsRemoved(frame));
}

QSize OuterSize(const QWidget& window) { return window.size().grownBy(FrameOf(window)); }

} // namespace taon

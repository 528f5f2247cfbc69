#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "picture/image_painter.h"
#include "picture/picture_underlays.h"
#include "picture/projection.h"
#include "picture/view_commands.h"

namespace taon {

struct SimulatorState;

// The picture area. The images are drawn into a retained image the size of the area, and
// painting only presents that image: no flicker, and the screen shows the latest drawing however
// often the run draws. Mouse presses and releases on the area itself (not on the controls lying
// over it) are reported for the view commands.
class PictureWidget : public QWidget, public ImagePainter {
    Q_OBJECT
public:
    PictureWidget(SimulatorState& state, const ViewControls& controls, std::function<bool()> stopCmChecked,
                  QWidget* parent);

    // The retained image: the window's width by the top of the bottom panel.
    void SetPictureSize(QSize size);
    const QImage& Picture() const { return picture_; }

    void DrawTaons() override;
    void DrawSpiral() override;
    // The taon image from the pixels and marker the run's last step computed.
    void PaintTaons(const ProjectedSlots& projected);
    // What the taon image may draw under its points (trails, arrows, the selection), lowest first;
    // each starts hidden.
    void AddUnderlay(PictureUnderlay& underlay) { underlays_.Add(underlay); }
    void ShowUnderlay(const PictureUnderlay& underlay, bool shown) { underlays_.SetShown(underlay, shown); }

signals:
    // The modifiers are those held at the press; the classic view commands ignore them.
    void mousePressed(MouseButton button, std::int32_t x, std::int32_t y, Qt::KeyboardModifiers modifiers);
    // The pointer moved while a button is held.
    void mouseDragged(std::int32_t x, std::int32_t y);
    void mouseReleased(MouseButton button, std::int32_t x, std::int32_t y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Schedules the painting of the parts of the picture that no control covers.
    void Present();

    SimulatorState& state_;
    const ViewControls& controls_;
    std::function<bool()> stopCmChecked_;
    QImage picture_;
    PictureUnderlays underlays_;
};

} // namespace taon

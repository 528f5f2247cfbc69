#pragma once

#include <QImage>

#include <optional>

#include "picture/picture_underlay.h"
#include "picture/projection.h"
#include "picture/view_state.h"

namespace taon {

// The picked taon's ring and, while its velocity is being aimed, the aim arrow, under the points.
class SelectionMarks : public PictureUnderlay {
public:
    void Select(std::optional<int> slot) { selected_ = slot; }
    std::optional<int> Selected() const { return selected_; }
    // The arrow from the selected taon's pixel to the pixel; none hides it.
    void SetAim(std::optional<Pixel> to) { aimTo_ = to; }

    void DrawUnder(QImage& picture, const ViewState& view) override;

private:
    std::optional<int> selected_;
    std::optional<Pixel> aimTo_;
};

} // namespace taon

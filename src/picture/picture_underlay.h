#pragma once

#include <QImage>

#include "picture/view_state.h"

namespace taon {

// Something drawn into the taon image after it is cleared and before its points.
class PictureUnderlay {
public:
    virtual ~PictureUnderlay() = default;
    virtual void DrawUnder(QImage& picture, const ViewState& view) = 0;
};

} // namespace taon

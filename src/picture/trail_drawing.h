#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <deque>

#include "explore/trail_store.h"
#include "picture/picture_underlay.h"
#include "picture/view_state.h"

namespace taon {

// The trails under the taon image: each slot's path through the kept frames, seen through the
// current view, as lines from frame to frame in a dimmer green than the points that fades with
// age, each path drawn oldest first. The pixels of the frames are kept from one drawing to the
// next while the view stays, so a drawing during a run projects only the frames since the last.
class TrailDrawing : public PictureUnderlay {
public:
    explicit TrailDrawing(const TrailStore& trails) : trails_(trails) {}

    void DrawUnder(QImage& picture, const ViewState& view) override;

private:
    // A pixel a path reached, with the number of the newest frame that lay on it.
    struct Vertex {
        int x, y;
        std::uint64_t frame;
        bool joined; // a line leads to it from the vertex before
    };
    struct ViewKey {
        Matrix3 matrix;
        Extended scale, shiftX, shiftY;
        std::int32_t centerX, centerY;
        bool operator==(const ViewKey&) const = default;
    };

    void Follow(const ViewState& view);

    const TrailStore& trails_;
    std::array<std::deque<Vertex>, MaxTaons + 1> paths_{};
    std::array<bool, MaxTaons + 1> broken_{}; // the slot was absent or off the picture in the last frame
    ViewKey key_{};
    std::uint64_t followed_ = 0; // the newest frame the paths hold
};

// The shade of a trail point of the given age (0 the newest) among length frames.
QRgb TrailColour(std::uint64_t age, int length);

} // namespace taon

#pragma once

#include <vector>

#include "picture/picture_underlay.h"

namespace taon {

// Several underlays in a fixed order, the first added lowest, each shown or hidden on its own.
class PictureUnderlays : public PictureUnderlay {
public:
    // Adds an underlay above those added before; it starts hidden.
    void Add(PictureUnderlay& underlay) { layers_.push_back({&underlay, false}); }

    void SetShown(const PictureUnderlay& underlay, bool shown)
    {
        for (Layer& layer : layers_)
            if (layer.underlay == &underlay)
                layer.shown = shown;
    }

    void DrawUnder(QImage& picture, const ViewState& view) override
    {
        for (const Layer& layer : layers_)
            if (layer.shown)
                layer.underlay->DrawUnder(picture, view);
    }

private:
    struct Layer {
        PictureUnderlay* underlay;
        bool shown;
    };
    std::vector<Layer> layers_;
};

} // namespace taon

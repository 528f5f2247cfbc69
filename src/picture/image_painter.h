#pragma once

namespace taon {

// Draws the two images of the picture. View commands draw in the middle of their work, so they
// take the drawing through this interface; the window draws into its image, tests record calls.
class ImagePainter {
public:
    virtual ~ImagePainter() = default;
    virtual void DrawTaons() = 0;
    virtual void DrawSpiral() = 0;
};

// The current image: the spiral when SpiralMode is set, else the taons.
inline void RedrawImage(bool spiralMode, ImagePainter& painter)
{
    if (spiralMode)
        painter.DrawSpiral();
    else
        painter.DrawTaons();
}

} // namespace taon

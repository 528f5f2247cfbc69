/*
 * Checks that trails drawn on top of kept pixels match trails drawn from nothing, pixel for pixel.
 * One TrailStore is filled with made-up taon paths; a drawing that lives through the whole test
 * and a new one made for each comparison both paint from it onto equal black pictures. The order
 * of the comparisons matters, because the long-lived drawing carries over whatever the comparison
 * before left in it. A second test checks that trail colours fade with age.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "explore/trail_store.h"
#include "picture/projection.h"
#include "picture/trail_drawing.h"

namespace taon {

namespace {

// Taons on spirals of different speeds; slot 3 leaves and comes back, slot 9 flies far away.
void Record(TrailStore& trails, int from, int to)
{
    TaonState state;
    state.Count = MaxTaons;
    PicturePoints points;
    for (int step = from; step < to; ++step) {
        for (int slot = 1; slot <= 12; ++slot) {
            const Extended angle = slot + step * 0.002L * slot;
            // Slot 3 is absent in the last nine steps of each fifty, 41 to 49 for example, so its
            // trail has gaps.
            state.Present[slot] = !(slot == 3 && step % 50 > 40);
            points.X[slot] = std::cos(angle) * (0.2L + 0.05L * slot);
            points.Y[slot] = 0.01L * step;
            points.Z[slot] = std::sin(angle) * (0.2L + 0.05L * slot);
        }
        // At steps 0, 100, 200 and so on slot 9 jumps to 1e7 for one step, while the other x
        // values stay within 0.8 of zero.
        points.X[9] = step % 100 == 0 ? 1e7L : points.X[9];
        trails.Record(state, points);
    }
}

QImage Drawn(TrailDrawing& drawing, const ViewState& view)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    drawing.DrawUnder(picture, view);
    return picture;
}

// A drawing that keeps the pixels of earlier frames draws what one drawing from scratch draws.
TEST(TrailDrawingTest, KeptPixelsDrawWhatAFreshDrawingDraws)
{
    TrailStore trails(300);
    TrailDrawing kept(trails);
    ViewState view;
    view.Scale = 300;
    view.CenterX = 150;
    view.CenterY = 100;
    BuildViewMatrix(view);
    const auto expectSame = [&](const char* when) {
        TrailDrawing fresh(trails);
        EXPECT_EQ(Drawn(kept, view), Drawn(fresh, view)) << when;
    };
    int step = 0;
    // The chunks add up to 586 steps, more than the 300 the store is made for; the chunk of 400
    // exceeds it on its own.
    for (const int chunk : {1, 7, 150, 3, 400, 25}) {
        Record(trails, step, step + chunk);
        step += chunk;
        expectSame("after new frames");
    }
    view.ViewPsi = 0.4L;
    BuildViewMatrix(view);
    expectSame("after a turn");
    trails.SetLength(120);
    expectSame("after a shorter length");
    Record(trails, step, step + 30);
    step += 30;
    expectSame("after a shorter length and new frames");
    trails.Clear();
    expectSame("after clearing");
    Record(trails, step, step + 5);
    expectSame("after clearing and new frames");

    // Something is drawn, in shades of green only.
    const QImage picture = Drawn(kept, view);
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(0, 0, 0)) {
                ++lit;
                EXPECT_EQ(qRed(picture.pixel(x, y)), 0);
                EXPECT_EQ(qBlue(picture.pixel(x, y)), 0);
            }
    // Two blank pictures would also compare equal, so this shows that the trails do paint
    // something.
    EXPECT_GT(lit, 10);
}

TEST(TrailDrawingTest, OlderPointsAreDimmer)
{
    EXPECT_GT(qGreen(TrailColour(0, 2000)), qGreen(TrailColour(1000, 2000)));
    EXPECT_GT(qGreen(TrailColour(1000, 2000)), qGreen(TrailColour(1999, 2000)));
    EXPECT_GT(qGreen(TrailColour(1999, 2000)), 0);
    EXPECT_LT(qGreen(TrailColour(0, 2000)), 255); // dimmer than the points
}

} // namespace

} // namespace taon

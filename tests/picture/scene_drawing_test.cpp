#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "figures/spiral.h"
#include "model/errors.h"
#include "picture/projection.h"
#include "picture/scene_drawing.h"

namespace taon {

namespace {

constexpr QRgb Black = 0xff000000, Lime = 0xff00ff00, White = 0xffffffff, Red = 0xffff0000;

// The picture area of the window at its design size.
class Scene : public testing::Test {
protected:
    void SetUp() override
    {
        state.Count = MaxTaons;
        view.Scale = 120;
        view.CenterX = 302;
        view.CenterY = 124;
        picture.fill(0xff123456); // anything a drawing must replace
    }

    // Puts taon i at the picture point whose pixel, with Scale 2 and centre 0, 0, is (x, y).
    void PlaceTaonAtPixel(int i, int x, int y, Extended a = 1)
    {
        view.Scale = 2;
        view.CenterX = view.CenterY = 0;
        state.Present[i] = 1;
        state.A[i] = a;
        points.X[i] = x;
        points.Z[i] = y;
    }

    QRgb At(int x, int y) const { return picture.pixel(x, y); }

    // Every pixel outside the rectangle is black.
    bool BlackOutside(const QRect& kept) const
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!kept.contains(x, y) && At(x, y) != Black)
                    return false;
        return true;
    }

    std::set<QRgb> Colours() const
    {
        std::set<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(At(x, y));
        return colours;
    }

    // Where a text with its top-left corner at (x, y) may draw.
    QRect TextBox(int x, int y, const QString& text) const
    {
        const QFontMetrics metrics(font, &picture);
        return {x, y, metrics.horizontalAdvance(text), metrics.height()};
    }

    // The text alone on black, drawn independently with its top-left corner at the box's corner.
    QImage TextAlone(const QString& text, QRgb colour) const
    {
        const QRect box = TextBox(0, 0, text);
        QImage alone(box.size(), QImage::Format_RGB32);
        alone.fill(Black);
        QFont aliased = font;
        aliased.setStyleStrategy(QFont::NoAntialias);
        QPainter painter(&alone);
        painter.setFont(aliased);
        painter.setPen(QColor::fromRgb(colour));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        return alone;
    }

    // The picture shows exactly the text, opaque, with its top-left corner at (x, y).
    bool ShowsTextAt(int x, int y, const QString& text, QRgb colour) const
    {
        const QImage alone = TextAlone(text, colour);
        return picture.copy(QRect(QPoint(x, y), alone.size())) == alone;
    }

    void DrawTaonImage(bool showNumbers = false, bool stopCm = false)
    {
        DrawTaons(picture, font, state, points, view, showNumbers, stopCm);
    }

    TaonState state;
    PicturePoints points;
    std::int32_t figureKind = 1; // the spiral
    ViewState view;
    QImage picture{604, 249, QImage::Format_RGB32};
    QFont font;
};

TEST_F(Scene, ClearPictureBlanksTheWholeArea)
{
    ClearPicture(picture);
    EXPECT_EQ(Colours(), std::set<QRgb>{Black});
}

TEST_F(Scene, ATaonIsALime2x2SquareAtItsPixelAndKeepsItsPoint)
{
    state.Present[2] = 1;
    points.X[2] = 0.5L;
    points.Y[2] = 0.75L;
    points.Z[2] = 0.25L;
    const PicturePoints before = points;

    DrawTaonImage();

    // unturned: 302 + 30, 124 + 15
    EXPECT_EQ(view.PixelX[2], 332);
    EXPECT_EQ(view.PixelY[2], 139);
    for (const QPoint p : {QPoint(332, 139), QPoint(333, 139), QPoint(332, 140), QPoint(333, 140)})
        EXPECT_EQ(At(p.x(), p.y()), Lime) << p.x() << "," << p.y();
    // Only the square and the marker at its start pixel with its text are drawn.
    const QRect marker = TextBox(2, 2, "Cm").united(QRect(0, 0, 2, 2));
    EXPECT_TRUE(BlackOutside(marker.united(QRect(332, 139, 2, 2))));
    EXPECT_EQ(points.X, before.X);
    EXPECT_EQ(points.Y, before.Y);
    EXPECT_EQ(points.Z, before.Z);
}

TEST_F(Scene, TheTaonImageIsTurnedByTheViewAnglesOnly)
{
    state.Present[2] = 1;
    points.Y[2] = 1;
    view.ViewTeta = std::numbers::pi_v<Extended> / 2;
    view.SpinTeta = 1; // a pending spin plays no part
    DrawTaonImage();
    EXPECT_EQ(view.PixelX[2], 302);
    EXPECT_EQ(view.PixelY[2], 124 + 60);
    EXPECT_EQ(At(302, 184), Lime);
}

TEST_F(Scene, WithNoTaonOnlyTheMarkerAndItsTextShow)
{
    DrawTaonImage();
    EXPECT_EQ(At(0, 0), White);
    EXPECT_EQ(At(1, 0), White);
    EXPECT_EQ(At(0, 1), White);
    EXPECT_EQ(At(1, 1), White);
    EXPECT_TRUE(ShowsTextAt(2, 2, "Cm", White));
    EXPECT_TRUE(BlackOutside(TextBox(2, 2, "Cm").united(QRect(0, 0, 2, 2))));
}

TEST_F(Scene, TheMarkerSitsAtTheMassWeightedMeanOfTheProbePixels)
{
    PlaceTaonAtPixel(1, 100, 40, 1);
    PlaceTaonAtPixel(3, 140, 80, 3);
    DrawTaonImage();
    EXPECT_EQ(view.CmPixelX, 130);
    EXPECT_EQ(view.CmPixelY, 70);
    EXPECT_EQ(At(130, 70), White);
    EXPECT_EQ(At(131, 71), White);
    EXPECT_EQ(At(100, 40), Lime);
    EXPECT_TRUE(ShowsTextAt(132, 72, "Cm", White)); // and covers taon 3's square
    const QRect drawn = QRect(100, 40, 2, 2).united(QRect(140, 80, 2, 2));
    EXPECT_TRUE(BlackOutside(drawn.united(TextBox(132, 72, "Cm")).united(QRect(130, 70, 2, 2))));
}

TEST_F(Scene, StopCmPutsTheMarkerInTheCornerAndItsTextCoversTaons)
{
    PlaceTaonAtPixel(1, 100, 40, 1);
    PlaceTaonAtPixel(2, 4, 4); // under the "Cm" text
    DrawTaonImage(false, true);
    EXPECT_EQ(view.CmPixelX, 0);
    EXPECT_EQ(view.CmPixelY, 0);
    EXPECT_EQ(At(0, 0), White);
    EXPECT_EQ(At(1, 1), White);
    EXPECT_EQ(At(100, 40), Lime);
    // The text is opaque: nothing of the taon square under it survives.
    EXPECT_TRUE(ShowsTextAt(2, 2, "Cm", White));
}

TEST_F(Scene, SlotNumbersStartTwoPixelsRightAndBelowTheTaon)
{
    PlaceTaonAtPixel(12, 50, 60);
    DrawTaonImage(true);
    EXPECT_EQ(At(50, 60), Lime);
    EXPECT_EQ(At(51, 61), Lime);
    EXPECT_TRUE(ShowsTextAt(52, 62, "12", Lime));
    const QRect text = TextBox(52, 62, "12");
    const QRect marker = TextBox(2, 2, "Cm").united(QRect(0, 0, 2, 2));
    EXPECT_TRUE(BlackOutside(text.united(QRect(50, 60, 2, 2)).united(marker)));
}

TEST_F(Scene, AZeroMassSumFailsAndLeavesThePictureAsItWas)
{
    PlaceTaonAtPixel(1, 100, 40, 0);
    const QImage before = picture;
    EXPECT_THROW(DrawTaonImage(), FloatError);
    EXPECT_EQ(picture, before);
}

TEST_F(Scene, FarTaonsAreNotDrawnAndNothingBreaks)
{
    state.Present[2] = 1;
    points.X[2] = 1e30L; // no 32-bit pixel: keeps its old one and is not drawn
    view.PixelX[2] = 10;
    view.PixelY[2] = 20;
    state.Present[4] = 1;
    points.X[4] = std::numeric_limits<Extended>::quiet_NaN();
    view.PixelX[4] = 30;
    view.PixelY[4] = 40;
    state.Present[6] = 1;
    points.X[6] = 2; // column 302 + 120 + shift lands on the largest pixel
    view.ShiftX = std::numeric_limits<std::int32_t>::max() - 422;

    DrawTaonImage(true);

    EXPECT_EQ(view.PixelX[2], 10);
    EXPECT_EQ(view.PixelY[2], 20);
    EXPECT_EQ(view.PixelX[4], 30);
    EXPECT_EQ(view.PixelX[6], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(At(10, 20), Black);
    EXPECT_EQ(At(30, 40), Black);
    EXPECT_EQ(Colours().count(Lime), 0u);
}

TEST_F(Scene, WithoutAPictureAreaTheStateStillChanges)
{
    PlaceTaonAtPixel(1, 100, 40);
    QImage none;
    DrawTaons(none, font, state, points, view, true, false);
    EXPECT_EQ(view.PixelX[1], 100);
    EXPECT_EQ(view.CmPixelX, 100);
    EXPECT_EQ(view.CmPixelY, 40);

    BuildSpiral(points, figureKind);
    view.SpinPhi = 0.5L;
    const PicturePoints built = points;
    DrawSpiral(none, font, points, figureKind, view, true);
    EXPECT_NE(points.X[2], built.X[2]);
    EXPECT_TRUE(none.isNull());
}

class SpiralScene : public Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        BuildSpiral(points, figureKind);
        built = points;
    }

    QPoint P(int n) const { return {view.PixelX[n], view.PixelY[n]}; }

    // The pixel a quarter of the way from Pa to Pb: on the segment, away from both ends.
    QRgb OnSegment(int a, int b) const
    {
        const QPoint q = P(a) + (P(b) - P(a)) / 4;
        return At(q.x(), q.y());
    }

    PicturePoints built;
};

TEST_F(SpiralScene, UnturnedFigureShowsEveryPointAndTheSpineInWhite)
{
    DrawSpiral(picture, font, points, figureKind, view, false);
    for (int n = 1; n <= SpiralPoints; ++n) {
        EXPECT_EQ(view.PixelX[n], RoundHalfEven(302 + (built.X[n] * 120) / 2)) << n;
        EXPECT_EQ(view.PixelY[n], RoundHalfEven(124 + (built.Z[n] * 120) / 2)) << n;
        EXPECT_NE(At(view.PixelX[n], view.PixelY[n]), Black) << n;
    }
    EXPECT_EQ(P(1), QPoint(302, 124));
    EXPECT_EQ(P(2), QPoint(362, 124));
    EXPECT_EQ(OnSegment(1, 2), White);
    EXPECT_EQ(OnSegment(2, 10), White);
    EXPECT_EQ(OnSegment(10, 16), White);
    EXPECT_EQ(OnSegment(2, 3), Red);
    EXPECT_EQ(OnSegment(16, 19), Red);
    EXPECT_EQ(Colours(), (std::set<QRgb>{Black, White, Red}));
    EXPECT_EQ(points.X, built.X);
}

TEST_F(SpiralScene, EachDrawingTurnsTheFigureByTheSpin)
{
    view.SpinPhi = 0.01L;
    view.ViewPhi = 1; // the view angles play no part
    DrawSpiral(picture, font, points, figureKind, view, false);
    DrawSpiral(picture, font, points, figureKind, view, false);
    const Extended c = std::cos(0.02L), s = std::sin(0.02L);
    for (int n = 1; n <= SpiralPoints; ++n) {
        EXPECT_NEAR(double(points.X[n]), double(c * built.X[n] - s * built.Y[n]), 1e-15) << n;
        EXPECT_NEAR(double(points.Y[n]), double(s * built.X[n] + c * built.Y[n]), 1e-15) << n;
    }
}

TEST_F(SpiralScene, NumbersStartExactlyAtTheirPointsOnAnOpaqueBox)
{
    DrawSpiral(picture, font, points, figureKind, view, true);
    // P1 is where the white P1-P2 and red P1-P3 edges start; its number covers them.
    EXPECT_TRUE(ShowsTextAt(view.PixelX[1], view.PixelY[1], "1", Lime));
    EXPECT_TRUE(ShowsTextAt(view.PixelX[16], view.PixelY[16], "16", Lime));
    EXPECT_EQ(Colours(), (std::set<QRgb>{Black, White, Red, Lime}));
}

TEST_F(SpiralScene, AnotherFigureKindLeavesTheFigureAndABlackPicture)
{
    figureKind = 2;
    view.SpinPhi = 0.5L;
    DrawSpiral(picture, font, points, figureKind, view, true);
    EXPECT_EQ(Colours(), std::set<QRgb>{Black});
    EXPECT_EQ(points.X, built.X);
}

TEST_F(SpiralScene, HugeZoomClipsTheLinesThatCrossThePicture)
{
    view.Scale = 1e8L; // P2 lands 5e7 pixels right of P1
    DrawSpiral(picture, font, points, figureKind, view, false);
    EXPECT_EQ(P(1), QPoint(302, 124));
    EXPECT_EQ(P(2).x(), 302 + 50000000);
    EXPECT_EQ(At(500, 124), White);
    EXPECT_EQ(At(603, 124), White);

    view.ShiftX = -25000000; // both ends far outside, on either side: the spine crosses the picture
    DrawSpiral(picture, font, points, figureKind, view, false);
    EXPECT_EQ(P(1).x(), 302 - 25000000);
    EXPECT_EQ(P(2).x(), 302 + 25000000);
    EXPECT_EQ(At(0, 124), White);
    EXPECT_EQ(At(603, 124), White);

    view.ShiftX = 0;
    view.Scale = 1e12L; // most points have no 32-bit pixel: their edges are skipped
    DrawSpiral(picture, font, points, figureKind, view, true);
    EXPECT_EQ(P(2).x(), 302 + 25000000); // kept from the drawing before
    EXPECT_TRUE(ShowsTextAt(302, 124, "1", Lime)); // P1 at the centre still has its number
}

} // namespace

} // namespace taon
